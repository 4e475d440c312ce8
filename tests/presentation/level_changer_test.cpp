/*
 * Drives whole scene changes frame by frame and checks what a player would see: a blocker fading
 * in, an in-between scene, the target, and the blocker fading out. The main fixture installs the
 * services, builds a changer that survives loads, and registers small scenes whose probes record
 * starts and signals. A test requests a scene, steps the harness and compares per-frame samples
 * with the frames at which signals were heard. Requests and plain dispatches act at once, while
 * fades and frame signals need steps, so where a test steps matters. The loading circle's spin has
 * its own small fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/date_time_default_impl.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "game_state/player_progress.h"
#include "game_state/savegame_manager.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "presentation/scene_changing/loading_circle_entity.h"
#include "presentation/scene_changing/scene_request.h"
#include "presentation/scene_changing/set_last_scene_entity.h"
#include "presentation/scene_changing/switch_scene_by_signal.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {
using GD = GlobalDefinitions;
using namespace std::chrono_literals;
constexpr std::string_view kInBetween = LevelChangerEntity::IN_BETWEEN_SCENE;

// What the target scenes saw: how often each started, the blocker's alpha
// when it started, and how often its behaviour heard "Global.LevelChanged".
struct ProbeLog {
  // Filled through operator[], so a scene that has not started has no key. Reading with [] would
  // create one, which is why a test for "not started" asks count() instead.
  std::map<std::string, int> starts;
  std::map<std::string, float> alphaAtStart;
  std::map<std::string, int> levelChangedHeard;
};

// Placed in each scene that RegisterScenes registers. It writes into the fixture's log, because
// the probe itself belongs to its scene while the log has to be readable after the change.
class SceneProbe : public engine::Behaviour {
 public:
  std::string scene;
  ProbeLog* log = nullptr;
  engine::Handle<engine::Image> blocker;

  void OnLevelChanged() { ++log->levelChangedHeard[scene]; }

 protected:
  void OnEnabled() override {
    // OnDisabled builds its callback again from the same object and method, so the two Bind calls
    // have to stay alike for the registration to be found and removed.
    CS::NSSvc()->RegisterCallback(GD::SIG_LEVEL_CHANGED, Callback::Bind(this, &SceneProbe::OnLevelChanged));
  }
  void OnDisabled() override {
    // The fixture's destructor resets the services before its harness member is destroyed, so a
    // probe may be disabled when there is no signal service left.
    if (auto* signals = CS::NSSvc())
      signals->UnregisterCallback(GD::SIG_LEVEL_CHANGED, Callback::Bind(this, &SceneProbe::OnLevelChanged));
  }
  void OnStart() override {
    ++log->starts[scene];
    engine::Image* b = blocker.Get();
    // An inactive blocker covers nothing, so it is logged as 0 whatever alpha its colour still
    // holds. An expected 1 therefore proves both that it was active and that it was opaque.
    log->alphaAtStart[scene] = b && b->GetGameObject()->ActiveSelf() ? b->GetColor().a : 0.f;
  }
};

// One look at the screen after a frame.
struct Sample {
  std::uint64_t frame;
  std::string scene;
  bool blockerActive;
  float alpha;
  bool circleActive;
};

// A changer built like the root's, on an object that survives loads, over a
// scene "Old"; target scenes "SceneA" and "SceneB" carry a probe. The clock
// is the test's, so the advertising service's pacing can be driven.
class LevelChangerTest : public ::testing::Test {
 protected:
  // The order matters. The changer is built before "Old" is loaded, because a scene's builder
  // copies the blocker pointer into its probe, and the services must exist before the probes and
  // the changer use them.
  LevelChangerTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    // Registered first, so every service built from the clock gets this one.
    CS::AddService<IDateTime>(std::make_shared<DateTimeDefaultImpl>(
        TimeSource{[this] { return now; }, [](std::chrono::system_clock::time_point) { return 0s; }}));
    CS::FillServices();
    CS::PrepareServices();
    GD::InitGlobalDefinitions();
    // The cast is to a reference, so a different logger type throws here instead of leaving the
    // error list empty and the tests on it meaningless.
    dynamic_cast<LoggerDefaultImpl&>(*CS::LogSvc()).AddSink([this](const std::string& m) { errors.push_back(m); });
    RegisterScenes(true);
    BuildChanger();
    engine::SceneManager::LoadScene("Old");
    for (std::string_view signal : {GD::SIG_LEVEL_ABOUT_TO_CHANGE, GD::SIG_LEVEL_CHANGED,
                                    GD::SIG_PROFILE_BLOCKER_VISIBLE, AdsManager::SIG_INTERSTITIAL_SHOW}) {
      const std::string name(signal);
      // The number tells apart callbacks that share the same owner. It comes from the map's size
      // before the entry is added, giving 1, 2, 3 and 4 for the four signals.
      CS::NSSvc()->RegisterCallback(signal, Callback::Make(this, heard.size() + 1, [this, name] {
                                      heard[name].push_back(engine::Time::FrameCount());
                                    }));
      // Creates the empty entry now. The next callback's number depends on it, and tests can keep
      // a reference to the vector, since references into a std::map stay valid when other keys are
      // added.
      heard[name];
    }
  }
  // The registered scene builders and the signal callbacks capture this fixture, so they are
  // dropped before its members go.
  ~LevelChangerTest() override {
    engine::SceneManager::ClearRegistrations();
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // Starts from an empty registry, so a test can call it again to take the in-between scene away
  // or bring it back. The scene that is already active stays as it is.
  void RegisterScenes(bool withInBetween) {
    engine::SceneManager::ClearRegistrations();
    if (withInBetween) scenes::RegisterInBetweenScene();
    for (const char* name : {"Old", "SceneA", "SceneB"}) {
      // The builder runs at load time and reads the blocker through the fixture then, so
      // registering before BuildChanger is fine. The captured name points to a string literal and
      // cannot dangle.
      engine::SceneManager::RegisterScene(name, [this, name] {
        auto* probe = engine::GameObject::Create(std::string(name) + "Probe")->AddComponent<SceneProbe>();
        probe->scene = name;
        probe->log = &probes;
        probe->blocker = blocker;
      });
    }
  }

  // Builds object, canvas, blocker and circle as one chain of parents. The circle lies below the
  // blocker, so hiding the blocker hides it too, yet its own active flag is separate; that flag is
  // what the tests look at.
  void BuildChanger() {
    auto* object = engine::GameObject::Create("Changer");
    object->MarkSurvivesLoads();
    changer = object->AddComponent<LevelChangerEntity>();
    auto* canvas = engine::GameObject::Create("Canvas", object);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* blockerObject = engine::GameObject::Create("WhiteBlocker", canvas);
    blockerObject->AddComponent<engine::RectTransform>();
    blocker = blockerObject->AddComponent<engine::Image>();
    blocker->SetColor({1.f, 1.f, 1.f, 0.f});
    auto* circleObject = engine::GameObject::Create("LoadingCircle", blockerObject);
    circleObject->AddComponent<engine::RectTransform>();
    circleObject->AddComponent<engine::Image>()->SetType(engine::ImageType::Filled);
    circleObject->AddComponent<LoadingCircleEntity>();
    circleObject->SetActive(false);
    blockerObject->SetActive(false);
    circle = circleObject;
    changer->WhiteBlocker = blocker;
    changer->LoadingCircle = circleObject;
    changer->BgColor = {0.2f, 0.4f, 0.6f, 0.5f};  // its alpha must not matter
    changer->AnimDuration = 0.1f;
    // Called once the references, colour and duration are set. Tests still change AnimDuration
    // afterwards, and the next fade uses the new value.
    changer->InitLevelChanger();
  }

  // The alpha is reported even while the blocker is inactive, so a check on what is visible has to
  // look at blockerActive as well.
  Sample Look() const {
    return {engine::Time::FrameCount(), engine::SceneManager::ActiveSceneName(),
            blocker->GetGameObject()->ActiveSelf(), blocker->GetColor().a, circle->ActiveSelf()};
  }

  // Steps frames until no change runs and the blocker is gone.
  std::vector<Sample> RunUntilIdle(float frameTime = test::HeadlessHarness::kFrameTime, int maxFrames = 600) {
    std::vector<Sample> samples;
    for (int i = 0; i < maxFrames; ++i) {
      h.Step(1, frameTime);
      samples.push_back(Look());
      // Both conditions are needed. During an interstitial break the blocker is hidden while a
      // level name is still set, and under a profile load the name is empty while the blocker is
      // up. At least one frame runs before the first look.
      if (changer->LevelName().empty() && !samples.back().blockerActive) return samples;
    }
    // A non-fatal failure, because fatal assertions cannot be used in a function that returns a
    // value. The caller still gets the samples.
    ADD_FAILURE() << "the change did not end";
    return samples;
  }

  // A whole change: until idle, then the frame that dispatches its last signal.
  std::vector<Sample> RunChange(float frameTime = test::HeadlessHarness::kFrameTime) {
    std::vector<Sample> samples = RunUntilIdle(frameTime);
    h.Step();
    samples.push_back(Look());
    return samples;
  }

  // Counts entries into a scene, not frames spent there: Old, SceneA, SceneA gives 1 for SceneA,
  // while SceneA, Old, SceneA gives 2. A list that begins in the scene counts as one entry.
  static int Visits(const std::vector<Sample>& samples, std::string_view scene) {
    int visits = 0;
    std::string previous;
    for (const Sample& s : samples) {
      if (s.scene == scene && previous != scene) ++visits;
      previous = s.scene;
    }
    return visits;
  }

  // Counts messages, so a fragment that occurs twice in one message adds only 1.
  int ErrorsContaining(std::string_view fragment) const {
    int n = 0;
    for (const std::string& e : errors) n += e.find(fragment) != std::string::npos;
    return n;
  }

  // The fallback "none" keeps a missing key apart from a stored empty string, which is what a
  // finished or refused change leaves behind.
  std::string CachedLevelName() const { return CS::SSCM()->Get(std::string(GD::SSCM_LEVEL_NAME)).value_or("none"); }

  // Being the first member, the harness exists before the constructor body creates objects and is
  // destroyed last, after the destructor body has reset the services.
  test::HeadlessHarness h;
  // Moves only when a test adds to it. Stepping frames leaves it alone, so a long run of frames
  // cannot make an advertisement due.
  std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + 9h;
  // These raw pointers stay usable across changes because the changer's object, with its children,
  // survives loads.
  LevelChangerEntity* changer = nullptr;
  engine::Image* blocker = nullptr;
  engine::GameObject* circle = nullptr;
  ProbeLog probes;
  std::vector<std::string> errors;
  // Maps a signal's name to the frame numbers at which it was heard, one entry per dispatch, so
  // the size is a count and the values give the timing.
  std::map<std::string, std::vector<std::uint64_t>> heard;
};

TEST_F(LevelChangerTest, ChangeFadesInPassesTheInBetweenSceneAndFadesIntoTheTarget) {
  const std::uint64_t requestedAfter = engine::Time::FrameCount();
  RequestScene("SceneA");
  // The request is taken up within the call, before a frame has run.
  EXPECT_EQ(changer->LevelName(), "SceneA");
  const std::vector<Sample> samples = RunUntilIdle();

  // The blocker covers the screen before the old scene goes, and the circle
  // comes on once the blocker is at a quarter.
  bool circleSeen = false;
  for (const Sample& s : samples) {
    if (s.scene == "Old" && s.circleActive) {
      EXPECT_GE(s.alpha, 0.25f) << "frame " << s.frame;
    }
    // circleSeen is updated further down, so here it speaks of earlier frames only. Once the
    // circle has come on, it may not go off again while the old scene is showing.
    if (s.scene == "Old" && !s.circleActive && s.blockerActive) {
      EXPECT_FALSE(circleSeen) << "frame " << s.frame;
    }
    circleSeen = circleSeen || s.circleActive;
    if (s.scene == kInBetween) {
      EXPECT_TRUE(s.blockerActive && s.circleActive);
      EXPECT_FLOAT_EQ(s.alpha, 1.f) << "frame " << s.frame;
    }
  }
  EXPECT_TRUE(circleSeen);
  EXPECT_EQ(Visits(samples, kInBetween), 1);
  EXPECT_EQ(probes.starts["SceneA"], 1);
  EXPECT_FLOAT_EQ(probes.alphaAtStart["SceneA"], 1.f) << "the target starts behind the full blocker";
  EXPECT_NEAR(blocker->GetColor().a, 0.f, 1e-6f);
  EXPECT_FLOAT_EQ(blocker->GetColor().b, 0.6f) << "faded towards BgColor";

  // Both frame signals are dispatched one frame after the step that raised
  // them: the first step runs at the end of the next frame, the blocker is
  // deactivated at the end of the last one.
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_ABOUT_TO_CHANGE)], std::vector<std::uint64_t>{requestedAfter + 2});
  // RunUntilIdle stops on the frame that hides the blocker, with the signal still queued.
  // RunChange would step past this moment, so it is not used here.
  EXPECT_TRUE(heard[std::string(GD::SIG_LEVEL_CHANGED)].empty());
  EXPECT_EQ(probes.levelChangedHeard["SceneA"], 0);
  h.Step();
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_CHANGED)], std::vector<std::uint64_t>{samples.back().frame + 1});
  EXPECT_EQ(probes.levelChangedHeard["SceneA"], 1) << "the new scene's behaviours hear the change";
  EXPECT_FALSE(circle->ActiveSelf());
  EXPECT_EQ(CachedLevelName(), "");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LevelChangerTest, ASecondRequestDuringAChangeIsRefused) {
  RequestScene("SceneA");
  // No frame lies between the two requests; the second is refused because the first has already
  // set the level name.
  RequestScene("SceneB");  // same frame
  EXPECT_EQ(ErrorsContaining("Duplicate Levelchange occurred!"), 1);
  h.Step(4);  // fading in
  RequestScene("SceneB");
  EXPECT_EQ(ErrorsContaining("Duplicate Levelchange occurred!"), 2);
  EXPECT_EQ(CachedLevelName(), "SceneB") << "the refused name waits in the cache";

  RunChange();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
  EXPECT_EQ(probes.starts["SceneA"], 1);
  // Asks count() because indexing would insert the scene and make it look known.
  EXPECT_EQ(probes.starts.count("SceneB"), 0u);
  EXPECT_EQ(CachedLevelName(), "") << "emptied by the change that ran";
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_CHANGED)].size(), 1u);

  // The cache was emptied and the changer is idle again, so the name refused before is now
  // accepted and the number of duplicate errors stays at 2.
  RequestScene("SceneB");
  RunChange();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneB");
  EXPECT_EQ(ErrorsContaining("Duplicate"), 2);
}

// Autosave at every change, by what the pool holds.
struct AutosaveCase {
  // Also becomes part of the test's name, for which GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  bool profileLoaded;
  bool slotInIndex;   // the record's slot is a profile of the index
  bool slotNegative;  // the record has no slot
  // The three flags above set up the pool and the slot index; this one and errorLogged are the
  // expected results. Both false means that the save is skipped without a message.
  bool saved;
  bool errorLogged;
  friend void PrintTo(const AutosaveCase& c, std::ostream* os) { *os << c.name; }
};

class LevelChangerAutosaveTest : public LevelChangerTest, public ::testing::WithParamInterface<AutosaveCase> {};

TEST_P(LevelChangerAutosaveTest, SavesTheLoadedProfileIntoItsSlot) {
  const AutosaveCase& c = GetParam();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // Slot 7 is in no index here, and the expected error text names it literally. The flags below
  // may replace it; a negative slot is applied last and wins.
  std::int32_t slotId = 7;
  if (c.slotInIndex) slotId = CS::SGM()->Add().ID;
  if (c.slotNegative) slotId = -1;
  if (c.profileLoaded) {
    auto player = std::make_shared<Player>();
    player->Name = "Mira";
    player->Progress = std::make_shared<PlayerProgress>();
    player->SavegameSlot = slotId;
    // Starts nonzero, as a change is expected to leave 0 as the current item whether or not the
    // save worked.
    player->SelectedItemID = 5;
    pool->Set<Player>(player, PlayerManager::PLAYER_NS);
  }

  RequestScene("SceneA");
  RunUntilIdle();

  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA") << "the change goes on in every case";
  const auto file = h.DataDir() / SavegameManager::SavegameFileName(slotId);
  EXPECT_EQ(std::filesystem::exists(file), c.saved);
  if (c.saved) {
    EXPECT_EQ(CS::SGM()->GetSlotForID(slotId)->Name, "Mira");
  }
  EXPECT_EQ(ErrorsContaining("LevelChangerEntity - autosave into slot 7 failed"), c.errorLogged ? 1 : 0);
  if (c.profileLoaded) {
    EXPECT_EQ(pool->Get<std::int32_t>(NamedDataPoolIntHelper::NS_CURRENT_ITEM), 0) << "no item stays selected";
  } else {
    EXPECT_FALSE(pool->Exists(NamedDataPoolIntHelper::NS_CURRENT_ITEM)) << "nothing is created without a profile";
  }
}

// The flags follow the struct's order. The last two cases differ on purpose: a negative slot is
// passed over quietly, while a slot number that the index does not know is a failed save and is
// logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChangerAutosaveTest,
    ::testing::Values(AutosaveCase{"NoProfile", false, false, false, false, false},
                      AutosaveCase{"ProfileInItsSlot", true, true, false, true, false},
                      AutosaveCase{"ProfileWithoutSlot", true, false, true, false, false},
                      AutosaveCase{"SlotMissingFromTheIndex", true, false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelChangerTest, AStrayInterstitialCloseNeverStartsASecondLoad) {
  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // idle
  h.Step(10);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Old");

  RequestScene("SceneA");
  std::vector<Sample> samples;
  // Steps one frame at a time so that these frames are sampled too. Visits needs the whole change
  // in one list to show that the in-between scene was entered once.
  for (int i = 0; i < 3; ++i) {
    h.Step();
    samples.push_back(Look());
  }
  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // during a change without a break
  for (const Sample& s : RunChange()) samples.push_back(s);
  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // late
  // Gives a second load, had the late close started one, time to show up in the samples.
  for (int i = 0; i < 30; ++i) {
    h.Step();
    samples.push_back(Look());
  }

  EXPECT_EQ(Visits(samples, kInBetween), 1);
  EXPECT_EQ(probes.starts["SceneA"], 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_CHANGED)].size(), 1u);
}

TEST_F(LevelChangerTest, AnInterstitialBreakWaitsForItsCloseAndThenLoadsTheTargetOnce) {
  AdsManager* ads = CS::ADS();
  ads->OnInitialized(true);
  now += 61s;
  // Checked before the request, so that a change in the advertising service's pacing fails here
  // and not as a missing break later.
  ASSERT_TRUE(ads->ShallAdBeShown());

  RequestScene("SceneA");
  const auto& shows = heard[std::string(AdsManager::SIG_INTERSTITIAL_SHOW)];
  // Waits for two things, the show signal and the end of the fade-out, since the signal comes
  // while the blocker is still visible. The limit keeps a failure from looping for ever.
  for (int i = 0; i < 120 && (shows.empty() || blocker->GetGameObject()->ActiveSelf()); ++i) h.Step();
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), kInBetween);
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf()) << "the break is shown without the blocker";
  EXPECT_FALSE(circle->ActiveSelf());
  h.Step(120);  // no limit on the wait
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), kInBetween);
  EXPECT_EQ(changer->LevelName(), "SceneA");

  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);
  EXPECT_TRUE(blocker->GetGameObject()->ActiveSelf()) << "the fade-in starts at once";
  h.Step(2);
  // The first close has already resumed the change, so this one must neither restart the fade nor
  // load the target again.
  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);  // a second close during the fade-in
  const std::vector<Sample> samples = RunChange();

  EXPECT_EQ(Visits(samples, "SceneA"), 1);
  EXPECT_EQ(probes.starts["SceneA"], 1);
  EXPECT_FLOAT_EQ(probes.alphaAtStart["SceneA"], 1.f);
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_CHANGED)].size(), 1u);
  EXPECT_EQ(shows.size(), 1u);
  // The test's clock has not moved since the close, so no new interval can have passed.
  EXPECT_FALSE(ads->ShallAdBeShown()) << "the close restarted the interval";
}

TEST_F(LevelChangerTest, ACloseDuringTheBreaksFadeOutHandsTheBlockerToTheFadeIn) {
  CS::ADS()->OnInitialized(true);
  now += 61s;
  // Long enough that the fade-out is still running three frames after the show signal, which the
  // assertion below confirms.
  changer->AnimDuration = 0.5f;
  RequestScene("SceneA");
  const auto& shows = heard[std::string(AdsManager::SIG_INTERSTITIAL_SHOW)];
  for (int i = 0; i < 120 && shows.empty(); ++i) h.Step();
  ASSERT_EQ(shows.size(), 1u);
  h.Step(3);
  ASSERT_TRUE(blocker->GetGameObject()->ActiveSelf()) << "still fading out";

  CS::NSSvc()->Dispatch(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED);
  std::vector<Sample> samples = RunChange();
  // A fade-out normally ends by deactivating the blocker. Here the fade-in has taken it over, so
  // it must be active in each frame until the target shows.
  for (const Sample& s : samples)
    if (s.scene != "SceneA") {
      EXPECT_TRUE(s.blockerActive) << "the ending fade-out must not hide it, frame " << s.frame;
    }
  EXPECT_EQ(probes.starts["SceneA"], 1);
  EXPECT_EQ(heard[std::string(GD::SIG_LEVEL_CHANGED)].size(), 1u);
}

TEST_F(LevelChangerTest, ASceneThatFailsToLoadIsLoggedAndTheChangerStaysUsable) {
  // "SceneA" stays registered, so the request itself is accepted and the failure comes later, at
  // the load of the in-between scene, behind the blocker.
  RegisterScenes(false);  // no in-between scene
  RequestScene("SceneA");
  RunChange();
  EXPECT_EQ(ErrorsContaining("scene 'InBetweenScene' could not be loaded; the change to 'SceneA' is dropped"), 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Old") << "a failed load unloads nothing";
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(circle->ActiveSelf());
  EXPECT_EQ(changer->LevelName(), "");
  EXPECT_EQ(CachedLevelName(), "");
  EXPECT_TRUE(heard[std::string(GD::SIG_LEVEL_CHANGED)].empty());

  RegisterScenes(true);
  RequestScene("SceneA");
  RunUntilIdle();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
  // No duplicate error means that the dropped change gave up its level name; otherwise this second
  // request would have been refused.
  EXPECT_EQ(ErrorsContaining("Duplicate"), 0);
}

TEST_F(LevelChangerTest, AnUnknownTargetIsRefusedBeforeAnythingIsUnloaded) {
  RequestScene("Nowhere");
  // Checked without stepping a frame: an unregistered name is turned down inside the request,
  // unlike a load that fails during a change.
  EXPECT_EQ(ErrorsContaining("there is no scene 'Nowhere'"), 1);
  EXPECT_EQ(changer->LevelName(), "");
  EXPECT_EQ(CachedLevelName(), "");
  h.Step(20);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Old");
  EXPECT_TRUE(heard[std::string(GD::SIG_LEVEL_ABOUT_TO_CHANGE)].empty());

  // A profile load that shows the blocker and then asks for a missing scene
  // does not leave the screen covered.
  CS::NSSvc()->Dispatch(GD::SIG_PREPARE_LOAD_PROFILE);
  h.Step(20);
  RequestScene("Nowhere");
  // The level name is already empty here, so this waits only for the blocker to go away.
  RunUntilIdle();
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Old");
}

TEST_F(LevelChangerTest, TheProfileBlockerCoversALoadAndTheNextChangeStartsWithoutAFade) {
  // Exact in binary: the fade ends at its fourth step.
  changer->AnimDuration = 0.125f;
  // Four steps of 0.03125 add up to exactly 0.125, so the comparison of alpha with 1 below needs
  // no tolerance.
  constexpr float kStep = 0.03125f;
  CS::NSSvc()->Dispatch(GD::SIG_PREPARE_LOAD_PROFILE);
  const auto& visible = heard[std::string(GD::SIG_PROFILE_BLOCKER_VISIBLE)];
  std::uint64_t fullAt = 0;
  for (int i = 0; i < 60 && visible.empty(); ++i) {
    h.Step(1, kStep);
    const Sample s = Look();
    if (s.circleActive) {
      EXPECT_GE(s.alpha, 0.25f);
    }
    // Keeps the first frame with full alpha; 0 stands for "not yet". The visibility signal is then
    // expected exactly one frame later.
    if (s.alpha == 1.f && !fullAt) fullAt = s.frame;
  }
  ASSERT_EQ(visible, std::vector<std::uint64_t>{fullAt + 1});
  EXPECT_TRUE(circle->ActiveSelf());
  CS::NSSvc()->Dispatch(GD::SIG_DONE_LOAD_PROFILE);  // keeps it
  h.Step(10);
  EXPECT_FLOAT_EQ(blocker->GetColor().a, 1.f);

  // Switched off by hand, so that finding it on after one step shows that the change itself turned
  // it on.
  circle->SetActive(false);
  RequestScene("SceneA");
  h.Step();
  EXPECT_TRUE(circle->ActiveSelf()) << "on at once, without a fade";
  for (const Sample& s : RunUntilIdle())
    if (s.scene != "SceneA") {
      EXPECT_FLOAT_EQ(s.alpha, 1.f) << "frame " << s.frame;
    }
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
  // The scene change reuses the blocker but does not announce the profile blocker a second time.
  EXPECT_EQ(visible.size(), 1u);
}

TEST_F(LevelChangerTest, AFailedProfileLoadHidesTheBlocker) {
  CS::NSSvc()->Dispatch(GD::SIG_PREPARE_LOAD_PROFILE);
  h.Step(20);
  ASSERT_TRUE(circle->ActiveSelf());
  CS::NSSvc()->Dispatch(GD::SIG_FAIL_LOAD_PROFILE);
  h.Step();
  // The circle goes at the first step of the fade-out, whereas the blocker needs the further
  // frames below.
  EXPECT_FALSE(circle->ActiveSelf()) << "off at the first step";
  h.Step(20);
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Old");
}

TEST_F(LevelChangerTest, AFadeThatEndsAtItsSecondStepNeverTurnsTheCircleOn) {
  changer->AnimDuration = 1.f;
  RequestScene("SceneA");
  h.Step(1, 0.2f);  // first step: alpha below a quarter
  EXPECT_LT(blocker->GetColor().a, 0.25f);
  // The elapsed time goes from 0.2 to 1.2 with a duration of 1, so the fade passes a quarter and
  // ends in the same step. The ending step does not turn the circle on, and nothing later makes up
  // for it.
  h.Step(1, 1.f);  // second step: done
  EXPECT_FLOAT_EQ(blocker->GetColor().a, 1.f);
  EXPECT_FALSE(circle->ActiveSelf());
  for (const Sample& s : RunUntilIdle()) EXPECT_FALSE(s.circleActive) << "frame " << s.frame;
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
}

TEST_F(LevelChangerTest, SwitchSceneBySignalRequestsItsSceneWhileEnabled) {
  auto* object = engine::GameObject::Create("Switch");
  auto* bySignal = object->AddComponent<SwitchSceneBySignal>();
  bySignal->SceneName = "SceneB";
  bySignal->SignalName = std::string(GD::SIG_START_GAME);
  // The names were set after the component was added to an active object. Switching the object off
  // and on gives it an enable with both names in place.
  object->SetActive(false);
  CS::NSSvc()->Dispatch(GD::SIG_START_GAME);
  EXPECT_EQ(changer->LevelName(), "");

  object->SetActive(true);
  CS::NSSvc()->Dispatch(GD::SIG_START_GAME);
  EXPECT_EQ(changer->LevelName(), "SceneB");
  RunUntilIdle();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneB");
}

TEST_F(LevelChangerTest, SwitchSceneEntityWithAnEmptyNameWritesItAndNothingHappens) {
  // Puts a name in the cache first, so that the empty string read later must have been written by
  // the call.
  CS::SSCM()->AddSet(std::string(GD::SSCM_LEVEL_NAME), "SceneB");
  auto* entity = engine::GameObject::Create("Switch")->AddComponent<SwitchSceneEntity>();
  entity->OnSwitchScene("");
  EXPECT_EQ(CachedLevelName(), "");
  h.Step(10);
  EXPECT_EQ(changer->LevelName(), "");
  EXPECT_TRUE(heard[std::string(GD::SIG_LEVEL_ABOUT_TO_CHANGE)].empty());

  entity->OnSwitchScene("SceneA");
  RunUntilIdle();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SceneA");
}

TEST_F(LevelChangerTest, SetLastSceneEntityKeepsTheFirstSceneItStartsIn) {
  const std::string key(SetLastSceneEntity::SSCM_LAST_SCENE);
  engine::GameObject::Create("Last")->AddComponent<SetLastSceneEntity>();
  h.Step();
  EXPECT_EQ(CS::SSCM()->Get(key).value_or(""), "Old");

  // Loads directly, past the changer, so no fade runs. The second entity starts in "SceneA" and
  // tries to store that name under a key that is already taken.
  engine::SceneManager::LoadScene("SceneA");
  engine::GameObject::Create("Last")->AddComponent<SetLastSceneEntity>();
  h.Step();
  EXPECT_EQ(CS::SSCM()->Get(key).value_or(""), "Old") << "add-only: the first value stays";
  EXPECT_EQ(ErrorsContaining("cannot add " + key), 1);
}

// The spinner after the routine's first step (taken at once with the last
// frame's time) and `frames` more steps, all of 0.1 s.
struct SpinCase {
  // The time covered is (frames + 1) * 0.1 s, because activation takes a step of its own. With 2
  // frames that is 0.3 s.
  int frames;
  // Minus 360 degrees per second, wrapped at a full turn: 1.2 s gives -432, which is read as -72.
  float rotation;
  float fill;
  friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.frames << " frames"; }
};

// The spinner needs neither the services nor a changer, so the harness is enough.
class LoadingCircleSpinTest : public ::testing::TestWithParam<SpinCase> {
 protected:
  test::HeadlessHarness h;
};

TEST_P(LoadingCircleSpinTest, TurnsOncePerSecondAndBreathesItsFill) {
  auto* object = engine::GameObject::Create("LoadingCircle");
  object->AddComponent<engine::RectTransform>();
  auto* image = object->AddComponent<engine::Image>();
  image->SetType(engine::ImageType::Filled);
  // Inactive before the entity is added, so the spin begins at the later SetActive(true) and not
  // on creation.
  object->SetActive(false);
  object->AddComponent<LoadingCircleEntity>();
  // Makes 0.1 s the last frame's time, which the first step takes over at activation. Without this
  // frame, the case with 0 further frames would not start from a known time.
  h.Step(1, 0.1f);
  object->SetActive(true);
  h.Step(GetParam().frames, 0.1f);
  EXPECT_NEAR(object->GetTransform().LocalRotationZ(), GetParam().rotation, 0.05f);
  EXPECT_NEAR(image->FillAmount(), GetParam().fill, 1e-4f);

  object->SetActive(false);  // stops the spin
  h.Step(3, 0.1f);
  EXPECT_NEAR(object->GetTransform().LocalRotationZ(), GetParam().rotation, 0.05f);
}

// Fill: 0.1 + 0.25 * (1 - cos(pi * t / 0.6)) / 2 while t < 0.6, then back down.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingCircleSpinTest,
                         ::testing::Values(SpinCase{0, -36.f, 0.1167468f},   // t = 0.1
                                           SpinCase{2, -108.f, 0.225f},      // t = 0.3, half way up
                                           SpinCase{5, -216.f, 0.35f},       // t = 0.6, top
                                           SpinCase{8, -324.f, 0.225f},      // t = 0.9, half way down
                                           SpinCase{11, -72.f, 0.1f}));  // t = 1.2: both timers wrapped
}  // namespace
