#include "engine/render/software_rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Positions in 1/256 pixel: exact edge tests in 64-bit integers.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
constexpr float kFarthest = 65536.f;
// Texture coordinates in 1/65536 texture pixel.
constexpr int kTexelBits = 16;
constexpr double kTexelOne = 1 << kTexelBits;

std::int32_t ToFixed(double value) {
  constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max() / 2);
  const double scaled = std::clamp(value * kTexelOne, -kLimit, kLimit);
  return static_cast<std::int32_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));  // no library call per row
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
  constexpr double kUnit = static_cast<double>(kSubpixel);
  const double x0 = c[0].x / kUnit, y0 = c[0].y / kUnit;
  const double x1 = c[1].x / kUnit - x0, y1 = c[1].y / kUnit - y0;
  const double x2 = c[2].x / kUnit - x0, y2 = c[2].y / kUnit - y0;
  const double det = x1 * y2 - x2 * y1;
  const double v1 = c[1].*value - c[0].*value, v2 = c[2].*value - c[0].*value;
  Plane p;
  p.dx = (v1 * y2 - v2 * y1) / det;
  p.dy = (v2 * x1 - v1 * x2) / det;
  p.at = c[0].*value - p.dx * x0 - p.dy * y0;
  return p;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

// One edge's test at pixel centres: E(px, py) = a * px + b * py + c in
// subpixels, inside when positive (or zero on an edge that owns its line).
// At pixel centre x of a row, E = 256 a x + row(y); for a != 0 the bound on x
// is floor(n / d) with n = -row(y) and d = 256 |a|, walked row by row in
// whole numbers (quotient and remainder), so it is exact and cheap.
struct Edge {
  std::int64_t a = 0, b = 0, c = 0;
  bool owns = false;
  std::int64_t divisor = 0;             // 256 |a|
  std::int64_t quotient = 0, rest = 0;  // floor(n / divisor) and the remainder, this row
  std::int64_t stepQuotient = 0, stepRest = 0;  // the same for n's change per row

  std::int64_t Row(std::int64_t y) const {
    const std::int64_t cy = y * kSubpixel + kSubpixel / 2;
    return a * (kSubpixel / 2) + b * cy + c + (owns ? 1 : 0);
  }
  void Start(std::int64_t y) {
    if (a == 0) return;
    divisor = (a > 0 ? a : -a) * kSubpixel;
    const std::int64_t n = -Row(y);
    quotient = FloorDiv(n, divisor);
    rest = n - quotient * divisor;
    const std::int64_t change = -b * kSubpixel;  // n(y + 1) - n(y)
    stepQuotient = FloorDiv(change, divisor);
    stepRest = change - stepQuotient * divisor;
  }
  void Next() {  // without a branch: the carry comes and goes along a slanted edge
    rest += stepRest;
    const std::int64_t carry = rest >= divisor ? 1 : 0;
    rest -= carry * divisor;
    quotient += stepQuotient + carry;
  }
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
  int x0 = 0, x1 = 0;  // [x0, x1)
};

// The pixels of row `y` within [clipX0, clipX1) whose centres pass all
// `count` edges, each Start-ed at this row.
Span RowSpan(const Edge* edges, int count, int y, int clipX0, int clipX1) {
  std::int64_t lo = clipX0, hi = static_cast<std::int64_t>(clipX1) - 1;
  for (int k = 0; k < count; ++k) {
    const Edge& e = edges[k];
    if (e.a > 0)
      lo = std::max(lo, e.quotient + 1);  // inside from there on
    else if (e.a < 0)
      hi = std::min(hi, -e.quotient - 1);  // inside up to there
    else if (e.Row(y) <= 0)
      return {};
  }
  if (lo > hi) return {};
  return {static_cast<int>(lo), static_cast<int>(hi + 1)};
}

