#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/play_music_entity.h"
#include "presentation/popups/toaster_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

// A frame time that adds up exactly: a slide is 8 steps, the hold 64 frames.
constexpr float kFrame = 1.f / 16.f;

// The banner hidden at its default heights (800 hidden, 450 shown), stepped
// at kFrame. Frame numbers count the frames run after the first toast; the
// toast's first step runs at once, in "frame 0".
class ToasterTest : public ::testing::Test {
 protected:
  ToasterTest() {
    engine::GameObject* banner = engine::GameObject::Create("Toaster");
    banner->GetTransform().SetLocalPosition({0.f, 800.f, 0.f});
    text = engine::GameObject::Create("Text", banner)->AddComponent<engine::Label>();
    toaster = banner->AddComponent<ToasterEntity>();
    toaster->ToastText = text;
    h.Step(1, kFrame);
  }

  void StepTo(int frame) {
    for (; frame_ < frame; ++frame_) h.Step(1, kFrame);
  }
  float Height() const { return toaster->GetTransform().LocalPosition().y; }

  test::HeadlessHarness h;
  engine::Label* text = nullptr;
  ToasterEntity* toaster = nullptr;
  int frame_ = 0;
};

struct Expected {
  int frame;
  // Height within [low, high]; equal for an exact height.
  float low, high;
  bool open;
};

TEST_F(ToasterTest, SlidesInHoldsFourSecondsAndSlidesOut) {
  toaster->Toast("Saved!");
  EXPECT_EQ(text->Text(), "Saved!");
  const Expected rows[] = {
      {0, 625.5f, 799.5f, true},  // first step at once
      {3, 625.f, 625.f, true},    // halfway after 4 of 8 steps
      {6, 450.5f, 624.5f, true},
      {7, 450.f, 450.f, true},    // in after 0.5 s
      {40, 450.f, 450.f, true},
      {70, 450.f, 450.f, true},   // the last frame of the 4 s hold
      // The hold ends in the routine phase of frame 71: the way out takes
      // its first step there and its second at the end of the same frame.
      {71, 450.5f, 624.5f, true},
      {73, 625.f, 625.f, true},   // halfway after 4 of 8 steps
      {76, 625.5f, 799.5f, true},
      {77, 800.f, 800.f, false},  // gone
      {100, 800.f, 800.f, false},
  };
  for (const Expected& row : rows) {
    StepTo(row.frame);
    const float y = Height();
    if (row.low == row.high) {
      EXPECT_NEAR(y, row.low, 1e-3f) << "frame " << row.frame;
    } else {
      EXPECT_GE(y, row.low) << "frame " << row.frame;
      EXPECT_LE(y, row.high) << "frame " << row.frame;
    }
    EXPECT_EQ(toaster->ToasterOpen(), row.open) << "frame " << row.frame;
    EXPECT_FLOAT_EQ(toaster->GetTransform().LocalPosition().x, 0.f);
  }
  EXPECT_FLOAT_EQ(toaster->GetTransform().LocalPosition().z, 1.f) << "the point form of the slide";
}

TEST_F(ToasterTest, ANewTextReplacesTheShownOneAtOnceWithoutExtendingTheBanner) {
  toaster->Toast("first");
  StepTo(48);  // 3 s later
  toaster->Toast("second");
  EXPECT_EQ(text->Text(), "second") << "shown at once, not queued";
  EXPECT_NEAR(Height(), 450.f, 1e-3f);

  StepTo(70);
  EXPECT_NEAR(Height(), 450.f, 1e-3f);
  StepTo(71);
  EXPECT_GT(Height(), 450.5f) << "slides out when the first toast's hold ends";
  StepTo(77);
  EXPECT_FALSE(toaster->ToasterOpen());
  EXPECT_NEAR(Height(), 800.f, 1e-3f);

  // The same text twice in a row shows both times; once closed, a toast
  // opens the banner again.
  toaster->Toast("again");
  text->SetText("");
  toaster->Toast("again");
  EXPECT_EQ(text->Text(), "again");
  EXPECT_TRUE(toaster->ToasterOpen());
  StepTo(85);
  EXPECT_NEAR(Height(), 450.f, 1e-3f);
}

TEST_F(ToasterTest, ABannerStoppedMidwayByDisablingWorksAgainWhenEnabled) {
  toaster->Toast("first");
  StepTo(20);
  toaster->SetEnabled(false);
  EXPECT_FALSE(toaster->ToasterOpen());
  EXPECT_NEAR(Height(), 800.f, 1e-3f) << "put back out of sight";
  toaster->Toast("while disabled");
  EXPECT_EQ(text->Text(), "while disabled");
  EXPECT_FALSE(toaster->ToasterOpen());

  toaster->SetEnabled(true);
  toaster->Toast("second");
  EXPECT_TRUE(toaster->ToasterOpen());
  StepTo(27);
  EXPECT_NEAR(Height(), 450.f, 1e-3f);
}

}  // namespace

namespace {

// The scene "Root" as the app starts it.
class RootToasterAndMusicTest : public ::testing::Test {
 protected:
  RootToasterAndMusicTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::RegisterAllScenes();
  }
  ~RootToasterAndMusicTest() override {
    engine::SceneManager::ClearRegistrations();
    CS::ResetForTests();
    Root::ResetForTests();
  }
  test::HeadlessHarness h;
};

TEST_F(RootToasterAndMusicTest, TheRootCarriesTheToasterAndStartUpEnablesTheMusicPlayer) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kStartScene)));
  h.Step();
  Root* root = Root::Instance();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->Toaster.Get(), nullptr);
  ASSERT_NE(root->MusicPlayer.Get(), nullptr);
  EXPECT_TRUE(root->MusicPlayer->IsActiveAndEnabled());
  EXPECT_NE(root->MusicPlayer->GetComponent<engine::AudioSource>(), nullptr) << "its source is on the root";

  // Listening: a request for a track that does not exist leaves it silent.
  CS::SSCM()->AddSet(std::string(GlobalDefinitions::SSCM_MUSIC_TRACK), "NoSuchTrack");
  CS::NSSvc()->Dispatch(GlobalDefinitions::SIG_START_MUSIC);
  EXPECT_EQ(root->MusicPlayer->CurrentMusicName(), "");

  const float hidden = root->Toaster->GetTransform().LocalPosition().y;
  root->Toaster->Toast("Hello");
  EXPECT_TRUE(root->Toaster->ToasterOpen());
  h.Step(40);
  EXPECT_FLOAT_EQ(root->Toaster->GetTransform().LocalPosition().y, static_cast<float>(root->Toaster->LowerLimit));
  EXPECT_FLOAT_EQ(hidden, static_cast<float>(root->Toaster->UpperLimit)) << "built out of sight";
  h.Step(300);
  EXPECT_FALSE(root->Toaster->ToasterOpen());
}

}  // namespace
