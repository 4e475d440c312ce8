#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Engine;
class Renderer;

struct RunOptions {
  // Stop after this many frames; none runs until the application quits.
  std::optional<std::uint64_t> frames;
  float headlessFrameTime = 1.f / 60.f;
  std::string windowTitle = "Lumora";
  int windowWidth = 1280;
  int windowHeight = 720;
  // Draws the frames: in the window it is handed the window's SDL renderer
  // and presents; headless it keeps its software surface. None: nothing is
  // drawn (the window only shows a plain background).
  Renderer* renderer = nullptr;
  // When set, the last frame is written there as a PNG once the run ends
  // (needs `renderer`); failing to write it makes the exit code 1.
  std::filesystem::path screenshot;
};

// Steps the engine without a display at a fixed frame time. Returns the
// process exit code.
int RunHeadless(Engine& engine, const RunOptions& options);

// Opens an SDL window, feeds its events into the engine's input and steps the
// engine on real time; minimising and restoring send the application pause
// notices, closing the window quits. Returns the process exit code.
int RunWindow(Engine& engine, const RunOptions& options);

}  // namespace engine
