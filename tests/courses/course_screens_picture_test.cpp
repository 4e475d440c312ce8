#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "course_screen_fixture.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"
#include "scenes/course_screens.h"

namespace {

test::HeadlessHarness::Options Drawn() {
  test::HeadlessHarness::Options o;
  o.renderer = true;
  return o;
}

// The three ride screens drawn as a child sees them; written as PNG files
// when LUMORA_SCREENSHOT_DIR is set, for people to look at.
class ScreensPictureTest : public test::CourseScreenTest {
 protected:
  // The build's stand-in art, as the game draws it.
  ScreensPictureTest() : CourseScreenTest(Drawn()) { engine::Assets().SetFallbackRoot(LUMORA_GENERATED_ASSETS_DIR); }
  std::shared_ptr<engine::Texture2D> Picture(const char* file) {
    auto frame = h.Renderer()->ReadScreen();
    if (frame)
      if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR")) frame->SavePNG(std::filesystem::path(dir) / file);
    return frame;
  }
  // The panels' cream colour at a screen point (y from the top; the read-back is y up).
  static bool Cream(const engine::Texture2D& frame, int x, int y) {
    const engine::Color c = frame.GetPixel(x, frame.Height() - 1 - y);
    return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f && c.b < 0.9f;
  }
};

TEST_F(ScreensPictureTest, PausePopupAndResultScreen) {
  Load(101);
  Wait(3.f);
  ASSERT_TRUE(TapNamed("Btn_Pause"));
  Wait(1.f);
  auto paused = Picture("course_pause_popup.png");
  ASSERT_NE(paused, nullptr);
  EXPECT_TRUE(Cream(*paused, 300, 200)) << "the popup's panel in the middle";

  controller->SetCurrentDistance(1234.f);
  controller->CollectedStars = 37.f;
  controller->CollectedCollectibles = 1.f;
  ASSERT_TRUE(TapNamed("Btn_End"));
  ASSERT_TRUE(Answer(true));
  ASSERT_TRUE(StepUntil([this] { return Shown("Btn_ToMap") != nullptr; }, 60 * 8));
  Wait(0.5f);
  // The sticker-found popup may cover it; the screen is what is looked at.
  auto result = Picture("course_result.png");
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(Cream(*result, 230, 560)) << "the result panel";
}

TEST_F(ScreensPictureTest, PreRideScreen) {
  CS::PM()->FillNewPlayer("Mia", 1, false);
  CS::ResetManagers();
  ASSERT_TRUE(CS::CRM()->AddCreature(CreatureManager::CreatureKey(1), "Sternchen"));
  scenes::RegisterAllScenes();
  cm->SetCourse(101);
  ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kPreRideScene)));
  Wait(2.f);
  auto frame = Picture("course_pre_ride.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Shown("Btn_StartRiding"));
  EXPECT_TRUE(Cream(*frame, 280, 60)) << "the course banner at the top";
}

}  // namespace
