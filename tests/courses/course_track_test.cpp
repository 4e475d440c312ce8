/*
 * Rides real courses and checks the track built under the creature: sections added ahead, removed
 * behind, and the whole scene shifted back when the creature has run far enough. The choice tests
 * leave the ride alone and pass small template lists to GetRandomSectionFrom, with distance and
 * speed written directly into the controller. The last suites ride several courses for their
 * content and sample a drawn frame for gaps in the background. They all build on RideTest, whose
 * Load must run before controller, player or track is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "course_ride_fixture.h"
#include "courses/course_section_entity.h"
#include "courses/course_track.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/core/resources.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace {

using G = ECourseSectionGroupType;

// The generated track of a land ride. Obstacles are switched off as they
// appear, so the creature runs freely.
class TrackTest : public test::RideTest {
 protected:
  void SetUp() override {
    Load(101);
    track = &controller->Track();
  }
  // Clearing is repeated before each step because sections added during the ride bring new
  // obstacles with them.
  void Ride(int frames) {
    for (int i = 0; i < frames; ++i) {
      ClearObstacles();
      h.Step();
    }
  }
  static void ClearObstacles() {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
  }
  // This is the section's origin, which need not be its left edge; joints are therefore compared
  // with LeftConnectorX() added.
  static float WorldX(const CourseSectionEntity* s) { return s->GetTransform().Position().x; }
  static float RightEndX(const CourseSectionEntity* s) { return s->RightConnector.Get()->GetTransform().Position().x; }
  float PlayerX() const { return player->GetTransform().Position().x; }
  // The world x of each section, relative to the creature.
  std::map<const void*, float> Relative() const {
    // Keyed by address, so two results can be compared only if no section was created or removed
    // between the calls.
    std::map<const void*, float> out;
    for (int layer = 0; layer < 4; ++layer)
      for (const auto& s : track->LayerSections(layer)) out[s.Get()] = WorldX(s.Get()) - PlayerX();
    return out;
  }
  CourseTrack* track = nullptr;
};

TEST_F(TrackTest, TheTrackReachesFarAheadAndIsRemovedBehindThroughSeveralShiftsBack) {
  int shifts = 0;
  float lastX = PlayerX();
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Ride(1);
    // The creature runs forward, so a drop of more than 40 units within one frame can only be a
    // shift back, which takes it from about 80 to about -6.
    if (PlayerX() < lastX - 40.f) ++shifts;
    lastX = PlayerX();
    if (frame < 5) continue;  // topped up over the first frames
    const auto& ground = track->LayerSections(1);
    // A shift back may drop two at once; the top-up adds half the shortfall
    // per frame.
    ASSERT_LE(static_cast<int>(ground.size()), controller->PrefillWithHowManySections) << "frame " << frame;
    // If two sections go at once, half of that shortfall is one, so a single missing section is
    // the most a frame may end with.
    ASSERT_GE(static_cast<int>(ground.size()), controller->PrefillWithHowManySections - 1) << "frame " << frame;
    // Track under the creature and well past the right edge of the screen
    // (about 18 units ahead of it).
    ASSERT_LE(WorldX(ground.front().Get()), PlayerX()) << "frame " << frame;
    // The 30 units leave a margin of about 12 beyond the visible edge, so the end of the track
    // cannot come into view.
    ASSERT_GE(RightEndX(ground.back().Get()), PlayerX() + 30.f) << "frame " << frame;
    for (int layer = 0; layer < 4; ++layer)
      for (const auto& s : track->LayerSections(layer)) {
        ASSERT_NE(s.Get(), nullptr);
        ASSERT_GT(WorldX(s.Get()), controller->DestroyXCoordinate) << "layer " << layer << " frame " << frame;
      }
    // Neighbours meet at their connectors.
    for (std::size_t i = 1; i < ground.size(); ++i)
      ASSERT_NEAR(RightEndX(ground[i - 1].Get()), WorldX(ground[i].Get()) + ground[i]->LeftConnectorX(), 1e-3f);
  }
  EXPECT_GE(shifts, 2) << "a minute of riding shifts the scene back more than once";
  // The distance runs on through the shifts while the creature's x falls back, so it can pass 200
  // although x stays around 80 or less.
  EXPECT_GT(controller->CurrentDistance(), 200.f);
  EXPECT_TRUE(player->IsGrounded());
}

TEST_F(TrackTest, ShiftingBackKeepsEveryPositionAndContact) {
  Ride(60 * 4);
  ASSERT_TRUE(player->IsGrounded());
  const auto before = Relative();
  const float y = player->GetTransform().Position().y;
  const float vx = player->Rigidbody()->Velocity().x;
  const float cameraAhead = engine::Camera::Main()->GetTransform().Position().x - PlayerX();
  // Shift now rather than at 80 units.
  track->SetMovementResetOffset(PlayerX() - (-6.f) - 1.f);
  track->MoveSceneBackIntoPosition();
  EXPECT_NEAR(PlayerX(), -5.f, 1e-3f);
  EXPECT_NEAR(engine::Camera::Main()->GetTransform().Position().x - PlayerX(), cameraAhead, 1e-3f)
      << "the camera shifts with the creature, before the frame is drawn";
  const auto after = Relative();
  ASSERT_EQ(after.size(), before.size());
  // With equal sizes, at() also proves that the same sections are present, since it throws for a
  // missing key.
  for (const auto& [section, x] : before) EXPECT_NEAR(after.at(section), x, 1e-3f);
  // A lost ground contact may only show in a later physics step, so half a second of frames is
  // watched.
  for (int i = 0; i < 30; ++i) {
    Ride(1);
    ASSERT_TRUE(player->IsGrounded()) << "frame " << i << " after the shift";
  }
  EXPECT_NEAR(player->GetTransform().Position().y, y, 0.02f) << "still on the ground, not in it";
  // The wide tolerance leaves room for the ride's own change of speed during those 30 frames.
  EXPECT_NEAR(player->Rigidbody()->Velocity().x, vx, 1.f);
}

TEST_F(TrackTest, RemovingTheFrontSectionsMovesNothingOnScreen) {
  Ride(10);
  engine::GameObject* container = controller->Parallax03Container.Get();
  const auto& far = track->LayerSections(3);
  ASSERT_GE(far.size(), 3u);
  // Put the first two sections behind the destroy line.
  const float shift = controller->DestroyXCoordinate - WorldX(far[1].Get()) - 0.5f;
  engine::Vector3 p = container->GetTransform().LocalPosition();
  container->GetTransform().SetLocalPosition({p.x + shift, p.y, p.z});
  std::vector<std::pair<const CourseSectionEntity*, float>> kept;
  // Recorded after the container was moved, so these are the positions the removal itself must
  // preserve.
  for (std::size_t i = 2; i < far.size(); ++i) kept.emplace_back(far[i].Get(), WorldX(far[i].Get()));
  // The cast is needed because the accessor returns a const list and the removal edits it in
  // place. far refers to that same list and so shows the shortened result below.
  track->CheckAndRemoveFarAwaySectionsFor(container, const_cast<CourseTrack::Sections&>(far));
  // The container goes back to 0, so the remaining sections must have taken over its offset in
  // their own positions.
  EXPECT_EQ(container->GetTransform().LocalPosition().x, 0.f);
  ASSERT_EQ(far.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(far[i].Get(), kept[i].first);
    EXPECT_NEAR(WorldX(far[i].Get()), kept[i].second, 1e-3f);
  }
}

// e is the expected blend weight between the 4:3 camera values at 0 and the 21:9 values at 1.
struct AspectCase {
  int width, height;
  float e;
};

TEST_F(TrackTest, TheCameraFitsTheScreensAspectRatio) {
  // The weight is the distance of the aspect ratio from 4:3, divided by the span to 21:9, which is
  // 2.3333 - 1.3333 = 1. For 1920x1080 that is 1.7778 - 1.3333 = 0.4444. A square screen gives 1 -
  // 1.3333 = -0.3333 and counts with its absolute value, 0.3333.
  const AspectCase cases[] = {{1024, 768, 0.f}, {2520, 1080, 1.f}, {1920, 1080, 0.4444444f}, {800, 800, 0.3333333f}};
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The target texture stands in for the screen: its width and height give the camera its aspect
    // ratio.
    camera->SetTargetTexture(engine::RenderTexture::Create(c.width, c.height));
    track->SetCameraSizeAndPosition();
    const float size = controller->AR4x3CamSize + (controller->AR21x9CamSize - controller->AR4x3CamSize) * c.e;
    const float yOffset =
        controller->AR4x3CamYOffset + (controller->AR21x9CamYOffset - controller->AR4x3CamYOffset) * c.e;
    EXPECT_NEAR(track->CurrentCameraSize, size, 1e-4f);
    EXPECT_NEAR(camera->OrthographicSize(), size, 1e-4f);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().y, yOffset, 1e-4f);
    EXPECT_NEAR(controller->BackgroundContainer->GetTransform().LocalPosition().y, controller->BackgroundYOffset,
                1e-5f);
  }
  // Reads the size left by the last case, so the square screen must stay at the end of the list.
  EXPECT_NEAR(track->CurrentCameraSize, 7.f, 1e-4f) << "1:1 lies past 4:3, towards the 21:9 values";
  camera->SetTargetTexture(nullptr);
}

// ---- the choice rules, on descriptors of the test's own ----

class ChoiceTest : public TrackTest {
 protected:
  // A descriptor on a switched-off object named `name`.
  CourseSectionEntity* Descriptor(const std::string& name) {
    // One holder serves all descriptors of a test. It is switched off before the first child is
    // added, so no descriptor is ever active in the running ride.
    if (!holder) {
      holder = engine::GameObject::Create("Holder");
      holder->SetActive(false);
    }
    auto* o = engine::GameObject::Create(name, holder);
    return o->AddComponent<CourseSectionEntity>();
  }
  CourseTrack::Templates One(CourseSectionEntity* s) { return {{"Prefabs/Test/" + s->GetGameObject()->Name(), s}}; }
  // The choice must follow without a step in between, because a frame of the ride would change
  // both values again.
  void At(float distance, float speed) {
    controller->SetCurrentDistance(distance);
    controller->CurrentSpeed.x = speed;
  }
  engine::GameObject* holder = nullptr;
};

// A row holds the candidate's own limits, then the ride's distance and speed, then the section
// before it. A maximum distance of 0 and speed limits of 0 or -1 leave that side open; an empty
// prefix or group list accepts any predecessor.
struct RuleCase {
  const char* what;
  int minDistance, maxDistance;
  float minSpeed, maxSpeed;
  const char* previousPrefab;
  std::vector<G> previousGroups;
  float distance, speed;
  const char* previousName;
  G previousGroup;
  bool eligible;
};

TEST_F(ChoiceTest, EveryRuleMustHoldForATemplateToBeChosen) {
  // Limits are inclusive: 500 meets a minimum of 500 and 499.9 does not. In the last row distance
  // 150, speed 4 and the name Ground_1 all pass, yet the group UPPER_LEVEL is not in the list, and
  // that alone rejects the candidate.
  const RuleCase cases[] = {
      {"no rules", 0, 0, -1, -1, "", {}, 0, 3, "Any", G::NONE, true},
      {"below the minimum distance", 500, 0, -1, -1, "", {}, 499.9f, 3, "Any", G::NONE, false},
      {"at the minimum distance", 500, 0, -1, -1, "", {}, 500, 3, "Any", G::NONE, true},
      {"long after the minimum distance", 500, 0, -1, -1, "", {}, 90000, 3, "Any", G::NONE, true},
      {"past the maximum distance", 0, 100, -1, -1, "", {}, 100.5f, 3, "Any", G::NONE, false},
      {"at the maximum distance", 0, 100, -1, -1, "", {}, 100, 3, "Any", G::NONE, true},
      {"too slow", 0, 0, 4, -1, "", {}, 0, 3.9f, "Any", G::NONE, false},
      {"fast enough", 0, 0, 4, -1, "", {}, 0, 4, "Any", G::NONE, true},
      {"too fast", 0, 0, -1, 5, "", {}, 0, 5.1f, "Any", G::NONE, false},
      {"a maximum speed of 0 is none", 0, 0, -1, 0, "", {}, 0, 50, "Any", G::NONE, true},
      {"a minimum speed of 0 is none", 0, 0, 0, -1, "", {}, 0, -1, "Any", G::NONE, true},
      {"previous group listed", 0, 0, -1, -1, "", {G::GROUND, G::STAIRS_DOWN}, 0, 3, "Any", G::STAIRS_DOWN, true},
      {"previous group not listed", 0, 0, -1, -1, "", {G::GROUND}, 0, 3, "Any", G::PLATFORMS, false},
      {"previous name begins with a piece", 0, 0, -1, -1, "Rock:Hill", {}, 0, 3, "hill_02", G::NONE, true},
      {"previous name only contains a piece", 0, 0, -1, -1, "Rock:Hill", {}, 0, 3, "BigHill", G::NONE, false},
      {"all rules hold", 100, 200, 2, 6, "Ground", {G::GROUND}, 150, 4, "Ground_1", G::GROUND, true},
      {"all but one hold", 100, 200, 2, 6, "Ground", {G::GROUND}, 150, 4, "Ground_1", G::UPPER_LEVEL, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    CourseSectionEntity* s = Descriptor("Candidate");
    s->MinimumDistance = c.minDistance;
    s->MaximumDistance = c.maxDistance;
    s->MinimumSpeed = c.minSpeed;
    s->MaximumSpeed = c.maxSpeed;
    s->PreviousPrefab = c.previousPrefab;
    s->PreviousGroups = c.previousGroups;
    CourseSectionEntity* previous = Descriptor(c.previousName);
    previous->Group = c.previousGroup;
    At(c.distance, c.speed);
    // With one candidate the random draw has no influence: the result is that entry or null.
    const CourseTrack::Templates list = One(s);
    EXPECT_EQ(track->GetRandomSectionFrom(list, previous) != nullptr, c.eligible);
  }
}

struct PrefixCase {
  const char* list;
  const char* name;
  bool matches;
};

TEST_F(ChoiceTest, PreviousPrefabPiecesArePrefixesIgnoringCase) {
  // The list is split at colons and the name must begin with one of the pieces, so "Ro" fails
  // against "Rock" because it is shorter. A doubled, leading or trailing colon leaves an empty
  // piece, which is a prefix of any name and so lets everything through.
  const PrefixCase cases[] = {
      {"Layer01_Section01", "Layer01_Section01", true},
      {"Layer01_Section01", "layer01_section01(Clone)", true},
      {"Rock:Hill", "HILL", true},
      {"Rock:Hill", "rocky", true},
      {"Rock:Hill", "BigRock", false},
      {"Rock:Hill", "Ro", false},
      {"Rock", "", false},
      {"Rock::Hill", "Anything", true},
      {":Rock", "Anything", true},
      {"Rock:", "Anything", true},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.name);
    EXPECT_EQ(CourseTrack::CheckPreviousPrefab(c.list, c.name), c.matches);
  }
}

TEST_F(ChoiceTest, ChancesWeighTheDrawAndAllZeroGivesTheLast) {
  CourseSectionEntity* a = Descriptor("A");
  CourseSectionEntity* b = Descriptor("B");
  a->Chance = 3.f;
  b->Chance = 1.f;
  const CourseTrack::Templates list = {{"Prefabs/Test/A", a}, {"Prefabs/Test/B", b}};
  // A fixed seed makes the draws the same on each run, so the share below cannot fail by chance
  // now and then.
  engine::Rand().Seed(7);
  int firsts = 0;
  constexpr int kDraws = 4000;
  // The result points into the list passed in, so comparing addresses tells which entry was drawn.
  // The list must outlive that pointer.
  for (int i = 0; i < kDraws; ++i) firsts += track->GetRandomSectionFrom(list, nullptr) == &list[0] ? 1 : 0;
  // The expected share is 3 / (3 + 1) = 0.75. Over 4000 draws the standard deviation is about
  // 0.007, so 0.03 allows more than four of them.
  EXPECT_NEAR(static_cast<double>(firsts) / kDraws, 0.75, 0.03);

  a->Chance = b->Chance = 0.f;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(track->GetRandomSectionFrom(list, nullptr), &list[1]);
}

TEST_F(ChoiceTest, ADeadEndIsLoggedOnceAndTheLayerStopsGrowing) {
  CourseSectionEntity* later = Descriptor("Later");
  later->MinimumDistance = 1000;
  CourseSectionEntity* previous = Descriptor("Previous");
  const CourseTrack::Templates list = One(later);
  const CourseTrack::Templates none;
  At(10, 3);
  // Drops the messages from loading the course, so the count below covers these calls alone.
  log.clear();
  EXPECT_EQ(track->GetRandomSectionFrom(list, previous), nullptr);
  EXPECT_EQ(track->GetRandomSectionFrom(list, previous), nullptr);
  EXPECT_EQ(track->GetRandomSectionFrom(none, previous), nullptr) << "a layer without templates";
  int reports = 0;
  for (const auto& m : log) reports += m.find("no section may follow") != std::string::npos ? 1 : 0;
  // Three failed calls give two reports: the repeated pair of list and predecessor is reported
  // once, the empty list with the same predecessor once more.
  EXPECT_EQ(reports, 2) << "once per template list and predecessor";
  // A dead end is not remembered as final: the same list and predecessor succeed once the distance
  // reaches the candidate's minimum of 1000.
  At(1000, 3);
  EXPECT_EQ(track->GetRandomSectionFrom(list, previous), &list[0]);
}

TEST_F(TrackTest, MissingTemplatesAreLoggedAndLeftOut) {
  controller->CourseID = 999;  // a folder without templates
  controller->Parallax02Prefabs = {"Nothing"};
  log.clear();
  // A second track on the same controller reads the changed course id and names; the ride's own
  // track has already loaded its templates.
  CourseTrack fresh(*controller);
  fresh.LoadPrefabs();
  EXPECT_TRUE(Logged("CourseEntity::LoadPrefabs - BackgroundPrefab could not be loaded: Background"));
  EXPECT_TRUE(Logged("CourseEntity::LoadPrefabs - Parallax01StartingPrefab could not be loaded: Layer01_Start"));
  EXPECT_TRUE(Logged("CourseEntity::LoadPrefabs - Parallax02 could not be loaded: Nothing"));
  EXPECT_TRUE(fresh.LayerTemplates(2).empty());
  EXPECT_EQ(fresh.BackgroundTemplate().Section.Get(), nullptr);
  // Without any template, showing and filling the track only logs.
  fresh.DisplayCourseInitially();
  fresh.FillSections();
  for (int layer = 0; layer < 4; ++layer) EXPECT_TRUE(fresh.LayerSections(layer).empty());
}

}  // namespace

namespace {

// Each course's own track content, over a two-minute ride.
class CourseContentTest : public test::RideTest, public ::testing::WithParamInterface<int> {};

TEST_P(CourseContentTest, ATwoMinuteRideLoadsEveryTemplateAndNeverRepeatsASectionBackToBack) {
  Load(GetParam());
  EXPECT_FALSE(Logged("CourseEntity::LoadPrefabs")) << "every template the course names exists";
  EXPECT_FALSE(Logged("no section may follow"));
  CourseTrack& track = controller->Track();
  ASSERT_NE(track.Background(), nullptr);
  EXPECT_GE(track.LayerTemplates(1).size(), 10u);
  for (int layer : {0, 2, 3}) EXPECT_GE(track.LayerTemplates(layer).size(), 3u) << "layer " << layer;

  // Holds the ground sections' names in order of first appearance, which is the order the track
  // chose them in.
  std::vector<std::string> sequence;
  // Handles, not addresses: a new section may take a removed one's memory.
  std::vector<engine::Handle<CourseSectionEntity>> seen;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
    // Ride() leaves this tag on; here it is cleared as well, so that nothing stops the creature in
    // two minutes.
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("TopBottomObstacle")) o->SetActive(false);
    h.Step();
    for (const auto& s : track.LayerSections(1))
      if (std::none_of(seen.begin(), seen.end(), [&](const auto& h) { return h.Get() == s.Get(); })) {
        seen.push_back(s);
        sequence.push_back(s->GetGameObject()->Name());
      }
  }
  EXPECT_FALSE(Logged("no section may follow"));
  ASSERT_GE(sequence.size(), 12u) << "two minutes cover many sections";
  EXPECT_EQ(sequence.front(), "Layer01_Start");
  // Works on a copy, because sorting would destroy the order that the back-to-back check needs.
  // Sorting has to come first, as std::unique drops only neighbouring duplicates.
  std::vector<std::string> distinct = sequence;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_GE(distinct.size(), 8u);
  for (std::size_t i = 1; i < sequence.size(); ++i) EXPECT_NE(sequence[i], sequence[i - 1]) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(SixCourses, CourseContentTest, ::testing::Values(101, 102, 201, 202, 301, 302));

}  // namespace

namespace {

// A function, because the options must be complete when they are passed to the base constructor,
// which builds the engine.
test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

// One ride of each kind drawn with the generated art; written as PNG files
// when LUMORA_SCREENSHOT_DIR is set.
class TrackPictureTest : public test::RideTest, public ::testing::WithParamInterface<int> {
 protected:
  // Set once the base has built the engine and before the test calls Load, so the course's art can
  // already be found there.
  TrackPictureTest() : RideTest(Drawn()) { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }
};

TEST_P(TrackPictureTest, TheSkyFillsTheScreenBehindTheTrackWhileRiding) {
  Load(GetParam());
  for (int frame = 0; frame < 60 * 20; ++frame) {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
    h.Step();
  }
  auto frame = h.Renderer()->ReadScreen();
  ASSERT_NE(frame, nullptr);
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    frame->SavePNG(std::filesystem::path(dir) / ("course_" + std::to_string(GetParam()) + "_track.png"));
  // The camera's own clear colour shows nowhere along the top edge: the
  // background rides with the camera, also after the shifts back.
  const engine::Color clear{0.62f, 0.83f, 0.96f, 1.f};
  // Samples eight points, from x 0 to 1120, close to the top edge.
  for (int x = 0; x < 1280; x += 160) {
    const engine::Color c = frame->GetPixel(x, 715);
    // A pixel counts as clear colour only if red, green and blue all lie within 0.01 of it, so one
    // differing channel is enough to pass: a red of 0.65 is 0.03 away from 0.62.
    EXPECT_FALSE(std::abs(c.r - clear.r) < 0.01f && std::abs(c.g - clear.g) < 0.01f && std::abs(c.b - clear.b) < 0.01f)
        << "x " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeKinds, TrackPictureTest, ::testing::Values(101, 201, 301));

}  // namespace
