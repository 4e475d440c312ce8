// Cold start of the game without a display, up to the first
// "Global.LevelChanged": the root scene creates the services, requests the
// first scene, passes the in-between scene behind the blocker and fades it
// out. Frames are drawn in software, as `lumora --headless` does.
//
// ColdStartProcess is the figure that matters: a new `lumora --headless`
// process (next to this program's folder) from its spawn until it exits after
// exactly the frames that reach the first "Global.LevelChanged" (its exit is
// part of the time). ColdStartInProcess is the same start-up on a fresh
// engine inside this process, without process creation and library loading;
// after its first iteration the font and the other process-wide caches are
// warm.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/core/scene_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "scenes/register_scenes.h"

extern char** environ;

namespace {

constexpr float kFrameTime = 1.f / 60.f;

// A fresh, empty data folder: a cold start has no stored preferences.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-coldstart-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~FreshFolder() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Runs the start-up on a new engine; the frames up to and including the one
// that dispatched the first "Global.LevelChanged", or 0 when none came.
int StartInProcess() {
  CS::ResetForTests();
  Root::ResetForTests();
  FreshFolder folder;
  int frames = 0;
  {
    engine::EngineConfig config;
    config.dataDir = folder.Path();
    config.assetsDir = LUMORA_ASSETS_DIR;
    config.headless = true;
    engine::Engine eng(config);
    engine::Renderer renderer(eng);
    engine::Font::InstallPlaceholderLabels();  // as the app does
    scenes::RegisterAllScenes();
    engine::SceneManager::LoadScene(std::string(scenes::kStartScene));
    int changed = 0;
    bool listening = false;
    while (changed == 0 && frames < 1000) {
      eng.Frame(kFrameTime);
      ++frames;
      // The signal names exist once the root's first frame has run.
      if (!listening && CS::NSSvc()) {
        CS::NSSvc()->RegisterCallback(GlobalDefinitions::SIG_LEVEL_CHANGED,
                                      Callback::Make(&changed, 1, [&changed] { ++changed; }));
        listening = true;
      }
    }
    if (changed == 0) frames = 0;
    engine::SceneManager::ClearRegistrations();
  }
  CS::ResetForTests();
  Root::ResetForTests();
  return frames;
}

std::filesystem::path GameBinary() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "lumora";
}

void ColdStartInProcess(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) frames = StartInProcess();
  if (frames == 0) state.SkipWithError("no Global.LevelChanged");
  state.counters["frames"] = frames;
}
BENCHMARK(ColdStartInProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void ColdStartProcess(benchmark::State& state) {
  const int frames = StartInProcess();
  const std::filesystem::path binary = GameBinary();
  if (frames == 0 || !std::filesystem::exists(binary)) {
    state.SkipWithError(frames == 0 ? "no Global.LevelChanged" : "lumora not found next to bench/");
    return;
  }
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<FreshFolder> folder(std::in_place);
    std::vector<std::string> args = {binary.string(), "--headless", "--frames", std::to_string(frames),
                                      "--data-dir", folder->Path().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    state.ResumeTiming();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    state.PauseTiming();
    folder.reset();
    state.ResumeTiming();
    if (!ran) {
      state.SkipWithError("lumora did not run to its end");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.counters["frames"] = frames;
}
BENCHMARK(ColdStartProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
