#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture2D;

// How a sprite looks beyond its texture: named colour, float and texture
// properties read by the material's shader.
//
// Drawing goes through SDL's 2D renderer, which can only multiply a whole
// sprite by one colour. So:
//  - the colour property "_Color" (white when unset) multiplies the sprite,
//    together with the renderer's colour, at draw time;
//  - a shader with a pixel program (RegisterShader) changes pixels one by one:
//    the sprite's pixels are run through the program and the result is kept
//    in a cached texture of the renderer, made again only when the sprite,
//    the material's properties or one of its textures change.
// The default shader has no pixel program. The built-in "MaskTint" shader
// tints by a mask: with m the "_Mask" texture's pixel at the same place of
// the sprite's texture, rgb = source.rgb * (m.r * "_TintColor_01" +
// m.g * "_TintColor_02" + m.b * "_TintColor_03" + max(0, 1 - m.r - m.g - m.b)
// * white), alpha kept; without a mask, the source is kept.
//
// A shader may also name draw-time properties (RegisterShader with a
// DrawColorProgram): they give a colour multiplying the whole sprite at draw
// time, like "_Color", so changing them every frame (a pulsing effect, a
// fade) never runs the pixel program again. PixelRevision changes only with
// the properties a pixel program can read.
//
// Reads of unset properties give white, 0 and none. Materials are shared by
// shared_ptr; a renderer's own copy comes from SpriteRenderer::GetMaterial.
class Material {
 public:
  static constexpr std::string_view kDefaultShader = "Default";
  static constexpr std::string_view kMaskTintShader = "MaskTint";
  static constexpr std::string_view kColorProperty = "_Color";
  // Properties of the "MaskTint" shader.
  static constexpr std::string_view kMaskProperty = "_Mask";
  static constexpr std::string_view kTintColor1Property = "_TintColor_01";
  static constexpr std::string_view kTintColor2Property = "_TintColor_02";
  static constexpr std::string_view kTintColor3Property = "_TintColor_03";

  explicit Material(std::string shader = std::string(kDefaultShader));
  Material(const Material& other);  // a copy is a new material: new id
  Material& operator=(const Material&) = delete;
  static std::shared_ptr<Material> Create(std::string shader = std::string(kDefaultShader));
  // A new material with the same shader and properties, named name + " (Instance)".
  std::shared_ptr<Material> Clone() const;
  // Shared by renderers that were given no material.
  static const std::shared_ptr<Material>& Default();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Shader() const { return _shader; }
  void SetShader(std::string shader);

  bool HasProperty(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> value);
  const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Textures() const { return _textures; }

  // Unique for the life of the process; the revision changes with every set.
  std::uint64_t Id() const { return _id; }
  std::uint64_t Revision() const { return _revision; }

  // A per-pixel shader: the pixel for `source`, the sprite texture's pixel at
  // `uv` (0..1 over the whole texture). Registering a name again replaces it;
  // textures already baked with the old program stay until their inputs change.
  using PixelProgram = std::function<Color(const Material& material, Color source, Vector2 uv)>;
  static void RegisterShader(std::string name, PixelProgram program);
  // The same, with a colour the shader multiplies the whole sprite by at draw
  // time, computed from `drawProperties` only: the pixel program must not
  // read those, as setting them does not make it run again.
  using DrawColorProgram = std::function<Color(const Material& material)>;
  static void RegisterShader(std::string name, PixelProgram program, DrawColorProgram drawColor,
                             std::vector<std::string> drawProperties);
  // None for shaders without a pixel program (the default, unknown names).
  static const PixelProgram* FindPixelProgram(std::string_view shader);
  // True for "_Color" and for the draw-time properties of `shader`.
  static bool IsDrawProperty(std::string_view shader, std::string_view property);

  // What multiplies the sprite at draw time: "_Color" (white when unset)
  // times the shader's draw colour, if it has one.
  Color DrawColor() const;
  // Changes with every set but those of draw-time properties: what a picture
  // baked by the pixel program depends on.
  std::uint64_t PixelRevision() const { return _pixelRevision; }

 private:
  std::string _name;
  std::string _shader;
  std::map<std::string, Color, std::less<>> _colors;
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> _textures;
  void Touch(std::string_view property);

  std::uint64_t _id;
  std::uint64_t _revision;
  std::uint64_t _pixelRevision;
};

}  // namespace engine
