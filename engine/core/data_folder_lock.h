#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Keeps a second copy of the game off a data folder that one copy uses: both
// would write the same preferences and save files, and their temporary files,
// at once.
//
// The lock is an exclusive flock on "<folder>/lumora.lock", held until
// Release or destruction; the system drops it when the process ends, however
// it ends, so a killed run never leaves the folder locked. The lock file
// itself is never followed through a symbolic link.
class DataFolderLock {
 public:
  enum class Result {
    Acquired,       // this process holds the folder now
    HeldByAnother,  // another process holds it: this one must not use the folder
    Failed,         // no lock could be taken (no folder, no lock file); reported
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Tries once and never waits. Every result but Acquired goes to the console
  // as an error. Acquiring again while held releases the old lock first.
  Result Acquire(const std::filesystem::path& folder);
  void Release();
  bool Held() const { return _fd >= 0; }

  static constexpr std::string_view kFileName = "lumora.lock";

 private:
  int _fd = -1;
};

}  // namespace engine
