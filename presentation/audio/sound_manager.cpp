/*
 * Plays clips on pools of audio sources, one pool per slot, collected from the scene by tag, and
 * keeps their volumes in line with the profile. The Play methods choose a slot, an overwrite rule
 * and looping, and share one path that picks a source and starts it. Volume setters write to the
 * data pool, then signal listeners and update the collected sources. The slots have to be refilled
 * for each new level, since a slot without sources cannot play. Voice-over clips are looked up by
 * localisation key and cached until the level is about to change.
 */
#include "presentation/audio/sound_manager.h"

#include <array>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "presentation/localisation/loca.h"

namespace {
// The fallbacks used while the pool holds no float under a volume key; music starts lower than the
// rest.
constexpr float kDefaultVolume = 1.f;
constexpr float kDefaultMusicVolume = 0.6f;

// Pairs a slot with the tag that marks its source objects in the scene.
struct FilledSlot {
  EAudioSlot slot;
  std::string_view tag;
};
// The slots collected from the scene, in the order they are filled.
constexpr std::array<FilledSlot, 3> kFilledSlots = {{
    {EAudioSlot::Atmo, SoundManager::TAG_ATMO},
    {EAudioSlot::Interface, SoundManager::TAG_INTERFACE},
    {EAudioSlot::Dialogs, SoundManager::TAG_DIALOGS},
}};
}  // namespace

// Any of the services may be null: each use checks first and falls back to defaults, silence about
// errors or no voice-over.
SoundManager::SoundManager(IIHierarchicalSignalService* nsSvc, INamedDataPool* pool, Loca* loca, ILogger* logger)
    : _Logger(logger), _Loca(loca), _NSSVC(nsSvc), _Pool(pool) {
  if (_NSSVC) _NSSVC->RegisterNamespace(SIG_VOLUME_CHANGED);
}

// ---- volumes ----

float SoundManager::ReadVolume(std::string_view key, float fallback) const {
  // The type test also serves as the test for presence: a missing entry or one of another type
  // gives the fallback instead of being read as a float.
  if (!_Pool || _Pool->GetType(key) != INamedDataPool::TypeOf<float>()) return fallback;
  return _Pool->Get<float>(key);
}

// Without a stored float the given value is dropped, and OnVolumeChanged applies the fallbacks
// again. The value is not clamped.
void SoundManager::WriteVolume(std::string_view key, float volume) {
  // Stored only while a profile is loaded; applied either way.
  if (_Pool && _Pool->GetType(key) == INamedDataPool::TypeOf<float>()) _Pool->Set<float>(volume, key);
  OnVolumeChanged();
}

float SoundManager::Volume_Main() const { return ReadVolume(NDP_VOLUME_MAIN, kDefaultVolume); }
void SoundManager::SetVolume_Main(float volume) { WriteVolume(NDP_VOLUME_MAIN, volume); }
float SoundManager::Volume_Music() const { return ReadVolume(NDP_VOLUME_MUSIC, kDefaultMusicVolume); }
void SoundManager::SetVolume_Music(float volume) { WriteVolume(NDP_VOLUME_MUSIC, volume); }
float SoundManager::Volume_Atmo() const { return ReadVolume(NDP_VOLUME_ATMO, kDefaultVolume); }
void SoundManager::SetVolume_Atmo(float volume) { WriteVolume(NDP_VOLUME_ATMO, volume); }
float SoundManager::Volume_Interface() const { return ReadVolume(NDP_VOLUME_INTERFACE, kDefaultVolume); }
void SoundManager::SetVolume_Interface(float volume) { WriteVolume(NDP_VOLUME_INTERFACE, volume); }
float SoundManager::Volume_Dialog() const { return ReadVolume(NDP_VOLUME_DIALOG, kDefaultVolume); }
void SoundManager::SetVolume_Dialog(float volume) { WriteVolume(NDP_VOLUME_DIALOG, volume); }

