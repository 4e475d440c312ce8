/*
 * Builds the nine popups and the controller object that holds them. BuildPopup makes each popup
 * from a Layout, which says what parts it shows, and an Answers value, which picks its row of
 * buttons; the short Build functions after it only choose these two. Buttons answer by dispatching
 * a signal through their SignalButtonEntity, except for the Ok of the input popup, which asks the
 * popup entity to check the input first. BuildController instantiates the popups by template key,
 * so their templates must be registered before it runs.
 */
#include "scenes/popup_templates.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/level_up_controller.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popups/popups_controller.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/animation/ui_default_animation.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;
using G = GlobalDefinitions;

constexpr engine::Color kBlockerColor{0.05f, 0.06f, 0.12f, 0.7f};
constexpr engine::Color kWindowColor{0.98f, 0.96f, 0.9f, 1.f};
constexpr engine::Color kTextColor{0.2f, 0.16f, 0.3f, 1.f};
constexpr engine::Color kConfirmColor{0.36f, 0.62f, 0.32f, 1.f};
constexpr engine::Color kCancelColor{0.7f, 0.3f, 0.36f, 1.f};
constexpr engine::Color kErrorColor{0.77f, 0.16f, 0.29f, 1.f};
constexpr engine::Color kFieldColor{1.f, 1.f, 1.f, 1.f};

// Used for both the blocker's fade and the window's scaling, so that the two end together.
constexpr float kOpenSeconds = 0.3f;
// On the controller's 1280 x 720 reference canvas this leaves 260 units free on each side and 120
// above and below.
constexpr Vector2 kWindowSize{760, 480};

engine::Label* TextAt(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize) {
  return ui::Text(name, parent, position, size, fontSize, kTextColor);
}

// A label showing a fixed localised text.
engine::Label* LocalisedText(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize,
                             std::string_view key) {
  engine::Label* label = TextAt(name, parent, position, size, fontSize);
  label->GetGameObject()->AddComponent<LabelLocalizer>()->LocaKey = std::string(key);
  return label;
}

// A button whose press dispatches `signal` through its signal button.
SignalButtonEntity* AnswerButton(const std::string& name, GameObject* parent, Vector2 position, std::string_view signal,
                                 std::string_view captionKey, engine::Color color) {
  GameObject* object = ui::Object(name, parent, position, {240, 72})->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor(color);
  auto* button = object->AddComponent<engine::Button>();
  auto* sig = object->AddComponent<SignalButtonEntity>();
  sig->SignalNS = std::string(signal);
  engine::Label* caption = LocalisedText("Caption", object, {0, 0}, {0, 0}, 30, captionKey);
  // Anchors in opposite corners together with a zero size stretch the caption over the whole
  // button, so it follows the button's size.
  caption->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  caption->SetColor({1, 1, 1, 1});
  // The signal button is held by handle and tested on each press, so a press after it is gone does
  // nothing.
  button->AddListener([sig = engine::Handle<SignalButtonEntity>(sig)] {
    if (sig) sig->OnInteract();
  });
  // Returned so that BuildPopup can replace the listener on the input popup's Ok; the other
  // callers have no use for it.
  return sig;
}

// What a kind shows besides its answer buttons.
struct Layout {
  // The defaults describe a popup with a title and a description only, so an empty {} is already a
  // complete layout, as the yes/no and info popups show.
  bool title = true;
  // Goes together with title = false, because both labels take the same spot in the window. The
  // entity's Title is then not set.
  std::string_view heading = {};  // a fixed localised title instead of the Title label
  bool description = true;
  bool count = false;
  bool amount = false;
  bool sticker = false;
  // Counts only when sticker is set too, since BuildPopup reads it inside that branch.
  bool forceShowSticker = false;
  bool input = false;
};

// The row of buttons under the text. Yes, Buy and the Ok of OkCancel send the confirm-and-close
// signal; No, Cancel and the single Ok only close the popup.
enum class Answers { Ok, YesNo, BuyCancel, OkCancel };