// Two 8-bit lanes (bits 0-7 and 16-23) of p and q mixed by f/256 of q.
inline std::uint32_t Mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((p & 0x00ff00ffu) * g + (q & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  const std::uint32_t ag = (((p >> 8) & 0x00ff00ffu) * g + ((q >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

// Premultiplied `source` over `target`: target x (256 - alpha) / 256 + source.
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

// Per-channel factors over 0..256 (alpha's the largest, so a premultiplied
// pixel stays premultiplied).
struct Factors {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;
  bool One() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

inline std::uint32_t Modulate(std::uint32_t p, const Factors& m) {
  const std::uint32_t a = ((p >> 24) * m.a) >> 8;
  const std::uint32_t r = (((p >> 16) & 0xffu) * m.r) >> 8;
  const std::uint32_t g = (((p >> 8) & 0xffu) * m.g) >> 8;
  const std::uint32_t b = ((p & 0xffu) * m.b) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

#if defined(__SSE2__)
// Four premultiplied pixels times `factors` (lanes B, G, R, A twice) over
// four target pixels: the same bytes as Modulate and Blend one by one.
inline void Blend4(std::uint32_t* out, __m128i source, bool modulate, __m128i factors) {
  const __m128i zero = _mm_setzero_si128();
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, zero)) == 0xffff) return;
  __m128i lo = _mm_unpacklo_epi8(source, zero), hi = _mm_unpackhi_epi8(source, zero);
  if (modulate) {
    lo = _mm_srli_epi16(_mm_mullo_epi16(lo, factors), 8);
    hi = _mm_srli_epi16(_mm_mullo_epi16(hi, factors), 8);
  }
  const __m128i full = _mm_set1_epi16(256);
  const __m128i keepLo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xff), 0xff));
  const __m128i keepHi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xff), 0xff));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i dLo = _mm_add_epi16(lo, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepLo), 8));
  const __m128i dHi = _mm_add_epi16(hi, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepHi), 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(dLo, dHi));
}

inline __m128i FactorLanes(const Factors& m) {
  return _mm_set_epi16(static_cast<short>(m.a), static_cast<short>(m.r), static_cast<short>(m.g),
                       static_cast<short>(m.b), static_cast<short>(m.a), static_cast<short>(m.r),
                       static_cast<short>(m.g), static_cast<short>(m.b));
}
#endif

// Pixel i of the row is sample(i) times `m`, blended over out[i].
template <class Sample>
void BlendRow(std::uint32_t* out, int count, const Factors& m, Sample&& sample) {
  const bool modulate = !m.One();
  int i = 0;
#if defined(__SSE2__)
  const __m128i factors = FactorLanes(m);
  for (; i + 4 <= count; i += 4) {
    // Gathered in registers: four small stores read back as one load would stall.
    const std::uint32_t p0 = sample(i), p1 = sample(i + 1), p2 = sample(i + 2), p3 = sample(i + 3);
    Blend4(out + i, _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1),
                                  static_cast<int>(p0)),
           modulate, factors);
  }
#endif
  for (; i < count; ++i) Blend(out[i], modulate ? Modulate(sample(i), m) : sample(i));
}

// A row of pixels read straight from memory.
void BlendRow(std::uint32_t* out, const std::uint32_t* source, int count, const Factors& m) {
  int i = 0;
#if defined(__SSE2__)
  const bool modulate = !m.One();
  const __m128i factors = FactorLanes(m);
  for (; i + 4 <= count; i += 4)
    Blend4(out + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), modulate, factors);
#endif
  BlendRow(out + i, count - i, m, [source = source + i](int k) { return source[k]; });
}

// Texture reads; (-1, -1) to (width, height) exist (the framing copy).
struct Sampler {
  const std::uint32_t* argb = nullptr;
  int stride = 0;
  std::int32_t maxX = 0, maxY = 0;

  std::uint32_t Nearest(std::int32_t u, std::int32_t v) const {
    const std::int32_t x = std::clamp<std::int32_t>(u >> kTexelBits, 0, maxX);
    const std::int32_t y = std::clamp<std::int32_t>(v >> kTexelBits, 0, maxY);
    return argb[static_cast<std::ptrdiff_t>(y) * stride + x];
  }
  std::uint32_t Bilinear(std::int32_t u, std::int32_t v) const {
    u -= 1 << (kTexelBits - 1);  // between pixel centres
    v -= 1 << (kTexelBits - 1);
    // Past an edge both pixels of a pair are the edge pixel, so the weight
    // no longer matters.
    const std::int32_t x = std::clamp<std::int32_t>(u >> kTexelBits, -1, maxX);
    const std::int32_t y = std::clamp<std::int32_t>(v >> kTexelBits, -1, maxY);
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> (kTexelBits - 8)) & 0xffu;
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> (kTexelBits - 8)) & 0xffu;
    const std::uint32_t* a = argb + static_cast<std::ptrdiff_t>(y) * stride + x;
    const std::uint32_t* b = a + stride;
    std::uint64_t top, bottom;
    std::memcpy(&top, a, sizeof top);
    std::memcpy(&bottom, b, sizeof bottom);
    if ((top | bottom) == 0) return 0;
    // Flat areas (most of a cartoon) need no mixing.
    if (top == bottom && static_cast<std::uint32_t>(top) == static_cast<std::uint32_t>(top >> 32))
      return static_cast<std::uint32_t>(top);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), zero);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i column = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(t, _mm_sub_epi16(_mm_set1_epi16(256), wy)), _mm_mullo_epi16(d, wy)), 8);
    const __m128i wx = _mm_set1_epi16(static_cast<short>(fx));
    const __m128i weights = _mm_unpacklo_epi64(_mm_sub_epi16(_mm_set1_epi16(256), wx), wx);
    const __m128i products = _mm_mullo_epi16(column, weights);
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return Mix(Mix(a[0], a[1], fx), Mix(b[0], b[1], fx), fy);
#endif
  }
};

