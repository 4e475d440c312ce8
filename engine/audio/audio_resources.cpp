/*
 * Looks a clip up in the cache first and on disk second, and caches it only once it has been
 * decoded and named.
 */
#include "engine/audio/audio_resources.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"

namespace engine {

namespace {
constexpr std::string_view kClips = "audio.clip";
}  // namespace

std::shared_ptr<AudioClip> LoadAudioClip(Resources& resources, std::string_view path) {
  if (!Resources::CheckPath(path)) return nullptr;
  if (auto cached = resources.FindCached<AudioClip>(kClips, path)) return cached;
  const auto file = resources.Locate(path, {".wav", ".ogg"});
  if (!file) return nullptr;
  std::shared_ptr<AudioClip> clip = AudioClip::Load(*file);
  if (!clip) return nullptr;
  // Without a slash rfind gives npos, which plus 1 wraps to 0, so the whole path becomes the name;
  // "sfx/hit" gives "hit".
  clip->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return resources.Cache(kClips, path, std::move(clip));
}

void UnloadAudioClip(Resources& resources, std::string_view path) { resources.Uncache(kClips, path); }

void UnloadUnusedAudioClips(Resources& resources) { resources.UncacheUnused(kClips); }

}  // namespace engine
