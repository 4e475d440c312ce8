/*
 * Runs a small state machine that shows one popup at a time and keeps further requests waiting.
 * The open and cache handlers only pick a kind; OpenKind and CacheKind check that its popup can be
 * used, then open it or store it in the queue. OnOpenPopup and OnClosePopup merely start a phase,
 * and OnUpdate ends it once the collected animations are done. _OpenPopup, _State, _Animations and
 * _Buttons describe the same popup and have to change together. StartPostponedPopup is the one way
 * out of the queue, and does nothing while _OpenPopup is set.
 */
#include "presentation/popups/popups_controller.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/core/console.h"
#include "framework/buttons_helper.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/animation/ui_default_animation.h"

namespace {
using G = GlobalDefinitions;
}  // namespace

// ---- kinds ----

engine::GameObject* PopupsController::PopupObject(Kind kind) const {
  // An unset scene handle gives null here just like a value outside the enum, so callers go
  // through UsablePopupOrDrop before they rely on the result.
  switch (kind) {
    case Kind::YesNo:
      return YesNoPopup.Get();
    case Kind::Buy:
      return BuyPopup.Get();
    case Kind::Info:
      return InfoPopup.Get();
    case Kind::InputText:
      return InputTextPopup.Get();
    case Kind::LevelUp:
      return LevelUpPopup.Get();
    case Kind::TaskFinished:
      return TaskFinishedPopup.Get();
    case Kind::TaskStarted:
      return TaskStartedPopup.Get();
    case Kind::StickerFound:
      return StickerFoundPopup.Get();
    case Kind::DailyGoal:
      return DailyGoalPopup.Get();
  }
  return nullptr;
}

// Besides being the signal to listen for, this is the key stored with a queued request. CacheKind
// stores it too, so a request that came in through a cache signal is replayed as an ordinary open
// request.
std::string_view PopupsController::OpenSignal(Kind kind) {
  switch (kind) {
    case Kind::YesNo:
      return G::SIG_OPEN_POPUP_YESNO;
    case Kind::Buy:
      return G::SIG_OPEN_POPUP_BUY;
    case Kind::Info:
      return G::SIG_OPEN_POPUP_INFO;
    case Kind::InputText:
      return G::SIG_OPEN_POPUP_ENTERTEXT;
    case Kind::LevelUp:
      return G::SIG_OPEN_POPUP_LEVELUP;
    case Kind::TaskFinished:
      return G::SIG_OPEN_POPUP_TASK_FINISHED;
    case Kind::TaskStarted:
      return G::SIG_OPEN_POPUP_TASK_STARTED;
    case Kind::StickerFound:
      return G::SIG_OPEN_POPUP_STICKER_FOUND;
    case Kind::DailyGoal:
      return G::SIG_OPEN_POPUP_DAILY_GOAL;
  }
  return {};
}

void PopupsController::OnOpenYesNo() { OpenKind(Kind::YesNo); }
void PopupsController::OnOpenBuy() { OpenKind(Kind::Buy); }
void PopupsController::OnOpenInfo() { OpenKind(Kind::Info); }
void PopupsController::OnOpenInputText() { OpenKind(Kind::InputText); }
void PopupsController::OnOpenLevelUp() { OpenKind(Kind::LevelUp); }
void PopupsController::OnOpenTaskFinished() { OpenKind(Kind::TaskFinished); }
void PopupsController::OnOpenTaskStarted() { OpenKind(Kind::TaskStarted); }
void PopupsController::OnOpenStickerFound() { OpenKind(Kind::StickerFound); }
void PopupsController::OnOpenDailyGoalPopup() { OpenKind(Kind::DailyGoal); }

