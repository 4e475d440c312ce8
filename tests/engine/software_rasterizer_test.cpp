#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/geometry_batch.h"
#include "engine/render/software_rasterizer.h"

namespace {

using engine::GeometryBatch;
using engine::SoftwareRasterizer;

constexpr int kSize = 64;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0u);
  SoftwareRasterizer::Target Target() { return {pixels.data(), kSize, 0, 0, kSize, kSize}; }
};

// Whether pixel (x, y)'s centre lies strictly inside (+1), strictly outside
// (-1) or on the edge (0) of the convex polygon `corners`.
int Side(const std::vector<SDL_FPoint>& corners, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  double sign = 0;
  bool onEdge = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const SDL_FPoint a = corners[i], b = corners[(i + 1) % corners.size()];
    const double cross = (double(b.x) - a.x) * (py - a.y) - (double(b.y) - a.y) * (px - a.x);
    if (std::fabs(cross) < 1e-9) {
      onEdge = true;
      continue;
    }
    if (sign != 0 && (cross > 0) != (sign > 0)) return -1;
    sign = cross;
  }
  return onEdge ? 0 : 1;
}

// A fan of triangles from a centre point over a convex polygon: drawn one
// triangle per call, every pixel must be covered at most once, every centre
// strictly inside covered, none outside; drawn in one call (where pairs are
// filled as quads) the same pixels.
TEST(SoftwareRasterizerTest, TrianglesSharingEdgesCoverEachPixelExactlyOnce) {
  struct Case {
    const char* what;
    SDL_FPoint centre;
    std::vector<SDL_FPoint> corners;
  };
  const Case cases[] = {
      {"a square on half pixels (centres on its edges)", {32.f, 32.f}, {{8.5f, 8.5f}, {56.5f, 8.5f}, {56.5f, 56.5f}, {8.5f, 56.5f}}},
      {"a turned square", {30.f, 31.f}, {{30.f, 4.3f}, {57.7f, 31.f}, {30.f, 58.7f}, {2.3f, 31.f}}},
      {"a hexagon", {31.3f, 29.9f}, {{50.f, 30.f}, {40.f, 47.f}, {21.f, 47.f}, {11.f, 30.f}, {21.f, 13.f}, {40.f, 13.f}}},
      {"thin slivers past the edges", {31.f, 31.f}, {{-5.f, 30.f}, {70.f, 30.7f}, {70.f, 31.9f}, {-5.f, 32.2f}}},
  };
  for (const Case& c : cases) {
    std::vector<SDL_Vertex> vertices{{c.centre, {255, 255, 255, 255}, {0, 0}}};
    for (const SDL_FPoint& p : c.corners) vertices.push_back({p, {255, 255, 255, 255}, {0, 0}});
    std::vector<int> indices;
    const int n = static_cast<int>(c.corners.size());
    for (int k = 0; k < n; ++k) indices.insert(indices.end(), {0, 1 + k, 1 + (k + 1) % n});

    std::vector<int> covered(kSize * kSize, 0);
    for (int k = 0; k < n; ++k) {
      Canvas canvas;
      SoftwareRasterizer::DrawTriangles(canvas.Target(), {}, vertices.data(), static_cast<int>(vertices.size()),
                                        indices.data() + 3 * k, 3);
      for (int i = 0; i < kSize * kSize; ++i) covered[i] += canvas.pixels[i] != 0;
    }
    Canvas whole;
    SoftwareRasterizer::DrawTriangles(whole.Target(), {}, vertices.data(), static_cast<int>(vertices.size()),
                                      indices.data(), static_cast<int>(indices.size()));
    int twice = 0, holes = 0, strays = 0, differ = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int count = covered[y * kSize + x];
        const int side = Side(c.corners, x, y);
        twice += count > 1;
        holes += side > 0 && count == 0;
        strays += side < 0 && count > 0;
        differ += (whole.pixels[y * kSize + x] != 0) != (count > 0);
      }
    EXPECT_EQ(twice, 0) << c.what;
    EXPECT_EQ(holes, 0) << c.what;
    EXPECT_EQ(strays, 0) << c.what;
    EXPECT_EQ(differ, 0) << c.what << ": one call differs from one triangle at a time";
  }
}

// Premultiplied copy of straight ARGB pixels with the one-pixel frame that
// repeats the edge (what the Renderer keeps for the filler).
std::vector<std::uint32_t> Framed(const std::vector<std::uint32_t>& argb, int width, int height) {
  const int stride = width + 2;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(stride) * (height + 2));
  for (int y = -1; y <= height; ++y)
    for (int x = -1; x <= width; ++x) {
      const std::uint32_t p = argb[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
      const std::uint32_t a = p >> 24;
      const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      out[(y + 1) * stride + x + 1] = a << 24 | times(p >> 16 & 0xff) << 16 | times(p >> 8 & 0xff) << 8 | times(p & 0xff);
    }
  return out;
}

int WorstChannel(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
  return worst;
}

