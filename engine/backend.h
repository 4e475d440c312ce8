#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Engine;

struct RunOptions {
  // Stop after this many frames; none runs until the application quits.
  std::optional<std::uint64_t> frames;
  float headlessFrameTime = 1.f / 60.f;
  std::string windowTitle = "Lumora";
  int windowWidth = 1280;
  int windowHeight = 720;
};

// Steps the engine without a display at a fixed frame time. Returns the
// process exit code.
int RunHeadless(Engine& engine, const RunOptions& options);

// Opens an SDL window, feeds its events into the engine's input and steps the
// engine on real time; minimising and restoring send the application pause
// notices, closing the window quits. Returns the process exit code.
int RunWindow(Engine& engine, const RunOptions& options);

}  // namespace engine
