/*
 * Renders small scenes with the software renderer and compares single pixels with colours worked
 * out by hand. The fixture builds a headless engine and a main camera; a test places sprites,
 * steps one frame, then reads the screen, a PNG or a render target. Pixel (0, 0) is the lower-left
 * corner throughout, and 100 texture pixels make one world unit. Later tests cover the mapping
 * between world and screen, textures without an engine, and loading art with its cache and
 * placeholders. Texture edits need Apply before they are drawn, and placed sprites stay in the
 * scene until disabled.
 */
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/affine_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/draw_key.h"
#include "engine/core/console.h"
#include "engine/render/material.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/core/resources.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::RenderTexture;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Texture2D;
using engine::Vector3;

// Channels of 0 or 1 are stored exactly in 8 bits, so only blends and tints need the tolerance of
// Near. White doubles as the neutral tint.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};

std::shared_ptr<Texture2D> Solid(int width, int height, Color color) {
  auto texture = Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, color);
  // SetPixel alone does not reach what is drawn; Apply publishes the pixels.
  texture->Apply();
  return texture;
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Equal within the 8-bit steps the pixels are stored in.
::testing::AssertionResult Near(Color actual, Color expected) {
  // About 0.0059 per channel: one step of rounding passes, two steps (0.0078) fail. Alpha is
  // compared like the colours.
  const float tolerance = 1.5f / 255.f;
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

// A 1280 x 720 software renderer and a main camera showing 100 pixels per
// world unit, centred on the origin: world (x, y) is screen (640 + 100x, 360 + 100y).
class RenderTest : public ::testing::Test {
 protected:
  // The channels fall on whole 8-bit steps (51, 102, 153) and differ from one another, so a
  // swapped channel or a wrong blend shows.
  static constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.f};

  RenderTest() : _harness(Options()) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(std::string(Camera::kMainCameraTag));
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    _camera = cameraObject->AddComponent<Camera>();
    // The size is half the visible height: 720 pixels over 7.2 units gives the 100 pixels per unit
    // that At relies on.
    _camera->SetOrthographicSize(3.6f);
    _camera->SetBackgroundColor(kBackground);
  }

  // Static because the constructor calls it to build _harness, before any member exists.
  static test::HeadlessHarness::Options Options() {
    test::HeadlessHarness::Options options;
    options.renderer = true;
    return options;
  }

  // Adds an object that stays in the scene for the rest of the test. The renderer is returned so
  // that callers can set order, flips or the transform before the next Step.
  SpriteRenderer* Place(std::shared_ptr<Sprite> sprite, Vector3 position, Color color = kWhite) {
    GameObject* o = GameObject::Create("sprite");
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetColor(color);
    return r;
  }

  // The screen pixel at a world point of the main camera's view.
  static Color At(const Texture2D& frame, float worldX, float worldY) {
    // Holds only while the camera keeps its starting position and size; tests that move it use
    // pixel coordinates directly. World (-4, 2) is pixel (240, 560). The cast cuts off fractions,
    // so samples keep a few pixels away from edges.
    return frame.GetPixel(static_cast<int>(640 + 100 * worldX), static_cast<int>(360 + 100 * worldY));
  }

  test::HeadlessHarness _harness;
  Camera* _camera = nullptr;
};

