/*
 * Drives one upgrade entry from selection to purchase. OnSelect fills the shared panel through
 * OnUpdateValues; OnBuyPowerup stores the popup's texts, listens for the answer and opens the
 * popup; OnBuyGood then pays and raises the level in the data pool. HasLevel guards the pool
 * reads, and GetPowerupValue fetches values and prices from the player manager. _PurchasePending
 * is set exactly while the two answer handlers are attached, so both must change together.
 */
#include "presentation/powerups/upgrade_button_entity.h"

#include "engine/core/console.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "presentation/localisation/loca.h"
#include "presentation/popups/popups_controller.h"

namespace {
using G = GlobalDefinitions;

void SetText(const engine::Handle<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void Dispatch(std::string_view signal) {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(signal);
}
}  // namespace

// ---- values ----

UpgradeButtonEntity::Kind UpgradeButtonEntity::PowerupKind() const {
  // In this order: the first substring found decides.
  static constexpr std::pair<std::string_view, Kind> kKinds[] = {
      {"Arrow", Kind::Arrow},   {"Boost", Kind::Boost},           {"HeadStart", Kind::HeadStart},
      {"Spring", Kind::Spring}, {"StarMagnet", Kind::StarMagnet}, {"LivesLevel", Kind::Lives}};
  // The search is case-sensitive and looks anywhere in the key:
  // "Game.Player.Progress.PowerupLevelBoost" contains "Boost" and gives Kind::Boost.
  for (const auto& [part, kind] : kKinds)
    if (DataPoolNS.find(part) != std::string::npos) return kind;
  return Kind::None;
}

// Picks a row by the kind of power-up and a column by the flags. `next` wins over `boost`, so
// (true, true) gives the next value, (false, true) the price and (false, false) the current value.
// The result is also -1 when there is no player manager or no readable level, so callers must rule
// out negative prices.
std::int32_t UpgradeButtonEntity::GetPowerupValue(bool next, bool boost) const {
  const PlayerManager* pm = CS::PM();
  const Kind kind = PowerupKind();
  if (!pm || kind == Kind::None || !HasLevel()) return -1;
  using Getter = std::int32_t (PlayerManager::*)() const;
  struct Row {
    Getter current, next, cost;
  };
  // Indexed by the number of the Kind, so the rows must stay in the order of that enum: Boost is 2
  // and finds the third row. The empty first row belongs to None, which has returned above;
  // calling its null member pointers would be undefined behaviour.
  static constexpr Row kRows[] = {
      {},
      {&PlayerManager::ArrowValue, &PlayerManager::Next_ArrowValue, &PlayerManager::Cost_NextArrowValue},
      {&PlayerManager::BoostValue, &PlayerManager::Next_BoostValue, &PlayerManager::Cost_NextBoostValue},
      {&PlayerManager::HeadStartValue, &PlayerManager::Next_HeadStartValue, &PlayerManager::Cost_NextHeadStartValue},
      {&PlayerManager::SpringValue, &PlayerManager::Next_SpringValue, &PlayerManager::Cost_NextSpringValue},
      {&PlayerManager::StarMagnetValue, &PlayerManager::Next_StarMagnetValue,
       &PlayerManager::Cost_NextStarMagnetValue},
      {&PlayerManager::StartingLivesValue, &PlayerManager::Next_StartingLivesValue,
       &PlayerManager::Cost_NextStartingLivesValue},
  };
  const Row& row = kRows[static_cast<int>(kind)];
  return (pm->*(next ? row.next : boost ? row.cost : row.current))();
}

// Readable also requires the gems key, so a true result covers both the level and the gems that a
// purchase reads. With `report` false a miss stays silent and leaves _ReportedMissing alone, so
// the next reporting call can still warn.
bool UpgradeButtonEntity::HasLevel(bool report) const {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  const bool readable = pool && !DataPoolNS.empty() && pool->Exists(DataPoolNS) &&
                        pool->GetType(DataPoolNS) == INamedDataPool::TypeOf<std::int32_t>() &&
                        pool->Exists(G::NS_GEMS);
  if (!readable && report && !_ReportedMissing) {
    _ReportedMissing = true;
    engine::Console::Warning("UpgradeButtonEntity: no power-up level at '" + DataPoolNS + "' (no profile loaded?) on " +
                             GetGameObject()->Name());
  }
  return readable;
}

std::int32_t UpgradeButtonEntity::_LevelVal() const {
  // Zero stands for an unreadable level as well as for a real level 0; callers that must tell them
  // apart ask HasLevel too.
  return HasLevel() ? NamedDataPoolIntHelper::Get(DataPoolNS) : 0;
}
std::int32_t UpgradeButtonEntity::_Gems() const { return HasLevel() ? NamedDataPoolIntHelper::Get(G::NS_GEMS) : 0; }
engine::Button* UpgradeButtonEntity::_Btn() const { return GetComponent<engine::Button>(); }

std::string UpgradeButtonEntity::Translate(const std::string& key, const std::string& value) const {
  // The value is filled in only by the localisation service; the fallback translates the key alone
  // and ignores `value`.
  if (::Loca* loca = CS::Loca()) return loca->TR(key, LocaReplacement{{"VALUE", value}});
  return CS::TR(key);
}

std::string UpgradeButtonEntity::_Title() const { return CS::TR(TitleTR); }
std::string UpgradeButtonEntity::_Level() const { return Translate(LevelTR, std::to_string(_LevelVal())); }
std::string UpgradeButtonEntity::_Description() const { return CS::TR(DescriptionTR); }
std::string UpgradeButtonEntity::_CurrentValue() const {
  return Translate(CurrentValueTR, std::to_string(GetPowerupValue(false, false)));
}
std::string UpgradeButtonEntity::_NextValue() const {
  return Translate(NextValueTR, std::to_string(GetNextPowerupValue()));
}
std::string UpgradeButtonEntity::_Cost() const { return std::to_string(GetNextPowerupCost()); }

// ---- lifecycle ----

void UpgradeButtonEntity::OnCreated() {
  if (PowerupKind() == Kind::None)
    engine::Console::Error("UpgradeButtonEntity: '" + DataPoolNS + "' names no power-up on " +
                           GetGameObject()->Name());
  // Quietly: a missing profile is reported when the entry is used.
  if (HasLevel(false)) SetText(LocalLevel, std::to_string(NamedDataPoolIntHelper::Get(DataPoolNS)));
}

void UpgradeButtonEntity::OnEnabled() {
  // A profile loaded since is noticed, a missing one reported again.
  _ReportedMissing = false;
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(G::SIG_SELECTION_HAS_CHANGED, Callback::Bind(this, &UpgradeButtonEntity::OnDeselected));
  // Lets OnUpdate make the initial selection again after this enabling.
  _Initialized = false;
}

void UpgradeButtonEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(G::SIG_SELECTION_HAS_CHANGED,
                                Callback::Bind(this, &UpgradeButtonEntity::OnDeselected));
  // Disabling abandons an open purchase: the entry no longer hears the popup's answer and nothing
  // is bought.
  StopWaitingForAnswer();
}

