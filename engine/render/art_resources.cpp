/*
 * Turns resource paths into shared textures, sprites and materials, looking in the Resources cache
 * before reading a file and storing each result under a group key plus the path. Sprites are built
 * on LoadTexture, and a material is parsed from JSON text and then gets its pictures through
 * LoadTexture too, so one decoded picture can serve both. Failures come back as null and are not
 * cached here, so a later call tries the file again.
 */
#include "engine/render/art_resources.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {

namespace {
constexpr std::string_view kTextures = "art.texture";
constexpr std::string_view kSprites = "art.sprite";
constexpr std::string_view kPlaceholders = "art.placeholder";
constexpr std::string_view kMaterials = "art.material";

// The few JSON shapes a material file holds: strings, numbers, arrays of
// numbers and objects of those. Anything else fails the whole file.
class MaterialReader {
 public:
  explicit MaterialReader(std::string_view text) : _text(text) {}

  struct Value {
    std::optional<std::string> text;
    std::optional<float> number;
    std::vector<float> numbers;
    std::map<std::string, Value, std::less<>> members;
    bool isObject = false;
  };

  std::optional<Value> ReadDocument() {
    std::optional<Value> v = ReadValue(0);
    Skip();
    // The document must end right after its closing brace, apart from white space, so stray text
    // fails the file, and so does a bare string, number or array.
    if (!v || _at != _text.size() || !v->isObject) return std::nullopt;
    return v;
  }

 private:
  void Skip() {
    while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at]))) ++_at;
  }
  bool Take(char c) {
    Skip();
    if (_at < _text.size() && _text[_at] == c) {
      ++_at;
      return true;
    }
    return false;
  }
  std::optional<std::string> ReadString() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (_at < _text.size() && _text[_at] != '"') {
      char c = _text[_at++];
      if (c == '\\') {
        if (_at >= _text.size()) return std::nullopt;
        c = _text[_at++];
        if (c != '"' && c != '\\' && c != '/') return std::nullopt;  // names and paths need no others
      }
      out += c;
    }
    // The loop stops at a closing quote or at the end of the text, and only the quote makes a
    // complete string.
    if (_at >= _text.size()) return std::nullopt;
    ++_at;
    return out;
  }
  std::optional<float> ReadNumber() {
    Skip();
    // strtof needs a terminated string, which a view does not promise, so a short copy is parsed;
    // the 64 characters bound the cost per number in a long file.
    const std::string rest(_text.substr(_at, 64));
    char* end = nullptr;
    const float f = std::strtof(rest.c_str(), &end);
    if (end == rest.c_str()) return std::nullopt;
    _at += static_cast<std::size_t>(end - rest.c_str());
    return f;
  }
  std::optional<Value> ReadValue(int depth) {
    // Bounds the recursion for deeply nested input. The document is depth 0, a group such as
    // "colors" is 1 and its entries are 2, so valid materials stay below the limit.
    if (depth > 4) return std::nullopt;
    Skip();
    if (_at >= _text.size()) return std::nullopt;
    Value v;
    const char c = _text[_at];
    if (c == '"') {
      v.text = ReadString();
      if (!v.text) return std::nullopt;
    } else if (c == '[') {
      ++_at;
      if (!Take(']')) {
        // After a comma another number is required, so [1, 2,] fails at the bracket.
        do {
          std::optional<float> n = ReadNumber();
          if (!n) return std::nullopt;
          v.numbers.push_back(*n);
        } while (Take(','));
        if (!Take(']')) return std::nullopt;
      }
    } else if (c == '{') {
      ++_at;
      v.isObject = true;
      if (!Take('}')) {
        do {
          std::optional<std::string> key = ReadString();
          if (!key || !Take(':')) return std::nullopt;
          std::optional<Value> member = ReadValue(depth + 1);
          if (!member) return std::nullopt;
          // A repeated key replaces the earlier value.
          v.members[*key] = std::move(*member);
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
      }
    } else {
      v.number = ReadNumber();
      if (!v.number) return std::nullopt;
    }
    return v;
  }

  std::string_view _text;
  std::size_t _at = 0;
};