enum class Sampling { None, Nearest, Bilinear };

// Whether samples from (u, v) over `count` steps stay where unclamped reads
// are safe: pair starts within [-1, max] (the framing copy covers the rest).
bool StaysInside(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv, int count, std::int32_t maxX,
                 std::int32_t maxY, std::int32_t offset) {
  const std::int64_t last = count - 1;
  const std::int64_t u0 = std::int64_t{u} - offset, u1 = u0 + last * du;
  const std::int64_t v0 = std::int64_t{v} - offset, v1 = v0 + last * dv;
  const auto within = [](std::int64_t a, std::int64_t b, std::int64_t max) {
    return std::min(a, b) >> kTexelBits >= -1 && std::max(a, b) >> kTexelBits <= max;
  };
  return within(u0, u1, maxX) && within(v0, v1, maxY);
}

#if defined(__SSE2__)
// The scalar Mix on four pixels at once: `f` holds each pixel's weight in
// both 16-bit halves, `g` is 256 - f.
inline __m128i Mix4(__m128i p, __m128i q, __m128i f, __m128i g) {
  const __m128i low = _mm_set1_epi32(0x00ff00ff);
  const __m128i rb =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(p, low), g), _mm_mullo_epi16(_mm_and_si128(q, low), f)), 8);
  const __m128i ag = _mm_and_si128(
      _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 8), g), _mm_mullo_epi16(_mm_srli_epi16(q, 8), f)),
      _mm_set1_epi32(static_cast<int>(0xff00ff00u)));
  return _mm_or_si128(rb, ag);
}

// Texture pixel indices x + y * stride of four coordinates (16.16 fixed).
inline __m128i Indices4(__m128i u, __m128i v, __m128i strideLanes) {
  const __m128i xy = _mm_or_si128(_mm_and_si128(_mm_srai_epi32(u, kTexelBits), _mm_set1_epi32(0xffff)),
                                  _mm_slli_epi32(_mm_srai_epi32(v, kTexelBits), 16));
  return _mm_madd_epi16(xy, strideLanes);  // x * 1 + y * stride, both as signed 16 bits
}

inline int Lane(__m128i v, int lane) {
  switch (lane) {
    case 0: return _mm_cvtsi128_si32(v);
    case 1: return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1));
    case 2: return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 2));
    default: return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 3));
  }
}