TEST_F(RenderTest, AFrameOfASmallSceneSavedAsPngShowsEachSpriteWhereAndHowItShould) {
  // One unit square with a central pivot: placed at x -4 it spans -4.5 to -3.5, which is why the
  // samples at -4.45 and -4.55 fall on either side of its edge.
  const auto white = Sprite::Create(Solid(100, 100, kWhite));
  // Top row: a tint, a missing picture, a half-transparent tint.
  Place(white, {-4, 2}, kRed);
  Place(engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/Missing/Tree"), {0, 2});
  Place(white, {4, 2}, {0, 1, 0, 0.5f});
  // Order in layer beats creation order; sorting layer beats order in layer.
  Place(white, {-4, -2}, kBlue)->SetSortingOrder(1);
  Place(white, {-4, -2}, kYellow)->SetSortingOrder(0);
  // The order of -10 against 10 below would put this one underneath if the sorting layer were not
  // compared first.
  SpriteRenderer* upperLayer = Place(white, {0, -2}, kMagenta);
  upperLayer->SetSortingLayer(1);
  upperLayer->SetSortingOrder(-10);
  Place(white, {0, -2}, kCyan)->SetSortingOrder(10);
  // Left half red, right half green, pivot at its lower-left corner, flipped:
  // it covers world x 3..4 with green on the left.
  auto halves = Texture2D::Create(100, 100);
  // A sample at x 3.25 lies 0.75 left of the pivot at 4, so it shows source column 75, which is
  // green; 3.75 shows column 25, red.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) halves->SetPixel(x, y, x < 50 ? kRed : kGreen);
  halves->Apply();
  Place(Sprite::Create(halves, {0, 0, 100, 100}, {0.f, 0.f}), {4, -2})->SetFlipX(true);
  // A 2 x 0.5 bar pivoted at its left end, turned 90 degrees counter-clockwise:
  // it points up from (-2, -2).
  SpriteRenderer* bar = Place(Sprite::Create(Solid(200, 50, kWhite), {0, 0, 200, 50}, {0.f, 0.5f}), {-2, -2}, kYellow);
  // The turned bar covers x -2.25 to -1.75 and y -2 to 0. The samples at (-1, -2) and (-2, -3)
  // catch a missing turn and one in the wrong direction.
  bar->GetTransform().SetLocalRotationZ(90.f);
  // Neither a disabled renderer nor one on an inactive object draws.
  Place(white, {2, 0}, kRed)->SetEnabled(false);
  // It shares its place with the disabled one, so a single background sample covers both.
  Place(white, {2, 0}, kRed)->GetGameObject()->SetActive(false);

  _harness.Step();
  test::TempDir dir;
  // Going through a file tests the PNG path as well: a flip or channel swap in saving or loading
  // would fail the samples below.
  ASSERT_TRUE(_harness.Renderer()->SaveScreenshot(dir.Path() / "frame.png"));
  const auto frame = Texture2D::LoadPNG(dir.Path() / "frame.png");
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Width(), 1280);
  ASSERT_EQ(frame->Height(), 720);

  // Half the tint plus half the background: (0.1, 0.7, 0.3), opaque because the background is.
  const Color halfGreen{kBackground.r * 0.5f, 0.5f + kBackground.g * 0.5f, kBackground.b * 0.5f, 1.f};
  struct Case {
    const char* what;
    float x, y;
    Color expected;
  };
  const Case cases[] = {
      {"tinted sprite", -4, 2, kRed},
      {"tinted sprite's edge, inside", -4.45f, 2.45f, kRed},
      {"just outside the tinted sprite", -4.55f, 2.f, kBackground},
      {"placeholder for missing art", 0, 2, engine::PlaceholderArt::ColorFor("Art/Missing/Tree")},
      {"half-transparent tint", 4, 2, halfGreen},
      {"higher order in layer on top", -4, -2, kBlue},
      {"higher sorting layer on top", 0, -2, kMagenta},
      {"flipped sprite, left part", 3.25f, -1.5f, kGreen},
      {"flipped sprite, right part", 3.75f, -1.5f, kRed},
      {"right of the mirrored pivot", 4.5f, -1.5f, kBackground},
      {"turned bar, above its pivot", -2, -0.5f, kYellow},
      {"where the bar would lie unturned", -1.f, -2.f, kBackground},
      {"where a clockwise turn would put it", -2, -3.f, kBackground},
      {"disabled and inactive renderers", 2, 0, kBackground},
      {"background", 6, 3, kBackground},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(At(*frame, c.x, c.y), c.expected)) << c.what;
}

