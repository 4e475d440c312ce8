/*
 * Exercises the UI layer from layout arithmetic through rendered pixels to pointer events, all in
 * a headless harness. Scenes are built from rectangles at known pixel positions; stepping the
 * harness renders them or delivers the input fed before it, and the checks compare rectangles,
 * sampled pixels or callback logs with expected values. Overlapping shapes serve both drawing and
 * hit tests, since what shows on top should also take the pointer. The recorder components append
 * to a log owned by the test, so the order of callbacks across objects can be checked.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/core/input.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/ui_event_handlers.h"
#include "support/headless_harness.h"
#include "support/ui_scene.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Label;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using test::Near;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.f};

::testing::AssertionResult RectNear(engine::Rect actual, engine::Rect expected) {
  // A thousandth of a pixel absorbs float rounding but still catches a misplaced edge.
  auto close = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  if (close(actual.x, expected.x) && close(actual.y, expected.y) && close(actual.width, expected.width) &&
      close(actual.height, expected.height))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << ")";
}

// The shared UI scene, with a full-screen backdrop on demand.
class UiTest : public test::UiSceneTest {
 protected:
  // Call this before adding other elements to the root: later siblings are drawn over earlier
  // ones, so a backdrop made last would hide them.
  Image* Background() { return Solid(Root(), "Background", 0, 0, 1280, 720, kBackground); }
};

// ---- layout ----

TEST_F(UiTest, RectTransformsPlaceElementsByAnchorsPivotAndSize) {
  GameObject* root = _canvas->GetGameObject();
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    engine::Rect expected;  // canvas space
  };
  // The canvas is 1280 x 720. With both anchors on one point, sizeDelta is the size itself; with
  // anchors apart, it is added to the span between them. The stretched case is 1280 - 40 = 1240
  // wide, and centring it leaves 20 on each side. The pinned case puts its upper-right pivot at
  // (1270, 710), so its lower-left corner is at (1270 - 100, 710 - 50) = (1170, 660).
  const Case cases[] = {
      {"fixed size at the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"pinned to the upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
      {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
      {"a top bar across the width", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
      {"pivot offsets the anchored point", {.5f, 0}, {.5f, 0}, {0, 0}, {10, 20}, {30, 40}, {650, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    // Each case gets its own child of the canvas root, so no setting carries over to the next.
    auto* rt = GameObject::Create(c.what, root)->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.position);
    EXPECT_TRUE(RectNear(rt->CanvasRect(), c.expected)) << c.what;
  }
}

TEST_F(UiTest, NestedRectsFollowTheirParentAndScaleAroundTheirPivot) {
  GameObject* panel = Element(_canvas->GetGameObject(), "Panel", 100, 100, 400, 200);
  auto* corner = GameObject::Create("Corner", panel)->AddComponent<RectTransform>();
  // The panel's upper-right corner is at (500, 300). With anchor and pivot both there, the
  // 50-pixel child starts at (450, 250).
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetSizeDelta({50, 50});
  EXPECT_TRUE(RectNear(corner->CanvasRect(), {450, 250, 50, 50}));

  // The parent grows: the anchored child keeps to the corner.
  panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
  EXPECT_TRUE(RectNear(corner->CanvasRect(), {650, 350, 50, 50}));

  // Scale turns about the pivot (here the upper-right corner) and is
  // inherited; a move of the transform from outside becomes the anchored
  // position.
  corner->GetTransform().SetLocalScale({2, 2, 1});
  EXPECT_TRUE(RectNear(corner->CanvasRect(), {600, 300, 100, 100}));
  corner->GetTransform().SetLocalScale({1, 1, 1});
  // The shift is made relative to the current local position, because that value depends on the
  // parent's layout while the anchored position counts from the anchor.
  const engine::Vector3 local = corner->GetTransform().LocalPosition();
  corner->GetTransform().SetLocalPosition({local.x - 25, local.y, local.z});
  EXPECT_EQ(corner->AnchoredPosition(), (Vector2{-25, 0}));
  EXPECT_TRUE(RectNear(corner->CanvasRect(), {625, 350, 50, 50}));

  // World positions of overlay elements are screen pixels.
  const engine::Vector3 world = corner->GetTransform().Position();
  EXPECT_NEAR(world.x, 675, 1e-3);
  EXPECT_NEAR(world.y, 400, 1e-3);
}

TEST_F(UiTest, ScaleFactorShrinksTheCanvasAndMagnifiesItsContent) {
  // Width and height both give a ratio of 2 (1280 / 640 and 720 / 360), so the result does not
  // depend on how the second argument weighs them.
  _canvas->SetReferenceResolution({640, 360}, 0.5f);
  EXPECT_FLOAT_EQ(_canvas->ScaleFactor(), 2.f);
  EXPECT_EQ(_canvas->Size(), (Vector2{640, 360}));
  auto* rt = GameObject::Create("Box", _canvas->GetGameObject())->AddComponent<RectTransform>();
  rt->SetSizeDelta({100, 100});
  // CanvasRect stays in the 640 x 360 units of the canvas: 320 - 50 = 270 and 180 - 50 = 130.
  EXPECT_TRUE(RectNear(rt->CanvasRect(), {270, 130, 100, 100}));
  // ScreenCorners returns pixels, so the factor of 2 applies: (270, 130) becomes (540, 260) and
  // the opposite corner (370, 230) becomes (740, 460). Index 0 is the lower-left corner and index
  // 2 the upper-right.
  const auto corners = rt->ScreenCorners();
  EXPECT_EQ(corners[0], (Vector2{540, 260}));
  EXPECT_EQ(corners[2], (Vector2{740, 460}));
}

// ---- drawing ----

TEST_F(UiTest, ARenderedFrameShowsImagesGroupsAndLabelsWhereTheyBelong) {
  GameObject* root = _canvas->GetGameObject();
  Background();
  Solid(root, "Red", 100, 100, 100, 100, kRed);
  // A 2 x 2 texture: lower row red, green; upper row blue, yellow.
  auto quad = engine::Texture2D::Create(2, 2);
  quad->SetPixel(0, 0, kRed);
  quad->SetPixel(1, 0, kGreen);
  quad->SetPixel(0, 1, kBlue);
  quad->SetPixel(1, 1, kYellow);
  // Point filtering keeps each texel a sharp 50 x 50 block when the texture is drawn at 100 x 100.
  // Blending between texels would spoil the exact colours probed below.
  quad->SetFilterMode(engine::FilterMode::Point);
  quad->Apply();
  Solid(root, "Picture", 300, 100, 100, 100, kWhite)->SetSprite(engine::Sprite::Create(quad));
  // The override sprite wins; the image colour tints it.
  Image* overridden = Solid(root, "Overridden", 500, 100, 100, 100, {1, 1, 1, 1});
  overridden->SetSprite(engine::Sprite::Create(quad));
  auto white = engine::Texture2D::Create(1, 1);
  white->SetPixel(0, 0, kWhite);
  white->Apply();
  // The case table probes this image in its upper-left quarter, where the first sprite is blue.
  // Blue tinted green would come out black, so only the white override can give green there.
  overridden->SetOverrideSprite(engine::Sprite::Create(white));
  overridden->SetColor(kGreen);
  // Half-transparent groups, one inside the other.
  GameObject* faded = Element(root, "Faded", 700, 100, 200, 100);
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Solid(faded, "Faded red", 0, 0, 100, 100, kRed);
  // Positions are relative to the parent, so this group starts at x = 700 + 100 = 800 on screen.
  GameObject* inner = Element(faded, "Inner", 100, 0, 100, 100);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Solid(inner, "Twice faded red", 0, 0, 100, 100, kRed);
  // Later siblings cover earlier ones; a disabled image draws nothing.
  Solid(root, "Under", 100, 300, 100, 100, kRed);
  Solid(root, "Over", 150, 300, 100, 100, kBlue);
  Solid(root, "Disabled", 300, 300, 100, 100, kRed)->SetEnabled(false);
  // A bar turned a quarter counter-clockwise about its lower-left pivot:
  // it points up from (1000, 100), reaching left of its pivot.
  Solid(root, "Bar", 1000, 100, 100, 20, kRed)->GetTransform().SetLocalRotationZ(90.f);
  // A label, white on the background.
  auto* label = Element(root, "Label", 500, 300, 300, 60)->AddComponent<Label>();
  label->SetText("Lumora");
  label->SetFontSize(40);
  label->SetColor(kWhite);

  _harness.Step();

  // Ordinary source-over blending. Red at 0.5 over the background (0.2, 0.4, 0.6) gives (0.6, 0.2,
  // 0.3); at 0.25, the product of both groups, it gives (0.4, 0.3, 0.45).
  auto mix = [](Color top, float alpha, Color under) {
    return Color{top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
                 top.b * alpha + under.b * (1 - alpha), 1.f};
  };
  struct Case {
    const char* what;
    int x, y;
    Color expected;
  };
  // The red image covers pixels 100 to 199 on both axes, so 199 must still be red and 201 must
  // not.
  const Case cases[] = {
      {"image colour", 150, 150, kRed},
      {"image's last column and row", 199, 199, kRed},
      {"just outside the image", 201, 150, kBackground},
      {"sprite, lower left", 325, 125, kRed},
      {"sprite, lower right", 375, 125, kGreen},
      {"sprite, upper left", 325, 175, kBlue},
      {"sprite, upper right", 375, 175, kYellow},
      {"override sprite, tinted", 525, 175, kGreen},
      {"group at alpha 0.5", 750, 150, mix(kRed, 0.5f, kBackground)},
      {"nested groups multiply", 850, 150, mix(kRed, 0.25f, kBackground)},
      {"earlier sibling where uncovered", 120, 350, kRed},
      {"later sibling on top", 175, 350, kBlue},
      {"disabled image", 350, 350, kBackground},
      {"turned bar", 990, 150, kRed},
      {"where the bar lay unturned", 1050, 110, kBackground},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected)) << c.what;

  const auto frame = _harness.Renderer()->ReadScreen();
  int inside = 0, outside = 0;
  // The scan goes past the label's rectangle on all four sides, so letters spilling over an edge
  // are counted as outside. Any pixel that differs from the background counts, which includes the
  // soft edges of letters.
  for (int y = 290; y < 370; ++y)
    for (int x = 490; x < 820; ++x) {
      const bool inRect = x >= 500 && x < 800 && y >= 300 && y < 360;
      if (!Near(frame->GetPixel(x, y), kBackground)) (inRect ? inside : outside)++;
    }
  EXPECT_GT(inside, 200) << "the label's letters are drawn inside its rectangle";
  EXPECT_EQ(outside, 0);
}

TEST_F(UiTest, RadialFillShowsTheSweptSectorOnly) {
  struct Case {
    float amount;
    bool clockwise;
    int origin;
    // Whether the centre of each quarter of the dial is covered. The amounts are multiples of a
    // quarter turn, so the sector's edges fall on the seams between quarters and never on a probe.
    bool lowerLeft, upperLeft, upperRight, lowerRight;
  };
  const Case cases[] = {
      // From the bottom, clockwise runs through the left side first.
      {0.25f, true, int(engine::FillOrigin360::Bottom), true, false, false, false},
      {0.5f, true, int(engine::FillOrigin360::Bottom), true, true, false, false},
      {0.75f, true, int(engine::FillOrigin360::Bottom), true, true, true, false},
      {0.25f, false, int(engine::FillOrigin360::Bottom), false, false, false, true},
      {0.25f, true, int(engine::FillOrigin360::Top), false, false, true, false},
      {0.f, true, int(engine::FillOrigin360::Bottom), false, false, false, false},
  };
  Background();
  // The dial spans x 500 to 700 and y 200 to 300, so its centre is (600, 250) and the probes sit
  // 50 pixels across and 25 up or down from it.
  Image* image = Solid(_canvas->GetGameObject(), "Dial", 500, 200, 200, 100, kRed);
  image->SetType(engine::ImageType::Filled);
  image->SetFillMethod(engine::FillMethod::Radial360);
  // One image is reused, so every case sets all three fill values and steps once to redraw before
  // the pixels are read.
  for (const Case& c : cases) {
    image->SetFillAmount(c.amount);
    image->SetFillClockwise(c.clockwise);
    image->SetFillOrigin(c.origin);
    _harness.Step();
    const std::string what = "amount " + std::to_string(c.amount) + (c.clockwise ? " clockwise" : " ccw") +
                             " origin " + std::to_string(c.origin);
    EXPECT_EQ(Near(Pixel(550, 225), kRed), c.lowerLeft) << what << ", lower left";
    EXPECT_EQ(Near(Pixel(550, 275), kRed), c.upperLeft) << what << ", upper left";
    EXPECT_EQ(Near(Pixel(650, 275), kRed), c.upperRight) << what << ", upper right";
    EXPECT_EQ(Near(Pixel(650, 225), kRed), c.lowerRight) << what << ", lower right";
  }
}

TEST_F(UiTest, OverlaysCoverCameraCanvasesAndSortingOrderBeatsCreation) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(kBackground);
  Canvas* cameraCanvas = MakeCanvas("Camera canvas");
  cameraCanvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  cameraCanvas->SetWorldCamera(camera);
  // The order is far higher than that of either overlay, which shows that sorting order does not
  // lift a camera canvas above an overlay.
  cameraCanvas->SetSortingOrder(100);
  Solid(cameraCanvas->GetGameObject(), "Camera red", 100, 100, 200, 100, kRed);
  // The fixture's overlay canvas (order 0) and a later one below it (order -1).
  Solid(_canvas->GetGameObject(), "Overlay blue", 200, 100, 200, 100, kBlue);
  Canvas* lower = MakeCanvas("Lower overlay");
  lower->SetSortingOrder(-1);
  // Across the screen, red covers 100 to 300, blue 200 to 400 and green 350 to 550. The probes at
  // 250 and 375 lie in the two overlaps, the one at 500 in green alone.
  Solid(lower->GetGameObject(), "Lower green", 350, 100, 200, 100, kGreen);

  _harness.Step();
  EXPECT_TRUE(Near(Pixel(150, 150), kRed)) << "camera canvas over its camera's background";
  EXPECT_TRUE(Near(Pixel(250, 150), kBlue)) << "overlay over the camera canvas";
  EXPECT_TRUE(Near(Pixel(375, 150), kBlue)) << "higher sorting order on top";
  EXPECT_TRUE(Near(Pixel(500, 150), kGreen));
  EXPECT_TRUE(Near(Pixel(700, 150), kBackground));

  // The topmost hit follows the same order.
  const auto hits = engine::EventSystem::RaycastAll({260, 150});
  // A fatal check, because the lines below index into the result. Hits come topmost first: blue on
  // the overlay, then red on the camera canvas.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->Name(), "Overlay blue");
  EXPECT_EQ(hits[1].gameObject->Name(), "Camera red");
  EXPECT_EQ(engine::EventSystem::RaycastAll({380, 150})[0].gameObject->Name(), "Overlay blue");
}

TEST_F(UiTest, LabelsRenderUtf8AndKeepTheirTextUntilItChanges) {
  const std::shared_ptr<engine::Font>& font = engine::Font::Default();
  ASSERT_TRUE(font) << "fonts-dejavu-core is installed";
  // Read as bytes, each accented letter would be two glyphs.
  const std::pair<const char*, const char*> letters[] = {{"ä", "a"}, {"Ü", "U"}, {"é", "e"}, {"ç", "c"}};
  for (auto [accented, plain] : letters)
    EXPECT_EQ(font->Measure(accented, 20).x, font->Measure(plain, 20).x) << accented;
  EXPECT_TRUE(font->Render("Grüße, ça va? Übermäßig schön.", 20, 0));

  auto* label = Element(_canvas->GetGameObject(), "Label", 100, 100, 200, 100)->AddComponent<Label>();
  label->SetText("Straße");
  // Several frames with unchanged text must still add up to a single render.
  _harness.Step(3);
  EXPECT_EQ(label->RenderCount(), 1u);
  label->SetColor(kRed);
  _harness.Step();
  EXPECT_EQ(label->RenderCount(), 1u) << "a colour change only tints";
  label->SetText("Gâteau");
  _harness.Step();
  EXPECT_EQ(label->RenderCount(), 2u);
  // Font size, unlike colour, changes the shapes of the letters, so it forces a new render.
  label->SetFontSize(30);
  _harness.Step();
  EXPECT_EQ(label->RenderCount(), 3u);

  // Wrapping at the rectangle's width makes the text taller.
  label->SetText("one two three four five six seven eight");
  // The label is 200 pixels wide, and the text is longer than that on one line, as the last check
  // confirms. The heights are read without a step in between, so they must follow the settings at
  // once. A factor of 1.5 tells several lines from one without relying on exact font metrics.
  const float wrapped = label->PreferredHeight();
  label->SetWrap(false);
  EXPECT_GT(wrapped, label->PreferredHeight() * 1.5f);
  EXPECT_GT(label->PreferredWidth(), 200.f);
}

// ---- events ----

// Writes the pointer events it gets into a shared log as "name:event".
class PressRecorder : public engine::Behaviour,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerClickHandler,
                      public engine::SelectHandler,
                      public engine::DeselectHandler {
 public:
  PressRecorder(std::vector<std::string>* log) : _log(log) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }

 private:
  void Note(const char* what) { _log->push_back(GetGameObject()->Name() + ":" + what); }
  std::vector<std::string>* _log;
};

// Like PressRecorder, it borrows its log, but entries carry no object name because each test here
// has just one such recorder. Drag entries hold the pointer's x, cut to whole pixels, so that a
// test can see which moves were delivered.
class DragRecorder : public engine::Behaviour,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::BeginDragHandler,
                     public engine::DragHandler,
                     public engine::EndDragHandler {
 public:
  DragRecorder(std::vector<std::string>* log) : _log(log) {}
  void OnPointerDown(PointerEventData&) override { _log->push_back("down"); }
  void OnPointerUp(PointerEventData&) override { _log->push_back("up"); }
  void OnBeginDrag(PointerEventData&) override { _log->push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    _log->push_back("drag " + std::to_string(int(e.position.x)));
  }
  void OnEndDrag(PointerEventData&) override { _log->push_back("end"); }

 private:
  std::vector<std::string>* _log;
};

class UiEventTest : public UiTest {
 protected:
  // Builds the button on a solid image, which gives the pointer something to hit. The object is
  // fetched back by name, so siblings under one parent need distinct names. The position is
  // relative to the parent.
  Button* MakeButton(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    Solid(parent, name, x, y, w, h, kWhite);
    auto* button = parent->FindChild(name)->AddComponent<Button>();
    // The name is captured by value because the parameter is a reference that may be gone by the
    // time the button fires.
    button->AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  // Names of the fired buttons in firing order; tests clear it between steps when they want to
  // count afresh.
  std::vector<std::string> clicks;
};

TEST_F(UiEventTest, AClickReachesOnlyTheTopmostButton) {
  GameObject* root = _canvas->GetGameObject();
  MakeButton(root, "Bottom", 100, 100, 200, 100);
  MakeButton(root, "Top", 200, 100, 200, 100);
  Canvas* popup = MakeCanvas("Popup canvas");  // made later, but sorted below
  popup->SetSortingOrder(-5);
  // Hidden spans 100 to 500 and so lies under both other buttons. At 250 all three overlap and Top
  // wins, at 150 Bottom covers Hidden, and only at 450 is Hidden free to be clicked.
  MakeButton(popup->GetGameObject(), "Hidden", 100, 100, 400, 100);
  _harness.Step();

  _harness.Tap({250, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top"}));
  _harness.Tap({150, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Bottom"}));
  _harness.Tap({450, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Bottom", "Hidden"}));
}

TEST_F(UiEventTest, WhatLiesOverAButtonDecidesWhetherItIsClicked) {
  struct Case {
    const char* what;
    bool raycastTarget;
    bool groupBlocks;
    bool reachesButton;
  };
  // Both switches must be on for the cover to block. The last two cases turn off one at a time, so
  // each is shown to be enough by itself.
  const Case cases[] = {
      {"a blocker image stops the click", true, true, false},
      {"an image that is no raycast target lets it through", false, true, true},
      {"a group that does not block raycasts lets it through", true, false, true},
  };
  GameObject* root = _canvas->GetGameObject();
  MakeButton(root, "Button", 100, 100, 200, 100);
  GameObject* cover = Element(root, "Cover", 0, 0, 1280, 720);
  Image* blocker = cover->AddComponent<Image>();
  // Zero alpha leaves nothing to see, yet the first case still expects the click to be stopped:
  // hits depend on the raycast settings, not on visibility.
  blocker->SetColor({0, 0, 0, 0});  // invisible
  CanvasGroup* group = cover->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    clicks.clear();
    blocker->SetRaycastTarget(c.raycastTarget);
    group->SetBlocksRaycasts(c.groupBlocks);
    _harness.Tap({150, 150});
    EXPECT_EQ(clicks.size(), c.reachesButton ? 1u : 0u) << c.what;
    // True even when the cover lets the pointer through, because the button beneath it is then the
    // element that is hit.
    EXPECT_EQ(_events->IsPointerOverUI(), true) << c.what;
  }
  cover->SetActive(false);
  clicks.clear();
  _harness.Tap({150, 150});
  EXPECT_EQ(clicks.size(), 1u) << "an inactive cover is not there";
}

TEST_F(UiEventTest, ADisabledButtonDoesNotFireButStillTakesThePointer) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*disable)(Button*);
  };
  const Case cases[] = {
      {"not interactable", [](Button* b) { b->SetInteractable(false); }},
      {"under a non-interactable group",
       [](Button* b) { b->GetGameObject()->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false); }},
      {"behaviour disabled", [](Button* b) { b->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    GameObject* panel = Element(_canvas->GetGameObject(), c.what, 0, 0, 1280, 720);
    // A second button at the very same place. If the disabled one let the pointer through, this
    // one would fire and its name would turn up in clicks.
    MakeButton(panel, "Under", 100, 100, 200, 100);
    Button* button = MakeButton(panel, "Button", 100, 100, 200, 100);
    c.disable(button);
    clicks.clear();
    _harness.Tap({150, 150});
    EXPECT_TRUE(clicks.empty()) << c.what;
    EXPECT_EQ(_events->CurrentSelected(), nullptr) << c.what << ": not selected either";
    // Code can still fire it; callers that care check first.
    button->Invoke();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Button"})) << c.what;
    // Each panel fills the whole screen, so the old one is removed and a frame is run before the
    // next case builds its own.
    Destroy(panel);
    _harness.Step();
  }
}

TEST_F(UiEventTest, ClickNeedsPressAndReleaseOnTheSameButtonAndSelectsIt) {
  std::vector<std::string> log;
  GameObject* root = _canvas->GetGameObject();
  Button* a = MakeButton(root, "A", 100, 100, 100, 100);
  Button* b = MakeButton(root, "B", 300, 100, 100, 100);
  // The recorders are added after the buttons, and the order of the logged callbacks relies on
  // that.
  a->GetGameObject()->AddComponent<PressRecorder>(&log);
  b->GetGameObject()->AddComponent<PressRecorder>(&log);
  _harness.Step();

  Press({150, 150});
  // The pointer has moved from A to B, so neither button saw both halves of a click. A stays
  // selected, because selection happens on the press.
  Release({350, 150});
  EXPECT_TRUE(clicks.empty());
  // The button (first on the object) selects itself on pointer-down, so the
  // recorder hears the selection before its own pointer-down.
  EXPECT_EQ(log, (std::vector<std::string>{"A:select", "A:down", "A:up"})) << "pointer-up goes to the pressed object";
  EXPECT_EQ(_events->CurrentSelected(), a->GetGameObject());

  log.clear();
  _harness.Tap({350, 150});
  EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
  // The old selection is told before the new one, and the click comes after the pointer-up.
  EXPECT_EQ(log, (std::vector<std::string>{"A:deselect", "B:select", "B:down", "B:up", "B:click"}));

  log.clear();
  _harness.Tap({700, 500});  // empty space
  EXPECT_EQ(_events->CurrentSelected(), nullptr);
  // A press on nothing clears the selection, and since no object was hit, deselect is the only
  // callback.
  EXPECT_EQ(log, (std::vector<std::string>{"B:deselect"}));
  EXPECT_FALSE(_events->IsPointerOverUI());

  log.clear();
  _events->SetSelected(a->GetGameObject());
  // There is no step between the call and this check, so the notification has to be immediate.
  EXPECT_EQ(log, (std::vector<std::string>{"A:select"})) << "selection from code notifies too";
}

TEST_F(UiEventTest, ADragDeliversBeginDragAndEndInOrderFromMouseOrTouch) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    // Declared inside the loop, so each input kind starts with an empty log. The recorder points
    // to it, so the handle is destroyed and a frame run before the log goes out of scope.
    std::vector<std::string> log;
    GameObject* handle = Solid(_canvas->GetGameObject(), "Handle", 100, 100, 100, 100, kWhite)->GetGameObject();
    handle->AddComponent<DragRecorder>(&log);
    _harness.Step();
    // Feeds one pointer state and runs one frame for it, so each call is a separate event. Touch
    // takes its state from the phase and ignores button; the mouse does the reverse.
    auto feed = [&](engine::TouchPhase phase, float x, bool button) {
      auto& input = engine::CurrentInput();
      if (touch) {
        input.FeedTouch(0, phase, {x, 150});
      } else {
        input.FeedMousePosition({x, 150});
        input.FeedMouseButton(0, button);
      }
      _harness.Step();
    };
    feed(engine::TouchPhase::Began, 150, true);
    feed(engine::TouchPhase::Moved, 155, true);  // within the threshold: no drag yet
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    // Now 20 pixels from the press, which passes the threshold: the begin and the first drag
    // arrive in the same frame, and the drag reports the current position, not the one where the
    // press began.
    feed(engine::TouchPhase::Moved, 170, true);
    feed(engine::TouchPhase::Moved, 400, true);  // off the handle: the drag goes on
    // The position is the same as in the last move, so no further drag is logged; the pointer-up
    // comes before the end of the drag.
    feed(engine::TouchPhase::Ended, 400, false);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag 170", "drag 400", "up", "end"}));
    Destroy(handle);
    _harness.Step();
  }
}

TEST_F(UiEventTest, DraggingTheContainerOfAButtonTakesTheClickAway) {
  std::vector<std::string> log;
  GameObject* list = Solid(_canvas->GetGameObject(), "List", 100, 100, 400, 400, kWhite)->GetGameObject();
  list->AddComponent<DragRecorder>(&log);
  // The entry lies along the lower edge of the list, at y 100 to 200 on screen, so the press at
  // (150, 150) hits the button and not the list itself.
  Button* button = MakeButton(list, "Entry", 0, 0, 400, 100);
  _harness.Step();

  Press({150, 150});
  EXPECT_TRUE(button->IsPressed());
  MoveTo({150, 250});
  EXPECT_FALSE(button->IsPressed()) << "the button is released when the drag begins";
  // The pointer returns to the button before the release. Press and release are thus on the same
  // button, and only the drag in between can have cancelled the click.
  Release({150, 150});
  EXPECT_TRUE(clicks.empty());
  // The press went to the button, so the list logs no down or up, although it handles both. The
  // move was vertical, which is why the logged x is still 150.
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag 150", "end"}));
}

}  // namespace
