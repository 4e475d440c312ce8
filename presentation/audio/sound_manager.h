#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "presentation/audio/e_audio_slot.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class IIHierarchicalSignalService;
class ILogger;
class INamedDataPool;
class Loca;

// The game's sound service (CS::SM).
//
// Slots: per scene, the audio sources on active objects tagged
// "AudioSourceAtmo", "AudioSourceInterface" and "AudioSourceDialogs" are
// collected into the Atmo, Interface and Dialogs slots (OnNewLevelInitializing,
// called by the scene's audio-slot behaviour). The service does not own the
// sources; they are held by handle and skipped once their object is gone.
//
// Volumes: five profile settings in the named data pool. Without a profile
// loaded (the keys missing) music reads 0.6 and the others 1.0, and writes
// are not stored but still applied. A source plays at Volume_Main times its
// slot's volume.
//
// Playing takes the first idle source of the slot; with `overwrite`, when all
// are busy, the one with the fewest samples left (the earlier on a tie) is cut
// off and reused. With nothing eligible the clip is not played and an error
// is logged.
//
// Voice-over clips are loaded by localisation key and cached by that key
// until the scene is about to change, so a language switch reaches clips
// already fetched only at the next scene change.
//
// All messages go to the logger, prefixed "SoundManager - "; none without one.
class SoundManager {
 public:
  static constexpr std::string_view SIG_VOLUME_CHANGED = "sm.volume.changed";

  static constexpr std::string_view TAG_ATMO = "AudioSourceAtmo";
  static constexpr std::string_view TAG_INTERFACE = "AudioSourceInterface";
  static constexpr std::string_view TAG_DIALOGS = "AudioSourceDialogs";

  // Pool keys of the profile's volumes.
  static constexpr std::string_view NDP_VOLUME_MAIN = "Game.Player.Settings.Audio.MainVolume";
  static constexpr std::string_view NDP_VOLUME_MUSIC = "Game.Player.Settings.Audio.MusicVolume";
  static constexpr std::string_view NDP_VOLUME_ATMO = "Game.Player.Settings.Audio.AtmoVolume";
  static constexpr std::string_view NDP_VOLUME_INTERFACE = "Game.Player.Settings.Audio.InterfaceVolume";
  static constexpr std::string_view NDP_VOLUME_DIALOG = "Game.Player.Settings.Audio.DialogVolume";

  // Any collaborator may be null: without the pool the defaults apply,
  // without Loca no voice-over is found, without the logger nothing is said.
  SoundManager(IIHierarchicalSignalService* nsSvc, INamedDataPool* pool, Loca* loca, ILogger* logger);

  // ---- volumes, 0..1 ----
  float Volume_Main() const;
  void SetVolume_Main(float volume);
  float Volume_Music() const;
  void SetVolume_Music(float volume);
  float Volume_Atmo() const;
  void SetVolume_Atmo(float volume);
  float Volume_Interface() const;
  void SetVolume_Interface(float volume);
  float Volume_Dialog() const;
  void SetVolume_Dialog(float volume);

  // The voice-over clip of a localisation key; none (logged) when missing,
  // and then looked up again at the next request.
  std::shared_ptr<engine::AudioClip> GetLocalizedSound(const std::string& locaTR);

  void PlayInterface(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite);
  // Nothing while an interface source plays this very clip; otherwise plays
  // it on an idle interface source only, never cutting one off.
  void PlayInterfaceButDoNotBreak(const std::shared_ptr<engine::AudioClip>& clip);
  void PlayDialog(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite);
  // Stops every dialog source when one plays this very clip, else PlayDialog.
  void ToggleDialog(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite);
  // Loops.
  void PlayAtmo(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite);

  // Stop every source of one slot and take its clip away.
  void StopInterface();
  void StopAtmo();
  void StopDialog();

  // Empties every slot and collects the sources of the scene now loaded.
  void OnNewLevelInitializing();
  // Forgets the voice-over cache.
  void OnLevelAboutToChange();
  void OnLevelChanged() {}

 private:
  using SourceList = std::vector<engine::Handle<engine::AudioSource>>;

  float ReadVolume(std::string_view key, float fallback) const;
  void WriteVolume(std::string_view key, float volume);
  // Volume_Main times the slot's own volume (Volume_Main alone for General).
  float SlotVolume(EAudioSlot slot) const;
  engine::AudioSource* GetAudioSource(const SourceList& list, bool overwrite) const;
  static bool IsPlaying(const SourceList& list, const std::shared_ptr<engine::AudioClip>& clip);
  // Puts the clip on a source chosen from the slot and starts it.
  void Play(EAudioSlot slot, const std::shared_ptr<engine::AudioClip>& clip, bool overwrite, bool loop);
  void Stop(EAudioSlot slot);
  void FillupAudioSlots();
  void OnVolumeChanged();
  void ClearCache();
  void LE(const std::string& msg) const;
  void LW(const std::string& msg) const;

  ILogger* _Logger;
  Loca* _Loca;
  IIHierarchicalSignalService* _NSSVC;
  INamedDataPool* _Pool;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> _Cache;
  // Ordered by slot value: Atmo, Interface, Dialogs.
  std::map<EAudioSlot, SourceList> _AudioSlots;
};
