/*
 * Runs a place on the map: it shows whether the place is open, for sale or locked, sells it for
 * gems and starts its scene. The state is an integer in the named data pool under ActiveNamespace;
 * OnPlaceUnlocked turns it into a look on enabling and again on that key's data signal. A tap
 * enters at OnSwitchToScene, which leads to BuyQuestion, to ChangeLevel or nowhere. While a
 * question is open two popup signals are registered, and OnCancelBuyGood removes them however it
 * ends. MapSpotRidingEntity checks course and creatures before it hands over to the common
 * ChangeLevel.
 */
#include "hub/map_spot_entity.h"

#include <string>

#include "courses/course.h"
#include "courses/course_manager.h"
#include "creatures/creature_manager.h"
#include "creatures/e_creature_race.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker_manager.h"
#include "presentation/animation/easing.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/localisation/loca.h"

namespace {
using G = GlobalDefinitions;
// These keys tell one spot's three callbacks apart. Unregistering passes an empty function, so the
// owner and key must be the same as at registration.
constexpr std::uintptr_t kRefreshKey = 1;
constexpr std::uintptr_t kBuyKey = 2;
constexpr std::uintptr_t kCancelKey = 3;

std::string DataSignal(const std::string& key) { return "data." + key; }

void SetString(std::string_view key, const std::string& value) {
  if (SimpleStringCacheManager* strings = CS::SSCM()) strings->AddSet(std::string(key), value);
}

void Dispatch(std::string_view signal) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(signal);
}

// Without the localiser the text comes from CS::TR and the replacement is not applied here.
std::string Translate(const std::string& key, const LocaReplacement& replacement = {}) {
  ::Loca* loca = CS::Loca();
  if (!loca) return CS::TR(key);
  return replacement.empty() ? loca->TR(key) : loca->TR(key, replacement);
}
}  // namespace

// A spot without a namespace is open. With one, state 0 is locked, state 1 at price 50 is buyable,
// state 1 at price 0 is locked, and state 2 is open.
MapSpotEntity::Look MapSpotEntity::LookOf(bool hasNamespace, std::int32_t state, std::int32_t price) {
  if (!hasNamespace || (state != 0 && state != 1)) return Look::Open;
  if (state == 1 && price >= 1) return Look::Buyable;
  return Look::Locked;
}

// A spot without a namespace also reports 0, so callers must test ActiveNamespace before they read
// 0 as locked.
std::int32_t MapSpotEntity::State() const {
  return ActiveNamespace.empty() ? 0 : NamedDataPoolIntHelper::Get(ActiveNamespace);
}

// The look is applied once directly, because the data signal reports later changes and not the
// present value.
void MapSpotEntity::OnEnabled() {
  if (!_Image) _Image = GetComponent<engine::Image>();
  OnPlaceUnlocked();
  if (!ActiveNamespace.empty())
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
      signals->RegisterCallback(DataSignal(ActiveNamespace),
                                Callback::Make(this, kRefreshKey, [this] { OnPlaceUnlocked(); }));
      _Subscribed = true;
    }
}

// The signal name is built again from ActiveNamespace, so that must not change while the spot is
// enabled. An open question is dropped too, so a later confirmation cannot reach a disabled spot.
void MapSpotEntity::OnDisabled() {
  StopHover();
  if (_Subscribed)
    if (IIHierarchicalSignalService* signals = CS::NSSvc())
      signals->UnregisterCallback(DataSignal(ActiveNamespace), Callback::Make(this, kRefreshKey, [] {}));
  _Subscribed = false;
  if (_BuyQuestionOpen) OnCancelBuyGood();
}

// Puts back the height HoverAnim recorded; otherwise a spot stopped in mid-swing would take that
// point as its resting height next time and drift. Only y is restored, and with no bobbing under
// way nothing moves.
void MapSpotEntity::StopHover() {
  if (_HoverRoutine) StopRoutine(*_HoverRoutine);
  _HoverRoutine.reset();
  if (_HoverBase) {
    engine::Transform& transform = GetGameObject()->GetTransform();
    engine::Vector3 p = transform.LocalPosition();
    p.y = *_HoverBase;
    transform.SetLocalPosition(p);
  }
  _HoverBase.reset();
}

