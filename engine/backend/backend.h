#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/environment.h"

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
// notices, closing the window quits. Without a display (see NoDisplayReason,
// UsableVideoDriver) it reports why and returns 1 at once, instead of running
// on in a window nobody sees. Frames are paced to kWindowFrameRate when the
// screen's refresh does not pace them. Returns the process exit code.
int RunWindow(Engine& engine, const RunOptions& options);

// The message saying why no window can be shown here (and that --headless
// runs without one), or none when a display is named: neither DISPLAY nor
// WAYLAND_DISPLAY is set (empty counts as not set). A video driver asked for
// by name in SDL_VIDEODRIVER is left to SDL to judge.
std::optional<std::string> NoDisplayReason(const EnvironmentLookup& environment = ProcessEnvironment);

// False for SDL's video drivers that show nothing ("offscreen", "dummy"): SDL
// falls back to them without a display, and the game would run on unseen.
bool UsableVideoDriver(std::string_view driver);

// Frames per second of the window when nothing else paces it.
inline constexpr int kWindowFrameRate = 60;

}  // namespace engine