void PopupsController::OnCacheYesNo() { CacheKind(Kind::YesNo); }
void PopupsController::OnCacheBuy() { CacheKind(Kind::Buy); }
void PopupsController::OnCacheInfo() { CacheKind(Kind::Info); }
void PopupsController::OnCacheInputText() { CacheKind(Kind::InputText); }
void PopupsController::OnCacheLevelUp() { CacheKind(Kind::LevelUp); }
void PopupsController::OnCacheTaskFinished() { CacheKind(Kind::TaskFinished); }
void PopupsController::OnCacheTaskStarted() { CacheKind(Kind::TaskStarted); }
void PopupsController::OnCacheStickerFound() { CacheKind(Kind::StickerFound); }
void PopupsController::OnCacheDailyGoalPopup() { CacheKind(Kind::DailyGoal); }

engine::GameObject* PopupsController::UsablePopupOrDrop(Kind kind) {
  engine::GameObject* popup = PopupObject(kind);
  if (popup && popup->GetComponent<PopupEntity>()) return popup;
  engine::Console::Error("PopupsController: no popup object with a popup entity for " + std::string(OpenSignal(kind)) +
                         ", the request is dropped");
  DropRequestParameters();
  return nullptr;
}

// A key that is left out here would survive a dropped request and show up in the next popup, so a
// new popup parameter has to be added to one of these lists.
void PopupsController::DropRequestParameters() {
  // Written first so that the removal finds the key: the caches report
  // every miss, and a dropped request need not name what it did not write.
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    for (std::string_view key :
         {G::SSCM_POPUP_TITLE, G::SSCM_POPUP_TEXT, G::SSCM_POPUP_COUNT, G::SSCM_POPUP_AMOUNT, G::SSCM_POPUP_INPUT_TEXT,
          G::SSCM_POPUP_SET_VALUE_PAIRS, G::SSCM_POPUP_ADD_VALUE_PAIRS, G::SSCM_POPUP_STICKER_ID}) {
      strings->AddSet(std::string(key), std::nullopt);
      strings->Remove(std::string(key));
    }
  }
  if (SimpleIntCacheManager* ints = CS::SICM()) {
    for (std::string_view key : {G::SICM_POPUP_INPUT_MIN_LENGTH, G::SICM_POPUP_INPUT_MAX_LENGTH}) {
      ints->AddSet(std::string(key), -1);
      ints->Remove(std::string(key));
    }
  }
}

void PopupsController::OpenKind(Kind kind) {
  // Checked before the test for an open popup, so an unusable request is dropped at once and does
  // not take a place in the queue.
  engine::GameObject* popup = UsablePopupOrDrop(kind);
  if (!popup) {
    // Nothing opened: whatever waits behind the dropped request goes on.
    StartPostponedPopup();
    return;
  }
  // _OpenPopup stays set during the exit animation, so a request that arrives while a popup is
  // closing is queued as well.
  if (_OpenPopup) {
    PostponePopup(std::string(OpenSignal(kind)));
    return;
  }
  // Set before the popup is activated: a request raised while the popup starts up then finds it
  // taken and is queued.
  _OpenPopup = popup;
  OnOpenPopup();
}

// Only stores the request, even when the controller is idle. It waits until OnWorkCache runs, a
// popup finishes closing or a dropped open request moves the queue on.
void PopupsController::CacheKind(Kind kind) {
  if (!UsablePopupOrDrop(kind)) return;
  PostponePopup(std::string(OpenSignal(kind)));
}

// ---- queue ----

void PopupsController::PostponePopup(const std::string& sig) { _PopupConfigEntries.emplace_back(sig); }

bool PopupsController::StartPostponedPopup() {
  if (_OpenPopup || _PopupConfigEntries.empty()) return false;
  // Moved out and erased before it starts, because starting it can lead back into OpenKind and
  // change the vector. A reference to the front element could dangle, and the same entry could be
  // started twice.
  const PopupConfigEntry entry = std::move(_PopupConfigEntries.front());
  _PopupConfigEntries.erase(_PopupConfigEntries.begin());
  entry.StartPopup();
  return true;
}

void PopupsController::OnWorkCache() { StartPostponedPopup(); }

bool PopupsController::DoesCacheContainPointsManipulation() const {
  return std::any_of(_PopupConfigEntries.begin(), _PopupConfigEntries.end(),
                     [](const PopupConfigEntry& e) { return e.ContainsPointsManipulation(); });
}

