/*
 * Stores a material's named properties and stamps each change with a fresh revision, so a picture
 * baked from the material can be recognised as stale. A process-wide table maps shader names to
 * their programs. The property setters store the value and then call Touch, which asks that table
 * whether the change affects baked pixels or only the colour applied at draw time. DrawColor uses
 * the same table to combine the material's own colour with the shader's.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// What one shader name stands for. Either function may be empty, so FindPixelProgram and DrawColor
// test them before handing out or calling one.
struct ShaderPrograms {
  Material::PixelProgram pixel;
  Material::DrawColorProgram drawColor;
  std::vector<std::string> drawProperties;
};

std::map<std::string, ShaderPrograms, std::less<>>& Programs() {
  // Built on first use, so a RegisterShader call made while other statics are being set up still
  // finds the built-in shader in place.
  static std::map<std::string, ShaderPrograms, std::less<>> programs = [] {
    std::map<std::string, ShaderPrograms, std::less<>> builtIn;
    builtIn[std::string(Material::kMaskTintShader)].pixel = [](const Material& m, Color source, Vector2 uv) {
      const std::shared_ptr<Texture2D> mask = m.GetTexture(Material::kMaskProperty);
      if (!mask) return source;
      const Color w = mask->GetPixelBilinear(uv.x, uv.y);
      const Color t1 = m.GetColor(Material::kTintColor1Property);
      const Color t2 = m.GetColor(Material::kTintColor2Property);
      const Color t3 = m.GetColor(Material::kTintColor3Property);
      // The share of white the mask leaves over. A mask pixel of (0.5, 0.25, 0) gives 0.25, so a
      // quarter of the source stays untinted; (1, 1, 0) would give -1, which is held at 0 while
      // both tints add up.
      const float rest = std::max(0.f, 1.f - w.r - w.g - w.b);
      return Color{source.r * (w.r * t1.r + w.g * t2.r + w.b * t3.r + rest),
                   source.g * (w.r * t1.g + w.g * t2.g + w.b * t3.g + rest),
                   source.b * (w.r * t1.b + w.g * t2.b + w.b * t3.b + rest), source.a};
    };
    return builtIn;
  }();
  return programs;
}

// Looks up by view first, so setting an existing property builds no key string; only a new name
// pays for one. This needs maps with a transparent comparator.
template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
  if (auto it = map.find(name); it != map.end())
    it->second = std::move(value);
  else
    map.emplace(std::string(name), std::move(value));
}

}  // namespace

// _pixelRevision copies _revision, which works because _revision is declared before it in the
// class: members initialise in declaration order, not in the order written here.
Material::Material(std::string shader)
    : _name(),
      _shader(std::move(shader)),
      _id(NextArtRevision()),
      _revision(NextArtRevision()),
      _pixelRevision(_revision) {}

// Textures are copied as shared pointers, so both materials read the same Texture2D objects, while
// later sets on one leave the other's properties alone.
Material::Material(const Material& other)
    : _name(other._name),
      _shader(other._shader),
      _colors(other._colors),
      _floats(other._floats),
      _textures(other._textures),
      _id(NextArtRevision()),
      _revision(NextArtRevision()),
      _pixelRevision(_revision) {}

std::shared_ptr<Material> Material::Create(std::string shader) { return std::make_shared<Material>(std::move(shader)); }

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->_name = _name + " (Instance)";
  return copy;
}

const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> material = [] {
    auto m = Create();
    m->SetName("Default");
    return m;
  }();
  return material;
}

// Moves both revisions whatever the new shader is, since another program may bake different pixels
// from the same properties.
void Material::SetShader(std::string shader) {
  _shader = std::move(shader);
  _revision = NextArtRevision();
  _pixelRevision = _revision;
}

// The answer depends on the current shader: one property may be draw-time under one shader and
// baked under another. Setting "_Color" moves only _revision, while a float the shader does not
// list as draw-time moves both to the same new value.
void Material::Touch(std::string_view property) {
  _revision = NextArtRevision();
  if (!IsDrawProperty(_shader, property)) _pixelRevision = _revision;
}

bool Material::HasProperty(std::string_view name) const {
  return _colors.contains(name) || _floats.contains(name) || _textures.contains(name);
}

Color Material::GetColor(std::string_view name) const {
  auto it = _colors.find(name);
  return it == _colors.end() ? Color{} : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
  Put(_colors, name, value);
  Touch(name);
}

float Material::GetFloat(std::string_view name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
  Put(_floats, name, value);
  Touch(name);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> value) {
  Put(_textures, name, std::move(value));
  Touch(name);
}

void Material::RegisterShader(std::string name, PixelProgram program) {
  RegisterShader(std::move(name), std::move(program), {}, {});
}

void Material::RegisterShader(std::string name, PixelProgram program, DrawColorProgram drawColor,
                              std::vector<std::string> drawProperties) {
  Programs().insert_or_assign(std::move(name),
                              ShaderPrograms{std::move(program), std::move(drawColor), std::move(drawProperties)});
}

// The pointer refers into the table. Map nodes do not move, so it stays usable when other shaders
// are registered, but registering this name again changes the program behind it.
const Material::PixelProgram* Material::FindPixelProgram(std::string_view shader) {
  auto& programs = Programs();
  auto it = programs.find(shader);
  return it == programs.end() || !it->second.pixel ? nullptr : &it->second.pixel;
}

bool Material::IsDrawProperty(std::string_view shader, std::string_view property) {
  if (property == kColorProperty) return true;
  auto& programs = Programs();
  auto it = programs.find(shader);
  if (it == programs.end()) return false;
  const auto& names = it->second.drawProperties;
  return std::find(names.begin(), names.end(), property) != names.end();
}

// The colours multiply channel by channel, alpha included: a "_Color" alpha of 0.5 with a shader
// alpha of 0.5 gives 0.25.
Color Material::DrawColor() const {
  Color color = HasProperty(kColorProperty) ? GetColor(kColorProperty) : Color{};
  auto& programs = Programs();
  auto it = programs.find(_shader);
  if (it != programs.end() && it->second.drawColor) {
    const Color c = it->second.drawColor(*this);
    color = {color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
  }
  return color;
}

}  // namespace engine
