/*
 * Fixes the order and timing of behaviour callbacks as objects are built, switched on and off,
 * moved, destroyed and replaced by scene loads. A recording behaviour appends each callback to one
 * global log, and the tests act, step the harness and compare the log with an exact sequence.
 * Created and enabled run at once, or when the surrounding build ends; start and update run in a
 * frame. A destroyed object reads as gone immediately, but its disabled and destroyed callbacks
 * wait for the end of the frame. Tests clear the log between phases, so set-up entries do not
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "support/headless_harness.h"

using engine::Behaviour;
using engine::GameObject;
using engine::SceneManager;

namespace {

// Shared by the recorders of a test and kept outside them, so the entries of a destroyed object
// can still be read.
std::vector<std::string> g_log;

// Records every callback as "<object>.<callback>".
class Recorder : public Behaviour {
 public:
  // Hooks run after the callback has logged itself, so whatever a hook causes appears later in the
  // log than the callback that caused it.
  std::function<void(Recorder&)> onEnabled;
  std::function<void(Recorder&)> onCreated;
  std::function<void(Recorder&)> onDisabled;

 protected:
  std::string Name() const { return GetGameObject()->Name(); }
  void OnCreated() override {
    g_log.push_back(Name() + ".created");
    if (onCreated) onCreated(*this);
  }
  void OnEnabled() override {
    g_log.push_back(Name() + ".enabled");
    if (onEnabled) onEnabled(*this);
  }
  void OnDisabled() override {
    g_log.push_back(Name() + ".disabled");
    if (onDisabled) onDisabled(*this);
  }
  void OnStart() override { g_log.push_back(Name() + ".start"); }
  void OnUpdate() override { g_log.push_back(Name() + ".update"); }
  void OnDestroyed() override { g_log.push_back(Name() + ".destroyed"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  // Registrations outlive a test, while scene builders may capture its local variables by
  // reference; clearing them keeps a later test from calling such a builder.
  void TearDown() override { SceneManager::ClearRegistrations(); }
  test::HeadlessHarness h;
};

TEST_F(LifecycleTest, SceneTreeExistsBeforeFirstCreatedCallback) {
  std::vector<std::string> seenAtFirstCreated;
  SceneManager::RegisterScene("Tree", [&] {
    auto* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    // Setting the hook after adding the component works because callbacks are held back until the
    // whole builder has returned.
    ra->onCreated = [&](Recorder&) {
      if (!seenAtFirstCreated.empty()) return;
      // The child built after A must already be there.
      auto* b = GameObject::Find("B");
      seenAtFirstCreated.push_back(b ? "B found" : "B missing");
      seenAtFirstCreated.push_back(b && b->GetComponent<Recorder>() ? "B has recorder" : "no recorder");
    };
    auto* b = GameObject::Create("B", a);
    b->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty()) << "no callback may run while the scene is built";
  });
  ASSERT_TRUE(SceneManager::LoadScene("Tree"));
  EXPECT_EQ(seenAtFirstCreated, (std::vector<std::string>{"B found", "B has recorder"}));
  // Parents come before children, and each object is created and enabled before the next one's
  // turn; it is not one pass of created and then one of enabled.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.created", "A.enabled", "B.created", "B.enabled"}));

  g_log.clear();
  h.Step();
  // Starts form a pass of their own: B has started before A gets its first update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A.start", "B.start", "A.update", "B.update"}));
}

TEST_F(LifecycleTest, ActivationEdgesOfTheHierarchy) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent);
  child->AddComponent<Recorder>();
  // Outside a build the component was created and enabled as it was added, so those entries are
  // dropped here.
  g_log.clear();

  struct Step {
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  // The recorder is on while three things hold: its own flag, its object's flag and the parent's
  // flag. A callback comes when the combined result flips, not when a single flag does. In the
  // third step the parent goes on but the child's flag is still off, so nothing is logged; the
  // fourth step completes the set and logs enabled.
  const std::vector<Step> steps = {
      {[&] { parent->SetActive(false); }, {"C.disabled"}},
      {[&] { child->SetActive(false); }, {}},           // already inactive in the hierarchy
      {[&] { parent->SetActive(true); }, {}},           // child's own flag is still off
      {[&] { child->SetActive(true); }, {"C.enabled"}},  // created ran once, at the start
      {[&] { child->GetComponent<Recorder>()->SetEnabled(false); }, {"C.disabled"}},
      {[&] { parent->SetActive(false); }, {}},
      {[&] { child->GetComponent<Recorder>()->SetEnabled(true); }, {}},
      {[&] { parent->SetActive(true); }, {"C.enabled"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    g_log.clear();
    steps[i].act();
    EXPECT_EQ(g_log, steps[i].expected) << "step " << i;
  }
}

TEST_F(LifecycleTest, CreatedRunsOnceAndWaitsForFirstActivation) {
  GameObject* go = nullptr;
  {
    // The scope holds callbacks back until it closes, by which time the object is already
    // inactive.
    engine::BuildScope scope;
    go = GameObject::Create("X");
    go->SetActive(false);
    go->AddComponent<Recorder>();
  }
  EXPECT_TRUE(g_log.empty()) << "an inactive object's behaviours are not created";
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  // The first activation brings created and enabled; the second brings enabled alone.
  EXPECT_EQ(g_log, (std::vector<std::string>{"X.created", "X.enabled", "X.disabled", "X.enabled"}));
}

TEST_F(LifecycleTest, SetActiveInsideEnabledCallback) {
  GameObject* go = nullptr;
  Recorder* r = nullptr;
  {
    engine::BuildScope scope;
    go = GameObject::Create("S");
    r = go->AddComponent<Recorder>();
    // A behaviour that hides its own object as soon as it is shown.
    r->onEnabled = [](Recorder& self) { self.GetGameObject()->SetActive(false); };
    GameObject::Create("Child", go)->AddComponent<Recorder>();
  }
  // The disable is nested in the enable: the hook switches the object off from inside the enabled
  // callback, so disabled is logged before that callback returns.
  EXPECT_EQ(g_log, (std::vector<std::string>{"S.created", "S.enabled", "S.disabled"}))
      << "the child is never created: its parent went inactive first";
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_FALSE(r->IsActiveAndEnabled());
  g_log.clear();
  h.Step();
  EXPECT_TRUE(g_log.empty()) << "an inactive behaviour neither starts nor updates";
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateEvenWhenEnabledLater) {
  auto* go = GameObject::Create("L");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Two frames pass while the behaviour is off. Start belongs to a frame, not to creation, so it
  // is still to come when the log is cleared.
  h.Step(2);
  g_log.clear();
  r->SetEnabled(true);
  h.Step(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"L.enabled", "L.start", "L.update", "L.update"}));
}

TEST_F(LifecycleTest, DestroyedBehaviourReadsNoneAtOnceAndObjectGoesAtEndOfFrame) {
  auto* go = GameObject::Create("D");
  auto* r = go->AddComponent<Recorder>();
  engine::Handle<Recorder> handle(r);
  engine::Handle<GameObject> objectHandle(go);
  h.Step();
  g_log.clear();

  // Destroying marks the behaviour at once, so handles and lookups stop seeing it, while its
  // callbacks and its removal from the object wait for the step.
  engine::Destroy(r);
  EXPECT_FALSE(handle) << "counts as destroyed at once";
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(g_log.empty()) << "callbacks wait for the end of the frame";
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"D.disabled", "D.destroyed"}));
  EXPECT_EQ(go->ComponentCount(), 0u);

  engine::Destroy(go);
  EXPECT_FALSE(objectHandle);
  EXPECT_EQ(GameObject::Find("D"), nullptr);
  h.Step();
  EXPECT_TRUE(h.Engine().Roots().empty());
}

TEST_F(LifecycleTest, DestroyedObjectIsNotUpdatedInTheSameFrame) {
  // A destroys B during its update, before B's turn in the same frame.
  struct Killer : Behaviour {
    GameObject* target = nullptr;
    bool armed = false;
    // The first step runs unarmed so that B starts and updates normally; the destroy then hits an
    // object that is already running.
    void OnUpdate() override {
      if (armed) engine::Destroy(target);
    }
  };
  // A is created before B and so updates first, which puts the destroy ahead of B's turn.
  auto* killer = GameObject::Create("A")->AddComponent<Killer>();
  auto* b = GameObject::Create("B");
  b->AddComponent<Recorder>();
  killer->target = b;
  h.Step();
  g_log.clear();
  killer->armed = true;
  h.Step();
  // The log would begin with "B.update" if the frame still gave B its turn.
  EXPECT_EQ(g_log, (std::vector<std::string>{"B.disabled", "B.destroyed"}));
}

// The log entries of one object, in order, updates left out.
std::vector<std::string> LogOf(const std::string& name) {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start of the entry. The dot ends the
  // name, so "C" does not pick up entries of an object called "Child".
  for (const std::string& e : g_log)
    if (e.rfind(name + ".", 0) == 0 && e != name + ".update") out.push_back(e);
  return out;
}

// A has children C (with child D) and B. C is moved out while A is being
// destroyed: it lives on, and B, after it, is still told.
TEST_F(LifecycleTest, AnObjectMovedOutOfADestroyedSubtreeLivesOn) {
  enum class When { InParentDisabled, InOwnDisabled, BeforeEndOfFrame };
  struct Case {
    const char* what;
    When when;
    bool toRoot;
  };
  const Case cases[] = {
      {"to the root from the parent's disabled callback", When::InParentDisabled, true},
      {"under a live object from the parent's disabled callback", When::InParentDisabled, false},
      {"to the root from its own disabled callback", When::InOwnDisabled, true},
      {"under a live object before the end of the frame", When::BeforeEndOfFrame, false},
  };
  GameObject* keep = GameObject::Create("Keep");
  // Taken after Keep is created, since Keep lives through the cases and must not count as
  // something left behind.
  const std::size_t baseline = engine::ObjectSlots::LiveCount();
  for (const Case& c : cases) {
    auto* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    auto* child = GameObject::Create("C", a);
    auto* rc = child->AddComponent<Recorder>();
    GameObject::Create("D", child)->AddComponent<Recorder>();
    GameObject::Create("B", a)->AddComponent<Recorder>();
    engine::Handle<GameObject> hc(child);
    engine::Handle<Recorder> hrc(rc);
    GameObject* to = c.toRoot ? nullptr : keep;
    // The recorder argument is unused; it lets the same function serve as a hook and be called
    // directly below.
    auto move = [&](Recorder&) { child->SetParent(to); };
    if (c.when == When::InParentDisabled) ra->onDisabled = move;
    if (c.when == When::InOwnDisabled) rc->onDisabled = move;
    // This frame gets the starts over with, so that a start showing up after the rescue would be
    // noticed.
    h.Step();
    g_log.clear();

    engine::Destroy(a);
    EXPECT_FALSE(hc) << c.what << ": destroyed with its parent at first";
    if (c.when == When::BeforeEndOfFrame) move(*rc);
    h.Step();
    // The handle was not assigned again: the same handle that read empty after the destroy now
    // yields the same object.
    EXPECT_EQ(hc.Get(), child) << c.what << ": handles read it again";
    EXPECT_EQ(hrc.Get(), rc) << c.what;
    EXPECT_FALSE(child->IsDestroyed()) << c.what;
    EXPECT_EQ(child->Parent(), to) << c.what;
    EXPECT_EQ(GameObject::Find("D"), child->FindChild("D")) << c.what << ": its subtree lives on too";
    EXPECT_NE(GameObject::Find("D"), nullptr) << c.what;
    EXPECT_EQ(GameObject::Find("A"), nullptr) << c.what;
    // The destroy stopped its routines as a disable does, and says so.
    EXPECT_EQ(LogOf("C"), (std::vector<std::string>{"C.disabled", "C.enabled"})) << c.what;
    EXPECT_EQ(LogOf("D"), (std::vector<std::string>{"D.disabled", "D.enabled"})) << c.what;
    // Logs are compared object by object, so the test does not fix how the entries of different
    // objects interleave.
    EXPECT_EQ(LogOf("B"), (std::vector<std::string>{"B.disabled", "B.destroyed"})) << c.what;
    EXPECT_EQ(LogOf("A"), (std::vector<std::string>{"A.disabled", "A.destroyed"})) << c.what;
    EXPECT_TRUE(rc->IsActiveAndEnabled()) << c.what;

    g_log.clear();
    h.Step();
    // There is no second start: being rescued resumes the old life of C and D and does not begin a
    // new one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.update", "D.update"})) << c.what << ": normal objects again";
    g_log.clear();
    // Without this, the case that moves C from its own disabled callback would rescue it again
    // from the destroy below.
    rc->onDisabled = nullptr;
    engine::Destroy(child);
    h.Step();
    // Disabled goes through the whole subtree, parent first, before the first destroyed callback
    // runs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.disabled", "D.disabled", "C.destroyed", "D.destroyed"})) << c.what;
    EXPECT_EQ(engine::ObjectSlots::LiveCount(), baseline) << c.what << ": nothing is left behind";
  }
}

TEST_F(LifecycleTest, MovesThatDoNotSaveAnObjectFromADestroy) {
  struct Case {
    const char* what;
    std::function<void(GameObject* going, GameObject* mover)> move;
  };
  const Case cases[] = {
      {"a live object moved under a destroyed one goes with it",
       [](GameObject* going, GameObject* mover) {
         engine::Destroy(going);
         mover->SetParent(going);
       }},
      {"an object destroyed itself stays destroyed when moved out",
       [](GameObject* going, GameObject* mover) {
         mover->SetParent(going);
         // Here the destroy names the mover itself. Moving out helps an object that was going
         // because its parent was, as in the test above, but not one destroyed directly.
         engine::Destroy(mover);
         mover->SetParent(nullptr);
       }},
  };
  const std::size_t baseline = engine::ObjectSlots::LiveCount();
  for (const Case& c : cases) {
    GameObject* going = GameObject::Create("Going");
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<Recorder>();
    engine::Handle<GameObject> hm(mover);
    h.Step();
    g_log.clear();
    c.move(going, mover);
    EXPECT_FALSE(hm) << c.what;
    h.Step();
    EXPECT_EQ(LogOf("Mover"), (std::vector<std::string>{"Mover.disabled", "Mover.destroyed"})) << c.what;
    // In the second case Going was never destroyed, so it has to be removed before the live count
    // can return to the baseline. In the first case it is already gone and the lookup finds
    // nothing.
    if (GameObject* left = GameObject::Find("Going")) engine::Destroy(left);
    h.Step();
    EXPECT_EQ(engine::ObjectSlots::LiveCount(), baseline) << c.what << ": nothing is left behind";
  }
}

TEST_F(LifecycleTest, LookupsSkipInactiveAndDestroyed) {
  auto* a = GameObject::Create("A");
  a->SetTag("Hero");
  auto* b = GameObject::Create("B", a);
  b->SetTag("Hero");
  auto* c = GameObject::Create("C");
  c->SetTag("Hero");
  c->SetActive(false);
  auto* d = GameObject::Create("D", b);
  d->AddComponent<Recorder>();

  EXPECT_EQ(GameObject::FindWithTag("Hero"), a);
  // The inactive C is left out although it has the tag, and a parent is listed before its child.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Hero"), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  // The path is followed downwards one name at a time, from A to B to D.
  EXPECT_EQ(a->FindChild("B/D"), d);
  EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
  // The search towards the root begins with the object itself.
  EXPECT_EQ(d->GetComponentInParent<Recorder>(), d->GetComponent<Recorder>());
  b->SetActive(false);
  // D is still active by its own flag but hidden through B, so the search skips it unless told to
  // include inactive objects.
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
  engine::Destroy(a);
  // B goes with its destroyed parent and C is inactive, so no tagged object is left to find, even
  // before the frame ends.
  EXPECT_EQ(GameObject::FindWithTag("Hero"), nullptr);
}

TEST_F(LifecycleTest, SurvivorKeptAcrossLoadAndOthersDestroyed) {
  SceneManager::RegisterScene("One", [] {
    GameObject::Create("Keeper")->AddComponent<Recorder>();
    GameObject::Create("Local")->AddComponent<Recorder>();
  });
  SceneManager::RegisterScene("Two", [] { GameObject::Create("Fresh")->AddComponent<Recorder>(); });
  ASSERT_TRUE(SceneManager::LoadScene("One"));
  GameObject::Find("Keeper")->MarkSurvivesLoads();
  h.Step();
  g_log.clear();

  auto load = SceneManager::LoadSceneAsync("Two");
  EXPECT_FALSE(load->IsDone());
  EXPECT_NE(GameObject::Find("Local"), nullptr) << "an asynchronous load waits for a later frame";
  h.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Local"), nullptr);
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
  // The old scene is gone before the new one's callbacks run.
  const auto destroyed = std::find(g_log.begin(), g_log.end(), "Local.destroyed");
  const auto created = std::find(g_log.begin(), g_log.end(), "Fresh.created");
  // Both entries must exist before they are compared: a missing "Fresh.created" would give the end
  // iterator, which lies after every entry and would let the order check pass.
  ASSERT_NE(destroyed, g_log.end());
  ASSERT_NE(created, g_log.end());
  EXPECT_LT(destroyed, created);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "Keeper.disabled"), 0);
}

TEST_F(LifecycleTest, UnknownSceneOrTemplateIsReportedAndEngineRuns) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  auto load = SceneManager::LoadSceneAsync("Nowhere");
  // An unknown name fails at once and does not wait for a later frame, so the caller can tell
  // without stepping.
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  EXPECT_EQ(SceneManager::Instantiate("Prefabs/Nothing"), nullptr);
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "Nowhere"));
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "Prefabs/Nothing"));
  h.Step(3);
  // The failed requests neither ran frames nor stopped the engine: the count is just the three
  // steps above.
  EXPECT_EQ(h.Engine().FrameCount(), 3u);
}

TEST_F(LifecycleTest, InstantiateRunsCallbacksSynchronouslyUnderParent) {
  SceneManager::RegisterTemplate("Prefabs/Thing", [] {
    auto* root = GameObject::Create("Thing");
    GameObject::Create("Part", root)->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    return root;
  });
  auto* holder = GameObject::Create("Holder");
  GameObject* thing = SceneManager::Instantiate("Prefabs/Thing", holder);
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->Parent(), holder);
  // Callbacks have already run when Instantiate returns, with no frame in between. Thing and
  // Holder carry no recorder, so only Part appears.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Part.created", "Part.enabled"}));
}

}  // namespace
