// The desktop game: a window, or --headless for no display.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/backend.h"
#include "engine/core/console.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/core/scene_manager.h"
#include "scenes/register_scenes.h"

namespace {
void PrintUsage() {
  std::puts(
      "usage: lumora [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--assets-dir DIR]\n"
      "              [--verbose]\n"
      "  --headless        run without a display (fixed 1/60 s frames)\n"
      "  --frames N        stop after N frames\n"
      "  --screenshot FILE write the last frame to FILE as a PNG\n"
      "  --data-dir DIR    keep profiles and preferences in DIR\n"
      "  --assets-dir DIR  read resources from DIR\n"
      "  --verbose         print every console entry, not only warnings and errors");
}

struct Args {
  bool headless = false;
  bool verbose = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> screenshot;
};

std::optional<Args> Parse(int argc, char** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--headless") {
      args.headless = true;
    } else if (a == "--verbose") {
      args.verbose = true;
    } else if (a == "--frames") {
      auto v = value();
      char* end = nullptr;
      if (!v) return std::nullopt;
      const unsigned long long n = std::strtoull(v->c_str(), &end, 10);
      if (end == v->c_str() || *end != '\0') return std::nullopt;
      args.frames = n;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      args.dataDir = *v;
    } else if (a == "--screenshot") {
      auto v = value();
      if (!v) return std::nullopt;
      args.screenshot = *v;
    } else if (a == "--assets-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      args.assetsDir = *v;
    } else {
      return std::nullopt;
    }
  }
  return args;
}
}  // namespace

int main(int argc, char** argv) {
  const auto args = Parse(argc, argv);
  if (!args) {
    PrintUsage();
    return 2;
  }
  const bool verbose = args->verbose;
  engine::Console::SetPrinter([verbose](const engine::ConsoleEntry& e) {
    if (verbose || e.level != engine::ConsoleLevel::Plain) engine::Console::PrintToStderr(e);
  });

  engine::EngineConfig config;
  config.dataDir = engine::ResolveDataFolder(args->dataDir);
  config.assetsDir = args->assetsDir ? *args->assetsDir : std::filesystem::path(LUMORA_ASSETS_DIR);
  config.headless = args->headless;
  config.randomSeed = 0x4c756d6fu;

  int code = 0;
  {
    engine::Engine eng(config);
    engine::Renderer renderer(eng);
    engine::Font::InstallPlaceholderLabels();
    scenes::RegisterAllScenes();
    engine::SceneManager::LoadScene(std::string(scenes::kStartScene));
    engine::RunOptions run;
    run.frames = args->frames;
    run.renderer = &renderer;
    if (args->screenshot) run.screenshot = *args->screenshot;
    code = args->headless ? engine::RunHeadless(eng, run) : engine::RunWindow(eng, run);
  }
  return code;
}
