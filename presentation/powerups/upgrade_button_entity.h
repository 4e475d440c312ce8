#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class PopupsController;

// One entry of the power-up upgrade screen: shows one power-up's level, and
// when selected fills the screen's detail panel (title, level, description,
// current value, next value and price) and buys the next level through the
// buy popup.
//
// The detail panel is shared by the screen's entries; its buy button is bound
// to OnBuyPowerup of every entry, and only the selected one (its ActiveBG
// shown) acts on it. Selecting an entry dispatches "Global.Selection.Changed",
// which hides every entry's ActiveBG before the chosen one shows its own.
//
// The price is checked again when the buy popup is confirmed: gems never go
// below zero and the level never above MAX_POWERUP_LEVELS. Only the answer to
// the buy popup itself buys. A missing profile or an unknown power-up key is
// reported once and the entry offers nothing to buy; labels and objects the
// scene did not set are skipped.
class UpgradeButtonEntity : public engine::Behaviour, public engine::SelectHandler {
 public:
  // Localisation keys of the buy and error texts.
  static constexpr std::string_view TR_BUY_ITEM = "lbl:val:upgrade:buy:item";
  static constexpr std::string_view TR_ERROR_TITLE = "lbl:popup:error:title";
  static constexpr std::string_view TR_NOT_ENOUGH_GEMS = "lbl:error:not:enough:gems";
  static constexpr std::string_view MSG_MAX_LEVEL =
      "UpgradeButtonEntity - maximum powerup level reached but button is interactable!!";

  // ---- set in the scene ----
  // Localisation keys; the last three texts carry the placeholder VALUE, and
  // so does LevelTR.
  std::string TitleTR;
  std::string LevelTR;
  std::string DescriptionTR;
  std::string CurrentValueTR;
  std::string NextValueTR;
  // Selects itself in the first frame after each enabling.
  bool InitialActive = false;
  // The level number on the entry itself, and the detail panel's labels.
  engine::Handle<engine::Label> LocalLevel;
  engine::Handle<engine::Label> Title;
  engine::Handle<engine::Label> Level;
  engine::Handle<engine::Label> Description;
  engine::Handle<engine::Label> CurrentValue;
  engine::Handle<engine::Label> NextValue;
  engine::Handle<engine::Label> Cost;
  // The detail panel, its buy area (next value and price) and this entry's
  // selected background.
  engine::Handle<engine::GameObject> DescriptionContainer;
  engine::Handle<engine::GameObject> BuyPowerupContainer;
  engine::Handle<engine::GameObject> ActiveBG;
  // Pool key of the power-up level this entry upgrades, for instance
  // "Game.Player.Progress.PowerupLevelBoost".
  std::string DataPoolNS;

  // With `next` the next level's value; otherwise with `boost` the price of
  // the next level; otherwise the current value. -1 for a key of no known
  // power-up.
  std::int32_t GetPowerupValue(bool next, bool boost) const;
  std::int32_t GetNextPowerupValue() const { return GetPowerupValue(true, false); }
  std::int32_t GetNextPowerupCost() const { return GetPowerupValue(false, true); }

  // ---- properties ----
  std::int32_t _LevelVal() const;
  std::int32_t _Gems() const;
  engine::Button* _Btn() const;
  std::string _Title() const;
  std::string _Level() const;
  std::string _Description() const;
  std::string _CurrentValue() const;
  std::string _NextValue() const;
  std::string _Cost() const;

  // The UI's select notice (also the initial selection).
  void OnSelect() override;
  void OnUpdateValues();
  // Bound to the detail panel's buy button.
  void OnBuyPowerup();
  // The buy popup was confirmed / closed; answers to other popups are
  // ignored.
  void OnBuyGood();
  void OnCancelBuyGood();
  // "Global.Selection.Changed".
  void OnDeselected();

  bool _Initialized = false;
  // Between the buy request and the popup's answer.
  bool IsPurchasePending() const { return _PurchasePending; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  enum class Kind { None, Arrow, Boost, HeadStart, Spring, StarMagnet, Lives };
  Kind PowerupKind() const;
  // The level is readable: a profile is loaded and the key holds an int.
  // Reports the first miss after each enabling.
  bool HasLevel(bool report = true) const;
  std::string Translate(const std::string& key, const std::string& value) const;
  void RequestInfoPopup(std::string_view titleKey, std::string_view textKey) const;
  static PopupsController* BuyPopupController();
  // Whether the popup being answered now is the controller's buy popup.
  static bool AnswerIsForBuyPopup();
  // Detaches both answer handlers.
  void StopWaitingForAnswer();

  bool _PurchasePending = false;
  mutable bool _ReportedMissing = false;
};
