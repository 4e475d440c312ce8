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

std::vector<Renderer*>& LiveRenderers() {
  static std::vector<Renderer*> live;
  return live;
}

std::vector<RenderHook*>& Hooks() {
  static std::vector<RenderHook*> hooks;
  return hooks;
}

Uint8 ToByte(float channel) {
  if (!(channel > 0.f)) return 0;
  if (channel >= 1.f) return 255;
  return static_cast<Uint8>(std::lround(channel * 255.f));
}

// A sprite renderer with the values drawing sorts by, read once per frame.
struct Drawable {
  SpriteRenderer* renderer;
  Vector3 position;
  int layer;
};

}  // namespace

Renderer::Renderer(Engine& engine, int width, int height)
    : _engine(engine), _width(std::max(1, width)), _height(std::max(1, height)) {
  CreateSoftware();
  _engine.AddSystem(this);
  LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
  std::erase(LiveRenderers(), this);
  if (Engine::Exists() && &Engine::Instance() == &_engine) _engine.RemoveSystem(this);
  DropDeviceObjects();
  if (_software) SDL_DestroyRenderer(_software);
  if (_surface) SDL_FreeSurface(_surface);
}

Renderer* Renderer::Current() { return LiveRenderers().empty() ? nullptr : LiveRenderers().back(); }

void Renderer::AddHook(RenderHook* hook) {
  if (std::find(Hooks().begin(), Hooks().end(), hook) == Hooks().end()) Hooks().push_back(hook);
}
void Renderer::RemoveHook(RenderHook* hook) { std::erase(Hooks(), hook); }

void Renderer::CreateSoftware() {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, kDeviceFormat);
  _software = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
  if (!_software) Console::Error(std::string("Renderer: no software renderer: ") + SDL_GetError());
}

void Renderer::DropDeviceObjects() {
  for (auto& [id, upload] : _uploads) SDL_DestroyTexture(upload.texture);
  for (auto& [id, target] : _targets) SDL_DestroyTexture(target.texture);
  _uploads.clear();
  _targets.clear();
}

void Renderer::UseWindowRenderer(SDL_Renderer* window) {
  if (window == _window) return;
  DropDeviceObjects();
  if (window) {
    if (_software) SDL_DestroyRenderer(_software);
    if (_surface) SDL_FreeSurface(_surface);
    _software = nullptr;
    _surface = nullptr;
    _window = window;
  } else {
    _width = Width();
    _height = Height();
    _window = nullptr;
    CreateSoftware();
  }
}

int Renderer::Width() const {
  int w = _width, h = _height;
  if (_window) SDL_GetRendererOutputSize(_window, &w, &h);
  return w;
}

int Renderer::Height() const {
  int w = _width, h = _height;
  if (_window) SDL_GetRendererOutputSize(_window, &w, &h);
  return h;
}

SDL_Texture* Renderer::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  Upload& upload = _uploads[texture->Id()];
  // A new filter mode makes a new texture too: SDL applies a scale mode at
  // once rather than in draw order, and its OpenGL backend then loses track
  // of which texture is bound.
  if (upload.texture && (upload.width != texture->Width() || upload.height != texture->Height() ||
                         upload.filterMode != texture->GetFilterMode())) {
    SDL_DestroyTexture(upload.texture);
    upload.texture = nullptr;
  }
  if (!upload.texture) {
    if (texture->Width() == 0 || texture->Height() == 0) return nullptr;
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
    upload.owner = texture;
    upload.filterMode = texture->GetFilterMode();
    upload.width = texture->Width();
    upload.height = texture->Height();
    upload.revision = 0;
  }
  if (upload.revision != texture->Revision()) {
    const int pitch = texture->Width() * 4;
    _conversion.resize(static_cast<std::size_t>(pitch) * texture->Height());
    SDL_ConvertPixels(texture->Width(), texture->Height(), SDL_PIXELFORMAT_RGBA32, texture->RawTopDown(), pitch,
                      kDeviceFormat, _conversion.data(), pitch);
    SDL_UpdateTexture(upload.texture, nullptr, _conversion.data(), pitch);
    upload.revision = texture->Revision();
  }
  return upload.texture;
}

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
  SDL_Texture* previous = SDL_GetRenderTarget(Sdl());
  SDL_SetRenderTarget(Sdl(), entry.texture);
  SDL_SetRenderDrawColor(Sdl(), 0, 0, 0, 0);
  SDL_RenderClear(Sdl());
  SDL_SetRenderTarget(Sdl(), previous);
  return entry.texture;
}

