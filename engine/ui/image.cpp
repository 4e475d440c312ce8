#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

Vector2 OriginDirection(int origin) {
  switch (static_cast<FillOrigin360>(origin)) {
    case FillOrigin360::Right: return {1.f, 0.f};
    case FillOrigin360::Top: return {0.f, 1.f};
    case FillOrigin360::Left: return {-1.f, 0.f};
    case FillOrigin360::Bottom:
    default: return {0.f, -1.f};
  }
}

// `o` turned by `angle`, clockwise on the y-up screen when `clockwise`.
Vector2 Turn(Vector2 o, float angle, bool clockwise) {
  const float cs = std::cos(angle), sn = clockwise ? -std::sin(angle) : std::sin(angle);
  return {o.x * cs - o.y * sn, o.x * sn + o.y * cs};
}

// The angle from `o` round to `v` in the fill's sense, in [0, 2 pi).
float SweepTo(Vector2 o, Vector2 v, bool clockwise) {
  float angle = std::atan2(o.x * v.y - o.y * v.x, o.x * v.x + o.y * v.y);
  if (clockwise) angle = -angle;
  if (angle < 0.f) angle += kTwoPi;
  return angle;
}

// Where the ray from the unit square's centre along `d` leaves the square.
Vector2 OnSquare(Vector2 d) {
  const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
  return {0.5f + 0.5f * d.x / reach, 0.5f + 0.5f * d.y / reach};
}
}  // namespace

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

void Image::SetNativeSize() {
  const std::shared_ptr<engine::Sprite>& sprite = ActiveSprite();
  RectTransform* rt = GetRectTransform();
  if (!sprite || !rt || sprite->PixelsPerUnit() <= 0.f) return;
  const float unitsPerPixel = engine::Sprite::kDefaultPixelsPerUnit / sprite->PixelsPerUnit();
  rt->SetSize({sprite->TextureRect().width * unitsPerPixel, sprite->TextureRect().height * unitsPerPixel});
}

void Image::PopulateMesh(UiMesh& mesh) {
  mesh.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const engine::Rect rect = rt->LocalRect();
  engine::Rect uv{0.f, 0.f, 1.f, 1.f};
  if (const std::shared_ptr<engine::Sprite>& sprite = ActiveSprite(); sprite && sprite->Texture()) {
    const Texture2D& texture = *sprite->Texture();
    if (texture.Width() > 0 && texture.Height() > 0) {
      mesh.texture = sprite->Texture();
      const engine::Rect& r = sprite->TextureRect();
      uv = {r.x / texture.Width(), r.y / texture.Height(), r.width / texture.Width(), r.height / texture.Height()};
    }
  }
  const Color color = VertexColor();
  // A point of the rectangle given over 0..1 of its width and height.
  auto vertex = [&](Vector2 n) {
    return UiVertex{{rect.x + n.x * rect.width, rect.y + n.y * rect.height},
                    color,
                    {uv.x + n.x * uv.width, uv.y + n.y * uv.height}};
  };

  if (_type == ImageType::Simple || _fillAmount >= 1.f) {
    mesh.AddQuad(rect, uv, color);
    return;
  }
  if (_fillAmount <= 0.f) return;

  if (_fillMethod != FillMethod::Radial360) {
    const bool horizontal = _fillMethod == FillMethod::Horizontal;
    const float from = _fillOrigin == 1 ? 1.f - _fillAmount : 0.f;
    engine::Rect part, partUv;
    if (horizontal) {
      part = {rect.x + from * rect.width, rect.y, _fillAmount * rect.width, rect.height};
      partUv = {uv.x + from * uv.width, uv.y, _fillAmount * uv.width, uv.height};
    } else {
      part = {rect.x, rect.y + from * rect.height, rect.width, _fillAmount * rect.height};
      partUv = {uv.x, uv.y + from * uv.height, uv.width, _fillAmount * uv.height};
    }
    mesh.AddQuad(part, partUv, color);
    return;
  }

  // Radial: a fan around the centre through the boundary points the sweep
  // passes (its start, the corners inside it, its end).
  const Vector2 origin = OriginDirection(_fillOrigin);
  const float sweep = _fillAmount * kTwoPi;
  // At most the start, four corners and the end: kept on the stack, as this runs every frame.
  std::array<std::pair<float, Vector2>, 6> rim;
  std::size_t points = 0;
  rim[points++] = {0.f, OnSquare(origin)};
  for (Vector2 corner : {Vector2{1, 1}, Vector2{1, -1}, Vector2{-1, -1}, Vector2{-1, 1}}) {
    const float at = SweepTo(origin, corner, _fillClockwise);
    if (at > 0.f && at < sweep) rim[points++] = {at, OnSquare(corner)};
  }
  rim[points++] = {sweep, OnSquare(Turn(origin, sweep, _fillClockwise))};
  std::sort(rim.begin(), rim.begin() + points, [](const auto& a, const auto& b) { return a.first < b.first; });

  mesh.vertices.push_back(vertex({0.5f, 0.5f}));
  for (std::size_t i = 0; i < points; ++i) mesh.vertices.push_back(vertex(rim[i].second));
  for (int i = 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i)
    mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
}

}  // namespace engine
