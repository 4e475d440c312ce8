// The desktop game: a window, or --headless for no display.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/backend/backend.h"
#include "engine/backend/command_line.h"
#include "engine/core/console.h"
#include "engine/core/data_folder.h"
#include "engine/core/data_folder_lock.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/core/scene_manager.h"
#include "framework/cs.h"
#include "framework/logger_default_impl.h"
#include "scenes/register_scenes.h"

namespace {
// Why `folder` cannot be the assets folder, or none. Checked up front: with
// no texts and no pictures the game would start and show only their keys.
std::optional<std::string> AssetsFolderProblem(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return "does not exist";
  if (!std::filesystem::is_directory(folder, error)) return "is not a folder";
  if (!std::filesystem::is_directory(folder / "Localisation", error))
    return "holds no Localisation folder, so it is not the game's assets folder";
  return std::nullopt;
}
}  // namespace

int main(int argc, char** argv) {
  const engine::CommandLine::Parsed parsed = engine::CommandLine::Parse(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "lumora: %s\n%s", parsed.error.c_str(), engine::CommandLine::Usage().c_str());
    return 2;
  }
  const engine::CommandLine& args = *parsed.options;
  if (args.help) {
    std::fputs(engine::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  const bool verbose = args.verbose;
  engine::Console::SetPrinter([verbose](const engine::ConsoleEntry& e) {
    if (verbose || e.level != engine::ConsoleLevel::Plain) engine::Console::PrintToStderr(e);
  });

  // Refused before anything is made: without a display the window would run
  // on unseen, and nothing could close it.
  if (!args.headless) {
    if (const auto reason = engine::NoDisplayReason()) {
      engine::Console::Error(*reason);
      return 1;
    }
  }

  engine::EngineConfig config;
  config.assetsDir = args.assetsDir ? *args.assetsDir : std::filesystem::path(LUMORA_ASSETS_DIR);
  // The build's generated stand-ins fill in for art and sounds the assets folder lacks.
  config.fallbackAssetsDir = LUMORA_GENERATED_ASSETS_DIR;
  if (const auto problem = AssetsFolderProblem(config.assetsDir)) {
    engine::Console::Error("Assets folder '" + config.assetsDir.string() + "' " + *problem +
                           ". Start with --assets-dir DIR, DIR being the game's assets folder (built in: '" +
                           LUMORA_ASSETS_DIR + "').");
    return 1;
  }

  // Profiles and preferences go to the data folder or nowhere: never to the
  // current folder, and never into a folder the game cannot write (a player
  // would lose every save without knowing).
  config.dataDir = engine::ResolveDataFolder(args.dataDir);  // reports why when it fails
  std::error_code error;
  if (config.dataDir.empty() || !std::filesystem::is_directory(config.dataDir, error)) return 1;
  if (const auto problem = engine::DataFolderWriteProblem(config.dataDir)) {
    engine::Console::Error("Data folder '" + config.dataDir.string() + "': " + *problem +
                           ". Start with --data-dir DIR, DIR being a folder you can write, to keep profiles and "
                           "preferences there.");
    return 1;
  }
  // Held to the end of main: a second copy on this folder would write the same files.
  engine::DataFolderLock folderLock;
  if (folderLock.Acquire(config.dataDir) == engine::DataFolderLock::Result::HeldByAnother) return 1;
  config.headless = args.headless;
  config.randomSeed = 0x4c756d6fu;
  engine::Console::Log(std::string("Lumora ") + LUMORA_VERSION + ": data folder '" + config.dataDir.string() +
                      "', assets folder '" + config.assetsDir.string() + "'");

  // The game's own log reaches the console: errors and warnings always,
  // debug messages with --verbose (the console printer above decides).
  CS::JoinServiceTable<ILogger>(1, [] {
    auto logger = std::make_shared<LoggerDefaultImpl>();
    logger->SetTap(LoggerDefaultImpl::ConsoleTap());
    return logger;
  });

  int code = 0;
  {
    engine::Engine eng(config);
    engine::Renderer renderer(eng);
    engine::Font::InstallPlaceholderLabels();
    scenes::RegisterAllScenes();
    engine::SceneManager::LoadScene(std::string(scenes::kStartScene));
    engine::RunOptions run;
    run.frames = args.frames;
    run.renderer = &renderer;
    if (args.screenshot) run.screenshot = *args.screenshot;
    code = args.headless ? engine::RunHeadless(eng, run) : engine::RunWindow(eng, run);
  }
  return code;
}