TEST_F(RenderTest, ARenderersOwnMaterialIsBakedAgainWhenItOrItsMaskChanges) {
  // The mask marks the upper half for the first tint and the lower half for
  // the second one.
  auto mask = Texture2D::Create(100, 100);
  // Red in the mask selects the first tint and green the second; a pixel with neither keeps the
  // sprite's own colour, as the cleared mask shows further down.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) mask->SetPixel(x, y, y >= 50 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
  mask->Apply();
  auto shared = Material::Create(std::string(Material::kMaskTintShader));
  shared->SetTexture(Material::kMaskProperty, mask);
  shared->SetColor(Material::kTintColor1Property, kRed);
  shared->SetColor(Material::kTintColor2Property, kBlue);

  const auto white = Sprite::Create(Solid(100, 100, kWhite));
  // Two renderers share one material so that a change leaking out of one's private copy would show
  // on the other.
  SpriteRenderer* own = Place(white, {-2, 0});
  SpriteRenderer* other = Place(white, {2, 0});
  own->SetSharedMaterial(shared);
  other->SetSharedMaterial(shared);

  // Each call draws a new frame first; reading the screen without a Step would give the picture
  // from before the change.
  auto frame = [&] {
    _harness.Step();
    return _harness.Renderer()->ReadScreen();
  };
  auto shot = frame();
  EXPECT_TRUE(Near(At(*shot, -2, 0.25f), kRed)) << "upper half, first tint";
  EXPECT_TRUE(Near(At(*shot, -2, -0.25f), kBlue)) << "lower half, second tint";

  // GetMaterial gives the renderer its own copy of the shared material, and later calls return
  // that same one. The reference is not used after SetSharedMaterial below replaces the copy.
  const std::shared_ptr<Material>& copy = own->GetMaterial();
  EXPECT_NE(copy, shared);
  EXPECT_EQ(own->GetMaterial(), copy) << "one copy per renderer";
  copy->SetColor(Material::kTintColor1Property, kGreen);
  // The material's colour multiplies the tinted result, so its alpha of 0.5 blends the green half
  // over the background to (0.1, 0.7, 0.3).
  copy->SetColor(Material::kColorProperty, {1, 1, 1, 0.5f});
  shot = frame();
  const Color greenOverBackground{kBackground.r * 0.5f, 0.5f + kBackground.g * 0.5f, kBackground.b * 0.5f, 1};
  EXPECT_TRUE(Near(At(*shot, -2, 0.25f), greenOverBackground)) << "the copy's new tint and colour";
  EXPECT_TRUE(Near(At(*shot, 2, 0.25f), kRed)) << "the other renderer keeps the shared material";
  EXPECT_TRUE(Near(shared->GetColor(Material::kTintColor1Property), kRed));
  // Having a private copy does not change which shared material the renderer reports.
  EXPECT_EQ(own->SharedMaterial(), shared);

  // Changing the mask's pixels shows after Apply, not before.
  for (int y = 50; y < 100; ++y)
    for (int x = 0; x < 100; ++x) mask->SetPixel(x, y, kClear);
  // The mask has been edited in memory only, so this frame must still show the earlier tint.
  shot = frame();
  EXPECT_TRUE(Near(At(*shot, 2, 0.25f), kRed)) << "not applied yet";
  // Apply is what tells the renderer that its baked picture is out of date; the material itself
  // has not changed.
  mask->Apply();
  shot = frame();
  EXPECT_TRUE(Near(At(*shot, 2, 0.25f), kWhite)) << "unmasked pixels keep their colour";
  EXPECT_TRUE(Near(At(*shot, 2, -0.25f), kBlue));

  // Assigning a shared material drops the private copy with its green tint and half alpha, so
  // plain white returns.
  own->SetSharedMaterial(Material::Default());
  shot = frame();
  EXPECT_TRUE(Near(At(*shot, -2, 0.25f), kWhite)) << "a new shared material replaces the copy";
}

// 100 x 100 pixels in four quarters: lower row red | green, upper row
// blue | yellow, so turns and mirrors show which way they went.
std::shared_ptr<Sprite> Quarters() {
  auto texture = Texture2D::Create(100, 100);
  // Drawn unturned at the origin, a sample at world (0.25, 0.25) shows texture pixel (75, 75),
  // yellow.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow));
  texture->Apply();
  return Sprite::Create(texture);
}

