/*
 * Exercises a pool that maps dotted keys to values and to the fields of installed records, and
 * signals accepted writes under "data." plus the key. A record set at a key is walked once to
 * build the keys below it; from then on a leaf reads and writes the record's own field. The
 * fixture joins the pool to a signal spy and a log, so a test can compare the C++ object, the
 * pool's answer, the namespaces signalled or dropped, and the messages. Many tests install a
 * player first and then clear the traffic this caused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/callback.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "support/pool_test_tree.h"

namespace {

using pooltest::Box;
using pooltest::Creature;
using pooltest::MakePlayer;
using pooltest::Player;
using pooltest::Progress;
using Strings = std::vector<std::string>;

constexpr const char* kGems = "Game.Player.Progress.Gems";
constexpr const char* kBox3Creature = "Game.Player.Stable.Box3.Creature";

// `heard` and the spy differ: the spy notes a dispatch whether or not anyone listens, while
// `heard` grows only if a callback is still registered. That is how a test tells that a listener
// was dropped.
class NamedDataPoolTest : public ::testing::Test, public pooltest::PoolRig {
 protected:
  // Attaches a callback that notes `ns` in `heard` and then runs `action`.
  void Listen(const std::string& ns, std::function<void()> action = {}) {
    // The lambda outlives this call, so `ns` and `action` are captured by value. The rising number
    // sets apart callbacks that share the same owner. The namespace is noted before `action` runs,
    // so signals raised inside it come later in `heard`.
    signals.RegisterCallback(ns, Callback::Make(this, ++_ids, [this, ns, action] {
                               heard.push_back(ns);
                               if (action) action();
                             }));
  }
  // The default argument is evaluated on each call, so a bare Install() puts in a new player and
  // replaces the one before. The returned pointer lets a test look at the object behind the keys.
  std::shared_ptr<Player> Install(std::shared_ptr<Player> p = MakePlayer()) {
    pool.Set<Player>(p, "Game.Player");
    return p;
  }

  Strings heard;

 private:
  std::uintptr_t _ids = 0;
};

TEST_F(NamedDataPoolTest, InstalledRecordIsReadLiveThroughItsFieldNames) {
  auto p = Install(MakePlayer(10));

  EXPECT_TRUE(pool.Exists(kGems));
  EXPECT_EQ(pool.GetType(kGems), INamedDataPool::TypeOf<int>());
  EXPECT_EQ(pool.Get<int>(kGems), 10);
  p->Progress->Gems = 12;  // no copy: the leaf reads the field itself
  EXPECT_EQ(pool.Get<int>(kGems), 12);
  EXPECT_EQ(pool.Get<std::string>("Game.Player.Name"), "Ann");
  EXPECT_FLOAT_EQ(pool.Get<float>("Game.Player.Progress.Volume"), 1.f);

  EXPECT_EQ(pool.Get<Player>("Game.Player"), p);
  EXPECT_EQ(pool.Get<Creature>(kBox3Creature), p->Stable->Box3->Creature);
  EXPECT_EQ(pool.GetType(kBox3Creature), INamedDataPool::TypeOf<Creature>());
  // Another record type, or a container, reads as none without a message.
  EXPECT_EQ(pool.Get<Progress>(kBox3Creature), nullptr);
  // Nothing was set at "Game" itself; it exists as a container on the way to Game.Player, and so
  // has no type and reads as 0.
  EXPECT_TRUE(pool.Exists("Game"));
  EXPECT_EQ(pool.GetType("Game"), nullptr);
  EXPECT_EQ(pool.Get<int>("Game"), 0);
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(NamedDataPoolTest, InstallationSignalsEachRecordAsItsBuildEndsAndTheKeyLast) {
  int gemsSeenByListener = -1;
  // The first installation makes the second a replacement, and the listener sits on the key
  // itself, whose namespace survives the exchange.
  Install(MakePlayer(10));
  Listen("data.Game.Player", [&] { gemsSeenByListener = pool.Get<int>(kGems); });
  ClearTraffic();

  Install(MakePlayer(33));

  // Children come before the record that holds them: Box1.Creature, then Box1, and Stable after
  // its three boxes. Leaves such as Name and Gems signal nothing here, while Box2.Creature does
  // although that field is empty.
  EXPECT_EQ(spy.dispatched, (Strings{
                                "data.Game.Player.Progress",
                                "data.Game.Player.Stable.Box1.Creature",
                                "data.Game.Player.Stable.Box1",
                                "data.Game.Player.Stable.Box2.Creature",
                                "data.Game.Player.Stable.Box2",
                                "data.Game.Player.Stable.Box3.Creature",
                                "data.Game.Player.Stable.Box3",
                                "data.Game.Player.Stable",
                                "data.Game.Player.CurrentCreature",
                                "data.Game.Player",
                            }));
  // The old record's keys went first, the key's own namespace stayed.
  EXPECT_EQ(spy.unregistered,
            (Strings{"data.Game.Player.Name", "data.Game.Player.SelectedItemID", "data.Game.Player.Progress",
                     "data.Game.Player.Stable", "data.Game.Player.CurrentCreature"}));
  EXPECT_EQ(gemsSeenByListener, 33);
}

TEST_F(NamedDataPoolTest, CallbacksBelowARecordGoWithItAndTheKeysOwnStay) {
  auto first = Install();
  Listen(std::string("data.") + kGems);
  Listen("data.Game.Player");

  pool.Set<int>(5, kGems);
  auto second = Install();
  pool.Set<int>(6, kGems);
  Install();

  // Gems is heard once, for the 5. The second installation drops that listener, so the 6 goes
  // unheard, but the listener on the key itself hears both later installations.
  EXPECT_EQ(heard, (Strings{std::string("data.") + kGems, "data.Game.Player", "data.Game.Player"}));
  EXPECT_EQ(first->Progress->Gems, 5);
  EXPECT_EQ(second->Progress->Gems, 6);
}

TEST_F(NamedDataPoolTest, LeafWriteChangesTheFieldAndSignalsOnlyItsKeyEveryTime) {
  auto p = Install();
  ClearTraffic();

  pool.Set<int>(5, kGems);
  pool.Set<int>(5, kGems);

  EXPECT_EQ(p->Progress->Gems, 5);
  // No comparison with the old value takes place: the second 5 changes nothing and is signalled
  // again.
  EXPECT_EQ(spy.dispatched, (Strings{std::string("data.") + kGems, std::string("data.") + kGems}));
  EXPECT_TRUE(spy.registered.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(NamedDataPoolTest, RecordSetAtADeeperKeyGoesIntoItsParentAndRebuildsBelow) {
  auto p = Install();
  auto old = p->Stable->Box3->Creature;
  const std::string key = kBox3Creature;
  Listen("data." + key + ".Age");
  Listen("data." + key);
  ClearTraffic();

  auto fresh = std::make_shared<Creature>();
  fresh->Age = 9;
  pool.Set<Creature>(fresh, key);

  EXPECT_EQ(p->Stable->Box3->Creature, fresh);
  EXPECT_EQ(pool.Get<int>(key + ".Age"), 9);
  EXPECT_EQ(spy.dispatched, Strings{"data." + key});
  EXPECT_EQ(heard, Strings{"data." + key});  // the Age listener went with the old creature
  pool.Set<int>(10, key + ".Age");
  EXPECT_EQ(heard, Strings{"data." + key});
  EXPECT_EQ(old->Age, 4);
  // The pool never looks at a field again: the current creature's key keeps
  // the object it was built from.
  EXPECT_EQ(pool.Get<Creature>("Game.Player.CurrentCreature"), old);

  // Setting null empties the field and removes the keys below, yet the key itself stays and still
  // reports Creature as its type.
  pool.Set<Creature>(nullptr, key);
  EXPECT_EQ(p->Stable->Box3->Creature, nullptr);
  EXPECT_TRUE(pool.Exists(key));
  EXPECT_FALSE(pool.Exists(key + ".Age"));
  EXPECT_EQ(pool.GetType(key), INamedDataPool::TypeOf<Creature>());
  EXPECT_EQ(pool.Get<Creature>(key), nullptr);
  EXPECT_TRUE(log.empty());
}

// A key whose record field holds none has no field keys below it; values
// written there since are plain values, and installing a record keeps them,
// also where they carry a field's name (that key keeps the plain value).
TEST_F(NamedDataPoolTest, InstallingARecordWhereNoneWasKeepsThePlainValuesBelowIt) {
  auto p = Install();  // box 2 is empty
  const std::string key = "Game.Player.Stable.Box2.Creature";
  pool.Set<int>(5, key + ".Age");    // named like a creature field
  pool.Set<int>(6, key + ".Extra");  // no field's name
  ClearTraffic();

  auto fresh = std::make_shared<Creature>();
  fresh->Age = 9;
  fresh->Name = "Fresh";
  pool.Set<Creature>(fresh, key);

  EXPECT_EQ(p->Stable->Box2->Creature, fresh);
  EXPECT_TRUE(spy.unregistered.empty()) << spy.unregistered.front();
  // The plain 5 hides the field: fresh->Age is 9 but has no key while this value holds the name.
  EXPECT_EQ(pool.Get<int>(key + ".Age"), 5);
  EXPECT_EQ(pool.Get<int>(key + ".Extra"), 6);
  EXPECT_EQ(pool.Get<std::string>(key + ".Name"), "Fresh");  // the other fields get their keys
  EXPECT_EQ(spy.dispatched, Strings{"data." + key});
  EXPECT_TRUE(log.empty()) << log.front();

  // Now the key holds a record: the next installation takes every key named
  // like one of its fields, the plain Age with them; Extra stays.
  auto next = std::make_shared<Creature>();
  next->Age = 3;
  pool.Set<Creature>(next, key);
  EXPECT_EQ(pool.Get<int>(key + ".Age"), 3);
  EXPECT_EQ(pool.Get<int>(key + ".Extra"), 6);
}

TEST_F(NamedDataPoolTest, SharedRecordWrittenThroughOneKeyIsReadThroughTheOther) {
  auto p = Install();
  ClearTraffic();

  pool.Set<int>(9, "Game.Player.CurrentCreature.Age");

  EXPECT_EQ(pool.Get<int>("Game.Player.Stable.Box3.Creature.Age"), 9);
  // The signal follows the key that was written, not the object: a listener on the Box3 key would
  // not be told of this change.
  EXPECT_EQ(spy.dispatched, Strings{"data.Game.Player.CurrentCreature.Age"});
}

TEST_F(NamedDataPoolTest, RecordPutIntoAFieldDirectlyStaysUnseenUntilItsParentIsSet) {
  auto p = Install();
  p->Stable->Box2->Creature = std::make_shared<Creature>();
  p->Stable->Box2->Creature->Age = 3;
  EXPECT_FALSE(pool.Exists("Game.Player.Stable.Box2.Creature.Age"));

  // The same box object is set again; that alone makes the pool walk it anew and find the
  // creature.
  pool.Set<Box>(p->Stable->Box2, "Game.Player.Stable.Box2");
  EXPECT_EQ(pool.Get<int>("Game.Player.Stable.Box2.Creature.Age"), 3);
}

struct ReadCase {
  std::string key;
  bool exists;
  Strings log;  // of Get<int>
};

// A missing component is logged by name, the first one only: Game.Nope.Progress.Gems reports Nope
// and not what follows. A path that runs past a leaf, or stops at a container or record, gives 0
// in silence.
TEST_F(NamedDataPoolTest, ReadsOfKeysWithoutAnIntGiveZero) {
  const std::vector<ReadCase> cases = {
      {"Game.Player.Nope", false, {"Path component not found: Nope"}},
      {"Game.Nope.Progress.Gems", false, {"Path component not found: Nope"}},
      {"Other.Player", false, {"Path component not found: Other"}},
      {"Game.Player.Name.Length", false, {}},  // runs past a leaf
      {"Game", true, {}},                      // a container
      {"Game.Player", true, {}},               // a record
  };
  Install();
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.key);
    log.clear();
    EXPECT_EQ(pool.Exists(c.key), c.exists);
    pool.GetType(c.key);
    EXPECT_TRUE(log.empty());  // Exists and GetType never log
    EXPECT_EQ(pool.Get<int>(c.key), 0);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(NamedDataPoolTest, WriteRunningPastALeafDoesNothing) {
  auto p = Install();
  ClearTraffic();

  pool.Set<int>(1, "Game.Player.Name.Length");

  EXPECT_FALSE(pool.Exists("Game.Player.Name.Length"));
  // The type reported is that of Name, the leaf where the path ran out, although Exists says
  // false. A type alone therefore does not prove that a key exists.
  EXPECT_EQ(pool.GetType("Game.Player.Name.Length"), INamedDataPool::TypeOf<std::string>());
  EXPECT_EQ(p->Name, "Ann");
  EXPECT_TRUE(spy.dispatched.empty());
  EXPECT_TRUE(spy.registered.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(NamedDataPoolTest, PlainValueOnAnEmptyPoolMakesItsOwnKeys) {
  pool.Set<int>(7, "Scratch.Value");

  EXPECT_EQ(spy.registered, (Strings{"data.Scratch", "data.Scratch.Value"}));
  EXPECT_EQ(spy.dispatched, Strings{"data.Scratch.Value"});
  EXPECT_EQ(pool.Get<int>("Scratch.Value"), 7);
  EXPECT_EQ(pool.GetType("Scratch.Value"), INamedDataPool::TypeOf<int>());
  EXPECT_EQ(pool.Get<float>("Scratch.Value"), 0.f);  // not its type: no message
  EXPECT_EQ(pool.GetType("Scratch"), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(NamedDataPoolTest, ValueAtAKeyThatIsNoFieldStaysInThePoolAndOutlivesItsRecord) {
  auto p = Install();
  ClearTraffic();
  const std::string bonus = "Game.Player.Progress.Bonus";

  pool.Set<int>(3, bonus);

  // The write succeeds all the same; the message only tells that the key names no field of the
  // record.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(bonus), std::string::npos) << log[0];
  EXPECT_EQ(pool.Get<int>(bonus), 3);
  EXPECT_EQ(spy.dispatched, Strings{"data." + bonus});

  // Not one of the old record's fields, so replacing the record keeps it.
  pool.Set<Progress>(std::make_shared<Progress>(), "Game.Player.Progress");
  EXPECT_EQ(pool.Get<int>(bonus), 3);
  // Setting the new Progress also put it into the player, so this reads its default 0.
  EXPECT_EQ(p->Progress->Gems, 0);
}

TEST_F(NamedDataPoolTest, FieldOfAnUnsupportedKindGetsNoKey) {
  pool.Set<pooltest::Flagged>(std::make_shared<pooltest::Flagged>(), "Game.Flags");

  EXPECT_EQ(log, Strings{"Type not supported: bool"});
  EXPECT_TRUE(pool.Exists("Game.Flags.Count"));
  EXPECT_FALSE(pool.Exists("Game.Flags.Enabled"));
}

struct RefusedWrite {
  std::string name;
  std::function<void(INamedDataPool&)> write;
  std::string logStart;
};

// A field is only ever written with a value of its own type: nothing changes,
// nothing is signalled, and the refusal is logged.
TEST_F(NamedDataPoolTest, WriteOfAnotherTypeThanTheFieldsIsRefused) {
  const std::vector<RefusedWrite> cases = {
      {"FloatIntoInt", [](INamedDataPool& d) { d.Set<float>(1.5f, kGems); },
       "NDPEntryInt: refused to write float at Game.Player.Progress.Gems"},
      {"StringIntoInt", [](INamedDataPool& d) { d.Set<std::string>("12", kGems); },
       "NDPEntryInt: refused to write string at Game.Player.Progress.Gems"},
      {"IntIntoFloat", [](INamedDataPool& d) { d.Set<int>(1, "Game.Player.Progress.Volume"); },
       "NDPEntryFloat: refused to write int32 at Game.Player.Progress.Volume"},
      {"IntIntoString", [](INamedDataPool& d) { d.Set<int>(1, "Game.Player.Name"); },
       "NDPEntryString: refused to write int32 at Game.Player.Name"},
      {"IntIntoRecord", [](INamedDataPool& d) { d.Set<int>(1, kBox3Creature); },
       "NDPEntryObject: refused to write int32 at Game.Player.Stable.Box3.Creature"},
      {"OtherRecord", [](INamedDataPool& d) { d.Set<Progress>(std::make_shared<Progress>(), kBox3Creature); },
       "NDPEntryObject: refused to write Progress at Game.Player.Stable.Box3.Creature"},
  };
  for (const RefusedWrite& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player for each case, so that the checks below start from known values and one case
    // cannot disturb the next.
    auto p = Install(MakePlayer(10));
    auto creature = p->Stable->Box3->Creature;
    ClearTraffic();

    c.write(pool);

    ASSERT_EQ(log.size(), 1u);
    // rfind from position 0 can match only at the very start, which makes this a prefix test; the
    // rest of the message is left open.
    EXPECT_EQ(log[0].rfind(c.logStart, 0), 0u) << log[0];
    EXPECT_TRUE(spy.dispatched.empty());
    EXPECT_EQ(p->Progress->Gems, 10);
    EXPECT_FLOAT_EQ(p->Progress->Volume, 1.f);
    EXPECT_EQ(p->Name, "Ann");
    EXPECT_EQ(p->Stable->Box3->Creature, creature);
    EXPECT_EQ(pool.Get<Creature>(kBox3Creature), creature);
    EXPECT_EQ(pool.Get<int>(std::string(kBox3Creature) + ".Age"), 4);
  }
}

TEST_F(NamedDataPoolTest, ReadOfAnotherTypeThanTheLeafsGivesTheDefaultAndLogs) {
  Install(MakePlayer(10));

  // Unlike a plain value, which stays silent here, a leaf bound to a record's field logs each read
  // with a foreign type.
  EXPECT_EQ(pool.Get<float>(kGems), 0.f);
  EXPECT_EQ(pool.Get<std::string>(kGems), "");

  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("NDPEntryInt: cannot read Game.Player.Progress.Gems as float", 0), 0u) << log[0];
}

TEST_F(NamedDataPoolTest, AbsentStringsStayApartFromEmptyOnes) {
  auto p = Install();
  const std::string name = "Game.Player.Stable.Box1.Creature.Name";

  // Box 1's creature has no name. Asking for an optional shows that; asking for a plain string
  // folds it into "".
  EXPECT_EQ(pool.Get<std::optional<std::string>>(name), std::nullopt);
  EXPECT_EQ(pool.Get<std::string>(name), "");
  pool.Set<std::string>("", name);
  EXPECT_EQ(p->Stable->Box1->Creature->Name, std::optional<std::string>(""));
  // A field that cannot be absent takes none as "".
  pool.Set<std::optional<std::string>>(std::nullopt, "Game.Player.Name");
  EXPECT_EQ(p->Name, "");
  pool.Set<std::optional<std::string>>(std::nullopt, "Scratch.Text");
  EXPECT_TRUE(pool.Exists("Scratch.Text"));
  EXPECT_EQ(pool.Get<std::optional<std::string>>("Scratch.Text"), std::nullopt);
  EXPECT_TRUE(log.empty());
}

TEST_F(NamedDataPoolTest, ListenerMayReplaceTheRecordOfTheKeyThatSignalled) {
  auto first = Install();
  Listen(std::string("data.") + kGems, [this] { Install(MakePlayer(99)); });

  // The value lands in the old record before the signal goes out. The listener then replaces the
  // player, which removes the Gems key and the listener's own registration while the signal is
  // being delivered.
  pool.Set<int>(5, kGems);

  EXPECT_EQ(first->Progress->Gems, 5);
  EXPECT_EQ(pool.Get<int>(kGems), 99);
  EXPECT_EQ(heard, Strings{std::string("data.") + kGems});
}

struct Loop {
  // `Next` can point back to its own object, which would make a walk over the fields endless if
  // nothing stopped it.
  std::int32_t V = 0;
  std::shared_ptr<Loop> Next;
};
LUMORA_RECORD(Loop, V, Next)

TEST_F(NamedDataPoolTest, RecordContainingItselfGetsKeysOnce) {
  auto loop = std::make_shared<Loop>();
  loop->Next = loop;

  pool.Set<Loop>(loop, "Loop");

  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(pool.Exists("Loop.V"));
  EXPECT_EQ(pool.Get<Loop>("Loop.Next"), loop);
  EXPECT_FALSE(pool.Exists("Loop.Next.V"));
  // Breaks the cycle; a shared pointer that owns its own object would never free it.
  loop->Next.reset();
}

TEST_F(NamedDataPoolTest, TextFormShowsTheTreeAsThePoolSeesIt) {
  JSONSerializerDefaultImpl json(&logger);
  // The rig's pool has no serializer, so the text form needs a pool of its own. It shares the
  // signals and the logger.
  NamedDataPoolDefaultImpl withText(&json, nullptr, nullptr, &signals, &logger);
  auto progress = std::make_shared<Progress>();
  progress->Gems = 3;
  withText.Set<Progress>(progress, "Game.Progress");
  withText.Set<int>(7, "Game.Progress.Bonus");
  withText.Set<std::string>("a\"b", "Scratch");
  withText.Set<Creature>(nullptr, "Game.Creature");

  // Record fields come first and plain values after them, hence Bonus behind Volume. The empty
  // creature prints as null, and the quote inside the text is escaped.
  EXPECT_EQ(withText.ToString(),
            R"({"Game":{"Progress":{"Gems":3,"Volume":1.0,"Bonus":7},"Creature":null},"Scratch":"a\"b"})");
  EXPECT_EQ(pool.ToString(), "");  // no serializer
}

}  // namespace
