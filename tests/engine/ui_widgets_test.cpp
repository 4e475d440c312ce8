#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/render/font.h"
#include "engine/ui/image.h"
#include "engine/core/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/render/texture_2d.h"
#include "engine/core/utf16.h"
#include "support/headless_harness.h"
#include "support/ui_scene.h"

namespace {

using engine::Canvas;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::InputField;
using engine::Label;
using engine::RectTransform;
using engine::Vector2;
using test::Near;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.f};

// The shared UI scene, with stretched children and typing.
class UiWidgetsTest : public test::UiSceneTest {
 protected:
  // A child stretched over its parent's whole rectangle.
  static RectTransform* Stretched(GameObject* parent, const std::string& name) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
  }

  void Type(const std::string& text) {
    engine::CurrentInput().FeedText(text);
    _harness.Step();
  }
  void Key(engine::TextKey key) {
    engine::CurrentInput().FeedTextKey(key);
    _harness.Step();
  }
};

// ---- event timing ----

// Notes in its update whether the button was clicked in this same frame.
class ClickWatcher : public engine::Behaviour {
 public:
  std::uint64_t clickedFrame = 0;
  std::uint64_t seenInFrame = 0;
  void OnUpdate() override {
    if (clickedFrame && !seenInFrame) seenInFrame = engine::Time::FrameCount();
  }
};

TEST_F(UiWidgetsTest, PointerEventsComeBeforeEveryUpdateWhateverTheCreationOrder) {
  // Made before the event system of a second scene: its update would run
  // before that event system's own in the same frame.
  auto* watcher = GameObject::Create("Watcher")->AddComponent<ClickWatcher>();
  Destroy(_events->GetGameObject());
  _events = GameObject::Create("Later event system")->AddComponent<engine::EventSystem>();
  Solid(Root(), "Button", 100, 100, 100, 100, kWhite);
  auto* button = Root()->FindChild("Button")->AddComponent<engine::Button>();
  button->AddListener([watcher] { watcher->clickedFrame = engine::Time::FrameCount(); });
  _harness.Step();

  _harness.Tap({150, 150});
  ASSERT_NE(watcher->clickedFrame, 0u);
  EXPECT_EQ(watcher->seenInFrame, watcher->clickedFrame) << "the click is seen by updates of its own frame";
}

// ---- slider ----

TEST_F(UiWidgetsTest, SliderNotifiesChangesFromCodeOnlyWhenTheValueChanges) {
  auto* slider = Element(Root(), "Slider", 100, 100, 200, 20)->AddComponent<engine::Slider>();
  RectTransform* fill = Stretched(slider->GetGameObject(), "Fill");
  slider->SetFillRect(fill);
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });

  struct Case {
    const char* what;
    void (*act)(engine::Slider*);
    float value;
    std::vector<float> notices;
  };
  const Case cases[] = {
      {"SetValue notifies", [](engine::Slider* s) { s->SetValue(0.3f); }, 0.3f, {0.3f}},
      {"the same value again is silent", [](engine::Slider* s) { s->SetValue(0.3f); }, 0.3f, {}},
      {"clamped to the range", [](engine::Slider* s) { s->SetValue(7.f); }, 1.f, {1.f}},
      {"clamped to what it already is: silent", [](engine::Slider* s) { s->SetValue(2.f); }, 1.f, {}},
      {"SetValueWithoutNotify is silent", [](engine::Slider* s) { s->SetValueWithoutNotify(0.25f); }, 0.25f, {}},
      {"normalized value notifies", [](engine::Slider* s) { s->SetNormalizedValue(0.5f); }, 0.5f, {0.5f}},
      {"a new range moves the value silently", [](engine::Slider* s) { s->SetMinValue(0.6f); }, 0.6f, {}},
      {"whole numbers round",
       [](engine::Slider* s) {
         s->SetMinValue(0.f);
         s->SetMaxValue(10.f);
         s->SetWholeNumbers(true);
         s->SetValue(3.6f);
       },
       4.f,
       {4.f}},
  };
  for (const Case& c : cases) {
    heard.clear();
    c.act(slider);
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.what;
    EXPECT_EQ(heard, c.notices) << c.what;
  }
  // The fill follows the value, silent changes included.
  slider->SetValueWithoutNotify(2.f);
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.2f);
  EXPECT_FLOAT_EQ(fill->AnchorMin().x, 0.f);
  EXPECT_NEAR(fill->CanvasRect().width, 40.f, 1e-3f);
}

