/*
 * Runs engine::Preferences against real files in a temporary folder. Values are set in memory,
 * Save writes them to a .tmp neighbour before the real name, and a second Preferences on the same
 * path shows what reached the disk. The other tests damage or block one step of that path (a stale
 * .tmp, corrupt bytes, links, an unwritable folder) and check three things together: the values
 * read, the files left behind and the errors logged. The console is shared between tests and
 * steps, so it is cleared wherever an earlier message could answer a later check.
 */
#include "engine/core/preferences.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "support/files.h"

namespace {

using engine::Console;
using engine::ConsoleLevel;
using engine::Preferences;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  // The console outlives a single test, so an error logged by an earlier one would otherwise show
  // up in this test's checks.
  void SetUp() override { Console::Clear(); }
  fs::path File() const { return _temp.Path() / "prefs"; }
  // This suffix and the one below repeat the names Preferences itself builds beside its file; if
  // those change, the checks here look at the wrong paths.
  fs::path Tmp() const { return _temp.Path() / "prefs.tmp"; }
  fs::path Corrupt() const { return _temp.Path() / "prefs.corrupt"; }
  // A saved file holding a few values of both kinds.
  std::string SavedFile() {
    // The file stays on disk as well as being returned, so callers can open it, compare it later
    // or cut it up. The json value contains line breaks, which puts some of those cuts inside a
    // multi-line value.
    Preferences prefs(File());
    prefs.SetString("name", "Mira");
    prefs.SetInt("level", 12);
    prefs.SetString("json", "{\n  \"a\": 1\n}");
    EXPECT_TRUE(prefs.Save());
    return ReadFile(File());
  }
  static bool HasError() { return Console::Contains(ConsoleLevel::Error, ""); }

  test::TempDir _temp;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
  {
    // The inner scope ends this instance before the next one opens the file, so the values checked
    // below can only have come from disk.
    Preferences prefs(File());
    prefs.SetString("name", "Mira");
    prefs.SetInt("gems", 250);
    // Both ends of int are stored because INT_MIN has no positive counterpart: a reader that
    // parses the digits first and negates afterwards would overflow on it.
    prefs.SetInt("min", INT_MIN);
    prefs.SetInt("max", INT_MAX);
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(File());
  EXPECT_EQ(prefs.GetString("name"), "Mira");
  EXPECT_EQ(prefs.GetInt("gems"), 250);
  EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
  EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_FALSE(fs::exists(Tmp()));
  EXPECT_FALSE(HasError());

  // Nothing reaches the file before Save.
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("name"));
  // A separate instance reads the disk while prefs holds its emptied state in memory, which tells
  // the two apart.
  EXPECT_EQ(Preferences(File()).GetString("name"), "Mira");
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(File()).HasKey("name"));
}

TEST_F(PreferencesTest, AnyBytesRoundTripInKeysAndValues) {
  const std::vector<std::string> texts = {
      "",
      "two\nlines\n",
      "\"quoted\" and 'single' \\ backslash",
      std::string("nul\0inside", 10),
      "Grüße ☃ 🦄 日本語",
      "S 3 4\nEND 0\n",  // looks like the file format itself
      "{\"list\": [1, 2],\r\n\t\"s\": \"x\"}",
      std::string(100000, 'z'),
      " leading and trailing ",
  };
  {
    Preferences prefs(File());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      prefs.SetString("value" + std::to_string(i), texts[i]);
      // The suffix keeps these keys apart from "value0" and the rest. A clash would lose a string,
      // because a key holds either a string or an int.
      prefs.SetInt(texts[i] + "#key", static_cast<int>(i));  // as a key, too
    }
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(File());
  EXPECT_FALSE(HasError());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The default is none of the texts, so a lost key cannot pass for a stored value; -1 does the
    // same for the ints, which start at 0.
    EXPECT_EQ(prefs.GetString("value" + std::to_string(i), "missing"), texts[i]) << i;
    EXPECT_EQ(prefs.GetInt(texts[i] + "#key", -1), static_cast<int>(i)) << i;
  }
}