TEST_F(RenderTest, TurnedMirroredScaledAndTintedSpritesShowTheirPixelsWhereTheTransformPutsThem) {
  // Each case draws the quarters sprite alone at the origin (pivot at its
  // centre) and samples world points; the expected colour follows from
  // mirroring, scaling and turning the sprite's own quarters.
  struct Sample {
    float x, y;
    Color expected;
  };
  struct Case {
    const char* what;
    float degrees;
    Vector3 scale;
    bool flipX, flipY;
    Color tint;
    std::vector<Sample> samples;
  };
  const float c30 = std::cos(30.f * 3.14159265f / 180.f), s30 = std::sin(30.f * 3.14159265f / 180.f);
  // (x, y) of the sprite turned 30 degrees counter-clockwise.
  auto turned = [&](float x, float y) { return std::pair{x * c30 - y * s30, x * s30 + y * c30}; };
  // (0.25, 0.25) lands at about (0.09, 0.34), still inside the yellow quarter after the turn.
  const auto [yellowX, yellowY] = turned(0.25f, 0.25f);
  const auto [greenX, greenY] = turned(0.25f, -0.25f);
  const auto [cornerX, cornerY] = turned(0.45f, 0.45f);  // beyond the unturned square's top
  // About (0.485, 0.28): inside the unturned square, whose edge is at 0.5, but outside the turned
  // one. It shows background only if the turn really happened.
  const auto [outX, outY] = turned(0.56f, 0.f);
  const auto [seamX, seamY] = turned(0.2f, -0.2f);  // on the diagonal between the quad's two triangles
  // Comes to (0.1, 0.2, 0.8). The samples using it negate the green point, which is the turned
  // (-0.25, 0.25) in the blue quarter.
  const Color halfBlueOverBackground{kBackground.r * 0.5f, kBackground.g * 0.5f, 0.5f + kBackground.b * 0.5f, 1.f};
  // The flip comes before the turn. In the quarter-turn case the other order would show yellow at
  // (0.25, 0.25) where red is expected. At twice the size the sprite reaches 1 unit from its
  // centre, so 0.75 samples the source at 0.375 and 1.05 is just outside.
  const Case cases[] = {
      {"turned 30 degrees",
       30.f,
       {1, 1, 1},
       false,
       false,
       kWhite,
       {{yellowX, yellowY, kYellow}, {greenX, greenY, kGreen}, {cornerX, cornerY, kYellow}, {outX, outY, kBackground}}},
      {"mirrored across, then a quarter turn",
       90.f,
       {1, 1, 1},
       true,
       false,
       kWhite,
       // (0.25, 0.25) turned back is (0.25, -0.25), mirrored (-0.25, -0.25): red.
       {{0.25f, 0.25f, kRed}, {-0.25f, 0.25f, kBlue}, {-0.25f, -0.25f, kYellow}}},
      {"mirrored upside down", 0.f, {1, 1, 1}, false, true, kWhite, {{0.25f, 0.25f, kGreen}, {-0.25f, -0.25f, kBlue}}},
      {"a negative scale mirrors like a flip",
       0.f,
       {-1, 1, 1},
       false,
       false,
       kWhite,
       {{0.25f, 0.25f, kBlue}, {-0.25f, -0.25f, kGreen}}},
      {"twice the size, tinted",
       0.f,
       {2, 2, 1},
       false,
       false,
       {0.5f, 0.5f, 0.5f, 1.f},
       {{0.75f, 0.75f, {0.5f, 0.5f, 0.f, 1.f}}, {-0.75f, -0.75f, {0.5f, 0.f, 0.f, 1.f}}, {1.05f, 0.f, kBackground}}},
      {"turned and half transparent: blended once, also along the halves' seam",
       30.f,
       {1, 1, 1},
       false,
       false,
       {1.f, 1.f, 1.f, 0.5f},
       {{-yellowX, -yellowY, {kBackground.r * 0.5f + 0.5f, kBackground.g * 0.5f, kBackground.b * 0.5f, 1.f}},
        {-greenX, -greenY, halfBlueOverBackground},
        {seamX, seamY, {kBackground.r * 0.5f, kBackground.g * 0.5f + 0.5f, kBackground.b * 0.5f, 1.f}}}},
  };
  const auto sprite = Quarters();
  for (const Case& c : cases) {
    SpriteRenderer* r = Place(sprite, {0, 0}, c.tint);
    // The rotation, scale and flips are set separately, in no particular order: the renderer
    // combines them when the frame is drawn.
    r->GetTransform().SetLocalRotationZ(c.degrees);
    r->GetTransform().SetLocalScale(c.scale);
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    _harness.Step();
    const auto frame = _harness.Renderer()->ReadScreen();
    for (const Sample& sample : c.samples)
      EXPECT_TRUE(Near(At(*frame, sample.x, sample.y), sample.expected))
          << c.what << " at (" << sample.x << ", " << sample.y << ")";
    // The sprite would otherwise stay at the origin and be drawn together with the next case's.
    r->SetEnabled(false);
  }
}

