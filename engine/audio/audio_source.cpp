/*
 * Derives playback positions from the engine's unscaled clock: a start stores a time and a sample
 * position, and later reads extrapolate from that pair. Nothing runs when a clip ends, so const
 * queries test for the end themselves, while Settle writes the stopped state back before playback
 * is changed or collected. Pitch and loop changes go through Rebase, which keeps the time already
 * played at its old rate. CollectVoices turns the state into entries for the mixer.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
std::vector<AudioSource*>& Registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}

// Shared by every source, so a mixer never mistakes one start for another.
std::uint64_t NextVoiceId() {
  // The first id handed out is 1, so 0, the default in a source or voice, never belongs to a
  // start.
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() { std::erase(Registry(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

double AudioSource::Now() { return Engine::Instance().UnscaledTime(); }

double AudioSource::RawPosition() const {
  if (!_playing || !_clip) return _startPosition;
  // A 44100 Hz clip started at sample 0 with pitch 2 is at 44100 after half a second.
  return _startPosition + (Now() - _startTime) * _clip->Frequency() * _pitch;
}

bool AudioSource::Ended(double raw) const {
  // An empty clip counts as ended even when looping, since it has no length to wrap around.
  if (!_clip || _clip->Samples() == 0) return true;
  return !_loop && raw >= _clip->Samples();
}

double AudioSource::WrappedPosition(double raw) const {
  if (!_clip || _clip->Samples() == 0) return 0;
  return _loop ? std::fmod(raw, static_cast<double>(_clip->Samples())) : raw;
}

void AudioSource::Settle() {
  if (_playing && Ended(RawPosition())) {
    _playing = false;
    // Rewinding makes the next Play begin at the start instead of at the end just reached.
    _startPosition = 0;
  }
  const double now = Now();
  std::erase_if(_oneShots, [now](const OneShot& shot) {
    return (now - shot.startTime) * shot.rate >= shot.clip->Samples();
  });
}

void AudioSource::Rebase() {
  Settle();
  if (!_playing) return;
  // The position must be taken before _startTime moves, because RawPosition reads it. The voice id
  // stays, so the mixer keeps its cursor through the change.
  _startPosition = WrappedPosition(RawPosition());
  _startTime = Now();
}

bool AudioSource::IsPlaying() const { return _playing && !Ended(RawPosition()); }

int AudioSource::TimeSamples() const {
  if (!_clip) return 0;
  const double raw = RawPosition();
  // A clip that has run out but is not yet settled must read 0, not its last sample.
  if (_playing && Ended(raw)) return 0;
  const double wrapped = WrappedPosition(raw);
  return std::clamp(static_cast<int>(std::floor(wrapped)), 0, std::max(_clip->Samples() - 1, 0));
}

float AudioSource::Time() const {
  return _clip ? static_cast<float>(static_cast<double>(TimeSamples()) / _clip->Frequency()) : 0.f;
}

void AudioSource::SetTimeSamples(int samples) {
  if (!_clip) return;
  Settle();
  _startPosition = std::clamp(samples, 0, std::max(_clip->Samples() - 1, 0));
  if (_playing) {
    _startTime = Now();
    _voiceId = NextVoiceId();
  }
}

void AudioSource::SetTime(float seconds) {
  if (!_clip) return;
  SetTimeSamples(static_cast<int>(std::floor(static_cast<double>(seconds) * _clip->Frequency())));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == _clip) return;
  _clip = std::move(clip);
  // One-shots are left alone: each holds its own clip and sounds on.
  _playing = false;
  _startPosition = 0;
}

void AudioSource::SetLoop(bool loop) {
  // Folding the position under the old flag matters: a looping 1000-sample clip at raw 2500 goes
  // on from 500 when looping is turned off, instead of ending at once.
  Rebase();
  _loop = loop;
}

// std::clamp would let NaN through, so it is tested first.
void AudioSource::SetVolume(float volume) { _volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f); }

void AudioSource::SetPitch(float pitch) {
  Rebase();
  _pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, 0.f, kMaxPitch);
}

bool AudioSource::CanPlay(const std::shared_ptr<AudioClip>& clip) const {
  const std::string where = GetGameObject() ? " on '" + GetGameObject()->Name() + "'" : std::string();
  if (!IsActiveAndEnabled()) {
    Console::Warning("Can not play a disabled audio source" + where);
    return false;
  }
  if (!clip) {
    Console::Warning("AudioSource" + where + ": nothing to play, no clip");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay(_clip)) return;
  // Settling first makes a clip that ran out count as stopped, so only one still sounding is
  // restarted below and a position set while stopped survives.
  Settle();
  if (_playing) _startPosition = 0;
  _playing = true;
  _startTime = Now();
  _voiceId = NextVoiceId();
}

void AudioSource::Stop() {
  _playing = false;
  _startPosition = 0;
  _oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!CanPlay(clip)) return;
  Settle();
  // The rate is fixed here, so later pitch changes do not reach a running one-shot; the source's
  // volume is applied at collection and does.
  const double rate = static_cast<double>(clip->Frequency()) * _pitch;
  if (clip->Samples() == 0 || rate <= 0) return;  // would never end
  const float scale = std::isnan(volumeScale) ? 0.f : std::max(volumeScale, 0.f);
  _oneShots.push_back({NextVoiceId(), std::move(clip), Now(), rate, scale});
}

int AudioSource::PlayingOneShots() const {
  const double now = Now();
  return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(), [now](const OneShot& shot) {
    return (now - shot.startTime) * shot.rate < shot.clip->Samples();
  }));
}

void AudioSource::CollectVoices(std::vector<Voice>& out) {
  // After this a playing source has a clip with samples, which the dereference below relies on.
  Settle();
  if (!IsActiveAndEnabled()) return;
  if (_playing) {
    out.push_back({_voiceId, _clip, WrappedPosition(RawPosition()), static_cast<double>(_clip->Frequency()) * _pitch,
                   _volume, _loop});
  }
  const double now = Now();
  for (const OneShot& shot : _oneShots)
    out.push_back(
        {shot.id, shot.clip, (now - shot.startTime) * shot.rate, shot.rate, _volume * shot.volumeScale, false});
}

void AudioSource::OnEnabled() {
  // Testing the clip here spares a source without one the warning from CanPlay.
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisabled() { Stop(); }

}  // namespace engine
