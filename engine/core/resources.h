#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Resources addressed by a relative path under the assets root, without the
// file extension: "Data/courses" finds "<root>/Data/courses.json".
//
// Every path is checked by IsSafePath first; a refused path is reported on the
// console and treated as missing. A missing resource is not an error (the game
// probes for optional ones): it gives nullopt / false without a message.
//
// Texts are cached in memory after the first load until Unload/UnloadAll.
// Overrides (SetOverride) are in-memory texts that take precedence over both
// the cache and the files; tests and tools use them.
class Resources {
 public:
  explicit Resources(std::filesystem::path assetsRoot);

  // A second folder searched after the assets root for every resource kind:
  // the build writes the game's generated stand-in art and sounds there, so a
  // file of the same path under the root wins over its stand-in. Empty (the
  // default) for none.
  void SetFallbackRoot(std::filesystem::path root) { _fallbackRoot = std::move(root); }
  const std::filesystem::path& FallbackRoot() const { return _fallbackRoot; }

  // True for a relative path that cannot leave the root. Refused: empty
  // paths, a leading '/', any backslash, any ':' (drive letters like "C:",
  // and schemes), NUL bytes, and any path segment that is exactly "..".
  // Dots inside a segment ("a..b/c", "v1.2") are fine: only a whole ".."
  // segment climbs out.
  static bool IsSafePath(std::string_view path);
  // IsSafePath, reporting a refused path on the console.
  static bool CheckPath(std::string_view path);

  // The text resource: root/path + ".json", ".txt", ".bytes", then root/path
  // itself, the first regular file found. A file that exists but cannot be
  // read is an error (console) and gives nullopt.
  std::optional<std::string> LoadText(std::string_view path);

  // Whether LoadText would find something (override, cache or file).
  bool Exists(std::string_view path) const;

  // The shared lookup for every resource kind: root/path + each extension in
  // order, then root/path itself; the first that names a regular file. Then
  // the same in the fallback root, when one is set.
  // Refused paths are reported and give nullopt.
  std::optional<std::filesystem::path> Locate(std::string_view path,
                                              std::initializer_list<std::string_view> extensions) const;

  // Drops the cached text of one path / of every path (overrides stay).
  void Unload(std::string_view path);
  void UnloadAll();

  void SetOverride(std::string_view path, std::string text);
  void ClearOverrides();

  const std::filesystem::path& AssetsRoot() const { return _root; }

  // ---- Decoded resources of other kinds ----
  // Pictures, clips and other decoded kinds live in the modules that know
  // them (art_resources.h, audio_resources.h); they keep what they decoded
  // here, one cache per kind name, so each file is decoded once and shared.
  // Entries are type-erased: a kind name always stores the same type.
  template <class T>
  std::shared_ptr<T> FindCached(std::string_view kind, std::string_view path) const {
    return std::static_pointer_cast<T>(FindCachedErased(kind, path));
  }
  template <class T>
  std::shared_ptr<T> Cache(std::string_view kind, std::string_view path, std::shared_ptr<T> value) {
    StoreCached(kind, path, value);
    return value;
  }
  // Drops one cached entry of a kind (holders keep theirs).
  void Uncache(std::string_view kind, std::string_view path);
  // Drops every entry of a kind that nothing outside the cache holds.
  void UncacheUnused(std::string_view kind);
  // Texts and decoded resources held in memory now, of every kind: a leak
  // check reads it before and after a long run.
  std::size_t CachedCount() const;

 private:

  std::filesystem::path _root;
  std::filesystem::path _fallbackRoot;
  std::map<std::string, std::string, std::less<>> _texts;
  std::map<std::string, std::string, std::less<>> _overrides;
  using ErasedCache = std::map<std::string, std::shared_ptr<void>, std::less<>>;
  std::shared_ptr<void> FindCachedErased(std::string_view kind, std::string_view path) const;
  void StoreCached(std::string_view kind, std::string_view path, std::shared_ptr<void> value);
  std::map<std::string, ErasedCache, std::less<>> _cached;
};

}  // namespace engine