TEST_F(PreferencesTest, AKeyHoldsOneKind) {
  Preferences prefs(File());
  prefs.SetString("k", "text");
  // Reading a key as the other kind gives the caller's default; "text" is neither converted nor
  // reported as 0.
  EXPECT_EQ(prefs.GetInt("k", 7), 7);
  prefs.SetInt("k", 3);
  EXPECT_EQ(prefs.GetString("k", "def"), "def");
  EXPECT_EQ(prefs.GetInt("k", 7), 3);
  ASSERT_TRUE(prefs.Save());

  // Reloading shows that the replaced string was not saved beside the int, which would have left
  // two records for "k".
  Preferences again(File());
  EXPECT_EQ(again.GetInt("k"), 3);
  EXPECT_EQ(again.GetString("k", "def"), "def");
  again.SetString("k", "back");
  EXPECT_EQ(again.GetInt("k", 7), 7);
  EXPECT_EQ(again.GetString("k"), "back");
  EXPECT_EQ(again.GetInt("missing", 9), 9);
  EXPECT_EQ(again.GetString("missing", "d"), "d");
}

TEST_F(PreferencesTest, AnInterruptedWriteLeavesThePreviousValues) {
  const std::string previous = SavedFile();
  // A crash leaves a garbage .tmp, part of the newer file, or all of it
  // before the rename: none of them is read.
  const std::string newer = "LumoraPreferences 1\nS 4 7\nnameChanged\nEND 1\n";
  // The half cut keeps 22 of the 44 bytes and so stops inside the first record's header. The full
  // text is the hardest case: it is a valid file with another name, and would be believed if .tmp
  // were ever read.
  for (const std::string& leftover : {std::string("\x01garbage"), newer.substr(0, newer.size() / 2), newer}) {
    WriteFile(Tmp(), leftover);
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetString("name"), "Mira");
    EXPECT_EQ(prefs.GetInt("level"), 12);
    EXPECT_EQ(ReadFile(File()), previous);
    EXPECT_FALSE(HasError());
  }

  // The next Save replaces the stale .tmp and leaves none behind.
  Preferences prefs(File());
  // Starts from the file's 12 with a leftover .tmp still in place, so this Save has to get past
  // it.
  prefs.SetInt("level", 13);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(fs::exists(Tmp()));
  EXPECT_EQ(Preferences(File()).GetInt("level"), 13);
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndPreferencesStartEmpty) {
  const std::string valid = SavedFile();
  // After the version line, each record is a header and its bytes: "S 4 7" announces a 4-byte key
  // and a 7-byte string written back to back, while "I 1 5" announces a 1-byte key whose value is
  // 5. END carries the record count. Each case breaks one rule; the duplicate key, for example,
  // has a correct count of 2, and 2147483648 is INT_MAX + 1.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"garbage", "not a preferences file\n"},
      {"empty", ""},
      {"newer version", "LumoraPreferences 2\nEND 0\n"},
      {"count mismatch", "LumoraPreferences 1\nI 1 5\nk\nEND 2\n"},
      {"length past the end", "LumoraPreferences 1\nS 1 999\nkv\nEND 1\n"},
      {"data after end", valid + "x"},
      {"duplicate key", "LumoraPreferences 1\nI 1 5\nk\nI 1 6\nk\nEND 2\n"},
      {"int out of range", "LumoraPreferences 1\nI 1 2147483648\nk\nEND 1\n"},
  };
  // Every cut of a valid file is caught, whatever the cut point.
  for (std::size_t cut = 0; cut < valid.size(); ++cut)
    cases.push_back({"truncated at " + std::to_string(cut), valid.substr(0, cut)});

  for (const auto& [name, bytes] : cases) {
    Console::Clear();
    // Without this the copy from the previous case would hold the plain name, and this one would
    // be kept under a numbered name instead.
    fs::remove(Corrupt());
    WriteFile(File(), bytes);
    Preferences prefs(File());
    // The cut files still contain a whole "name" record at many cut points, so this also shows
    // that nothing is kept from the part that could be read.
    EXPECT_FALSE(prefs.HasKey("name")) << name;
    EXPECT_FALSE(prefs.HasKey("k")) << name;
    EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Preferences:")) << name;
    EXPECT_EQ(ReadFile(Corrupt()), bytes) << name;
  }

  // Saving afterwards writes a fresh file and keeps the corrupt copy.
  Preferences prefs(File());
  prefs.SetInt("fresh", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(File()).GetInt("fresh"), 1);
  EXPECT_TRUE(fs::exists(Corrupt()));
}