// Builds the material, or gives null at the first entry of the wrong shape and drops what was set
// so far. Pictures loaded before that stay in the texture cache.
std::shared_ptr<Material> ReadMaterial(Resources& resources, std::string_view path, const std::string& text) {
  std::optional<MaterialReader::Value> doc = MaterialReader(text).ReadDocument();
  if (!doc) return nullptr;
  const auto shader = doc->members.find("shader");
  if (shader == doc->members.end() || !shader->second.text) return nullptr;
  auto material = Material::Create(*shader->second.text);
  // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so "wood" stays "wood" while
  // "floor/wood" becomes "wood".
  material->SetName(std::string(path.substr(path.rfind('/') + 1)));
  for (const auto& [group, members] : doc->members) {
    if (group == "shader") continue;
    if (!members.isObject) return nullptr;
    for (const auto& [name, value] : members.members) {
      if (group == "textures" && value.text) {
        if (auto texture = LoadTexture(resources, *value.text)) material->SetTexture(name, std::move(texture));
      } else if (group == "colors" && (value.numbers.size() == 3 || value.numbers.size() == 4)) {
        const auto& n = value.numbers;
        // Three numbers mean an opaque colour: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
        material->SetColor(name, {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.f});
      } else if (group == "floats" && value.number) {
        material->SetFloat(name, *value.number);
      } else {
        return nullptr;
      }
    }
  }
  return material;
}
}  // namespace

std::shared_ptr<Texture2D> LoadTexture(Resources& resources, std::string_view path) {
  if (!Resources::CheckPath(path)) return nullptr;
  if (auto cached = resources.FindCached<Texture2D>(kTextures, path)) return cached;
  const auto file = resources.Locate(path, {".png"});
  if (!file) return nullptr;
  std::shared_ptr<Texture2D> texture = Texture2D::LoadPNG(*file);
  if (!texture) return nullptr;
  texture->SetName(std::string(path.substr(path.rfind('/') + 1)));
  return resources.Cache(kTextures, path, std::move(texture));
}

// Needs no path check of its own: a refused path gets null from LoadTexture, so it does not reach
// the sprite cache.
std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path) {
  if (auto cached = resources.FindCached<Sprite>(kSprites, path)) return cached;
  std::shared_ptr<Texture2D> texture = LoadTexture(resources, path);
  if (!texture) return nullptr;
  return resources.Cache(kSprites, path, Sprite::Create(std::move(texture)));
}

std::shared_ptr<Sprite> LoadSpriteOrPlaceholder(Resources& resources, std::string_view path) {
  if (!Resources::IsSafePath(path)) return LoadSprite(resources, path);  // reports the refusal
  // The real picture is tried first on each call, even when a placeholder is cached, so art added
  // later replaces the placeholder for new callers.
  if (std::shared_ptr<Sprite> sprite = LoadSprite(resources, path)) return sprite;
  if (auto cached = resources.FindCached<Sprite>(kPlaceholders, path)) return cached;
  return resources.Cache(kPlaceholders, path, PlaceholderArt::MakeSprite(path));
}

std::shared_ptr<Material> LoadMaterial(Resources& resources, std::string_view path) {
  if (!Resources::CheckPath(path)) return nullptr;
  if (auto cached = resources.FindCached<Material>(kMaterials, path)) return cached;
  const std::optional<std::string> text = resources.LoadText(path);
  if (!text) return nullptr;
  std::shared_ptr<Material> material = ReadMaterial(resources, path, *text);
  if (!material) {
    Console::Error("Material " + std::string(path) + " could not be read");
    return nullptr;
  }
  return resources.Cache(kMaterials, path, std::move(material));
}

// The path is removed from each group because one path can sit in several, as LoadSprite fills
// both the sprite and the texture one. A sprite or material still held elsewhere keeps its old
// texture, while the next LoadTexture decodes the file anew.
void UnloadArt(Resources& resources, std::string_view path) {
  resources.Uncache(kSprites, path);
  resources.Uncache(kTextures, path);
  resources.Uncache(kPlaceholders, path);
  resources.Uncache(kMaterials, path);
}

void UnloadUnusedArt(Resources& resources) {
  // Holders first: a cached material or sprite is what keeps its cached
  // texture in use.
  resources.UncacheUnused(kMaterials);
  resources.UncacheUnused(kSprites);
  resources.UncacheUnused(kPlaceholders);
  resources.UncacheUnused(kTextures);
}

}  // namespace engine
