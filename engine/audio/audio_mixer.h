#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

// Makes the playing audio sources audible.
//
// Positions belong to the sources (they follow frame time, see AudioSource);
// the mixer only renders. At the end of each frame it hands the sounding
// voices to its mixing list: a voice it has not seen starts at the source's
// position, a known one runs on at its own cursor (so the sound does not
// stutter with uneven frames) and takes the new volume, pitch and loop flag;
// voices no longer sounding are dropped. Mix renders that list, advancing the
// cursors: the audio device's callback runs it on SDL's audio thread, which
// is why the list is behind a mutex; tests call it directly.
//
// Without a device (headless, or when none opens) it is silent and nothing
// calls Mix. Registers itself with the engine on construction and leaves on
// destruction; it must not outlive the engine. The most recent live one is
// AudioMixer::Current().
class AudioMixer final : public EngineSystem {
 public:
  static constexpr int kChannels = 2;  // output is interleaved stereo floats
  static constexpr int kDefaultFrequency = 48000;

  explicit AudioMixer(Engine& engine, int frequency = kDefaultFrequency);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  static AudioMixer* Current();

  // Opens SDL's default audio device (starting SDL's audio subsystem) and
  // plays the mix through it. False, reported as a warning, when no device
  // can be had: the game runs on without sound.
  bool OpenDevice();
  // Closes the device; the mixer is silent again. Also done on destruction,
  // but must come before SDL_Quit.
  void CloseDevice();
  bool HasDevice() const { return _device != 0; }
  // Output frames per second (the device's once opened).
  int Frequency() const { return _frequency; }

  void EndFrame() override;

  // Renders `frames` stereo frames into `out` (2 * frames floats, clamped to
  // [-1, 1]) and advances every voice by them.
  void Mix(float* out, int frames);
  int VoiceCount() const;

 private:
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double cursor = 0;  // samples of the clip
    double step = 0;    // clip samples per output frame
    float volume = 1.f;
    bool loop = false;
    bool finished = false;
  };
  static void Callback(void* mixer, std::uint8_t* stream, int bytes);

  Engine& _engine;
  int _frequency;
  std::uint32_t _device = 0;
  mutable std::mutex _mutex;
  std::vector<Voice> _voices;                   // guarded by _mutex
  std::vector<AudioSource::Voice> _collected;  // main thread scratch
};

}  // namespace engine
