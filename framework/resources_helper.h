#pragma once
#include <string>
#include <vector>

class ResourcesHelper {
 public:
  // Tries `path` + "/" + sub-folder + "/" + `resourceName` for each sub-folder
  // of the resource folder `path` (see SubFolders) and answers the first
  // resource found; none (a default-constructed result) when no sub-folder has
  // it. `load(resourcePath)` loads one resource of the wanted kind and answers
  // something that tests false when it is missing (a std::optional, a
  // pointer), e.g. [](const std::string& p) { return engine::Assets().LoadText(p); }.
  template <class Load>
  static auto LoadInSubfolders(const std::string& path, const std::string& resourceName, Load load)
      -> decltype(load(std::string{}));

  // Every sub-folder of the resource folder `path` under the running engine's
  // assets root, at any depth, relative to `path` with '/' separators, in
  // sorted order (a parent before its children). Empty when no engine runs,
  // when the folder does not exist, or when `path` is no safe resource path
  // (reported on the console).
  static std::vector<std::string> SubFolders(const std::string& path);
};

template <class Load>
auto ResourcesHelper::LoadInSubfolders(const std::string& path, const std::string& resourceName, Load load)
    -> decltype(load(std::string{})) {
  for (const std::string& subFolder : SubFolders(path)) {
    auto resource = load(path + "/" + subFolder + "/" + resourceName);
    if (resource) return resource;
  }
  return {};
}
