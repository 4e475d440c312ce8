#pragma once
#include <memory>
#include <string_view>

namespace engine {

class Material;
class Resources;
class Sprite;
class Texture2D;

// Pictures by resource path. Pictures are PNG files: root/path + ".png" (or
// root/path itself). Each is decoded once and shared until unloaded; a file
// that exists but cannot be decoded is reported on the console and gives
// none, like a missing one.
std::shared_ptr<Texture2D> LoadTexture(Resources& resources, std::string_view path);
// The whole texture as a sprite: pivot in the centre, 100 pixels per unit.
std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path);
// LoadSprite, or for a missing picture the placeholder named after the path
// (PlaceholderArt), so scene art shows even before it exists. None only for a
// refused path.
std::shared_ptr<Sprite> LoadSpriteOrPlaceholder(Resources& resources, std::string_view path);
// A material resource: root/path + ".json", an object with "shader" (the
// shader's name) and optional "textures" (property name -> picture path),
// "colors" (property name -> [r, g, b, a] in 0..1) and "floats" (property
// name -> number). Shared like pictures, so change only a renderer's own
// copy. None for a missing file; a file that cannot be read as such a
// material is reported and gives none; a named picture that is missing
// leaves its property unset.
std::shared_ptr<Material> LoadMaterial(Resources& resources, std::string_view path);
// Drops the cached picture (texture, sprite, placeholder) of one path / of
// every path that nothing outside the cache holds (materials too, before
// the pictures they hold). Holders keep theirs.
void UnloadArt(Resources& resources, std::string_view path);
void UnloadUnusedArt(Resources& resources);

}  // namespace engine
