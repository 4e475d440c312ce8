/*
 * Tests a registry of services reached through static calls, its logger, and the component that
 * starts them. CS has nothing to hand out until services are added or FillServices builds them
 * from a table of rows; PrepareServices then sets them up. Root starts the services once and
 * counts play time. CS and Root keep static state, so the fixture resets both around each test.
 * What the logger does is watched through sinks, which get what its level lets through, and
 * through the engine console.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/location_manager.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "framework/service_container.h"
#include "support/headless_harness.h"

namespace {

class CSTest : public ::testing::Test {
 protected:
  // The harness member is built before this body runs and destroyed after the destructor's body,
  // so both resets happen while the engine is up.
  CSTest() {
    CS::ResetForTests();
    Root::ResetForTests();
  }
  ~CSTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }
  test::HeadlessHarness h;
};

TEST_F(CSTest, AccessorsAreNoneBeforeFillServicesAndSetAfter) {
  EXPECT_EQ(CS::LogSvc(), nullptr);
  EXPECT_EQ(CS::NSSvc(), nullptr);
  EXPECT_EQ(CS::RandSvc(), nullptr);
  EXPECT_EQ(CS::DateSvc(), nullptr);
  EXPECT_EQ(CS::LM(), nullptr);
  CS::FillServices();
  EXPECT_NE(CS::LogSvc(), nullptr);
  EXPECT_NE(CS::NSSvc(), nullptr);
  EXPECT_NE(CS::RandSvc(), nullptr);
  EXPECT_NE(CS::DateSvc(), nullptr);
  EXPECT_NE(CS::LM(), nullptr);
}

// A service is stored under the type given to AddService. A second one for the same type is
// refused with false and the first stays, so pointers already handed out still match the registry.
TEST_F(CSTest, FirstRegistrationWinsAndLookupIsByRegistrationType) {
  auto first = std::make_shared<LoggerDefaultImpl>();
  auto second = std::make_shared<LoggerDefaultImpl>();
  EXPECT_TRUE(CS::AddService<ILogger>(first));
  EXPECT_FALSE(CS::AddService<ILogger>(second));
  EXPECT_EQ(CS::LogSvc(), first.get());
  EXPECT_EQ(CS::Get<LoggerDefaultImpl>(), nullptr) << "registered as ILogger, not under its class";
}

TEST_F(CSTest, FillingAgainKeepsEveryRegisteredService) {
  CS::FillServices();
  // Eight accessors of different types are compared by address. A fill that rebuilt a service
  // would show here as a changed address.
  const std::vector<const void*> first = {CS::LogSvc(), CS::NSSvc(), CS::RandSvc(), CS::DateSvc(),
                                          CS::NamedDataPoolSvc(), CS::LM(), CS::SICM(), CS::DTM()};
  CS::FillServices();
  EXPECT_EQ((std::vector<const void*>{CS::LogSvc(), CS::NSSvc(), CS::RandSvc(), CS::DateSvc(),
                                      CS::NamedDataPoolSvc(), CS::LM(), CS::SICM(), CS::DTM()}),
            first);
}

TEST_F(CSTest, ARowBuildsItsServiceOnlyWhileNoneIsRegistered) {
  // A service may attach handlers as it is built: one built only to be
  // refused would leave them behind.
  int built = 0;
  // The first call of the row runs the factory and registers its logger. The second finds a logger
  // and leaves the factory alone, so the count stays at 1.
  auto row = CS::ServiceRow<ILogger>([&built] {
    ++built;
    return std::make_shared<LoggerDefaultImpl>();
  });
  row();
  ILogger* first = CS::LogSvc();
  row();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(CS::LogSvc(), first);
}

// Notes its number when it goes.
template <int N>
struct Departing {
  // N makes each instantiation a type of its own, so a container that keys on type takes one of
  // each and refuses a second with the same N.
  std::vector<int>* gone;
  ~Departing() { gone->push_back(N); }
};

TEST(ServiceContainerTest, ServicesGoNewestFirst) {
  // Later services are built from earlier ones and may use them on the way out.
  std::vector<int> gone;
  {
    ServiceContainer container;
    // The order 2, 0, 3, 1 neither rises nor falls, so the final 1, 3, 0, 2 shows registration
    // order reversed and not an order by number.
    container.AddService(std::make_shared<Departing<2>>(&gone));
    container.AddService(std::make_shared<Departing<0>>(&gone));
    container.AddService(std::make_shared<Departing<3>>(&gone));
    container.AddService(std::make_shared<Departing<1>>(&gone));
    // The refused object has no other owner and dies with this statement, which notes a 2. The
    // list is then cleared so that the last check sees just what the container releases.
    EXPECT_FALSE(container.AddService(std::make_shared<Departing<2>>(&gone)));
    EXPECT_EQ(gone, (std::vector<int>{2})) << "the refused one";
    gone.clear();
  }
  EXPECT_EQ(gone, (std::vector<int>{1, 3, 0, 2}));
}

TEST_F(CSTest, ShortcutsBeforeServicesUseTheConsole) {
  engine::Console::Clear();
  // Without services, TR answers with a fixed text and LD, LW and LE write to the console at
  // matching levels. L writes nothing, hence three entries from four calls.
  EXPECT_EQ(CS::TR("lbl:any:key"), "CS NOT INITIALIZED");
  CS::LD("plain one");
  CS::LW("warning one");
  CS::LE("error one");
  CS::L("explicit level", 1);  // no fallback
  const auto entries = engine::Console::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, engine::ConsoleLevel::Plain);
  EXPECT_EQ(entries[1].level, engine::ConsoleLevel::Warning);
  EXPECT_EQ(entries[2].level, engine::ConsoleLevel::Error);
  EXPECT_EQ(entries[2].text, "error one");
}

TEST_F(CSTest, ShortcutsAfterServicesUseTheLoggerAtItsLevel) {
  CS::FillServices();
  auto* logger = dynamic_cast<LoggerDefaultImpl*>(CS::LogSvc());
  ASSERT_NE(logger, nullptr);
  std::vector<std::string> seen;
  // This logger has no tap, so messages go to the sink and the console stays empty. Before
  // PrepareServices the level lets d1 and w1 through; afterwards d2 and w2 are held back and e2
  // arrives.
  logger->AddSink([&](const std::string& m) { seen.push_back(m); });
  engine::Console::Clear();
  CS::LD("d1");
  CS::LW("w1");
  CS::PrepareServices();
  EXPECT_EQ(logger->Prefix(), "Lumora");
  CS::LD("d2");
  CS::LW("w2");
  CS::LE("e2");
  EXPECT_EQ(seen, (std::vector<std::string>{"d1", "w1", "e2"}));
  EXPECT_TRUE(engine::Console::Entries().empty());
}

TEST(LoggerTest, LevelsAndSinks) {
  struct Case {
    int level;
    std::vector<std::string> expected;
  };
  // A message passes when its level is no higher than the one set. Errors count as 1 and warnings
  // as 2, so at level 2 both pass while log3 and the debug message are held back.
  const std::vector<Case> cases = {
      {100, {"log0", "log3", "e", "w", "d"}},
      {2, {"log0", "e", "w"}},
      {1, {"log0", "e"}},
      {0, {"log0"}},  // not even errors; an explicit level 0 passes
  };
  for (const auto& c : cases) {
    LoggerDefaultImpl logger;
    std::vector<std::string> first, second;
    logger.AddSink([&](const std::string& m) { first.push_back(m); });
    logger.AddSink([&](const std::string& m) { second.push_back(m + "!"); });
    logger.SetLogLevel(c.level);
    logger.Log("log0", 0);
    logger.Log("log3", 3);
    logger.LogError("e");
    logger.LogWarning("w");
    logger.LogDebug("d");
    EXPECT_EQ(first, c.expected) << "level " << c.level;
    ASSERT_EQ(second.size(), first.size());
  }
  LoggerDefaultImpl silent;
  silent.LogError("dropped without a sink");
}

TEST(LoggerTest, TheConsoleTapSeesEveryMessageWithItsLevelWhateverTheLevelTestLetsThrough) {
  LoggerDefaultImpl logger;
  std::vector<std::string> sunk;
  logger.AddSink([&](const std::string& m) { sunk.push_back(m); });
  // The tap does not depend on the level: all six messages reach the console, while the sink gets
  // two.
  logger.SetTap(LoggerDefaultImpl::ConsoleTap());
  logger.SetLogLevel(1);  // as after start-up
  engine::Console::Clear();
  logger.LogError("e");
  logger.LogWarning("w");
  logger.LogDebug("d");
  logger.Log("l2", 2);
  logger.Log("l7", 7);
  logger.Log("l0", 0);
  EXPECT_EQ(sunk, (std::vector<std::string>{"e", "l0"})) << "the sinks still get what the level lets through";
  // An explicit level picks the console's kind: 0 shows as an error, 2 as a warning like
  // LogWarning, and 7 as plain text like LogDebug.
  const std::vector<std::pair<engine::ConsoleLevel, std::string>> expected = {
      {engine::ConsoleLevel::Error, "e"},   {engine::ConsoleLevel::Warning, "w"}, {engine::ConsoleLevel::Plain, "d"},
      {engine::ConsoleLevel::Warning, "l2"}, {engine::ConsoleLevel::Plain, "l7"},  {engine::ConsoleLevel::Error, "l0"}};
  std::vector<std::pair<engine::ConsoleLevel, std::string>> seen;
  for (const auto& e : engine::Console::Entries()) seen.emplace_back(e.level, e.text);
  EXPECT_EQ(seen, expected);

  logger.SetTap(nullptr);
  engine::Console::Clear();
  logger.LogError("untapped");
  EXPECT_TRUE(engine::Console::Entries().empty());
}

TEST_F(CSTest, ALoggerJoinedAtItsRowIsTheOneTheServicesGet) {
  // As the app joins its tapped logger before start-up.
  CS::JoinServiceTable<ILogger>(1, [] {
    auto logger = std::make_shared<LoggerDefaultImpl>();
    logger->SetTap(LoggerDefaultImpl::ConsoleTap());
    return logger;
  });
  // PrepareServices leaves a level that holds warnings back from the sinks, so the text below
  // reaches the console by way of the joined logger's tap.
  CS::FillServices();
  CS::PrepareServices();
  engine::Console::Clear();
  CS::LW("a warning after start-up");
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Warning, "a warning after start-up"));
  // The framework's own row again, for the tests after this one.
  CS::JoinServiceTable<ILogger>(1, [] { return std::make_shared<LoggerDefaultImpl>(); });
}

class RootTest : public CSTest {
 protected:
  Root* MakeRoot(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    return go->AddComponent<Root>();
  }
};

TEST_F(RootTest, StartUpCreatesServicesOnceAndSurvivesLoads) {
  // Switched on first so that start-up can be seen switching it off.
  engine::CurrentInput().SetMultiTouchEnabled(true);
  Root* root = MakeRoot("Root");
  h.Step();
  EXPECT_EQ(Root::Instance(), root);
  EXPECT_TRUE(Root::Initialized());
  EXPECT_FALSE(engine::CurrentInput().MultiTouchEnabled());
  EXPECT_TRUE(root->GetGameObject()->SurvivesLoads());
  ASSERT_NE(CS::NSSvc(), nullptr);

  auto* logger = CS::LogSvc();
  Root* second = MakeRoot("Root2");
  engine::Console::Clear();
  h.Step();
  EXPECT_EQ(Root::Instance(), root);
  EXPECT_EQ(CS::LogSvc(), logger) << "a second root starts nothing";
  EXPECT_FALSE(second->GetGameObject()->SurvivesLoads());

  // Only the one root counts play time.
  h.Step(3, 1.f);
  // Three frames of one second add 3 to the first root. The steps before them had already added a
  // little, hence more than 3 below.
  EXPECT_FLOAT_EQ(second->MinutesCounter(), 0.f);
  EXPECT_GT(root->MinutesCounter(), 3.f);
}

TEST(RootMinutes, CounterKeepsTheRemainderAndCountsOneMinutePerFrame) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    int minutes;
    float remainder;
  };
  std::vector<float> almostMinute(599, 0.1f);
  // CountPlayTime adds the frame and takes off at most one 60 per call. With 130 the counter drops
  // to 70 and one minute is reported; the next call adds 0, still finds 70, reports the second
  // minute and leaves 10. A sum of exactly 60 already counts.
  const std::vector<Case> cases = {
      {"59.9 s count nothing", almostMinute, 0, 59.9f},
      {"one frame of 130 s counts one minute", {130.f}, 1, 70.f},
      {"and the next frame the second", {130.f, 0.f}, 2, 10.f},
      {"exactly 60 s", {60.f}, 1, 0.f},
  };
  for (const auto& c : cases) {
    test::HeadlessHarness h;
    Root::ResetForTests();
    auto* root = engine::GameObject::Create("Root")->AddComponent<Root>();
    int minutes = 0;
    // The counter is fed directly and the harness is not stepped, so no engine frame adds time of
    // its own.
    for (float f : c.frames) minutes += root->CountPlayTime(f) ? 1 : 0;
    EXPECT_EQ(minutes, c.minutes) << c.name;
    EXPECT_NEAR(root->MinutesCounter(), c.remainder, 1e-3) << c.name;
  }
  // 59.9 s and then 0.2 s: one minute, 0.1 s left.
  test::HeadlessHarness h;
  auto* root = engine::GameObject::Create("Root")->AddComponent<Root>();
  for (int i = 0; i < 599; ++i) root->CountPlayTime(0.1f);
  EXPECT_TRUE(root->CountPlayTime(0.2f));
  EXPECT_NEAR(root->MinutesCounter(), 0.1f, 1e-3);
  // This test has no fixture, so it clears the static state itself for the tests that follow.
  CS::ResetForTests();
  Root::ResetForTests();
}

}  // namespace