// Scales the slot's own volume by main: main 0.5 and atmo 0.8 give 0.4. General has no volume of
// its own here and gets main alone.
float SoundManager::SlotVolume(EAudioSlot slot) const {
  const float main = Volume_Main();
  switch (slot) {
    case EAudioSlot::Music:
      return main * Volume_Music();
    case EAudioSlot::Atmo:
      return main * Volume_Atmo();
    case EAudioSlot::Interface:
      return main * Volume_Interface();
    case EAudioSlot::Dialogs:
      return main * Volume_Dialog();
    case EAudioSlot::General:
      break;
  }
  return main;
}

void SoundManager::OnVolumeChanged() {
  // Listeners (the music player) hear it before the slot sources change.
  if (_NSSVC) _NSSVC->Dispatch(SIG_VOLUME_CHANGED);
  for (const auto& [slot, list] : _AudioSlots) {
    // Read after the dispatch, so a volume that a listener changed in its handler is already
    // included.
    const float volume = SlotVolume(slot);
    for (const auto& handle : list)
      if (engine::AudioSource* source = handle.Get()) source->SetVolume(volume);
  }
}

// ---- slots ----

void SoundManager::FillupAudioSlots() {
  // Appends to the lists without looking for duplicates, so they must be empty beforehand, as
  // OnNewLevelInitializing sees to. Each source gets its volume here because Play does not set
  // one.
  for (const FilledSlot& filled : kFilledSlots) {
    // Creates the entry even when no object carries the tag; Play then finds an empty list and
    // reports an error.
    SourceList& list = _AudioSlots[filled.slot];
    const float volume = SlotVolume(filled.slot);
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(filled.tag)) {
      auto* source = object->GetComponent<engine::AudioSource>();
      if (!source) continue;
      list.emplace_back(source);
      source->SetVolume(volume);
    }
  }
}

void SoundManager::OnNewLevelInitializing() {
  // Drops the previous level's handles before the new scene's sources are collected.
  for (auto& [slot, list] : _AudioSlots) list.clear();
  FillupAudioSlots();
}

// The first idle source wins at once. With all busy, overwrite picks the one nearest its end:
// 48000 samples at position 40000 leave 8000, which beats 20000 at 5000 with 15000 left. Without
// overwrite, or with no usable source, the result is null.
engine::AudioSource* SoundManager::GetAudioSource(const SourceList& list, bool overwrite) const {
  // A source whose object is gone, inactive or whose behaviour is disabled
  // cannot play (the engine would ignore the request), so it is never the
  // answer: an unplayable choice would report success and stay silent.
  engine::AudioSource* fewestLeft = nullptr;
  long long fewest = 0;
  for (const auto& handle : list) {
    engine::AudioSource* source = handle.Get();
    if (!source || !source->IsActiveAndEnabled()) continue;
    if (!source->IsPlaying()) return source;
    if (!overwrite) continue;
    const auto& clip = source->Clip();
    // Counted in samples, not seconds, so clips of different sample rates are compared by sample
    // count. A playing source without a clip counts as having nothing left.
    const long long left = clip ? static_cast<long long>(clip->Samples()) - source->TimeSamples() : 0;
    if (!fewestLeft || left < fewest) {  // strict: the earlier source wins a tie
      fewestLeft = source;
      fewest = left;
    }
  }
  return fewestLeft;
}

// Compares the clip object, not its name: a second copy of the same sound does not match.
bool SoundManager::IsPlaying(const SourceList& list, const std::shared_ptr<engine::AudioClip>& clip) {
  for (const auto& handle : list) {
    const engine::AudioSource* source = handle.Get();
    if (source && source->IsPlaying() && source->Clip() == clip) return true;
  }
  return false;
}

// The common path of all Play methods. A null clip only logs a warning, and a missing source only
// an error; neither disturbs what is already playing.
void SoundManager::Play(EAudioSlot slot, const std::shared_ptr<engine::AudioClip>& clip, bool overwrite, bool loop) {
  if (!clip) {
    LW("No clip to play");
    return;
  }
  const auto found = _AudioSlots.find(slot);
  engine::AudioSource* source = found == _AudioSlots.end() ? nullptr : GetAudioSource(found->second, overwrite);
  if (!source) {
    LE("No eligible AudioSource found for clip " + clip->Name());
    return;
  }
  // Stop first, so the clip starts from the beginning even when it is the
  // one the source already holds.
  source->Stop();
  source->SetClip(clip);
  source->SetLoop(loop);
  source->Play();
}

