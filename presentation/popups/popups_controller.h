#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "game_state/i_popup_queue.h"
#include "presentation/popups/popup_config_entry.h"

namespace engine {
class Button;
}  // namespace engine
class UIDefaultAnimation;

// Shows the scene's modal popups one at a time. A requester writes the
// parameters into the scratch caches and dispatches one of nine open signals;
// the controller opens that kind's popup object with its entry animation, or
// queues a snapshot of the request while another popup is open. An answer
// signal ("Global.Popup.Confirm.And.Close" or "Global.Popup.Close") closes the
// popup with its exit animation; then the next queued request opens, strictly
// in arrival order. Managers queue through the IPopupQueue methods and then
// dispatch "Global.Popup.Work.Cache".
//
// States: 0 idle, 1 opening (buttons suspended until every child animation is
// done), 2 open, 3 closing (until every child animation is done; then the
// popup object is deactivated, "Global.Popup.Closed" dispatched and the next
// queued popup started). A popup counts as open from the moment it is chosen
// until it has finished closing.
//
// The popup objects are scene settings, each inactive in the scene, with a
// PopupEntity and its UI animations on its direct children. A request for a
// kind without a usable popup object is reported and dropped, and its
// parameters are removed from the caches so they cannot leak into the next
// popup.
//
// The scene object carries the tag IPopupQueue::TAG ("PopupsController"), by
// which managers find it.
class PopupsController : public engine::Behaviour, public IPopupQueue {
 public:
  static constexpr std::string_view MSG_NOTHING_OPEN =
      "PopupsController: Popup shall be closed, but there is no open popup!!! ";
  static constexpr std::string_view MSG_ALREADY_CLOSING =
      "PopupsController: Popup shall be closed, but it seems that it is already closing!!! ";

  enum State : std::int32_t { Idle = 0, Opening = 1, Open = 2, Closing = 3 };

  // ---- set in the scene: one popup object per kind ----
  engine::Handle<engine::GameObject> YesNoPopup;
  engine::Handle<engine::GameObject> BuyPopup;
  engine::Handle<engine::GameObject> InfoPopup;
  engine::Handle<engine::GameObject> InputTextPopup;
  engine::Handle<engine::GameObject> LevelUpPopup;
  engine::Handle<engine::GameObject> TaskFinishedPopup;
  engine::Handle<engine::GameObject> TaskStartedPopup;
  engine::Handle<engine::GameObject> StickerFoundPopup;
  engine::Handle<engine::GameObject> DailyGoalPopup;

  // Open handlers: open this kind's popup, or queue the request while a
  // popup is open.
  void OnOpenYesNo();
  void OnOpenBuy();
  void OnOpenInfo();
  void OnOpenInputText();
  void OnOpenLevelUp();
  void OnOpenTaskFinished();
  void OnOpenTaskStarted();
  void OnOpenStickerFound();
  void OnOpenDailyGoalPopup();

  // Queue methods: snapshot the request now in the caches.
  void OnCacheYesNo();
  void OnCacheBuy();
  void OnCacheInfo();
  void OnCacheInputText();
  void OnCacheLevelUp() override;
  void OnCacheTaskFinished() override;
  void OnCacheTaskStarted();
  void OnCacheStickerFound() override;
  void OnCacheDailyGoalPopup() override;

  // Appends a snapshot of the request now in the caches.
  void PostponePopup(const std::string& sig);
  // Starts the first queued request unless a popup is open or nothing waits.
  bool StartPostponedPopup();
  void OnWorkCache();
  // Opens _OpenPopup (already chosen).
  void OnOpenPopup();
  // Either answer signal: starts closing the open popup.
  void OnClosePopup();

  bool DoesCacheContainPointsManipulation() const override;
  bool IsPointsManipulationPending() const override;

  // Whether an answer given now closes `popup`: it is the open popup and the
  // controller is closing it, or it is fully open and the controller (still
  // attached) is about to take the answer.
  bool TakesAnswerFor(const engine::GameObject* popup) const;

  std::int32_t GetState() const { return _State; }
  engine::GameObject* OpenPopup() const { return _OpenPopup.Get(); }
  const std::vector<PopupConfigEntry>& QueuedPopups() const { return _PopupConfigEntries; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  enum class Kind : std::size_t {
    YesNo,
    Buy,
    Info,
    InputText,
    LevelUp,
    TaskFinished,
    TaskStarted,
    StickerFound,
    DailyGoal,
  };
  static constexpr std::size_t kKinds = 9;

  engine::GameObject* PopupObject(Kind kind) const;
  static std::string_view OpenSignal(Kind kind);
  // The popup object when it can be opened (present, with a PopupEntity);
  // otherwise reports, drops the request's parameters and answers none.
  engine::GameObject* UsablePopupOrDrop(Kind kind);
  void OpenKind(Kind kind);
  void CacheKind(Kind kind);
  static void DropRequestParameters();
  bool AllAnimationsDone() const;
  void RegisterCallbacks(bool attach);

  engine::Handle<engine::GameObject> _OpenPopup;
  std::vector<engine::Handle<engine::Button>> _Buttons;
  std::vector<engine::Handle<UIDefaultAnimation>> _Animations;
  std::int32_t _State = Idle;
  std::vector<PopupConfigEntry> _PopupConfigEntries;
};
