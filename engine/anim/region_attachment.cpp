/*
 * Computes where a region's rectangle lies in bone space and which pixels of its picture are
 * drawn.
 */
#include "engine/anim/region_attachment.h"

#include <algorithm>

#include "engine/core/affine_2d.h"
#include "engine/render/texture_2d.h"

namespace engine {

void RegionAttachment::UpdateCorners() {
  const Affine2D place = Affine2D::FromLocal({x, y}, {scaleX, scaleY}, rotation);
  // The pivot is a fraction of the size and lands on the local origin: width 10 with pivot 0.5
  // spans -5 to 5.
  const float left = -pivot.x * width, bottom = -pivot.y * height;
  const float right = left + width, top = bottom + height;
  corners[0] = place.Apply({left, bottom});
  corners[1] = place.Apply({right, bottom});
  corners[2] = place.Apply({right, top});
  corners[3] = place.Apply({left, top});
}

RectInt RegionAttachment::DrawnRegion() const {
  if (!texture) return {};
  const int w = texture->Width(), h = texture->Height();
  if (wholeTexture || placeholder) return {0, 0, w, h};
  const int x0 = std::clamp(region.x, 0, w), y0 = std::clamp(region.y, 0, h);
  // Using x0 and y0 as lower bounds prevents negative sizes. With x -4 and width 10 on a 32-pixel
  // picture, columns 0 to 6 remain.
  const int x1 = std::clamp(region.x + region.width, x0, w), y1 = std::clamp(region.y + region.height, y0, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