// Pixels (first, second) of four 64-bit pairs, as two vectors of four.
inline void Split4(__m128i q0, __m128i q1, __m128i q2, __m128i q3, __m128i& first, __m128i& second) {
  const __m128 a = _mm_castsi128_ps(_mm_unpacklo_epi64(q0, q1));
  const __m128 b = _mm_castsi128_ps(_mm_unpacklo_epi64(q2, q3));
  first = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  second = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline __m128i Ramp(std::int32_t start, std::int32_t step) {
  return _mm_add_epi32(_mm_set1_epi32(start), _mm_set_epi32(3 * step, 2 * step, step, 0));
}

inline __m128i Load64(const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Four pixels at a time where no read needs clamping; returns how many it drew.
int BilinearRow4(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u, std::int32_t v,
                 std::int32_t du, std::int32_t dv, const Factors& factors) {
  const __m128i half = _mm_set1_epi32(1 << (kTexelBits - 1));
  __m128i us = _mm_sub_epi32(Ramp(u, du), half), vs = _mm_sub_epi32(Ramp(v, dv), half);
  const __m128i stepU = _mm_set1_epi32(4 * du), stepV = _mm_set1_epi32(4 * dv);
  const __m128i strideLanes = _mm_set1_epi32(sampler.stride << 16 | 1);
  const __m128i weightMask = _mm_set1_epi32(0xff);
  const __m128i full = _mm_set1_epi16(256);
  const __m128i zero = _mm_setzero_si128();
  const bool modulate = !factors.One();
  const __m128i factorLanes = FactorLanes(factors);
  const std::uint32_t* base = sampler.argb;
  const std::ptrdiff_t stride = sampler.stride;
  int i = 0;
  for (; i + 4 <= count; i += 4, us = _mm_add_epi32(us, stepU), vs = _mm_add_epi32(vs, stepV)) {
    const __m128i index = Indices4(us, vs, strideLanes);
    const std::uint32_t* p0 = base + Lane(index, 0);
    const std::uint32_t* p1 = base + Lane(index, 1);
    const std::uint32_t* p2 = base + Lane(index, 2);
    const std::uint32_t* p3 = base + Lane(index, 3);
    __m128i p00, p01, p10, p11;
    Split4(Load64(p0), Load64(p1), Load64(p2), Load64(p3), p00, p01);
    Split4(Load64(p0 + stride), Load64(p1 + stride), Load64(p2 + stride), Load64(p3 + stride), p10, p11);
    const __m128i any = _mm_or_si128(_mm_or_si128(p00, p01), _mm_or_si128(p10, p11));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xffff) continue;  // clear all over
    __m128i fx = _mm_and_si128(_mm_srli_epi32(us, kTexelBits - 8), weightMask);
    __m128i fy = _mm_and_si128(_mm_srli_epi32(vs, kTexelBits - 8), weightMask);
    fx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16));
    fy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
    const __m128i gx = _mm_sub_epi16(full, fx), gy = _mm_sub_epi16(full, fy);
    const __m128i source = Mix4(Mix4(p00, p01, fx, gx), Mix4(p10, p11, fx, gx), fy, gy);
    Blend4(out + i, source, modulate, factorLanes);
  }
  return i;
}

// Nearest pixels, four at a time where no read needs clamping.
int NearestRow4(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u, std::int32_t v,
                std::int32_t du, std::int32_t dv, const Factors& factors) {
  __m128i us = Ramp(u, du), vs = Ramp(v, dv);
  const __m128i stepU = _mm_set1_epi32(4 * du), stepV = _mm_set1_epi32(4 * dv);
  const __m128i strideLanes = _mm_set1_epi32(sampler.stride << 16 | 1);
  const bool modulate = !factors.One();
  const __m128i factorLanes = FactorLanes(factors);
  const std::uint32_t* base = sampler.argb;
  int i = 0;
  for (; i + 4 <= count; i += 4, us = _mm_add_epi32(us, stepU), vs = _mm_add_epi32(vs, stepV)) {
    const __m128i index = Indices4(us, vs, strideLanes);
    const __m128i source = _mm_set_epi32(static_cast<int>(base[Lane(index, 3)]), static_cast<int>(base[Lane(index, 2)]),
                                         static_cast<int>(base[Lane(index, 1)]), static_cast<int>(base[Lane(index, 0)]));
    Blend4(out + i, source, modulate, factorLanes);
  }
  return i;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same as the four-pixel forms, eight pixels at a time, for processors
// with AVX2 (checked when the program runs): the same bytes, about half the work.
#define LUMORA_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

LUMORA_AVX2 inline void Blend8(std::uint32_t* out, __m256i source, bool modulate, __m256i factors) {
  const __m256i zero = _mm256_setzero_si256();
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(source, zero)) == -1) return;
  __m256i lo = _mm256_unpacklo_epi8(source, zero), hi = _mm256_unpackhi_epi8(source, zero);
  if (modulate) {
    lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, factors), 8);
    hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, factors), 8);
  }
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i keepLo = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xff), 0xff));
  const __m256i keepHi = _mm256_sub_epi16(full, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xff), 0xff));
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
  const __m256i dLo =
      _mm256_add_epi16(lo, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keepLo), 8));
  const __m256i dHi =
      _mm256_add_epi16(hi, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keepHi), 8));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(dLo, dHi));
}

LUMORA_AVX2 inline __m256i FactorLanes8(const Factors& m) {
  const short a = static_cast<short>(m.a), r = static_cast<short>(m.r), g = static_cast<short>(m.g),
              b = static_cast<short>(m.b);
  return _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
}

LUMORA_AVX2 inline __m256i Mix8(__m256i p, __m256i q, __m256i f, __m256i g) {
  const __m256i low = _mm256_set1_epi32(0x00ff00ff);
  const __m256i rb = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, low), g), _mm256_mullo_epi16(_mm256_and_si256(q, low), f)),
      8);
  const __m256i ag = _mm256_and_si256(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), g), _mm256_mullo_epi16(_mm256_srli_epi16(q, 8), f)),
      _mm256_set1_epi32(static_cast<int>(0xff00ff00u)));
  return _mm256_or_si256(rb, ag);
}

