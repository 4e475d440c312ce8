#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect.h"
#include "engine/render/texture_2d.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class RenderTexture;
class Renderer;
class SpriteRenderer;

// Drawing beyond sprites (the UI toolkit, particles), called by every
// Renderer without it knowing what is drawn: DrawWithCamera after each
// camera's sprites, into that camera's target; DrawOverlay once after all
// cameras, onto the screen (also when there is no camera). Hooks run in the
// order they were added and draw through Renderer::Device and
// Renderer::UploadTexture.
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  virtual void DrawWithCamera(Renderer& renderer, Camera& camera) {}
  virtual void DrawOverlay(Renderer& renderer) {}
};

// Draws the scene through SDL's 2D renderer in the engine's drawing phase.
//
// It starts on a software renderer over its own surface (headless: the same
// drawing code as in a window, so a test can read a frame back). The window
// backend hands it the window's renderer with UseWindowRenderer and presents
// after each frame.
//
// Each frame the screen is cleared to opaque black, then every active and
// enabled camera draws, in depth order, into its target (the screen or its
// RenderTexture): cleared to its background colour unless its clear flags
// say otherwise (opaque on the screen; render targets keep the alpha), then
// its visible sprite renderers in sorting order, then the render hooks'
// drawing for that camera; after the last camera the hooks draw their
// overlays onto the screen.
//
// Textures are uploaded on first draw and again after each Apply; uploads of
// textures nothing holds any more are released at the end of the frame.
// Registers itself with the engine on construction and leaves on
// destruction; it must not outlive the engine. The most recent live one is
// Renderer::Current().
class Renderer final : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  explicit Renderer(Engine& engine, int width = kDefaultWidth, int height = kDefaultHeight);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Current();

  // Draws through `window` (not owned) from now on; none returns to a fresh
  // software surface of the last size. Uploads and render target contents
  // of the previous renderer are dropped either way.
  void UseWindowRenderer(SDL_Renderer* window);
  bool HasWindow() const { return _window != nullptr; }

  // The screen's size in pixels.
  int Width() const;
  int Height() const;

  void Render() override;
  void EndFrame() override;
  // Shows the drawn frame in the window; nothing on the software surface.
  void Present();

  // Pixels of `rect` (lower-left origin) of `target`, none meaning the
  // screen, as RGBA bytes with rows from the top. Parts outside the target
  // are left out of the rectangle. False when nothing could be read.
  bool ReadPixels(const std::shared_ptr<RenderTexture>& target, RectInt& rect, std::vector<std::uint8_t>& rgbaTopDown);
  // The screen as it was last drawn, as a new texture.
  std::shared_ptr<Texture2D> ReadScreen();
  // ReadScreen written as a PNG; false (reported) on failure.
  bool SaveScreenshot(const std::filesystem::path& file);

  // Sprites drawn by the last Render, over all cameras.
  int DrawnSprites() const { return _drawnSprites; }

  // Hooks every Renderer calls while drawing (see RenderHook); process-wide,
  // in the order added. A hook must be removed before it is destroyed.
  static void AddHook(RenderHook* hook);
  static void RemoveHook(RenderHook* hook);
  // For hooks: the SDL renderer drawn through, and `texture` uploaded to it
  // (none when it cannot be). The upload lives while the texture does.
  SDL_Renderer* Device() const { return Sdl(); }
  SDL_Texture* UploadTexture(const std::shared_ptr<Texture2D>& texture) { return TextureFor(texture); }

 private:
  struct Upload {
    std::weak_ptr<const Texture2D> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
  };
  struct Target {
    std::weak_ptr<const RenderTexture> owner;
    SDL_Texture* texture = nullptr;
  };

  SDL_Renderer* Sdl() const { return _window ? _window : _software; }
  void CreateSoftware();
  void DropDeviceObjects();
  SDL_Texture* TextureFor(const std::shared_ptr<Texture2D>& texture);
  SDL_Texture* TargetFor(const std::shared_ptr<RenderTexture>& target);
  // False when the camera's target could not be made (nothing drawn).
  bool DrawCamera(Camera& camera, const std::vector<SpriteRenderer*>& renderers);

  Engine& _engine;
  int _width;
  int _height;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _software = nullptr;
  SDL_Renderer* _window = nullptr;
  std::unordered_map<std::uint64_t, Upload> _uploads;
  std::unordered_map<std::uint64_t, Target> _targets;
  std::vector<std::uint8_t> _conversion;  // upload buffer, kept between uploads
  int _drawnSprites = 0;
};

}  // namespace engine
