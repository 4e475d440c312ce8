/*
 * Loads skeleton data through the resource cache: a path is checked, looked up, read as text,
 * parsed with a callback that fetches pictures, then cached under one kind key. The unload
 * functions drop entries under that same key.
 */
#include "engine/anim/skeleton_resources.h"

#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_json.h"
#include "engine/core/console.h"
#include "engine/core/resources.h"
#include "engine/render/art_resources.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
constexpr std::string_view kSkeletons = "anim.skeleton";
}  // namespace

std::shared_ptr<SkeletonData> LoadSkeletonData(Resources& resources, std::string_view path) {
  if (!Resources::CheckPath(path)) return nullptr;
  if (auto cached = resources.FindCached<SkeletonData>(kSkeletons, path)) return cached;
  const std::optional<std::string> text = resources.LoadText(path);
  if (!text) return nullptr;
  // A path that yields no sprite leaves the picture's texture null, which the reader accepts as an
  // attachment that draws nothing.
  auto pictures = [&resources](std::string_view texturePath) {
    SkeletonJson::Picture picture;
    if (std::shared_ptr<Sprite> sprite = LoadSpriteOrPlaceholder(resources, texturePath)) {
      picture.texture = sprite->Texture();
      picture.placeholder = sprite->IsPlaceholder();
    }
    return picture;
  };
  std::string error;
  std::shared_ptr<SkeletonData> data = SkeletonJson::Read(*text, std::string(path), pictures, error);
  // A failed read is not cached, so the next call for this path reads the text and reports again.
  if (!data) {
    Console::Error("SkeletonData: '" + std::string(path) + "': " + error);
    return nullptr;
  }
  return resources.Cache(kSkeletons, path, std::move(data));
}

void UnloadSkeletonData(Resources& resources, std::string_view path) { resources.Uncache(kSkeletons, path); }

void UnloadUnusedSkeletonData(Resources& resources) { resources.UncacheUnused(kSkeletons); }

}  // namespace engine