LUMORA_AVX2 inline __m256i Ramp8(std::int32_t start, std::int32_t step) {
  return _mm256_add_epi32(_mm256_set1_epi32(start),
                          _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step)));
}

LUMORA_AVX2 inline __m256i Indices8(__m256i u, __m256i v, __m256i strideLanes) {
  const __m256i xy = _mm256_or_si256(_mm256_and_si256(_mm256_srai_epi32(u, kTexelBits), _mm256_set1_epi32(0xffff)),
                                     _mm256_slli_epi32(_mm256_srai_epi32(v, kTexelBits), 16));
  return _mm256_madd_epi16(xy, strideLanes);
}

// The 64-bit pairs at a and b as one vector.
LUMORA_AVX2 inline __m128i Pairs(const std::uint32_t* a, const std::uint32_t* b) {
  const __m128 low = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
  return _mm_castps_si128(_mm_loadh_pi(low, reinterpret_cast<const __m64*>(b)));
}

LUMORA_AVX2 int BlendRow8(std::uint32_t* out, const std::uint32_t* source, int count, const Factors& factors) {
  const bool modulate = !factors.One();
  const __m256i factorLanes = FactorLanes8(factors);
  int i = 0;
  for (; i + 8 <= count; i += 8)
    Blend8(out + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)), modulate, factorLanes);
  return i;
}

LUMORA_AVX2 int BilinearRow8(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u,
                             std::int32_t v, std::int32_t du, std::int32_t dv, const Factors& factors) {
  const std::int32_t half = 1 << (kTexelBits - 1);
  __m256i us = Ramp8(u - half, du), vs = Ramp8(v - half, dv);
  const __m256i stepU = _mm256_set1_epi32(8 * du), stepV = _mm256_set1_epi32(8 * dv);
  const __m256i strideLanes = _mm256_set1_epi32(sampler.stride << 16 | 1);
  const __m256i weightMask = _mm256_set1_epi32(0xff);
  const __m256i full = _mm256_set1_epi16(256);
  const __m256i zero = _mm256_setzero_si256();
  const bool modulate = !factors.One();
  const __m256i factorLanes = FactorLanes8(factors);
  const std::uint32_t* base = sampler.argb;
  const std::ptrdiff_t stride = sampler.stride;
  alignas(32) std::int32_t index[8];
  int i = 0;
  for (; i + 8 <= count; i += 8, us = _mm256_add_epi32(us, stepU), vs = _mm256_add_epi32(vs, stepV)) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), Indices8(us, vs, strideLanes));
    const std::uint32_t* p[8];
    for (int k = 0; k < 8; ++k) p[k] = base + index[k];
    // Lane halves hold pixels 0-3 and 4-7; the shuffles keep that order.
    const __m256 top0 = _mm256_castsi256_ps(_mm256_set_m128i(Pairs(p[4], p[5]), Pairs(p[0], p[1])));
    const __m256 top1 = _mm256_castsi256_ps(_mm256_set_m128i(Pairs(p[6], p[7]), Pairs(p[2], p[3])));
    const __m256 bottom0 = _mm256_castsi256_ps(
        _mm256_set_m128i(Pairs(p[4] + stride, p[5] + stride), Pairs(p[0] + stride, p[1] + stride)));
    const __m256 bottom1 = _mm256_castsi256_ps(
        _mm256_set_m128i(Pairs(p[6] + stride, p[7] + stride), Pairs(p[2] + stride, p[3] + stride)));
    const __m256i p00 = _mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i p01 = _mm256_castps_si256(_mm256_shuffle_ps(top0, top1, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i p10 = _mm256_castps_si256(_mm256_shuffle_ps(bottom0, bottom1, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i p11 = _mm256_castps_si256(_mm256_shuffle_ps(bottom0, bottom1, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i any = _mm256_or_si256(_mm256_or_si256(p00, p01), _mm256_or_si256(p10, p11));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(any, zero)) == -1) continue;  // clear all over
    const __m256i same = _mm256_and_si256(_mm256_cmpeq_epi32(p00, p01),
                                          _mm256_and_si256(_mm256_cmpeq_epi32(p00, p10), _mm256_cmpeq_epi32(p00, p11)));
    if (_mm256_movemask_epi8(same) == -1) {  // flat: nothing to mix
      Blend8(out + i, p00, modulate, factorLanes);
      continue;
    }
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(us, kTexelBits - 8), weightMask);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vs, kTexelBits - 8), weightMask);
    fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    const __m256i gx = _mm256_sub_epi16(full, fx), gy = _mm256_sub_epi16(full, fy);
    Blend8(out + i, Mix8(Mix8(p00, p01, fx, gx), Mix8(p10, p11, fx, gx), fy, gy), modulate, factorLanes);
  }
  return i;
}

