#pragma once
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;
class Resources;

// Audio clips by resource path: WAV or Ogg Vorbis, root/path + ".wav", ".ogg"
// (or root/path itself). Each is decoded once, named after the last path
// segment, and shared until unloaded; a file that cannot be decoded is
// reported on the console and gives none, like a missing one.
std::shared_ptr<AudioClip> LoadAudioClip(Resources& resources, std::string_view path);
// Drops the cached clip of one path / of every path that nothing outside the
// cache holds. Holders (sources, the game) keep theirs.
void UnloadAudioClip(Resources& resources, std::string_view path);
void UnloadUnusedAudioClips(Resources& resources);

}  // namespace engine