// The open popup has already left the queue, so its unpaid pairs have to be asked for separately.
// Once they are applied, only the queue counts.
bool PopupsController::IsPointsManipulationPending() const {
  if (DoesCacheContainPointsManipulation()) return true;
  engine::GameObject* popup = _OpenPopup.Get();
  PopupEntity* entity = popup ? popup->GetComponent<PopupEntity>() : nullptr;
  return entity && entity->HasPendingPointsManipulation();
}

// ---- opening and closing ----

void PopupsController::OnOpenPopup() {
  engine::GameObject* popup = _OpenPopup.Get();
  if (!popup) return;
  _State = Opening;
  _Animations.clear();
  _Buttons.clear();

  // Entry animations are the exit ones reversed; they start as the children
  // are enabled below.
  for (std::size_t i = 0; i < popup->ChildCount(); ++i) {
    // Only direct children are searched; an animation deeper in the popup is neither reversed nor
    // waited for.
    for (UIDefaultAnimation* animation : popup->Child(i)->GetComponents<UIDefaultAnimation>()) {
      // Swapped once here and once more in OnClosePopup, so after a full cycle the directions are
      // as they were and the next opening can swap them again.
      animation->SwapDirections();
      _Animations.emplace_back(animation);
    }
  }

  popup->SetActive(true);
  if (PopupEntity* entity = popup->GetComponent<PopupEntity>()) {
    entity->SetOpenedBy(this);
    entity->Initialize();
  }
  // Keeps the buttons that were interactable at this moment. Those that were already off are not
  // in the list, so they are not switched on when the entry animation ends.
  _Buttons = ButtonsHelper::GetInteractableButtonsAndDeactivateThem<engine::Button>(popup);
}

void PopupsController::OnClosePopup() {
  engine::GameObject* popup = _OpenPopup.Get();
  if (!popup) {
    engine::Console::Error(MSG_NOTHING_OPEN);
    return;
  }
  // This refuses an answer during the entry animation too, not just a second one while closing.
  if (_State != Open) {
    engine::Console::Error(MSG_ALREADY_CLOSING);
    return;
  }
  _State = Closing;
  ButtonsHelper::MakeButtonsNotInteractable(ButtonsHelper::GetButtons<engine::Button>(popup, false, false));
  for (const auto& handle : _Animations) {
    if (UIDefaultAnimation* animation = handle.Get()) {
      animation->SwapDirections();
      // The children are already enabled at this point, so the exit has to be started explicitly,
      // unlike the entry.
      animation->StartAnimations();
    }
  }
}

// Both states count because the popup may ask before or after the controller has handled the same
// answer signal: before, the state is still Open; after, it is already Closing. A disabled
// controller has detached its handlers and would not take the answer, hence the extra test for
// Open.
bool PopupsController::TakesAnswerFor(const engine::GameObject* popup) const {
  if (!popup || _OpenPopup.Get() != popup) return false;
  return _State == Closing || (_State == Open && IsActiveAndEnabled());
}

// A destroyed animation counts as done, otherwise the phase would never end. With no animations
// the result is true, so such a popup goes from Opening to Open at the next update.
bool PopupsController::AllAnimationsDone() const {
  return std::all_of(_Animations.begin(), _Animations.end(), [](const engine::Handle<UIDefaultAnimation>& handle) {
    const UIDefaultAnimation* animation = handle.Get();
    return !animation || animation->AllDone();
  });
}

