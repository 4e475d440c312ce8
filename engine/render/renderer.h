#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/affine_2d.h"
#include "engine/core/engine.h"
#include "engine/core/rect.h"
#include "engine/render/draw_key.h"
#include "engine/render/geometry_batch.h"
#include "engine/render/texture_2d.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Camera;
class RenderTexture;
class Renderer;
class SpriteRenderer;

// Drawing beyond sprites (the UI toolkit, particles, skeletons), called by
// every Renderer without it knowing what is drawn. Hooks run in the order
// they were added.
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  // Before each camera draws: queue world-space draws (Renderer::SubmitQuad,
  // SubmitTriangles), which then draw sorted among that camera's sprites.
  virtual void SubmitWithCamera(Renderer& renderer, Camera& camera) {}
  // After each camera's sprites, into that camera's target (DrawScreenTriangles,
  // or Device and UploadTexture after FlushDrawing).
  virtual void DrawWithCamera(Renderer& renderer, Camera& camera) {}
  // Once after all cameras, onto the screen (also when there is no camera).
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
// Sprites that are turned, scaled, mirrored or tinted, and every submitted
// draw, are textured triangles, batched while the texture stays the same
// (the order of drawing never changes). In a window they go to SDL's
// geometry drawing; on the software surface the renderer fills them itself,
// since SDL's software triangles cost more than a turned copy. An unturned,
// untinted sprite at its own size stays a plain copy. A still scene
// allocates nothing per frame: the buffers are kept between frames.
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

  // Submissions outside SubmitWithCamera are ignored; the texture is held until the camera is drawn.
  // For SubmitWithCamera: the unit square mapped into the world by `quadToWorld`,
  // showing `textureRect` (texture pixels, lower-left origin) times `tint`.
  void SubmitQuad(const std::shared_ptr<Texture2D>& texture, const Rect& textureRect, const Affine2D& quadToWorld,
                  Color tint, const DrawKey& key);
  // For SubmitWithCamera: world triangles, three `indices` each; no texture draws the vertex colours alone.
  void SubmitTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const DrawVertex> vertices,
                       std::span<const int> indices, const DrawKey& key);
  // For DrawWithCamera/DrawOverlay: triangles in target pixels (SDL's y-down positions and texture coordinates).
  void DrawScreenTriangles(const std::shared_ptr<Texture2D>& texture, std::span<const SDL_Vertex> vertices,
                           std::span<const int> indices);
  // Draws what is batched; needed before drawing through Device() directly or changing its clip rectangle.
  void FlushDrawing() { _batch.Flush(); }

 private:
  struct Upload {
    std::weak_ptr<const Texture2D> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    // The software surface's own copy (premultiplied), filled by its own triangle drawing.
    std::vector<std::uint32_t> premultiplied;
  };
  // A submitted draw of the camera being drawn: its triangles in _submittedVertices/_submittedIndices.
  struct Submitted {
    DrawKey key;
    std::shared_ptr<Texture2D> texture;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  };
  // A sprite renderer with the values drawing sorts by, read once per frame.
  struct Drawable {
    SpriteRenderer* renderer;
    DrawKey key;
    int layer;
  };
  struct Target {
    std::weak_ptr<const RenderTexture> owner;
    SDL_Texture* texture = nullptr;
  };

  SDL_Renderer* Sdl() const { return _window ? _window : _software; }
  void CreateSoftware();
  void DropDeviceObjects();
  SDL_Texture* TextureFor(const std::shared_ptr<Texture2D>& texture);
  Upload* UploadFor(const std::shared_ptr<Texture2D>& texture);
  SDL_Texture* TargetFor(const std::shared_ptr<RenderTexture>& target);
  // Sets the SDL target and points the batch at it (its pixels when this renderer can fill them itself).
  void BeginTarget(SDL_Texture* target);
  // False when the camera's target could not be made (nothing drawn).
  bool DrawCamera(Camera& camera);
  void DrawSprite(SpriteRenderer& renderer, float width, float height, float k, Vector3 eye);
  void DrawSubmitted(const Submitted& draw, float width, float height, float k, Vector3 eye);
  // Appends triangles to the batch with the texture's software copy.
  void Batch(const std::shared_ptr<Texture2D>& texture, const SDL_Vertex* vertices, int vertexCount,
             const int* indices, int indexCount);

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
  bool _softwareDevice = false;
  bool _submitting = false;  // inside the hooks' SubmitWithCamera  // Sdl() is SDL's software renderer (a window may have one too)
  GeometryBatch _batch;
  // Kept between frames so that drawing a still scene allocates nothing.
  std::vector<Camera*> _cameras;
  std::vector<RenderHook*> _hooks;
  std::vector<Drawable> _drawables;
  std::vector<const Drawable*> _ordered;
  std::vector<Submitted> _submitted;
  std::vector<DrawVertex> _submittedVertices;
  std::vector<int> _submittedIndices;
  std::vector<SDL_Vertex> _screenVertices;
};

}  // namespace engine
