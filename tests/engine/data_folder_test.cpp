/*
 * Checks how the data folder is chosen and created, and how an unusable one is reported.
 * ResolveDataFolder takes the command line first, then an absolute XDG_DATA_HOME, then HOME, and
 * logs its own errors. DataFolderWriteProblem only returns a text and leaves the logging to its
 * caller. The tests pass a made-up environment and keep the folders they create below a temporary
 * one, so the user's real data isn't touched.
 */
#include "engine/core/data_folder.h"

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "support/files.h"

namespace {

using engine::Console;
using engine::ConsoleLevel;
namespace fs = std::filesystem;

engine::EnvironmentLookup Env(std::map<std::string, std::string> values) {
  // The map is captured by value because the lookup is used after this function has returned.
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DataFolderTest, ChoosesAndCreatesTheFolder) {
  test::TempDir temp;
  const std::string root = temp.Path().string();
  struct Case {
    const char* name;
    std::optional<fs::path> commandLine;
    std::map<std::string, std::string> env;
    fs::path expected;
  };
  // The game's own folder name is added to paths from the environment but not to one from the
  // command line, which is used as given. An XDG path of root/xdg becomes root/xdg/lumora, and a
  // HOME of root/h1 becomes root/h1/.local/share/lumora. The cases that fall back to HOME each use
  // their own, so a folder left by one can't pass for the result of another.
  const Case cases[] = {
      {"command line wins", root + "/given/deep", {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root}},
       root + "/given/deep"},
      {"empty command line is absent", fs::path(), {{"HOME", root + "/h1"}}, root + "/h1/.local/share/lumora"},
      {"xdg data home", std::nullopt, {{"XDG_DATA_HOME", root + "/xdg"}, {"HOME", root}},
       root + "/xdg/lumora"},
      {"relative xdg ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", root + "/h2"}},
       root + "/h2/.local/share/lumora"},
      {"empty xdg ignored", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", root + "/h3"}},
       root + "/h3/.local/share/lumora"},
  };
  for (const Case& c : cases) {
    Console::Clear();
    fs::path folder = engine::ResolveDataFolder(c.commandLine, Env(c.env));
    EXPECT_EQ(folder, c.expected) << c.name;
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.name;
    EXPECT_FALSE(Console::Contains(ConsoleLevel::Error, "")) << c.name;
  }
  // An existing folder is fine as it is.
  Console::Clear();
  // The first case created this folder. With an empty environment, the command line alone must be
  // enough.
  EXPECT_EQ(engine::ResolveDataFolder(root + "/given/deep", Env({})), root + "/given/deep");
  EXPECT_FALSE(Console::Contains(ConsoleLevel::Error, ""));
}

TEST(DataFolderTest, ReportsAFolderThatCannotBeCreated) {
  test::TempDir temp;
  test::WriteFile(temp.Path() / "file", "x");
  // A file stands where the folder, or its parent, should be. This fails for every user, root
  // included, which missing permissions would not. The path is still returned, so an error in the
  // log, not an empty result, marks this failure.
  for (const fs::path& bad : {temp.Path() / "file", temp.Path() / "file" / "sub"}) {
    Console::Clear();
    EXPECT_EQ(engine::ResolveDataFolder(bad, Env({})), bad);
    EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Data folder: cannot create")) << bad;
  }

  // The log was cleared inside the loop, so this reads the error for the last path only.
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Start with --data-dir DIR"));
}

TEST(DataFolderTest, WithoutHomeThereIsNoFolderAndTheErrorSaysWhatToGive) {
  // Never the current folder: an empty path, which the app refuses to start on.
  for (const auto& env : {std::map<std::string, std::string>{},
                          {{"HOME", ""}},
                          {{"XDG_DATA_HOME", "relative/data"}},
                          {{"HOME", ""}, {"XDG_DATA_HOME", ""}}}) {
    Console::Clear();
    EXPECT_EQ(engine::ResolveDataFolder(std::nullopt, Env(env)), fs::path());
    const auto entries = Console::Entries();
    // The entries are counted before the first is read, and any extra message at a lower level
    // would fail the test too.
    ASSERT_EQ(entries.size(), 1u) << "reported once";
    EXPECT_EQ(entries[0].level, ConsoleLevel::Error);
    EXPECT_NE(entries[0].text.find("HOME is not set"), std::string::npos) << entries[0].text;
    EXPECT_NE(entries[0].text.find("--data-dir DIR"), std::string::npos) << entries[0].text;
  }
}

TEST(DataFolderTest, WriteProblems) {
  test::TempDir temp;
  test::WriteFile(temp.Path() / "file", "x");
  struct Case {
    fs::path folder;
    const char* problem;  // none: writable
  };
  const Case cases[] = {
      {temp.Path(), nullptr},
      {temp.Path() / "missing", "not a folder"},
      {temp.Path() / "file", "not a folder"},
      {fs::path(), "no folder given"},
      // Refuses new files even to root, for whom permission bits say nothing.
      {"/proc", "cannot create files in it"},
  };
  for (const Case& c : cases) {
    Console::Clear();
    const auto problem = engine::DataFolderWriteProblem(c.folder);
    if (!c.problem) {
      // The message is built only when the check fails, that is, when there is a problem to read.
      EXPECT_FALSE(problem) << c.folder << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.folder;
      // Only the beginning is compared, so the text may go on with details such as the system's
      // reason.
      EXPECT_TRUE(problem->starts_with(c.problem)) << c.folder << ": " << *problem;
    }
    EXPECT_TRUE(Console::Entries().empty()) << "the caller reports";
  }
  // Just the file written at the start may remain. The count also shows that asking about the
  // missing folder didn't create it.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1)
      << "the probe file is gone";
}

}  // namespace
