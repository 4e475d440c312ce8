/*
 * Decodes sound files into interleaved 16-bit samples and reads or writes them as floats. Load
 * picks a decoder from the first four bytes; each decoder checks the channel count and frequency,
 * gathers the samples in its own buffer, and only then builds a clip of the exact length and fills
 * it. A failed load is reported and gives a null pointer, so callers get a whole clip or none.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

// The header's static callback tables would be unused in every file.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/core/console.h"

namespace engine {

namespace {

// Scales by 32768 and caps at the largest 16-bit value: 0.5 becomes 16384, -1 becomes -32768, and
// 1 would be 32768 but is held at 32767.
std::int16_t ToPcm(float value) {
  const float clamped = std::clamp(value, -1.f, 1.f);
  return static_cast<std::int16_t>(std::lround(std::min(clamped * 32768.f, 32767.f)));
}

std::string NameOf(const std::filesystem::path& file) { return file.stem().string(); }

void ReportUnreadable(const std::filesystem::path& file, const std::string& why) {
  Console::Error("AudioClip: cannot decode '" + file.string() + "': " + why);
}

}  // namespace

// Clamps its arguments, so a negative length gives an empty clip. _data is sized from _samples and
// _channels, which must therefore stay declared before it.
AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : _name(std::move(name)),
      _samples(std::max(samples, 0)),
      _channels(std::clamp(channels, 1, kMaxChannels)),
      _frequency(std::max(frequency, 1)),
      _data(static_cast<std::size_t>(_samples) * static_cast<std::size_t>(_channels), 0) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int samples, int channels, int frequency) {
  if (samples < 0 || channels < 1 || channels > kMaxChannels || frequency < 1) {
    Console::Error("AudioClip: cannot create '" + name + "' with " + std::to_string(samples) + " samples, " +
                   std::to_string(channels) + " channels at " + std::to_string(frequency) + " Hz");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), samples, channels, frequency);
}

float AudioClip::Sample(int frame, int channel) const {
  if (frame < 0 || frame >= _samples || channel < 0 || channel >= _channels) return 0.f;
  // Stereo frame 3, channel 1 is value 7; a stored 16384 reads as 0.5.
  return _data[static_cast<std::size_t>(frame) * _channels + channel] / 32768.f;
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
  // An offset equal to the length is allowed and writes nothing.
  if (offsetSamples < 0 || offsetSamples > _samples) {
    Console::Error("AudioClip: offset " + std::to_string(offsetSamples) + " is outside '" + _name + "'");
    return false;
  }
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * _channels;
  // Counts values, not frames: in a stereo clip of 10 frames, offset 8 starts at value 16 and
  // leaves room for 4.
  const std::size_t count = std::min(interleaved.size(), _data.size() - start);
  for (std::size_t i = 0; i < count; ++i) _data[start + i] = ToPcm(interleaved[i]);
  return true;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  char magic[4] = {};
  {
    // The inner scope closes this handle before a decoder opens the file again.
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.read(magic, sizeof magic)) {
      ReportUnreadable(file, "too short or unreadable");
      return nullptr;
    }
  }
  const std::string_view kind(magic, sizeof magic);
  if (kind == "RIFF") return LoadWAV(file);
  if (kind == "OggS") return LoadOGG(file);
  ReportUnreadable(file, "neither WAV nor Ogg Vorbis");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWAV(const std::filesystem::path& file) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length)) {
    ReportUnreadable(file, SDL_GetError());
    return nullptr;
  }
  if (spec.channels < 1 || spec.channels > kMaxChannels || spec.freq < 1) {
    SDL_FreeWAV(buffer);
    ReportUnreadable(file, "unsupported channel count or frequency");
    return nullptr;
  }
  // Only the sample format changes: frequency and channels stay the file's.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    ReportUnreadable(file, SDL_GetError());
    return nullptr;
  }
  // SDL converts in place, so the buffer needs len_mult times the input size: 1000 bytes of 8-bit
  // mono end up as 2000 bytes.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(cvt.len_mult, 1));
  std::copy(buffer, buffer + length, work.begin());
  SDL_FreeWAV(buffer);
  std::size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      ReportUnreadable(file, SDL_GetError());
      return nullptr;
    }
    bytes = static_cast<std::size_t>(cvt.len_cvt);
  }
  const std::size_t frameBytes = sizeof(std::int16_t) * spec.channels;
  // Rounds down, so a partial last frame is dropped: 1002 bytes of 16-bit stereo give 250 frames.
  const std::size_t frames = bytes / frameBytes;
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    ReportUnreadable(file, "too long");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(NameOf(file), static_cast<int>(frames), spec.channels, spec.freq);
  // The clip has exactly frames times channels values, because the checks above keep the
  // constructor from clamping any argument.
  std::memcpy(clip->_data.data(), work.data(), frames * frameBytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOGG(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.string().c_str(), &vorbis) != 0) {
    ReportUnreadable(file, "not a readable Ogg Vorbis stream");
    return nullptr;
  }
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1 ||
      info->rate > std::numeric_limits<int>::max()) {
    ov_clear(&vorbis);
    ReportUnreadable(file, "unsupported channel count or frequency");
    return nullptr;
  }
  // Copied out because info belongs to the decoder, and ov_clear runs before the clip is built.
  const int channels = info->channels;
  const int frequency = static_cast<int>(info->rate);
  std::vector<std::int16_t> pcm;
  const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  // Only saves reallocations: a stream whose length is unknown gives a negative total and is still
  // decoded to its end.
  if (total > 0 && total < std::numeric_limits<int>::max()) pcm.reserve(static_cast<std::size_t>(total) * channels);

  // Asks for the machine's own byte order, since the bytes are copied straight into 16-bit
  // integers below.
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  char chunk[8192];
  int section = 0;
  for (;;) {
    // Returns bytes, not frames, and may fill less than the chunk; 0 means the end. The 2 and 1
    // ask for 16-bit signed samples.
    const long got = ov_read(&vorbis, chunk, sizeof chunk, bigEndian, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got < 0) {
      ov_clear(&vorbis);
      ReportUnreadable(file, "corrupt Vorbis data");
      return nullptr;
    }
    // A chained stream may switch format; mixing two layouts would be noise.
    const vorbis_info* now = ov_info(&vorbis, section);
    if (!now || now->channels != channels || now->rate != info->rate) {
      ov_clear(&vorbis);
      ReportUnreadable(file, "the format changes inside the stream");
      return nullptr;
    }
    const std::size_t values = static_cast<std::size_t>(got) / sizeof(std::int16_t);
    const std::size_t at = pcm.size();
    pcm.resize(at + values);
    std::memcpy(pcm.data() + at, chunk, values * sizeof(std::int16_t));
    // Checked after each chunk so that the frame count still fits an int when it is cast below.
    if (pcm.size() / channels > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      ov_clear(&vorbis);
      ReportUnreadable(file, "too long");
      return nullptr;
    }
  }
  ov_clear(&vorbis);
  const int frames = static_cast<int>(pcm.size() / channels);
  auto clip = std::make_shared<AudioClip>(NameOf(file), frames, channels, frequency);
  std::copy(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(frames) * channels, clip->_data.begin());
  return clip;
}

}  // namespace engine
