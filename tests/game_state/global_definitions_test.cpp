#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/console.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"
#include "support/headless_harness.h"

namespace {

using GD = GlobalDefinitions;

// The real services on a live engine; CS is clean before and after.
class GlobalDefinitionsSignals : public ::testing::Test {
 protected:
  GlobalDefinitionsSignals() {
    // The reset comes first because CS is static and may still hold services from an earlier test.
    CS::ResetForTests();
    CS::FillServices();
  }
  // The harness member is destroyed after this body, so the services go while the engine is still
  // alive.
  ~GlobalDefinitionsSignals() override { CS::ResetForTests(); }

  // The lambda holds a reference to the caller's counter, so the counter must outlive every
  // dispatch that can still reach the callback.
  Callback Counter(int& count) {
    return Callback::Make(&count, 1, [&count] { ++count; });
  }

  test::HeadlessHarness h;
};

TEST_F(GlobalDefinitionsSignals, GameWideSignalsTakeCallbacksOnlyAfterInit) {
  for (std::string_view name : {GD::SIG_TUTORIAL_OPEN, GD::SIG_FEED, GD::SIG_MAINBAR_SCROLL}) {
    SCOPED_TRACE(std::string(name));
    // Fetched anew in each pass, because the end of the loop body resets CS and fills it again.
    IIHierarchicalSignalService* signals = CS::NSSvc();
    ASSERT_NE(signals, nullptr);

    int early = 0;
    signals->RegisterCallback(name, Counter(early));
    signals->Dispatch(name);
    EXPECT_EQ(early, 0) << "attached before the name exists: dropped";

    // Registers all the names at once, including the one under test.
    GD::InitGlobalDefinitions();
    signals->Dispatch(name);
    EXPECT_EQ(early, 0) << "registering later does not bring an early callback back";

    int late = 0;
    signals->RegisterCallback(name, Counter(late));
    signals->Dispatch(name);
    EXPECT_EQ(late, 1);

    // The next name needs services that do not know it yet. Without this reset its early callback
    // would be attached and counted. It also runs while both counters are still in scope.
    CS::ResetForTests();
    CS::FillServices();
  }
}

TEST_F(GlobalDefinitionsSignals, SecondInitKeepsAttachedCallbacks) {
  GD::InitGlobalDefinitions();
  int count = 0;
  CS::NSSvc()->RegisterCallback(GD::SIG_LEVEL_CHANGED, Counter(count));
  // A second registration of an existing name must leave its callbacks alone, otherwise the count
  // below stays 0.
  GD::InitGlobalDefinitions();
  // Dispatching by the literal text also ties the constant to its spelling.
  CS::NSSvc()->Dispatch("Global.LevelChanged");
  EXPECT_EQ(count, 1);
}

// Records the names registered through it, in call order.
class RecordingSignals : public IIHierarchicalSignalService {
 public:
  // Copies the view into a string, so the list does not depend on the caller's storage. Repeated
  // names are kept, which lets the test notice them.
  void RegisterNamespace(std::string_view ns) override { registered.emplace_back(ns); }
  void UnregisterNamespace(std::string_view) override {}
  void RegisterCallback(std::string_view, const Callback&) override {}
  void UnregisterCallback(std::string_view, const Callback&) override {}
  void Dispatch(std::string_view) override {}
  void OnCallbackRemoved(const Callback&) override {}
  void OnCallbacksRemoved(const std::vector<Callback>&) override {}

