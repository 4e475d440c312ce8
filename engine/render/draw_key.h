#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// Where a draw falls among a camera's sprites and submitted draws: sorting
// layer, then order in layer (lower first, so higher ones cover them), then
// the farther z first, then the lower sequence first. Sprite renderers take
// their sequence from NextDrawSequence when made, so giving another drawable
// one from the same counter when it is made sorts ties in creation order.
// On a complete tie a sprite draws before a submitted draw.
struct DrawKey {
  int sortingLayer = 0;
  int sortingOrder = 0;
  float z = 0.f;
  std::uint64_t sequence = 0;

  friend bool operator<(const DrawKey& a, const DrawKey& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  }
};

// A fresh sequence number for DrawKey, shared with sprite renderers.
std::uint64_t NextDrawSequence();

// One corner of submitted triangles: a world point, its texture coordinate
// over 0..1 of the whole texture (v growing upwards like texture pixels) and
// a colour that multiplies the texture's pixel there.
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

}  // namespace engine