// The blend SDL's blend mode means, in exact arithmetic: colour = source x
// tint x alpha + target x (1 - alpha), alpha likewise, alpha = source alpha x
// tint alpha.
std::uint32_t ExactBlend(std::uint32_t source, SDL_Color tint, std::uint32_t target) {
  const double a = (source >> 24) / 255.0 * tint.a / 255.0;
  const double mods[4] = {tint.b / 255.0, tint.g / 255.0, tint.r / 255.0, 1.0};
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const int shift = 8 * k;
    const double s = k == 3 ? 1.0 : (source >> shift & 0xff) / 255.0 * mods[k];
    const double d = (target >> shift & 0xff) / 255.0;
    out |= static_cast<std::uint32_t>(std::lround((s * a + d * (1 - a)) * 255)) << shift;
  }
  return out;
}

// An unturned copy at its own size, tinted and blended: within a step or two
// of the exact blend, and of what SDL's own software copy gives (SDL rounds
// a little further off). 37 pixels wide, so the vector steps and the pixels
// left after them are both compared.
TEST(SoftwareRasterizerTest, ACopyBlendsAndTintsAsSdlsBlendModeMeans) {
  constexpr int w = 37, h = 5, screenW = 48, screenH = 8;
  constexpr std::uint32_t kBackground = 0xff204060u;
  const std::uint32_t alphas[5] = {0, 64, 128, 200, 255};
  std::vector<std::uint32_t> argb(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      argb[y * w + x] = alphas[(x + y) % 5] << 24 | ((x * 37 + y * 11) & 255u) << 16 | ((x * 5 + y * 70) & 255u) << 8 |
                        ((x * 13) & 255u);
  const std::vector<std::uint32_t> framed = Framed(argb, w, h);
  const GeometryBatch::Pixels pixels{framed.data() + (w + 2) + 1, w, h, w + 2, true};

  const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 128, 0, 255}, {200, 255, 100, 128}};
  for (const SDL_Color& tint : tints) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, screenW, screenH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, kBackground);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_Rect dst{3, 2, w, h};
    SDL_RenderCopy(sdl, texture, nullptr, &dst);
    SDL_RenderFlush(sdl);

    std::vector<std::uint32_t> ours(screenW * screenH, kBackground);
    const SDL_Vertex quad[4] = {{{3.f, 2.f}, tint, {0.f, 0.f}},
                                {{3.f + w, 2.f}, tint, {1.f, 0.f}},
                                {{3.f + w, 2.f + h}, tint, {1.f, 1.f}},
                                {{3.f, 2.f + h}, tint, {0.f, 1.f}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SoftwareRasterizer::DrawTriangles({ours.data(), screenW, 0, 0, screenW, screenH}, pixels, quad, 4, indices, 6);

    int offExact = 0, offSdl = 0;
    for (int y = 0; y < screenH; ++y)
      for (int x = 0; x < screenW; ++x) {
        const bool inside = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h;
        const std::uint32_t exact = inside ? ExactBlend(argb[(y - 2) * w + x - 3], tint, kBackground) : kBackground;
        const std::uint32_t theirs = static_cast<const std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
        offExact = std::max(offExact, WorstChannel(exact, ours[y * screenW + x]));
        offSdl = std::max(offSdl, WorstChannel(theirs, ours[y * screenW + x]));
      }
    const std::string what = "tint " + std::to_string(tint.r) + ", " + std::to_string(tint.g) + ", " +
                             std::to_string(tint.b) + ", " + std::to_string(tint.a);
    EXPECT_LE(offExact, 1) << what;
    EXPECT_LE(offSdl, 3) << what;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
}

// A black | white texture stretched over 14 pixels: bilinear sampling mixes
// the two between their centres and keeps the edge colour beyond them;
// nearest sampling never mixes.
TEST(SoftwareRasterizerTest, StretchedBilinearTexturesMixNeighboursAndNearestOnesDoNot) {
  const std::vector<std::uint32_t> framed = Framed({0xff000000u, 0xffffffffu}, 2, 1);
  constexpr int width = 14;
  for (const bool bilinear : {true, false}) {
    const GeometryBatch::Pixels pixels{framed.data() + 4 + 1, 2, 1, 4, bilinear};
    std::vector<std::uint32_t> row(width, 0u);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex quad[4] = {{{0.f, 0.f}, white, {0.f, 0.f}},
                                {{float(width), 0.f}, white, {1.f, 0.f}},
                                {{float(width), 1.f}, white, {1.f, 1.f}},
                                {{0.f, 1.f}, white, {0.f, 1.f}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SoftwareRasterizer::DrawTriangles({row.data(), width, 0, 0, width, 1}, pixels, quad, 4, indices, 6);
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) * 2.0 / width;  // in texture pixels
      const double white = bilinear ? std::clamp(u - 0.5, 0.0, 1.0) : (u >= 1.0 ? 1.0 : 0.0);
      const int expected = static_cast<int>(std::lround(white * 255));
      EXPECT_NEAR(static_cast<int>(row[x] & 0xff), expected, 2) << (bilinear ? "bilinear" : "nearest") << ", pixel " << x;
      EXPECT_EQ(row[x] >> 24, 0xffu);
    }
  }
}

}  // namespace