TEST_F(RenderTest, AHalfTransparentTurnedSpriteBlendsEachPixelOnce) {
  // Two triangles per sprite: a pixel on their shared edge drawn by both, or
  // by neither, would show as a line across the sprite.
  SpriteRenderer* r = Place(Sprite::Create(Solid(200, 200, kWhite)), {0, 0}, {1, 0, 0, 0.5f});
  // An odd angle makes the shared edge cross pixels at uneven positions, where rounding mistakes
  // show.
  r->GetTransform().SetLocalRotationZ(17.f);
  _harness.Step();
  const auto frame = _harness.Renderer()->ReadScreen();
  // One blend gives (0.6, 0.2, 0.3). A second would give (0.8, 0.1, 0.15) and none the plain
  // background, both far outside the tolerance.
  const Color once{0.5f + kBackground.r * 0.5f, kBackground.g * 0.5f, kBackground.b * 0.5f, 1.f};
  int wrong = 0;
  // The window reaches 0.6 units each way, so its corners are about 0.85 from the centre. The
  // sprite's sides are 1 unit away at any angle, so all 121 x 121 pixels must be covered.
  for (int y = 360 - 60; y <= 360 + 60; ++y)
    for (int x = 640 - 60; x <= 640 + 60; ++x) wrong += !Near(frame->GetPixel(x, y), once);
  EXPECT_EQ(wrong, 0) << "pixels inside the sprite not blended exactly once";
}

// Queues one quad per entry with the given key, like a skeleton's attachments.
class QuadHook : public engine::RenderHook {
 public:
  // toWorld maps the unit square, from (0, 0) to (1, 1), into the world; the texture's size does
  // not affect how large the quad is drawn.
  struct Quad {
    std::shared_ptr<Texture2D> texture;
    engine::Affine2D toWorld;
    Color tint;
    engine::DrawKey key;
  };
  std::vector<Quad> quads;
  // Runs before the camera's sorted drawing, so these quads are ordered together with the sprites
  // by their keys.
  void SubmitWithCamera(engine::Renderer& renderer, Camera&) override {
    for (const Quad& q : quads)
      renderer.SubmitQuad(q.texture, {0, 0, float(q.texture->Width()), float(q.texture->Height())}, q.toWorld,
                          q.tint, q.key);
  }
  // Scaled by 20, the unit square would cover world 0 to 20 on both axes, so accepting this quad
  // would turn the sample at (3, 3) red.
  void DrawWithCamera(engine::Renderer& renderer, Camera&) override {
    // Too late: the camera's sorted drawing is done.
    if (!quads.empty()) renderer.SubmitQuad(quads[0].texture, {0, 0, 1, 1}, engine::Affine2D::Scaling(20.f), kRed, {});
  }
};

TEST_F(RenderTest, BatchedAndSubmittedDrawsKeepTheSortingOrderAcrossTextures) {
  // Five overlapping strips, each 1 wide and 0.4 further right, in sorting
  // order: textures A, B, A, a submitted quad of B, then A again. Grouping
  // by texture would put a later strip under an earlier one.
  const auto a = Sprite::Create(Solid(100, 100, kWhite));
  // Same picture as the first, but a separate texture, so the draws cannot all be merged into one
  // group.
  const auto b = Sprite::Create(Solid(100, 100, kWhite));
  auto strip = [&](const std::shared_ptr<Sprite>& sprite, float x, Color tint, int order) {
    SpriteRenderer* r = Place(sprite, {x, 0}, tint);
    r->SetSortingOrder(order);
    r->GetTransform().SetLocalRotationZ(360.f);  // a turn, so it goes through the batch
    return r;
  };
  // Order 3 is left free for the hook's quad, which has to land between sprites already in the
  // list.
  strip(a, -0.8f, kRed, 0);
  strip(b, -0.4f, kGreen, 1);
  strip(a, 0.0f, kBlue, 2);
  strip(a, 0.8f, kCyan, 4);
  QuadHook hook;
  // The unit square scaled to a 1 x 1 strip centred at (0.4, 0), between orders 2 and 4.
  hook.quads.push_back({b->Texture(), engine::Affine2D::Translation({-0.1f, -0.5f}), kYellow, {0, 3, 0.f, 0}});
  // Same sorting layer and order as the cyan strip but farther away: under it.
  hook.quads.push_back(
      {a->Texture(), engine::Affine2D::Translation({1.2f, -0.5f}), kMagenta, {0, 4, 5.f, engine::NextDrawSequence()}});
  // The renderer is given a pointer to a local object, so the hook must be removed before this
  // function returns.
  engine::Renderer::AddHook(&hook);
  _harness.Step();
  engine::Renderer::RemoveHook(&hook);
  const auto frame = _harness.Renderer()->ReadScreen();

  struct Case {
    float x;
    Color expected;
  };
  // Each sample lies where its strip is the topmost one. At 0.5 blue, yellow and cyan all meet,
  // and cyan has the highest order; at 1.25 cyan and magenta overlap with equal orders, so
  // distance decides.
  const Case cases[] = {
      {-1.2f, kRed}, {-0.6f, kGreen}, {-0.2f, kBlue},    {0.2f, kYellow},
      {0.5f, kCyan}, {1.25f, kCyan},  {1.8f, kMagenta}, {2.3f, kBackground},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(At(*frame, c.x, 0.f), c.expected)) << "at x " << c.x;
  EXPECT_TRUE(Near(At(*frame, 3.f, 3.f), kBackground)) << "a quad submitted after the camera drew is dropped";
}