TEST_F(UiWidgetsTest, SliderFollowsPressAndDragAlongItsTrack) {
  // Track from x 100 to 300; the handle (20 wide) moves inside it.
  auto* slider = Solid(Root(), "Slider", 100, 100, 200, 20, kWhite)->GetGameObject()->AddComponent<engine::Slider>();
  auto* handle = GameObject::Create("Handle", slider->GetGameObject())->AddComponent<RectTransform>();
  handle->SetAnchors({0, 0}, {0, 1});
  handle->SetSizeDelta({20, 0});
  slider->SetHandleRect(handle);
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  _harness.Step();

  Press({200, 110});  // on the track: jumps there
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  EXPECT_NEAR(handle->CanvasRect().x, 190.f, 1e-3f);
  MoveTo({250, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  MoveTo({500, 110});  // past the end
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  Release({500, 110});
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.75f, 1.f}));

  // A press on the handle (now at 280..300) keeps the value; the drag moves
  // it by as much as the pointer moves.
  heard.clear();
  Press({295, 110});
  EXPECT_TRUE(heard.empty());
  MoveTo({245, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  Release({245, 110});

  // Not interactable: the pointer changes nothing.
  slider->SetInteractable(false);
  heard.clear();
  Press({120, 110});
  MoveTo({160, 110});
  Release({160, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  EXPECT_TRUE(heard.empty());
}

// ---- scroll view ----

class ScrollViewTest : public UiWidgetsTest {
 protected:
  // A 200 x 200 view at (100, 100) over a 200 x 600 list that starts with
  // its top at the view's top; a vertical scroll bar beside it.
  ScrollViewTest() {
    GameObject* view = Solid(Root(), "View", 100, 100, 200, 200, kWhite)->GetGameObject();
    view->AddComponent<engine::RectMask2D>();
    scroll = view->AddComponent<engine::ScrollRect>();
    content = GameObject::Create("Content", view)->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 600});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    GameObject* track = Element(Root(), "Bar", 300, 100, 20, 200);
    bar = track->AddComponent<engine::Scrollbar>();
    bar->SetDirection(engine::SliderDirection::BottomToTop);
    RectTransform* handle = Stretched(track, "Handle");
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
    _harness.Step();
  }

  // Press inside the view, pass the drag threshold, then move by `dy`.
  void DragBy(float dy) {
    Press({200, 150});
    MoveTo({200, 170});
    MoveTo({200, 170 + dy});
  }
  float ContentTop() { return content->CanvasRect().y + content->CanvasRect().height; }

  engine::ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  engine::Scrollbar* bar = nullptr;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentAndTheEdgesHoldItByMovementType) {
  struct Case {
    engine::ScrollMovementType type;
    const char* what;
    float top, bottom;  // the content's top while dragged 1000 up; 1000 down
  };
  // Unrestricted goes all the way; clamped stops where the list's end (its
  // top 400 above the view's) meets the view; elastic gives a little more.
  const Case cases[] = {
      {engine::ScrollMovementType::Unrestricted, "unrestricted", 1300, -700},
      {engine::ScrollMovementType::Clamped, "clamped", 700, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->SetMovementType(c.type);
    scroll->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(ContentTop(), 300.f, 1e-3f);
    DragBy(150);
    EXPECT_NEAR(ContentTop(), 450.f, 1e-3f) << "the content follows the pointer";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f - 150.f / 400.f, 1e-4f);
    EXPECT_NEAR(bar->Value(), 1.f - 150.f / 400.f, 1e-4f) << "the bar shows the position";
    EXPECT_NEAR(bar->Size(), 200.f / 600.f, 1e-4f);
    MoveTo({200, 170 + 1000});
    EXPECT_NEAR(ContentTop(), c.top, 1e-3f);
    MoveTo({200, 170 - 1000});
    EXPECT_NEAR(ContentTop(), c.bottom, 1e-3f);
    Release({200, 170 - 1000});
  }

  // Elastic: pulled past the end it moves less than the pointer, and once
  // released it springs back to the edge.
  scroll->SetMovementType(engine::ScrollMovementType::Elastic);
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_NEAR(ContentTop(), 700.f, 1e-3f);
  DragBy(300);
  const float pulled = ContentTop();
  EXPECT_GT(pulled, 700.f + 20.f);
  EXPECT_LT(pulled, 700.f + 200.f);
  Release({200, 470});
  _harness.Step(60);
  EXPECT_NEAR(ContentTop(), 700.f, 0.5f);
  EXPECT_NEAR(bar->Value(), 0.f, 1e-3f);
}

TEST_F(ScrollViewTest, ScrollBarMovesTheViewAndAReleaseKeepsItsSpeedWithInertia) {
  std::vector<Vector2> heard;
  scroll->OnValueChanged().Connect([&](Vector2 p) { heard.push_back(p); });
  bar->SetValue(0.5f);  // as the game's scroll-to-value does
  EXPECT_NEAR(ContentTop(), 300.f + 200.f, 1e-3f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 0.5f, 1e-4f);
  bar->SetValueWithoutNotify(1.f);
  EXPECT_NEAR(ContentTop(), 500.f, 1e-3f) << "a silent bar does not scroll";

  scroll->SetInertia(true);
  scroll->SetMovementType(engine::ScrollMovementType::Clamped);
  scroll->SetVerticalNormalizedPosition(1.f);
  Press({200, 150});
  for (float y = 170; y <= 230; y += 10) MoveTo({200, y});
  Release({200, 230});
  const float atRelease = ContentTop();
  EXPECT_GT(scroll->Velocity().y, 0.f);
  _harness.Step(10);
  EXPECT_GT(ContentTop(), atRelease + 5.f) << "it keeps moving";
  _harness.Step(600);
  EXPECT_EQ(scroll->Velocity().y, 0.f) << "and comes to rest";
  EXPECT_LE(ContentTop(), 700.f + 1e-3f);

  // A disabled scroll view ignores the pointer.
  scroll->SetEnabled(false);
  const float before = ContentTop();
  DragBy(-100);
  Release({200, 70});
  EXPECT_EQ(ContentTop(), before);
}

// ---- clipping ----

TEST_F(UiWidgetsTest, AMaskClipsTheDrawingAndTheHitsOfWhatLiesBelowIt) {
  Solid(Root(), "Background", 0, 0, 1280, 720, kBackground);
  GameObject* mask = Element(Root(), "Mask", 100, 100, 200, 200);
  mask->AddComponent<engine::RectMask2D>();
  // Much larger than the mask, over it.
  Image* big = Solid(mask, "Big", -100, -100, 500, 500, kRed);
  auto* button = big->GetGameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  // A mask inside the mask clips to the overlap.
  GameObject* inner = Element(mask, "Inner", 150, 150, 200, 200);
  inner->AddComponent<engine::RectMask2D>();
  Solid(inner, "Corner", -50, -50, 400, 400, kWhite);
  _harness.Step();

  struct Case {
    const char* what;
    int x, y;
    Color expected;
  };
  const Case cases[] = {
      {"inside the mask", 150, 150, kRed},
      {"its lowest, leftmost pixel", 100, 100, kRed},
      {"its highest, rightmost pixel", 299, 240, kRed},
      {"left of it", 99, 150, kBackground},
      {"below it", 150, 99, kBackground},
      {"right of it", 300, 150, kBackground},
      {"far off, where the image lies", 20, 20, kBackground},
      {"inner mask's overlap", 275, 275, kWhite},
      {"inner mask outside the outer one", 320, 320, kBackground},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Pixel(c.x, c.y), c.expected)) << c.what;

  _harness.Tap({20, 20});
  EXPECT_EQ(clicks, 0) << "hidden parts are not hit";
  _harness.Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  mask->GetComponent<engine::RectMask2D>()->SetEnabled(false);
  inner->GetComponent<engine::RectMask2D>()->SetEnabled(false);
  _harness.Step();
  EXPECT_TRUE(Near(Pixel(20, 20), kRed)) << "a disabled mask clips nothing";
}

