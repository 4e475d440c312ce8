/*
 * Picks and creates the folder for the game's stored files, and can test whether files can be kept
 * there. ResolveDataFolder takes the first usable candidate from ChooseDataFolder, creates it and
 * reports trouble on the console, yet returns the path in either case. DataFolderWriteProblem is a
 * separate step that answers with a reason in words, found by making and removing a real file.
 */
#include "engine/core/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/console.h"

namespace engine {

namespace {

std::filesystem::path ChooseDataFolder(const std::optional<std::filesystem::path>& fromCommandLine,
                                       const EnvironmentLookup& environment) {
  if (fromCommandLine && !fromCommandLine->empty()) return *fromCommandLine;
  if (environment) {
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) {
      std::filesystem::path base(*xdg);
      // A relative value falls through to HOME instead of ending the search.
      if (base.is_absolute()) return base / "lumora";
    }
    if (auto home = environment("HOME"); home && !home->empty())
      return std::filesystem::path(*home) / ".local" / "share" / "lumora";
  }
  // The empty path stands for "no candidate"; ResolveDataFolder tests for it before touching the
  // disk.
  return {};
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> fromCommandLine,
                                        const EnvironmentLookup& environment) {
  std::filesystem::path folder = ChooseDataFolder(fromCommandLine, environment);
  if (folder.empty()) {
    Console::Error(
        "Data folder: none to keep profiles and preferences in: HOME is not set and XDG_DATA_HOME is not an "
        "absolute path. Start with --data-dir DIR, DIR being a folder of your own to keep them in.");
    return folder;
  }
  std::error_code error;
  // The error_code form reports a failure through its argument instead of throwing.
  std::filesystem::create_directories(folder, error);
  // create_directories reports success when the path exists, even as a file.
  if (error || !std::filesystem::is_directory(folder, error)) {
    // is_directory overwrites the error, but it runs only when creation reported none, so the
    // message keeps the creation's own reason. An existing plain file leaves no error and gets
    // "not a directory".
    Console::Error("Data folder: cannot create '" + folder.string() + "'" +
                   (error ? ": " + error.message() : std::string(": not a directory")) +
                   ". Start with --data-dir DIR to keep profiles and preferences elsewhere.");
  }
  return folder;
}

std::optional<std::string> DataFolderWriteProblem(const std::filesystem::path& folder) {
  if (folder.empty()) return std::string("no folder given");
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::string("not a folder");
  // Exclusive, and named per process: never an existing file of the folder.
  const std::filesystem::path probe = folder / (".lumora-write-probe-" + std::to_string(::getpid()));
  // With O_EXCL, open fails with EEXIST if the name is taken, even by a link, so success proves
  // that a new file was made.
  auto create = [&] { return ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); };
  int fd = create();
  // Left by a run that was killed with the same process id.
  if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = create();
  if (fd < 0) return std::string("cannot create files in it: ") + std::strerror(errno);
  ::close(fd);
  // A folder that takes new files but does not let them go is a problem too.
  if (::unlink(probe.c_str()) != 0) return std::string("cannot remove files from it: ") + std::strerror(errno);
  return std::nullopt;
}

}  // namespace engine
