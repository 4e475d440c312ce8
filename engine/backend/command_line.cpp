/*
 * Reads the arguments from left to right into an option set and stops at the first mistake or
 * request for help. The result carries either the options or an error text for the caller to show.
 * The argc form only drops the program name and passes the rest on.
 */
#include "engine/backend/command_line.h"

#include <charconv>
#include <vector>

namespace engine {

namespace {

// Digits only: from_chars alone would take a leading '-' for the sign.
std::optional<std::uint64_t> ParseFrames(std::string_view text) {
  // This also refuses a plus sign, blanks and fractions, so "+5" and "1.5" are no frame counts.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t n = 0;
  // A number too big for 64 bits, such as 99999999999999999999, comes back as an error instead of
  // wrapping around.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Zero passes the digit test and is turned away here.
  if (n < 1 || n > CommandLine::kMaxFrames) return std::nullopt;
  return n;
}

CommandLine::Parsed Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

CommandLine::Parsed CommandLine::Parse(std::span<const std::string_view> arguments) {
  // A repeated option overwrites the earlier value, so the last one wins.
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help" || option == "-h") {
      // A fresh set drops whatever was read before. Help hides only later mistakes: "--help
      // --bogus" shows help, "--bogus --help" is refused.
      CommandLine help;
      help.help = true;
      return {help, {}};
    }
    if (option == "--headless") {
      options.headless = true;
      continue;
    }
    if (option == "--verbose") {
      options.verbose = true;
      continue;
    }
    // The text serves twice: it words the error for a missing value, and null marks an option as
    // unknown.
    const char* needs = option == "--frames"       ? "a number of frames"
                        : option == "--data-dir"   ? "a folder"
                        : option == "--assets-dir" ? "a folder"
                        : option == "--screenshot" ? "a file name"
                                                   : nullptr;
    if (!needs) return Refuse("unknown option '" + std::string(option) + "'");
    // "--data-dir --verbose" lost its folder; taking the next option as the
    // folder would only fail later and less clearly.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty() || arguments[i + 1].starts_with("--"))
      return Refuse(std::string(option) + " needs " + needs);
    // Stepping i past the value keeps the loop from reading it as an option. Only a double dash
    // was refused above, so "-x" is accepted as a folder name.
    const std::string_view value = arguments[++i];
    if (option == "--frames") {
      options.frames = ParseFrames(value);
      if (!options.frames)
        return Refuse("--frames needs a whole number from 1 to " + std::to_string(kMaxFrames) + ", not '" +
                      std::string(value) + "'");
    } else if (option == "--data-dir") {
      options.dataDir = std::filesystem::path(value);
    } else if (option == "--assets-dir") {
      options.assetsDir = std::filesystem::path(value);
    } else {
      // Only --screenshot is left at this point; another option with a value would need its own
      // branch, or it would land here.
      options.screenshot = std::filesystem::path(value);
    }
  }
  return {options, {}};
}

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  // The views point into argv, which must stay alive during the call; the result copies what it
  // keeps.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Parse(arguments);
}

// The limit is built from the constant ParseFrames checks, so the help cannot disagree with it.
std::string CommandLine::Usage() {
  return "usage: lumora [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--assets-dir DIR]\n"
         "              [--verbose] [--help]\n"
         "  --headless        run without a display (fixed 1/60 s frames)\n"
         "  --frames N        stop after N frames (1 to " +
         std::to_string(kMaxFrames) +
         ")\n"
         "  --screenshot FILE write the last frame to FILE as a PNG\n"
         "  --data-dir DIR    keep profiles and preferences in DIR\n"
         "                    (default $XDG_DATA_HOME/lumora or ~/.local/share/lumora)\n"
         "  --assets-dir DIR  read resources from DIR\n"
         "  --verbose         print every console entry, not only warnings and errors\n"
         "  --help, -h        print this help\n";
}

}  // namespace engine