void UpgradeButtonEntity::OnUpdate() {
  if (InitialActive && !_Initialized) {
    _Initialized = true;
    OnSelect();
  }
}

// ---- selection ----

void UpgradeButtonEntity::OnSelect() {
  // Must come before OnUpdateValues. An enabled entry listens to this signal itself, so its own
  // background is hidden too and is shown again only by the last line of that method.
  Dispatch(G::SIG_SELECTION_HAS_CHANGED);
  SetText(Title, _Title());
  SetText(Description, _Description());
  OnUpdateValues();
}

void UpgradeButtonEntity::OnUpdateValues() {
  const bool readable = HasLevel();
  const std::int32_t level = _LevelVal();
  // At the maximum level the buy area is hidden and the next value and price are not asked for.
  // When nothing is readable, the level and value labels keep their previous texts.
  const bool buyable = readable && level < G::MAX_POWERUP_LEVELS;
  SetActive(BuyPowerupContainer, buyable);
  if (readable) {
    SetText(LocalLevel, std::to_string(level));
    SetText(Level, _Level());
    if (buyable) SetText(NextValue, _NextValue());
    SetText(CurrentValue, _CurrentValue());
    if (buyable) SetText(Cost, _Cost());
  }
  SetActive(DescriptionContainer, true);
  // Calling this method also marks the entry as selected, without telling the other entries.
  SetActive(ActiveBG, true);
}

void UpgradeButtonEntity::OnDeselected() { SetActive(ActiveBG, false); }

// ---- buying ----