// ---- text input ----

TEST(Utf16Test, LengthsCountUtf16UnitsAndCutsFallBetweenCharacters) {
  const std::string text = "Zo\xC3\xAB\xF0\x9F\x90\xB4\xC3\xA9";  // "Zoë🐴é": 1+1+1+2+1 units
  EXPECT_EQ(engine::Utf16Length(text), 6);
  struct Case {
    int units;
    std::string expected;
  };
  const Case cases[] = {
      {0, ""},
      {3, "Zo\xC3\xAB"},
      {4, "Zo\xC3\xAB"},  // the horse needs two units: left out whole
      {5, "Zo\xC3\xAB\xF0\x9F\x90\xB4"},
      {6, text},
      {99, text},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Utf16Prefix(text, c.units), c.expected) << c.units;

  // Broken bytes count one unit each and are never split off a neighbour.
  EXPECT_EQ(engine::Utf16Length("a\xFF\xC3"), 3);
  EXPECT_EQ(engine::Utf16Prefix("\xC3\xA9\xE2\x82", 2), "\xC3\xA9\xE2");
  EXPECT_EQ(engine::WithoutLastCharacter("a\xF0\x9F\x90\xB4"), "a");
}

class InputFieldTest : public UiWidgetsTest {
 protected:
  InputFieldTest() {
    field = Solid(Root(), "Field", 100, 100, 300, 40, kWhite)->GetGameObject()->AddComponent<InputField>();
    shown = Element(field->GetGameObject(), "Text", 0, 0, 300, 40)->AddComponent<Label>();
    placeholder = Element(field->GetGameObject(), "Placeholder", 0, 0, 300, 40)->AddComponent<Label>();
    placeholder->SetText("Name...");
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->OnValueChanged().Connect([this](const std::string& t) { log.push_back("changed " + t); });
    field->OnEndEdit().Connect([this](const std::string& t) { log.push_back("end " + t); });
    _harness.Step();
  }
  InputField* field = nullptr;
  Label* shown = nullptr;
  Label* placeholder = nullptr;
  std::vector<std::string> log;
};

