#include "engine/backend/backend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// The last drawn frame to the screenshot file, when one was asked for.
int WriteScreenshot(const RunOptions& options) {
  if (options.screenshot.empty()) return 0;
  if (!options.renderer) {
    Console::Error("No screenshot: nothing draws the frames");
    return 1;
  }
  return options.renderer->SaveScreenshot(options.screenshot) ? 0 : 1;
}
}  // namespace

int RunHeadless(Engine& engine, const RunOptions& options) {
  for (std::uint64_t n = 0; !options.frames || n < *options.frames; ++n) {
    engine.Frame(options.headlessFrameTime);
    if (engine.App().QuitRequested()) break;
  }
  return WriteScreenshot(options);
}

namespace {
// SDL reports y downwards from the top; the engine's screen has y up.
Vector2 ToScreen(float x, float y, int height) { return {x, static_cast<float>(height) - y}; }

void FeedEvent(Engine& engine, const SDL_Event& ev, SDL_Window* window, bool& paused) {
  Input& input = engine.GetInput();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  switch (ev.type) {
    case SDL_QUIT:
      engine.App().Quit();
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      input.FeedMousePosition(ToScreen(float(ev.motion.x), float(ev.motion.y), h));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = ToScreen(float(ev.button.x), float(ev.button.y), h);
      input.FeedMousePosition(p);
      const int button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      input.FeedMouseButton(button, down);
      // A mouse on the desktop stands in for the first finger.
      if (button == 0) input.FeedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vector2 p = ToScreen(ev.tfinger.x * w, ev.tfinger.y * h, h);
      const TouchPhase phase = ev.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : ev.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
      input.FeedTouch(static_cast<int>(ev.tfinger.fingerId), phase, p);
      break;
    }
    case SDL_TEXTINPUT:
      input.FeedText(ev.text.text);
      break;
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_BACKSPACE) input.FeedTextKey(TextKey::Backspace);
      if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) input.FeedTextKey(TextKey::Return);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused) {
        paused = true;
        engine.SendApplicationPause(true);
      } else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN) &&
                 paused) {
        paused = false;
        engine.SendApplicationPause(false);
      }
      break;
    default:
      break;
  }
}
}  // namespace

namespace {
std::string NoDisplayMessage(const std::string& reason) {
  return "No display to open the window on: " + reason + ". Start with --headless to run without one.";
}
}  // namespace

std::optional<std::string> NoDisplayReason(const EnvironmentLookup& environment) {
  auto set = [&](const char* name) {
    const auto value = environment ? environment(name) : std::nullopt;
    return value && !value->empty();
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return std::nullopt;
  return NoDisplayMessage("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

bool UsableVideoDriver(std::string_view driver) { return driver != "offscreen" && driver != "dummy"; }

namespace {
void ReportNoDisplay(const std::string& reason) { Console::Error(NoDisplayMessage(reason)); }

// Keeps a window without vsync from drawing as fast as it can (a core at full
// load, for frames nobody can tell apart). Vsync that the renderer claims but
// the driver ignores is caught by timing the first frames; with vsync a frame
// still takes at least half a frame's share, since a minimised or hidden
// window may present without waiting.
class FramePacer {
 public:
  explicit FramePacer(bool vsync)
      : _paced(!vsync),
        _frequency(SDL_GetPerformanceFrequency()),
        _interval(_frequency / kWindowFrameRate),
        _last(SDL_GetPerformanceCounter()) {}

  // Called once at the end of every frame: waits for the rest of the frame's
  // share of a second, counted from the end of the previous frame.
  void EndOfFrame() {
    Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 elapsed = now - _last;
    if (!_paced && _probed < kProbeFrames) {
      // Counted, not averaged: the first frames load the scene and are slow.
      if (elapsed < _interval / 2) ++_fast;
      if (++_probed == kProbeFrames && _fast > kProbeFrames / 2) {
        _paced = true;
        Console::Log("Window: vsync is not in effect; frames are paced to " + std::to_string(kWindowFrameRate) +
                     " a second");
      }
    }
    const Uint64 least = _paced ? _interval : _interval / 2;
    if (elapsed < least) {
      const Uint64 ms = (least - elapsed) * 1000 / _frequency;
      if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
      now = SDL_GetPerformanceCounter();
    }
    _last = now;
  }

 private:
  static constexpr int kProbeFrames = 30;
  bool _paced;
  Uint64 _frequency;
  Uint64 _interval;
  Uint64 _last;
  int _probed = 0;
  int _fast = 0;
};
}  // namespace

int RunWindow(Engine& engine, const RunOptions& options) {
  if (const auto reason = NoDisplayReason()) {
    Console::Error(*reason);
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    ReportNoDisplay(std::string("the window system could not be reached (") + SDL_GetError() + ")");
    return 1;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || !UsableVideoDriver(driver)) {
    // Its window shows nothing, and the accelerated renderer on it keeps
    // every frame's drawing queued: memory grows by megabytes a second.
    ReportNoDisplay(std::string("SDL found only its '") + (driver ? driver : "none") +
                    "' video driver, whose window nobody sees");
    SDL_Quit();
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.windowWidth, options.windowHeight,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) {
    Console::Error(std::string("Window could not be opened: ") + SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer && options.renderer) options.renderer->UseWindowRenderer(renderer);
  SDL_RendererInfo info{};
  const bool vsync = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // Sound for as long as the window is open; without a device the game runs on silently.
  AudioMixer audio(engine);
  audio.OpenDevice();

  bool paused = false;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  FramePacer pacer(vsync);
  for (std::uint64_t n = 0; !options.frames || n < *options.frames; ++n) {
    // Typed text only while a field is edited (on-screen keyboards follow it).
    if (engine.GetInput().TextInputWanted() != (SDL_IsTextInputActive() == SDL_TRUE))
      engine.GetInput().TextInputWanted() ? SDL_StartTextInput() : SDL_StopTextInput();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) FeedEvent(engine, ev, window, paused);
    if (engine.App().QuitRequested()) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a dragged window, a debugger) must not turn into a jump.
    const float frameTime = std::min(0.1f, static_cast<float>((now - last) / frequency));
    last = now;
    engine.Frame(frameTime);
    if (renderer && options.renderer) {
      options.renderer->Present();
    } else if (renderer) {
      SDL_SetRenderDrawColor(renderer, 24, 28, 48, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    pacer.EndOfFrame();
  }
  // A presented back buffer is undefined: the unchanged scene is drawn again
  // to read the last frame back.
  if (renderer && options.renderer && !options.screenshot.empty()) options.renderer->Render();
  const int code = WriteScreenshot(options);
  if (renderer && options.renderer) options.renderer->UseWindowRenderer(nullptr);
  if (renderer) SDL_DestroyRenderer(renderer);
  audio.CloseDevice();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}

}  // namespace engine
