/*
 * Checks that a data folder can be locked by one running copy at a time. A forked child plays the
 * second copy and reports its result as its exit code; a second lock object does the same within
 * this process. Further cases cover the release of a lock, a lock file that is a symbolic link,
 * and folders that can't be used.
 */
#include "engine/core/data_folder_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "support/files.h"

namespace {

using engine::Console;
using engine::ConsoleLevel;
using engine::DataFolderLock;
using Result = DataFolderLock::Result;
namespace fs = std::filesystem;

// What another process gets when it tries the folder now.
Result TryFromAnotherProcess(const fs::path& folder) {
  // The child opens the lock file for itself, so it competes with the parent's lock instead of
  // sharing it. It leaves through _exit, which skips the exit handlers and buffered output copied
  // from the test process. Exit codes carry eight bits, so the values of Result must fit into 0 to
  // 255.
  const pid_t child = ::fork();
  if (child == 0) {
    DataFolderLock lock;
    ::_exit(static_cast<int>(lock.Acquire(folder)));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<Result>(WEXITSTATUS(status));
}

TEST(DataFolderLockTest, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  test::TempDir temp;
  const fs::path other = temp.Path() / "other";
  fs::create_directory(other);
  Console::Clear();

  DataFolderLock first;
  EXPECT_EQ(first.Acquire(temp.Path()), Result::Acquired);
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(TryFromAnotherProcess(temp.Path()), Result::HeldByAnother);
  EXPECT_EQ(TryFromAnotherProcess(other), Result::Acquired) << "another folder is free";
  DataFolderLock second;  // a second open of the lock file conflicts as a second process does
  EXPECT_EQ(second.Acquire(temp.Path()), Result::HeldByAnother);
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Data folder: another copy of the game is running on '" +
                                                         temp.Path().string() + "'"));

  // The child's lock ends with its process, which leaves the folder free for second. An object
  // that was refused once can try again.
  first.Release();
  EXPECT_EQ(TryFromAnotherProcess(temp.Path()), Result::Acquired);
  EXPECT_EQ(second.Acquire(temp.Path()), Result::Acquired);
  // The lock file stays in the folder; its presence alone doesn't mean that the folder is in use.
  EXPECT_TRUE(fs::exists(temp.Path() / DataFolderLock::kFileName));
}

TEST(DataFolderLockTest, NoLockThroughALinkOrWithoutAFolder) {
  test::TempDir temp;
  const fs::path outside = temp.Path() / "outside";
  const fs::path folder = temp.Path() / "data";
  fs::create_directory(folder);
  // The link's target doesn't exist, so an open that followed the link would create it. That makes
  // the check for outside below meaningful.
  fs::create_symlink(outside, folder / DataFolderLock::kFileName);
  Console::Clear();

  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(folder), Result::Failed);
  EXPECT_FALSE(fs::exists(outside)) << "created through the link";
  // A missing folder is a failure and not a reason to create it.
  EXPECT_EQ(lock.Acquire(temp.Path() / "missing"), Result::Failed);
  EXPECT_EQ(lock.Acquire(fs::path()), Result::Failed);
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "Data folder: cannot open the lock file"));
}

}  // namespace
