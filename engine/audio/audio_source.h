#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioClip;

// Plays an AudioClip on its object.
//
// The playback position is the engine's, not the sound device's: it follows
// the unscaled frame time (audio goes on while the time scale is 0), so a
// headless run is exact. A source started in some frame is at sample
// floor(t * Frequency * Pitch), t being the unscaled time of the frames run
// since, and every read within one frame sees the same value. A source that
// does not loop stops by itself once the position reaches the clip's end (the
// first frame at or past it reads not playing, position 0); a looping one
// wraps. The mixer (AudioMixer) only makes this audible.
//
// A source plays only while it is enabled and its object active in the
// hierarchy: disabling stops it, and Play on an inactive source is reported
// and ignored.
class AudioSource : public Behaviour {
 public:
  static constexpr float kMaxPitch = 3.f;

  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  // Another clip (or none) stops the source and rewinds it to the start.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  // Clamped to [0, 1].
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  // Playback rate; clamped to [0, kMaxPitch]. 0 holds the position.
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch);
  // Play each time the source becomes enabled.
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

  // Starts the clip: from the start when it was playing, otherwise from the
  // position set while stopped (the start unless SetTimeSamples moved it).
  void Play();
  // Stops the clip and every one-shot; the position returns to the start.
  void Stop();
  // Plays `clip` once over whatever plays, at Volume() * volumeScale, without
  // changing Clip(), the position or IsPlaying().
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

  // The clip started with Play is sounding (one-shots do not count).
  bool IsPlaying() const;
  // Position in samples of the clip, in [0, Samples()).
  int TimeSamples() const;
  // Moves the position (clamped into the clip); while stopped it sets where
  // the next Play starts. Nothing without a clip.
  void SetTimeSamples(int samples);
  // The position in seconds.
  float Time() const;
  void SetTime(float seconds);
  // One-shots still sounding.
  int PlayingOneShots() const;

  // What the mixer renders: one entry per sounding clip. `id` changes
  // whenever playback jumps (a start, a seek), so the mixer takes the
  // position over only then and otherwise runs on its own cursor.
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // samples
    double rate = 0;      // samples per second (frequency x pitch)
    float volume = 1.f;
    bool loop = false;
  };
  void CollectVoices(std::vector<Voice>& out);

  // Every live source, in creation order (enabled or not).
  static const std::vector<AudioSource*>& All();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct OneShot {
    std::uint64_t id;
    std::shared_ptr<AudioClip> clip;
    double startTime;
    double rate;
    float volumeScale;
  };

  static double Now();
  // Unwrapped position at the current time.
  double RawPosition() const;
  bool Ended(double raw) const;
  double WrappedPosition(double raw) const;
  // Turns a clip that ran out into a stopped one and forgets ended one-shots.
  void Settle();
  // Restarts the time base at the current position (before a rate change).
  void Rebase();
  bool CanPlay(const std::shared_ptr<AudioClip>& clip) const;

  std::shared_ptr<AudioClip> _clip;
  bool _loop = false;
  float _volume = 1.f;
  float _pitch = 1.f;
  bool _playOnAwake = false;

  bool _playing = false;
  double _startTime = 0;      // unscaled engine time at which the position was _startPosition
  double _startPosition = 0;  // samples; while stopped, where the next Play starts
  std::uint64_t _voiceId = 0;
  std::vector<OneShot> _oneShots;
};

}  // namespace engine
