/*
 * Turns start signals into track changes on one audio source. OnPlayMusic fetches the requested id
 * from the string cache and PlayMusic compares it with the current one, releases the old track,
 * starts the new one and finally unloads the old clip. _CurrentMusic and _CurrentMusicName
 * describe the loaded track, while _OldMusic and _OldMusicPath are filled only between release and
 * unload within one request.
 */
#include "presentation/audio/play_music_entity.h"

#include <optional>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/sound_manager.h"

namespace {
using GD = GlobalDefinitions;

std::string MusicPath(const std::string& id) { return std::string(PlayMusicEntity::MUSIC_PATH) + id; }
}  // namespace

void PlayMusicEntity::OnEnabled() {
  _AS = GetComponent<engine::AudioSource>();
  // The callbacks are still registered after this error, but with no source each handler leaves
  // playback alone.
  if (!_AS) engine::Console::Error("PlayMusicEntity: no AudioSource on " + GetGameObject()->Name() + "; no music");
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  signals->RegisterCallback(GD::SIG_START_MUSIC, Callback::Bind(this, &PlayMusicEntity::OnPlayMusic));
  const Callback volume = Callback::Bind(this, &PlayMusicEntity::OnVolumeChanged);
  signals->RegisterCallback(SoundManager::SIG_VOLUME_CHANGED, volume);
  signals->RegisterCallback(GD::SIG_LEVEL_CHANGED, volume);
}

void PlayMusicEntity::OnDisabled() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  signals->UnregisterCallback(GD::SIG_START_MUSIC, Callback::Bind(this, &PlayMusicEntity::OnPlayMusic));
  const Callback volume = Callback::Bind(this, &PlayMusicEntity::OnVolumeChanged);
  signals->UnregisterCallback(SoundManager::SIG_VOLUME_CHANGED, volume);
  signals->UnregisterCallback(GD::SIG_LEVEL_CHANGED, volume);
}

void PlayMusicEntity::OnPlayMusic() {
  // Taken out, so a stale id never answers a later request; a missing one
  // (the cache logs it) asks for silence.
  std::optional<std::string> id;
  if (SimpleStringCacheManager* cache = CS::SSCM()) id = cache->Remove(std::string(GD::SSCM_MUSIC_TRACK));
  PlayMusic(id.value_or(std::string()));
}

// Without a stored profile volume the service's defaults apply: 1 * 0.6 = 0.6.
void PlayMusicEntity::OnVolumeChanged() {
  engine::AudioSource* source = _AS.Get();
  SoundManager* sound = CS::SM();
  if (source && sound) source->SetVolume(sound->Volume_Main() * sound->Volume_Music());
}

void PlayMusicEntity::ReleaseCurrent(engine::AudioSource& source) {
  if (source.IsPlaying()) source.Stop();
  // Off the source too, so that nothing holds the old clip once it is
  // dropped from the cache, even when the next track cannot be found.
  source.SetClip(nullptr);
  _OldMusic = std::move(_CurrentMusic);
  _CurrentMusic.reset();
  // The path has to be built before the name is cleared, as the unload needs it.
  _OldMusicPath = MusicPath(_CurrentMusicName);
  _CurrentMusicName.clear();
}

// From "a" to "b": the clip of "a" moves to _OldMusic with the path "Audio/Music/a", "b" is loaded
// and started, then "a" is unloaded. Asking for "a" again while it is current matches neither
// branch and changes nothing.
void PlayMusicEntity::PlayMusic(const std::string& musId) {
  engine::AudioSource* source = _AS.Get();
  if (!source) return;
  if (musId.empty()) {
    if (source->IsPlaying()) ReleaseCurrent(*source);
  } else if (musId != _CurrentMusicName) {
    if (_CurrentMusic) ReleaseCurrent(*source);
    // The name is set only after a successful load, so a failed id can be requested again and is
    // not taken for the current track.
    if (std::shared_ptr<engine::AudioClip> clip = engine::LoadAudioClip(engine::Assets(), MusicPath(musId))) {
      _CurrentMusic = std::move(clip);
      source->SetClip(_CurrentMusic);
      source->SetLoop(true);
      // Set before Play, so the track starts at the right level.
      OnVolumeChanged();
      source->Play();
      _CurrentMusicName = musId;
    }
  }
  // Non-null only when this call released a track.
  if (_OldMusic) {
    engine::UnloadAudioClip(engine::Assets(), _OldMusicPath);
    _OldMusic.reset();
    _OldMusicPath.clear();
  }
}