TEST_F(InputFieldTest, TheLimitCutsAMultiByteTextOnCharacterBoundaries) {
  const std::string horse = "\xF0\x9F\x90\xB4";
  field->SetCharacterLimit(4);
  field->SetText("Zo\xC3\xAB" + horse + "\xC3\xA9");
  EXPECT_EQ(field->Text(), "Zo\xC3\xAB") << "cut before the two-unit horse, never inside it";
  EXPECT_EQ(log, (std::vector<std::string>{"changed Zo\xC3\xAB"}));

  // Typing stops at the limit: a character that does not fit is refused
  // whole, a shorter one after it still fits.
  field->SetTextWithoutNotify("");
  field->ActivateInputField();
  log.clear();
  Type("Zo\xC3\xAB" + horse + "!");
  EXPECT_EQ(field->Text(), "Zo\xC3\xAB!");
  EXPECT_EQ(engine::Utf16Length(field->Text()), 4);
  EXPECT_EQ(log, (std::vector<std::string>{"changed Zo\xC3\xAB!"})) << "one notice for the frame's typing";

  // Backspace removes whole characters, two-unit ones included.
  field->SetCharacterLimit(0);
  Type(horse);
  Key(engine::TextKey::Backspace);
  EXPECT_EQ(field->Text(), "Zo\xC3\xAB!");
  Key(engine::TextKey::Backspace);
  Key(engine::TextKey::Backspace);
  EXPECT_EQ(field->Text(), "Zo");

  // A lower limit cuts the present text at once.
  field->SetText("\xC3\xA9\xC3\xA9\xC3\xA9");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->Text(), "\xC3\xA9\xC3\xA9");
}

