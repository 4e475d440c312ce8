#include "engine/render/software_rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

// Positions in 1/256 pixel: exact edge tests in 64-bit integers.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
constexpr float kFarthest = 65536.f;
// Texture coordinates in 1/65536 texture pixel.
constexpr int kTexelBits = 16;
constexpr double kTexelOne = 1 << kTexelBits;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

std::int32_t ToFixed(double value) {
  const double limit = static_cast<double>(std::numeric_limits<std::int32_t>::max() / 2);
  return static_cast<std::int32_t>(std::llround(std::clamp(value * kTexelOne, -limit, limit)));
}

// Two 8-bit lanes (bits 0-7 and 16-23) of p and q mixed by f/256 of q.
inline std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((p & 0x00ff00ffu) * g + (q & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  const std::uint32_t ag = (((p >> 8) & 0x00ff00ffu) * g + ((q >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

// Premultiplied `source` over `target`.
inline void Blend(std::uint32_t& target, std::uint32_t source) {
  const std::uint32_t a = source >> 24;
  if (a == 0) return;
  if (a == 255) {
    target = source;
    return;
  }
  const std::uint32_t keep = 256 - a;
  const std::uint32_t rb = (((target & 0x00ff00ffu) * keep) >> 8) & 0x00ff00ffu;
  const std::uint32_t ag = (((target >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u;
  target = source + rb + ag;
}

// A premultiplied pixel times per-channel factors over 0..256 (alpha's the
// largest, so the result stays premultiplied).
inline std::uint32_t Modulate(std::uint32_t p, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb,
                              std::uint32_t ma) {
  const std::uint32_t a = ((p >> 24) * ma) >> 8;
  const std::uint32_t r = (((p >> 16) & 0xffu) * mr) >> 8;
  const std::uint32_t g = (((p >> 8) & 0xffu) * mg) >> 8;
  const std::uint32_t b = ((p & 0xffu) * mb) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

struct Corner {
  std::int64_t x, y;  // subpixels
  double u, v;        // texture pixels
  double r, g, b, a;  // 0..255
};

// A linear quantity over the screen: value at a point = at + dx * x + dy * y.
struct Plane {
  double at = 0, dx = 0, dy = 0;
  double At(double x, double y) const { return at + dx * x + dy * y; }
};

Plane PlaneThrough(const Corner (&c)[3], double Corner::*value) {
  const double x0 = c[0].x / double(kSubpixel), y0 = c[0].y / double(kSubpixel);
  const double x1 = c[1].x / double(kSubpixel) - x0, y1 = c[1].y / double(kSubpixel) - y0;
  const double x2 = c[2].x / double(kSubpixel) - x0, y2 = c[2].y / double(kSubpixel) - y0;
  const double det = x1 * y2 - x2 * y1;
  const double v1 = c[1].*value - c[0].*value, v2 = c[2].*value - c[0].*value;
  Plane p;
  p.dx = (v1 * y2 - v2 * y1) / det;
  p.dy = (v2 * x1 - v1 * x2) / det;
  p.at = c[0].*value - p.dx * x0 - p.dy * y0;
  return p;
}

// One edge's test at pixel centres: inside when 256 * a * x + row > 0.
struct Edge {
  std::int64_t a = 0, b = 0, c = 0;  // E(px, py) = a * px + b * py + c (subpixels)
  bool owns = false;                 // a centre exactly on the edge is inside
};

Edge EdgeFrom(const Corner& from, const Corner& to) {
  Edge e;
  e.a = from.y - to.y;
  e.b = to.x - from.x;
  e.c = -(e.a * from.x + e.b * from.y);
  // Interior to the right of a left edge, below a top edge (y runs down).
  e.owns = e.a > 0 || (e.a == 0 && e.b > 0);
  return e;
}

struct Span {
  int x0, x1;  // [x0, x1)
};

// The pixels of row `y` whose centres pass all three edges.
Span RowSpan(const Edge (&edges)[3], int y, int clipX0, int clipX1) {
  std::int64_t lo = clipX0, hi = clipX1 - 1;
  const std::int64_t cy = static_cast<std::int64_t>(y) * kSubpixel + kSubpixel / 2;
  for (const Edge& e : edges) {
    // E at centre (256x + 128, cy), plus one when the edge owns its line.
    const std::int64_t row = e.a * (kSubpixel / 2) + e.b * cy + e.c + (e.owns ? 1 : 0);
    const std::int64_t step = e.a * kSubpixel;
    if (step > 0) {
      lo = std::max(lo, FloorDiv(-row, step) + 1);
    } else if (step < 0) {
      hi = std::min(hi, CeilDiv(row, -step) - 1);
    } else if (row <= 0) {
      return {0, 0};
    }
    if (lo > hi) return {0, 0};
  }
  return {static_cast<int>(lo), static_cast<int>(hi + 1)};
}

struct Sampler {
  const std::uint32_t* argb;
  int width, height;
  std::int32_t maxX, maxY;

  std::uint32_t Nearest(std::int32_t u, std::int32_t v) const {
    const std::int32_t x = std::clamp<std::int32_t>(u >> kTexelBits, 0, maxX);
    const std::int32_t y = std::clamp<std::int32_t>(v >> kTexelBits, 0, maxY);
    return argb[static_cast<std::size_t>(y) * width + x];
  }
  std::uint32_t Bilinear(std::int32_t u, std::int32_t v) const {
    u -= 1 << (kTexelBits - 1);  // between pixel centres
    v -= 1 << (kTexelBits - 1);
    const std::int32_t x = u >> kTexelBits, y = v >> kTexelBits;
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> (kTexelBits - 8)) & 0xffu;
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> (kTexelBits - 8)) & 0xffu;
    const std::int32_t xa = std::clamp<std::int32_t>(x, 0, maxX), xb = std::clamp<std::int32_t>(x + 1, 0, maxX);
    const std::int32_t ya = std::clamp<std::int32_t>(y, 0, maxY), yb = std::clamp<std::int32_t>(y + 1, 0, maxY);
    const std::uint32_t* rowA = argb + static_cast<std::size_t>(ya) * width;
    const std::uint32_t* rowB = argb + static_cast<std::size_t>(yb) * width;
    const std::uint32_t p00 = rowA[xa], p01 = rowA[xb], p10 = rowB[xa], p11 = rowB[xb];
    if ((p00 | p01 | p10 | p11) == 0) return 0;
    if (p00 == p01 && p00 == p10 && p00 == p11) return p00;
    return Mix(Mix(p00, p01, fx), Mix(p10, p11, fx), fy);
  }
};

enum class Sampling { None, Nearest, Bilinear };

// One row's pixels [x0, x1) at texture coordinate (u, v) stepping (du, dv).
template <Sampling kSampling, bool kModulate>
void FillSpan(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u, std::int32_t v,
              std::int32_t du, std::int32_t dv, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb,
              std::uint32_t ma) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    std::uint32_t source;
    if constexpr (kSampling == Sampling::Nearest)
      source = sampler.Nearest(u, v);
    else if constexpr (kSampling == Sampling::Bilinear)
      source = sampler.Bilinear(u, v);
    else
      source = 0xffffffffu;
    if constexpr (kModulate) source = Modulate(source, mr, mg, mb, ma);
    Blend(out[i], source);
  }
}

template <Sampling kSampling>
void FillSpanVarying(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u, std::int32_t v,
                     std::int32_t du, std::int32_t dv, const Plane (&colour)[4], double x, double y) {
  for (int i = 0; i < count; ++i, u += du, v += dv, x += 1.0) {
    std::uint32_t source;
    if constexpr (kSampling == Sampling::Nearest)
      source = sampler.Nearest(u, v);
    else if constexpr (kSampling == Sampling::Bilinear)
      source = sampler.Bilinear(u, v);
    else
      source = 0xffffffffu;
    const double a = std::clamp(colour[3].At(x, y), 0.0, 255.0);
    const auto factor = [&](double c) {
      return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 255.0) * a * 256.0 / (255.0 * 255.0)));
    };
    source = Modulate(source, factor(colour[0].At(x, y)), factor(colour[1].At(x, y)), factor(colour[2].At(x, y)),
                      static_cast<std::uint32_t>(std::lround(a * 256.0 / 255.0)));
    Blend(out[i], source);
  }
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Near(double value, double target) { return std::fabs(value - target) < 1e-4; }

void DrawTriangle(const SoftwareRasterizer::Target& target, const GeometryBatch::Pixels& texture,
                  const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2) {
  const SDL_Vertex* in[3] = {&v0, &v1, &v2};
  Corner c[3];
  for (int i = 0; i < 3; ++i) {
    const SDL_Vertex& v = *in[i];
    if (!(std::fabs(v.position.x) < kFarthest) || !(std::fabs(v.position.y) < kFarthest)) return;
    c[i] = {std::llround(v.position.x * kSubpixel), std::llround(v.position.y * kSubpixel),
            static_cast<double>(v.tex_coord.x) * texture.width, static_cast<double>(v.tex_coord.y) * texture.height,
            double(v.color.r), double(v.color.g), double(v.color.b), double(v.color.a)};
  }
  std::int64_t area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
  if (area == 0) return;
  if (area < 0) std::swap(c[1], c[2]);

  const std::int64_t minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
  const std::int64_t minX = std::min({c[0].x, c[1].x, c[2].x}), maxX = std::max({c[0].x, c[1].x, c[2].x});
  const int y0 = static_cast<int>(std::max<std::int64_t>(target.clipY0, minY >> kSubpixelBits));
  const int y1 = static_cast<int>(std::min<std::int64_t>(target.clipY1, (maxY >> kSubpixelBits) + 1));
  const int x0 = static_cast<int>(std::max<std::int64_t>(target.clipX0, minX >> kSubpixelBits));
  const int x1 = static_cast<int>(std::min<std::int64_t>(target.clipX1, (maxX >> kSubpixelBits) + 1));
  if (y0 >= y1 || x0 >= x1) return;

  const Edge edges[3] = {EdgeFrom(c[0], c[1]), EdgeFrom(c[1], c[2]), EdgeFrom(c[2], c[0])};
  const bool textured = texture.argb && texture.width > 0 && texture.height > 0;
  const Sampler sampler{texture.argb, texture.width, texture.height, texture.width - 1, texture.height - 1};
  Plane u, v;
  Sampling sampling = Sampling::None;
  if (textured) {
    u = PlaneThrough(c, &Corner::u);
    v = PlaneThrough(c, &Corner::v);
    sampling = texture.bilinear ? Sampling::Bilinear : Sampling::Nearest;
    // Every pixel centre on a texture pixel centre (an unturned copy at its
    // own size, mirrored or not): bilinear sampling would give the pixel itself.
    if (sampling == Sampling::Bilinear && (Near(std::fabs(u.dx), 1) && Near(u.dy, 0) && Near(v.dx, 0) &&
                                           Near(std::fabs(v.dy), 1))) {
      const double cu = u.At(x0 + 0.5, y0 + 0.5), cv = v.At(x0 + 0.5, y0 + 0.5);
      if (Near(cu - std::floor(cu), 0.5) && Near(cv - std::floor(cv), 0.5)) sampling = Sampling::Nearest;
    }
  }
  const std::int32_t du = ToFixed(u.dx), dv = ToFixed(v.dx);

  const bool uniform = SameColor(v0.color, v1.color) && SameColor(v0.color, v2.color);
  Plane colour[4];
  std::uint32_t mr = 256, mg = 256, mb = 256, ma = 256;
  if (uniform) {
    const SDL_Color k = v0.color;
    if (k.a == 0) return;
    const auto factor = [&](Uint8 ch) { return static_cast<std::uint32_t>((ch * k.a * 256 + 255 * 255 / 2) / (255 * 255)); };
    mr = factor(k.r);
    mg = factor(k.g);
    mb = factor(k.b);
    ma = (k.a * 256u + 127u) / 255u;
  } else {
    colour[0] = PlaneThrough(c, &Corner::r);
    colour[1] = PlaneThrough(c, &Corner::g);
    colour[2] = PlaneThrough(c, &Corner::b);
    colour[3] = PlaneThrough(c, &Corner::a);
  }
  const bool modulate = !(mr == 256 && mg == 256 && mb == 256 && ma == 256);

  for (int y = y0; y < y1; ++y) {
    const Span span = RowSpan(edges, y, x0, x1);
    if (span.x0 >= span.x1) continue;
    const double cx = span.x0 + 0.5, cy = y + 0.5;
    const std::int32_t su = ToFixed(u.At(cx, cy)), sv = ToFixed(v.At(cx, cy));
    std::uint32_t* out = target.pixels + static_cast<std::size_t>(y) * target.stride + span.x0;
    const int count = span.x1 - span.x0;
    if (!uniform) {
      switch (sampling) {
        case Sampling::None: FillSpanVarying<Sampling::None>(out, count, sampler, su, sv, du, dv, colour, cx, cy); break;
        case Sampling::Nearest: FillSpanVarying<Sampling::Nearest>(out, count, sampler, su, sv, du, dv, colour, cx, cy); break;
        case Sampling::Bilinear: FillSpanVarying<Sampling::Bilinear>(out, count, sampler, su, sv, du, dv, colour, cx, cy); break;
      }
      continue;
    }
    switch (sampling) {
      case Sampling::None:
        FillSpan<Sampling::None, true>(out, count, sampler, su, sv, du, dv, mr, mg, mb, ma);
        break;
      case Sampling::Nearest:
        if (modulate)
          FillSpan<Sampling::Nearest, true>(out, count, sampler, su, sv, du, dv, mr, mg, mb, ma);
        else
          FillSpan<Sampling::Nearest, false>(out, count, sampler, su, sv, du, dv, mr, mg, mb, ma);
        break;
      case Sampling::Bilinear:
        if (modulate)
          FillSpan<Sampling::Bilinear, true>(out, count, sampler, su, sv, du, dv, mr, mg, mb, ma);
        else
          FillSpan<Sampling::Bilinear, false>(out, count, sampler, su, sv, du, dv, mr, mg, mb, ma);
        break;
    }
  }
}

}  // namespace

void SoftwareRasterizer::DrawTriangles(const Target& target, const GeometryBatch::Pixels& texture,
                                       const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                       int indexCount) {
  if (!target.pixels || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return;
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    DrawTriangle(target, texture, vertices[a], vertices[b], vertices[c]);
  }
}

}  // namespace engine
