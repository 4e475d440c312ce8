/*
 * Turns cameras, sprites and hook submissions into screen triangles and draws them through one
 * batch, onto its own software surface or a window's renderer. Render orders the cameras by depth
 * and the sprites by key, then DrawCamera merges the sprites each camera sees with the triangles
 * hooks submitted for it. Textures are uploaded when first drawn and again when their revision
 * changes, and EndFrame frees those whose owners are gone. Work that bypasses the batch, such as a
 * target switch, a direct copy or a read-back, must flush it first to keep the drawing order.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/core/console.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// SDL's software blitters are fastest between textures and surfaces of this
// format; read-backs convert to RGBA.
constexpr Uint32 kDeviceFormat = SDL_PIXELFORMAT_ARGB8888;

// Renderers in order of construction, so Current() gives the newest one still alive.
std::vector<Renderer*>& LiveRenderers() {
  static std::vector<Renderer*> live;
  return live;
}

// The pointers are not owned: a hook must be removed before it is destroyed. They are kept in the
// order added, which is also the order they are called in.
std::vector<RenderHook*>& Hooks() {
  static std::vector<RenderHook*> hooks;
  return hooks;
}

// The negated test sends NaN to 0 along with negatives, so lround never sees a value it cannot
// convert. 0.5 becomes 127.5 and rounds to 128.
Uint8 ToByte(float channel) {
  if (!(channel > 0.f)) return 0;
  if (channel >= 1.f) return 255;
  return static_cast<Uint8>(std::lround(channel * 255.f));
}

SDL_Color ToBytes(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

bool IsSoftware(SDL_Renderer* sdl) {
  SDL_RendererInfo info;
  return sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Premultiplied ARGB of RGBA bytes (rows from the top) for the software
// triangle filler, framed by a copy of the edge pixels (see GeometryBatch::Pixels).
void Premultiply(const std::uint8_t* rgba, int width, int height, std::vector<std::uint32_t>& out) {
  // One extra pixel on each side: a 2 x 2 texture fills a 4 x 4 buffer, with its pixel (0, 0) at
  // index 5.
  const int stride = width + 2;
  out.resize(static_cast<std::size_t>(stride) * (height + 2));
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y + 1) * stride + 1;
    for (int x = 0; x < width; ++x, rgba += 4) {
      const std::uint32_t a = rgba[3];
      // Adding 127 rounds to nearest instead of down: c = 3 with a = 128 is 384 / 255, about 1.51,
      // and gives 2. Full alpha leaves c unchanged.
      const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = a << 24 | times(rgba[0]) << 16 | times(rgba[1]) << 8 | times(rgba[2]);
    }
    // Index -1 is still inside the buffer because row starts one pixel in. Both copies need a
    // width of at least 1, which UploadFor ensures by turning empty textures away.
    row[-1] = row[0];
    row[width] = row[width - 1];
  }
  // Done after the side pixels are set, so copying whole framed rows fills the four corners too.
  std::copy_n(out.data() + stride, stride, out.data());
  std::copy_n(out.data() + static_cast<std::size_t>(height) * stride, stride,
              out.data() + static_cast<std::size_t>(height + 1) * stride);
}

}  // namespace

Renderer::Renderer(Engine& engine, int width, int height)
    : _engine(engine), _width(std::max(1, width)), _height(std::max(1, height)) {
  CreateSoftware();
  _engine.AddSystem(this);
  LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
  std::erase(LiveRenderers(), this);
  // The engine may have been destroyed or replaced before this renderer; _engine is used only if
  // it is still the live instance.
  if (Engine::Exists() && &Engine::Instance() == &_engine) _engine.RemoveSystem(this);
  // Textures go before the renderer that made them, because SDL_DestroyRenderer frees its textures
  // and destroying them afterwards would free them twice. The surface goes last, as the software
  // renderer draws onto it. A window renderer is left to its owner.
  DropDeviceObjects();
  if (_software) SDL_DestroyRenderer(_software);
  if (_surface) SDL_FreeSurface(_surface);
}

Renderer* Renderer::Current() { return LiveRenderers().empty() ? nullptr : LiveRenderers().back(); }

void Renderer::AddHook(RenderHook* hook) {
  if (std::find(Hooks().begin(), Hooks().end(), hook) == Hooks().end()) Hooks().push_back(hook);
}
void Renderer::RemoveHook(RenderHook* hook) { std::erase(Hooks(), hook); }

// Makes the headless device at the stored size. A failure is reported and leaves _software null
// and _softwareDevice false.
void Renderer::CreateSoftware() {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, kDeviceFormat);
  _software = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
  if (!_software) Console::Error(std::string("Renderer: no software renderer: ") + SDL_GetError());
  _softwareDevice = _software != nullptr;
}

void Renderer::DropDeviceObjects() {
  // Pending triangles name textures about to be destroyed, so they are discarded here, not drawn.
  _batch.Reset();
  for (auto& [id, upload] : _uploads) SDL_DestroyTexture(upload.texture);
  for (auto& [id, target] : _targets) SDL_DestroyTexture(target.texture);
  _uploads.clear();
  _targets.clear();
}

// Switches device; null returns to the headless surface. Uploads and render targets belong to the
// old device, so they are dropped and made again on next use. That refills uploads from their
// Texture2D, but what was drawn into render targets is lost.
void Renderer::UseWindowRenderer(SDL_Renderer* window) {
  if (window == _window) return;
  DropDeviceObjects();
  if (window) {
    if (_software) SDL_DestroyRenderer(_software);
    if (_surface) SDL_FreeSurface(_surface);
    _software = nullptr;
    _surface = nullptr;
    _window = window;
    _softwareDevice = IsSoftware(window);
  } else {
    // Read while _window is still set, so the new surface takes over the window's last output
    // size.
    _width = Width();
    _height = Height();
    _window = nullptr;
    CreateSoftware();
  }
}

int Renderer::Width() const {
  // Start from the stored size, which is what is returned without a window or when SDL cannot
  // tell.
  int w = _width, h = _height;
  if (_window) SDL_GetRendererOutputSize(_window, &w, &h);
  return w;
}

int Renderer::Height() const {
  int w = _width, h = _height;
  if (_window) SDL_GetRendererOutputSize(_window, &w, &h);
  return h;
}

// The pointer is good only until the upload is remade for a new size or filter, freed by EndFrame
// or dropped with the device, so it should be asked for again rather than kept.
SDL_Texture* Renderer::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  Upload* upload = UploadFor(texture);
  return upload ? upload->texture : nullptr;
}

Renderer::Upload* Renderer::UploadFor(const std::shared_ptr<Texture2D>& texture) {
  // Creates an empty entry the first time an id is seen; the failing paths below erase it again,
  // so an entry that stays has a texture.
  Upload& upload = _uploads[texture->Id()];
  // Pending triangles must draw with the pixels they were given.
  if (upload.texture &&
      (upload.revision != texture->Revision() || upload.width != texture->Width() ||
       upload.height != texture->Height() || upload.filterMode != texture->GetFilterMode()) &&
      _batch.Uses(upload.texture))
    _batch.Flush();
  // A new filter mode makes a new texture too: SDL applies a scale mode at
  // once rather than in draw order, and its OpenGL backend then loses track
  // of which texture is bound.
  if (upload.texture && (upload.width != texture->Width() || upload.height != texture->Height() ||
                         upload.filterMode != texture->GetFilterMode())) {
    SDL_DestroyTexture(upload.texture);
    upload.texture = nullptr;
  }
  if (!upload.texture) {
    // An empty texture has nothing to draw, and the edge copies in Premultiply need at least one
    // pixel.
    if (texture->Width() == 0 || texture->Height() == 0) {
      _uploads.erase(texture->Id());
      return nullptr;
    }
    upload.texture = SDL_CreateTexture(Sdl(), kDeviceFormat, SDL_TEXTUREACCESS_STATIC, texture->Width(),
                                       texture->Height());
    if (!upload.texture) {
      Console::Error("Renderer: texture '" + texture->Name() + "' could not be uploaded: " + SDL_GetError());
      _uploads.erase(texture->Id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(upload.texture, texture->GetFilterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                          : SDL_ScaleModeLinear);
    // A weak reference: the cache does not keep the texture alive, and EndFrame uses it to see
    // when the upload can go.
    upload.owner = texture;
    upload.filterMode = texture->GetFilterMode();
    upload.width = texture->Width();
    upload.height = texture->Height();
    // No pixels have been copied yet, so the old revision must not carry over: with 0 here, the
    // check below fills the new texture.
    upload.revision = 0;
  }
  if (upload.revision != texture->Revision()) {
    // Both formats take four bytes a pixel, so one pitch serves source and destination.
    // _conversion is scratch space reused by later uploads.
    const int pitch = texture->Width() * 4;
    _conversion.resize(static_cast<std::size_t>(pitch) * texture->Height());
    SDL_ConvertPixels(texture->Width(), texture->Height(), SDL_PIXELFORMAT_RGBA32, texture->RawTopDown(), pitch,
                      kDeviceFormat, _conversion.data(), pitch);
    SDL_UpdateTexture(upload.texture, nullptr, _conversion.data(), pitch);
    // Only the headless surface is filled by hand (see BeginTarget).
    if (!_window)
      Premultiply(texture->RawTopDown(), texture->Width(), texture->Height(), upload.premultiplied);
    // Set after both copies are refreshed, so SDL's texture and the premultiplied pixels stand for
    // the same revision.
    upload.revision = texture->Revision();
  }
  return &upload;
}

// Finds the device texture of a render target or makes it. A RenderTexture's size never changes,
// so an existing entry needs no size check.
SDL_Texture* Renderer::TargetFor(const std::shared_ptr<RenderTexture>& target) {
  Target& entry = _targets[target->Id()];
  if (entry.texture) return entry.texture;
  entry.texture = SDL_CreateTexture(Sdl(), kDeviceFormat, SDL_TEXTUREACCESS_TARGET, target->Width(),
                                    target->Height());
  if (!entry.texture) {
    Console::Error(std::string("Renderer: render target could not be made: ") + SDL_GetError());
    _targets.erase(target->Id());
    return nullptr;
  }
  entry.owner = target;
  // A new target texture has undefined contents, so it is cleared to transparent once. The
  // previous target is put back because callers may be in the middle of drawing elsewhere.
  SDL_Texture* previous = SDL_GetRenderTarget(Sdl());
  SDL_SetRenderTarget(Sdl(), entry.texture);
  SDL_SetRenderDrawColor(Sdl(), 0, 0, 0, 0);
  SDL_RenderClear(Sdl());
  SDL_SetRenderTarget(Sdl(), previous);
  return entry.texture;
}

void Renderer::BeginTarget(SDL_Texture* target) {
  SDL_Renderer* sdl = Sdl();
  // Pending triangles belong to the target bound until now, so they must be drawn before it
  // changes.
  _batch.Flush();
  SDL_SetRenderTarget(sdl, target);
  // The headless screen is this renderer's own surface, so turned and tinted
  // sprites are filled straight into it; render targets and windows keep to
  // SDL's drawing.
  SDL_Surface* surface = !target && !_window && _surface && _surface->format->format == kDeviceFormat ? _surface
                                                                                                        : nullptr;
  // A null surface sends later triangles through SDL; otherwise they are filled by hand into the
  // surface.
  _batch.Begin(sdl, surface, _softwareDevice);
}

void Renderer::Render() {
  SDL_Renderer* sdl = Sdl();
  if (!sdl) return;
  _drawnSprites = 0;
  // The screen is cleared to opaque black before any camera runs, so parts no camera covers, or a
  // frame without cameras, do not show the last frame.
  BeginTarget(nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);

  _cameras.clear();
  for (Camera* c : Camera::All())
    if (c->IsActiveAndEnabled()) _cameras.push_back(c);
  // A stable insertion sort: std::stable_sort would ask for a buffer each frame.
  for (std::size_t i = 1; i < _cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && _cameras[j]->Depth() < _cameras[j - 1]->Depth(); --j)
      std::swap(_cameras[j], _cameras[j - 1]);
  // A hook removed during the frame is still called from this copy, so it must stay alive until
  // Render returns.
  _hooks.assign(Hooks().begin(), Hooks().end());  // a copy: a hook may add or remove hooks
  // Overlays are still drawn when no camera is active, over the black screen.
  if (_cameras.empty()) {
    for (RenderHook* hook : _hooks) hook->DrawOverlay(*this);
    _batch.Flush();
    return;
  }

  // Keys are worked out once a frame and shared by all cameras. Inactive renderers and those
  // without a sprite are left out here, so DrawSprite can rely on having a sprite.
  _drawables.clear();
  for (SpriteRenderer* r : SpriteRenderer::All())
    if (r->IsActiveAndEnabled() && r->GetSprite())
      _drawables.push_back({r,
                            {r->SortingLayer(), r->SortingOrder(), r->GetTransform().Position().z, r->Sequence()},
                            r->GetGameObject()->Layer()});
  // Sequences are unique, so this order is total (ties fall to creation).
  std::sort(_drawables.begin(), _drawables.end(), [](const Drawable& a, const Drawable& b) { return a.key < b.key; });

  for (Camera* camera : _cameras) {
    // Filtering by layer keeps the sorted order. The pointers into _drawables hold because that
    // vector does not grow again this frame.
    _ordered.clear();
    for (const Drawable& d : _drawables)
      if (d.layer >= 0 && d.layer < 32 && (camera->CullingMask() >> d.layer & 1u)) _ordered.push_back(&d);
    // False means the camera's render target could not be made, so hooks must not draw for it.
    // Otherwise they draw while the camera's target is still bound, on top of its sprites.
    if (DrawCamera(*camera))
      for (RenderHook* hook : _hooks) hook->DrawWithCamera(*this, *camera);
  }
  // The last camera may have left a render texture bound; overlays belong on the screen. This also
  // flushes what the hooks drew with that camera.
  BeginTarget(nullptr);
  for (RenderHook* hook : _hooks) hook->DrawOverlay(*this);
  _batch.Flush();
}

// Draws one camera's view: clears if asked, collects the hooks' triangles, then draws them merged
// with the sprites in _ordered. Returns false only when the camera's render target could not be
// made.
bool Renderer::DrawCamera(Camera& camera) {
  SDL_Renderer* sdl = Sdl();
  const std::shared_ptr<RenderTexture>& targetTexture = camera.TargetTexture();
  SDL_Texture* target = targetTexture ? TargetFor(targetTexture) : nullptr;
  if (targetTexture && !target) return false;
  BeginTarget(target);
  const float width = static_cast<float>(targetTexture ? targetTexture->Width() : Width());
  const float height = static_cast<float>(targetTexture ? targetTexture->Height() : Height());

  // With other clear flags the earlier contents stay, so a camera can draw over one of lesser
  // depth. A render texture keeps the background's alpha, while the screen is always cleared
  // opaque.
  if (camera.ClearFlags() == CameraClearFlags::SolidColor) {
    const Color bg = camera.BackgroundColor();
    SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), target ? ToByte(bg.a) : 255);
    SDL_RenderClear(sdl);
  }
  _submitted.clear();
  _submittedVertices.clear();
  _submittedIndices.clear();
  // SubmitTriangles accepts work only while this is set, so triangles cannot slip into the lists
  // after they have been sorted.
  _submitting = true;
  for (RenderHook* hook : _hooks) hook->SubmitWithCamera(*this, camera);
  _submitting = false;
  // A size of zero would divide by zero below and a negative one would mirror the view. The camera
  // still counts as drawn: its target has been cleared, and its hooks get their DrawWithCamera
  // call.
  if (camera.OrthographicSize() <= 0.f) {
    _submitted.clear();  // drops their textures
    return true;
  }
  // A target 600 pixels high with an orthographic size of 5 shows 10 units, so k is 60.
  const float k = height / (2.f * camera.OrthographicSize());  // target pixels per world unit
  const Vector3 eye = camera.GetTransform().Position();

  // Sprites and submitted draws are each sorted; drawn merged, sprites first on ties.
  // Ties keep the order of submission (std::stable_sort would ask for a buffer each frame).
  std::sort(_submitted.begin(), _submitted.end(), [](const Submitted& a, const Submitted& b) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    return a.firstIndex < b.firstIndex;
  });
  // Merges two sorted lists in one pass. With sprites at keys 1 and 3 and submissions at 2 and 3,
  // the order is sprite 1, submission 2, sprite 3, submission 3: the strict comparison holds back
  // the equal one.
  std::size_t next = 0;
  for (const Drawable* d : _ordered) {
    for (; next < _submitted.size() && _submitted[next].key < d->key; ++next)
      DrawSubmitted(_submitted[next], width, height, k, eye);
    DrawSprite(*d->renderer, width, height, k, eye);
  }
  for (; next < _submitted.size(); ++next) DrawSubmitted(_submitted[next], width, height, k, eye);
  // Drawn before the submissions are cleared, while their textures are still held and this
  // camera's target is still bound.
  _batch.Flush();
  _submitted.clear();
  return true;
}

// Puts triangles into the batch with what either drawing path needs. Without a texture only vertex
// colours are used; if the upload fails, the triangles are dropped.
void Renderer::Batch(const std::shared_ptr<Texture2D>& texture, const SDL_Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) {
  if (!texture) {
    _batch.Add(nullptr, {}, vertices, vertexCount, indices, indexCount);
    return;
  }
  const Upload* upload = UploadFor(texture);
  if (!upload) return;
  GeometryBatch::Pixels pixels;
  // Filled only when the upload was made without a window. Otherwise argb stays null and the
  // triangles carry just the SDL texture.
  if (!upload->premultiplied.empty()) {
    pixels.stride = upload->width + 2;
    // Skips the frame's top row and the left frame pixel to reach pixel (0, 0).
    pixels.argb = upload->premultiplied.data() + pixels.stride + 1;
    pixels.width = upload->width;
    pixels.height = upload->height;
    pixels.bilinear = upload->filterMode != FilterMode::Point;
  }
  _batch.Add(upload->texture, pixels, vertices, vertexCount, indices, indexCount);
}

// Places one sprite on the target: sizes it, skips it when out of view, then draws it as a direct
// copy if it is unturned, untinted and unscaled, or as two triangles otherwise.
void Renderer::DrawSprite(SpriteRenderer& r, float width, float height, float k, Vector3 eye) {
  const Sprite& sprite = *r.GetSprite();
  const Transform& transform = r.GetTransform();
  const Vector3 p = transform.Position();
  // Turns about x and y show as a squash (and past 90 degrees a mirror).
  const Vector3 s = transform.TurnedLossyScale();
  // Pixels to units to target pixels: 200 pixels at 100 per unit, scaled by 1.5 with k = 60, give
  // 180. The scale's sign is removed here and comes back as a flip below.
  const float w = sprite.TextureRect().width / sprite.PixelsPerUnit() * std::fabs(s.x) * k;
  const float h = sprite.TextureRect().height / sprite.PixelsPerUnit() * std::fabs(s.y) * k;
  // Screen position of the pivot; SDL's y runs downwards.
  const float sx = width / 2.f + (p.x - eye.x) * k;
  const float sy = height / 2.f - (p.y - eye.y) * k;
  // No corner is further from a pivot inside the sprite than its diagonal, so this test holds for
  // any turn without working out corners. It comes before PrepareDraw and the upload, which
  // sprites out of view then never reach.
  const float reach = std::hypot(w, h);
  if (w <= 0.f || h <= 0.f || sx + reach < 0.f || sx - reach > width || sy + reach < 0.f || sy - reach > height)
    return;

  // The texture and rectangle to draw come from here, not from the sprite, so the lines below take
  // the texture's size from source.
  const SpriteRenderer::DrawSource source = r.PrepareDraw();
  if (!source.texture || source.rect.width <= 0 || source.rect.height <= 0) return;
  Upload* upload = UploadFor(source.texture);
  if (!upload) return;

  Color c = r.GetColor();
  const Material& material = *r.DrawnMaterial();
  if (material.HasProperty(Material::kColorProperty)) {
    const Color m = material.GetColor(Material::kColorProperty);
    c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
  }
  // Clamped only after the colours are multiplied, so 2 times 0.5 still gives full brightness.
  const SDL_Color tint = ToBytes(c);
  // A flip and a negative scale on the same axis cancel out, so the sprite is mirrored only when
  // exactly one of them applies.
  const bool flipH = r.FlipX() != (s.x < 0.f);
  const bool flipV = r.FlipY() != (s.y < 0.f);
  const float rotation = transform.RotationZ();
  const Vector2 pivot = sprite.Pivot();
  const int texW = source.texture->Width(), texH = source.texture->Height();
  // Sprite rectangles count rows from the bottom, SDL from the top: in a texture 100 high, y = 10
  // and height 30 start at row 60.
  const SDL_Rect src{source.rect.x, texH - source.rect.y - source.rect.height, source.rect.width,
                     source.rect.height};

  // Corners (u, v) over the sprite (v up) about the pivot, mirrored by the
  // flips, turned counter-clockwise, on SDL's y-down screen.
  const float radians = rotation * 3.14159265358979323846f / 180.f;
  const float cs = rotation == 0.f ? 1.f : std::cos(radians), sn = rotation == 0.f ? 0.f : std::sin(radians);
  const float mirrorX = flipH ? -1.f : 1.f, mirrorY = flipV ? -1.f : 1.f;
  SDL_Vertex quad[4];
  constexpr float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // top-left, clockwise on screen unmirrored
  for (int i = 0; i < 4; ++i) {
    const float u = kCorners[i][0], v = kCorners[i][1];
    const float lx = (u - pivot.x) * w * mirrorX, ly = (v - pivot.y) * h * mirrorY;
    // The y part is subtracted because the screen's y runs down. With a centred pivot on a 100 x
    // 100 sprite, the top-right corner (50, 50) turned by 90 degrees lands at (sx - 50, sy - 50),
    // the top left on screen, which is counter-clockwise.
    quad[i].position = {sx + lx * cs - ly * sn, sy - (lx * sn + ly * cs)};
    quad[i].color = tint;
    // v = 1 is the sprite's top and maps to the first source row, src.y.
    quad[i].tex_coord = {(src.x + u * src.w) / texW, (src.y + (1.f - v) * src.h) / texH};
  }
  if (rotation == 0.f) {
    // Edges snapped to whole pixels: the software renderer would truncate
    // them, and unscaled sprites stay sharp.
    for (SDL_Vertex& q : quad) q.position = {std::round(q.position.x), std::round(q.position.y)};
    // Absolute values, since a flipped quad has its corners in reverse order.
    const float snappedW = std::fabs(quad[1].position.x - quad[0].position.x);
    const float snappedH = std::fabs(quad[3].position.y - quad[0].position.y);
    // Small sprites can round away: edges at 10.1 and 10.4 both snap to 10, leaving nothing to
    // draw.
    if (snappedW <= 0.f || snappedH <= 0.f) return;
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    // The copy goes straight to SDL, so the batch is flushed first or earlier sprites would land
    // on top. The colour and alpha mods stay with an SDL texture, so they are set to neutral in
    // case they were changed before.
    if (white && !flipH && !flipV && snappedW == static_cast<float>(src.w) && snappedH == static_cast<float>(src.h)) {
      // A copy at its own size: SDL's blitter is as fast as it gets.
      _batch.Flush();
      SDL_SetTextureColorMod(upload->texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(upload->texture, 255);
      const SDL_FRect dst{quad[0].position.x, quad[0].position.y, snappedW, snappedH};
      SDL_RenderCopyF(Sdl(), upload->texture, &src, &dst);
      ++_drawnSprites;
      return;
    }
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  Batch(source.texture, quad, 4, kQuadIndices, 6);
  ++_drawnSprites;
}

// Turns one submission's world vertices into target pixels. Its indices count from its own first
// vertex, so they are passed on as they are, along with just that submission's vertices.
// _screenVertices is reused by the next call.
void Renderer::DrawSubmitted(const Submitted& draw, float width, float height, float k, Vector3 eye) {
  _screenVertices.clear();
  for (int i = 0; i < draw.vertexCount; ++i) {
    const DrawVertex& v = _submittedVertices[static_cast<std::size_t>(draw.firstVertex + i)];
    SDL_Vertex out;
    out.position = {width / 2.f + (v.position.x - eye.x) * k, height / 2.f - (v.position.y - eye.y) * k};
    out.color = ToBytes(v.color);
    // Submitted v runs upwards from the texture's bottom, while SDL's runs downwards from its top.
    out.tex_coord = {v.uv.x, 1.f - v.uv.y};
    _screenVertices.push_back(out);
  }
  Batch(draw.texture, _screenVertices.data(), draw.vertexCount, _submittedIndices.data() + draw.firstIndex,
        draw.indexCount);
}

// Submits the unit square, carried into the world by quadToWorld, with (0, 0) at the rectangle's
// lower left. textureRect is in pixels from the bottom: {16, 8, 32, 16} in a 64 x 32 texture spans
// 0.25 to 0.75 both ways.
void Renderer::SubmitQuad(const std::shared_ptr<Texture2D>& texture, const Rect& textureRect,
                          const Affine2D& quadToWorld, Color tint, const DrawKey& key) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
  const float invW = 1.f / texture->Width(), invH = 1.f / texture->Height();
  const float u0 = textureRect.x * invW, u1 = (textureRect.x + textureRect.width) * invW;
  const float v0 = textureRect.y * invH, v1 = (textureRect.y + textureRect.height) * invH;
  const DrawVertex corners[4] = {
      {quadToWorld.Apply({0.f, 0.f}), {u0, v0}, tint},
      {quadToWorld.Apply({1.f, 0.f}), {u1, v0}, tint},
      {quadToWorld.Apply({1.f, 1.f}), {u1, v1}, tint},
      {quadToWorld.Apply({0.f, 1.f}), {u0, v1}, tint},
  };
  static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
  SubmitTriangles(texture, corners, kQuadIndices, key);
}

// Copies the triangles into the camera's shared lists, so the caller's arrays may go once this
// returns. Outside SubmitWithCamera the call does nothing.
void Renderer::SubmitTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const DrawVertex> vertices,
                               std::span<const int> indices, const DrawKey& key) {
  if (!_submitting || vertices.empty() || indices.size() < 3) return;
  Submitted& draw = _submitted.emplace_back();
  draw.key = key;
  // Holds the texture until DrawCamera has flushed, even if the caller lets go of it.
  draw.texture = texture;
  draw.firstVertex = static_cast<int>(_submittedVertices.size());
  draw.vertexCount = static_cast<int>(vertices.size());
  draw.firstIndex = static_cast<int>(_submittedIndices.size());
  // Rounded down to whole triangles: 8 indices keep 6.
  draw.indexCount = static_cast<int>(indices.size() / 3 * 3);
  _submittedVertices.insert(_submittedVertices.end(), vertices.begin(), vertices.end());
  _submittedIndices.insert(_submittedIndices.end(), indices.begin(), indices.begin() + draw.indexCount);
}

// Positions are already in target pixels, so these triangles skip sorting and camera placement and
// join the batch in the order of the calls, on whatever target is bound.
void Renderer::DrawScreenTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const SDL_Vertex> vertices,
                                   std::span<const int> indices) {
  if (!Sdl() || vertices.empty()) return;
  Batch(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
        static_cast<int>(indices.size()));
}

// Frees device textures whose Texture2D or RenderTexture no longer exists. Render ends with a
// flush, so after it no pending triangle still names one of them.
void Renderer::EndFrame() {
  std::erase_if(_uploads, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  std::erase_if(_targets, [](auto& entry) {
    if (!entry.second.owner.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

void Renderer::Present() {
  // The headless surface needs no presenting: its pixels are complete once the batch is flushed.
  if (_window) SDL_RenderPresent(_window);
}

// Reads part of a target, or of the screen when target is null, as RGBA rows from the top. rect
// counts from the bottom left and is cut to what exists, so callers must size their copy by the
// rect they get back.
bool Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& target, RectInt& rect,
                          std::vector<std::uint8_t>& rgbaTopDown) {
  SDL_Renderer* sdl = Sdl();
  if (!sdl) return false;
  // Pending triangles are drawn first, while their own target is still bound, so the read includes
  // them.
  _batch.Flush();
  SDL_Texture* texture = target ? TargetFor(target) : nullptr;
  if (target && !texture) return false;
  const int width = target ? target->Width() : Width();
  const int height = target ? target->Height() : Height();
  // A rect of {-10, 0, 50, 20} on a 100 x 100 target becomes {0, 0, 40, 20}. When nothing is left
  // the call fails with rect unchanged.
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, width), y1 = std::min(rect.y + rect.height, height);
  if (x1 <= x0 || y1 <= y0) return false;
  rect = {x0, y0, x1 - x0, y1 - y0};

  rgbaTopDown.resize(static_cast<std::size_t>(rect.width) * rect.height * 4);
  // SDL counts rows from the top, so the lower edge of rect becomes an offset from the target's
  // height.
  const SDL_Rect area{rect.x, height - rect.y - rect.height, rect.width, rect.height};
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  SDL_SetRenderTarget(sdl, texture);
  const int result = SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, rgbaTopDown.data(), rect.width * 4);
  // Put back before the result is looked at, so a failed read does not leave drawing pointed at
  // the wrong target.
  SDL_SetRenderTarget(sdl, previous);
  if (result != 0) {
    Console::Error(std::string("Renderer: pixels could not be read: ") + SDL_GetError());
    return false;
  }
  return true;
}

// With a window this belongs before Present, since SDL does not define the back buffer's contents
// after presenting.
std::shared_ptr<Texture2D> Renderer::ReadScreen() {
  RectInt rect{0, 0, Width(), Height()};
  std::vector<std::uint8_t> bytes;
  if (!ReadPixels(nullptr, rect, bytes)) return nullptr;
  auto texture = Texture2D::Create(rect.width, rect.height);
  texture->SetName("Screen");
  // The rectangle is the full screen, so it is not clipped and the bytes match the texture's size.
  std::copy(bytes.begin(), bytes.end(), texture->RawTopDown());
  texture->Apply();
  return texture;
}

// Returns false when no frame could be read, and otherwise whatever SavePNG reports.
bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  const std::shared_ptr<Texture2D> screen = ReadScreen();
  if (!screen) {
    Console::Error("Renderer: no frame to save as '" + file.string() + "'");
    return false;
  }
  return screen->SavePNG(file);
}

}  // namespace engine