LUMORA_AVX2 int NearestRow8(std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u, std::int32_t v,
                            std::int32_t du, std::int32_t dv, const Factors& factors) {
  __m256i us = Ramp8(u, du), vs = Ramp8(v, dv);
  const __m256i stepU = _mm256_set1_epi32(8 * du), stepV = _mm256_set1_epi32(8 * dv);
  const __m256i strideLanes = _mm256_set1_epi32(sampler.stride << 16 | 1);
  const bool modulate = !factors.One();
  const __m256i factorLanes = FactorLanes8(factors);
  const int* base = reinterpret_cast<const int*>(sampler.argb);
  int i = 0;
  for (; i + 8 <= count; i += 8, us = _mm256_add_epi32(us, stepU), vs = _mm256_add_epi32(vs, stepV))
    Blend8(out + i, _mm256_i32gather_epi32(base, Indices8(us, vs, strideLanes), 4), modulate, factorLanes);
  return i;
}
#else
bool HasAvx2() { return false; }
int BlendRow8(std::uint32_t*, const std::uint32_t*, int, const Factors&) { return 0; }
int BilinearRow8(std::uint32_t*, int, const Sampler&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 const Factors&) { return 0; }
int NearestRow8(std::uint32_t*, int, const Sampler&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                const Factors&) { return 0; }
#endif

void FillSpan(Sampling sampling, std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u,
              std::int32_t v, std::int32_t du, std::int32_t dv, const Factors& factors) {
  switch (sampling) {
    case Sampling::None:
      BlendRow(out, count, factors, [](int) { return 0xffffffffu; });
      return;
    case Sampling::Nearest: {
      // An unturned copy at its own size reads a texture row as it is.
      if (du == (1 << kTexelBits) && dv == 0) {
        const std::int32_t x = u >> kTexelBits, y = v >> kTexelBits;
        if (x >= 0 && x + count - 1 <= sampler.maxX && y >= 0 && y <= sampler.maxY) {
          const std::uint32_t* row = sampler.argb + static_cast<std::ptrdiff_t>(y) * sampler.stride + x;
          const int done = HasAvx2() ? BlendRow8(out, row, count, factors) : 0;
          BlendRow(out + done, row + done, count - done, factors);
          return;
        }
      }
      int done = 0;
#if defined(__SSE2__)
      // The framing copy repeats the edge, so a read one past it is a clamped read.
      if (StaysInside(u, v, du, dv, count, sampler.maxX + 1, sampler.maxY + 1, 0)) {
        done = HasAvx2() ? NearestRow8(out, count, sampler, u, v, du, dv, factors) : 0;
        done += NearestRow4(out + done, count - done, sampler, u + done * du, v + done * dv, du, dv, factors);
      }
#endif
      u += done * du;
      v += done * dv;
      BlendRow(out + done, count - done, factors, [&](int i) { return sampler.Nearest(u + i * du, v + i * dv); });
      return;
    }
    case Sampling::Bilinear: {
      int done = 0;
#if defined(__SSE2__)
      if (StaysInside(u, v, du, dv, count, sampler.maxX, sampler.maxY, 1 << (kTexelBits - 1))) {
        done = HasAvx2() ? BilinearRow8(out, count, sampler, u, v, du, dv, factors) : 0;
        done += BilinearRow4(out + done, count - done, sampler, u + done * du, v + done * dv, du, dv, factors);
      }
#endif
      u += done * du;
      v += done * dv;
      BlendRow(out + done, count - done, factors, [&](int i) { return sampler.Bilinear(u + i * du, v + i * dv); });
      return;
    }
  }
}

// Colours that differ between corners (gradients): interpolated per pixel.
void FillSpanVarying(Sampling sampling, std::uint32_t* out, int count, const Sampler& sampler, std::int32_t u,
                     std::int32_t v, std::int32_t du, std::int32_t dv, const Plane (&colour)[4], double x,
                     double y) {
  for (int i = 0; i < count; ++i, u += du, v += dv, x += 1.0) {
    std::uint32_t source = 0xffffffffu;
    if (sampling == Sampling::Nearest)
      source = sampler.Nearest(u, v);
    else if (sampling == Sampling::Bilinear)
      source = sampler.Bilinear(u, v);
    const double a = std::clamp(colour[3].At(x, y), 0.0, 255.0);
    const auto factor = [&](double c) {
      return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 255.0) * a * 256.0 / (255.0 * 255.0)));
    };
    Factors m;
    m.r = factor(colour[0].At(x, y));
    m.g = factor(colour[1].At(x, y));
    m.b = factor(colour[2].At(x, y));
    m.a = static_cast<std::uint32_t>(std::lround(a * 256.0 / 255.0));
    Blend(out[i], Modulate(source, m));
  }
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Near(double value, double target) { return std::fabs(value - target) < 1e-4; }