// Stops all sources of the slot, inactive ones included, and takes their clips off so that the
// slot no longer refers to them.
void SoundManager::Stop(EAudioSlot slot) {
  const auto found = _AudioSlots.find(slot);
  if (found == _AudioSlots.end()) return;
  for (const auto& handle : found->second) {
    if (engine::AudioSource* source = handle.Get()) {
      source->Stop();
      source->SetClip(nullptr);
    }
  }
}

// ---- playing ----

void SoundManager::PlayInterface(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite) {
  Play(EAudioSlot::Interface, clip, overwrite, false);
}

// A clip already sounding is left to finish. Otherwise it needs an idle source, since overwriting
// is off; with all busy, Play logs an error and nothing is cut short. A null clip goes on to Play
// for its warning.
void SoundManager::PlayInterfaceButDoNotBreak(const std::shared_ptr<engine::AudioClip>& clip) {
  const auto found = _AudioSlots.find(EAudioSlot::Interface);
  if (clip && found != _AudioSlots.end() && IsPlaying(found->second, clip)) return;
  Play(EAudioSlot::Interface, clip, false, false);
}

void SoundManager::PlayDialog(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite) {
  Play(EAudioSlot::Dialogs, clip, overwrite, false);
}

// The test looks for this clip, but the stop silences the whole dialog slot. If another clip is
// speaking, this one is started under the given overwrite rule.
void SoundManager::ToggleDialog(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite) {
  const auto found = _AudioSlots.find(EAudioSlot::Dialogs);
  if (clip && found != _AudioSlots.end() && IsPlaying(found->second, clip)) {
    StopDialog();
    return;
  }
  PlayDialog(clip, overwrite);
}

void SoundManager::PlayAtmo(const std::shared_ptr<engine::AudioClip>& clip, bool overwrite) {
  // Ambience is the only slot played as a loop, so it lasts until StopAtmo or until it is
  // overwritten.
  Play(EAudioSlot::Atmo, clip, overwrite, true);
}

void SoundManager::StopInterface() { Stop(EAudioSlot::Interface); }
void SoundManager::StopAtmo() { Stop(EAudioSlot::Atmo); }
void SoundManager::StopDialog() { Stop(EAudioSlot::Dialogs); }

// ---- voice-over ----

std::shared_ptr<engine::AudioClip> SoundManager::GetLocalizedSound(const std::string& locaTR) {
  // Repeated requests return the same clip object, which lets ToggleDialog recognise a clip that
  // is already speaking. The path is not asked for again until the cache is cleared.
  if (const auto cached = _Cache.find(locaTR); cached != _Cache.end()) return cached->second;
  if (!_Loca) {
    LE("Sound with loca key " + locaTR + " not found: no localisation service");
    return nullptr;
  }
  const std::string path = _Loca->GetLocalisedAudioFilePath(locaTR);
  std::shared_ptr<engine::AudioClip> clip = engine::LoadAudioClip(engine::Assets(), path);
  if (!clip) {
    // Not cached: a later request tries again.
    LE("Sound with loca key " + locaTR + " not found in resources with path: " + path);
    return nullptr;
  }
  _Cache.emplace(locaTR, clip);
  return clip;
}

void SoundManager::OnLevelAboutToChange() { ClearCache(); }

// Gives up only the cache's own references; a clip held elsewhere, as by LocalisableAudioClip,
// stays alive.
void SoundManager::ClearCache() { _Cache.clear(); }

// ---- logging ----

void SoundManager::LE(const std::string& msg) const {
  // Without a logger the message is dropped.
  if (_Logger) _Logger->LogError("SoundManager - " + msg);
}

void SoundManager::LW(const std::string& msg) const {
  if (_Logger) _Logger->LogWarning("SoundManager - " + msg);
}
