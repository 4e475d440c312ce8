/*
 * Walks a folder below the assets root and answers the relative paths of its sub-folders, sorted.
 * A file-system error ends the walk without a message, so a missing folder gives an empty list.
 */
#include "framework/resources_helper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

std::vector<std::string> ResourcesHelper::SubFolders(const std::string& path) {
  std::vector<std::string> folders;
  if (!engine::Engine::Exists()) return folders;
  if (!engine::Resources::IsSafePath(path)) {
    engine::Console::Error("ResourcesHelper: refused resource folder \"" + path + "\"");
    return folders;
  }
  const std::filesystem::path folder = engine::Assets().AssetsRoot() / path;
  std::error_code error;
  // Symbolic links to folders are not followed, so the walk stays below the
  // assets root.
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the walk's own error, so an entry whose type cannot be read is passed over
    // and the loop goes on.
    std::error_code typeError;
    if (it->is_directory(typeError) && !it->is_symlink(typeError))
      folders.push_back(std::filesystem::relative(it->path(), folder, typeError).generic_string());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}
