/*
 * Exercises a text file service against real files in a temporary folder, checking return values,
 * bytes on disk and log messages together. The fixture's Read and Write go round the service, so
 * its effects are judged independently and awkward starting states can be planted. Save refuses an
 * existing entry while Replace overwrites by way of a ".tmp" neighbour, and both are tested with
 * directories or symbolic links in the way. Several expected messages contain the system's own
 * error text, so they depend on the platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/logger_default_impl.h"
#include "framework/text_file_service_default_impl.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;

// A data folder inside a temporary folder, so that escapes to the parent
// would be seen there.
class TextFileServiceTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the service is constructed with a path whose
  // folder does not exist yet.
  TextFileServiceTest() {
    fs::create_directory(data);
    logger.AddSink([this](const std::string& m) { log.push_back(m); });
  }

  // A file that cannot be opened reads as empty text, so comparing with "" would not tell a
  // missing file from an empty one.
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the service looks at the file.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // Declaration order matters: data is built from temp, and files takes both logger and data.
  test::TempDir temp;
  fs::path data = temp.Path() / "data";
  LoggerDefaultImpl logger;
  std::vector<std::string> log;
  TextFileServiceDefaultImpl files{&logger, data};
};

TEST_F(TextFileServiceTest, SaveLoadExistsDelete) {
  // Mixes an escaped character, which must stay six characters, with raw UTF-8 bytes, a line break
  // and a zero byte. The zero is added as a string of length one, because inside the literal it
  // would end the text early.
  const std::string text = std::string("{\"Name\":\"J\\u00fcrgen\"}\n\xc3\xbc") + std::string(1, '\0') + "end";
  EXPECT_EQ(files.PathPrefix(), data.string() + "/");
  EXPECT_FALSE(files.Exists("a.sav"));
  EXPECT_TRUE(files.Save("a.sav", text));
  EXPECT_TRUE(files.Exists("a.sav"));
  EXPECT_EQ(Read(data / "a.sav"), text);  // exactly the bytes, no byte-order mark
  EXPECT_EQ(files.Load("a.sav"), text);
  EXPECT_TRUE(files.Delete("a.sav"));
  EXPECT_FALSE(fs::exists(data / "a.sav"));
  EXPECT_TRUE(log.empty());
}

// Deleting a missing file counts as success, so the result of Delete does not say whether there
// was one.
TEST_F(TextFileServiceTest, MissingFilesAreQuiet) {
  EXPECT_EQ(files.Load("missing.sav"), "");
  EXPECT_TRUE(files.Delete("missing.sav"));
  EXPECT_FALSE(files.Exists("missing.sav"));
  EXPECT_TRUE(log.empty());
}

TEST_F(TextFileServiceTest, SaveNeverOverwrites) {
  Write(data / "a.sav", "old");
  EXPECT_FALSE(files.Save("a.sav", "new"));
  EXPECT_EQ(Read(data / "a.sav"), "old");
  EXPECT_EQ(log, std::vector<std::string>{"Error safe file a.sav! File already exists!"});
}

// A directory is no file for Exists, yet it blocks Save, so false from Exists does not promise
// that Save will succeed. The folder "full" needs content because an empty directory could simply
// be removed. Exists adds no message, which leaves three.
TEST_F(TextFileServiceTest, UnreadableAndUndeletableEntriesAreLogged) {
  fs::create_directory(data / "dir");
  fs::create_directory(data / "full");
  Write(data / "full" / "x", "x");
  EXPECT_FALSE(files.Exists("dir"));
  EXPECT_EQ(files.Load("dir"), "");
  EXPECT_FALSE(files.Save("dir", "x"));
  EXPECT_FALSE(files.Delete("full"));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Exception opening file dir! Exception thrown: Is a directory");
  EXPECT_EQ(log[1], "Error safe file dir! File already exists!");
  EXPECT_EQ(log[2].rfind("Error delete file full! Exception thrown: ", 0), 0u) << log[2];
}

// Each refused name costs one message per call, Exists included, hence five. Even "a..b" is
// refused, although it stays within the folder. The last name is given its length, since otherwise
// it would stop at the zero byte and become the valid name "a".
TEST_F(TextFileServiceTest, NamesThatLeaveTheFolderAreRefused) {
  Write(temp.Path() / "outside", "secret");
  const std::string names[] = {"",       ".",          "..",         "../outside", "/etc/passwd", "sub/a.sav",
                               "a\\b",   "a..b",       "C:a.sav",    std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.clear();
    EXPECT_FALSE(files.Exists(name));
    EXPECT_EQ(files.Load(name), "");
    EXPECT_FALSE(files.Save(name, "x"));
    EXPECT_FALSE(files.Delete(name));
    EXPECT_FALSE(files.Replace(name, "x"));
    ASSERT_EQ(log.size(), 5u);
    for (const std::string& message : log) EXPECT_EQ(message.rfind("TextFileServiceDefaultImpl: ", 0), 0u) << message;
  }
  EXPECT_EQ(Read(temp.Path() / "outside"), "secret");
  EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(TextFileServiceTest, WithoutDataFolderEverythingIsRefused) {
  TextFileServiceDefaultImpl none(&logger, fs::path());
  EXPECT_EQ(none.PathPrefix(), "");
  EXPECT_FALSE(none.Save("a.sav", "x"));
  EXPECT_FALSE(none.Replace("a.sav", "x"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("TextFileServiceDefaultImpl: ", 0), 0u);
}

// A leftover temporary file must not block the next Replace; it is overwritten and then gone.
TEST_F(TextFileServiceTest, ReplaceWritesOrOverwritesAndLeavesNoTemporary) {
  EXPECT_TRUE(files.Replace("a.sav", "first"));
  EXPECT_EQ(Read(data / "a.sav"), "first");
  Write(data / "a.sav.tmp", "stale leftover of an interrupted run");
  EXPECT_TRUE(files.Replace("a.sav", "second"));
  EXPECT_EQ(Read(data / "a.sav"), "second");
  EXPECT_FALSE(fs::exists(data / "a.sav.tmp"));
  EXPECT_TRUE(log.empty());
}

// The new text goes to the temporary file first, so a failure there happens before the old file is
// touched.
TEST_F(TextFileServiceTest, FailedReplaceKeepsThePreviousFile) {
  Write(data / "a.sav", "previous");
  fs::create_directory(data / "a.sav.tmp");  // the temporary file cannot be written
  EXPECT_FALSE(files.Replace("a.sav", "new"));
  EXPECT_EQ(Read(data / "a.sav"), "previous");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("TextFileServiceDefaultImpl: Error replacing file a.sav! Exception thrown: ", 0), 0u) << log[0];
}

// Unlike Save, Rename overwrites its target. A missing source and a refused target name each log
// once and leave "b.sav" alone.
TEST_F(TextFileServiceTest, RenameReplacesAndListShowsOnlyTheFolderPlainFiles) {
  Write(data / "a.sav", "a");
  Write(data / "b.sav", "b");
  EXPECT_TRUE(files.Rename("a.sav", "b.sav"));
  EXPECT_EQ(Read(data / "b.sav"), "a");
  EXPECT_FALSE(fs::exists(data / "a.sav"));
  EXPECT_FALSE(files.Rename("a.sav", "c.sav"));
  EXPECT_FALSE(files.Rename("b.sav", "../b.sav"));
  EXPECT_EQ(Read(data / "b.sav"), "a");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("TextFileServiceDefaultImpl: Error renaming file a.sav to c.sav! Exception thrown: ", 0), 0u)
      << log[0];

  Write(data / "a.sav", "a");
  fs::create_directory(data / "folder");
  fs::create_symlink(data / "a.sav", data / "link.sav");
  // The link is left out although it points to a plain file in the same folder. Directory
  // iteration promises no order, while this comparison expects the names sorted.
  EXPECT_EQ(files.List(), (std::vector<std::string>{"a.sav", "b.sav"}));
}

// A link planted in the data folder must not hand the game another file as a
// save, nor lead a write outside the folder.
TEST_F(TextFileServiceTest, SymbolicLinksAreNeverFollowed) {
  const fs::path outside = temp.Path() / "outside";
  Write(outside, "secret");
  fs::create_symlink(outside, data / "a.sav");
  EXPECT_FALSE(files.Exists("a.sav"));
  EXPECT_EQ(files.Load("a.sav"), "");
  EXPECT_FALSE(files.Save("a.sav", "x"));
  ASSERT_EQ(log.size(), 2u);
  // This is the system's text for ELOOP, which open reports when it is told not to follow a link.
  EXPECT_EQ(log[0], "Exception opening file a.sav! Exception thrown: Too many levels of symbolic links");
  EXPECT_EQ(log[1], "Error safe file a.sav! File already exists!");

  // In the temporary file's place, and in the file's own.
  fs::create_symlink(outside, data / "b.sav.tmp");
  EXPECT_TRUE(files.Replace("b.sav", "mine"));
  // Replacing puts a new file where the link was, so the link's target keeps its text.
  EXPECT_TRUE(files.Replace("a.sav", "mine too"));
  EXPECT_EQ(Read(outside), "secret");
  EXPECT_EQ(Read(data / "b.sav"), "mine");
  EXPECT_FALSE(fs::is_symlink(data / "a.sav"));
  EXPECT_EQ(files.Load("a.sav"), "mine too");
  // Plain exists would follow a link and judge its target; symlink_status looks at the entry
  // itself.
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / "b.sav.tmp")));
}

}  // namespace