void Renderer::Render() {
  SDL_Renderer* sdl = Sdl();
  if (!sdl) return;
  _drawnSprites = 0;
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);

  std::vector<Camera*> cameras;
  for (Camera* c : Camera::All())
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  const std::vector<RenderHook*> hooks = Hooks();  // a copy: a hook may add or remove hooks
  if (cameras.empty()) {
    for (RenderHook* hook : hooks) hook->DrawOverlay(*this);
    return;
  }

  std::vector<Drawable> drawables;
  for (SpriteRenderer* r : SpriteRenderer::All())
    if (r->IsActiveAndEnabled() && r->GetSprite())
      drawables.push_back({r, r->GetTransform().Position(), r->GetGameObject()->Layer()});
  // All() is in creation order, so a stable sort keeps it for ties.
  std::stable_sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
    if (a.renderer->SortingLayer() != b.renderer->SortingLayer())
      return a.renderer->SortingLayer() < b.renderer->SortingLayer();
    if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    return a.position.z > b.position.z;
  });

  std::vector<SpriteRenderer*> ordered;
  ordered.reserve(drawables.size());
  for (Camera* camera : cameras) {
    ordered.clear();
    for (const Drawable& d : drawables)
      if (d.layer >= 0 && d.layer < 32 && (camera->CullingMask() >> d.layer & 1u)) ordered.push_back(d.renderer);
    if (DrawCamera(*camera, ordered))
      for (RenderHook* hook : hooks) hook->DrawWithCamera(*this, *camera);
  }
  SDL_SetRenderTarget(sdl, nullptr);
  for (RenderHook* hook : hooks) hook->DrawOverlay(*this);
}