// The popup object: inactive, full screen, with a blocker and a window as
// direct children carrying the open and close animations (set in the close
// direction: the controller reverses them before each opening).
GameObject* BuildPopup(const std::string& name, const Layout& layout, Answers answers) {
  // Has no parent here: BuildController passes its own canvas as the parent when it instantiates
  // the template.
  auto* rootRect = ui::FullScreen(name, nullptr);
  GameObject* root = rootRect->GetGameObject();
  auto* entity = root->AddComponent<PopupEntity>();

  auto* blocker = ui::FullScreen("Blocker", root)->GetGameObject();
  blocker->AddComponent<engine::Image>()->SetColor(kBlockerColor);
  auto* blockerAnim = blocker->AddComponent<UIDefaultAnimation>();
  blockerAnim->FadeInOutAnimationTime = kOpenSeconds;
  blockerAnim->FadeFrom = kBlockerColor;
  // The same colour with alpha 0, so that only the opacity changes during the fade and the tint
  // stays.
  blockerAnim->FadeTo = {kBlockerColor.r, kBlockerColor.g, kBlockerColor.b, 0.f};

  GameObject* window = ui::Object("Window", root, {0, 0}, kWindowSize)->GetGameObject();
  window->AddComponent<engine::Image>()->SetColor(kWindowColor);
  auto* windowAnim = window->AddComponent<UIDefaultAnimation>();
  // Fading is switched off because the window only scales, between full size and nothing.
  windowAnim->UseFadeInOut = false;
  windowAnim->UseScaleInOut = true;
  windowAnim->ScaleInOutAnimationTime = kOpenSeconds;
  windowAnim->ScaleFrom = {1, 1, 1};
  windowAnim->ScaleTo = {0, 0, 0};

  if (layout.title) entity->Title = TextAt("Title", window, {0, 185}, {700, 60}, 40);
  if (!layout.heading.empty()) LocalisedText("Heading", window, {0, 185}, {700, 60}, 40, layout.heading);
  const bool side = layout.sticker;  // texts make room for the sticker on the left
  if (layout.description)
    entity->Description = TextAt("Description", window, {side ? 90.f : 0.f, 85}, {side ? 500.f : 680.f, 120}, 28);
  // With a sticker the count moves right to x = 90. Without one it stands at -150 when an amount
  // shares the row and at 0 when it is alone, as in the buy popup.
  if (layout.count)
    entity->Count = TextAt("Count", window, {side ? 90.f : (layout.amount ? -150.f : 0.f), -20}, {260, 50}, 34);
  // Without a sticker the amount shares the count's row, or is centred if there is no count. With
  // a sticker the row is too narrow for both, so the amount goes one row down to y = -80, even in
  // the level-up popup, which has no count.
  if (layout.amount)
    entity->Amount =
        TextAt("Amount", window, {side ? 90.f : (layout.count ? 150.f : 0.f), side ? -80.f : -20.f}, {260, 50}, 34);
  if (layout.sticker) {
    GameObject* container = ui::Object("StickerContainer", window, {-240, 0}, {180, 180})->GetGameObject();
    auto* spot = container->AddComponent<engine::LayoutElement>();
    spot->SetPreferredWidth(180);
    spot->SetPreferredHeight(180);
    entity->StickerContainer = container;
    entity->ForceShowSticker = layout.forceShowSticker;
  }

  // Set only for OkCancel. For the other rows it stays null, and the input part below then leaves
  // the buttons alone.
  SignalButtonEntity* confirm = nullptr;
  switch (answers) {
    case Answers::Ok:
      AnswerButton("Ok", window, {0, -180}, G::SIG_CLOSE_POPUP, "lbl:popup:ok", kConfirmColor);
      break;
    case Answers::YesNo:
      AnswerButton("Yes", window, {-150, -180}, G::SIG_POPUP_CONFIRM_AND_CLOSE, "lbl:popup:yes", kConfirmColor);
      AnswerButton("No", window, {150, -180}, G::SIG_CLOSE_POPUP, "lbl:popup:no", kCancelColor);
      break;
    case Answers::BuyCancel:
      AnswerButton("Buy", window, {-150, -180}, G::SIG_POPUP_CONFIRM_AND_CLOSE, "lbl:popup:buy", kConfirmColor);
      AnswerButton("Cancel", window, {150, -180}, G::SIG_CLOSE_POPUP, "lbl:popup:cancel", kCancelColor);
      break;
    case Answers::OkCancel:
      confirm = AnswerButton("Ok", window, {-150, -180}, G::SIG_POPUP_CONFIRM_AND_CLOSE, "lbl:popup:ok", kConfirmColor);
      AnswerButton("Cancel", window, {150, -180}, G::SIG_CLOSE_POPUP, "lbl:popup:cancel", kCancelColor);
      break;
  }

  if (layout.input) {
    GameObject* fieldObject = ui::Object("InputText", window, {0, -30}, {520, 72})->GetGameObject();
    fieldObject->AddComponent<engine::Image>()->SetColor(kFieldColor);
    auto* field = fieldObject->AddComponent<engine::InputField>();
    engine::Label* text = TextAt("Text", fieldObject, {0, 0}, {0, 0}, 32);
    // The text fills the field in the same way as a caption fills its button.
    text->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    field->SetTextComponent(text);
    entity->InputText = field;

    GameObject* error = ui::Object("Error", window, {0, -105}, {680, 40})->GetGameObject();
    entity->ErrorText = TextAt("ErrorText", error, {0, 0}, {680, 40}, 24);
    entity->ErrorText->SetColor(kErrorColor);
    entity->ErrorEntity = error;
    // Hidden until there is something to report. The entity holds both this object and its label,
    // one to show the line and one to set the message.
    error->SetActive(false);

    // The confirming button checks the input's length before it answers.
    if (confirm) {
      auto* button = confirm->GetGameObject()->GetComponent<engine::Button>();
      // AnswerButton has already added a listener that sends the confirm signal at once. It has to
      // go, or one press would answer without the check and also run the check.
      button->RemoveAllListeners();
      // The signal button is passed along so that the entity has the means to answer once the
      // input is accepted. Both handles are tested, since either object may be gone by the time of
      // the press.
      button->AddListener(
          [entity = engine::Handle<PopupEntity>(entity), sig = engine::Handle<SignalButtonEntity>(confirm)] {
            if (entity && sig) entity->OnConfirmAndClosePopupIfInputConditionsAreMet(sig.Get());
          });
    }
  }

  root->SetActive(false);
  return root;
}

