/*
 * Checks that pictures turned about x, y or z are drawn squashed and mirrored, and that UI hit
 * tests agree with what is drawn. One table of turns drives both tests: each row sets the angles,
 * renders a frame and compares pixels around the screen centre with the expected colours and
 * extents. The world-space test sets up its camera so that its square covers the same 100 pixels
 * as the UI one, which lets them share the table. Edge-on angles are checked apart, since nothing
 * is visible then.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
// No channel is near 0 or 1, so the background can't be taken for one of the four quarter colours.
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.f};

bool Near(Color a, Color b) {
  // Lets each channel be off by two of 255 steps, which leaves room for rounding. Alpha is not
  // compared.
  const float t = 2.5f / 255.f;
  return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// 100 x 100 pixels in four quarters: lower row red | green, upper row
// blue | yellow, so both mirrors show.
std::shared_ptr<engine::Sprite> Quarters() {
  auto texture = engine::Texture2D::Create(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow));
  texture->SetFilterMode(engine::FilterMode::Point);
  texture->Apply();
  return engine::Sprite::Create(texture);
}

// What a 100-pixel square centred on the screen shows at the offsets
// (-20, -20), (+20, -20), (-20, +20) and (+20, +20) from the centre, and
// whether it reaches 35 pixels out horizontally and vertically.
struct Look {
  Color lowerLeft, lowerRight, upperLeft, upperRight;
  bool wide, tall;
};

struct TurnCase {
  const char* what;
  Vector3 angles;  // x, y, z in degrees
  Look look;
};

const Look kFacing{kRed, kGreen, kBlue, kYellow, true, true};
// The square reaches 50 pixels from its centre, and a turn about x or y scales one axis by the
// cosine. At 60 degrees that leaves 25, so the probes at 20 still hit it and the one at 35 misses.
// At 120 or 240 the cosine is -0.5: the same size, but with the two sides swapped.
const TurnCase kTurns[] = {
    {"facing", {0, 0, 0}, kFacing},
    {"60 about y: half as wide", {0, 60, 0}, {kRed, kGreen, kBlue, kYellow, false, true}},
    {"120 about y: half as wide, its back", {0, 120, 0}, {kGreen, kRed, kYellow, kBlue, false, true}},
    {"60 about x: half as tall", {60, 0, 0}, {kRed, kGreen, kBlue, kYellow, true, false}},
    {"240 about x: half as tall, upside down", {240, 0, 0}, {kBlue, kYellow, kRed, kGreen, true, false}},
    {"a full turn about y", {0, 360, 0}, kFacing},
    {"a quarter about z", {0, 0, 90}, {kBlue, kRed, kYellow, kGreen, true, true}},
    // The squash comes before the z rotation: the narrow side turns upright.
    {"60 about y, then a quarter about z", {0, 60, 90}, {kBlue, kRed, kYellow, kGreen, true, false}},
};

void ExpectLook(const engine::Texture2D& frame, const TurnCase& c) {
  auto at = [&](int dx, int dy) { return frame.GetPixel(640 + dx, 360 + dy); };
  const struct {
    const char* where;
    Color actual, expected;
  } quarters[] = {
      {"lower left", at(-20, -20), c.look.lowerLeft},
      {"lower right", at(20, -20), c.look.lowerRight},
      {"upper left", at(-20, 20), c.look.upperLeft},
      {"upper right", at(20, 20), c.look.upperRight},
  };
  for (const auto& q : quarters)
    EXPECT_TRUE(Near(q.actual, q.expected)) << c.what << ", " << q.where << ": " << Describe(q.actual);
  // The probe lies 5 pixels off the axis to stay clear of the seam between two quarters. Any
  // colour but the background counts as covered.
  EXPECT_EQ(!Near(at(35, 5), kBackground), c.look.wide) << c.what;
  EXPECT_EQ(!Near(at(5, 35), kBackground), c.look.tall) << c.what;
}

class TurnTest : public ::testing::Test {
 protected:
  TurnTest() : harness(Options()) {}
  static test::HeadlessHarness::Options Options() {
    test::HeadlessHarness::Options options;
    options.renderer = true;
    return options;
  }
  std::shared_ptr<engine::Texture2D> Frame() {
    // The step comes first so that the picture read back shows the angles just set.
    harness.Step();
    return harness.Renderer()->ReadScreen();
  }
  test::HeadlessHarness harness;
};

// A camera at 100 pixels per world unit: world (x, y) is screen (640 + 100x, 360 + 100y).
TEST_F(TurnTest, ASpriteTurnedAboutXOrYShowsSquashedAndPastAQuarterMirrored) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->GetTransform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  // Half the view height is 3.6 units, so 720 pixels cover 7.2 units, 100 pixels each.
  camera->SetOrthographicSize(3.6f);
  camera->SetBackgroundColor(kBackground);
  GameObject* card = GameObject::Create("card");
  card->AddComponent<engine::SpriteRenderer>()->SetSprite(Quarters());

  for (const TurnCase& c : kTurns) {
    card->GetTransform().SetLocalEulerAngles(c.angles);
    ExpectLook(*Frame(), c);
  }
  card->GetTransform().SetLocalEulerAngles({0, 90, 0});
  Frame();
  EXPECT_EQ(harness.Renderer()->DrawnSprites(), 0) << "edge-on: nothing to see";
  // The y turn is cleared first; otherwise the card would still be edge-on and the x turn would
  // prove nothing.
  card->GetTransform().SetLocalRotationY(0.f);
  card->GetTransform().SetLocalRotationX(-90.f);
  Frame();
  EXPECT_EQ(harness.Renderer()->DrawnSprites(), 0);

  // Children turn with their parent: positions and sizes squash alike.
  card->GetTransform().SetLocalEulerAngles({0, 60, 0});
  GameObject* child = GameObject::Create("child", card);
  // Two units along the turned x axis come to 2 * cos 60 = 1 unit in world x, so the child is
  // centred at pixel 640 + 100 = 740.
  child->GetTransform().SetLocalPosition({2, 0, 0});
  child->AddComponent<engine::SpriteRenderer>()->SetSprite(Quarters());
  EXPECT_NEAR(child->GetTransform().Position().x, 1.f, 1e-6f);
  EXPECT_NEAR(child->GetTransform().InverseTransformPoint({1.f, 0.f, 0.f}).x, 0.f, 1e-6f);
  EXPECT_EQ(child->GetTransform().LossyScale(), (Vector3{1, 1, 1})) << "the plain scale leaves turns out";
  EXPECT_NEAR(child->GetTransform().TurnedLossyScale().x, 0.5f, 1e-6f);
  const auto frame = Frame();
  // At half width the child's sides lie at 715 and 765: 720 is inside its lower-left quarter, 775
  // is outside.
  EXPECT_TRUE(Near(frame->GetPixel(740 - 20, 360 - 20), kRed));
  EXPECT_TRUE(Near(frame->GetPixel(740 + 35, 360 + 5), kBackground)) << "the child is half as wide too";
}

TEST_F(TurnTest, AUiImageTurnedAboutXOrYIsDrawnAndHitAsItShows) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  GameObject* full = GameObject::Create("Background", root);
  auto* fullRect = full->AddComponent<engine::RectTransform>();
  fullRect->SetAnchors({0, 0}, {1, 1});
  fullRect->SetSizeDelta({0, 0});
  full->AddComponent<engine::Image>()->SetColor(kBackground);
  // 100 x 100, centred on the canvas and turning about its centre.
  GameObject* card = GameObject::Create("card", root);
  auto* rect = card->AddComponent<engine::RectTransform>();
  card->AddComponent<engine::Image>()->SetSprite(Quarters());

  for (const TurnCase& c : kTurns) {
    card->GetTransform().SetLocalEulerAngles(c.angles);
    ExpectLook(*Frame(), c);
    // These are the two points whose pixels ExpectLook has just checked, so a tap area that
    // ignored the turn would fail on the squashed rows.
    EXPECT_EQ(rect->ContainsScreenPoint({640 + 35, 360 + 5}), c.look.wide) << c.what;
    EXPECT_EQ(rect->ContainsScreenPoint({640 + 5, 360 + 35}), c.look.tall) << c.what;
  }
  card->GetTransform().SetLocalEulerAngles({90, 0, 0});
  EXPECT_TRUE(Near(Frame()->GetPixel(640, 360), kBackground)) << "edge-on: nothing to see";
  EXPECT_FALSE(rect->ContainsScreenPoint({640, 360})) << "nor to tap";
}

}  // namespace
