/*
 * Resets the global services, installs the game on a headless engine and creates a new player, so
 * that no test inherits state from the one before. Derived tests then work through the cached
 * service pointers, search the captured log and count signals.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "courses/course_manager.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "framework/simple_int_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace test {

// The game's services on a headless engine with a new player loaded (so the
// shipped course table is read): what every course test starts from. The
// logger's messages (all levels) are kept in `log`.
class CourseTest : public ::testing::Test {
 protected:
  explicit CourseTest(HeadlessHarness::Options options = {}) : h(std::move(options)) {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    auto* logger = static_cast<LoggerDefaultImpl*>(CS::LogSvc());
    logger->SetLogLevel(3);
    logger->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Mia", 1, false);
    CS::ResetManagers();
    // Fetched after ResetManagers, so the cached pointers belong to the managers the test will
    // use.
    cm = CS::CM();
    pool = CS::NamedDataPoolSvc();
    signals = CS::NSSvc();
    ints = CS::SICM();
  }
  // The body runs before the members are destroyed, so the services go while the engine in h and
  // the log that the logger's sink writes to still exist.
  ~CourseTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // Searches everything since construction or the last log.clear(), matching case.
  bool Logged(std::string_view fragment) const {
    for (const auto& m : log)
      if (m.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string Statistics() { return pool->Get<std::string>(CourseManager::NS_COURSE_STATISTICS); }
  void SetStatistics(const std::string& s) { pool->Set<std::string>(s, CourseManager::NS_COURSE_STATISTICS); }

  // Counts the dispatches of one signal.
  struct Counter {
    int count = 0;
    void Hit() { ++count; }
  };
  // The callback keeps the counter's address, so the counter must outlive any later dispatch of
  // the signal.
  void Count(std::string_view signal, Counter& counter) {
    signals->RegisterCallback(signal, Callback::Bind(&counter, &Counter::Hit));
  }

  // Declared first, so it is built before the other members and destroyed after them.
  HeadlessHarness h;
  std::vector<std::string> log;
  CourseManager* cm = nullptr;
  INamedDataPool* pool = nullptr;
  IIHierarchicalSignalService* signals = nullptr;
  SimpleIntCacheManager* ints = nullptr;
};

}  // namespace test