TEST_F(RenderTest, ARenderTargetReadBackGivesWhatItsCameraDrew) {
  // A portrait-style camera: 64 x 48 target, 100 pixels per unit, clear
  // background, only layer 8, far from the main camera's view.
  const auto target = RenderTexture::Create(64, 48);
  GameObject* portraitObject = GameObject::Create("Portrait Camera");
  portraitObject->GetTransform().SetPosition({100, 0, -10});
  auto* portrait = portraitObject->AddComponent<Camera>();
  // Half of 0.48 units: 48 pixels of target height over 0.48 units keeps 100 pixels per unit.
  portrait->SetOrthographicSize(0.24f);
  portrait->SetBackgroundColor(kClear);
  // Bit 8 alone lets this camera see layer 8 and nothing else; the main camera gets the
  // complement, so no layer is seen by both.
  portrait->SetCullingMask(1u << 8);
  portrait->SetTargetTexture(target);
  // With a target set, the aspect comes from the target and not from the 1280 x 720 screen.
  EXPECT_FLOAT_EQ(portrait->Aspect(), 64.f / 48.f);
  // The main camera looks at the same place but does not see layer 8.
  _camera->GetTransform().SetPosition({100, 0, -10});
  _camera->SetCullingMask(~(1u << 8));

  // 20 x 20 pixels, centred in the upper-left quadrant: target pixel (16, 36).
  SpriteRenderer* sprite = Place(Sprite::Create(Solid(20, 20, kRed)), {100 - 0.16f, 0.12f});
  // The layer has to be set before Step, as culling compares it with each camera's mask when the
  // frame is drawn.
  sprite->GetGameObject()->SetLayer(8);
  _harness.Step();

  // The capture sequence callers use: remember, switch, read, apply, restore.
  const std::shared_ptr<RenderTexture> previous = RenderTexture::Active();
  // Texture2D::ReadPixels takes its source from this global setting, so the previous target is put
  // back once both reads are done.
  RenderTexture::SetActive(target);
  auto whole = Texture2D::Create(target->Width(), target->Height());
  ASSERT_TRUE(whole->ReadPixels({0, 0, target->Width(), target->Height()}, 0, 0));
  whole->Apply();
  // Partly left of the target: what exists lands where it would have.
  auto part = Texture2D::Create(16, 12);
  // The source starts at target (-4, 30), so target (6, 36), the sprite's left edge, arrives at
  // (10, 6). Columns 0 to 3 have no source pixels.
  ASSERT_TRUE(part->ReadPixels({-4, 30, 16, 12}, 0, 0));
  RenderTexture::SetActive(previous);

  struct Case {
    const char* what;
    int x, y;
    Color expected;
  };
  // The two clear samples are the sprite's position mirrored in each direction: 48 - 36 = 12 down
  // and 64 - 16 = 48 across.
  const Case cases[] = {
      {"the sprite", 16, 36, kRed},
      {"below it (a flipped read-back would put it here)", 16, 12, kClear},
      {"the other side", 48, 36, kClear},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(whole->GetPixel(c.x, c.y), c.expected)) << c.what;
  EXPECT_TRUE(Near(part->GetPixel(10, 6), kRed)) << "the sprite's left edge, target x 6";
  EXPECT_TRUE(Near(part->GetPixel(9, 6), kClear));
  // Reads the target directly, after the active one has been restored.
  const auto copy = target->ReadPixels();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(Near(copy->GetPixel(16, 36), kRed));

  const auto screen = _harness.Renderer()->ReadScreen();
  // The main camera is centred on x 100 now, so the sprite would lie 16 pixels left of and 12
  // above the screen's centre.
  EXPECT_TRUE(Near(screen->GetPixel(640 - 16, 360 + 12), kBackground)) << "culled from the main camera";
}

