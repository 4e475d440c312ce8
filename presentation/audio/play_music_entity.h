#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The music player on the root object: one looping track at a time on the
// audio source of its own object, at Volume_Main x Volume_Music.
//
// Anyone asks for a track by putting its id into the string cache under
// "Global.Music.Track" and dispatching "Global.Music.Start" (MusicEntity
// does this for its scene); an empty id asks for silence. A request for the
// track already playing lets it run on, so two scenes with the same track
// keep the music going across the change. Every other change stops the old
// track and releases its clip from memory before the request returns; a
// track that cannot be found leaves the music silent, without a message.
//
// The scene builds it disabled; the root's start-up enables it once the
// services exist. The volume follows "sm.volume.changed" and is applied
// again on every "Global.LevelChanged".
class PlayMusicEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view MUSIC_PATH = "Audio/Music/";

  void PlayMusic(const std::string& musId);
  // Signal callbacks.
  void OnPlayMusic();
  void OnVolumeChanged();

  // The id of the track playing; empty when none.
  const std::string& CurrentMusicName() const { return _CurrentMusicName; }
  const std::shared_ptr<engine::AudioClip>& CurrentMusic() const { return _CurrentMusic; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Stops the track loaded and hands its clip to _OldMusic.
  void ReleaseCurrent(engine::AudioSource& source);

  std::string _CurrentMusicName;
  std::shared_ptr<engine::AudioClip> _CurrentMusic;
  engine::Handle<engine::AudioSource> _AS;
  std::shared_ptr<engine::AudioClip> _OldMusic;
  // The resource path _OldMusic was loaded from, to drop it from the cache.
  std::string _OldMusicPath;
};