  std::vector<std::string> registered;
};

class GlobalDefinitionsOrder : public ::testing::Test {
 protected:
  // Unlike the first fixture this one fills in no services, so a test can add its own signal
  // service or go without one.
  GlobalDefinitionsOrder() { CS::ResetForTests(); }
  ~GlobalDefinitionsOrder() override { CS::ResetForTests(); }
  test::HeadlessHarness h;
};

TEST_F(GlobalDefinitionsOrder, RegistersTheHundredAndTwoNamesOnceEachInOrder) {
  auto recorder = std::make_shared<RecordingSignals>();
  ASSERT_TRUE(CS::AddService<IIHierarchicalSignalService>(recorder));
  GD::InitGlobalDefinitions();

  const std::vector<std::string>& names = recorder->registered;
  // An assertion rather than an expectation, because the rows below index the list up to position
  // 102.
  ASSERT_EQ(names.size(), 102u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";

  struct Row {
    std::size_t position;  // 1-based
    std::string_view constant;
    std::string_view text;
  };
  // Samples across the list, with both the constant's text and its place fixed. A name inserted in
  // the middle shifts every later row: the row for position 72 reads names[71] and would then find
  // its neighbour.
  const Row rows[] = {
      {1, GD::SIG_LOCA_CHANGED, "Global.loca.changed"},
      {2, GD::SIG_ERROR_NO_CREATURE, "Global.Error.NoCreature"},
      {18, GD::SIG_CHANGE_LEVEL, "Global.ChangeLevel"},
      {23, GD::SIG_POPUP_CONFIRM_AND_CLOSE, "Global.Popup.Confirm.And.Close"},
      {33, GD::SIG_OPEN_POPUP_DAILY_GOAL, "Global.Popup.Open.DailGoal"},
      {52, GD::SIG_SETTIGS_RATE_APP, "Global.SettingsRateApp"},
      {61, GD::SIG_SETTIGNS_HAS_OPENED, "Global.SettingsHasOpened"},
      {71, GD::SIG_START_MUSIC, "Global.Music.Start"},
      {72, GD::SIG_START_JUMP, "creature.jump.start"},
      {91, GD::SIG_FEED_DONE, "creature.feed.done"},
      {92, GD::SIG_MAINBAR_MAP, "mainbar.map"},
      {96, GD::SIG_OPEN_SCROLL, "Global.Scroll.Open"},
      {102, GD::SIG_OPEN_QUESTGIVER_AFTER_INITIAL_TUTORIAL, "Global.Tutorial.Open.After.Questgiver"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(row.constant, row.text);
    EXPECT_EQ(names[row.position - 1], row.text);
  }
}

TEST_F(GlobalDefinitionsOrder, WithoutSignalServiceLogsAndRegistersNothing) {
  // Earlier console output would otherwise be counted in the single entry expected below.
  engine::Console::Clear();
  GD::InitGlobalDefinitions();  // must not crash
  const auto entries = engine::Console::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::ConsoleLevel::Error);
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
  EXPECT_EQ(entries[0].text.rfind("GlobalDefinitions", 0), 0u);
}

TEST(GlobalDefinitionsTables, LevelTableRows) {
  // Row i describes level i + 1: its cost in points, its gems and its sticker, with -1 for no
  // sticker. Row 4 is level 5, which costs 600 points, pays 20 gems and brings sticker 99. Row 100
  // closes the table with level -1 and stands for all levels above 100.
  const auto& table = GD::PLAYER_LEVEL;
  ASSERT_EQ(table.size(), 101u);

  struct Row {
    std::size_t index;
    PlayerLevel expected;
  };
  const Row rows[] = {
      {0, {1, 0, 0, -1}},       {1, {2, 200, 20, -1}},    {2, {3, 300, 20, -1}},
      {3, {4, 450, 20, -1}},    {4, {5, 600, 20, 99}},    {5, {6, 800, 20, -1}},
      {6, {7, 1000, 20, -1}},   {9, {10, 1000, 20, 4}},   {63, {64, 1000, 20, -1}},
      {64, {65, 1000, 20, 153}}, {98, {99, 1000, 20, -1}}, {99, {100, 1000, 20, 121}},
      {100, {-1, 1000, 20, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(table[row.index], row.expected);
  }

  // The loop ends at index 99, so the closing row with its level of -1 is left out.
  for (std::int32_t level = 1; level <= GD::PLAYER_LEVEL_MAX; ++level)
    EXPECT_EQ(table[level - 1].Level, level) << "levels 1 to 100 in ascending order";

  const std::map<std::int32_t, std::int32_t> stickerOfLevel = {
      {5, 99},   {10, 4},   {15, 152}, {20, 137}, {30, 163}, {40, 44},  {50, 73},  {60, 156},
      {65, 153}, {70, 144}, {75, 123}, {80, 168}, {85, 131}, {90, 150}, {95, 92}, {100, 121},
  };
  // Comparing the whole map also catches a sticker on a level that should have none, which looking
  // up the listed levels would miss.
  std::map<std::int32_t, std::int32_t> found;
  for (const PlayerLevel& row : table)
    if (row.StickerID != -1) found[row.Level] = row.StickerID;
  EXPECT_EQ(found, stickerOfLevel);
}

TEST(GlobalDefinitionsTables, PowerUpTablesRows) {
  // Holds a reference to the real table; the values list needs one entry per table row, since both
  // are read with the same index.
  struct Case {
    const char* name;
    const GD::UpgradeTable& table;
    std::vector<std::int32_t> values;
  };
  const Case cases[] = {
      {"BOOST_LEVELS", GD::BOOST_LEVELS, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"MAGNET_LEVELS", GD::MAGNET_LEVELS, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"SPRING_LEVELS", GD::SPRING_LEVELS, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"DASH_ARROW_LEVELS", GD::DASH_ARROW_LEVELS, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"STARTING_LIVES_LEVELS", GD::STARTING_LIVES_LEVELS, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"HEADSTART_LEVELS", GD::HEADSTART_LEVELS, {0, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One row more than the highest level, because level 0 has a row too: levels 0 to 10 make 11
    // rows.
    ASSERT_EQ(c.table.size(), static_cast<std::size_t>(GD::MAX_POWERUP_LEVELS + 1));
    for (std::size_t level = 0; level < c.table.size(); ++level) {
      SCOPED_TRACE(level);
      EXPECT_EQ(c.table[level].Value, c.values[level]);
      // Level 0 is where a player starts, so it costs nothing; each later step costs 50.
      EXPECT_EQ(c.table[level].Cost, level == 0 ? 0 : 50);
    }
  }
}

}  // namespace
