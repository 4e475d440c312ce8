#include "engine/core/data_folder.h"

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
      if (base.is_absolute()) return base / "lumora";
    }
    if (auto home = environment("HOME"); home && !home->empty())
      return std::filesystem::path(*home) / ".local" / "share" / "lumora";
  }
  return {};
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> fromCommandLine,
                                        const EnvironmentLookup& environment) {
  std::filesystem::path folder = ChooseDataFolder(fromCommandLine, environment);
  if (folder.empty()) {
    Console::Error("Data folder: no --data-dir given and neither XDG_DATA_HOME nor HOME is set");
    return folder;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories reports success when the path exists, even as a file.
  if (error || !std::filesystem::is_directory(folder, error)) {
    Console::Error("Data folder: cannot create '" + folder.string() + "'" +
                   (error ? ": " + error.message() : std::string(": not a directory")));
  }
  return folder;
}

}  // namespace engine