GameObject* BuildYesNo() { return BuildPopup("YesNoPopup", {}, Answers::YesNo); }
GameObject* BuildBuy() { return BuildPopup("BuyPopup", {.count = true}, Answers::BuyCancel); }
GameObject* BuildInfo() { return BuildPopup("InfoPopup", {}, Answers::Ok); }
GameObject* BuildInputText() {
  return BuildPopup("InputTextPopup", {.description = true, .input = true}, Answers::OkCancel);
}
// Shows a fixed heading, so the entity gets no Title to fill, and an amount without a count.
GameObject* BuildLevelUp() {
  return BuildPopup(
      "LevelUpPopup",
      {.title = false, .heading = "lbl:popup:levelup:title", .amount = true, .sticker = true, .forceShowSticker = true},
      Answers::Ok);
}
GameObject* BuildTaskFinished() {
  return BuildPopup("TaskFinishedPopup", {.count = true, .amount = true, .sticker = true, .forceShowSticker = true},
                    Answers::Ok);
}
GameObject* BuildTaskStarted() {
  return BuildPopup("TaskStartedPopup",
                    {.title = false,
                     .heading = "lbl:popup:task:started:title",
                     .count = true,
                     .amount = true,
                     .sticker = true,
                     .forceShowSticker = true},
                    Answers::Ok);
}
GameObject* BuildStickerFound() {
  return BuildPopup("StickerFoundPopup", {.sticker = true, .forceShowSticker = true}, Answers::Ok);
}
// The only popup with both numbers and no sticker, so count and amount stand side by side at x =
// -150 and x = 150.
GameObject* BuildDailyGoal() { return BuildPopup("DailyGoalPopup", {.count = true, .amount = true}, Answers::Ok); }

GameObject* BuildController() {
  // Named after its tag.
  auto* rect = engine::GameObject::Create(std::string(PopupsController::TAG))->AddComponent<engine::RectTransform>();
  GameObject* root = rect->GetGameObject();
  // The tag is the same string as the object's name, so the controller can be found by either.
  root->SetTag(std::string(PopupsController::TAG));
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution({1280, 720}, 0.5f);
  canvas->SetSortingOrder(kPopupsSortingOrder);
  auto* controller = root->AddComponent<PopupsController>();

  // All popups become children of the controller's canvas and so share its sorting order, which
  // puts them above the scene's own canvases.
  auto place = [&](std::string_view path) { return engine::SceneManager::Instantiate(path, root); };
  controller->YesNoPopup = place(kYesNoPopupTemplate);
  controller->BuyPopup = place(kBuyPopupTemplate);
  controller->InfoPopup = place(kInfoPopupTemplate);
  controller->InputTextPopup = place(kInputTextPopupTemplate);
  controller->LevelUpPopup = place(kLevelUpPopupTemplate);
  controller->TaskFinishedPopup = place(kTaskFinishedPopupTemplate);
  controller->TaskStartedPopup = place(kTaskStartedPopupTemplate);
  controller->StickerFoundPopup = place(kStickerFoundPopupTemplate);
  controller->DailyGoalPopup = place(kDailyGoalPopupTemplate);
  // Every scene with the popups lets earned points become levels.
  engine::GameObject::Create("LevelUpController", root)->AddComponent<LevelUpController>();
  return root;
}
}  // namespace

void RegisterPopupTemplates() {
  using engine::SceneManager;
  SceneManager::RegisterTemplate(std::string(kYesNoPopupTemplate), BuildYesNo);
  SceneManager::RegisterTemplate(std::string(kBuyPopupTemplate), BuildBuy);
  SceneManager::RegisterTemplate(std::string(kInfoPopupTemplate), BuildInfo);
  SceneManager::RegisterTemplate(std::string(kInputTextPopupTemplate), BuildInputText);
  SceneManager::RegisterTemplate(std::string(kLevelUpPopupTemplate), BuildLevelUp);
  SceneManager::RegisterTemplate(std::string(kTaskFinishedPopupTemplate), BuildTaskFinished);
  SceneManager::RegisterTemplate(std::string(kTaskStartedPopupTemplate), BuildTaskStarted);
  SceneManager::RegisterTemplate(std::string(kStickerFoundPopupTemplate), BuildStickerFound);
  SceneManager::RegisterTemplate(std::string(kDailyGoalPopupTemplate), BuildDailyGoal);
  // Comes after the nine popups, because BuildController looks up their keys when it runs.
  SceneManager::RegisterTemplate(std::string(kPopupsControllerTemplate), BuildController);
}

}  // namespace scenes