TEST_F(InputFieldTest, EditingReportsChangesAndTheEndOfTheEdit) {
  EXPECT_TRUE(placeholder->IsActiveAndEnabled());
  Press({150, 120});
  Release({150, 120});
  EXPECT_TRUE(field->IsFocused()) << "a press focuses the field";
  EXPECT_TRUE(engine::CurrentInput().TextInputWanted());
  EXPECT_FALSE(placeholder->IsActiveAndEnabled());

  Type("ab");
  Key(engine::TextKey::Backspace);
  Type("c");
  EXPECT_EQ(shown->Text(), "ac|") << "the label shows the text and the caret";
  Key(engine::TextKey::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(engine::CurrentInput().TextInputWanted());
  EXPECT_EQ(shown->Text(), "ac");
  Type("ignored");
  EXPECT_EQ(log, (std::vector<std::string>{"changed ab", "changed a", "changed ac", "end ac"}));

  // Pressed again, then a press elsewhere ends the edit.
  log.clear();
  Press({150, 120});
  Release({150, 120});
  EXPECT_TRUE(field->IsFocused());
  Press({900, 600});
  Release({900, 600});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"end ac"}));

  // A listener that cuts the text (the popup's length check) leaves the cut
  // text, reported again from inside the first notice.
  log.clear();
  const auto cut = field->OnValueChanged().Connect([this](const std::string&) {
    if (engine::Utf16Length(field->Text()) > 3) field->SetText(std::string(engine::Utf16Prefix(field->Text(), 3)));
  });
  field->SetText("abcdef");
  EXPECT_EQ(field->Text(), "abc");
  EXPECT_EQ(log, (std::vector<std::string>{"changed abcdef", "changed abc"}));
  field->OnValueChanged().Disconnect(cut);

  // Disabling while editing ends the edit silently.
  log.clear();
  field->ActivateInputField();
  field->GetGameObject()->SetActive(false);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(engine::CurrentInput().TextInputWanted());
  EXPECT_TRUE(log.empty());
}

TEST_F(InputFieldTest, IntegerFieldsTakeDigitsAndALeadingMinus) {
  field->SetContentType(engine::InputFieldContentType::IntegerNumber);
  field->ActivateInputField();
  Type("-8a1-.\xC3\xA9" "2");
  EXPECT_EQ(field->Text(), "-812");
}

// ---- links ----

