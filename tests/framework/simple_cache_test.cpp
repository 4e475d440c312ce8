/*
 * Checks two keyed caches and an integer helper over a data pool by running one small operation
 * per table row and comparing the result, the stored state and the log text. For the caches,
 * RunCacheCases gives each row a fresh logger and a cache holding "a", runs the operation, then
 * probes "a" again. The helper tests share a fixture that registers its pool; the table test
 * writes a start value straight into the player object and expects the new value plus one signal.
 * Expected messages are compared word for word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/cs.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "support/pool_test_tree.h"

namespace {

using Strings = std::vector<std::string>;

// A cache with "a" present; each case runs one operation on it.
template <class Cache, class Value>
struct CacheCase {
  std::string name;
  std::function<Value(Cache&)> op;  // its result, if it has one
  Value result;
  std::optional<Value> afterA;  // Get of "a" afterwards (none: "a" is missing)
  Strings log;
};

// The sink is attached before the setup Add, so a message from that Add would fail the row too.
// The operation runs inside the first expectation, which therefore has to stay ahead of the log
// comparison. Callers name both template arguments, since Cache cannot be deduced from a braced
// list.
template <class Cache, class Value>
void RunCacheCases(const std::vector<CacheCase<Cache, Value>>& cases, const Value& initial) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoggerDefaultImpl logger;
    Strings log;
    logger.AddSink([&](const std::string& m) { log.push_back(m); });
    Cache cache(&logger);
    cache.Add("a", initial);

    EXPECT_EQ(c.op(cache), c.result);
    EXPECT_EQ(log, c.log);
    // Cleared so that the Get below is judged by its own messages.
    log.clear();
    // For strings this is an optional inside an optional: an outer none means "a" is gone, while
    // an engaged value holding none means "a" is present with none stored.
    if (c.afterA) {
      EXPECT_EQ(cache.Get("a"), *c.afterA);
      EXPECT_TRUE(log.empty());
    } else {
      cache.Get("a");
      // The returned value is ignored here, because -1 or an empty string could also have been
      // stored; the message is what marks a miss.
      EXPECT_EQ(log.size(), 1u);  // missing
    }
  }
}

// clang-format off
TEST(SimpleIntCacheManagerTest, OperationsOnPresentAndMissingKeys) {
  // Rows with no result to report return 0 as filler. Set on the missing "b" logs once and the Get
  // after it logs again, so that row lists two messages in this order.
  const std::string notFoundB = "SimpleIntCacheManager: Key b not found!!!!";
  RunCacheCases<SimpleIntCacheManager, std::int32_t>(
      {
          {"AddOfPresentKeyKeepsOldValue", [](auto& c) { c.Add("a", 2); return 0; }, 0, 1,
           {"SimpleIntCacheManager: cannot add a with value 2 as the entry already exists"}},
          {"AddSetReplacesSilently", [](auto& c) { c.AddSet("a", 2); return 0; }, 0, 2, {}},
          {"AddSetAddsSilently", [](auto& c) { c.AddSet("b", 5); return c.Get("b"); }, 5, 1, {}},
          {"SetReplacesPresentKey", [](auto& c) { c.Set("a", -7); return 0; }, 0, -7, {}},
          {"SetOfMissingKeyAddsNothing", [](auto& c) { c.Set("b", -3); return c.Get("b"); }, -1, 1,
           {"SimpleIntCacheManager: cannot set b with value -3 as the entry doesn't exists", notFoundB}},
          {"GetOfMissingKeyIsMinusOne", [](auto& c) { return c.Get("b"); }, -1, 1, {notFoundB}},
          {"KeysAreCaseSensitive", [](auto& c) { return c.Get("A"); }, -1, 1,
           {"SimpleIntCacheManager: Key A not found!!!!"}},
          {"RemoveGivesTheValue", [](auto& c) { return c.Remove("a"); }, 1, std::nullopt, {}},
          {"SecondRemoveIsMinusOne", [](auto& c) { c.Remove("a"); return c.Remove("a"); }, -1, std::nullopt,
           {"SimpleIntCacheManager: Key a not found!!!!"}},
          {"ResetEmptiesTheCache", [](auto& c) { c.Reset(); return 0; }, 0, std::nullopt, {}},
      },
      1);
}

using OptString = std::optional<std::string>;

TEST(SimpleStringCacheManagerTest, OperationsOnPresentAndMissingKeys) {
  // None can be stored as a value, so a miss comes back as an empty string instead. Put into a
  // message, none leaves nothing between the two spaces around it.
  const std::string notFoundB = "SimpleStringCacheManager: Key b not found!!!!";
  RunCacheCases<SimpleStringCacheManager, OptString>(
      {
          {"AddOfPresentKeyKeepsOldValue", [](auto& c) { c.Add("a", "y"); return OptString(); }, std::nullopt,
           OptString("x"), {"SimpleStringCacheManager: cannot add a with value y as the entry already exists"}},
          {"NoneIsWrittenAsNothing", [](auto& c) { c.Add("a", std::nullopt); return OptString(); }, std::nullopt,
           OptString("x"), {"SimpleStringCacheManager: cannot add a with value  as the entry already exists"}},
          {"AddSetOfNoneStoresNone", [](auto& c) { c.AddSet("a", std::nullopt); return OptString(); },
           std::nullopt, OptString(std::nullopt), {}},
          {"SetOfMissingKeyAddsNothing", [](auto& c) { c.Set("b", "z"); return c.Get("b"); }, OptString(""),
           OptString("x"),
           {"SimpleStringCacheManager: cannot set b with value z as the entry doesn't exists", notFoundB}},
          {"GetOfMissingKeyIsEmptyNotNone", [](auto& c) { return c.Get("b"); }, OptString(""), OptString("x"),
           {notFoundB}},
          {"StoredEmptyReadsLikeAMissBarTheMessage", [](auto& c) { c.AddSet("b", ""); return c.Get("b"); },
           OptString(""), OptString("x"), {}},
          {"SecondRemoveIsEmpty", [](auto& c) { c.Remove("a"); return c.Remove("a"); }, OptString(""),
           std::nullopt, {"SimpleStringCacheManager: Key a not found!!!!"}},
      },
      OptString("x"));
}
// clang-format on

TEST(SimpleCacheTest, CachesWithoutALoggerStayQuiet) {
  // A null logger is accepted: a miss still returns its usual value.
  SimpleIntCacheManager ints(nullptr);
  SimpleStringCacheManager strings(nullptr);
  EXPECT_EQ(ints.Get("x"), -1);
  EXPECT_EQ(strings.Get("x"), OptString(""));
}

// The helper over a pool registered in the locator, on a counter of the tree.
class NamedDataPoolIntHelperTest : public ::testing::Test, public pooltest::PoolRig {
 protected:
  NamedDataPoolIntHelperTest() {
    CS::ResetForTests();
    // The pool belongs to the fixture, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object it does not own.
    CS::AddService<INamedDataPool>(std::shared_ptr<INamedDataPool>(&pool, [](INamedDataPool*) {}));
    player = pooltest::MakePlayer();
    pool.Set<pooltest::Player>(player, "Game.Player");
    // Drops what the setup caused, so that the signal lists below count just the test's own
    // writes.
    ClearTraffic();
  }
  // This body runs before the base classes are destroyed, so the registered pointer is dropped
  // while the pool still exists.
  ~NamedDataPoolIntHelperTest() override { CS::ResetForTests(); }

  std::shared_ptr<pooltest::Player> player;
};

// The pool entry is "Game.Player"; the rest of the path leads to a field inside that object, which
// is why the tests can read the result from the player directly.
constexpr const char* kGems = "Game.Player.Progress.Gems";
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct StepCase {
  std::string name;
  std::int32_t start;
  std::function<void()> step;
  std::int32_t result;
};

// Bounds are applied after the addition, minimum first: 0 + 1 = 1 is raised to 5 and then lowered
// to 2. Overflow wraps before that, so kMin - 1 becomes kMax, passes the minimum 0 and is lowered
// to 5.
TEST_F(NamedDataPoolIntHelperTest, EachStepWritesAndSignalsOnce) {
  using H = NamedDataPoolIntHelper;
  const std::vector<StepCase> cases = {
      {"Add", 3, [] { H::Add(kGems, 4); }, 7},
      {"Sub", 3, [] { H::Sub(kGems, 4); }, -1},
      {"AddOne", 3, [] { H::AddOne(kGems); }, 4},
      {"SubOne", 3, [] { H::SubOne(kGems); }, 2},
      {"Zero", 3, [] { H::Zero(kGems); }, 0},
      {"One", 3, [] { H::One(kGems); }, 1},
      {"SetSameValueStillSignals", 3, [] { H::Set(kGems, 3); }, 3},
      {"MinimumRaises", 3, [] { H::Add(kGems, -5, 0); }, 0},
      {"MinimumLeavesLargerAlone", 3, [] { H::Add(kGems, 1, 0); }, 4},
      {"MaximumLowers", 3, [] { H::Add(kGems, 10, 0, 8); }, 8},
      {"MinimumBeforeMaximum", 0, [] { H::Add(kGems, 1, 5, 2); }, 2},
      {"AddWrapsAtTheTop", kMax, [] { H::AddOne(kGems); }, kMin},
      {"SubWrapsAtTheBottom", kMin, [] { H::Sub(kGems, 1); }, kMax},
      {"SubOfMinimumWraps", 0, [] { H::Sub(kGems, kMin); }, kMin},
      // The bounds apply to the wrapped sum.
      {"WrappedSumIsClampedToTheMinimum", kMax, [] { H::Add(kGems, 1, 0); }, 0},
      {"WrappedSumUnderTheMaximumStays", kMin, [] { H::Add(kGems, -1, 0, 5); }, 5},
  };
  const std::string signal = std::string("data.") + kGems;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A direct write bypasses the pool, so presetting the field causes no signal of its own.
    player->Progress->Gems = c.start;
    ClearTraffic();

    c.step();

    EXPECT_EQ(player->Progress->Gems, c.result);
    // Reading comes before the signal check, which thereby also shows that Get sends none.
    EXPECT_EQ(NamedDataPoolIntHelper::Get(kGems), c.result);
    EXPECT_EQ(spy.dispatched, Strings{signal});
    EXPECT_TRUE(log.empty());
  }
}

// A scoped enum does not convert to an integer by itself, so the helper has to do it.
enum class EItem : std::int32_t { NONE = 0, FOOD_PILZE = 56 };

TEST_F(NamedDataPoolIntHelperTest, SelectedItemIsWrittenByItsValue) {
  NamedDataPoolIntHelper::SetSelectedItem(EItem::FOOD_PILZE);
  EXPECT_EQ(player->SelectedItemID, 56);
  NamedDataPoolIntHelper::RemoveSelectedItem();
  EXPECT_EQ(player->SelectedItemID, 0);
  EXPECT_EQ(spy.dispatched, (Strings{"data.Game.Player.SelectedItemID", "data.Game.Player.SelectedItemID"}));
}

// The missing value counts as 0, so adding one stores 1 under the full path, with a single signal
// as for an existing field.
TEST_F(NamedDataPoolIntHelperTest, MissingKeyReadsZeroAndIsCreatedAsAValueOfItsOwn) {
  NamedDataPoolIntHelper::AddOne("Game.Player.Progress.Stars");

  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Path component not found: Stars");
  EXPECT_EQ(pool.Get<int>("Game.Player.Progress.Stars"), 1);
  EXPECT_EQ(spy.dispatched, Strings{"data.Game.Player.Progress.Stars"});
}

}  // namespace