void MapSpotEntity::OnPlaceUnlocked() {
  _Look = LookOf(!ActiveNamespace.empty(), State(), Price);
  engine::Button* button = GetComponent<engine::Button>();
  engine::GameObject* lock = InactiveIndicator.Get();
  engine::GameObject* price = InactivePriceIndicator.Get();
  engine::Image* image = _Image.Get();
  switch (_Look) {
    case Look::Open:
      StopHover();  // one bobbing at a time, from the spot's resting height
      if (Hover) _HoverRoutine = StartRoutine(HoverAnim());
      if (button) button->SetInteractable(true);
      if (lock) lock->SetActive(false);
      if (price) price->SetActive(false);
      if (image) {
        image->SetEnabled(true);
        image->SetColor({1.f, 1.f, 1.f, 1.f});
      }
      break;
    case Look::Buyable:
      // The button stays active although the place is closed, since the tap is what opens the buy
      // question. The image is drawn at half opacity, as for a locked place.
      if (button) button->SetInteractable(true);
      if (lock) lock->SetActive(false);
      if (price) price->SetActive(true);
      if (engine::Label* label = PriceLabel.Get()) label->SetText(std::to_string(Price));
      if (image) {
        image->SetEnabled(true);
        image->SetColor({1.f, 1.f, 1.f, 0.5f});
      }
      break;
    case Look::Locked:
      if (button) button->SetInteractable(false);
      if (lock) lock->SetActive(true);
      if (price) price->SetActive(false);
      if (image) {
        image->SetEnabled(true);
        image->SetColor({1.f, 1.f, 1.f, 0.5f});
      }
      break;
  }
}

// A tap over the interface is dropped when another object's button is selected, so that button's
// press does not also start this place. Otherwise state 1 with a price of at least 1 asks to buy,
// and a spot with a namespace needs state 2 to go on.
void MapSpotEntity::OnSwitchToScene() {
  if (engine::EventSystem* events = engine::EventSystem::Current(); events && events->IsPointerOverUI()) {
    engine::GameObject* selected = events->CurrentSelected();
    if (selected && selected != GetGameObject() && selected->GetComponent<engine::Button>()) return;
  }
  const std::int32_t state = State();
  if (!ActiveNamespace.empty() && state == 1 && Price >= 1) {
    BuyQuestion();
    return;
  }
  if (!ActiveNamespace.empty() && state != 2) return;
  ChangeLevel();
}

// With 30 gems and a price of 50 the player gets the error popup and nothing is registered.
// Otherwise the texts are cached and both answers registered before the popup is asked to open, so
// it finds its text and an answer finds its handler.
void MapSpotEntity::BuyQuestion() {
  if (_BuyQuestionOpen) return;  // one question per spot
  const std::int32_t gems = NamedDataPoolIntHelper::Get(G::NS_GEMS);
  if (gems < Price) {
    InfoPopup("lbl:popup:error:title", "lbl:error:not:enough:gems");
    return;
  }
  SetString(G::SSCM_POPUP_TEXT, Translate("lbl:val:buy:item", {{"VALUE", CS::TR(NameTR)}}));
  SetString(G::SSCM_POPUP_COUNT, std::to_string(Price));
  // Both signals are general ones that do not say which question they answer, so they are
  // registered just for the time this one is open.
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Make(this, kBuyKey, [this] { OnBuyGood(); }));
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Make(this, kCancelKey, [this] { OnCancelBuyGood(); }));
  }
  _BuyQuestionOpen = true;
  Dispatch(G::SIG_OPEN_POPUP_BUY);
}

void MapSpotEntity::OnBuyGood() {
  // Read again when paying: the gems may have gone elsewhere since the
  // question opened.
  const std::int32_t gems = NamedDataPoolIntHelper::Get(G::NS_GEMS);
  // The price is tested again as well, since subtracting a negative one would add gems. The
  // question is closed before the error popup opens, so closing that popup is not taken as an
  // answer to it.
  if (gems < Price || Price < 1) {
    OnCancelBuyGood();
    InfoPopup("lbl:popup:error:title", "lbl:error:not:enough:gems");
    return;
  }
  // With 80 gems and a price of 50, 30 remain. State 2 is the one OnSwitchToScene lets through;
  // the spot is not redrawn here but relies on the data signal registered in OnEnabled.
  NamedDataPoolIntHelper::Set(G::NS_GEMS, gems - Price);
  NamedDataPoolIntHelper::Set(ActiveNamespace, 2);
  // A sticker ID of 0 or less means the place has none. The popup appears only for a sticker that
  // exists and was still locked, so one found earlier is not announced again.
  if (StickerManager* stickers = CS::STM();
      stickers && InternalStickerID > 0 && !stickers->IsUnlocked(InternalStickerID) &&
      stickers->GetSticker(InternalStickerID)) {
    stickers->Unlock(InternalStickerID);
    const std::string id = std::to_string(InternalStickerID);
    SetString(G::SSCM_POPUP_TITLE, CS::TR("lbl:sticker:found:title"));
    SetString(G::SSCM_POPUP_TEXT, Translate("lbl:val:sticker:found:text", {{"VALUE", CS::TR("sticker:title:" + id)}}));
    SetString(G::SSCM_POPUP_STICKER_ID, id);
    Dispatch(G::SIG_OPEN_POPUP_STICKER_FOUND);
  }
  if (SoundManager* sounds = CS::SM(); sounds && UnlockSFX) sounds->PlayInterface(UnlockSFX, true);
  OnCancelBuyGood();
}

