/*
 * Runs Application against a made-up environment to check three things: the language and region
 * taken from the locale variables, the filter in front of OpenURL, and the start of xdg-open. Each
 * case builds its own Application, so the list of opened URLs starts empty. PATH is the one real
 * environment variable changed here, since the opener is found through it. The Console log is
 * shared by the whole process and has to be cleared before a case reads it.
 */
#include "engine/core/application.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "support/files.h"

namespace {

using engine::Application;
using engine::Console;
using engine::ConsoleLevel;

// The lambda owns a copy of the map, so the lookup stays valid after the argument is gone. An
// absent name gives nullopt, but a name present with an empty value gives an empty string, and the
// tables use both.
engine::EnvironmentLookup Env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ApplicationTest, LanguageAndRegionComeFromTheLocaleVariables) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
    const char* region;
  };
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de", "DE"},
      {{{"LC_ALL", "fr_CA.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "fr", "CA"},
      {{{"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "it", "IT"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "pt_BR"}, {"LANG", "de_DE"}}, "pt", "BR"},  // empty is unset
      {{{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "en", ""},  // LC_ALL wins even when it is C
      {{{"LANG", "C"}}, "en", ""},
      {{{"LANG", "POSIX"}}, "en", ""},
      {{{"LANG", "C.UTF-8"}}, "en", ""},
      {{}, "en", ""},
      {{{"LANG", "EN_us"}}, "en", "US"},
      {{{"LANG", "sr_RS@latin"}}, "sr", "RS"},
      {{{"LANG", "de.UTF-8@euro"}}, "de", ""},
      {{{"LANG", "ja"}}, "ja", ""},
      {{{"LANG", "es_419"}}, "es", ""},
      {{{"LANG", "fil_PH"}}, "en", ""},  // not a two-letter language
      {{{"LANG", "d1_DE"}}, "en", ""},
  };
  for (const Case& c : cases) {
    Application app(Env(c.env));
    // Only LANG is shown on failure, even for cases that LC_ALL or LC_MESSAGES decides.
    std::string where = c.env.contains("LANG") ? c.env.at("LANG") : "(no LANG)";
    EXPECT_EQ(app.SystemLanguage(), c.language) << where;
    EXPECT_EQ(app.SystemRegion(), c.region) << where;
  }
}

TEST(ApplicationTest, OnlyPlainHttpsUrlsAreOpened) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://ok.example/x", true},
      {"https://ok.example/path?q=1&r=ü#frag", true},
      {"http://ok.example/x", false},
      {"HTTPS://ok.example/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://a b", false},
      {" https://ok.example", false},
      {"https://ok.example/\n", false},
      {"https://ok.example/\t", false},
      {"https://ok.example/\x7f", false},
      {"-https://ok.example", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Without this, the error from one refused URL would satisfy the check for the next.
    Console::Clear();
    Application app(Env({}));
    EXPECT_EQ(app.OpenURL(c.url), c.accepted) << c.url;
    if (c.accepted) {
      EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{c.url});
      EXPECT_FALSE(Console::Contains(ConsoleLevel::Error, ""));
    } else {
      EXPECT_TRUE(app.OpenedUrls().empty()) << c.url;
      EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Application: refused to open URL")) << c.url;
    }
  }
}

// Puts a fake xdg-open first on PATH for the test's duration.
class FakeOpener {
 public:
  explicit FakeOpener(const std::filesystem::path& folder) : _log(folder / "opened") {
    const char* path = ::getenv("PATH");
    _oldPath = path ? path : "";
    const auto script = folder / "xdg-open";
    // The script writes to a ".part" file and renames it, so once the log exists it is complete. A
    // reader polling for it can't see half a line.
    test::WriteFile(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + _log.string() +
                                       ".part\" && mv \"" + _log.string() + ".part\" \"" +
                                       _log.string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("PATH", (folder.string() + ":" + _oldPath).c_str(), 1);
  }
  ~FakeOpener() { ::setenv("PATH", _oldPath.c_str(), 1); }

  // What the fake received ("<argc>|<first argument>"), waiting for it to run.
  std::string Received() const {
    // OpenURL doesn't hand back the script's result, so this polls for at most 500 × 10 ms, about
    // five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(_log); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return test::ReadFile(_log);
  }

 private:
  std::filesystem::path _log;
  std::string _oldPath;
};

TEST(ApplicationTest, WindowModeHandsTheUrlToXdgOpenAsOneArgument) {
  test::TempDir temp;
  // Declared after temp and therefore destroyed first: PATH is restored before the folder goes.
  FakeOpener opener(temp.Path());
  Application app(Env({}));
  app.SetHeadless(false);
  // Shell syntax in a URL must arrive untouched: no shell is involved.
  const std::string url = "https://ok.example/$(touch${IFS}pwned);`id`&x='1'|y";
  ASSERT_TRUE(app.OpenURL(url));
  // The leading 1 is the script's argument count, which proves the URL wasn't split.
  EXPECT_EQ(opener.Received(), "1|" + url);
  // A shell would have run touch in the current folder, hence the relative name.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{url});
}

TEST(ApplicationTest, HeadlessStartsNothing) {
  test::TempDir temp;
  FakeOpener opener(temp.Path());
  Application app(Env({}));
  ASSERT_TRUE(app.Headless());
  ASSERT_TRUE(app.OpenURL("https://ok.example/x"));
  // Nothing signals that a script did not start, so a wrongly started one gets 100 ms to leave its
  // log.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "opened"));
}

}  // namespace
