#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded sound in memory: 16-bit PCM, interleaved by channel, at the
// file's own frequency and channel count (nothing is resampled on load, so
// Samples() is the length the file states).
//
// Clips are shared: the resource cache, audio sources and the mixer hold them
// by shared_ptr. A clip's samples do not change while the mixer may read them
// on the audio thread, so SetData is for clips that are not playing.
class AudioClip {
 public:
  static constexpr int kMaxChannels = 8;

  // Silent clip; use Create, which checks the arguments.
  AudioClip(std::string name, int samples, int channels, int frequency);
  // None (reported) for a negative length, 0 or more than kMaxChannels
  // channels, or a frequency that is not positive.
  static std::shared_ptr<AudioClip> Create(std::string name, int samples, int channels, int frequency);

  // Decodes a WAV (RIFF) or Ogg Vorbis file, told apart by its first bytes,
  // not by its extension. None (reported on the console) when the file cannot
  // be read or decoded.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // Length in samples per channel.
  int Samples() const { return _samples; }
  int Channels() const { return _channels; }
  int Frequency() const { return _frequency; }
  // Length in seconds.
  float Length() const { return static_cast<float>(static_cast<double>(_samples) / _frequency); }

  // Samples() * Channels() values, frame after frame.
  std::span<const std::int16_t> Data() const { return _data; }
  // Value of one channel at a frame, in [-1, 1); 0 outside the clip.
  float Sample(int frame, int channel) const;
  // Writes interleaved values in [-1, 1] (clamped) from frame `offsetSamples`
  // on; values past the end are dropped. False (reported) for an offset
  // outside the clip.
  bool SetData(std::span<const float> interleaved, int offsetSamples = 0);

 private:
  static std::shared_ptr<AudioClip> LoadWAV(const std::filesystem::path& file);
  static std::shared_ptr<AudioClip> LoadOGG(const std::filesystem::path& file);

  std::string _name;
  int _samples = 0;
  int _channels = 1;
  int _frequency = 44100;
  std::vector<std::int16_t> _data;
};

}  // namespace engine
