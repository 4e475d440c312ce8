/*
 * Turns a label's text into a textured quad. Rendered makes the texture at the canvas's pixel
 * scale and keeps it until one of its inputs changes; PopulateMesh and PreferredHeight both go
 * through it, so they share one rendering. Sizes are multiplied by the scale on the way to the
 * font and divided by it on the way back to layout units.
 */
#include "engine/label.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/texture_2d.h"
#include "engine/ui_mesh.h"

namespace engine {
namespace {
// Relies on the anchors being numbered row by row, three to a row: 5 gives 5 % 3 = 2, right, and 5
// / 3 = 1, middle.
HorizontalAlign HorizontalOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 1: return HorizontalAlign::Center;
    case 2: return HorizontalAlign::Right;
    default: return HorizontalAlign::Left;
  }
}
// 0 upper, 1 middle, 2 lower.
int RowOf(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }
}  // namespace

// A font that was set wins even when it is null, so callers must test the result.
const std::shared_ptr<Font>& Label::GetFont() const { return _fontSet ? _font : Font::Default(); }

float Label::PixelScale() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.f;
}

int Label::WrapWidthPixels(float scale) const {
  const RectTransform* rt = GetRectTransform();
  if (!_wrap || !rt) return 0;
  const float width = rt->Size().x * scale;
  // Below one pixel every word would get a line of its own: treat as unset.
  return width >= 1.f ? static_cast<int>(std::floor(width + 1e-3f)) : 0;
}

const std::shared_ptr<Texture2D>& Label::Rendered(float scale) {
  const std::shared_ptr<Font>& font = GetFont();
  // The key holds everything passed to Render. A new input to rendering must be added here too, or
  // a stale texture would be returned.
  CacheKey key{_text, static_cast<int>(std::lround(_fontSize * scale)), WrapWidthPixels(scale),
               HorizontalOf(_alignment), font.get()};
  if (key.pixelSize < 1) key.pixelSize = 1;
  // The separate flag lets a null texture, as for empty text, count as a cached result.
  if (_cached && key == _cachedFor) return _texture;
  _texture = font && !_text.empty() ? font->Render(_text, key.pixelSize, key.wrapWidth, key.align) : nullptr;
  if (font && !_text.empty()) ++_renderCount;
  _cachedFor = std::move(key);
  _cached = true;
  return _texture;
}

float Label::PreferredWidth() {
  const std::shared_ptr<Font>& font = GetFont();
  if (!font || _text.empty()) return 0.f;
  const float scale = PixelScale();
  // No wrap width is passed, so this is the width wanted before wrapping, whereas PreferredHeight
  // depends on the current wrap width.
  return font->Measure(_text, static_cast<int>(std::lround(_fontSize * scale))).x / scale;
}

float Label::PreferredHeight() {
  const float scale = PixelScale();
  const std::shared_ptr<Texture2D>& texture = Rendered(scale);
  return texture ? texture->Height() / scale : 0.f;
}

void Label::PopulateMesh(UiMesh& mesh) {
  // Cleared before the early returns, so a label with nothing to show leaves no old quad behind.
  mesh.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const float scale = PixelScale();
  const std::shared_ptr<Texture2D>& texture = Rendered(scale);
  if (!texture) return;
  const engine::Rect rect = rt->LocalRect();
  const float width = texture->Width() / scale, height = texture->Height() / scale;
  float x = rect.x, y = rect.y;
  switch (HorizontalOf(_alignment)) {
    case HorizontalAlign::Center: x += (rect.width - width) / 2.f; break;
    case HorizontalAlign::Right: x += rect.width - width; break;
    case HorizontalAlign::Left: break;
  }
  // The rectangle's y grows upwards. With y -50, height 100 and a text height of 20, upper text
  // starts at 30, middle at -10 and lower at -50.
  switch (RowOf(_alignment)) {
    case 0: y += rect.height - height; break;
    case 1: y += (rect.height - height) / 2.f; break;
    default: break;
  }
  // Whole pixels from the pivot keep unscaled glyphs sharp.
  x = std::round(x * scale) / scale;
  // At scale 2, 10.3 becomes 20.6 pixels, rounds to 21 and comes back as 10.5.
  y = std::round(y * scale) / scale;
  mesh.texture = texture;
  mesh.AddQuad({x, y, width, height}, {0.f, 0.f, 1.f, 1.f}, VertexColor());
}

}  // namespace engine
