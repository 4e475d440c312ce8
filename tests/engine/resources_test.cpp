/*
 * Exercises how engine::Resources maps a relative path to text or to a file on disk. The path
 * check is tested on its own; the fixture tests write small files into a temporary root and query
 * them through LoadText, Exists and Locate. A lookup goes through the path check, then overrides,
 * then cached text, then the files of the root and last those of an optional fallback root.
 * Refusals show up as errors in the global Console, which is why the tests clear it before they
 * look for messages.
 */
#include "engine/core/resources.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "support/files.h"

namespace {

using engine::Console;
using engine::ConsoleLevel;
using engine::Resources;
using test::WriteFile;
namespace fs = std::filesystem;

TEST(ResourcesPathTest, RefusesPathsThatCouldLeaveTheRoot) {
  struct Case {
    std::string path;
    bool safe;
  };
  // A ".." counts only as a whole segment, and then it is refused even where the path would stay
  // inside, as in "a/../b". The last two strings carry an explicit length because the plain
  // constructor stops at the NUL: it would leave just "a" and "Data/x", which are acceptable
  // paths.
  const Case cases[] = {
      {"Data/courses", true},
      {"Prefabs/Sticker/12", true},
      {"a..b/c", true},  // dots inside a segment climb nowhere
      {"a/..b/c.", true},
      {"v1.2/...", true},
      {"x", true},
      {"", false},
      {"..", false},
      {"../x", false},
      {"a/../b", false},
      {"a/..", false},
      {"a/b/../../..", false},
      {"/etc/passwd", false},
      {"a\\b", false},
      {"..\\x", false},
      {"C:/x", false},
      {"c:x", false},
      {std::string("a\0/../b", 7), false},
      {std::string("Data/x\0.png", 11), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << "'" << c.path << "'";
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The Console is shared by the whole process, so an error left by an earlier test would
  // otherwise make HasError true here.
  void SetUp() override { Console::Clear(); }
  void Write(const std::string& relative, const std::string& text) { WriteFile(_temp.Path() / relative, text); }
  static bool HasError() { return Console::Contains(ConsoleLevel::Error, ""); }

  test::TempDir _temp;
  // Must stay declared after _temp: members are initialised in declaration order, and this one
  // needs the folder's path.
  Resources _resources{_temp.Path()};
};

TEST_F(ResourcesTest, ARefusedPathIsReportedAndNeverRead) {
  // Gives "sub/../inside" a real target once the dots are resolved, so that a refusal differs from
  // a file that is merely absent.
  Write("inside.json", "secret");
  for (std::string path : {"../x", "sub/../inside", "/etc/passwd", "a\\b", "", "C:/x"}) {
    Console::Clear();
    EXPECT_FALSE(_resources.LoadText(path)) << path;
    EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Resources: refused path '" + path + "'")) << path;
    // Drops the message LoadText has just logged, so the last check can only be met by Exists or
    // Locate.
    Console::Clear();
    EXPECT_FALSE(_resources.Exists(path)) << path;
    EXPECT_FALSE(_resources.Locate(path, {".png"})) << path;
    EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Resources: refused path")) << path;
  }
}

// The order shown is .json, .txt, .bytes, then the path as written. Each name has a file for two
// neighbouring steps, so swapping any two neighbours changes a result: "Data/b" has .txt and
// .bytes and must give the .txt.
TEST_F(ResourcesTest, TextExtensionsAreTriedInOrder) {
  Write("Data/a.json", "a json");
  Write("Data/a.txt", "a txt");
  Write("Data/b.txt", "b txt");
  Write("Data/b.bytes", "b bytes");
  Write("Data/c.bytes", "c bytes");
  Write("Data/c", "c bare");
  Write("Data/d.cfg", "d exact");
  fs::create_directories(_temp.Path() / "Data/e.json");  // a folder is not a resource
  Write("Data/e.txt", "e txt");
  // Four bytes, starting with a NUL, must come back unchanged: reading may neither stop at the NUL
  // nor translate line ends.
  Write("Data/bin.bytes", std::string("\0\xff\n\r", 4));

  struct Case {
    const char* path;
    std::string text;
  };
  const Case cases[] = {{"Data/a", "a json"},     {"Data/b", "b txt"},   {"Data/c", "c bytes"},
                        {"Data/d.cfg", "d exact"}, {"Data/e", "e txt"},   {"Data/bin", std::string("\0\xff\n\r", 4)}};
  for (const Case& c : cases) {
    EXPECT_EQ(_resources.LoadText(c.path), c.text) << c.path;
    EXPECT_TRUE(_resources.Exists(c.path)) << c.path;
  }
  EXPECT_FALSE(HasError());
}

TEST_F(ResourcesTest, LocateTriesTheGivenExtensionsThenThePathItself) {
  Write("Audio/hit.ogg", "o");
  Write("Audio/hit.wav", "w");
  Write("Art/logo.png", "p");
  // The same two files with the list reversed give the other result, so the caller's order decides
  // and not the order on disk.
  EXPECT_EQ(_resources.Locate("Audio/hit", {".wav", ".ogg"}), _temp.Path() / "Audio/hit.wav");
  EXPECT_EQ(_resources.Locate("Audio/hit", {".ogg", ".wav"}), _temp.Path() / "Audio/hit.ogg");
  // No "Art/logo.png.png" exists, so the search ends at the path itself.
  EXPECT_EQ(_resources.Locate("Art/logo.png", {".png"}), _temp.Path() / "Art/logo.png");
  EXPECT_FALSE(_resources.Locate("Art/logo", {".wav"}));
  EXPECT_FALSE(_resources.Locate("Art", {}));  // a folder
}

// Generated stand-ins live in the fallback root: any file of the same path in
// the assets root replaces its stand-in, whatever its extension.
TEST_F(ResourcesTest, TheFallbackRootIsSearchedOnlyAfterTheWholeRoot) {
  test::TempDir generated;
  _resources.SetFallbackRoot(generated.Path());
  WriteFile(generated.Path() / "Audio/hit.wav", "generated");
  WriteFile(generated.Path() / "Data/level.json", "{\"from\": \"generated\"}");
  WriteFile(generated.Path() / "Art/star.png", "g");
  Write("Audio/hit.ogg", "real");
  Write("Art/star.png", "r");

  // The .wav comes first in the list but exists only in the fallback root. The .ogg wins because
  // the root is tried with the full list before the fallback is looked at.
  EXPECT_EQ(_resources.Locate("Audio/hit", {".wav", ".ogg"}), _temp.Path() / "Audio/hit.ogg");
  EXPECT_EQ(_resources.Locate("Art/star", {".png"}), _temp.Path() / "Art/star.png");
  EXPECT_EQ(_resources.LoadText("Data/level"), "{\"from\": \"generated\"}");
  EXPECT_TRUE(_resources.Exists("Data/level"));
  EXPECT_FALSE(_resources.Locate("Data/none", {".json"}));
  EXPECT_FALSE(_resources.Locate("../" + generated.Path().filename().string() + "/Audio/hit", {".wav"}));
  EXPECT_TRUE(HasError()) << "a refused path is refused before either root is searched";

  // An empty path switches the fallback off. The root holds only the .ogg, so asking for .wav now
  // finds nothing.
  _resources.SetFallbackRoot({});
  EXPECT_FALSE(_resources.Locate("Audio/hit", {".wav"}));
}

// A missing resource is an ordinary answer that callers can probe for; only a refused path logs an
// error.
TEST_F(ResourcesTest, MissingGivesNoneWithoutAnError) {
  EXPECT_FALSE(_resources.LoadText("Data/nothing"));
  EXPECT_FALSE(_resources.Exists("Data/nothing"));
  EXPECT_FALSE(_resources.Locate("Data/nothing", {".png"}));
  EXPECT_FALSE(HasError());
}

TEST_F(ResourcesTest, TextsAreCachedUntilUnloaded) {
  Write("Data/a.json", "one");
  Write("Data/b.json", "bee");
  EXPECT_EQ(_resources.LoadText("Data/a"), "one");
  EXPECT_EQ(_resources.LoadText("Data/b"), "bee");
  // Both files change on disk after being read, so the old text below can only come from the
  // cache.
  Write("Data/a.json", "two");
  Write("Data/b.json", "bee two");
  EXPECT_EQ(_resources.LoadText("Data/a"), "one");

  // Drops one entry only: "Data/a" is read again while "Data/b" still gives its old text.
  _resources.Unload("Data/a");
  EXPECT_EQ(_resources.LoadText("Data/a"), "two");
  EXPECT_EQ(_resources.LoadText("Data/b"), "bee");

  _resources.UnloadAll();
  EXPECT_EQ(_resources.LoadText("Data/b"), "bee two");
}

TEST_F(ResourcesTest, OverridesTakePrecedenceOverFilesAndCache) {
  Write("Data/a.json", "file");
  EXPECT_EQ(_resources.LoadText("Data/a"), "file");
  // Set after the file's text was cached, so the override has to be consulted before the cache.
  _resources.SetOverride("Data/a", "override");
  _resources.SetOverride("Data/only", "in memory");
  EXPECT_EQ(_resources.LoadText("Data/a"), "override");
  EXPECT_EQ(_resources.LoadText("Data/only"), "in memory");
  EXPECT_TRUE(_resources.Exists("Data/only"));

  _resources.UnloadAll();  // overrides are not cache entries
  EXPECT_EQ(_resources.LoadText("Data/only"), "in memory");

  // "Data/a" falls back to its file, while "Data/only" never had one and is gone.
  _resources.ClearOverrides();
  EXPECT_EQ(_resources.LoadText("Data/a"), "file");
  EXPECT_FALSE(_resources.Exists("Data/only"));

  _resources.SetOverride("../escape", "x");
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Resources: refused path '../escape'"));
}

}  // namespace