// Draws the convex polygon of `n` (3 or 4) corners; the texture mapping and
// colours come from the first three (a quad is mapped affinely).
void DrawConvex(const SoftwareRasterizer::Target& target, const GeometryBatch::Pixels& texture,
                const SDL_Vertex* const* in, int n) {
  Corner c[4];
  for (int i = 0; i < n; ++i) {
    const SDL_Vertex& v = *in[i];
    if (!(std::fabs(v.position.x) < kFarthest) || !(std::fabs(v.position.y) < kFarthest)) return;
    c[i] = {std::llround(v.position.x * kSubpixel), std::llround(v.position.y * kSubpixel),
            static_cast<double>(v.tex_coord.x) * texture.width, static_cast<double>(v.tex_coord.y) * texture.height,
            double(v.color.r), double(v.color.g), double(v.color.b), double(v.color.a)};
  }
  std::int64_t area = 0;  // twice the signed area
  for (int i = 0; i < n; ++i) area += c[i].x * c[(i + 1) % n].y - c[(i + 1) % n].x * c[i].y;
  if (area == 0) return;
  if (area < 0) std::reverse(c + 1, c + n);  // keeps c[0], turns the others around

  std::int64_t minY = c[0].y, maxY = c[0].y, minX = c[0].x, maxX = c[0].x;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, c[i].y);
    maxY = std::max(maxY, c[i].y);
    minX = std::min(minX, c[i].x);
    maxX = std::max(maxX, c[i].x);
  }
  const int y0 = static_cast<int>(std::max<std::int64_t>(target.clipY0, minY >> kSubpixelBits));
  const int y1 = static_cast<int>(std::min<std::int64_t>(target.clipY1, (maxY >> kSubpixelBits) + 1));
  const int x0 = static_cast<int>(std::max<std::int64_t>(target.clipX0, minX >> kSubpixelBits));
  const int x1 = static_cast<int>(std::min<std::int64_t>(target.clipX1, (maxX >> kSubpixelBits) + 1));
  if (y0 >= y1 || x0 >= x1) return;

  const SDL_Vertex& v0 = *in[0];
  bool uniform = true;
  for (int i = 1; i < n; ++i) uniform = uniform && SameColor(v0.color, in[i]->color);
  if (uniform && v0.color.a == 0) return;

  Edge edges[4];
  for (int i = 0; i < n; ++i) edges[i] = EdgeFrom(c[i], c[(i + 1) % n]);
  // The planes through the first three corners (whatever order they now have).
  const Corner (&first)[3] = reinterpret_cast<const Corner (&)[3]>(c);
  const bool textured = texture.argb && texture.width > 0 && texture.height > 0;
  Sampler sampler;
  Plane u, v;
  Sampling sampling = Sampling::None;
  if (textured) {
    sampler = {texture.argb, texture.stride, texture.width - 1, texture.height - 1};
    u = PlaneThrough(first, &Corner::u);
    v = PlaneThrough(first, &Corner::v);
    sampling = texture.bilinear ? Sampling::Bilinear : Sampling::Nearest;
    // Every pixel centre on a texture pixel centre (an unturned copy at its
    // own size, mirrored or not): bilinear sampling would give the pixel itself.
    if (sampling == Sampling::Bilinear && Near(std::fabs(u.dx), 1) && Near(u.dy, 0) && Near(v.dx, 0) &&
        Near(std::fabs(v.dy), 1)) {
      const double cu = u.At(x0 + 0.5, y0 + 0.5), cv = v.At(x0 + 0.5, y0 + 0.5);
      if (Near(cu - std::floor(cu), 0.5) && Near(cv - std::floor(cv), 0.5)) {
        sampling = Sampling::Nearest;
        // Land exactly on the centres, whatever the rounding.
        u.at = std::floor(cu) + 0.5 - u.dx * (x0 + 0.5) - u.dy * (y0 + 0.5);
        v.at = std::floor(cv) + 0.5 - v.dx * (x0 + 0.5) - v.dy * (y0 + 0.5);
      }
    }
  }
  const std::int32_t du = ToFixed(u.dx), dv = ToFixed(v.dx);

  Plane colour[4];
  Factors factors;
  if (uniform) {
    const SDL_Color k = v0.color;
    const auto factor = [&](Uint8 ch) {
      return static_cast<std::uint32_t>((ch * k.a * 256 + 255 * 255 / 2) / (255 * 255));
    };
    factors.r = factor(k.r);
    factors.g = factor(k.g);
    factors.b = factor(k.b);
    factors.a = (k.a * 256u + 127u) / 255u;
  } else {
    colour[0] = PlaneThrough(first, &Corner::r);
    colour[1] = PlaneThrough(first, &Corner::g);
    colour[2] = PlaneThrough(first, &Corner::b);
    colour[3] = PlaneThrough(first, &Corner::a);
  }

  for (int i = 0; i < n; ++i) edges[i].Start(y0);
  for (int y = y0; y < y1; ++y) {
    const Span span = RowSpan(edges, n, y, x0, x1);
    for (int i = 0; i < n; ++i) edges[i].Next();
    if (span.x0 >= span.x1) continue;
    const double cx = span.x0 + 0.5, cy = y + 0.5;
    const std::int32_t su = ToFixed(u.At(cx, cy)), sv = ToFixed(v.At(cx, cy));
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + span.x0;
    const int count = span.x1 - span.x0;
    if (uniform)
      FillSpan(sampling, out, count, sampler, su, sv, du, dv, factors);
    else
      FillSpanVarying(sampling, out, count, sampler, su, sv, du, dv, colour, cx, cy);
  }
}

