/*
 * Steps the fade, scale, wobble and blink effects of a UI element frame by frame and compares its
 * colour, scale and done state with values worked out by hand. Each test builds an inactive
 * element, sets its fields and then shows it, which starts the effects meant to run on enabling;
 * others are started by explicit calls. Effects that need an image report its absence to the
 * console, where the tests count the errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/console.h"
#include "engine/ui/image.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "presentation/animation/ui_default_animation.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;
using engine::Console;
using engine::ConsoleLevel;
using engine::GameObject;
using engine::Image;
using engine::Vector3;

// Returns a count rather than a yes or no, so that a test can tell one report from a repeated one.
int ErrorsContaining(std::string_view text) {
  int n = 0;
  for (const auto& e : Console::Entries())
    if (e.level == ConsoleLevel::Error && e.text.find(text) != std::string::npos) ++n;
  return n;
}

// Frames of a quarter second, so the default 0.75 s effects take three.
class UIDefaultAnimationTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  // A UI element, inactive until Show so that the settings are in place
  // when the behaviour is first enabled (as a scene builder does).
  UIDefaultAnimation* Element(bool withImage, Color color = {0.2f, 0.4f, 0.6f, 1.f}) {
    GameObject* o = GameObject::Create("element");
    // Has to happen before the behaviour is added: on an active object it could be enabled before
    // the caller has set its fields.
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>();
    if (withImage) {
      image = o->AddComponent<Image>();
      image->SetColor(color);
    }
    auto* anim = o->AddComponent<UIDefaultAnimation>();
    // With linear easing the expected values are plain fractions of the way, such as 1/3 after one
    // of three frames.
    anim->FIOEasing = anim->WIOEasing = anim->SIOEasing = EEasingTypes::LinearIn;
    return anim;
  }
  static void Show(UIDefaultAnimation* anim) { anim->GetGameObject()->SetActive(true); }
  void Frames(int n) { harness.Step(n, kFrame); }

  test::HeadlessHarness harness;
  Image* image = nullptr;
};

::testing::AssertionResult Near(Color a, Color b) {
  // The tolerance absorbs the rounding of thirds, which floats cannot hold exactly.
  auto close = [](float x, float y) { return std::fabs(x - y) < 1e-5f; };
  if (close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ")";
}

TEST_F(UIDefaultAnimationTest, WithTheDefaultsAndNoImageTheFadeIsReportedOnceAndAllIsDone) {
  UIDefaultAnimation* anim = Element(false);
  Show(anim);
  // The fade is on by default; finding no image, the behaviour turns the flag off when enabled.
  // That is why AllDone holds at once, and why enabling and starting it again below add no second
  // error.
  EXPECT_FALSE(anim->UseFadeInOut);
  EXPECT_TRUE(anim->AllDone());
  anim->GetGameObject()->SetActive(false);
  Show(anim);
  anim->StartAnimations();
  Frames(2);
  EXPECT_EQ(ErrorsContaining("FadeInOut Animation Requested, but no Image present!!!"), 1);
  EXPECT_TRUE(anim->AllDone());

  // The blink too, once, and only when it was asked for.
  UIDefaultAnimation* blink = Element(false);
  blink->UseBlink = true;
  blink->BlinkOnEnable = true;
  Show(blink);
  // Enabling has already reported the missing image and cleared UseBlink, so this explicit start
  // stays silent.
  blink->StartBlink();
  EXPECT_FALSE(blink->UseBlink);
  EXPECT_EQ(ErrorsContaining("Blink Animation Requested, but no Image present!!!"), 1);
}

TEST_F(UIDefaultAnimationTest, AnEffectInUseIsDoneOneFrameAfterItsTimeAndNotBeforeItStarted) {
  UIDefaultAnimation* anim = Element(false);
  anim->UseFadeInOut = false;
  anim->UseScaleInOut = true;
  anim->ScaleInOutOnEnable = false;
  anim->ScaleFrom = {0.f, 0.f, 0.f};
  anim->ScaleTo = {2.f, 4.f, 1.f};
  Show(anim);
  Frames(4);
  EXPECT_FALSE(anim->AllDone()) << "in use but never started";
  // Running here means in use and not yet done, so it is true even though nothing has started the
  // scaling.
  EXPECT_TRUE(anim->IsScaleInOutRunning());

  anim->StartScaleInOut();
  EXPECT_EQ(anim->GetTransform().LocalScale(), (Vector3{0.f, 0.f, 0.f}));
  // Two frames are 0.5 s of 0.75 s, or 2/3 of the way, so y goes from 0 to 4 * 2/3 = 8/3.
  Frames(2);
  EXPECT_FLOAT_EQ(anim->GetTransform().LocalScale().y, 8.f / 3.f);
  EXPECT_FALSE(anim->AllDone());
  Frames(1);
  EXPECT_EQ(anim->GetTransform().LocalScale(), (Vector3{2.f, 4.f, 1.f}));
  EXPECT_TRUE(anim->AllDone()) << "time reached on a later frame";
  EXPECT_FALSE(anim->IsScaleInOutRunning());

  // One frame longer than the whole effect: the end value first, done a frame later.
  anim->StartScaleInOut();
  // A single frame of 1 s overshoots the 0.75 s. The scale stops at ScaleTo instead of going past
  // it, but AllDone turns true only on the next frame, so code that polls it must allow for that
  // frame.
  harness.Step(1, 1.f);
  EXPECT_EQ(anim->GetTransform().LocalScale(), (Vector3{2.f, 4.f, 1.f}));
  EXPECT_FALSE(anim->AllDone());
  Frames(1);
  EXPECT_TRUE(anim->AllDone());
}

TEST_F(UIDefaultAnimationTest, APanelFadesInWhenShownAndOutAgainAfterSwappingDirections) {
  // Configured for hiding, as the popups are; the owner swaps once before showing.
  UIDefaultAnimation* anim = Element(true);
  anim->FadeFrom = {1.f, 1.f, 1.f, 1.f};
  anim->FadeTo = {1.f, 1.f, 1.f, 0.f};
  // Swapping before the first showing makes FadeFrom the transparent colour, so the panel appears
  // from nothing.
  anim->SwapDirections();
  Show(anim);
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 0.f})) << "starts from FadeFrom";
  Frames(1);
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 1.f / 3.f}));
  Frames(3);
  EXPECT_TRUE(anim->AllDone());
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 1.f}));

  anim->SwapDirections();
  // The element is already active, so nothing is enabled anew and the fade out needs an explicit
  // start.
  anim->StartAnimations();
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 1.f}));
  // Now alpha falls from 1: after two of three frames it is 1 - 2/3 = 1/3.
  Frames(2);
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 1.f / 3.f}));
  EXPECT_FALSE(anim->AllDone());
  Frames(1);
  EXPECT_TRUE(Near(image->GetColor(), {1.f, 1.f, 1.f, 0.f}));
  EXPECT_TRUE(anim->AllDone()) << "now the owner may deactivate the panel";
}

TEST_F(UIDefaultAnimationTest, SwappingTwiceRestoresAndAStartedWobbleAlwaysGrows) {
  UIDefaultAnimation* anim = Element(false);
  anim->UseFadeInOut = false;
  anim->FadeFrom = {0.1f, 0.2f, 0.3f, 0.4f};
  anim->FadeTo = {0.5f, 0.6f, 0.7f, 0.8f};
  anim->ScaleFrom = {0.5f, 0.5f, 1.f};
  anim->ScaleTo = {2.f, 2.f, 1.f};
  anim->SwapDirections();
  // A swap flips the wobble direction along with exchanging the from and to values of fade and
  // scale, so two swaps must bring all of them back.
  EXPECT_FALSE(anim->WobbleIn);
  EXPECT_EQ(anim->ScaleFrom, (Vector3{2.f, 2.f, 1.f}));
  EXPECT_TRUE(Near(anim->FadeFrom, {0.5f, 0.6f, 0.7f, 0.8f}));
  anim->SwapDirections();
  EXPECT_TRUE(anim->WobbleIn);
  EXPECT_EQ(anim->ScaleFrom, (Vector3{0.5f, 0.5f, 1.f}));
  EXPECT_EQ(anim->ScaleTo, (Vector3{2.f, 2.f, 1.f}));
  EXPECT_TRUE(Near(anim->FadeFrom, {0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_TRUE(Near(anim->FadeTo, {0.5f, 0.6f, 0.7f, 0.8f}));

  anim->SwapDirections();  // WobbleIn now false
  anim->UseWobbleInOut = true;
  anim->WobbleCount = 0;  // no swing: the base scale alone
  Show(anim);
  Frames(1);
  // Although WobbleIn is false, the scale climbs from 0, reaching 1/3 after one of three frames.
  EXPECT_FLOAT_EQ(anim->GetTransform().LocalScale().x, 1.f / 3.f) << "growing, not shrinking";
  Frames(3);
  // The wobble ends at scale 1 and not at ScaleTo, because the scale effect is not in use here.
  EXPECT_EQ(anim->GetTransform().LocalScale(), (Vector3{1.f, 1.f, 1.f}));
  EXPECT_TRUE(anim->AllDone());
}

TEST_F(UIDefaultAnimationTest, TheBlinkAlternatesAlphaHalfACycleAtATimeKeepingTheColour) {
  UIDefaultAnimation* anim = Element(true, {0.2f, 0.4f, 0.6f, 0.5f});
  anim->UseFadeInOut = false;
  anim->UseBlink = true;
  anim->BlinkOnEnable = true;
  anim->BlinkCycleAnimationTime = 99.f;  // read by nothing
  Show(anim);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.f) << "first from opaque";
  // 0.75 s per half-cycle; each turns on the frame that reaches its end.
  const std::vector<float> alphas = {2 / 3.f, 1 / 3.f, 0.f, 1 / 3.f, 2 / 3.f, 1.f, 2 / 3.f, 1 / 3.f, 0.f};
  // Frame 3 reaches alpha 0 and frame 4 is already a third of the way back up, so no frame is
  // spent resting at the turn.
  for (std::size_t i = 0; i < alphas.size(); ++i) {
    Frames(1);
    EXPECT_TRUE(Near(image->GetColor(), {0.2f, 0.4f, 0.6f, alphas[i]})) << "frame " << i + 1;
  }

  // Stopping gives back the colour of the last enabling, not the colour
  // the blink started from.
  image->SetColor({0.9f, 0.9f, 0.9f, 1.f});
  anim->StopBlink();
  EXPECT_TRUE(Near(image->GetColor(), {0.2f, 0.4f, 0.6f, 0.5f}));
  // Three frames make a whole half-cycle, enough for a blink that was still running to change the
  // alpha.
  Frames(3);
  EXPECT_TRUE(Near(image->GetColor(), {0.2f, 0.4f, 0.6f, 0.5f})) << "no longer stepped";
}

// After one frame the fade alone would give 1/3 in each channel. The blink writes later, so what
// remains is the black it started from with alpha 1 - 1/3 = 2/3.
TEST_F(UIDefaultAnimationTest, WhenFadeAndBlinkBothRunTheBlinkIsWhatShows) {
  UIDefaultAnimation* anim = Element(true);
  anim->FadeFrom = {0.f, 0.f, 0.f, 0.f};
  anim->FadeTo = {1.f, 1.f, 1.f, 1.f};
  anim->UseBlink = true;
  anim->BlinkOnEnable = true;
  Show(anim);
  Frames(1);
  // The blink took the fade's start colour and steps after the fade.
  EXPECT_TRUE(Near(image->GetColor(), {0.f, 0.f, 0.f, 2.f / 3.f}));
}

TEST_F(UIDefaultAnimationTest, ABlinkSetUpButNeverStartedDoesNothing) {
  UIDefaultAnimation* anim = Element(true);
  anim->UseFadeInOut = false;
  // UseBlink only makes the blink available; without BlinkOnEnable or a call to StartBlink the
  // colour stays as set. The flag survives here because the element has an image.
  anim->UseBlink = true;
  Show(anim);
  Frames(5);
  EXPECT_TRUE(Near(image->GetColor(), {0.2f, 0.4f, 0.6f, 1.f}));
  EXPECT_TRUE(anim->UseBlink);
  EXPECT_EQ(ErrorsContaining(""), 0);
}

}  // namespace