bool Renderer::DrawCamera(Camera& camera, const std::vector<SpriteRenderer*>& renderers) {
  SDL_Renderer* sdl = Sdl();
  const std::shared_ptr<RenderTexture>& targetTexture = camera.TargetTexture();
  SDL_Texture* target = targetTexture ? TargetFor(targetTexture) : nullptr;
  if (targetTexture && !target) return false;
  SDL_SetRenderTarget(sdl, target);
  const float width = static_cast<float>(targetTexture ? targetTexture->Width() : Width());
  const float height = static_cast<float>(targetTexture ? targetTexture->Height() : Height());

  if (camera.ClearFlags() == CameraClearFlags::SolidColor) {
    const Color bg = camera.BackgroundColor();
    SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), target ? ToByte(bg.a) : 255);
    SDL_RenderClear(sdl);
  }
  if (camera.OrthographicSize() <= 0.f) return true;
  const float k = height / (2.f * camera.OrthographicSize());  // target pixels per world unit
  const Vector3 eye = camera.GetTransform().Position();

  for (SpriteRenderer* r : renderers) {
    const Sprite& sprite = *r->GetSprite();
    const Transform& transform = r->GetTransform();
    const Vector3 p = transform.Position();
    // Turns about x and y show as a squash (and past 90 degrees a mirror).
    const Vector3 s = transform.TurnedLossyScale();
    const float w = sprite.TextureRect().width / sprite.PixelsPerUnit() * std::fabs(s.x) * k;
    const float h = sprite.TextureRect().height / sprite.PixelsPerUnit() * std::fabs(s.y) * k;
    // Screen position of the pivot; SDL's y runs downwards.
    const float sx = width / 2.f + (p.x - eye.x) * k;
    const float sy = height / 2.f - (p.y - eye.y) * k;
    const float reach = std::hypot(w, h);
    if (w <= 0.f || h <= 0.f || sx + reach < 0.f || sx - reach > width || sy + reach < 0.f || sy - reach > height)
      continue;

    const SpriteRenderer::DrawSource source = r->PrepareDraw();
    if (!source.texture || source.rect.width <= 0 || source.rect.height <= 0) continue;
    SDL_Texture* texture = TextureFor(source.texture);
    if (!texture) continue;

    const bool flipH = r->FlipX() != (s.x < 0.f);
    const bool flipV = r->FlipY() != (s.y < 0.f);
    const Vector2 pivot = sprite.Pivot();
    const float px = flipH ? 1.f - pivot.x : pivot.x;
    const float py = flipV ? 1.f - pivot.y : pivot.y;
    const SDL_FPoint center{px * w, (1.f - py) * h};
    const SDL_FRect dst{sx - center.x, sy - center.y, w, h};
    const SDL_Rect src{source.rect.x, source.texture->Height() - source.rect.y - source.rect.height, source.rect.width,
                       source.rect.height};

    Color c = r->GetColor();
    const Material& material = *r->DrawnMaterial();
    if (material.HasProperty(Material::kColorProperty)) {
      const Color m = material.GetColor(Material::kColorProperty);
      c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));

    const float rotation = transform.RotationZ();
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    if (rotation == 0.f && flip == 0) {
      // Edges snapped to whole pixels: the software renderer would truncate
      // them, and unscaled sprites stay sharp.
      const float x0 = std::round(dst.x), y0 = std::round(dst.y);
      const SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
      if (snapped.w > 0.f && snapped.h > 0.f) SDL_RenderCopyF(sdl, texture, &src, &snapped);
    } else {
      // SDL turns clockwise on its y-down screen; the engine counter-clockwise.
      SDL_RenderCopyExF(sdl, texture, &src, &dst, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
    }
    ++_drawnSprites;
  }
  return true;
}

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
  if (_window) SDL_RenderPresent(_window);
}

bool Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& target, RectInt& rect,
                          std::vector<std::uint8_t>& rgbaTopDown) {
  SDL_Renderer* sdl = Sdl();
  if (!sdl) return false;
  SDL_Texture* texture = target ? TargetFor(target) : nullptr;
  if (target && !texture) return false;
  const int width = target ? target->Width() : Width();
  const int height = target ? target->Height() : Height();
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, width), y1 = std::min(rect.y + rect.height, height);
  if (x1 <= x0 || y1 <= y0) return false;
  rect = {x0, y0, x1 - x0, y1 - y0};

  rgbaTopDown.resize(static_cast<std::size_t>(rect.width) * rect.height * 4);
  const SDL_Rect area{rect.x, height - rect.y - rect.height, rect.width, rect.height};
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  SDL_SetRenderTarget(sdl, texture);
  const int result = SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, rgbaTopDown.data(), rect.width * 4);
  SDL_SetRenderTarget(sdl, previous);
  if (result != 0) {
    Console::Error(std::string("Renderer: pixels could not be read: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::shared_ptr<Texture2D> Renderer::ReadScreen() {
  RectInt rect{0, 0, Width(), Height()};
  std::vector<std::uint8_t> bytes;
  if (!ReadPixels(nullptr, rect, bytes)) return nullptr;
  auto texture = Texture2D::Create(rect.width, rect.height);
  texture->SetName("Screen");
  std::copy(bytes.begin(), bytes.end(), texture->RawTopDown());
  texture->Apply();
  return texture;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  const std::shared_ptr<Texture2D> screen = ReadScreen();
  if (!screen) {
    Console::Error("Renderer: no frame to save as '" + file.string() + "'");
    return false;
  }
  return screen->SavePNG(file);
}

}  // namespace engine
