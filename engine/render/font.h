#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/math.h"

struct _TTF_Font;

namespace engine {

class Texture2D;

enum class HorizontalAlign { Left, Center, Right };

// A TrueType font file, opened through SDL2_ttf once per pixel size used.
// Text is UTF-8 (German and French letters, and whatever else the file has
// glyphs for). The default is DejaVu Sans from fonts-dejavu-core.
//
// SDL2_ttf is started on first use and left running for the process: fonts
// may be held by statics until exit.
class Font {
 public:
  static constexpr std::string_view kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kMaxPixelSize = 512;

  explicit Font(std::filesystem::path file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font in `file`; none (reported) when it cannot be opened.
  static std::shared_ptr<Font> Load(std::filesystem::path file);
  // DejaVu Sans, shared; none (reported once) when it is not installed.
  static const std::shared_ptr<Font>& Default();

  const std::filesystem::path& File() const { return _file; }

  // The text as white pixels whose alpha is the glyph coverage, ready to be
  // tinted when drawn. Lines break at '\n' and, with wrapWidth above 0,
  // between words so no line is wider than wrapWidth pixels (a single
  // longer word still gets its own line); lines are aligned by `align`.
  // None for empty text or when rendering fails (reported).
  std::shared_ptr<Texture2D> Render(std::string_view utf8, int pixelSize, int wrapWidth,
                                    HorizontalAlign align = HorizontalAlign::Left);
  // Pixel size of the text without wrapping: the widest line and the lines'
  // height; zero for empty text.
  Vector2 Measure(std::string_view utf8, int pixelSize);
  // Distance between two baselines, in pixels.
  int LineHeight(int pixelSize);

  // Makes PlaceholderArt write each missing picture's name into the lower
  // part of the picture (the centre keeps the fill colour).
  static void InstallPlaceholderLabels();

 private:
  _TTF_Font* AtSize(int pixelSize);

  std::filesystem::path _file;
  std::map<int, _TTF_Font*> _sizes;
  bool _failed = false;
};

}  // namespace engine
