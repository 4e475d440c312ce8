#pragma once
#include <memory>
#include <string_view>

namespace engine {

class Resources;
class SkeletonData;

// Skeleton data by resource path: the JSON text resource at `path`
// (docs/skeleton_format.md), its pictures loaded by their own paths (a
// missing picture draws as its placeholder). Read once and shared until
// unloaded. None for a missing resource (quietly, like other resources) and
// for a file that cannot be read as a skeleton (a console error naming the
// fault).
std::shared_ptr<SkeletonData> LoadSkeletonData(Resources& resources, std::string_view path);
// Drops the cached skeleton data of one path / of every path nothing outside
// the cache holds; holders keep theirs. A text override set for a path after
// it was loaded shows only once it is unloaded.
void UnloadSkeletonData(Resources& resources, std::string_view path);
void UnloadUnusedSkeletonData(Resources& resources);

}  // namespace engine