// Serves as the clean-up for a refusal, a completed purchase and disabling alike. Clearing the
// flag lets BuyQuestion ask again.
void MapSpotEntity::OnCancelBuyGood() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Make(this, kBuyKey, [] {}));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Make(this, kCancelKey, [] {}));
  }
  _BuyQuestionOpen = false;
}

void MapSpotEntity::InfoPopup(const std::string& titleKey, const std::string& textKey) {
  SetString(G::SSCM_POPUP_TITLE, Translate(titleKey));
  SetString(G::SSCM_POPUP_TEXT, Translate(textKey));
  Dispatch(G::SIG_OPEN_POPUP_INFO);
}

// The scene is looked up first, so a wrong name ends in a popup with the map still showing, and no
// level change is requested.
void MapSpotEntity::ChangeLevel() {
  if (!engine::SceneManager::HasScene(SceneName)) {
    CS::LE("MapSpotEntity: the scene \"" + SceneName + "\" of this place does not exist; nothing is started");
    InfoPopup("lbl:popup:error:title", std::string(TR_ERROR_PLACE_MISSING));
    return;
  }
  SetString(G::SSCM_LEVEL_NAME, SceneName);
  Dispatch(G::SIG_CHANGE_LEVEL);
}

// Bobs without end until StopHover stops it. The random wait of up to 0.25 seconds keeps spots
// enabled together from moving in step.
engine::Routine MapSpotEntity::HoverAnim() {
  engine::Transform& transform = GetGameObject()->GetTransform();
  const float base = transform.LocalPosition().y;
  // Kept in the member as well as locally, because StopHover needs the height after this routine
  // has been stopped.
  _HoverBase = base;
  Easing easing;
  co_await engine::WaitSeconds{engine::Rand().Range(0.f, 0.25f)};
  float t = 0.f;
  bool up = true;
  for (;;) {
    co_await engine::EndOfFrame{};
    t += engine::Time::DeltaTime();
    const float e = easing.Ease(t, 0.5f, EEasingTypes::SinusoidalInOut);
    engine::Vector3 p = transform.LocalPosition();
    if (e < 1.f) {
      // With e at 0.25 the spot is a quarter of HOVER_HEIGHT above its base on the way up and
      // three quarters on the way down.
      p.y = base + (up ? e : 1.f - e) * HOVER_HEIGHT;
    } else {
      // The end of a swing is set exactly and not from e, so rounding does not build up; then the
      // clock restarts in the other direction.
      p.y = up ? base + HOVER_HEIGHT : base;
      t = 0.f;
      up = !up;
    }
    transform.SetLocalPosition(p);
  }
}

// Without any creature the general message is shown and no course is set. Otherwise the course is
// set before the race is checked, so it stays set even when the ride is refused.
void MapSpotRidingEntity::ChangeLevel() {
  CreatureManager* creatures = CS::CRM();
  CourseManager* courses = CS::CM();
  std::string message = "lbl:error:nocreature:riding";
  if (creatures && creatures->GetNumberOfCreatures() > 0) {
    if (!courses) return;
    courses->SetCourse(CourseID);
    std::shared_ptr<Course> course = courses->CurrentCourse();
    // Comparing the IDs catches a request that left a different course current, which would
    // otherwise start the wrong ride.
    if (!course || courses->CurrentCourseID() != CourseID) {
      CS::LE("MapSpotRidingEntity: no course " + std::to_string(CourseID) + "; no ride is started");
      InfoPopup("lbl:popup:error:title", std::string(TR_ERROR_COURSE_MISSING));
      return;
    }
    // Race values lie one above Gameplay: Gameplay 1 needs a creature of race value 2, and without
    // one the message for air is shown.
    if (creatures->HasCreatureOfRace(static_cast<ECreatureRace>(course->Gameplay + 1))) {
      MapSpotEntity::ChangeLevel();
      return;
    }
    switch (course->Gameplay) {
      case 0: message = "lbl:error:nocreature:riding:land"; break;
      case 1: message = "lbl:error:nocreature:riding:air"; break;
      case 2: message = "lbl:error:nocreature:riding:water"; break;
      default: break;
    }
  }
  InfoPopup("lbl:error:nocreature:title", message);
}
