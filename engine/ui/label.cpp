/*
 * Turns a string into one textured quad and maps screen points back to the links in it. Markup is
 * parsed first, then Rendered makes or reuses the texture, and TextQuad places it in the
 * rectangle; drawing, the preferred height and the link hit test share these steps, so they agree
 * on where the text is. Sizes are worked out in pixels and divided by the canvas scale to return
 * to canvas units. The hit test reads _renderedText and _cachedFor, so it must call Rendered
 * before using them.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_pointer_math.h"
#include "engine/core/utf16.h"

namespace engine {
namespace {
// The anchors run row by row in threes, so the remainder gives the column and the quotient the
// row: LowerCenter is 7, 7 % 3 = 1 (center) and 7 / 3 = 2 (lower).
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

// The flag, not the pointer, decides: a font set to null stays null and draws nothing instead of
// falling back to the default.
const std::shared_ptr<Font>& Label::GetFont() const { return _fontSet ? _font : Font::Default(); }

float Label::PixelScale() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.f;
}

// Returns 0 for no wrapping. The small addition before the floor absorbs float error, so a width
// of 99.9995 counts as 100 pixels and not 99.
int Label::WrapWidthPixels(float scale) const {
  const RectTransform* rt = GetRectTransform();
  if (!_wrap || !rt) return 0;
  const float width = rt->Size().x * scale;
  // Below one pixel every word would get a line of its own: treat as unset.
  return width >= 1.f ? static_cast<int>(std::floor(width + 1e-3f)) : 0;
}

const std::shared_ptr<Texture2D>& Label::Rendered(float scale) {
  const std::shared_ptr<Font>& font = GetFont();
  const int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * scale)));
  const int wrapWidth = WrapWidthPixels(scale);
  const HorizontalAlign align = HorizontalOf(_alignment);
  // _cached is tested rather than _texture, because a null texture is a valid result for empty
  // text and is kept as well.
  if (_cached && _cachedFor.pixelSize == pixelSize && _cachedFor.wrapWidth == wrapWidth &&
      _cachedFor.align == align && _cachedFor.font == font.get() && _cachedFor.text == _text)
    return _texture;
  CacheKey key{_text, pixelSize, wrapWidth, align, font.get()};
  // Text with links is broken into lines here, so the hit test can follow.
  ParseMarkup();
  const bool linked = !_links.empty();
  // Linked text gets its line breaks here, which is why Render is then given a wrap width of 0: a
  // second wrapping could move characters away from where the hit test looks.
  _renderedText = linked && font ? RichText::BreakLines(*font, _shown, pixelSize, wrapWidth) : _shown;
  _texture = font && !_renderedText.empty()
                 ? font->Render(_renderedText, key.pixelSize, linked ? 0 : key.wrapWidth, key.align)
                 : nullptr;
  if (font && !_renderedText.empty()) ++_renderCount;
  _cachedFor = std::move(key);
  _cached = true;
  return _texture;
}

float Label::PreferredWidth() {
  const std::shared_ptr<Font>& font = GetFont();
  // ShownText() also fills _shown, which the measurement below reads, so this call has to come
  // first.
  if (!font || ShownText().empty()) return 0.f;
  const float scale = PixelScale();
  return font->Measure(_shown, static_cast<int>(std::lround(_fontSize * scale))).x / scale;
}

float Label::PreferredHeight() {
  const float scale = PixelScale();
  const std::shared_ptr<Texture2D>& texture = Rendered(scale);
  return texture ? texture->Height() / scale : 0.f;
}

void Label::PopulateMesh(UiMesh& mesh) {
  mesh.Clear();
  const RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const float scale = PixelScale();
  const std::shared_ptr<Texture2D>& texture = Rendered(scale);
  if (!texture) return;
  mesh.texture = texture;
  mesh.AddQuad(TextQuad(rt->LocalRect(), *texture, scale), {0.f, 0.f, 1.f, 1.f}, VertexColor());
}

// The result's origin is the lower-left corner with y upwards. Text larger than the rectangle
// gives a negative offset: 30 high in a rectangle of 20, it starts 5 below the bottom when
// middle-aligned and 10 below when upper-aligned.
engine::Rect Label::TextQuad(const engine::Rect& rect, const Texture2D& texture, float scale) const {
  const float width = texture.Width() / scale, height = texture.Height() / scale;
  float x = rect.x, y = rect.y;
  switch (HorizontalOf(_alignment)) {
    case HorizontalAlign::Center: x += (rect.width - width) / 2.f; break;
    case HorizontalAlign::Right: x += rect.width - width; break;
    case HorizontalAlign::Left: break;
  }
  switch (RowOf(_alignment)) {
    case 0: y += rect.height - height; break;
    case 1: y += (rect.height - height) / 2.f; break;
    default: break;
  }
  // Whole pixels from the pivot keep unscaled glyphs sharp.
  x = std::round(x * scale) / scale;
  y = std::round(y * scale) / scale;
  return {x, y, width, height};
}

void Label::ParseMarkup() {
  // _parsed is needed besides the comparison, since an empty text equals the initial _parsedFrom
  // before anything was parsed.
  if (_parsed && _parsedFrom == _text) return;
  RichText::ParseLinks(_text, _shown, _links);
  _parsedFrom = _text;
  _parsed = true;
}

const std::vector<TextLink>& Label::Links() {
  ParseMarkup();
  return _links;
}

const std::string& Label::ShownText() {
  ParseMarkup();
  return _shown;
}

int Label::FindIntersectingLink(Vector2 screenPoint) {
  const RectTransform* rt = GetRectTransform();
  const std::shared_ptr<Font>& font = GetFont();
  if (!rt || !font || Links().empty()) return -1;
  const float scale = PixelScale();
  const std::shared_ptr<Texture2D>& texture = Rendered(scale);
  const std::optional<Vector2> local = ScreenToUiLocal(*GetGameObject(), screenPoint);
  if (!texture || !local) return -1;
  // The point in the rendered text's pixels, rows from the top.
  const engine::Rect quad = TextQuad(rt->LocalRect(), *texture, scale);
  const float px = (local->x - quad.x) * scale;
  // Flips y to count down from the top: with scale 2, a quad from 10 to 30 and a point at 25, this
  // is (30 - 25) * 2 = 10 pixels.
  const float fromTop = (quad.y + quad.height - local->y) * scale;
  if (px < 0.f || fromTop < 0.f || px >= texture->Width() || fromTop >= texture->Height()) return -1;

  // The size Rendered actually used, already raised to at least 1, so the measurements match the
  // texture.
  const int pixelSize = _cachedFor.pixelSize;
  const int lineHeight = font->LineHeight(pixelSize);
  if (lineHeight <= 0) return -1;
  const std::string_view rendered = _renderedText;
  int row = static_cast<int>(fromTop / static_cast<float>(lineHeight));
  std::size_t lineStart = 0;
  for (; row > 0; --row) {
    const std::size_t next = rendered.find('\n', lineStart);
    if (next == std::string_view::npos) break;  // the last line's descent
    lineStart = next + 1;
  }
  // On the last line find returns npos; the count is then larger than what remains, and substr
  // stops at the end of the text.
  const std::string_view line = rendered.substr(lineStart, rendered.find('\n', lineStart) - lineStart);
  const float lineWidth = font->Measure(line, pixelSize).x;
  float left = 0.f;
  // A line narrower than the texture is shifted inside it: 61 pixels in a texture of 100 start at
  // floor(19.5) = 19 when centred.
  if (_cachedFor.align == HorizontalAlign::Center) left = std::floor((texture->Width() - lineWidth) / 2.f);
  if (_cachedFor.align == HorizontalAlign::Right) left = texture->Width() - lineWidth;
  const float x = px - left;
  if (x < 0.f || x >= lineWidth) return -1;
  // The character whose advance holds x.
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t next = at + Utf8CharacterBytes(line, at);
    // Measures the whole prefix from the line's start each time. With prefix widths 8, 15 and 22,
    // x = 10 stops at the second character, and `at` stays on its first byte.
    if (font->Measure(line.substr(0, next), pixelSize).x > x) break;
    at = next;
  }
  // An offset into the whole rendered text, compared below with link ranges whose end is
  // exclusive; both must count bytes alike, so line breaking may not shift them.
  const std::size_t byte = lineStart + at;
  for (std::size_t i = 0; i < _links.size(); ++i)
    if (byte >= _links[i].begin && byte < _links[i].end) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