void PopupsController::OnUpdate() {
  if (_State != Idle && !_OpenPopup) {
    // The popup object was destroyed while shown: nothing can close it any
    // more, so the controller would wait for ever and hold the queue back.
    engine::Console::Error("PopupsController: the open popup was destroyed, going on with the queue");
    ButtonsHelper::MakeButtonsInteractable(_Buttons);
    _Animations.clear();
    _Buttons.clear();
    _OpenPopup.Reset();
    _State = Idle;
    StartPostponedPopup();
    return;
  }
  if (_State == Opening) {
    if (!AllAnimationsDone()) return;
    ButtonsHelper::MakeButtonsInteractable(_Buttons);
    _State = Open;
  } else if (_State == Closing) {
    if (!AllAnimationsDone()) return;
    // The buttons were switched off for the exit. They are restored before the popup is put away,
    // because the next opening collects only interactable buttons and would leave the others off.
    ButtonsHelper::MakeButtonsInteractable(_Buttons);
    _Animations.clear();
    _Buttons.clear();
    engine::GameObject* popup = _OpenPopup.Get();
    // Reset before the popup is deactivated and the closed signal goes out, so code reacting to
    // either finds the controller idle. If it opens a popup right then, the StartPostponedPopup
    // call below returns false and the queue waits for that popup.
    _OpenPopup.Reset();
    _State = Idle;
    if (popup) popup->SetActive(false);
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_POPUP_CLOSED);
    StartPostponedPopup();
  }
}

// ---- signals ----

void PopupsController::OnEnabled() {
  // Requests still queued from before the controller was disabled are discarded. This comes before
  // the handlers are attached, so no new request is lost.
  _PopupConfigEntries.clear();
  RegisterCallbacks(true);
}

void PopupsController::OnDisabled() { RegisterCallbacks(false); }

// One list serves attaching and detaching, so the two cannot drift apart. Each callback is built
// from the same object and method both times. Without a signal service nothing is attached.
void PopupsController::RegisterCallbacks(bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  auto connect = [&](std::string_view ns, void (PopupsController::*fn)()) {
    const Callback callback = Callback::Bind(this, fn);
    if (attach) {
      signals->RegisterCallback(ns, callback);
    } else {
      signals->UnregisterCallback(ns, callback);
    }
  };
  // Both answers lead to the same method: the controller does not tell a confirmation from a
  // cancellation.
  connect(G::SIG_CLOSE_POPUP, &PopupsController::OnClosePopup);
  connect(G::SIG_POPUP_CONFIRM_AND_CLOSE, &PopupsController::OnClosePopup);
  connect(G::SIG_WORK_POPUP_CACHE, &PopupsController::OnWorkCache);

  connect(G::SIG_OPEN_POPUP_YESNO, &PopupsController::OnOpenYesNo);
  connect(G::SIG_OPEN_POPUP_BUY, &PopupsController::OnOpenBuy);
  connect(G::SIG_OPEN_POPUP_INFO, &PopupsController::OnOpenInfo);
  connect(G::SIG_OPEN_POPUP_ENTERTEXT, &PopupsController::OnOpenInputText);
  connect(G::SIG_OPEN_POPUP_LEVELUP, &PopupsController::OnOpenLevelUp);
  connect(G::SIG_OPEN_POPUP_TASK_FINISHED, &PopupsController::OnOpenTaskFinished);
  connect(G::SIG_OPEN_POPUP_TASK_STARTED, &PopupsController::OnOpenTaskStarted);
  connect(G::SIG_OPEN_POPUP_STICKER_FOUND, &PopupsController::OnOpenStickerFound);
  connect(G::SIG_OPEN_POPUP_DAILY_GOAL, &PopupsController::OnOpenDailyGoalPopup);

  connect(G::SIG_CACHE_POPUP_YESNO, &PopupsController::OnCacheYesNo);
  connect(G::SIG_CACHE_POPUP_BUY, &PopupsController::OnCacheBuy);
  connect(G::SIG_CACHE_POPUP_INFO, &PopupsController::OnCacheInfo);
  connect(G::SIG_CACHE_POPUP_ENTERTEXT, &PopupsController::OnCacheInputText);
  connect(G::SIG_CACHE_POPUP_LEVELUP, &PopupsController::OnCacheLevelUp);
  connect(G::SIG_CACHE_POPUP_TASK_FINISHED, &PopupsController::OnCacheTaskFinished);
  connect(G::SIG_CACHE_POPUP_STICKER_FOUND, &PopupsController::OnCacheStickerFound);
}
