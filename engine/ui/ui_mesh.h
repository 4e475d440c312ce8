#pragma once
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Texture2D;

// One vertex of a UI graphic: a point in the element's own space (canvas
// units, the pivot at the origin), its colour, and a texture coordinate over
// 0..1 of the whole texture with v growing upwards like texture pixels.
struct UiVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// The triangles one graphic draws, with at most one texture (none: the
// vertex colours alone). Built by Graphic::PopulateMesh, mapped to the
// screen and drawn by the UI's render hook.
struct UiMesh {
  std::shared_ptr<Texture2D> texture;
  std::vector<UiVertex> vertices;
  std::vector<int> indices;  // three per triangle

  void Clear() {
    texture.reset();
    vertices.clear();
    indices.clear();
  }
  // `rect` with the texture area `uv` (0..1, lower-left origin) in one colour.
  void AddQuad(const Rect& rect, const Rect& uv, Color color) {
    const int first = static_cast<int>(vertices.size());
    vertices.push_back({{rect.x, rect.y}, color, {uv.x, uv.y}});
    vertices.push_back({{rect.x + rect.width, rect.y}, color, {uv.x + uv.width, uv.y}});
    vertices.push_back({{rect.x + rect.width, rect.y + rect.height}, color, {uv.x + uv.width, uv.y + uv.height}});
    vertices.push_back({{rect.x, rect.y + rect.height}, color, {uv.x, uv.y + uv.height}});
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
};

}  // namespace engine
