/*
 * Feeds argument lists to the command line parser and checks the options or the exact error text
 * that comes back. A result holds either options or an error, so the tests assert on the options
 * before reading them. Values are checked during parsing, so a bad one refuses the whole command
 * line. The last test covers the window backend: whether the environment names a display, and
 * which video drivers count as usable.
 */
#include "engine/backend/command_line.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/backend.h"

namespace {

using engine::CommandLine;

// The views don't own their text. Callers here pass literals, which outlive the parse.
CommandLine::Parsed Parse(std::vector<std::string_view> arguments) { return CommandLine::Parse(arguments); }

TEST(CommandLineTest, ReadsEveryOption) {
  // Options that take a value use up the next argument, so flags and pairs can be mixed in one
  // list.
  const auto parsed = Parse({"--headless", "--verbose", "--frames", "120", "--data-dir", "/tmp/d", "--assets-dir",
                             "rel/assets", "--screenshot", "shot.png"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const CommandLine& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.verbose);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.assetsDir, std::filesystem::path("rel/assets"));
  EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));

  // Options not given stay empty instead of taking a default value, so a caller can tell whether
  // the user set them.
  const auto none = Parse({});
  ASSERT_TRUE(none.options);
  EXPECT_FALSE(none.options->headless);
  EXPECT_FALSE(none.options->frames) << "no count runs until the game quits";
  EXPECT_FALSE(none.options->dataDir);
}

TEST(CommandLineTest, FrameCounts) {
  struct Case {
    const char* value;
    std::optional<std::uint64_t> frames;  // none: refused
  };
  // The limits are tested from both sides: 1 and 10000000 pass, 0 and 10000001 don't. Leading
  // zeros are allowed, so "007" is 7, but the whole text must be digits: a sign, a space or
  // trailing letters refuse it, and "1e3" isn't read as 1.
  const Case cases[] = {
      {"1", 1},
      {"10000000", CommandLine::kMaxFrames},
      {"007", 7},
      {"0", std::nullopt},
      {"-1", std::nullopt},  // would wrap round to for ever
      {"10000001", std::nullopt},
      {"18446744073709551616", std::nullopt},  // past 64 bits
      {"+5", std::nullopt},
      {"12abc", std::nullopt},
      {" 12", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse({"--frames", c.value});
    if (c.frames) {
      ASSERT_TRUE(parsed.options) << c.value << ": " << parsed.error;
      EXPECT_EQ(parsed.options->frames, c.frames) << c.value;
    } else {
      EXPECT_FALSE(parsed.options) << c.value;
      // The upper limit is spelled out in this text and in the table, so a change to kMaxFrames
      // has to be made in all of these places.
      EXPECT_EQ(parsed.error, "--frames needs a whole number from 1 to 10000000, not '" + std::string(c.value) + "'");
    }
  }
}

TEST(CommandLineTest, RefusalsNameWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* error;
  };
  // An option's value may be neither missing nor empty, nor look like another option. In
  // "--data-dir --verbose" the second word is therefore not taken as a folder name, and the error
  // names the option that lacks its value.
  const std::vector<Case> cases = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--headless", "extra"}, "unknown option 'extra'"},
      {{"-v"}, "unknown option '-v'"},
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--data-dir", "--verbose"}, "--data-dir needs a folder"},
      {{"--assets-dir"}, "--assets-dir needs a folder"},
      {{"--screenshot", "--headless"}, "--screenshot needs a file name"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLineTest, HelpWinsOverEverythingElse) {
  // Help is found wherever it stands, and an unknown option after it causes no refusal. Other
  // options are dropped: "--frames 5 --help" leaves the frame count empty.
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--help"}, {"-h"}, {"--frames", "5", "--help"}, {"--help", "--bogus"}}) {
    const auto parsed = Parse(arguments);
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
    EXPECT_FALSE(parsed.options->frames);
  }
  const std::string usage = CommandLine::Usage();
  // An option added to the parser needs its line in the usage text and an entry here.
  for (const char* option : {"--headless", "--frames N", "--screenshot", "--data-dir", "--assets-dir", "--verbose",
                             "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(usage.back(), '\n');
}

TEST(CommandLineTest, ArgcArgvSkipsTheProgramName) {
  const char* argv[] = {"lumora", "--headless", "--frames", "3"};
  // The count of 4 includes the program name, which would be refused as an unknown option if it
  // were parsed.
  const auto parsed = CommandLine::Parse(4, argv);
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->headless);
  EXPECT_EQ(parsed.options->frames, 3u);
}

TEST(WindowBackendTest, NoDisplayWithoutADisplayName) {
  struct Case {
    std::map<std::string, std::string> env;
    bool refused;
  };
  // An empty display name counts as none, and unrelated variables don't help. Naming a driver
  // through SDL_VIDEODRIVER is enough without a display, since kmsdrm draws with no display
  // server.
  const std::vector<Case> cases = {
      {{}, true},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
      {{{"HOME", "/root"}}, true},
      {{{"DISPLAY", ":0"}}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {{{"SDL_VIDEODRIVER", "kmsdrm"}}, false},
  };
  for (const Case& c : cases) {
    const auto reason = engine::NoDisplayReason([&](const std::string& name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    // The label is just the number of variables in the case.
    EXPECT_EQ(reason.has_value(), c.refused) << c.env.size();
    if (reason) {
      EXPECT_NE(reason->find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << *reason;
      EXPECT_NE(reason->find("--headless"), std::string::npos) << *reason;
    }
  }
  // The drivers SDL falls back to without a display show nothing.
  EXPECT_FALSE(engine::UsableVideoDriver("offscreen"));
  // Accepting one of these would run a windowed game that nobody can see.
  EXPECT_FALSE(engine::UsableVideoDriver("dummy"));
  EXPECT_TRUE(engine::UsableVideoDriver("x11"));
  EXPECT_TRUE(engine::UsableVideoDriver("wayland"));
}

}  // namespace
