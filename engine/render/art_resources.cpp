#include "engine/render/art_resources.h"

#include <string>

#include "engine/render/placeholder_art.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {

namespace {
constexpr std::string_view kTextures = "art.texture";
constexpr std::string_view kSprites = "art.sprite";
constexpr std::string_view kPlaceholders = "art.placeholder";
}  // namespace

std::shared_ptr<Texture2D> LoadTexture(Resources& resources, std::string_view path) {
  if (!Resources::CheckPath(path)) return nullptr;
  if (auto cached = resources.FindCached<Texture2D>(kTextures, path)) return cached;
  const auto file = resources.Locate(path, {".png"});
  if (!file) return nullptr;
  std::shared_ptr<Texture2D> texture = Texture2D::LoadPNG(*file);
  if (!texture) return nullptr;
  texture->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return resources.Cache(kTextures, path, std::move(texture));
}

std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path) {
  if (auto cached = resources.FindCached<Sprite>(kSprites, path)) return cached;
  std::shared_ptr<Texture2D> texture = LoadTexture(resources, path);
  if (!texture) return nullptr;
  return resources.Cache(kSprites, path, Sprite::Create(std::move(texture)));
}

std::shared_ptr<Sprite> LoadSpriteOrPlaceholder(Resources& resources, std::string_view path) {
  if (!Resources::IsSafePath(path)) return LoadSprite(resources, path);  // reports the refusal
  if (std::shared_ptr<Sprite> sprite = LoadSprite(resources, path)) return sprite;
  if (auto cached = resources.FindCached<Sprite>(kPlaceholders, path)) return cached;
  return resources.Cache(kPlaceholders, path, PlaceholderArt::MakeSprite(path));
}

void UnloadArt(Resources& resources, std::string_view path) {
  resources.Uncache(kSprites, path);
  resources.Uncache(kTextures, path);
  resources.Uncache(kPlaceholders, path);
}

void UnloadUnusedArt(Resources& resources) {
  // Sprites first: a cached sprite is what keeps its cached texture in use.
  resources.UncacheUnused(kSprites);
  resources.UncacheUnused(kPlaceholders);
  resources.UncacheUnused(kTextures);
}

}  // namespace engine
