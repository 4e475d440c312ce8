/*
 * Turns relative resource paths into files under two roots and keeps loaded data in memory. A text
 * request passes the path check, then tries the overrides, the text cache and last the disk, where
 * Locate goes through the extensions root by root. Decoded resources sit in separate maps, one per
 * kind, reached through the templates in the header. Unloading texts leaves both those maps and
 * the overrides alone.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <system_error>

#include "engine/core/console.h"

namespace engine {

namespace {

// The order decides: with both "a.json" and "a.txt" in a root, "a" gives the JSON file.
const std::initializer_list<std::string_view> kTextExtensions = {".json", ".txt", ".bytes"};

bool IsRegularFile(const std::filesystem::path& file) {
  // The error_code overload reports failure instead of throwing, so a missing or unreachable file
  // simply reads as false.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

}  // namespace

Resources::Resources(std::filesystem::path assetsRoot) : _root(std::move(assetsRoot)) {}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // The explicit length 3 keeps the NUL in the set; a view built from the bare literal would end
  // before it.
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('/', start);
    // "a/../b" is cut into "a" and then "..", which refuses it. For the last segment the count is
    // npos, which substr takes as "to the end".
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
  for (const std::filesystem::path* root : {&_root, &_fallbackRoot}) {
    // Joining onto an empty root would search relative to the working directory.
    if (root == &_fallbackRoot && root->empty()) break;
    const std::string base = (*root / std::filesystem::path(path)).string();
    for (std::string_view extension : extensions) {
      // The extension is appended rather than replaced, so "v1.2" is tried as "v1.2.json" and
      // keeps its ".2".
      std::filesystem::path candidate = base + std::string(extension);
      if (IsRegularFile(candidate)) return candidate;
    }
    std::filesystem::path exact = base;
    if (IsRegularFile(exact)) return exact;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!CheckPath(path)) return std::nullopt;
  if (auto it = _overrides.find(path); it != _overrides.end()) return it->second;
  if (auto it = _texts.find(path); it != _texts.end()) return it->second;

  auto file = Locate(path, kTextExtensions);
  if (!file) return std::nullopt;
  std::error_code error;
  const auto size = std::filesystem::file_size(*file, error);
  std::ifstream in(*file, std::ios::binary);
  std::string text(error ? 0 : static_cast<std::size_t>(size), '\0');
  // An empty file passes, since reading zero bytes succeeds, and gives an empty text. A failure is
  // not cached, so the next call goes to the disk again.
  if (error || !in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    Console::Error("Resources: cannot read '" + file->string() + "'");
    return std::nullopt;
  }
  return _texts.emplace(std::string(path), std::move(text)).first->second;
}

bool Resources::Exists(std::string_view path) const {
  if (!CheckPath(path)) return false;
  if (_overrides.contains(path) || _texts.contains(path)) return true;
  // The file is not opened here, so one that exists but cannot be read still counts.
  return Locate(path, kTextExtensions).has_value();
}

void Resources::Unload(std::string_view path) {
  if (auto it = _texts.find(path); it != _texts.end()) _texts.erase(it);
}

void Resources::UnloadAll() { _texts.clear(); }

void Resources::SetOverride(std::string_view path, std::string text) {
  if (!CheckPath(path)) return;
  _overrides.insert_or_assign(std::string(path), std::move(text));
}

void Resources::ClearOverrides() { _overrides.clear(); }

// ---- Decoded resources of other kinds ----

std::shared_ptr<void> Resources::FindCachedErased(std::string_view kind, std::string_view path) const {
  auto cache = _cached.find(kind);
  if (cache == _cached.end()) return nullptr;
  auto it = cache->second.find(path);
  return it == cache->second.end() ? nullptr : it->second;
}

void Resources::StoreCached(std::string_view kind, std::string_view path, std::shared_ptr<void> value) {
  auto cache = _cached.find(kind);
  if (cache == _cached.end()) cache = _cached.emplace(std::string(kind), ErasedCache{}).first;
  // Storing the same path again replaces the entry; holders of the earlier value keep theirs.
  cache->second.insert_or_assign(std::string(path), std::move(value));
}

void Resources::Uncache(std::string_view kind, std::string_view path) {
  auto cache = _cached.find(kind);
  if (cache == _cached.end()) return;
  if (auto it = cache->second.find(path); it != cache->second.end()) cache->second.erase(it);
}

void Resources::UncacheUnused(std::string_view kind) {
  auto cache = _cached.find(kind);
  if (cache == _cached.end()) return;
  // A count of 1 is the map's own reference, so no other shared_ptr holds the resource.
  std::erase_if(cache->second, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t Resources::CachedCount() const {
  // Overrides are not part of the count.
  std::size_t count = _texts.size();
  for (const auto& [kind, cache] : _cached) count += cache.size();
  return count;
}

}  // namespace engine
