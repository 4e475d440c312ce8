/*
 * Draws smooth-edged shapes into a colour buffer and, alongside it, a mask that records which of
 * three tints each pixel takes. A shape is a tree of distance functions, negative inside and
 * positive outside, put together by the factory functions. Fill samples that distance at every
 * pixel centre, turns it into coverage and blends both buffers; the view in force at that moment
 * decides the mapping, so it has to be set before painting. ApplyTints later recolours through the
 * mask, Over stacks finished canvases, and Picture and Mask copy the buffers into textures. Row 0
 * is the bottom.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_2d.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Gives the offset of p from the centre, turned back by the angle, so shapes can measure in their
// own unrotated axes. Turning the point backwards makes the shape appear turned counterclockwise.
P Rotate(P p, P centre, float angleDeg) {
  const float a = -angleDeg * kPi / 180.f;
  const float dx = p.x - centre.x, dy = p.y - centre.y;
  return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

// Both radii must be non-zero, since the distance divides by them.
class EllipseShape : public Shape {
 public:
  EllipseShape(P c, float rx, float ry, float a) : _c(c), _rx(rx), _ry(ry), _a(a) {}
  float Distance(P p) const override {
    const P q = Rotate(p, _c, _a);
    // Distance scaled by the gradient: exact enough for anti-aliasing.
    const float k0 = std::hypot(q.x / _rx, q.y / _ry);
    // For a circle the formula is exact: radius 10 and a point 15 away give k0 = 1.5, k1 = 0.15
    // and 1.5 * 0.5 / 0.15 = 5.
    const float k1 = std::hypot(q.x / (_rx * _rx), q.y / (_ry * _ry));
    // At the centre both terms go to zero, so the depth is given directly instead of dividing 0 by
    // 0.
    if (k1 < 1e-6f) return -std::min(_rx, _ry);
    return k0 * (k0 - 1.f) / k1;
  }

 private:
  P _c;
  float _rx, _ry, _a;
};

// The half sizes include the rounding: a box smaller by r is measured, then r is taken off the
// distance to round its corners.
class RoundBoxShape : public Shape {
 public:
  RoundBoxShape(P c, float hw, float hh, float r, float a) : _c(c), _hw(hw), _hh(hh), _r(r), _a(a) {}
  float Distance(P p) const override {
    const P q = Rotate(p, _c, _a);
    const float dx = std::fabs(q.x) - (_hw - _r), dy = std::fabs(q.y) - (_hh - _r);
    const float outside = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f));
    // The first term counts outside the inner box, the second inside it. With half width 15, r = 7
    // and a point 20 to the side, 12 + 0 - 7 = 5.
    return outside + std::min(std::max(dx, dy), 0.f) - _r;
  }

 private:
  P _c;
  float _hw, _hh, _r, _a;
};

// A thick line whose radius runs evenly from ra to rb, so radii 11 and 9 give 10 halfway.
class CapsuleShape : public Shape {
 public:
  CapsuleShape(P a, P b, float ra, float rb) : _a(a), _b(b), _ra(ra), _rb(rb) {}
  float Distance(P p) const override {
    const float bx = _b.x - _a.x, by = _b.y - _a.y;
    const float px = p.x - _a.x, py = p.y - _a.y;
    const float len2 = bx * bx + by * by;
    // Position of the nearest axis point, 0 to 1. When both ends coincide it stays 0 and the shape
    // is a circle of radius ra.
    const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - bx * t, py - by * t) - (_ra + (_rb - _ra) * t);
  }

 private:
  P _a, _b;
  float _ra, _rb;
};

// The last point joins back to the first by itself. Points may run in either direction and the
// outline may be concave; an empty list counts as far outside everywhere.
class PolygonShape : public Shape {
 public:
  explicit PolygonShape(std::vector<P> v) : _v(std::move(v)) {}
  float Distance(P p) const override {
    float d = 1e30f;
    bool inside = false;
    const std::size_t n = _v.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const P a = _v[j], b = _v[i];
      const float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
      // The small floor keeps repeated points, which form an edge of zero length, from dividing by
      // zero.
      const float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-9f), 0.f, 1.f);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Counts the edges crossed by a ray to the right; an odd count means inside. The uneven
      // comparison counts a corner shared by two edges once, and it rejects level edges before the
      // division by b.y - a.y.
      if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -d : d;
  }

 private:
  std::vector<P> _v;
};

// The nearest member decides. With no members the distance stays huge, so nothing is painted.
class UnionShape : public Shape {
 public:
  explicit UnionShape(std::vector<ShapePtr> s) : _s(std::move(s)) {}
  float Distance(P p) const override {
    float d = 1e30f;
    for (const ShapePtr& s : _s) d = std::min(d, s->Distance(p));
    return d;
  }

 private:
  std::vector<ShapePtr> _s;
};

// Negating the cut swaps its inside and outside; the larger value is then negative just where the
// point is in the first shape and out of the second.
class SubtractShape : public Shape {
 public:
  SubtractShape(ShapePtr a, ShapePtr b) : _a(std::move(a)), _b(std::move(b)) {}
  float Distance(P p) const override { return std::max(_a->Distance(p), -_b->Distance(p)); }

 private:
  ShapePtr _a, _b;
};

class IntersectShape : public Shape {
 public:
  IntersectShape(ShapePtr a, ShapePtr b) : _a(std::move(a)), _b(std::move(b)) {}
  float Distance(P p) const override { return std::max(_a->Distance(p), _b->Distance(p)); }

 private:
  ShapePtr _a, _b;
};

// Moves the edge outward by g, or inward when g is negative: a point 2 units outside is 1 inside
// after growing by 3.
class GrowShape : public Shape {
 public:
  GrowShape(ShapePtr s, float g) : _s(std::move(s)), _g(g) {}
  float Distance(P p) const override { return _s->Distance(p) - _g; }

 private:
  ShapePtr _s;
  float _g;
};

// Moves the shape by sampling at the point moved the opposite way.
class ShiftShape : public Shape {
 public:
  ShiftShape(ShapePtr s, float dx, float dy) : _s(std::move(s)), _dx(dx), _dy(dy) {}
  float Distance(P p) const override { return _s->Distance({p.x - _dx, p.y - _dy}); }

 private:
  ShapePtr _s;
  float _dx, _dy;
};

// The colour channels serve as tint weights. Fill works out the mask alpha itself and ignores the
// one given here.
engine::Color TintColor(Tint tint) {
  switch (tint) {
    case Tint::First: return {1, 0, 0, 1};
    case Tint::Second: return {0, 1, 0, 1};
    case Tint::Third: return {0, 0, 1, 1};
    case Tint::None: break;
  }
  return {0, 0, 0, 1};
}

}  // namespace

ShapePtr Ellipse(P c, float rx, float ry, float a) { return std::make_shared<EllipseShape>(c, rx, ry, a); }
ShapePtr Circle(P c, float r) { return Ellipse(c, r, r); }
ShapePtr RoundBox(P c, float hw, float hh, float r, float a) {
  // The radius is capped so the inner box cannot get a negative size: half sizes 5 and 2 with r =
  // 3 use 2.
  return std::make_shared<RoundBoxShape>(c, hw, hh, std::min({r, hw, hh}), a);
}
ShapePtr Capsule(P a, P b, float ra, float rb) { return std::make_shared<CapsuleShape>(a, b, ra, rb); }
ShapePtr Polygon(std::vector<P> points) { return std::make_shared<PolygonShape>(std::move(points)); }
// Tips and notches alternate, 180 / points degrees apart, starting with a tip at angleDeg measured
// from the right. Five points give ten corners 36 degrees apart.
ShapePtr Star(P c, float outer, float inner, int points, float angleDeg) {
  std::vector<P> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = (angleDeg + 180.f * i / points) * kPi / 180.f;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(v));
}
// The size s is close to the full width, not a radius: the lobes reach 0.24 + 0.28 + 0.02 = 0.54 s
// to each side.
ShapePtr Heart(P c, float s) {
  // Two round lobes over a point, softened by growing a slimmer core.
  const float r = s * 0.28f;
  auto core = Union({Circle({c.x - s * 0.24f, c.y + s * 0.12f}, r), Circle({c.x + s * 0.24f, c.y + s * 0.12f}, r),
                     Polygon({{c.x - s * 0.5f, c.y + s * 0.06f}, {c.x + s * 0.5f, c.y + s * 0.06f}, {c.x, c.y - s * 0.48f}})});
  return Grow(Intersect(core, Circle(c, s)), s * 0.02f);
}
ShapePtr Union(std::vector<ShapePtr> shapes) { return std::make_shared<UnionShape>(std::move(shapes)); }
ShapePtr Subtract(ShapePtr shape, ShapePtr cut) { return std::make_shared<SubtractShape>(std::move(shape), std::move(cut)); }
ShapePtr Intersect(ShapePtr a, ShapePtr b) { return std::make_shared<IntersectShape>(std::move(a), std::move(b)); }
ShapePtr Shift(ShapePtr shape, float dx, float dy) { return std::make_shared<ShiftShape>(std::move(shape), dx, dy); }
ShapePtr Grow(ShapePtr shape, float amount) { return std::make_shared<GrowShape>(std::move(shape), amount); }

// The width is widened before multiplying so that large sizes do not overflow int. Everything
// starts fully transparent with no tint weight.
Canvas::Canvas(int width, int height)
    : _w(width), _h(height), _px(static_cast<std::size_t>(width) * height, engine::Color{0, 0, 0, 0}),
      _mask(static_cast<std::size_t>(width) * height, engine::Color{0, 0, 0, 0}) {}

// Works in two passes because the shading needs the lowest and highest covered rows, known only
// once all coverage is computed.
void Canvas::Fill(const Shape& shape, engine::Color color, Tint tint, float shade) {
  std::vector<float> cover(_px.size(), 0.f);
  int minY = _h, maxY = -1;
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      const P at{(x + 0.5f) / _scale + _ox, (y + 0.5f) / _scale + _oy};
      // Scaling turns the distance into pixels, which keeps the soft edge one pixel wide at any
      // zoom. On the edge coverage is 0.5; at scale 4, a point 0.05 units outside gets 0.5 - 0.2 =
      // 0.3.
      const float c = std::clamp(0.5f - shape.Distance(at) * _scale, 0.f, 1.f);
      if (c <= 0.f) continue;
      cover[Index(x, y)] = c;
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  if (maxY < 0) return;
  const engine::Color maskColor = TintColor(tint);
  for (int y = minY; y <= maxY; ++y) {
    // Here t is 1 at the lowest covered row and 0 at the highest, so the darkening gathers at the
    // bottom: shade 0.08 leaves 0.92 there but 0.98 halfway up.
    const float t = maxY > minY ? 1.f - static_cast<float>(y - minY) / (maxY - minY) : 0.f;
    const float k = 1.f - shade * t * t;
    const engine::Color src{color.r * k, color.g * k, color.b * k, color.a};
    for (int x = 0; x < _w; ++x) {
      const float c = cover[Index(x, y)];
      if (c <= 0.f) continue;
      engine::Color& dst = _px[Index(x, y)];
      const float a = c * src.a;
      const float outA = a + dst.a * (1.f - a);
      if (outA > 0.f) {
        // Colours are stored unmultiplied by alpha, hence the division; half-transparent paint on
        // an empty pixel keeps its full colour.
        dst.r = (src.r * a + dst.r * dst.a * (1.f - a)) / outA;
        dst.g = (src.g * a + dst.g * dst.a * (1.f - a)) / outA;
        dst.b = (src.b * a + dst.b * dst.a * (1.f - a)) / outA;
      }
      dst.a = outA;
      engine::Color& m = _mask[Index(x, y)];
      // The mask blends by the same amount as the colour, so untinted paint laid over a tinted
      // area also removes its weights.
      m = {m.r + (maskColor.r - m.r) * a, m.g + (maskColor.g - m.g) * a, m.b + (maskColor.b - m.b) * a, outA};
    }
  }
}

void Canvas::Outlined(const ShapePtr& shape, engine::Color fill, Tint tint, engine::Color outline, float width,
                      float shade) {
  // The line is a larger shape underneath, of which only the rim stays visible. It adds width
  // outside the shape, and it shows through a translucent fill.
  Fill(*Grow(shape, width), outline, Tint::None);
  Fill(*shape, fill, tint, shade);
}

void Canvas::ApplyTints(engine::Color t1, engine::Color t2, engine::Color t3, bool wholeFirst) {
  for (std::size_t i = 0; i < _px.size(); ++i) {
    const engine::Color w = wholeFirst ? engine::Color{1, 0, 0, 1} : _mask[i];
    // Weight not claimed by a tint leaves the painted colour alone: a first weight of 0.3
    // multiplies each channel by 0.3 * t1 + 0.7. With wholeFirst the mask is ignored, so outlines
    // and untinted details are multiplied too.
    const float rest = std::max(0.f, 1.f - w.r - w.g - w.b);
    engine::Color& c = _px[i];
    c = {c.r * (w.r * t1.r + w.g * t2.r + w.b * t3.r + rest), c.g * (w.r * t1.g + w.g * t2.g + w.b * t3.g + rest),
         c.b * (w.r * t1.b + w.g * t2.b + w.b * t3.b + rest), c.a};
  }
}

void Canvas::Bounds(int& bx, int& by, int& bw, int& bh) const {
  int x0 = _w, y0 = _h, x1 = -1, y1 = -1;
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x)
      if (_px[Index(x, y)].a > 0.f) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // x1 is still -1 when no pixel has any alpha; the result is then an empty box at 0, 0.
  bx = x1 < 0 ? 0 : x0;
  by = x1 < 0 ? 0 : y0;
  bw = x1 < 0 ? 0 : x1 - x0 + 1;
  bh = x1 < 0 ? 0 : y1 - y0 + 1;
}

// The area may reach past the canvas; pixels without a source stay transparent. The view is not
// carried over to the result.
Canvas Canvas::Cropped(int cx, int cy, int cw, int ch) const {
  Canvas out(cw, ch);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const int sx = cx + x, sy = cy + y;
      if (sx < 0 || sy < 0 || sx >= _w || sy >= _h) continue;
      out._px[out.Index(x, y)] = _px[Index(sx, sy)];
      out._mask[out.Index(x, y)] = _mask[Index(sx, sy)];
    }
  return out;
}

// Pixels are paired by index, so both canvases need the same width to line up. The mask of the
// lower canvas is left as it was.
void Canvas::Over(const Canvas& top) {
  for (std::size_t i = 0; i < _px.size() && i < top._px.size(); ++i) {
    const engine::Color t = top._px[i], u = _px[i];
    const float a = t.a + u.a * (1 - t.a);
    if (a <= 0.f) continue;
    _px[i] = {(t.r * t.a + u.r * u.a * (1 - t.a)) / a, (t.g * t.a + u.g * u.a * (1 - t.a)) / a,
              (t.b * t.a + u.b * u.a * (1 - t.a)) / a, a};
  }
}

// Replaces whatever was painted and clears the tint weights. A canvas one row high takes the
// bottom colour.
void Canvas::Gradient(engine::Color bottom, engine::Color top) {
  for (int y = 0; y < _h; ++y) {
    const engine::Color c = Mix(bottom, top, _h > 1 ? static_cast<float>(y) / (_h - 1) : 0.f);
    for (int x = 0; x < _w; ++x) {
      _px[Index(x, y)] = c;
      _mask[Index(x, y)] = {0, 0, 0, 1};
    }
  }
}

std::shared_ptr<engine::Texture2D> Canvas::Picture() const {
  auto texture = engine::Texture2D::Create(_w, _h);
  texture->SetPixels(_px);
  return texture;
}

std::shared_ptr<engine::Texture2D> Canvas::Mask() const {
  auto texture = engine::Texture2D::Create(_w, _h);
  texture->SetPixels(_mask);
  return texture;
}

// Copies pixels and mask without blending, so transparent source pixels erase what was there.
// Offsets may be negative; the part outside is dropped.
void Canvas::Blit(const Canvas& other, int ox, int oy) {
  for (int y = 0; y < other._h; ++y)
    for (int x = 0; x < other._w; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= _w || ty >= _h) continue;
      _px[Index(tx, ty)] = other._px[other.Index(x, y)];
      _mask[Index(tx, ty)] = other._mask[other.Index(x, y)];
    }
}

engine::Color Hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

// All four channels mix independently, and t is not clamped, so values outside 0 to 1 extrapolate.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace artgen