TEST_F(UiWidgetsTest, ALinkHitTestFindsTheLinkUnderAPoint) {
  const std::shared_ptr<engine::Font>& font = engine::Font::Default();
  ASSERT_TRUE(font);
  constexpr int kSize = 20;
  // Wide enough for "Read our terms or" but not for "mail us" after it.
  const float wrap = font->Measure("Read our terms or", kSize).x + 5.f;
  auto* label = Element(Root(), "Label", 100, 300, wrap, 100)->AddComponent<Label>();
  label->SetFontSize(kSize);
  label->SetText("Read <link=\"https://example.org/terms\">our terms</link> or <link='mailto:a@b.c'>mail us</link>");
  _harness.Step();
  ASSERT_EQ(label->LinkCount(), 2);
  EXPECT_EQ(label->ShownText(), "Read our terms or mail us");
  EXPECT_EQ(label->Links()[0].id, "https://example.org/terms");
  EXPECT_EQ(label->Links()[1].id, "mailto:a@b.c");

  const float line = static_cast<float>(font->LineHeight(kSize));
  const float top = 400.f;  // upper-left aligned: the text starts at the top
  auto x = [&](const char* before) { return 100.f + font->Measure(before, kSize).x; };
  struct Case {
    const char* what;
    Vector2 point;
    int link;
  };
  const Case cases[] = {
      {"the plain word before", {x("Re"), top - line / 2}, -1},
      {"the first link's start", {x("Read ") + 1.f, top - line / 2}, 0},
      {"inside the first link", {x("Read our te"), top - line / 2}, 0},
      {"the plain word after", {x("Read our terms o"), top - line / 2}, -1},
      {"the second link, wrapped onto line two", {x("ma"), top - line * 1.5f}, 1},
      {"beyond the second line's end", {x("mail us") + 10.f, top - line * 1.5f}, -1},
      {"below the text", {x("ma"), top - line * 3.f}, -1},
      {"left of the label", {90.f, top - line / 2}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(label->FindIntersectingLink(c.point), c.link) << c.what;

  // Without markup there are no links, and nothing is found.
  label->SetText("Read our terms");
  EXPECT_EQ(label->LinkCount(), 0);
  EXPECT_EQ(label->FindIntersectingLink({x("Read ") + 1.f, top - line / 2}), -1);
}

// ---- layout ----

TEST_F(UiWidgetsTest, LayoutGroupsPlaceChildrenWithPaddingAndSpacingAtOnce) {
  // A 400 x 100 row with padding (10 left, 20 right, 5 top, 15 bottom) and
  // spacing 8: two children at their preferred widths, a flexible one taking
  // the rest; heights fill the row.
  GameObject* row = Element(Root(), "Row", 100, 100, 400, 100);
  auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
  h->SetPadding({10, 20, 5, 15});
  h->SetSpacing(8);
  h->SetChildForceExpandWidth(false);
  std::vector<RectTransform*> cells;
  for (float preferred : {50.f, 70.f, -1.f}) {
    GameObject* cell = Element(row, "Cell", 0, 0, 10, 10);
    auto* element = cell->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(preferred);
    if (preferred < 0) element->SetFlexibleWidth(1);
    cells.push_back(cell->GetComponent<RectTransform>());
  }
  GameObject* ignored = Element(row, "Ignored", 3, 3, 10, 10);
  ignored->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);

  // A column whose children keep their own sizes, centred, and whose fitter
  // makes it as tall as they ask.
  GameObject* column = Element(Root(), "Column", 600, 100, 200, 10);
  auto* v = column->AddComponent<engine::VerticalLayoutGroup>();
  v->SetPadding({0, 0, 4, 6});
  v->SetSpacing(10);
  v->SetChildAlignment(engine::TextAnchor::UpperCenter);
  v->SetChildControlWidth(false);
  v->SetChildControlHeight(false);
  column->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
  RectTransform* a = Element(column, "A", 0, 0, 100, 30)->GetComponent<RectTransform>();
  RectTransform* b = Element(column, "B", 0, 0, 60, 50)->GetComponent<RectTransform>();

  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column->GetComponent<RectTransform>());

  struct Case {
    const char* what;
    RectTransform* rect;
    engine::Rect expected;  // canvas space
  };
  const float flexible = 400 - 10 - 20 - 8 * 2 - 50 - 70;
  const Case cases[] = {
      {"first cell", cells[0], {110, 115, 50, 80}},
      {"second cell after the spacing", cells[1], {168, 115, 70, 80}},
      {"flexible cell takes the rest", cells[2], {246, 115, flexible, 80}},
      {"ignored child stays", ignored->GetComponent<RectTransform>(), {103, 103, 10, 10}},
      {"column sized by its fitter", column->GetComponent<RectTransform>(), {600, 100, 200, 4 + 30 + 10 + 50 + 6}},
      {"first in the column, centred", a, {650, 166, 100, 30}},
      {"second below it", b, {670, 106, 60, 50}},
  };
  for (const Case& c : cases) {
    const engine::Rect r = c.rect->CanvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
  }

  // A child that changes is laid out again by the next frame, and a hidden
  // one leaves its place to the others.
  cells[0]->GetGameObject()->GetComponent<engine::LayoutElement>()->SetPreferredWidth(80);
  cells[1]->GetGameObject()->SetActive(false);
  _harness.Step();
  EXPECT_NEAR(cells[2]->CanvasRect().x, 110 + 80 + 8, 1e-3f);
}

TEST_F(UiWidgetsTest, ARowOfLabelsGrowsWithTheirText) {
  // The name banner of the editors: an icon and a name in a row sized to fit.
  GameObject* row = Element(Root(), "Banner", 100, 100, 10, 40);
  auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
  h->SetSpacing(6);
  h->SetChildForceExpandWidth(false);
  row->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);
  GameObject* icon = Element(row, "Icon", 0, 0, 10, 10);
  icon->AddComponent<engine::LayoutElement>()->SetPreferredWidth(32);
  auto* name = Element(row, "Name", 0, 0, 10, 10)->AddComponent<Label>();
  name->SetWrap(false);
  name->SetText("Stella");
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
  const float shortWidth = row->GetComponent<RectTransform>()->Size().x;
  EXPECT_NEAR(shortWidth, 32 + 6 + name->PreferredWidth(), 1e-3f);

  name->SetText("Stella the Brave");
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row->GetComponent<RectTransform>());
  EXPECT_GT(row->GetComponent<RectTransform>()->Size().x, shortWidth + 40);
  EXPECT_NEAR(name->GetComponent<RectTransform>()->Size().x, name->PreferredWidth(), 1e-3f);
}

}  // namespace
