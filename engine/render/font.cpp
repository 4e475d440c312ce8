/*
 * Opens a font file at each pixel size on demand and uses SDL2_ttf to draw text into textures or
 * to measure it. Render, Measure and LineHeight get their handle from AtSize, which starts the
 * library, caches the handle and reports a failed open once. The Font owns these handles and
 * closes them when destroyed. The label hook for placeholder pictures renders through the default
 * font and darkens the picture by the text's alpha.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {
bool StartTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  Console::Error(std::string("Fonts: SDL2_ttf could not start: ") + TTF_GetError());
  return false;
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, Font::kMaxPixelSize); }
}  // namespace

Font::Font(std::filesystem::path file) : _file(std::move(file)) {}

Font::~Font() {
  // Closing a font after SDL2_ttf has shut down would use a library that is gone, so the handles
  // are then left alone.
  if (!TTF_WasInit()) return;
  for (auto& [size, font] : _sizes) TTF_CloseFont(font);
}

std::shared_ptr<Font> Font::Load(std::filesystem::path file) {
  auto font = std::make_shared<Font>(std::move(file));
  // Opening one size shows at once whether the file is usable, and the handle stays cached for
  // later text at 16 pixels.
  if (!font->AtSize(16)) return nullptr;
  return font;
}

const std::shared_ptr<Font>& Font::Default() {
  // A failed load is kept as null too, so the file is tried only once per process.
  static const std::shared_ptr<Font> font = Load(std::filesystem::path(kDefaultFile));
  return font;
}

_TTF_Font* Font::AtSize(int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  // Looked up before the failure flag, so sizes already open keep working after another size has
  // failed.
  if (auto it = _sizes.find(pixelSize); it != _sizes.end()) return it->second;
  if (_failed || !StartTtf()) return nullptr;
  TTF_Font* font = TTF_OpenFont(_file.c_str(), pixelSize);
  if (!font) {
    // Once per font: a missing file would otherwise be reported every frame.
    _failed = true;
    Console::Error("Fonts: '" + _file.string() + "' could not be opened: " + TTF_GetError());
    return nullptr;
  }
  _sizes.emplace(pixelSize, font);
  return font;
}

std::shared_ptr<Texture2D> Font::Render(std::string_view utf8, int pixelSize, int wrapWidth, HorizontalAlign align) {
  if (utf8.empty()) return nullptr;
  TTF_Font* font = AtSize(pixelSize);
  if (!font) return nullptr;
  // Alignment is a setting of the shared handle, so each call sets it again.
  TTF_SetFontWrappedAlign(font, align == HorizontalAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                : align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
  const std::string text(utf8);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, std::max(0, wrapWidth));
  if (!surface) {
    // Text of nothing but line breaks has no pixels; not worth a message.
    if (text.find_first_not_of('\n') != std::string::npos)
      Console::Error(std::string("Fonts: text could not be rendered: ") + TTF_GetError());
    return nullptr;
  }
  auto texture = Texture2D::Create(surface->w, surface->h);
  texture->SetName("Text");
  SDL_LockSurface(surface);
  // SDL rows start at the top, hence the top-down buffer; the conversion also copes with a surface
  // pitch that differs from width * 4.
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                    SDL_PIXELFORMAT_RGBA32, texture->RawTopDown(), surface->w * 4);
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  texture->Apply();
  return texture;
}

Vector2 Font::Measure(std::string_view utf8, int pixelSize) {
  TTF_Font* font = utf8.empty() ? nullptr : AtSize(pixelSize);
  if (!font) return {};
  int widest = 0, lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = utf8.find('\n', start);
    const std::string line(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    // Empty lines add height but no width: "ab\n\ncd" counts as three lines.
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* font = AtSize(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

void Font::InstallPlaceholderLabels() {
  PlaceholderArt::SetLabeler([](Texture2D& picture, std::string_view name) {
    const std::shared_ptr<Font>& font = Default();
    if (!font) return;
    // The last path segment is what tells pictures apart.
    const std::size_t slash = name.rfind('/');
    const std::string_view shown = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::shared_ptr<Texture2D> text = font->Render(shown, 13, picture.Width() - 12, HorizontalAlign::Center);
    if (!text) return;
    // Dark letters in the lower third, centred; cut off where they overflow.
    const int left = (picture.Width() - text->Width()) / 2;
    // Picture rows count upwards, so the text runs down from here: at height 96 the first row is
    // 30, and drawing stops below 0.
    const int top = picture.Height() / 3 - 2;
    for (int y = 0; y < text->Height(); ++y) {
      const int py = top - y;
      if (py < 0) break;
      for (int x = 0; x < text->Width(); ++x) {
        const float coverage = text->GetPixel(x, text->Height() - 1 - y).a;
        const int px = left + x;
        if (coverage <= 0.f || px < 0 || px >= picture.Width()) continue;
        Color c = picture.GetPixel(px, py);
        // Fades the colour towards black by the coverage and keeps the picture's alpha; at 0.25
        // three quarters of the colour remain.
        c = {c.r * (1.f - coverage), c.g * (1.f - coverage), c.b * (1.f - coverage), c.a};
        picture.SetPixel(px, py, c);
      }
    }
  });
}

}  // namespace engine
