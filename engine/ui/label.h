#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/core/rect.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Texture2D;

// Where text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A line or block of UTF-8 text in the object's rectangle. FontSize is in
// canvas units; the text is rendered at FontSize * the canvas's scale factor
// pixels so it stays sharp. With Wrap (the default) lines break between
// words to fit the rectangle's width; text taller than the rectangle runs
// over it (nothing is cut off).
//
// The rendered text is kept and made again only when what it depends on
// changes: the text, the size in pixels, the wrap width, the alignment or the
// font. It is rendered white and tinted when drawn, so colour and alpha
// changes (fades, text colour switches) cost nothing.
//
// Links: text with link markup (see RichText) shows without the tags, and
// FindIntersectingLink tells which link lies under a screen point. Such a
// text is broken into lines by RichText::BreakLines, so the hit test knows
// where every character went.
class Label : public Graphic {
 public:
  static constexpr int kDefaultFontSize = 14;

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap) { _wrap = wrap; }
  // Font::Default() unless set; none draws nothing.
  const std::shared_ptr<engine::Font>& GetFont() const;
  void SetFont(std::shared_ptr<engine::Font> font) {
    _font = std::move(font);
    _fontSet = true;
  }

  // Size the text wants, in canvas units: the widest line without wrapping,
  // and the height of the text wrapped as it is drawn.
  float PreferredWidth();
  float PreferredHeight();

  void PopulateMesh(UiMesh& mesh) override;

  // How many times the text was rendered (the cache at work).
  std::uint64_t RenderCount() const { return _renderCount; }

  // The links of the text, in order, and the text as shown without tags.
  const std::vector<TextLink>& Links();
  int LinkCount() { return static_cast<int>(Links().size()); }
  const std::string& ShownText();
  // The index of the link drawn under `screenPoint` (pixels, origin
  // lower-left; through the canvas's camera for camera canvases), -1 over
  // no link or outside the text. A point counts for the character whose
  // advance it falls in, on the line whose row it falls in.
  int FindIntersectingLink(Vector2 screenPoint);

 private:
  float PixelScale() const;
  int WrapWidthPixels(float scale) const;
  // The rendered text for the present values (none for empty text).
  const std::shared_ptr<Texture2D>& Rendered(float scale);
  // Where the rendered text sits in the object's own space.
  engine::Rect TextQuad(const engine::Rect& rect, const Texture2D& texture, float scale) const;
  void ParseMarkup();

  std::string _text;
  int _fontSize = kDefaultFontSize;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _wrap = true;
  std::shared_ptr<engine::Font> _font;
  bool _fontSet = false;

  struct CacheKey {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;
    HorizontalAlign align = HorizontalAlign::Left;
    const engine::Font* font = nullptr;
  };
  CacheKey _cachedFor;
  bool _cached = false;
  // The text as rendered: with links, the shown text with its line breaks.
  std::string _renderedText;
  std::string _parsedFrom;
  bool _parsed = false;
  std::string _shown;
  std::vector<TextLink> _links;
  std::shared_ptr<Texture2D> _texture;
  std::uint64_t _renderCount = 0;
};

}  // namespace engine
