#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/texture_2d.h"

namespace engine {
class RenderTexture;
}
class INamedDataPool;
class ITextFileService;

// What the avatar's and the creatures' portraits share: the profile they
// belong to, the capture of a render target, and PNG files in the data
// folder written through the text file service (a temporary file renamed
// over the old one, never through a symbolic link) and read back as none
// when missing or unreadable. Failures are logged with the caller's prefix.
namespace portrait_files {

// The current profile's save slot ("Game.Player.SavegameSlot"); none while
// no profile is loaded.
std::optional<std::int32_t> CurrentSlot(INamedDataPool* pool);

// The whole render target read into a new texture; the active target is
// restored. None (logged) when it cannot be read, so a blank picture never
// replaces a portrait.
std::shared_ptr<engine::Texture2D> Capture(const std::shared_ptr<engine::RenderTexture>& target,
                                           std::string_view logPrefix, std::string_view what);

// Writes the texture as the PNG file `name`; false (logged) when nothing was
// written, and then the previous file is whole.
bool Write(ITextFileService* files, const std::string& name, const engine::Texture2D& texture,
           std::string_view logPrefix);

// The picture in file `name`, clamped at its edges; none when the file is
// missing, and none (logged) when it is not a readable picture.
std::shared_ptr<engine::Texture2D> Read(ITextFileService* files, const std::string& name, engine::FilterMode filter,
                                        std::string_view logPrefix);

}  // namespace portrait_files
