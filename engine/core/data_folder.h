#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/environment.h"

namespace engine {

// The folder the game keeps its stored files in (preferences, saves).
//
// Chosen in this order:
//   1. `fromCommandLine` (the --data-dir option) when given and not empty;
//   2. $XDG_DATA_HOME/lumora when XDG_DATA_HOME is set to an absolute path
//      (relative values are ignored, as the XDG convention asks);
//   3. $HOME/.local/share/lumora when HOME is set and not empty.
// The folder is created with its parents. When it cannot be created (or no
// candidate exists at all) the error goes to the console, naming --data-dir
// as the way out, and the chosen path is still returned (empty when there was
// no candidate): nothing falls back to the current folder, so later writes
// fail and report on their own instead of silently landing somewhere else.
std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> fromCommandLine,
                                        const EnvironmentLookup& environment = ProcessEnvironment);

// Why files cannot be kept in `folder`, or none when they can: it must be an
// existing folder in which a file can be created and removed (tried with a
// hidden probe file, since permission bits say nothing for root or for a
// read-only mount). Reports nothing itself: the caller says it once.
std::optional<std::string> DataFolderWriteProblem(const std::filesystem::path& folder);

}  // namespace engine
