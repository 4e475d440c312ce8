/*
 * Moves portraits between a render target, a texture and PNG files, and tells which save slot is
 * current. Capture reads the target's pixels, Write encodes a texture and hands the bytes to the
 * file service, and Read decodes them again. Nothing is kept between calls; failure comes back as
 * an empty result or false, which the caller must test.
 */
#include "creatures/portrait_files.h"

#include <vector>

#include "engine/core/rect.h"
#include "engine/render/render_texture.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_text_file_service.h"

namespace portrait_files {
namespace {
constexpr std::string_view kSlotKey = "Game.Player.SavegameSlot";
}  // namespace

std::optional<std::int32_t> CurrentSlot(INamedDataPool* pool) {
  // Read without the pool's error for a missing key: no profile is no slot,
  // not slot 0, whose files may well be another profile's.
  if (!pool || !pool->Exists(kSlotKey)) return std::nullopt;
  return pool->Get<std::int32_t>(kSlotKey);
}

std::shared_ptr<engine::Texture2D> Capture(const std::shared_ptr<engine::RenderTexture>& target,
                                           std::string_view logPrefix, std::string_view what) {
  if (!target) {
    CS::LE(std::string(logPrefix) + "no render target for the " + std::string(what));
    return nullptr;
  }
  const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::Active();
  auto texture = engine::Texture2D::Create(target->Width(), target->Height());
  engine::RenderTexture::SetActive(target);
  const bool read = texture->ReadPixels(engine::RectInt{0, 0, target->Width(), target->Height()}, 0, 0);
  // Restored before the result is tested, so a failed read also leaves the active target as it
  // was.
  engine::RenderTexture::SetActive(previous);
  if (!read) {
    CS::LE(std::string(logPrefix) + "could not read the " + std::string(what));
    return nullptr;
  }
  texture->Apply();
  return texture;
}

bool Write(ITextFileService* files, const std::string& name, const engine::Texture2D& texture,
           std::string_view logPrefix) {
  const std::vector<std::uint8_t> png = texture.EncodeToPNG();
  // Tested left to right: without a service or with an empty encoding, Replace is not reached. The
  // string is built from the byte range, so zero bytes inside the PNG survive.
  if (!files || png.empty() || !files->Replace(name, std::string(png.begin(), png.end()))) {
    CS::LE(std::string(logPrefix) + "could not write " + name + "; the previous picture is kept");
    return false;
  }
  return true;
}

std::shared_ptr<engine::Texture2D> Read(ITextFileService* files, const std::string& name, engine::FilterMode filter,
                                        std::string_view logPrefix) {
  if (name.empty() || !files || !files->Exists(name)) return nullptr;
  const std::string bytes = files->Load(name);
  auto texture = engine::Texture2D::Create(2, 2);
  texture->SetFilterMode(filter);
  texture->SetWrapMode(engine::WrapMode::Clamp);
  if (bytes.empty() || !texture->LoadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
    // Shown as the 2 x 2 stand-in, a broken file would pass for a portrait.
    CS::LE(std::string(logPrefix) + name + " is not a readable picture");
    return nullptr;
  }
  // Cuts at the last dot: "a.b.png" becomes "a.b". Without a dot rfind gives npos, and substr
  // keeps the whole name.
  texture->SetName(name.substr(0, name.rfind('.')));
  return texture;
}

}  // namespace portrait_files
