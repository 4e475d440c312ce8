/*
 * Tests a signal service that keeps callbacks in a tree of dotted names and runs them from one
 * queue. A dispatch from outside fills the queue and works it off before it returns; one made
 * inside a callback appends to it and returns at once. Callbacks are told apart by owner and key
 * or function, and one that has been queued is not queued again until the outermost dispatch ends,
 * unless it is detached. The scenario table runs through Board, which records calls and log
 * messages. The later tests use the service more directly, for identity, names and owners that die
 * or go inactive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/callback.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/logger_default_impl.h"
#include "support/headless_harness.h"

namespace {

using Strings = std::vector<std::string>;

const std::string kAsterix = "Namespaces may not contain an asterix (*)!";

std::string AlreadyQueued(const std::string& ns) {
  return "Event-Callback for " + ns + " was already in Dispatch-Queue!!!!";
}
// The inner text is empty when no exception was nested, but its heading is still written.
std::string ExceptionLog(const std::string& ns, const std::string& what, const std::string& inner) {
  return "Exception while dispatching the signal [" + ns + "]:\nException is:\n" + what +
         "\nInner Exception is:\n" + inner;
}

// A service with a logger whose messages are kept, and named recording
// callbacks: a name is one identity, and running it records the name, then
// does its action.
class Board {
 public:
  // The sink keeps this, so a Board must stay where it was constructed.
  Board() {
    logger.AddSink([this](const std::string& m) { log.push_back(m); });
  }

  // A known name keeps its key, since emplace leaves an existing entry alone; the first name gets
  // 1, the next 2. With the Board as owner, two callbacks made for one name are therefore equal.
  // The action is looked up only when the callback runs, so one given later also applies to a
  // callback already attached.
  Callback Cb(const std::string& name) {
    auto [it, fresh] = _keys.emplace(name, _keys.size() + 1);
    return Callback::Make(this, it->second, [this, name] {
      calls.push_back(name);
      if (auto a = _actions.find(name); a != _actions.end() && a->second) a->second();
    });
  }
  // Registers ns and attaches the named callback with an action.
  void On(const std::string& ns, const std::string& name, std::function<void()> action = {}) {
    svc.RegisterNamespace(ns);
    Attach(ns, name, std::move(action));
  }
  void Attach(const std::string& ns, const std::string& name, std::function<void()> action = {}) {
    // Without an action, one stored earlier for this name stays in force.
    if (action) _actions[name] = std::move(action);
    svc.RegisterCallback(ns, Cb(name));
  }
  void Detach(const std::string& ns, const std::string& name) { svc.UnregisterCallback(ns, Cb(name)); }

  LoggerDefaultImpl logger;
  Strings log;
  Strings calls;
  // Declared after logger, whose address it takes.
  HierarchicalSignalServiceDefaultImpl svc{&logger};

 private:
  std::map<std::string, std::uintptr_t> _keys;
  std::map<std::string, std::function<void()>> _actions;
};

struct Scenario {
  std::string name;
  std::function<void(Board&)> arrange;
  Strings dispatches;  // run in order; calls of each dispatch end with "|"
  Strings calls;
  Strings log;
};

// GoogleTest finds this through the namespace of Scenario and prints the name of a failing case
// instead of its bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class HierarchicalSignalServiceScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(HierarchicalSignalServiceScenario, RunsCallbacksInOrder) {
  const Scenario& s = GetParam();
  Board b;
  s.arrange(b);
  // All dispatches use the same Board, so later ones show what earlier ones left behind. The queue
  // must be finished when each one returns, even if a callback has thrown.
  for (const auto& ns : s.dispatches) {
    b.svc.Dispatch(ns);
    EXPECT_FALSE(b.svc.IsDispatching());
    b.calls.push_back("|");
  }
  EXPECT_EQ(b.calls, s.calls);
  EXPECT_EQ(b.log, s.log);
}

std::vector<Scenario> Scenarios() {
  return {
      {"OnlyTheReachedNodeRuns",
       [](Board& b) {
         // A dispatch runs the node it names, without its parents or children. The unknown "a.b.c"
         // and "x" run nothing and log nothing.
         b.On("a", "A");
         b.On("a.b", "B");
       },
       {"a.b", "a", "a.b.c", "x"},
       {"B", "|", "A", "|", "|", "|"},
       {}},
      {"SameCallbackTwiceRunsOnce",
       [](Board& b) {
         // Attaching an equal callback again is ignored, and the first place is kept.
         b.On("a", "X");
         b.On("a", "X");
         b.On("a", "Y");
       },
       {"a"},
       {"X", "Y", "|"},
       {}},
      {"AttachBeforeRegisterIsLost",
       [](Board& b) {
         // Attaching to an unregistered name drops the callback silently; registering the name
         // afterwards does not recover it.
         b.Attach("late", "L");
         b.svc.RegisterNamespace("late");
       },
       {"late"},
       {"|"},
       {}},
      {"NestedDispatchQueuesBehindWaitingCallbacks",
       [](Board& b) {
         // The queue starts as X, W, V. X appends Y and Z and goes on at once, which puts "X
         // returned" second. W appends M, and Y later appends M2 behind it, so each nested signal
         // waits for what was queued before it.
         b.On("a", "X", [&b] {
           b.svc.Dispatch("n");
           b.calls.push_back("X returned");
         });
         b.On("a", "W", [&b] { b.svc.Dispatch("m"); });
         b.On("a", "V");
         b.On("n", "Y", [&b] { b.svc.Dispatch("m2"); });
         b.On("n", "Z");
         b.On("m", "M");
         b.On("m2", "M2");
       },
       {"a"},
       {"X", "X returned", "W", "V", "Y", "Z", "M", "M2", "|"},
       {}},
      {"RedispatchOwnSignalWarnsPerCallback",
       [](Board& b) {
         // X is running and W is waiting when "a" is dispatched again. Both still count as queued,
         // so each gives one warning and neither runs twice.
         b.On("a", "X", [&b] { b.svc.Dispatch("a"); });
         b.On("a", "W");
       },
       {"a"},
       {"X", "W", "|"},
       {AlreadyQueued("a"), AlreadyQueued("a")}},
      {"CallbackAlreadyRunWarnsOnOtherSignal",
       [](Board& b) {
         // X has finished by the time W dispatches "b", but it still counts as queued until the
         // outermost dispatch ends. It is refused with a warning that names "b", the new signal.
         b.On("a", "X");
         b.On("a", "W", [&b] { b.svc.Dispatch("b"); });
         b.On("b", "X");
       },
       {"a"},
       {"X", "W", "|"},
       {AlreadyQueued("b")}},
      {"CallbackStillWaitingWarnsOnOtherSignal",
       [](Board& b) {
         // Only X is refused; Y, which was not in the queue, is still appended.
         b.On("a", "W", [&b] { b.svc.Dispatch("b"); });
         b.On("a", "X");
         b.On("b", "X");
         b.On("b", "Y");
       },
       {"a"},
       {"W", "X", "Y", "|"},
       {AlreadyQueued("b")}},
      {"WildcardCollectsOnceAtFirstPosition",
       [](Board& b) {
         // A star stands for exactly one segment, so "a.*" reaches a.x and a.y but not "a" or
         // a.y.z. P sits on both nodes and is queued once, without a warning, because the repeat
         // lies within one dispatch.
         b.On("a", "R");
         b.On("a.x", "P");
         b.On("a.y", "P");
         b.On("a.y", "Q");
         b.On("a.y.z", "S");
       },
       {"a.*"},
       {"P", "Q", "|"},
       {}},
      {"WildcardAtAnyPositionAndTwice",
       [](Board& b) {
         // The node y.c exists only as a step on the way to y.c.k. It still takes part in the
         // match for "*.*.k".
         b.On("x.b", "B1");
         b.On("x.c", "C");
         b.On("y.b", "B2");
         b.On("y.b.k", "K1");
         b.On("y.c.k", "K2");
       },
       {"*.b", "*.*.k"},
       {"B1", "B2", "|", "K1", "K2", "|"},
       {}},
      {"WildcardNestedRedispatchWarnsOncePerCallback",
       [](Board& b) {
         // P is on two nodes but gives one warning: repeats within the wildcard are merged before
         // the queue is checked.
         b.On("a.x", "P", [&b] { b.svc.Dispatch("a.*"); });
         b.On("a.y", "P");
         b.On("a.y", "Q");
       },
       {"a.*"},
       {"P", "Q", "|"},
       {AlreadyQueued("a.*"), AlreadyQueued("a.*")}},
      {"DetachWaitingCallbackSkipsIt",
       [](Board& b) {
         b.On("a", "A", [&b] { b.Detach("a", "B"); });
         b.On("a", "B");
         b.On("a", "C");
       },
       {"a", "a"},
       {"A", "C", "|", "A", "C", "|"},
       {}},
      {"DetachSelfContinuesWithNext",
       [](Board& b) {
         b.On("a", "A", [&b] { b.Detach("a", "A"); });
         b.On("a", "B");
       },
       {"a", "a"},
       {"A", "B", "|", "B", "|"},
       {}},
      {"DetachFromOtherNamespaceDropsQueuedCallback",
       [](Board& b) {
         // B is queued from "a", yet detaching it from "b" takes it out of the queue. On the
         // second dispatch B is no longer attached to "b", so that detach finds nothing and B
         // runs.
         b.On("a", "A", [&b] { b.Detach("b", "B"); });
         b.On("a", "B");
         b.On("b", "B");
       },
       {"a", "a"},
       {"A", "|", "A", "B", "|"},
       {}},
      {"DetachAlreadyRunCallbackKeepsTheRest",
       [](Board& b) {
         // Taking out an entry that has already run must not shift the position in the queue, or C
         // would be skipped.
         b.On("a", "A");
         b.On("a", "B", [&b] { b.Detach("a", "A"); });
         b.On("a", "C");
       },
       {"a", "a"},
       {"A", "B", "C", "|", "B", "C", "|"},
       {}},
      {"AttachDuringDispatchWaitsForNextDispatch",
       [](Board& b) {
         // B is attached too late for the dispatch in progress, whose callbacks were collected at
         // its start.
         b.On("a", "A", [&b] { b.Attach("a", "B"); });
       },
       {"a", "a"},
       {"A", "|", "A", "B", "|"},
       {}},
      {"UnregisterInsideCallbackDropsWaitingSubtree",
       [](Board& b) {
         // B and C are already queued when "a" is unregistered. Removing the node takes its whole
         // subtree and the waiting callbacks of that subtree with it, so only A runs.
         b.On("a.x", "A", [&b] {
           b.svc.Dispatch("a.y");
           b.svc.Dispatch("a.y.z");
           b.svc.UnregisterNamespace("a");
         });
         b.On("a.y", "B");
         b.On("a.y.z", "C");
         b.On("n", "N", [&b] { b.svc.RegisterNamespace("a.y"); });
       },
       // Registering a.y again does not bring its callbacks back.
       {"a.x", "n", "a.y", "a.*"},
       {"A", "|", "N", "|", "|", "|"},
       {}},
      {"ExceptionStopsTheRestAndNextDispatchWorks",
       [](Board& b) {
         // The flag is shared by pointer because the callback runs after this lambda has returned.
         // B throws once: C and the already queued N are dropped, and the third dispatch runs all
         // four.
         auto thrown = std::make_shared<bool>(false);
         b.On("a", "A", [&b] { b.svc.Dispatch("n"); });
         b.On("a", "B", [thrown] {
           if (!*thrown) {
             *thrown = true;
             throw std::runtime_error("boom");
           }
         });
         b.On("a", "C");
         b.On("n", "N");
       },
       {"a", "n", "a"},
       {"A", "B", "|", "N", "|", "A", "B", "C", "N", "|"},
       {ExceptionLog("a", "boom", "")}},
      {"ExceptionInNestedCallbackNamesOutermostSignal",
       [](Board& b) {
         // N is run by the outermost dispatch's loop, not inside the nested call, so the log names
         // "a". The nested cause supplies the inner text.
         b.On("a", "A", [&b] { b.svc.Dispatch("n"); });
         b.On("n", "N", [] {
           try {
             throw std::out_of_range("cause");
           } catch (...) {
             std::throw_with_nested(std::runtime_error("effect"));
           }
         });
       },
       {"a"},
       {"A", "N", "|"},
       {ExceptionLog("a", "effect", "cause")}},
      {"NonStandardExceptionIsUnknown",
       [](Board& b) {
         b.On("a", "A", [] { throw 42; });
         b.On("a", "B");
       },
       {"a"},
       {"A", "|"},
       {ExceptionLog("a", "unknown exception", "")}},
      {"LongQueueKeepsEachCallbackOnce",
       [](Board& b) {
         // C0 to C19 are attached first and given actions afterwards. C0 repeats "a" for 20
         // warnings, and C1 takes C15 out. C2 dispatches "b": C3 and C17 are refused, while N and
         // C15 are appended, since C15 is no longer queued. When C19 dispatches "b" again, all
         // four are refused. That makes 26 messages, with C15 running last.
         for (int i = 0; i < 20; ++i) b.On("a", "C" + std::to_string(i));
         b.Attach("a", "C0", [&b] { b.svc.Dispatch("a"); });
         b.Attach("a", "C1", [&b] { b.Detach("a", "C15"); });
         b.Attach("a", "C2", [&b] { b.svc.Dispatch("b"); });
         b.Attach("a", "C19", [&b] { b.svc.Dispatch("b"); });
         for (const char* name : {"C3", "C17", "N", "C15"}) b.On("b", name);
       },
       {"a"},
       {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12", "C13", "C14", "C16",
        "C17", "C18", "C19", "N", "C15", "|"},
       [] {
         Strings log(20, AlreadyQueued("a"));
         log.insert(log.end(), 2, AlreadyQueued("b"));  // C3, C17
         log.insert(log.end(), 4, AlreadyQueued("b"));  // all of b again
         return log;
       }()},
      {"ManyChildrenFoundBeforeAndAfterRemovals",
       [](Board& b) {
         // A name registered again after removal goes to the end, so K3b follows K11. K10 removes
         // k4 to k6 after their callbacks have run, so they are missing only from the later
         // dispatches. Lookups by name must still find k10 and k11 although earlier children are
         // gone.
         for (int i = 0; i < 12; ++i) b.On("w.k" + std::to_string(i), "K" + std::to_string(i));
         b.svc.UnregisterNamespace("w.k3");
         b.On("w.k3", "K3b");
         b.Attach("w.k10", "K10", [&b] {
           for (const char* ns : {"w.k4", "w.k5", "w.k6"}) b.svc.UnregisterNamespace(ns);
         });
       },
       {"w.*", "w.k10", "w.k11", "w.k5", "w.*"},
       {"K0", "K1", "K2", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11", "K3b", "|", "K10", "|", "K11", "|",
        "|", "K0", "K1", "K2", "K7", "K8", "K9", "K10", "K11", "K3b", "|"},
       {}},
      {"EmptySegmentsAreNamesOfTheirOwn",
       [](Board& b) {
         // Two dots in a row enclose an empty segment, so "a..b" has three segments and differs
         // from "a.b". The star matches an empty segment too, which is how "*.a" reaches ".a". The
         // names "a" and "a." exist without callbacks and run nothing.
         b.On("a..b", "E");
         b.On("a.b", "F");
         b.On(".a", "G");
       },
       {"a..b", "a.b", ".a", "a", "", "a.", "*.a"},
       {"E", "|", "F", "|", "G", "|", "|", "|", "|", "G", "|"},
       {}},
  };
}

// The scenario names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HierarchicalSignalServiceScenario, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return info.param.name; });

// ---- callback identity ----

struct Listener {
  void OnA() { calls->push_back(name + ".A"); }
  void OnB() { calls->push_back(name + ".B"); }
  // Const, so that binding a const member function is covered as well.
  void OnC() const { calls->push_back(name + ".C"); }
  std::string name;
  Strings* calls;
};

// Free functions have no object to record into, so their calls land here. Being global, it has to
// be cleared before use.
Strings g_freeCalls;
void FreeOne() { g_freeCalls.push_back("free1"); }
void FreeTwo() { g_freeCalls.push_back("free2"); }

TEST(HierarchicalSignalServiceCallback, IdentityIsOwnerAndFunction) {
  Strings calls;
  Listener l1{"l1", &calls}, l2{"l2", &calls};
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("s");
  svc.RegisterCallback("s", Callback::Bind(&l1, &Listener::OnA));
  svc.RegisterCallback("s", Callback::Bind(&l1, &Listener::OnA));
  svc.RegisterCallback("s", Callback::Bind(&l1, &Listener::OnB));
  svc.RegisterCallback("s", Callback::Bind(&l2, &Listener::OnA));
  svc.RegisterCallback("s", Callback::Bind(&l2, &Listener::OnC));
  svc.Dispatch("s");
  EXPECT_EQ(calls, (Strings{"l1.A", "l1.B", "l2.A", "l2.C"}));

  calls.clear();
  // A freshly bound callback is enough to detach: it equals the registered one through its owner
  // and function.
  svc.UnregisterCallback("s", Callback::Bind(&l1, &Listener::OnA));
  svc.UnregisterCallback("s", Callback::Bind(&l2, &Listener::OnC));
  svc.Dispatch("s");
  EXPECT_EQ(calls, (Strings{"l1.B", "l2.A"}));

  svc.RegisterCallback("s", Callback::Free(&FreeOne));
  svc.RegisterCallback("s", Callback::Free(&FreeTwo));
  svc.RegisterCallback("s", Callback::Free(&FreeOne));
  g_freeCalls.clear();
  svc.Dispatch("s");
  EXPECT_EQ(g_freeCalls, (Strings{"free1", "free2"}));

  // Explicit identities: the key decides, not the function object.
  EXPECT_EQ(Callback::Make(&l1, 7, [] {}), Callback::Make(&l1, 7, [&] { calls.clear(); }));
  // The same key under another owner, or another key under the same owner, is a different
  // callback.
  EXPECT_FALSE(Callback::Make(&l1, 7, [] {}) == Callback::Make(&l2, 7, [] {}));
  EXPECT_FALSE(Callback::Make(&l1, 7, [] {}) == Callback::Make(&l1, 8, [] {}));
}

// ---- namespace refusals, tree and text form ----

TEST(HierarchicalSignalServiceNames, WildcardRefusedByEveryNamespaceOperation) {
  Board b;
  b.On("a", "A");
  b.svc.RegisterNamespace("a.x");
  const std::string before = b.svc.ToString();

  // A star is refused anywhere in a name, even inside a segment as in "a.x*", by each of the four
  // operations. Only Dispatch takes it as a wildcard.
  const std::vector<std::pair<std::string, std::function<void()>>> ops = {
      {"register", [&] { b.svc.RegisterNamespace("a.*"); }},
      {"register inside segment", [&] { b.svc.RegisterNamespace("a.x*"); }},
      {"unregister", [&] { b.svc.UnregisterNamespace("*"); }},
      {"attach", [&] { b.Attach("*", "Z"); }},
      {"detach", [&] { b.Detach("a*", "A"); }},
  };
  for (const auto& [what, op] : ops) {
    b.log.clear();
    op();
    EXPECT_EQ(b.log, (Strings{kAsterix})) << what;
    EXPECT_EQ(b.svc.ToString(), before) << what;
  }
  b.log.clear();
  // ToString lists namespaces, not callbacks, so this dispatch is what shows that A was not
  // detached and Z not attached.
  b.svc.Dispatch("a");
  EXPECT_EQ(b.calls, (Strings{"A"}));

  // Empty names are refused without a message.
  b.svc.RegisterNamespace("");
  b.svc.UnregisterNamespace("");
  b.Attach("", "E");
  b.Detach("", "A");
  b.svc.Dispatch("");
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(b.svc.ToString(), before);
}

TEST(HierarchicalSignalServiceNames, TreeKeepsCreationOrderAndListsLeaves) {
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  // The root of an empty tree is itself a leaf with an empty name, which gives one bare line.
  EXPECT_EQ(svc.ToString(), "<br/>\n");

  svc.RegisterNamespace("zeta.b");
  svc.RegisterNamespace("alpha");
  svc.RegisterNamespace("zeta.a");
  svc.RegisterNamespace("zeta..x");
  svc.RegisterNamespace("zeta.b");  // again: changes nothing
  svc.RegisterNamespace("Alpha");   // case counts
  // Leaves are written branch by branch, children in order of creation. All of zeta therefore
  // comes before alpha, although alpha was registered between two of its children.
  EXPECT_EQ(svc.ToString(), "zeta.b<br/>\nzeta.a<br/>\nzeta..x<br/>\nalpha<br/>\nAlpha<br/>\n");

  const auto& zeta = *svc.RootEntry().Children().front();
  ASSERT_EQ(zeta.Children().size(), 3u);
  EXPECT_EQ(zeta.Children()[2]->NS(), "");
  EXPECT_EQ(zeta.Children()[2]->Children()[0]->NSToString(), "zeta..x");

  svc.UnregisterNamespace("zeta.a");
  svc.UnregisterNamespace("zeta.missing");
  svc.UnregisterNamespace("alpha");
  EXPECT_EQ(svc.ToString(), "zeta.b<br/>\nzeta..x<br/>\nAlpha<br/>\n");
  // Removing an inner name takes its whole subtree, here zeta.b and zeta..x.
  svc.UnregisterNamespace("zeta");
  svc.UnregisterNamespace("Alpha");
  EXPECT_EQ(svc.ToString(), "<br/>\n");
}

TEST(HierarchicalSignalServiceNames, NoLoggerDropsMessages) {
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  EXPECT_EQ(svc.Logger(), nullptr);
  int runs = 0;
  // With no logger, three kinds of message have to vanish quietly: the refused star here, then the
  // repeated signal and the exception from the callback. The second run shows that the exception
  // did not leave the service stuck.
  svc.RegisterNamespace("*.bad");
  svc.RegisterNamespace("a");
  svc.RegisterCallback("a", Callback::Make(&svc, 1, [&] {
                         ++runs;
                         svc.Dispatch("a");
                         throw std::runtime_error("x");
                       }));
  svc.Dispatch("a");
  svc.Dispatch("a");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(svc.ToString(), "a<br/>\n");
}

// ---- behaviour owners ----

class Listening : public engine::Behaviour {
 public:
  void OnSignal() { ++runs; }
  int runs = 0;
};

TEST(HierarchicalSignalServiceOwners, BehaviourRunsOnlyWhileAliveAndItsObjectActive) {
  struct Case {
    std::string name;
    std::function<void(engine::GameObject& parent, engine::GameObject& self, Listening& b)> change;
    bool runs;
  };
  // What counts is whether the behaviour is alive and its own object switched on. An inactive
  // parent or a disabled behaviour does not stop the callback.
  const std::vector<Case> cases = {
      {"active", [](auto&, auto&, auto&) {}, true},
      {"object inactive", [](auto&, auto& self, auto&) { self.SetActive(false); }, false},
      {"only parent inactive", [](auto& parent, auto&, auto&) { parent.SetActive(false); }, true},
      {"behaviour disabled", [](auto&, auto&, auto& b) { b.SetEnabled(false); }, true},
      {"behaviour destroyed", [](auto&, auto&, auto& b) { engine::Destroy(&b); }, false},
      {"object destroyed", [](auto&, auto& self, auto&) { engine::Destroy(&self); }, false},
  };
  test::HeadlessHarness h;
  for (const auto& c : cases) {
    auto* parent = engine::GameObject::Create("parent");
    auto* self = engine::GameObject::Create("self", parent);
    auto* behaviour = self->AddComponent<Listening>();
    Strings plainCalls;
    Listener plain{"plain", &plainCalls};

    HierarchicalSignalServiceDefaultImpl svc(nullptr);
    svc.RegisterNamespace("s");
    svc.RegisterCallback("s", Callback::Bind(behaviour, &Listening::OnSignal));
    // Attached behind the behaviour, to show that a skipped callback does not hold up the next
    // one.
    svc.RegisterCallback("s", Callback::Bind(&plain, &Listener::OnA));
    c.change(*parent, *self, *behaviour);
    svc.Dispatch("s");
    // Read before the step, while the memory of a destroyed behaviour is still there.
    EXPECT_EQ(behaviour->runs, c.runs ? 1 : 0) << c.name;
    EXPECT_EQ(plainCalls, (Strings{"plain.A"})) << c.name;
    engine::Destroy(parent);
    h.Step();
  }
}

TEST(HierarchicalSignalServiceOwners, OwnerDecidedWhenItsTurnComes) {
  test::HeadlessHarness h;
  auto* go = engine::GameObject::Create("go");
  auto* late = go->AddComponent<Listening>();
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("s");
  bool deactivate = true;
  // Both callbacks are already queued when this one switches the object off, so the second must be
  // judged at its turn. Being skipped does not detach it, as the second dispatch shows.
  svc.RegisterCallback("s", Callback::Make(&svc, 1, [&] {
                         if (deactivate) go->SetActive(false);
                       }));
  svc.RegisterCallback("s", Callback::Bind(late, &Listening::OnSignal));
  svc.Dispatch("s");
  EXPECT_EQ(late->runs, 0);
  deactivate = false;
  go->SetActive(true);
  svc.Dispatch("s");
  EXPECT_EQ(late->runs, 1);
}

// Always placed in one slot, so a new one takes the address of the last.
class Reused : public engine::Behaviour {
 public:
  // One slot means that only one Reused may live at a time; another would be built over the first.
  // Delete has nothing to give back.
  static void* operator new(std::size_t size);
  static void operator delete(void*) {}
  void OnSignal() { calls->push_back(name); }
  std::string name;
  Strings* calls = nullptr;
};
alignas(Reused) unsigned char g_reusedSlot[sizeof(Reused)];
void* Reused::operator new(std::size_t size) { return g_reusedSlot; }

// "old" is attached to "s" and destroyed without detaching; "fresh" is made
// at its address. P, attached to "s" after "old", dispatches "t".
TEST(HierarchicalSignalServiceOwners, NewBehaviourAtAddressOfUndetachedOneIsAnotherOwner) {
  struct Case {
    const char* name;
    std::vector<const char*> freshOn;
    Strings calls;
    Strings log;
  };
  // In each case the entry of "old" is skipped as dead and must not be taken for "fresh", despite
  // the equal address. In the first, "fresh" runs behind P instead of inheriting the front place.
  // In the second, it is not refused as queued. In the third, it is queued from "s", so P's
  // dispatch of "t" gives one warning.
  const std::vector<Case> cases = {
      {"same name: appended behind the others", {"s"}, {"P", "fresh"}, {}},
      {"another name, reached by a nested dispatch", {"t"}, {"P", "fresh"}, {}},
      {"both names: still one owner, queued once", {"s", "t"}, {"P", "fresh"}, {AlreadyQueued("t")}},
  };
  test::HeadlessHarness h;
  for (const Case& c : cases) {
    LoggerDefaultImpl logger;
    Strings log, calls;
    logger.AddSink([&](const std::string& m) { log.push_back(m); });
    HierarchicalSignalServiceDefaultImpl svc(&logger);
    svc.RegisterNamespace("s");
    svc.RegisterNamespace("t");
    auto* go = engine::GameObject::Create("go");
    auto* old = go->AddComponent<Reused>();
    old->name = "old";
    old->calls = &calls;
    svc.RegisterCallback("s", Callback::Bind(old, &Reused::OnSignal));  // never detached
    svc.RegisterCallback("s", Callback::Make(&svc, 1, [&] {
                           calls.push_back("P");
                           svc.Dispatch("t");
                         }));
    engine::Destroy(old);
    h.Step();  // releases it

    auto* fresh = go->AddComponent<Reused>();
    // If the address were not reused, the case would pass without testing anything.
    ASSERT_EQ(static_cast<void*>(fresh), static_cast<void*>(old));
    fresh->name = "fresh";
    fresh->calls = &calls;
    for (const char* ns : c.freshOn) svc.RegisterCallback(ns, Callback::Bind(fresh, &Reused::OnSignal));
    svc.Dispatch("s");
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(log, c.log) << c.name;
    // The slot has to be released before the next case builds its "old" in it.
    engine::Destroy(go);
    h.Step();
  }
}

// Detaches as it goes: on its way out it is already destroyed.
class DetachesWhenDisabled : public engine::Behaviour {
 public:
  void OnSignal() {}
  // Must be set before the behaviour is disabled or destroyed, because OnDisabled uses it
  // unchecked.
  HierarchicalSignalServiceDefaultImpl* svc = nullptr;

 protected:
  // The callback bound here, on the way out, must equal the one bound while the behaviour was
  // alive; otherwise the entry would stay in the tree.
  void OnDisabled() override { svc->UnregisterCallback("s", Callback::Bind(this, &DetachesWhenDisabled::OnSignal)); }
};

TEST(HierarchicalSignalServiceOwners, ADestroyedBehaviourStillDetachesItsOwnEntry) {
  test::HeadlessHarness h;
  HierarchicalSignalServiceDefaultImpl svc(nullptr);
  svc.RegisterNamespace("s");
  auto* go = engine::GameObject::Create("go");
  auto* b = go->AddComponent<DetachesWhenDisabled>();
  b->svc = &svc;
  svc.RegisterCallback("s", Callback::Bind(b, &DetachesWhenDisabled::OnSignal));
  // Checked first, so that the empty list at the end shows a removal and not a failed attach.
  ASSERT_EQ(svc.RootEntry().Child("s")->Callbacks().size(), 1u);
  engine::Destroy(go);
  h.Step();
  EXPECT_TRUE(svc.RootEntry().Child("s")->Callbacks().empty());
}

}  // namespace