TEST_F(RenderTest, CamerasMapWorldToScreenAndFollowTheScreensAspect) {
  _camera->GetTransform().SetPosition({1, 2, -10});
  _camera->SetOrthographicSize(3.f);
  EXPECT_EQ(engine::Screen::Width(), 1280);
  EXPECT_FLOAT_EQ(_camera->Aspect(), 1280.f / 720.f);
  // Half the visible height times the aspect, about 5.33 units.
  const float halfWidth = 3.f * 1280.f / 720.f;
  struct Case {
    Vector3 world, screen;
  };
  // Screen z is the distance from the camera along z: world z 5 seen from -10 gives 15. A height
  // of 3.5 is 1.5 above the centre, half of the half-height 3, hence 360 + 180 = 540.
  const Case cases[] = {
      {{1, 2, 0}, {640, 360, 10}},
      {{1 + halfWidth, 5, 0}, {1280, 720, 10}},
      {{1 - halfWidth, -1, 5}, {0, 0, 15}},
      {{1, 3.5f, -10}, {640, 540, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 s = _camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-5f);
    // The inverse is given the expected screen point, not the computed one, so an error in one
    // direction cannot cancel out in the other. The depth in z is what recovers world z.
    const Vector3 w = _camera->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f);
    EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    EXPECT_NEAR(w.z, c.world.z, 1e-5f);
  }
  // The viewport runs from 0 to 1, so halfway between the centre and the right edge is 0.75.
  const Vector3 viewport = _camera->WorldToViewportPoint({1 + halfWidth / 2, 2, 0});
  EXPECT_NEAR(viewport.x, 0.75f, 1e-5f);
  EXPECT_NEAR(viewport.y, 0.5f, 1e-5f);

  EXPECT_EQ(Camera::Main(), _camera);
  _camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr) << "a disabled camera is not the main one";
}

TEST(RenderAspectTest, AnotherScreenSizeChangesTheVisibleWidthNotHeight) {
  test::HeadlessHarness::Options options;
  options.renderer = true;
  options.renderWidth = 800;
  options.renderHeight = 600;
  test::HeadlessHarness harness(options);
  auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
  camera->SetOrthographicSize(3.f);
  EXPECT_FLOAT_EQ(camera->Aspect(), 4.f / 3.f);
  // The upper-right pixel corner is 3 units up and 3 x 4/3 = 4 across. A fixed width would have
  // changed the height instead.
  EXPECT_NEAR(camera->ScreenToWorldPoint({800, 600, 0}).x, 4.f, 1e-5f);
  EXPECT_NEAR(camera->ScreenToWorldPoint({800, 600, 0}).y, 3.f, 1e-5f);
}

TEST(TextureTest, FloatPixelsSurviveAPngRoundTrip) {
  // This test has no fixture to clear the log, and it later expects that no error was reported.
  engine::Console::Clear();
  auto texture = Texture2D::Create(3, 2);
  // Rows run from the bottom up, so pixel (0, 1) is entry 3, the first of the second row.
  const std::vector<Color> pixels = {
      {1, 0, 0, 1},   {0, 1, 0, 0.5f}, {0, 0, 1, 0},  // bottom row
      {0.2f, 0.4f, 0.6f, 0.8f}, {1, 1, 1, 1}, {0, 0, 0, 1},
  };
  texture->SetPixels(pixels);
  texture->SetPixel(7, 0, kRed);  // outside: ignored
  EXPECT_TRUE(Near(texture->GetPixel(0, 1), {0.2f, 0.4f, 0.6f, 0.8f})) << "(0, 0) is the lower-left corner";
  // Alpha is limited to 1 when the pixel is stored, so doubling it needs no clamping by the
  // caller.
  texture->SetPixel(2, 1, {0.5f, 0.5f, 0.5f, 1.6f});  // an alpha doubled past full
  EXPECT_TRUE(Near(texture->GetPixel(2, 1), {0.5f, 0.5f, 0.5f, 1}));

  test::TempDir dir;
  ASSERT_TRUE(texture->SavePNG(dir.Path() / "t.png"));
  const auto fromFile = Texture2D::LoadPNG(dir.Path() / "t.png");
  ASSERT_TRUE(fromFile);
  // Starts at 2 x 2 on purpose: LoadImage has to replace the size as well as the pixels.
  auto fromBytes = Texture2D::Create(2, 2);
  ASSERT_TRUE(fromBytes->LoadImage(texture->EncodeToPNG()));
  for (const auto& loaded : {fromFile, fromBytes}) {
    ASSERT_EQ(loaded->Width(), 3);
    ASSERT_EQ(loaded->Height(), 2);
    const std::vector<Color> expected = texture->GetPixels();
    const std::vector<Color> actual = loaded->GetPixels();
    // The fully transparent blue pixel must keep its blue, which would be lost if colours were
    // multiplied by alpha on the way to the file.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Near(actual[i], expected[i])) << "pixel " << i;
  }
  EXPECT_FALSE(engine::Console::Contains(engine::ConsoleLevel::Error, ""));

  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  EXPECT_FALSE(fromBytes->LoadImage(garbage));
  EXPECT_EQ(fromBytes->Width(), 3) << "a failed load keeps the texture";
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "could not be decoded"));
  EXPECT_FALSE(Texture2D::LoadPNG(dir.Path() / "missing.png"));
}