// Triangles (a, b, c) then (a, c, d) of one colour whose texture mapping
// agrees (a quad as sprites and UI rectangles send it, turned or not) and
// that make a convex quad are drawn as that quad: the same pixels, half the
// per-row work.
bool FormQuad(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d) {
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
  const SDL_Vertex* q[4] = {&a, &b, &c, &d};
  double sign = 0;
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint p = q[i]->position, r = q[(i + 1) % 4]->position, t = q[(i + 2) % 4]->position;
    const double cross = double(r.x - p.x) * (t.y - r.y) - double(r.y - p.y) * (t.x - r.x);
    if (cross == 0 || (sign != 0 && (cross > 0) != (sign > 0))) return false;
    sign = cross;
  }
  // d's texture coordinate must be where the plane through a, b, c puts it:
  // d = a + s (b - a) + t (c - a) in positions and texture coordinates alike.
  const double bx = b.position.x - a.position.x, by = b.position.y - a.position.y;
  const double cx = c.position.x - a.position.x, cy = c.position.y - a.position.y;
  const double dx = d.position.x - a.position.x, dy = d.position.y - a.position.y;
  const double det = bx * cy - cx * by;
  if (det == 0) return false;
  const double s = (dx * cy - cx * dy) / det, t = (bx * dy - dx * by) / det;
  const double u = a.tex_coord.x + s * (b.tex_coord.x - a.tex_coord.x) + t * (c.tex_coord.x - a.tex_coord.x);
  const double v = a.tex_coord.y + s * (b.tex_coord.y - a.tex_coord.y) + t * (c.tex_coord.y - a.tex_coord.y);
  return std::fabs(u - d.tex_coord.x) < 1e-5 && std::fabs(v - d.tex_coord.y) < 1e-5;
}

}  // namespace

void SoftwareRasterizer::DrawTriangles(const Target& target, const GeometryBatch::Pixels& texture,
                                       const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                       int indexCount) {
  if (!target.pixels || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return;
  const auto valid = [vertexCount](const int* t) {
    return t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && t[0] < vertexCount && t[1] < vertexCount && t[2] < vertexCount;
  };
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const int* t = indices + i;
    if (!valid(t)) continue;
    if (i + 5 < indexCount && valid(t + 3) && t[3] == t[0] && t[4] == t[2] &&
        FormQuad(vertices[t[0]], vertices[t[1]], vertices[t[2]], vertices[t[5]])) {
      const SDL_Vertex* quad[4] = {&vertices[t[0]], &vertices[t[1]], &vertices[t[2]], &vertices[t[5]]};
      DrawConvex(target, texture, quad, 4);
      i += 3;
      continue;
    }
    const SDL_Vertex* triangle[3] = {&vertices[t[0]], &vertices[t[1]], &vertices[t[2]]};
    DrawConvex(target, texture, triangle, 3);
  }
}

}  // namespace engine
