/*
 * Holds an exclusive flock on a file in the data folder for as long as the object keeps its
 * descriptor open. Acquire opens the file, tries the lock once and stores the descriptor only on
 * success; Release closes it, and the destructor calls Release.
 */
#include "engine/core/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/console.h"

namespace engine {

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (_fd < 0) return;
  ::close(_fd);  // closing the only descriptor drops the flock
  _fd = -1;
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
  // flock counts two opens of one file as rivals even within a process, so locking the same folder
  // again would otherwise report HeldByAnother.
  Release();
  if (folder.empty()) {
    Console::Error("Data folder: no folder to lock");
    return Result::Failed;
  }
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link planted under the lock's name is not opened (or created
  // at its target).
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Console::Error("Data folder: cannot open the lock file '" + file.string() + "': " + std::strerror(errno));
    return Result::Failed;
  }
  int locked;
  do {
    // LOCK_NB makes a held lock fail with EWOULDBLOCK at once; only a call interrupted by a signal
    // is repeated.
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      Console::Error("Data folder: another copy of the game is running on '" + folder.string() + "'");
      return Result::HeldByAnother;
    }
    Console::Error("Data folder: cannot lock '" + file.string() + "': " + std::strerror(error));
    return Result::Failed;
  }
  // Set only once the lock is taken, so Held() never speaks of a file that is merely open.
  _fd = fd;
  return Result::Acquired;
}

}  // namespace engine
