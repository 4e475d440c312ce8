#include "engine/ui/ui_render_hook.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {
UiRenderHook& Instance() {
  static UiRenderHook hook;
  return hook;
}

Uint8 ToByte(float channel) {
  if (!(channel > 0.f)) return 0;
  if (channel >= 1.f) return 255;
  return static_cast<Uint8>(std::lround(channel * 255.f));
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Draws a mesh that is one upright rectangle of one colour (most images and
// every unturned label) with its edges on whole pixels, exact to the pixel
// like sprites: a plain fill, a plain copy when at its own size and
// untinted, else the rectangle's two triangles through the renderer's batch.
// False when the mesh is anything else.
bool DrawAsRectangle(Renderer& renderer, const std::shared_ptr<Texture2D>& meshTexture, SDL_Texture* texture,
                     std::vector<SDL_Vertex>& v, const std::vector<int>& indices) {
  SDL_Renderer* sdl = renderer.Device();
  if (v.size() != 4 || indices.size() != 6) return false;
  // AddQuad's order: lower-left, lower-right, upper-right, upper-left.
  if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
      v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x)
    return false;
  if (!SameColor(v[0].color, v[1].color) || !SameColor(v[0].color, v[2].color) || !SameColor(v[0].color, v[3].color))
    return false;
  const float left = v[0].position.x, right = v[1].position.x;
  const float top = v[3].position.y, bottom = v[0].position.y;
  if (!(left < right) || !(top < bottom)) return false;  // mirrored or empty: leave to geometry
  const float x0 = std::round(left), y0 = std::round(top);
  const SDL_FRect dst{x0, y0, std::round(right) - x0, std::round(bottom) - y0};
  if (dst.w <= 0.f || dst.h <= 0.f) return true;
  const SDL_Color c = v[0].color;
  if (!texture) {
    renderer.FlushDrawing();
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl, &dst);
    return true;
  }
  const int textureWidth = meshTexture->Width(), textureHeight = meshTexture->Height();
  const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x;
  const float t0 = v[3].tex_coord.y, t1 = v[0].tex_coord.y;  // SDL's top and bottom
  if (!(u0 < u1) || !(t0 < t1)) return false;
  const int sx = static_cast<int>(std::lround(u0 * textureWidth));
  const int sy = static_cast<int>(std::lround(t0 * textureHeight));
  const SDL_Rect src{sx, sy, static_cast<int>(std::lround(u1 * textureWidth)) - sx,
                     static_cast<int>(std::lround(t1 * textureHeight)) - sy};
  if (src.w <= 0 || src.h <= 0) return true;
  const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  if (white && src.w == static_cast<int>(dst.w) && src.h == static_cast<int>(dst.h)) {
    renderer.FlushDrawing();
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopyF(sdl, texture, &src, &dst);
    return true;
  }
  // SDL's colour modulation and stretching on the software surface cost
  // several plain copies; the batch's triangles cost about one.
  const float xs[4] = {dst.x, dst.x + dst.w, dst.x + dst.w, dst.x};
  const float ys[4] = {dst.y + dst.h, dst.y + dst.h, dst.y, dst.y};
  for (int i = 0; i < 4; ++i) v[i].position = {xs[i], ys[i]};
  renderer.DrawScreenTriangles(meshTexture, v, indices);
  return true;
}
}  // namespace

void UiRenderHook::Install() {
  static const bool installed = [] {
    Renderer::AddHook(&Instance());
    return true;
  }();
  (void)installed;
}

int UiRenderHook::DrawnGraphics() { return Instance()._lastFrameDrawn; }

void UiRenderHook::DrawWithCamera(Renderer& renderer, Camera& camera) {
  if (_overlayDone) {  // the first camera of a new frame
    _drawn = 0;
    _overlayDone = false;
  }
  DrawCanvases(renderer, &camera);
}

void UiRenderHook::DrawOverlay(Renderer& renderer) {
  if (_overlayDone) _drawn = 0;  // a frame without cameras
  DrawCanvases(renderer, nullptr);
  _lastFrameDrawn = _drawn;
  _overlayDone = true;
}

void UiRenderHook::DrawCanvases(Renderer& renderer, const Camera* camera) {
  _canvases.clear();
  for (Canvas* c : Canvas::All())
    if (c->IsRootCanvas() && c->IsDrawn() && c->DrawingCamera() == camera) _canvases.push_back(c);
  // All() is in creation order, so ties keep it. A stable insertion sort:
  // std::stable_sort would ask for a buffer every frame.
  for (std::size_t i = 1; i < _canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && _canvases[j]->SortingOrder() < _canvases[j - 1]->SortingOrder(); --j)
      std::swap(_canvases[j], _canvases[j - 1]);
  for (Canvas* c : _canvases) DrawCanvas(renderer, *c);
}

void UiRenderHook::DrawCanvas(Renderer& renderer, Canvas& canvas) {
  SDL_Renderer* sdl = renderer.Device();
  if (!sdl) return;
  canvas.PlaceTransform();
  const float height = static_cast<float>(canvas.PixelHeight());
  const Affine2D canvasToScreen = canvas.LocalToScreen();
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

  _graphics.clear();
  Graphic::CollectDrawOrder(canvas, _graphics);
  bool clipping = false;
  SDL_Rect clipSet{};
  for (Graphic* graphic : _graphics) {
    const GameObject& object = *graphic->GetGameObject();
    const float alpha = CanvasGroup::EffectiveAlpha(object);
    if (alpha <= 0.f) continue;
    RectInt clip;
    const bool masked = RectMask2D::ScreenClipFor(object, clip);
    if (masked && (clip.width <= 0 || clip.height <= 0)) continue;
    graphic->PopulateMesh(_mesh);
    if (_mesh.indices.empty()) continue;
    if (masked) {
      // SDL's clip rectangle counts rows from the top.
      const SDL_Rect rect{clip.x, static_cast<int>(height) - (clip.y + clip.height), clip.width, clip.height};
      if (!clipping || !SDL_RectEquals(&rect, &clipSet)) {
        renderer.FlushDrawing();  // pending triangles keep the clip they were drawn under
        SDL_RenderSetClipRect(sdl, &rect);
      }
      clipSet = rect;
      clipping = true;
    } else if (clipping) {
      renderer.FlushDrawing();
      SDL_RenderSetClipRect(sdl, nullptr);
      clipping = false;
    }
    SDL_Texture* texture = nullptr;
    if (_mesh.texture) {
      texture = renderer.UploadTexture(_mesh.texture);
      if (!texture) continue;
    }
    const Affine2D toScreen = canvasToScreen * canvas.ElementToLocal(object);
    _vertices.clear();
    for (const UiVertex& v : _mesh.vertices) {
      const Vector2 p = toScreen.Apply(v.position);
      SDL_Vertex out;
      out.position = {p.x, height - p.y};  // SDL's y runs downwards
      out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a * alpha)};
      out.tex_coord = {v.uv.x, 1.f - v.uv.y};
      _vertices.push_back(out);
    }
    ++_drawn;
    if (DrawAsRectangle(renderer, _mesh.texture, texture, _vertices, _mesh.indices)) continue;
    renderer.DrawScreenTriangles(_mesh.texture, _vertices, _mesh.indices);
  }
  renderer.FlushDrawing();
  if (clipping) SDL_RenderSetClipRect(sdl, nullptr);
  _mesh.Clear();  // drops the last texture reference until the next frame
}

}  // namespace engine
