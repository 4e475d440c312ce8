/*
 * Finds files under the assets root and caches what it loads by the path string given. A load
 * checks the path, looks in its cache, then lets Locate probe the disk and stores only successes,
 * so a missing file is probed again on the next call. Texts look in the overrides before the
 * cache. Sprites are built on LoadTexture, and placeholders have a cache of their own so that they
 * never pass for real art.
 */
#include "engine/resources.h"

#include <fstream>
#include <system_error>

#include "engine/audio_clip.h"
#include "engine/console.h"
#include "engine/placeholder_art.h"
#include "engine/sprite.h"
#include "engine/texture_2d.h"

namespace engine {

namespace {

const std::initializer_list<std::string_view> kTextExtensions = {".json", ".txt", ".bytes"};

// The error_code form does not throw; a path that cannot be examined counts as no file.
bool IsRegularFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

}  // namespace

Resources::Resources(std::filesystem::path assetsRoot) : _root(std::move(assetsRoot)) {}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // The explicit length of 3 keeps the NUL in the set; without it the literal would end there.
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  // Tests one segment per turn: "a/../b" yields "a", then "..", and is refused, while "a..b" is a
  // single segment and passes.
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('/', start);
    std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (segment == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool Resources::CheckPath(std::string_view path) {
  if (IsSafePath(path)) return true;
  Console::Error("Resources: refused path '" + std::string(path) + "'");
  return false;
}

std::optional<std::filesystem::path> Resources::Locate(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  if (!CheckPath(path)) return std::nullopt;
  const std::string base = (_root / std::filesystem::path(path)).string();
  for (std::string_view extension : extensions) {
    // The extension is appended as text, because replacing it would turn "v1.2" into "v1.json"
    // instead of "v1.2.json".
    std::filesystem::path candidate = base + std::string(extension);
    if (IsRegularFile(candidate)) return candidate;
  }
  std::filesystem::path exact = base;
  if (IsRegularFile(exact)) return exact;
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!CheckPath(path)) return std::nullopt;
  // An override leaves the cached text alone, so clearing overrides brings the file's text back.
  if (auto it = _overrides.find(path); it != _overrides.end()) return it->second;
  if (auto it = _texts.find(path); it != _texts.end()) return it->second;

  auto file = Locate(path, kTextExtensions);
  if (!file) return std::nullopt;
  std::error_code error;
  const auto size = std::filesystem::file_size(*file, error);
  std::ifstream in(*file, std::ios::binary);
  // An empty file is valid: reading zero bytes succeeds and an empty text is cached.
  std::string text(error ? 0 : static_cast<std::size_t>(size), '\0');
  if (error || !in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    Console::Error("Resources: cannot read '" + file->string() + "'");
    return std::nullopt;
  }
  return _texts.emplace(std::string(path), std::move(text)).first->second;
}

// Looks for the file without reading it, so LoadText can still fail on one that is unreadable.
bool Resources::Exists(std::string_view path) const {
  if (!CheckPath(path)) return false;
  if (_overrides.contains(path) || _texts.contains(path)) return true;
  return Locate(path, kTextExtensions).has_value();
}

void Resources::Unload(std::string_view path) {
  // Erasing through the iterator lets the string_view serve as the key without building a
  // std::string.
  if (auto it = _texts.find(path); it != _texts.end()) _texts.erase(it);
}

void Resources::UnloadAll() { _texts.clear(); }

// Replaces an earlier override of the same path; a refused path is reported and the text dropped.
void Resources::SetOverride(std::string_view path, std::string text) {
  if (!CheckPath(path)) return;
  _overrides.insert_or_assign(std::string(path), std::move(text));
}

void Resources::ClearOverrides() { _overrides.clear(); }

// ---- Art: textures and sprites ----

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  if (!CheckPath(path)) return nullptr;
  if (auto it = _textures.find(path); it != _textures.end()) return it->second;
  const auto file = Locate(path, {".png"});
  if (!file) return nullptr;
  std::shared_ptr<Texture2D> texture = Texture2D::LoadPNG(*file);
  if (!texture) return nullptr;
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path becomes the name;
  // "Art/hero" gives "hero".
  texture->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return _textures.emplace(std::string(path), std::move(texture)).first->second;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  // No path check is needed before this lookup: entries are added only after LoadTexture accepted
  // the path, and it reports refusals.
  if (auto it = _sprites.find(path); it != _sprites.end()) return it->second;
  std::shared_ptr<Texture2D> texture = LoadTexture(path);
  if (!texture) return nullptr;
  return _sprites.emplace(std::string(path), Sprite::Create(std::move(texture))).first->second;
}

std::shared_ptr<Sprite> Resources::LoadSpriteOrPlaceholder(std::string_view path) {
  if (!IsSafePath(path)) return LoadSprite(path);  // reports the refusal
  // The real picture is tried before the cached placeholder, so a file added while running is
  // picked up on the next call.
  if (std::shared_ptr<Sprite> sprite = LoadSprite(path)) return sprite;
  if (auto it = _placeholders.find(path); it != _placeholders.end()) return it->second;
  return _placeholders.emplace(std::string(path), PlaceholderArt::MakeSprite(path)).first->second;
}

// If a holder keeps the old texture, a later load still decodes a second, separate one.
void Resources::UnloadArt(std::string_view path) {
  if (auto it = _sprites.find(path); it != _sprites.end()) _sprites.erase(it);
  if (auto it = _textures.find(path); it != _textures.end()) _textures.erase(it);
  if (auto it = _placeholders.find(path); it != _placeholders.end()) _placeholders.erase(it);
}

void Resources::UnloadUnusedArt() {
  // Sprites first: a cached sprite is what keeps its cached texture in use.
  std::erase_if(_sprites, [](const auto& entry) { return entry.second.use_count() == 1; });
  std::erase_if(_placeholders, [](const auto& entry) { return entry.second.use_count() == 1; });
  // A count of 1 means only the cache holds the entry. A texture used just by its cached sprite
  // stood at 2 and falls to 1 once that sprite is erased above.
  std::erase_if(_textures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// ---- Audio clips ----

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
  if (!CheckPath(path)) return nullptr;
  if (auto it = _audioClips.find(path); it != _audioClips.end()) return it->second;
  // With both files present, the .wav wins.
  const auto file = Locate(path, {".wav", ".ogg"});
  if (!file) return nullptr;
  std::shared_ptr<AudioClip> clip = AudioClip::Load(*file);
  if (!clip) return nullptr;
  clip->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return _audioClips.emplace(std::string(path), std::move(clip)).first->second;
}

void Resources::UnloadAudioClip(std::string_view path) {
  if (auto it = _audioClips.find(path); it != _audioClips.end()) _audioClips.erase(it);
}

// Clips still held elsewhere stay cached, so later loads go on sharing them.
void Resources::UnloadUnusedAudioClips() {
  std::erase_if(_audioClips, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
