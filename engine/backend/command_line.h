#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The desktop game's options, read from its command line.
struct CommandLine {
  bool headless = false;
  bool verbose = false;
  // --help or -h: print Usage() and stop; the other options are not read.
  bool help = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> screenshot;

  // What Parse gives (below).
  struct Parsed;

  // Reads the arguments after the program name. Refused: an unknown option,
  // an option without its value (or with another option as its value), an
  // empty folder or file name, and a frame count that is not a whole number
  // from 1 to kMaxFrames (so "-1" never wraps round to "for ever").
  static Parsed Parse(std::span<const std::string_view> arguments);
  // The same from main's argc and argv.
  static Parsed Parse(int argc, const char* const* argv);

  // The usage text, every option with one line of help; ends in a newline.
  static std::string Usage();

  // Nearly two days at 60 frames a second: a longer run is a typo.
  static constexpr std::uint64_t kMaxFrames = 10'000'000;
};

// The options, or none and the one thing wrong with them.
struct CommandLine::Parsed {
  std::optional<CommandLine> options;
  std::string error;
};

}  // namespace engine
