/*
 * Checks the two card turns by handing UpdateAnimation chosen time steps instead of running
 * frames. Constructing a turn leaves the card's rotation alone; each update adds its time, writes
 * a whole-degree rotation and tells whether the turn is over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "presentation/animation/turn_hor_in_out.h"
#include "presentation/animation/turn_ver_in_out.h"
#include "support/headless_harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using E = EEasingTypes;

class TurnInOutTest : public ::testing::Test {
 protected:
  // Turned in all three axes, so a step must clear the two it does not drive.
  GameObject* Target() {
    GameObject* o = GameObject::Create("card");
    o->GetTransform().SetLocalEulerAngles({10.f, 20.f, 30.f});
    return o;
  }
  test::HeadlessHarness harness;
};

TEST_F(TurnInOutTest, WholeDegreesRoundedToTheNearestWithHalvesToEven) {
  // Linear over 90 s: the raw turn-out angle is the elapsed time, and
  // the raw turn-in angle 90 minus it.
  struct Case {
    bool rotateIn;
    float time;
    int expected;
  };
  // Turning in subtracts first and rounds afterwards: at 45.5 s the raw angle is 90 - 45.5 = 44.5,
  // which goes to the even 44, while at 44.5 s it is 45.5 and goes to 46.
  const Case cases[] = {
      {false, 44.55f, 45}, {false, 44.5f, 44}, {false, 45.5f, 46}, {false, 0.4f, 0},
      {true, 45.5f, 44},   {true, 44.5f, 46},  {true, 0.f, 90},    {true, 89.6f, 0},
  };
  for (const Case& c : cases) {
    GameObject* card = Target();
    TurnHorInOut turn(card, 90.f, c.rotateIn, E::LinearIn);
    // The end is decided by time, not by the angle: at 89.6 s a turn-in already shows 0 degrees
    // but is not yet done.
    EXPECT_FALSE(turn.UpdateAnimation(c.time));
    EXPECT_EQ(turn.CurrentRotation(), c.expected) << (c.rotateIn ? "in at " : "out at ") << c.time;
    EXPECT_EQ(card->GetTransform().LocalEulerAngles(), (Vector3{0.f, static_cast<float>(c.expected), 0.f}));
  }
}

TEST_F(TurnInOutTest, TurningInEndsFacingAndOutEndsEdgeOnAboutTheirOwnAxis) {
  struct Case {
    const char* what;
    bool horizontal;
    bool rotateIn;
    Vector3 end;
  };
  const Case cases[] = {
      {"hor in", true, true, {0.f, 0.f, 0.f}},
      {"hor out", true, false, {0.f, 90.f, 0.f}},
      {"ver in", false, true, {0.f, 0.f, 0.f}},
      {"ver out", false, false, {90.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    GameObject* card = Target();
    // Takes either turn class, so both axes go through the same checks.
    auto run = [&](auto turn) {
      EXPECT_EQ(turn.CurrentRotation(), c.rotateIn ? 0 : 90) << c.what;
      EXPECT_EQ(card->GetTransform().LocalEulerAngles(), (Vector3{10.f, 20.f, 30.f})) << c.what << ": nothing yet";
      EXPECT_FALSE(turn.UpdateAnimation(0.5f)) << c.what;
      // The sum covers both possible axes at once. Were the other axis not cleared, it would be 55
      // for a horizontal turn (45 + 10) or 65 for a vertical one (45 + 20).
      const float mid = card->GetTransform().LocalEulerAngles().x + card->GetTransform().LocalEulerAngles().y;
      EXPECT_EQ(mid, 45.f) << c.what << ": half way, one axis only";
      EXPECT_TRUE(turn.UpdateAnimation(0.5f)) << c.what;
      EXPECT_EQ(card->GetTransform().LocalEulerAngles(), c.end) << c.what;
      EXPECT_TRUE(turn.UpdateAnimation(0.5f)) << c.what << ": stays done";
      EXPECT_EQ(card->GetTransform().LocalEulerAngles(), c.end) << c.what;
    };
    if (c.horizontal) {
      run(TurnHorInOut(card, 1.f, c.rotateIn, E::SinusoidalInOut));
    } else {
      run(TurnVerInOut(card, 1.f, c.rotateIn, E::SinusoidalInOut));
    }
  }
}

}  // namespace
