#pragma once
// Axis-aligned rectangles. Like every engine coordinate, y grows upwards:
// (x, y) is the lower-left corner, in pixels for textures and screens.
namespace engine {

struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace engine
