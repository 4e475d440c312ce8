#pragma once
#include <vector>

#include "engine/render/draw_key.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws every active SkeletonAnimation for every camera whose culling mask
// has its object's layer: before the camera draws, each skeleton's
// attachments are submitted as world-space quads in slot order, keyed like
// a sprite of the skeleton's sorting layer, order and z, so they sort among
// the camera's sprites. Consecutive slots showing the same picture go out
// as one submission.
//
// The one hook is registered by the first SkeletonAnimation made and stays
// for the process.
class SkeletonRenderHook final : public RenderHook {
 public:
  static void Install();
  // Attachments submitted for the last camera drawn (tests, benchmarks).
  static int SubmittedAttachments();

  void SubmitWithCamera(Renderer& renderer, Camera& camera) override;

 private:
  std::vector<DrawVertex> _vertices;
  std::vector<int> _indices;
  int _submitted = 0;
};

}  // namespace engine