TEST(RenderResourcesTest, SpritesLoadByPathAndMissingOnesCanStandIn) {
  test::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "Art");
  ASSERT_TRUE(Solid(40, 20, kRed)->SavePNG(assets.Path() / "Art" / "red.png"));
  // A folder with a picture's name counts as missing art, whereas bad.png below exists as a file
  // and fails in decoding.
  std::filesystem::create_directories(assets.Path() / "Art" / "broken.png");  // not a file
  {
    std::FILE* f = std::fopen((assets.Path() / "Art" / "bad.png").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
  }
  test::HeadlessHarness::Options options;
  // The asset folder is given when the engine starts, so paths such as "Art/red" are looked up
  // inside it, without the extension.
  options.assetsDir = assets.Path();
  test::HeadlessHarness harness(options);
  engine::Resources& resources = engine::Assets();
  // The check that missing art logs nothing looks at the whole console, so it has to start empty.
  engine::Console::Clear();

  const auto red = engine::LoadSprite(resources, "Art/red");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->TextureRect(), (engine::Rect{0, 0, 40, 20}));
  EXPECT_FLOAT_EQ(red->WorldSize().x, 0.4f);
  EXPECT_EQ(engine::LoadSprite(resources, "Art/red"), red) << "cached";
  EXPECT_EQ(engine::LoadTexture(resources, "Art/red"), red->Texture());

  EXPECT_FALSE(engine::LoadSprite(resources, "Art/none"));
  EXPECT_FALSE(engine::LoadSprite(resources, "Art/broken"));
  EXPECT_TRUE(engine::Console::Entries().empty()) << "missing art is not an error";
  EXPECT_FALSE(engine::LoadSprite(resources, "Art/bad"));
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "could not be decoded"));
  engine::Console::Clear();
  // A path that climbs out of the asset folder is an error and gets no placeholder, unlike art
  // that is merely absent.
  EXPECT_FALSE(engine::LoadSpriteOrPlaceholder(resources, "../Art/red"));
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "refused"));

  // The placeholder is kept and returned again for the same path, yet LoadSprite goes on reporting
  // the art as missing.
  const auto stand = engine::LoadSpriteOrPlaceholder(resources, "Art/none");
  ASSERT_TRUE(stand);
  EXPECT_TRUE(stand->IsPlaceholder());
  EXPECT_EQ(engine::LoadSpriteOrPlaceholder(resources, "Art/none"), stand);
  EXPECT_FALSE(engine::LoadSprite(resources, "Art/none")) << "the stand-in never hides that the art is missing";
  EXPECT_FALSE(engine::LoadSpriteOrPlaceholder(resources, "Art/red")->IsPlaceholder());
  // The colour depends on the path, which lets different missing pictures be told apart on screen.
  EXPECT_NE(engine::PlaceholderArt::ColorFor("Art/none"), engine::PlaceholderArt::ColorFor("Art/other"));

  // Unloading what nothing holds keeps `red` (held here) and drops the rest.
  const std::uint64_t standTexture = stand->Texture()->Id();
  const std::uint64_t redTexture = red->Texture()->Id();
  engine::LoadSprite(resources, "Art/red");
  // Both red and stand are held by local variables here, so neither counts as unused and both keep
  // their ids.
  engine::UnloadUnusedArt(resources);
  EXPECT_EQ(engine::LoadSprite(resources, "Art/red")->Texture()->Id(), redTexture);
  EXPECT_EQ(engine::LoadSpriteOrPlaceholder(resources, "Art/none")->Texture()->Id(), standTexture) << "still held";
  // Unloading by name drops the cache entry even though red still holds the sprite, so the next
  // load creates a new texture with another id.
  engine::UnloadArt(resources, "Art/red");
  EXPECT_NE(engine::LoadSprite(resources, "Art/red")->Texture()->Id(), redTexture) << "decoded again";
}

}  // namespace
