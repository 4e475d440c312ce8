#pragma once
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/ui_mesh.h"

struct SDL_Vertex;

namespace engine {

class Canvas;
class Graphic;

// Draws the UI for every Renderer: camera canvases after their camera's
// sprites, overlay canvases once all cameras are done (see Canvas for the
// order). Each canvas draws its graphics in hierarchy order; a graphic's
// mesh is mapped from its object's space to the target's pixels through the
// transforms up to the canvas, its alpha multiplied by the canvas groups
// above it, and its pixels clipped to the RectMask2Ds above it.
//
// The one hook is registered by the first Canvas made and stays for the
// process.
class UiRenderHook final : public RenderHook {
 public:
  static void Install();
  // Graphics drawn by the last frame (all canvases, all renderers).
  static int DrawnGraphics();

  void DrawWithCamera(Renderer& renderer, Camera& camera) override;
  void DrawOverlay(Renderer& renderer) override;

 private:
  void DrawCanvases(Renderer& renderer, const Camera* camera);
  void DrawCanvas(Renderer& renderer, Canvas& canvas);

  std::vector<Canvas*> _canvases;
  std::vector<Graphic*> _graphics;
  UiMesh _mesh;
  std::vector<SDL_Vertex> _vertices;
  int _drawn = 0;
  int _lastFrameDrawn = 0;
  bool _overlayDone = true;
};

}  // namespace engine
