#pragma once
namespace engine {

// Size of the screen in pixels: the Renderer's output (the window's drawable
// area, or the headless surface); 1280 x 720 when no Renderer exists.
class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace engine
