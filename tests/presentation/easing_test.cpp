/*
 * Checks the easing curves, and the animation classes that use them, against worked numbers. The
 * curve tests call Easing::Ease directly with a time, a duration and a type. The animation tests
 * build an animation on objects of a shared fixture, feed UpdateAnimation with time steps by hand
 * and read the target back after each step. A table with one row per class runs the same
 * completion rules over all of them, and the tests after it cover what is special to a class. The
 * rule throughout is that an animation's first call returns false, however long its step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/animation/easing.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/animation/fade_in_out.h"
#include "presentation/animation/fade_set_alpha_in_out.h"
#include "presentation/animation/fade_sprite_in_out.h"
#include "presentation/animation/i_set_alpha.h"
#include "presentation/animation/ortho_cam_zoom_in_out.h"
#include "presentation/animation/scale_in_out.h"
#include "presentation/animation/shake_in_out.h"
#include "presentation/animation/slide_in_out.h"
#include "presentation/animation/wobble_in_out.h"
#include "support/headless_harness.h"

namespace {

using E = EEasingTypes;

// ---- the curves ----

struct CurveCase {
  E type;
  // The three expected values belong to time 0, half the duration and the full duration.
  float start;
  float half;
  float end;
};

const std::vector<CurveCase> kCurves = {
    {E::LinearIn, 0.f, 0.5f, 1.f},
    {E::LinearOut, 0.f, 0.5f, 1.f},
    {E::LinearInOut, 0.f, 0.5f, 1.f},
    {E::QuadraticIn, 0.f, 0.25f, 1.f},
    {E::QuadraticOut, 0.f, 0.75f, 1.f},
    {E::QuadraticInOut, 0.f, 0.5f, 1.f},
    {E::CubicIn, 0.f, 0.125f, 1.f},
    {E::CubicOut, 0.f, 0.875f, 1.f},
    {E::CubicInOut, 0.f, 0.5f, 1.f},
    {E::QuarticIn, 0.f, 0.0625f, 1.f},
    {E::QuarticOut, 0.f, 0.9375f, 1.f},
    {E::QuarticInOut, 0.f, 0.5f, 1.f},
    {E::QuinticIn, 0.f, 0.03125f, 1.f},
    {E::QuinticOut, 0.f, 0.96875f, 1.f},
    {E::QuinticInOut, 0.f, 0.5f, 1.f},
    {E::SinusoidalIn, 0.f, 0.29289322f, 1.f},
    {E::SinusoidalOut, 0.f, 0.70710678f, 1.f},
    {E::SinusoidalInOut, 0.f, 0.5f, 1.f},
    // No special end cases: the exponential curves start and end 2^-10 off.
    {E::ExponentialIn, 0.0009765625f, 0.03125f, 1.f},
    {E::ExponentialOut, 0.f, 0.96875f, 0.9990234375f},
    {E::ExponentialInOut, 0.00048828125f, 0.5f, 0.99951171875f},
    {E::CircularIn, 0.f, 0.13397460f, 1.f},
    {E::CircularOut, 0.f, 0.86602540f, 1.f},
    {E::CircularInOut, 0.f, 0.5f, 1.f},
};

TEST(EasingCurves, EveryCurveAtStartHalfAndEnd) {
  // A row lost from the table would otherwise go unnoticed, since the loop checks only the rows it
  // finds.
  ASSERT_EQ(kCurves.size(), 24u);
  const Easing easing;
  const float d = 2.f;  // not 1, so a curve reading the time as the progress shows
  for (const auto& c : kCurves) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_NEAR(easing.Ease(0.f, d, c.type), c.start, 1e-7f);
    EXPECT_NEAR(easing.Ease(d / 2.f, d, c.type), c.half, 1e-6f);
    EXPECT_FLOAT_EQ(easing.Ease(d, d, c.type), c.end);
  }
}

TEST(EasingCurves, ExponentialEndsAreExact) {
  // Compares without tolerance, so snapping these ends to 0 or 1 would fail. The InOut curve is
  // off by half as much, 0.00048828125, because each of its halves covers half the range.
  const Easing easing;
  EXPECT_EQ(easing.Ease(0.f, 3.f, E::ExponentialIn), 0.0009765625f);
  EXPECT_EQ(easing.Ease(3.f, 3.f, E::ExponentialOut), 0.9990234375f);
  EXPECT_EQ(easing.Ease(0.f, 3.f, E::ExponentialInOut), 0.00048828125f);
  EXPECT_EQ(easing.Ease(3.f, 3.f, E::ExponentialInOut), 0.99951171875f);
}

TEST(EasingCurves, InOutCurvesSwitchFormulaAtTheMiddle) {
  const Easing easing;
  // Just before and at the middle the two halves must meet.
  for (E type : {E::QuadraticInOut, E::CubicInOut, E::QuarticInOut, E::QuinticInOut, E::ExponentialInOut,
                 E::CircularInOut}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_NEAR(easing.Ease(0.9999f, 2.f, type), 0.5f, 0.01f);
    EXPECT_NEAR(easing.Ease(1.f, 2.f, type), 0.5f, 1e-6f);
    // Progress 0.25 and 0.75 must add up to 1. QuadraticInOut gives 0.125 and 0.875.
    EXPECT_NEAR(easing.Ease(0.5f, 2.f, type) + easing.Ease(1.5f, 2.f, type), 1.f, 1e-6f) << "symmetric halves";
  }
}

TEST(EasingCurves, NoneAndUnknownTypesAreLinear) {
  const Easing easing;
  for (int raw : {24, 25, -1, 1000}) {
    // The linear value is simply time over duration, 0.3 / 2 = 0.15. The raw numbers reach beyond
    // the enum on both sides.
    EXPECT_FLOAT_EQ(easing.Ease(0.3f, 2.f, static_cast<E>(raw)), 0.15f) << raw;
  }
}

TEST(EasingCurves, DurationThatIsNotPositiveCountsAsComplete) {
  const Easing easing;
  for (float d : {0.f, -1.f}) {
    // Such a duration counts as progress 1 even at time 0, and the curve is still applied to it.
    // That is why ExponentialOut gives its own end value below and not 1.
    EXPECT_EQ(easing.Ease(0.f, d, E::QuadraticIn), 1.f) << d;
    EXPECT_EQ(easing.Ease(0.f, d, E::ExponentialOut), 0.9990234375f) << d;
  }
}

// ---- the animation value classes ----

class RecordingAlpha : public ISetAlpha {
 public:
  // Keeps each write in order, so a test can tell "nothing written yet" from a written value,
  // which a single float could not show.
  void SetAlpha(float alpha) override { written.push_back(alpha); }
  std::vector<float> written;
};

// Gives the animations targets with known start values; the expected numbers below are worked out
// from them, so changing one here changes those results.
class AnimationTest : public ::testing::Test {
 public:  // the case table below builds animations on these
  AnimationTest() {
    object = engine::GameObject::Create("Animated");
    object->GetTransform().SetLocalPosition({2.f, 3.f, 7.f});
    object->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
    sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor({1.f, 1.f, 1.f, 1.f});
    camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.f);
    auto* panel = engine::GameObject::Create("Panel");
    image = panel->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    group = panel->AddComponent<engine::CanvasGroup>();
  }
  engine::Transform& T() { return object->GetTransform(); }

  // Declared first, so the harness exists before the constructor body creates objects. The
  // pointers below are borrowed and never deleted here.
  test::HeadlessHarness h;
  engine::GameObject* object = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::Camera* camera = nullptr;
  engine::Image* image = nullptr;
  engine::CanvasGroup* group = nullptr;
  RecordingAlpha alpha;
};

// One row per class: how to build it with duration 1 and how its end value looks.
struct AnimationCase {
  std::string name;
  // Called inside the test, so a row's animation is built only when its turn comes and can prepare
  // its target first. It returns the function that advances the animation.
  std::function<std::function<bool(float)>(AnimationTest&)> make;
  std::function<void(AnimationTest&)> expectEnd;
  // The wobble keeps its swing until the call that reports completion.
  bool endOnlyWhenDone = false;
};

// std::function needs something it can copy, so the lambda holds the animation through a
// shared_ptr. Copies advance the same animation, which lives as long as the last of them.
template <class A, class... Args>
std::function<bool(float)> Hold(Args&&... args) {
  auto anim = std::make_shared<A>(std::forward<Args>(args)...);
  return [anim](float dt) { return anim->UpdateAnimation(dt); };
}

// The rows share one fixture, so later rows meet what earlier ones left. ScaleInOut leaves the
// scale at (2, 3, 4), and WobbleInOut must still end at (1, 1, 1).
std::vector<AnimationCase> AllAnimations() {
  return {
      {"FadeSpriteInOut",
       [](AnimationTest& t) { return Hold<FadeSpriteInOut>(t.sprite, 1.f, engine::Color{0.f, 0.5f, 1.f, 0.f}, E::QuadraticOut); },
       [](AnimationTest& t) { EXPECT_EQ(t.sprite->GetColor(), (engine::Color{0.f, 0.5f, 1.f, 0.f})); }},
      {"FadeColorInOut",
       [](AnimationTest& t) { return Hold<FadeColorInOut>(t.image, 1.f, engine::Color{1.f, 0.f, 0.4f, 0.f}, E::CircularOut); },
       [](AnimationTest& t) { EXPECT_EQ(t.image->GetColor(), (engine::Color{1.f, 0.f, 0.4f, 0.f})); }},
      {"FadeInOut",
       [](AnimationTest& t) {
         // Starts from full alpha, so that reaching 0 can only come from the fade.
         t.group->SetAlpha(1.f);
         return Hold<FadeInOut>(t.group, 1.f, false, E::QuarticIn);
       },
       [](AnimationTest& t) { EXPECT_EQ(t.group->Alpha(), 0.f); }},
      {"FadeSetAlphaInOut",
       [](AnimationTest& t) { return Hold<FadeSetAlphaInOut>(&t.alpha, 1.f, true, E::CubicIn); },
       [](AnimationTest& t) { EXPECT_EQ(t.alpha.written.back(), 1.f); }},
      {"OrthoCamZoomInOut",
       [](AnimationTest& t) { return Hold<OrthoCamZoomInOut>(t.camera, 1.f, 8.f, E::SinusoidalInOut); },
       [](AnimationTest& t) { EXPECT_EQ(t.camera->OrthographicSize(), 8.f); }},
      {"ScaleInOut",
       [](AnimationTest& t) { return Hold<ScaleInOut>(t.object, 1.f, engine::Vector3{2.f, 3.f, 4.f}, E::QuadraticInOut); },
       [](AnimationTest& t) { EXPECT_EQ(t.T().LocalScale(), (engine::Vector3{2.f, 3.f, 4.f})); }},
      {"SlideInOut",
       [](AnimationTest& t) {
         return Hold<SlideInOut>(t.object, 1.f, engine::Vector3{-4.f, 9.f, 5.f}, E::LinearIn, E::none);
       },
       [](AnimationTest& t) { EXPECT_EQ(t.T().LocalPosition(), (engine::Vector3{-4.f, 9.f, 5.f})); }},
      {"WobbleInOut",
       [](AnimationTest& t) { return Hold<WobbleInOut>(t.object, 1.f, true, E::LinearIn, 0.2f, 0.1f, 3); },
       [](AnimationTest& t) { EXPECT_EQ(t.T().LocalScale(), (engine::Vector3{1.f, 1.f, 1.f})); }, true},
      {"ShakeInOut",
       [](AnimationTest& t) {
         // A start angle other than 0 shows that the shake returns to where it began and does not
         // just clear the rotation.
         t.T().SetLocalRotationZ(40.f);
         return Hold<ShakeInOut>(t.object, 1.f, 3, 10.f, E::LinearIn);
       },
       [](AnimationTest& t) { EXPECT_FLOAT_EQ(t.T().LocalRotationZ(), 40.f); }},
  };
}

// A 5 s step goes far past the 1 s duration. The end value is written at once, apart from the
// wobble, but an owner that stops on true needs one more call.
TEST_F(AnimationTest, OneLongFrameWritesTheEndButReportsDoneOnlyOnTheNextCall) {
  for (const auto& c : AllAnimations()) {
    SCOPED_TRACE(c.name);
    auto step = c.make(*this);
    EXPECT_FALSE(step(5.f)) << "the first call never reports completion";
    if (!c.endOnlyWhenDone) c.expectEnd(*this);
    EXPECT_TRUE(step(0.01f));
    c.expectEnd(*this);
    EXPECT_TRUE(step(0.01f)) << "stays done";
    c.expectEnd(*this);
  }
}

TEST_F(AnimationTest, HalfStepsFinishOnTheSecondCall) {
  for (const auto& c : AllAnimations()) {
    SCOPED_TRACE(c.name);
    auto step = c.make(*this);
    // Two steps of 0.5 add up to exactly 1 in floating point, so the second call lands on the
    // duration itself. It may report completion because the first call is already behind it.
    EXPECT_FALSE(step(0.5f));
    EXPECT_TRUE(step(0.5f)) << "time 1.0 reached after a finished first call";
    c.expectEnd(*this);
  }
}

TEST_F(AnimationTest, TargetDestroyedMidwayIsNoLongerWritten) {
  auto* child = engine::GameObject::Create("Child");
  ScaleInOut scale(child, 1.f, {3.f, 3.f, 3.f}, E::LinearIn);
  EXPECT_FALSE(scale.UpdateAnimation(0.25f));
  engine::Destroy(child);
  EXPECT_FALSE(scale.UpdateAnimation(0.25f));
  // 0.25 + 0.25 + 0.5 reaches the duration. Time keeps counting without a target, since an owner
  // waiting for true would otherwise never be released.
  EXPECT_TRUE(scale.UpdateAnimation(0.5f)) << "the owner still sees the animation end";
}

TEST_F(AnimationTest, AlphaFadesWriteNothingBeforeTheFirstStepAndClampTheirEnds) {
  FadeSetAlphaInOut out(&alpha, 1.f, false, E::ExponentialOut);
  EXPECT_EQ(out.CurrentFade(), 1.f);
  EXPECT_TRUE(alpha.written.empty());
  out.UpdateAnimation(0.5f);
  // Fading out writes 1 minus the curve: 1 - 0.96875 = 0.03125 at half time, and 1 - 0.9990234375
  // = 0.0009765625 at the end.
  EXPECT_FLOAT_EQ(alpha.written.back(), 1.f - 0.96875f);
  out.UpdateAnimation(0.5f);
  EXPECT_EQ(alpha.written.back(), 0.0009765625f) << "fading out with this curve stops short of 0";

  RecordingAlpha in;
  FadeSetAlphaInOut fadeIn(&in, 1.f, true, E::ExponentialIn);
  // A step of length 0 still writes, and what it writes is the curve's start value.
  fadeIn.UpdateAnimation(0.f);
  EXPECT_EQ(in.written.back(), 0.0009765625f);
}

TEST_F(AnimationTest, SpriteFadeResetStartsAgainFromThePresentColour) {
  FadeSpriteInOut fade(sprite, 1.f, {0.f, 0.f, 0.f, 1.f}, E::LinearIn);
  fade.UpdateAnimation(0.5f);
  EXPECT_FLOAT_EQ(sprite->GetColor().r, 0.5f);
  sprite->SetColor({1.f, 1.f, 1.f, 0.f});
  fade.Reset();
  EXPECT_FALSE(fade.UpdateAnimation(1.f)) << "a reset fade reports done only after a further call";
  EXPECT_EQ(sprite->GetColor(), (engine::Color{0.f, 0.f, 0.f, 1.f}));
  fade.Reset();
  EXPECT_FALSE(fade.UpdateAnimation(0.5f));
  // After this reset the start colour equals the target, so half way through there is nothing left
  // to blend.
  EXPECT_EQ(sprite->GetColor(), (engine::Color{0.f, 0.f, 0.f, 1.f})) << "already at the target";
}

TEST_F(AnimationTest, SlideMovesEachAxisOnItsCurveAndSetsTheZ) {
  // From (2, 3, 7) towards (6, 11).
  SlideInOut pointForm(object, 2.f, AnimPoint(6.f, 11.f), E::QuadraticIn, E::LinearIn);
  // One second of two is progress 0.5. QuadraticIn makes it 0.25 for x and LinearIn keeps 0.5 for
  // y, so the object stands at (3, 7).
  pointForm.UpdateAnimation(1.f);
  EXPECT_EQ(T().LocalPosition(), (engine::Vector3{2.f + 0.25f * 4.f, 3.f + 0.5f * 8.f, 1.f}))
      << "the point form puts the object at z 1 from its first step";

  T().SetLocalPosition({0.f, 0.f, 0.f});
  SlideInOut followX(object, 2.f, engine::Vector3{4.f, 4.f, -2.f}, E::QuadraticIn, E::none);
  followX.UpdateAnimation(1.f);
  EXPECT_EQ(T().LocalPosition(), (engine::Vector3{1.f, 1.f, -2.f})) << "easingY none: y follows the x curve";
}

TEST_F(AnimationTest, WobbleSwingsWidthAndHeightOppositeAndEndsFlat) {
  WobbleInOut in(object, 1.f, true, E::LinearIn, 0.2f, 0.1f, 2);
  in.UpdateAnimation(0.1f);
  // Base 0.1; the wobble moved 0.4 of a swing towards +x.
  EXPECT_NEAR(T().LocalScale().x, 0.1f + 0.08f, 1e-6f);
  // The height moves against the width and by its own amount: 0.4 * 0.2 = 0.08 wider, 0.4 * 0.1 =
  // 0.04 lower.
  EXPECT_NEAR(T().LocalScale().y, 0.1f - 0.04f, 1e-6f);
  EXPECT_EQ(T().LocalScale().z, 1.f);
  EXPECT_TRUE(in.UpdateAnimation(0.9f));
  EXPECT_EQ(T().LocalScale(), (engine::Vector3{1.f, 1.f, 1.f}));

  // A wobble in ends on the curve's end value and a wobble out on 1 minus it. With ExponentialOut
  // neither is exactly 1 or 0.
  struct EndCase {
    bool wobbleIn;
    E curve;
    float end;
  };
  for (const EndCase& c : {EndCase{true, E::ExponentialOut, 0.9990234375f}, EndCase{false, E::LinearIn, 0.f},
                           EndCase{false, E::ExponentialOut, 1.f - 0.9990234375f}}) {
    WobbleInOut w(object, 1.f, c.wobbleIn, c.curve, 0.3f, 0.3f, 4);
    // 0.07 does not divide the duration: 14 steps give 0.98 and the 15th 1.05. The overshoot must
    // not show in the final scale.
    while (!w.UpdateAnimation(0.07f)) {
    }
    EXPECT_EQ(T().LocalScale(), (engine::Vector3{c.end, c.end, 1.f})) << c.wobbleIn << " " << static_cast<int>(c.curve);
  }
}

TEST_F(AnimationTest, ShakeGoesThroughItsQuartersAndReturnsToTheNormalisedAngle) {
  T().SetLocalRotationZ(-30.f);  // normalised to 330
  // Two periods in 2 s make 1 s each, and the first swing goes down, from 330 to 320.
  ShakeInOut shake(object, 2.f, 2, 10.f, E::LinearIn);
  // One period is 1 s: 0, -A, 0, +A, 0 at its quarters.
  const std::vector<std::pair<float, float>> quarters = {{0.25f, 320.f}, {0.25f, 330.f}, {0.25f, 340.f}};
  for (const auto& [dt, z] : quarters) {
    EXPECT_FALSE(shake.UpdateAnimation(dt));
    EXPECT_NEAR(T().LocalRotationZ(), z, 1e-4f);
  }
  // 0.875 s is half way through the last quarter, between 340 and 330, which gives 335.
  EXPECT_FALSE(shake.UpdateAnimation(0.125f));
  EXPECT_NEAR(T().LocalRotationZ(), 335.f, 1e-4f);
  EXPECT_FALSE(shake.UpdateAnimation(0.125f));  // second period starts again at 0
  EXPECT_NEAR(T().LocalRotationZ(), 330.f, 1e-4f);
  EXPECT_FALSE(shake.UpdateAnimation(0.25f));
  EXPECT_NEAR(T().LocalRotationZ(), 320.f, 1e-4f);
  // 1.25 s have passed by now, so this step ends at 2.25 s, beyond the duration of 2 s.
  EXPECT_TRUE(shake.UpdateAnimation(1.f)) << "past the end after earlier calls: done at once";
  EXPECT_FLOAT_EQ(T().LocalRotationZ(), 330.f);
}

TEST_F(AnimationTest, ShakeWithoutPeriodsOrDurationStaysFiniteAndStill) {
  struct Case {
    float duration;
    int count;
  };
  // A count of 0 or less gives no period to divide the time by, and a duration of 0 gives periods
  // of no length. In both cases the angle must stay at 370 normalised to 10.
  for (const Case& c : {Case{1.f, 0}, Case{1.f, -3}, Case{0.f, 0}, Case{0.f, 2}}) {
    SCOPED_TRACE(std::to_string(c.duration) + " x " + std::to_string(c.count));
    T().SetLocalRotationZ(370.f);
    ShakeInOut shake(object, c.duration, c.count, 15.f, E::LinearIn);
    bool done = false;
    // Five steps of 0.3 are enough: the 1 s rows pass their duration on the fourth, at 1.2 s. The
    // limit keeps an animation that never ends from hanging the test.
    for (int i = 0; i < 5 && !done; ++i) {
      done = shake.UpdateAnimation(0.3f);
      ASSERT_TRUE(std::isfinite(T().LocalRotationZ()));
      EXPECT_FLOAT_EQ(T().LocalRotationZ(), 10.f);
    }
    EXPECT_TRUE(done) << "still runs out its duration";
  }
}

}  // namespace
