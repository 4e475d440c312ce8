/*
 * Loads the test screen scene without a window, taps the middle of its button and checks that the
 * title changes, then taps elsewhere and checks that it stays.
 */
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "framework/cs.h"
#include "framework/root.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

TEST(StartSceneTest, TheTestScreenButtonAnswersAClickByChangingTheTitle) {
  CS::ResetForTests();
  Root::ResetForTests();
  {
    // The inner block ends the harness, and the engine with it, before the statics are reset a
    // second time below.
    test::HeadlessHarness::Options options;
    options.renderer = true;
    test::HeadlessHarness h(options);
    scenes::RegisterAllScenes();
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kTestScreenScene)));
    h.Step();
    engine::GameObject* title = engine::GameObject::Find("Title");
    engine::GameObject* button = engine::GameObject::Find("Button");
    ASSERT_TRUE(title && button);
    const auto corners = button->GetComponent<engine::RectTransform>()->ScreenCorners();
    // Corners 0 and 2 lie diagonally, so (100, 50) and (300, 150) would give the centre (200,
    // 100).
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;

    EXPECT_EQ(title->GetComponent<engine::Label>()->Text(), "Lumora");
    h.Tap(centre);
    EXPECT_EQ(title->GetComponent<engine::Label>()->Text(), "Clicked once");
    h.Tap({10, 10});  // beside the button
    EXPECT_EQ(title->GetComponent<engine::Label>()->Text(), "Clicked once");
  }
  CS::ResetForTests();
  Root::ResetForTests();
}

}  // namespace
