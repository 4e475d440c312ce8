#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class Sprite;
class Texture2D;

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

  // True for a relative path that cannot leave the root. Refused: empty
  // paths, a leading '/', any backslash, any ':' (drive letters like "C:",
  // and schemes), NUL bytes, and any path segment that is exactly "..".
  // Dots inside a segment ("a..b/c", "v1.2") are fine: only a whole ".."
  // segment climbs out.
  static bool IsSafePath(std::string_view path);

  // The text resource: root/path + ".json", ".txt", ".bytes", then root/path
  // itself, the first regular file found. A file that exists but cannot be
  // read is an error (console) and gives nullopt.
  std::optional<std::string> LoadText(std::string_view path);

  // Whether LoadText would find something (override, cache or file).
  bool Exists(std::string_view path) const;

  // The shared lookup for every resource kind: root/path + each extension in
  // order, then root/path itself; the first that names a regular file.
  // Refused paths are reported and give nullopt.
  std::optional<std::filesystem::path> Locate(std::string_view path,
                                              std::initializer_list<std::string_view> extensions) const;

  // Drops the cached text of one path / of every path (overrides stay).
  void Unload(std::string_view path);
  void UnloadAll();

  void SetOverride(std::string_view path, std::string text);
  void ClearOverrides();

  const std::filesystem::path& AssetsRoot() const { return _root; }

  // ---- Art: textures and sprites ----
  // Pictures are PNG files: root/path + ".png" (or root/path itself). Each is
  // decoded once and shared until unloaded; a file that exists but cannot be
  // decoded is reported on the console and gives none, like a missing one.
  std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
  // The whole texture as a sprite: pivot in the centre, 100 pixels per unit.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  // LoadSprite, or for a missing picture the placeholder named after the path
  // (PlaceholderArt), so scene art shows even before it exists. None only for
  // a refused path.
  std::shared_ptr<Sprite> LoadSpriteOrPlaceholder(std::string_view path);
  // Drops the cached picture (texture, sprite, placeholder) of one path / of
  // every path that nothing outside the cache holds. Holders keep theirs.
  void UnloadArt(std::string_view path);
  void UnloadUnusedArt();

  // ---- Audio clips ----
  // WAV or Ogg Vorbis: root/path + ".wav", ".ogg" (or root/path itself).
  // Each is decoded once, named after the last path segment, and shared until
  // unloaded; a file that cannot be decoded is reported on the console and
  // gives none, like a missing one.
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
  // Drops the cached clip of one path / of every path that nothing outside
  // the cache holds. Holders (sources, the game) keep theirs.
  void UnloadAudioClip(std::string_view path);
  void UnloadUnusedAudioClips();

 private:
  // Reports a refused path; returns whether the path is safe.
  static bool CheckPath(std::string_view path);

  std::filesystem::path _root;
  std::map<std::string, std::string, std::less<>> _texts;
  std::map<std::string, std::string, std::less<>> _overrides;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> _textures;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _placeholders;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _audioClips;
};

}  // namespace engine
