#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Texture2D;
}

namespace artgen {

// A 2D point in picture pixels, origin at the lower-left corner, y up (the
// engine's texture convention).
struct P {
  float x = 0, y = 0;
};

// A shape as a signed distance in pixels (negative inside), so every edge is
// anti-aliased the same way whatever the shape.
class Shape {
 public:
  virtual ~Shape() = default;
  virtual float Distance(P p) const = 0;
};
using ShapePtr = std::shared_ptr<const Shape>;

ShapePtr Ellipse(P centre, float rx, float ry, float angleDeg = 0);
ShapePtr Circle(P centre, float r);
ShapePtr RoundBox(P centre, float halfW, float halfH, float radius, float angleDeg = 0);
// A line from a to b, ra thick at a and rb at b (a rounded cone).
ShapePtr Capsule(P a, P b, float ra, float rb);
ShapePtr Polygon(std::vector<P> points);
ShapePtr Star(P centre, float outer, float inner, int points, float angleDeg = 90);
ShapePtr Heart(P centre, float size);
ShapePtr Union(std::vector<ShapePtr> shapes);
ShapePtr Subtract(ShapePtr shape, ShapePtr cut);
ShapePtr Intersect(ShapePtr a, ShapePtr b);
// The shape moved by (dx, dy) pixels.
ShapePtr Shift(ShapePtr shape, float dx, float dy);
// The shape grown by `amount` pixels (shrunk for a negative amount).
ShapePtr Grow(ShapePtr shape, float amount);

// Which tint a painted region takes: the mask picture's red, green and blue
// channels are the material's first, second and third tint; none leaves the
// colour as painted (outlines, eyes' whites, shine).
enum class Tint { None, First, Second, Third };

// A picture being painted, with its tint mask painted alongside.
class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return _w; }
  int Height() const { return _h; }

  // Paints the shape in `color` over what is there; its tint region goes into
  // the mask. `shade` darkens towards the bottom of the shape's bounds by
  // that fraction, so flat shapes read as rounded.
  void Fill(const Shape& shape, engine::Color color, Tint tint = Tint::None, float shade = 0.f);
  // A friendly outlined shape: the outline colour `width` pixels around it,
  // then the fill.
  void Outlined(const ShapePtr& shape, engine::Color fill, Tint tint, engine::Color outline, float width = 3.f,
                float shade = 0.12f);
  // Fills the whole picture with a vertical gradient from `bottom` to `top`.
  void Gradient(engine::Color bottom, engine::Color top);

  // Paints shapes given in other units: picture pixel (x, y) shows shape
  // point ((x + 0.5) / scale + originX, (y + 0.5) / scale + originY), so the
  // same painting comes out larger or as a cut-out.
  void SetView(float scale, float originX, float originY) {
    _scale = scale;
    _ox = originX;
    _oy = originY;
  }
  // Each pixel's colour multiplied by its mask's tints, as the "MaskTint"
  // shader does; `wholeFirst` tints every pixel with the first (a part
  // whose material pattern gives it the first tint all over).
  void ApplyTints(engine::Color t1, engine::Color t2, engine::Color t3, bool wholeFirst = false);
  // The smallest rectangle holding every pixel that is not fully transparent
  // (x, y, width, height); width 0 for an empty picture.
  void Bounds(int& x, int& y, int& w, int& h) const;
  // A copy of the rectangle (x, y, w, h), picture and mask; parts outside
  // this picture come out transparent.
  Canvas Cropped(int x, int y, int w, int h) const;
  // Lays `top` over this picture (same size), as drawing it after would.
  void Over(const Canvas& top);

  engine::Color Pixel(int x, int y) const { return _px[Index(x, y)]; }
  engine::Color MaskPixel(int x, int y) const { return _mask[Index(x, y)]; }
  void SetMaskPixel(int x, int y, engine::Color c) { _mask[Index(x, y)] = c; }

  std::shared_ptr<engine::Texture2D> Picture() const;
  std::shared_ptr<engine::Texture2D> Mask() const;
  // Copies another canvas (picture and mask) with its lower-left at (x, y).
  void Blit(const Canvas& other, int x, int y);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * _w + x; }
  int _w, _h;
  float _scale = 1.f, _ox = 0.f, _oy = 0.f;
  std::vector<engine::Color> _px;
  std::vector<engine::Color> _mask;
};

engine::Color Hex(std::uint32_t rgb, float alpha = 1.f);
engine::Color Mix(engine::Color a, engine::Color b, float t);

}  // namespace artgen
