/*
 * Mixes the voices of the audio sources into stereo float output, with EndFrame and SDL's audio
 * callback sharing _voices under _mutex. EndFrame collects the wanted voices and merges them into
 * the list by id; the callback has Mix advance each voice's cursor and add its samples. Known
 * voices keep their cursors through the merge, so a sound carries on from frame to frame.
 */
#include "engine/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/console.h"

namespace engine {

namespace {
std::vector<AudioMixer*>& LiveMixers() {
  static std::vector<AudioMixer*> mixers;
  return mixers;
}

// Small enough for prompt starts, large enough not to starve on a busy frame.
constexpr Uint16 kDeviceBufferFrames = 1024;
}  // namespace

AudioMixer::AudioMixer(Engine& engine, int frequency) : _engine(engine), _frequency(std::max(frequency, 1)) {
  _engine.AddSystem(this);
  LiveMixers().push_back(this);
}

AudioMixer::~AudioMixer() {
  // Must come first: once the device is closed, no callback can reach this object while it is torn
  // down.
  CloseDevice();
  std::erase(LiveMixers(), this);
  _engine.RemoveSystem(this);
}

// The newest mixer still alive; when it goes, the one made before it takes over.
AudioMixer* AudioMixer::Current() { return LiveMixers().empty() ? nullptr : LiveMixers().back(); }

bool AudioMixer::OpenDevice() {
  if (_device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Console::Warning(std::string("No sound: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = _frequency;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kDeviceBufferFrames;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    Console::Warning(std::string("No sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    // The callback has not run yet (the device starts paused).
    std::lock_guard lock(_mutex);
    // A step is clip frames per output frame, so a new output rate changes it: 1 at 44100 Hz
    // becomes 0.91875 at 48000 Hz, which keeps the pitch.
    for (Voice& voice : _voices) voice.step *= static_cast<double>(_frequency) / have.freq;
    _frequency = have.freq;
  }
  _device = device;
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void AudioMixer::CloseDevice() {
  if (!_device) return;
  SDL_CloseAudioDevice(_device);  // returns once the callback has finished
  _device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Callback(void* mixer, std::uint8_t* stream, int bytes) {
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(sizeof(float) * kChannels));
}

void AudioMixer::EndFrame() {
  _collected.clear();
  for (AudioSource* source : AudioSource::All())
    if (!source->IsDestroyed()) source->CollectVoices(_collected);

  std::vector<Voice> dropped;  // clips are released outside the lock
  // Declared after dropped, so it is destroyed, and unlocks, before the dropped clips are
  // released.
  std::lock_guard lock(_mutex);
  std::vector<Voice> next;
  next.reserve(_collected.size());
  for (AudioSource::Voice& wanted : _collected) {
    const double step = wanted.rate / _frequency;
    auto known = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == wanted.id; });
    // A known voice keeps its cursor and finished flag; wanted.position counts only for a new
    // voice.
    if (known != _voices.end()) {
      known->step = step;
      known->volume = wanted.volume;
      known->loop = wanted.loop;
      next.push_back(std::move(*known));
    } else {
      next.push_back({wanted.id, std::move(wanted.clip), wanted.position, step, wanted.volume, wanted.loop, false});
    }
  }
  // Voices moved into next have left a null clip behind, so those that still hold one are no
  // longer wanted.
  for (Voice& voice : _voices)
    if (voice.clip) dropped.push_back(std::move(voice));
  _voices = std::move(next);
  _collected.clear();  // holds clips too: a stopped one must be unloadable
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_voices.size());
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.f);
  std::lock_guard lock(_mutex);
  for (Voice& voice : _voices) {
    const AudioClip& clip = *voice.clip;
    const int samples = clip.Samples();
    const int channels = clip.Channels();
    const std::span<const std::int16_t> data = clip.Data();
    // An empty clip ends here, before the clamp below would get an upper bound of -1.
    if (samples == 0) voice.finished = true;
    for (int f = 0; f < frames && !voice.finished; ++f) {
      if (!voice.loop && voice.cursor >= samples) {
        voice.finished = true;
        break;
      }
      // Cursor 2.25 gives i0 2 and frac 0.25, so the output is three quarters of sample 2 and one
      // quarter of sample 3.
      const int i0 = std::clamp(static_cast<int>(voice.cursor), 0, samples - 1);
      const float frac = static_cast<float>(voice.cursor - i0);
      // Between the last sample and the first when looping; held at the end.
      const int i1 = i0 + 1 < samples ? i0 + 1 : (voice.loop ? 0 : i0);
      auto at = [&](int frame, int channel) {
        return data[static_cast<std::size_t>(frame) * channels + channel] / 32768.f;
      };
      const float left = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * frac;
      // A mono clip plays on both sides; channels past the second are not mixed in.
      const int rightChannel = channels > 1 ? 1 : 0;
      const float right = at(i0, rightChannel) + (at(i1, rightChannel) - at(i0, rightChannel)) * frac;
      out[2 * f] += left * voice.volume;
      out[2 * f + 1] += right * voice.volume;
      voice.cursor += voice.step;
      // Keeps the part past the end: 100.5 in a clip of 100 samples goes on from 0.5.
      if (voice.loop && voice.cursor >= samples) voice.cursor = std::fmod(voice.cursor, static_cast<double>(samples));
    }
  }
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