void UpgradeButtonEntity::OnBuyPowerup() {
  engine::GameObject* selected = ActiveBG.Get();
  if (!selected || !selected->ActiveSelf()) return;
  // A second tap before the popup answered asks nothing more.
  if (_PurchasePending || !HasLevel()) return;
  const std::int32_t level = _LevelVal();
  const std::int32_t price = GetNextPowerupCost();
  // A price of -1 means that none could be found, and without the test for it every gem count
  // would be enough. With 50 gems and a price of 80 below the maximum level, the last branch opens
  // the info popup instead.
  if (level < G::MAX_POWERUP_LEVELS && price >= 0 && _Gems() >= price) {
    // Checked before any handler is attached: without a controller AnswerIsForBuyPopup returns
    // false for every answer, and the entry would stay pending until it is disabled.
    if (!BuyPopupController()) {
      engine::Console::Error("UpgradeButtonEntity: no popup controller in the scene, nothing can be bought");
      return;
    }
    if (SimpleStringCacheManager* strings = CS::SSCM()) {
      // The popup's texts go into the string cache before the signal that opens it.
      strings->AddSet(std::string(G::SSCM_POPUP_TEXT), Translate(std::string(TR_BUY_ITEM), _Title()));
      strings->AddSet(std::string(G::SSCM_POPUP_COUNT), std::to_string(price));
    }
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
      signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &UpgradeButtonEntity::OnBuyGood));
      signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &UpgradeButtonEntity::OnCancelBuyGood));
    }
    // Handlers and flag are in place before the popup opens, so an answer given during the
    // dispatch is handled. Were the flag still false then, StopWaitingForAnswer would return early
    // and leave both handlers attached.
    _PurchasePending = true;
    Dispatch(G::SIG_OPEN_POPUP_BUY);
  } else if (level >= G::MAX_POWERUP_LEVELS) {
    engine::Console::Error(std::string(MSG_MAX_LEVEL));
  } else {
    RequestInfoPopup(TR_ERROR_TITLE, TR_NOT_ENOUGH_GEMS);
  }
}

void UpgradeButtonEntity::OnBuyGood() {
  // The confirmation of another popup buys nothing; this entry keeps waiting.
  if (!AnswerIsForBuyPopup()) return;
  // Detached before anything else, so one confirmation buys at most one level and the closing of
  // the info popup that may follow does not reach this entry.
  StopWaitingForAnswer();
  if (!HasLevel()) return;
  // Checked again: the gems may have been spent while the popup was open.
  const std::int32_t level = _LevelVal();
  const std::int32_t price = GetNextPowerupCost();
  const std::int32_t gems = _Gems();
  if (level >= G::MAX_POWERUP_LEVELS) {
    engine::Console::Error(std::string(MSG_MAX_LEVEL));
  } else if (price < 0 || gems < price) {
    RequestInfoPopup(TR_ERROR_TITLE, TR_NOT_ENOUGH_GEMS);
  } else {
    // Level, price and gems were all read before the first write, so both new values rest on the
    // same state. For example, 100 gems and a price of 80 leave 20, and level 3 becomes 4 if the
    // maximum allows it.
    NamedDataPoolIntHelper::Set(G::NS_GEMS, gems - price);
    NamedDataPoolIntHelper::Set(DataPoolNS, level + 1);
  }
  // Runs after a refusal as well, so the panel shows the level and price that the second check
  // found.
  OnUpdateValues();
}

void UpgradeButtonEntity::OnCancelBuyGood() {
  // Closing another popup leaves the buy popup still to be answered.
  if (AnswerIsForBuyPopup()) StopWaitingForAnswer();
}

// Does nothing when no answer is awaited, so OnDisabled can call it unconditionally. The handlers
// are removed by binding the same object and methods that OnBuyPowerup registered.
void UpgradeButtonEntity::StopWaitingForAnswer() {
  if (!_PurchasePending) return;
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &UpgradeButtonEntity::OnBuyGood));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &UpgradeButtonEntity::OnCancelBuyGood));
  }
  _PurchasePending = false;
}

// Looked up by tag on each call and not kept, so no pointer to a controller outlives its scene.
// Null when no object has the tag or the tagged one lacks the component.
PopupsController* UpgradeButtonEntity::BuyPopupController() {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(PopupsController::TAG);
  return tagged ? tagged->GetComponent<PopupsController>() : nullptr;
}

// False without a controller, in which case the answer is ignored and a pending purchase stays
// pending.
bool UpgradeButtonEntity::AnswerIsForBuyPopup() {
  PopupsController* controller = BuyPopupController();
  return controller && controller->TakesAnswerFor(controller->BuyPopup.Get());
}

void UpgradeButtonEntity::RequestInfoPopup(std::string_view titleKey, std::string_view textKey) const {
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    // Title and text are stored before the dispatch, as for the buy popup.
    strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR(std::string(titleKey)));
    strings->AddSet(std::string(G::SSCM_POPUP_TEXT), CS::TR(std::string(textKey)));
  }
  Dispatch(G::SIG_OPEN_POPUP_INFO);
}
