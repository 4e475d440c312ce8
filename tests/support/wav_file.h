#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace test {

// Little-endian fields, as RIFF stores them.
inline void Put16(std::string& s, std::uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
inline void Put32(std::string& s, std::uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

// A canonical RIFF WAV (format 1: integer PCM, 3: float) around `data`.
inline std::string Wav(int format, int channels, int frequency, int bits, const std::string& data) {
  std::string s = "RIFF";
  Put32(s, static_cast<std::uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, static_cast<std::uint16_t>(format));
  Put16(s, static_cast<std::uint16_t>(channels));
  Put32(s, static_cast<std::uint32_t>(frequency));
  Put32(s, static_cast<std::uint32_t>(frequency * channels * bits / 8));
  Put16(s, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(s, static_cast<std::uint16_t>(bits));
  s += "data";
  Put32(s, static_cast<std::uint32_t>(data.size()));
  return s + data;
}

// `frames` frames of 16-bit PCM silence.
inline std::string SilentWav(int frames, int channels, int frequency) {
  const std::size_t bytes = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * 2;
  return Wav(1, channels, frequency, 16, std::string(bytes, '\0'));
}

// Writes SilentWav to `path`, making its folders.
inline void WriteWav(const std::filesystem::path& path, int frames, int channels, int frequency) {
  WriteFile(path, SilentWav(frames, channels, frequency));
}

}  // namespace test
