#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "course_ride_fixture.h"
#include "courses/course_collectible_entity.h"
#include "courses/course_hearts_entity.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace {

test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

struct PictureCase {
  int course;
  const char* name;
};

std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; }

constexpr std::string_view kPickupTags[] = {CourseCollectibleEntity::TAG_STAR, CourseCollectibleEntity::TAG_GEM,
                                            CourseCollectibleEntity::TAG_COLLECTIBLE};
constexpr std::string_view kPowerupTags[] = {
    CourseCollectibleEntity::TAG_POWERUP_BOOST,      CourseCollectibleEntity::TAG_POWERUP_ARROW,
    CourseCollectibleEntity::TAG_POWERUP_GEM_MAGNET, CourseCollectibleEntity::TAG_POWERUP_STAR_MAGNET,
    CourseCollectibleEntity::TAG_POWERUP_HEAD_START, CourseCollectibleEntity::TAG_POWERUP_LIVES,
    CourseCollectibleEntity::TAG_POWERUP_SPRING};

// A ride of each kind drawn in the middle of the action, steered through
// the engine's input: the creature up in a jump or a flight with pickups in
// view and, once the ride has flying power-ups, one of them on its way
// across. Written as PNG files when LUMORA_SCREENSHOT_DIR is set.
class RidePictureTest : public test::RideTest, public ::testing::WithParamInterface<PictureCase> {
 protected:
  RidePictureTest() : RideTest(Drawn()) { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }

  static engine::Vector3 OnScreen(engine::GameObject* o) {
    return engine::Camera::Main()->WorldToViewportPoint(o->GetTransform().Position());
  }
  // Inside the screen, with a margin of `margin` of its size.
  static bool InView(engine::GameObject* o, float margin = 0.f) {
    if (!o->ActiveInHierarchy()) return false;
    const engine::Vector3 v = OnScreen(o);
    return v.x >= margin && v.x <= 1.f - margin && v.y >= margin && v.y <= 1.f - margin;
  }
  template <std::size_t N>
  static int CountInView(const std::string_view (&tags)[N]) {
    int n = 0;
    for (std::string_view tag : tags)
      for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag)) n += InView(o, 0.05f) ? 1 : 0;
    return n;
  }
  template <std::size_t N>
  static bool AnyExists(const std::string_view (&tags)[N]) {
    for (std::string_view tag : tags)
      if (!engine::GameObject::FindGameObjectsWithTag(tag).empty()) return true;
    return false;
  }
  // Up in the air, well clear of the ground line the camera keeps.
  bool Airborne() const { return !player->IsGrounded() && player->GetTransform().Position().y > 1.6f; }
};

TEST_P(RidePictureTest, MidRideTheCreatureIsUpWithPickupsAndAPowerupInView) {
  const PictureCase c = GetParam();
  pool->Set<std::int32_t>(3, "Game.Player.Progress.StartingLivesLevel");
  Load(c.course);
  const bool powerups = AnyExists(kPowerupTags);
  auto& input = h.Engine().GetInput();
  input.FeedMousePosition(kPlayArea);

  // Short jumps on land; on air and water courses a finger that holds a
  // little longer than it rests, so the creature climbs to mid-height.
  const bool land = controller->Gameplay == 0;
  const int period = land ? 50 : 30;
  const int press = land ? 6 : 16;
  bool found = false;
  bool down = false;
  for (int frame = 0; frame < 60 * 60 && !found; ++frame) {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
    const bool wanted = frame % period < press;
    if (wanted != down) {
      down = wanted;
      input.FeedMouseButton(0, down);
    }
    h.Step();
    found = frame > 120 && Airborne() && InView(player->GetGameObject(), 0.1f) &&
            CountInView(kPickupTags) >= 3 && (!powerups || CountInView(kPowerupTags) >= 1);
  }
  input.FeedMouseButton(0, false);
  ASSERT_TRUE(found) << "within a minute: the creature up, three pickups" << (powerups ? " and a power-up" : "")
                     << " in view at once";

  auto picture = h.Renderer()->ReadScreen();
  ASSERT_NE(picture, nullptr);
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    picture->SavePNG(std::filesystem::path(dir) / ("ride_" + std::string(c.name) + "_mid_action.png"));
  EXPECT_EQ(player->HeartsEntity->BrightHearts(), 5);
  EXPECT_FALSE(controller->DistanceLabel->Text().empty());
}

INSTANTIATE_TEST_SUITE_P(ThreeKinds, RidePictureTest,
                         ::testing::Values(PictureCase{101, "land"}, PictureCase{201, "air"},
                                           PictureCase{301, "water"}),
                         CaseName);

}  // namespace