TEST_F(PreferencesTest, ACorruptFileThatCannotBeMovedAsideIsNeverOverwritten) {
  // A name so long that no name for the copy aside fits the folder.
  const fs::path file = _temp.Path() / std::string(250, 'p');
  // With ".corrupt" the name reaches 258 characters, over the usual limit of 255, while ".tmp"
  // gives 254 and still fits. The refusal below therefore comes from the corrupt file and not from
  // an unusable temporary name.
  WriteFile(file, "garbage");
  Preferences prefs(file);
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "cannot be moved aside"));
  prefs.SetInt("k", 1);
  // Leaves only what Save logs, apart from the message of the load above.
  Console::Clear();
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Preferences: not saving"));
  EXPECT_EQ(ReadFile(file), "garbage");
}

TEST_F(PreferencesTest, ASecondCorruptFileNeverReplacesTheOneSetAside) {
  const std::string texts[] = {"first bad file", "second bad file", "third bad file"};
  for (const std::string& text : texts) {
    WriteFile(File(), text);
    // Constructing the object is the whole step: loading moves the bad file away, which frees the
    // name for the next round.
    Preferences prefs(File());
    EXPECT_FALSE(fs::exists(File()));
  }
  EXPECT_EQ(ReadFile(Corrupt()), texts[0]);
  EXPECT_EQ(ReadFile(Corrupt().string() + ".2"), texts[1]);
  EXPECT_EQ(ReadFile(Corrupt().string() + ".3"), texts[2]);
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "kept as '" + Corrupt().string() + ".3'"));
}

// The preferences file is read and written in the data folder only: links
// there lead neither a read nor a write elsewhere.
TEST_F(PreferencesTest, LinksAreNeverFollowed) {
  const fs::path outside = _temp.Path() / "outside";
  WriteFile(outside, "LumoraPreferences 1\nS 4 6\nnameOutside\nEND 1\n");
  const std::string before = ReadFile(outside);

  fs::create_symlink(outside, File());
  Preferences linked(File());
  EXPECT_FALSE(linked.HasKey("name")) << "read through the link";
  // Moving the link away also frees the file's name, so the second half starts with no preferences
  // file.
  EXPECT_TRUE(fs::is_symlink(Corrupt())) << "the link itself is set aside";

  fs::create_symlink(outside, Tmp());  // planted where Save writes first
  Preferences prefs(File());
  prefs.SetString("name", "Mira");
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadFile(outside), before);
  // Had Save written through the planted link, the rename would have put that link here.
  EXPECT_FALSE(fs::is_symlink(File()));
  EXPECT_EQ(Preferences(File()).GetString("name"), "Mira");
}

TEST_F(PreferencesTest, AFailedSaveReportsAndKeepsThePreviousFile) {
  const std::string previous = SavedFile();
  // A directory under the temporary name makes opening it for writing fail before the real file is
  // touched.
  fs::create_directory(Tmp());  // the temporary file cannot be written
  Preferences prefs(File());
  prefs.SetString("name", "Changed");
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Preferences: cannot save"));
  EXPECT_EQ(ReadFile(File()), previous);

  Console::Clear();
  // The parent folder does not exist, and Save reports that as a failure.
  Preferences elsewhere(_temp.Path() / "no-such-folder" / "prefs");
  elsewhere.SetInt("k", 1);
  EXPECT_FALSE(elsewhere.Save());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Preferences: cannot save"));
}

TEST_F(PreferencesTest, WithoutAFolderNothingIsReadOrWrittenInTheCurrentFolder) {
  // What an engine without a data folder (HOME unset) would be given.
  const fs::path before = fs::current_path();
  fs::current_path(_temp.Path());
  WriteFile(_temp.Path() / "preferences.dat", "LumoraPreferences 1\nI 1 7\nk\nEND 1\n");
  {
    // A bare file name has no folder part, and that is what counts as having no data folder, even
    // though the file exists and is valid.
    Preferences prefs("preferences.dat");
    EXPECT_FALSE(prefs.HasKey("k")) << "a stray file in the current folder is not read";
    prefs.SetInt("k", 8);
    EXPECT_FALSE(prefs.Save());
  }
  fs::current_path(before);
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Preferences: not saved: no data folder"));
  EXPECT_EQ(ReadFile(_temp.Path() / "preferences.dat"), "LumoraPreferences 1\nI 1 7\nk\nEND 1\n");
  EXPECT_FALSE(fs::exists(_temp.Path() / "preferences.dat.tmp"));
}

}  // namespace
