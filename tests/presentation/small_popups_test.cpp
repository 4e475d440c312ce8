/*
 * Checks frame by frame how an error notice, an OK notice and a slide-in panel animate, and what
 * they show, hide, signal and cut off on the way. The fixture starts the game under a root object
 * with a toaster and steps it at a fixed frame time, so a test can name the frame in which a
 * scale, colour or signal has to change. Popups are opened by signals or direct calls, and the
 * signals around them are collected in order of arrival. The service locator and the root are
 * static state, so the fixture resets both before and after a test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/popups/error_popup_controller.h"
#include "presentation/popups/ok_text_pop_up_controller.h"
#include "presentation/popups/simple_popup_entity.h"
#include "presentation/popups/toaster_entity.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

using engine::GameObject;
using GD = GlobalDefinitions;

// A frame time that adds up exactly: an animation of 0.5 s is 8 steps.
constexpr float kFrame = 1.f / 16.f;

// The game started by a root object that carries the toaster, stepped at
// kFrame. Frame numbers count the frames run after an animation was started
// (its first step runs at once, in "frame 0"). Signals sent around the
// popups are recorded in `heard`.
class SmallPopupsTest : public ::testing::Test {
 protected:
  SmallPopupsTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    GameObject* rootObject = GameObject::Create("Root");
    Root* root = rootObject->AddComponent<Root>();
    GameObject* banner = GameObject::Create("Toaster", rootObject);
    toastText = GameObject::Create("Text", banner)->AddComponent<engine::Label>();
    root->Toaster = banner->AddComponent<ToasterEntity>();
    root->Toaster->ToastText = toastText;
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    h.Step(1, kFrame);
    EXPECT_TRUE(Root::Initialized());
    CS::NSSvc()->RegisterNamespace(kAfterwards);
    std::uintptr_t key = 0;
    // The three callbacks append to one list, so `heard` also shows the order across different
    // signals. The running key gives them 1, 2 and 3, which keeps them distinct under the same
    // owner.
    for (std::string_view signal : {GD::SIG_DEACTIVATE_FOR_POPUPS, GD::SIG_ACTIVATE_AFTER_POPUPS, kAfterwards})
      CS::NSSvc()->RegisterCallback(signal,
                                    Callback::Make(this, ++key, [this, signal] { heard.emplace_back(signal); }));
  }
  // The body runs before the members are destroyed, so locator and root are reset while the
  // harness and `heard` still exist.
  ~SmallPopupsTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // Takes an absolute frame number and runs just the difference: StepTo(7) after StepTo(6) runs
  // one frame, and a number already reached runs none.
  void StepTo(int frame) {
    for (; frame_ < frame; ++frame_) h.Step(1, kFrame);
  }
  // Resets the count without running a frame. Call it right before starting an animation, whose
  // first step belongs to frame 0.
  void Restart() { frame_ = 0; }

  // A hidden notice: controller object, blocker image, panel and label.
  struct Notice {
    GameObject* object;
    engine::Image* blocker;
    GameObject* panel;
    engine::Label* label;
  };
  // Builds the children inactive, as a notice is before it opens, then adds the controller and
  // hands it back through the reference. The panel is left for the caller to assign, because the
  // two controllers name that field differently.
  template <class Controller>
  Notice MakeNotice(Controller*& controller) {
    Notice n;
    n.object = GameObject::Create("Notice");
    n.blocker = GameObject::Create("WhiteBlocker", n.object)->AddComponent<engine::Image>();
    n.panel = GameObject::Create("Panel", n.object);
    n.label = GameObject::Create("Label", n.panel)->AddComponent<engine::Label>();
    n.blocker->GetGameObject()->SetActive(false);
    n.panel->SetActive(false);
    controller = n.object->AddComponent<Controller>();
    controller->WhiteBlocker = n.blocker;
    controller->Label = n.label;
    return n;
  }
  static float Scale(const Notice& n) { return n.panel->GetTransform().LocalScale().x; }
  static float Alpha(const Notice& n) { return n.blocker->GetColor().a; }

  static constexpr std::string_view kAfterwards = "Test.Afterwards";

  test::HeadlessHarness h;
  engine::Label* toastText = nullptr;
  std::vector<std::string> heard;
  int frame_ = 0;
};

// One row of an animation's course: the panel's scale and the blocker's
// alpha, each exact or strictly between two values.
struct Course {
  int frame;
  float scaleLow, scaleHigh;
  float alphaLow, alphaHigh;
};

// Equal bounds ask for that value within 1e-5, different ones for a value strictly inside. For the
// row {7, 1, 1, 0, 0.5} the scale must be 1 and the alpha above 0, so a fade that has not begun
// fails.
void ExpectCourse(const Course& row, float scale, float alpha, const char* what) {
  if (row.scaleLow == row.scaleHigh) {
    EXPECT_NEAR(scale, row.scaleLow, 1e-5f) << what << ", frame " << row.frame;
  } else {
    EXPECT_GT(scale, row.scaleLow) << what << ", frame " << row.frame;
    EXPECT_LT(scale, row.scaleHigh) << what << ", frame " << row.frame;
  }
  if (row.alphaLow == row.alphaHigh) {
    EXPECT_NEAR(alpha, row.alphaLow, 1e-5f) << what << ", frame " << row.frame;
  } else {
    EXPECT_GT(alpha, row.alphaLow) << what << ", frame " << row.frame;
    EXPECT_LT(alpha, row.alphaHigh) << what << ", frame " << row.frame;
  }
}

// ---- the error notice ----

TEST_F(SmallPopupsTest, TheErrorNoticeShowsTheCachedTextAndDarkensOnlyBehindTheGrownPanel) {
  ErrorPopupController* controller = nullptr;
  Notice n = MakeNotice(controller);
  controller->ErrorPopup = n.panel;
  CS::SSCM()->AddSet(std::string(GD::SSCM_ERROR_NO_CREATURE), "No creature here!");

  CS::NSSvc()->Dispatch(GD::SIG_ERROR_NO_CREATURE);
  EXPECT_EQ(n.label->Text(), "No creature here!");
  EXPECT_EQ(CS::SSCM()->Get(std::string(GD::SSCM_ERROR_NO_CREATURE)), "No creature here!") << "read, not taken";
  EXPECT_TRUE(n.panel->ActiveSelf());
  EXPECT_TRUE(n.blocker->GetGameObject()->ActiveSelf());
  EXPECT_EQ(heard, std::vector<std::string>{std::string(GD::SIG_DEACTIVATE_FOR_POPUPS)});

  // Two animations of 8 steps, one after the other. The scale runs in frames 0 to 7, and the fade
  // takes its first step in frame 7 and its eighth in frame 14. Frame 20 shows that the end values
  // stay.
  const Course in[] = {
      {0, 0.f, 1.f, 0.f, 0.f},
      {6, 0.f, 1.f, 0.f, 0.f},     // the blocker waits for the panel
      {7, 1.f, 1.f, 0.f, 0.5f},    // full size: the blocker starts to darken
      {14, 1.f, 1.f, 0.5f, 0.5f},
      {20, 1.f, 1.f, 0.5f, 0.5f},
  };
  for (const Course& row : in) {
    StepTo(row.frame);
    ExpectCourse(row, Scale(n), Alpha(n), "in");
  }

  heard.clear();
  // Has to come before OnClose, which runs the first step of the closing itself.
  Restart();
  controller->OnClose();
  // The reverse order: the panel shrinks in frames 0 to 7, and the blocker clears in 7 to 14. Up
  // to frame 13 the panel stays active and no signal may have been sent.
  const Course out[] = {
      {0, 0.f, 1.f, 0.5f, 0.5f},
      {7, 0.f, 0.f, 0.f, 0.5f},    // gone: now the blocker clears
      {13, 0.f, 0.f, 0.f, 0.5f},
  };
  for (const Course& row : out) {
    StepTo(row.frame);
    ExpectCourse(row, Scale(n), Alpha(n), "out");
  }
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(n.panel->ActiveSelf());
  // The last fade step, the hiding of both objects and the signal that ends the popup all fall
  // into this one frame.
  StepTo(14);
  EXPECT_NEAR(Alpha(n), 0.f, 1e-5f);
  EXPECT_FALSE(n.panel->ActiveSelf());
  EXPECT_FALSE(n.blocker->GetGameObject()->ActiveSelf());
  EXPECT_EQ(heard, std::vector<std::string>{std::string(GD::SIG_ACTIVATE_AFTER_POPUPS)});
}

TEST_F(SmallPopupsTest, TheErrorNoticeWithoutACachedTextShowsNoText) {
  ErrorPopupController* controller = nullptr;
  Notice n = MakeNotice(controller);
  controller->ErrorPopup = n.panel;
  // An old text in the label tells an overwritten label from one that was left alone.
  n.label->SetText("old");
  CS::NSSvc()->Dispatch(GD::SIG_ERROR_NO_CREATURE);
  EXPECT_EQ(n.label->Text(), "");
  EXPECT_TRUE(n.panel->ActiveSelf());

  // Disabled, it no longer listens.
  StepTo(20);
  // The count is not restarted here. The closing begins at frame 20 and needs 14 more, so it is
  // over by frame 34, before the stop at 40. The panel is then inactive, and a notice that still
  // listened would switch it on.
  controller->OnClose();
  StepTo(40);
  controller->SetEnabled(false);
  CS::NSSvc()->Dispatch(GD::SIG_ERROR_NO_CREATURE);
  EXPECT_FALSE(n.panel->ActiveSelf());
}

// ---- the OK notice ----

TEST_F(SmallPopupsTest, TheOkNoticeDarkensWhileThePanelGrowsAndStopsWithIt) {
  OkTextPopUpController* controller = nullptr;
  Notice n = MakeNotice(controller);
  controller->Popup = n.panel;

  controller->Open("Well done!");
  EXPECT_EQ(n.label->Text(), "Well done!");
  EXPECT_EQ(heard, std::vector<std::string>{std::string(GD::SIG_DEACTIVATE_FOR_POPUPS)});
  // Scale and fade run together here, so the blocker darkens from frame 0 on. Both end when the
  // scale is done, which leaves the alpha between 0.45 and 0.5; the row for frame 20 shows that no
  // later step completes it.
  const Course in[] = {
      {0, 0.f, 1.f, 0.f, 0.5f},    // side by side
      {6, 0.f, 1.f, 0.f, 0.5f},
      {7, 1.f, 1.f, 0.45f, 0.5f},  // ends with the scale, one fade step short
      {20, 1.f, 1.f, 0.45f, 0.5f},
  };
  for (const Course& row : in) {
    StepTo(row.frame);
    ExpectCourse(row, Scale(n), Alpha(n), "in");
  }

  heard.clear();
  Restart();
  // Starts the closing routine directly in order to pass a signal to send afterwards and the flag
  // that keeps the panel active. The general signal has to arrive before the one passed in.
  controller->StartRoutine(controller->ScaleOut(std::string(kAfterwards), true));
  StepTo(6);
  EXPECT_TRUE(heard.empty());
  EXPECT_GT(Scale(n), 0.f);
  StepTo(7);
  EXPECT_NEAR(Scale(n), 0.f, 1e-5f);
  EXPECT_GT(Alpha(n), 0.f) << "the fade is cut off with the scale";
  EXPECT_TRUE(n.panel->ActiveSelf()) << "kept active as asked";
  EXPECT_EQ(heard, (std::vector<std::string>{std::string(GD::SIG_ACTIVATE_AFTER_POPUPS), std::string(kAfterwards)}));

  // The panel is still active from the routine above, so this checks the closing that also hides
  // it. It starts at frame 7 and has 13 frames to finish.
  controller->Close();
  StepTo(20);
  EXPECT_FALSE(n.panel->ActiveSelf());
  EXPECT_FALSE(n.blocker->GetGameObject()->ActiveSelf());
}

// ---- the slide-in panel ----

class SlideInPanelTest : public SmallPopupsTest {
 protected:
  // The object stays inactive until the component has its references, so the popup does not become
  // active half wired. It is given the shown colour and position alone; the hidden ones are what
  // blocker and container hold at that time.
  SlideInPanelTest() {
    GameObject* object = GameObject::Create("Popup");
    object->SetActive(false);
    blocker = GameObject::Create("Blocker", object)->AddComponent<engine::Image>();
    blocker->SetColor(kHiddenColor);
    blocker->GetGameObject()->SetActive(false);
    container = GameObject::Create("Container", object);
    container->GetTransform().SetLocalPosition(kHidden);
    container->SetActive(false);
    input = GameObject::Create("Input", container)->AddComponent<engine::InputField>();
    inputBlocker = GameObject::Create("InputBlocker", object);
    inputBlocker->SetActive(false);
    popup = object->AddComponent<SimplePopupEntity>();
    popup->Blocker = blocker;
    popup->Container = container;
    popup->InputBlocker = inputBlocker;
    popup->Input = input;
    popup->FadeTo = kShownColor;
    popup->MoveTo = kShown;
    object->SetActive(true);
  }
  float Y() const { return container->GetTransform().LocalPosition().y; }

  // Hidden and shown values differ in colour as well as alpha, and in depth as well as height, so
  // the tests can see whether those parts are carried over too.
  static constexpr engine::Color kHiddenColor{0.2f, 0.2f, 0.3f, 0.f};
  static constexpr engine::Color kShownColor{0.f, 0.f, 0.f, 0.6f};
  static constexpr engine::Vector3 kHidden{0.f, -600.f, 0.f};
  static constexpr engine::Vector3 kShown{0.f, 0.f, 2.f};

  engine::Image* blocker = nullptr;
  GameObject* container = nullptr;
  engine::InputField* input = nullptr;
  GameObject* inputBlocker = nullptr;
  SimplePopupEntity* popup = nullptr;
};

TEST_F(SlideInPanelTest, ShowSlidesThePanelInAndFocusesTheInput) {
  popup->Show();
  EXPECT_TRUE(container->ActiveSelf());
  EXPECT_TRUE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(inputBlocker->ActiveSelf()) << "no input while it moves";
  StepTo(3);
  EXPECT_GT(Y(), -600.f);
  EXPECT_LT(Y(), 0.f);
  EXPECT_FLOAT_EQ(container->GetTransform().LocalPosition().z, 2.f) << "the depth is the target's at once";
  EXPECT_FALSE(input->IsFocused());

  StepTo(7);
  EXPECT_FLOAT_EQ(Y(), 0.f);
  const engine::Color shown = blocker->GetColor();
  EXPECT_FLOAT_EQ(shown.a, kShownColor.a);
  EXPECT_FLOAT_EQ(shown.r, kShownColor.r);
  EXPECT_FALSE(inputBlocker->ActiveSelf());
  EXPECT_TRUE(input->IsFocused());

  // Starts at frame 7 without a restart, so its eighth step falls on frame 14.
  popup->Hide();
  StepTo(14);
  EXPECT_FLOAT_EQ(Y(), -600.f);
  EXPECT_FLOAT_EQ(blocker->GetColor().b, kHiddenColor.b);
  EXPECT_FLOAT_EQ(blocker->GetColor().a, 0.f);
  EXPECT_FALSE(container->ActiveSelf());
  EXPECT_FALSE(blocker->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(inputBlocker->ActiveSelf());
}

TEST_F(SlideInPanelTest, HideDuringTheShowSlidesBackFromWhereThePanelIs) {
  popup->Show();
  StepTo(3);
  const float midway = Y();
  const float alpha = blocker->GetColor().a;
  popup->Hide();
  // No frame has run since Hide was called: it takes its first step at once.
  EXPECT_LT(Y(), midway) << "on its way back";
  EXPECT_GT(Y(), -600.f) << "from where it was, not from the end";
  EXPECT_LT(blocker->GetColor().a, alpha);
  StepTo(7);  // when the show would have ended
  EXPECT_LT(Y(), midway) << "the show was stopped";
  EXPECT_TRUE(inputBlocker->ActiveSelf());
  // Hide began at frame 3, and 3 + 7 = 10. The way back takes the full 8 steps although the panel
  // had covered only a part of the way in.
  StepTo(10);
  EXPECT_FLOAT_EQ(Y(), -600.f);
  EXPECT_FALSE(container->ActiveSelf());
  EXPECT_FALSE(input->IsFocused()) << "the show never finished";
}

TEST_F(SlideInPanelTest, ANameTooLongShowsTheToastAndIsCutBetweenCharacters) {
  popup->Show();
  StepTo(8);
  const std::string toast = CS::TR(std::string(SimplePopupEntity::TR_ERROR_LONG_NAME));
  // Makes sure a real text was found, since the comparisons below would also hold for the bare key
  // between asterisks.
  ASSERT_NE(toast, "*lbl:error:long:name*") << "the text is in the table";
  struct Case {
    const char* typed;
    const char* kept;
    bool toasted;
  };
  // The limit is 12 UTF-16 units, not bytes. The accented name has 12 letters in 16 UTF-8 bytes
  // and is kept whole. Eleven letters and the emoji make 13 units, and a cut at 12 would split the
  // emoji, so 11 letters remain.
  const Case cases[] = {
      {"abcdefghijkl", "abcdefghijkl", false},
      {"abcdefghijklm", "abcdefghijkl", true},
      {"Zo\u00eb-\u00c9lo\u00efse-\u00c4", "Zo\u00eb-\u00c9lo\u00efse-\u00c4", false},  // 12 letters, more bytes
      {"abcdefghijk\U0001F600", "abcdefghijk", true},  // the emoji is two units: left out whole
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a toast from the case before cannot be mistaken for a new one.
    toastText->SetText("");
    input->SetText(c.typed);
    EXPECT_EQ(input->Text(), c.kept) << c.typed;
    EXPECT_EQ(toastText->Text(), c.toasted ? toast : "") << c.typed;
  }
}

TEST_F(SlideInPanelTest, ANameTooLongIsStillCutOnceTheToasterIsGone) {
  popup->Show();
  StepTo(8);
  engine::Destroy(Root::Instance()->Toaster.Get());
  // Runs a frame so that the destruction has taken effect before the reference is read.
  StepTo(9);
  ASSERT_EQ(Root::Instance()->Toaster.Get(), nullptr) << "the root's reference reads none";
  engine::Console::Clear();
  // The cut must not depend on the toast: the text is shortened to 12 as before, and the missing
  // toaster leaves a single warning.
  input->SetText("abcdefghijklm");
  EXPECT_EQ(input->Text(), "abcdefghijkl");
  const auto entries = engine::Console::Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::ConsoleLevel::Warning);
}

}  // namespace
