/*
 * Decides which groups, lists, selectors and buttons of the creature editor are visible, keeps
 * tattoo and wings in line with the race, and handles renaming. Visibility is derived from the
 * race and horn in the pool, the catalogue's current path, and _IsInitial, which is read once in
 * OnEnabled. Attach connects the signals whose handlers switch parts of the view, while
 * SetInitialState rebuilds the whole. Work meant for a later update is left as a flag or counter
 * for OnUpdate. Renaming runs from OnChangeName through the text popup to OnRenameCreatureYes or
 * OnRenameCreatureNo.
 */
#include "presentation/creatures/creature_editor_entity.h"

#include <optional>

#include "creatures/appearance_color_manager.h"
#include "creatures/e_creature_style.h"
#include "creatures/e_goods_state.h"
#include "engine/core/console.h"
#include "engine/core/utf16.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/popups/popups_controller.h"

namespace {
using ACM = AppearanceColorManager;
using G = GlobalDefinitions;
using NDPI = NamedDataPoolIntHelper;
using Self = CreatureEditorEntity;

// Prefix of the goods-state keys; with an item and its number it gives, for example,
// "Game.Player.CreatureItems.FlankenTattooLuft2".
constexpr std::string_view kItems = "Game.Player.CreatureItems.";

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
std::int32_t Value(ECreatureStyle s) { return static_cast<std::int32_t>(s); }

// The race's three tattoos, with their goods-state items.
struct RaceTattoos {
  // The other two tattoos are reached as first + 1 and first + 2, so each race's three enum values
  // must stay consecutive and in the order of the item numbers.
  ECreatureStyle first;
  const char* item;  // item key without its number
};
// Every race other than Luft and Wasser, an unset one included, gets the land tattoos;
// OnRaceChanged picks the land icon by the same rule.
RaceTattoos TattoosOf(ECreatureRace race) {
  switch (race) {
    case ECreatureRace::Luft:
      return {ECreatureStyle::TattooLuft1, "FlankenTattooLuft"};
    case ECreatureRace::Wasser:
      return {ECreatureStyle::TattooWasser1, "FlankenTattooWasser"};
    default:
      return {ECreatureStyle::TattooLand1, "FlankenTattooLand"};
  }
}
}  // namespace

ECreatureRace CreatureEditorEntity::_Race() const {
  return static_cast<ECreatureRace>(NDPI::Get(NDP_FULL_Race));
}

// A plain, case-sensitive substring test: "Tattoo" fits any path with that word in it. Without a
// manager or with an empty path no part is named, so the panels that depend on it stay hidden.
bool CreatureEditorEntity::Names(std::string_view part) const {
  const AppearanceColorManager* acm = CS::ACM();
  return acm && acm->AppearancePath().find(part) != std::string::npos;
}

// Relies on Horn1 to Horn3 being consecutive in the enum. A horn value outside that range counts
// as hornless and leads to the NoHorn groups.
bool CreatureEditorEntity::Horned() const {
  const std::int32_t horn = NDPI::Get(NS_HORN_ASSET);
  return horn >= Value(ECreatureStyle::Horn1) && horn <= Value(ECreatureStyle::Horn3);
}

// Registering and unregistering go through the same list, so a signal added here is also released
// in OnDisabled. Both bind the callback anew, which works only as long as equal bindings are
// recognised as the same callback.
void CreatureEditorEntity::Attach(bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  auto one = [&](std::string_view signal, void (Self::*fn)()) {
    if (attach)
      signals->RegisterCallback(signal, Callback::Bind(this, fn));
    else
      signals->UnregisterCallback(signal, Callback::Bind(this, fn));
  };
  one(ACM::SIG_APPEARANCE_PATH_CHANGED, &Self::OnCategoryChanged);
  one(ACM::SIG_EDITOR_LEAVE, &Self::OnLeave);
  one(ACM::SIG_EDITOR_BACK, &Self::OnBack);
  one(ACM::SIG_EDITOR_COLOR_MODE, &Self::OnColorMode);
  one(ACM::SIG_EDITOR_SELECT_COLOR, &Self::OnSelectColor);
  one(ACM::SIG_EDITOR_SELECT_MATERIAL, &Self::OnSelectMaterial);
  one("data.Game.Player.CurrentCreature.Appearance.Koerper.Color1", &Self::OnBodyColor1Changed);
  one("data.Game.Player.CurrentCreature.Appearance.Koerper.Color2", &Self::OnBodyColor2Changed);
  one(ACM::SIG_RACE_CHANGED, &Self::OnRaceChanged);
}

// _IsInitial comes first because the category groups and the horn and wing lists depend on it. The
// catalogue is emptied before SetInitialState, so a selection left from an earlier visit does not
// open a list. OnRaceChanged then fits tattoo and wings to the race even if no race was tapped.
void CreatureEditorEntity::OnEnabled() {
  _IsInitial = NDPI::Get(NS_RACE_INITIALLY_SELECTED) == 0;
  Attach(true);
  if (AppearanceColorManager* acm = CS::ACM()) {
    acm->SetAppearancePath("");
    acm->SetAppearanceMaterial("");
    acm->SetAppearanceColor("");
  }
  SetInitialState();
  OnRaceChanged();
  _LayoutRebuildFrames = 0;
}

void CreatureEditorEntity::OnDisabled() {
  // From now on the race is fixed. Without a current creature there is
  // nothing to fix, and the write would only be refused.
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // The next OnEnabled reads this 1 and leaves the initial mode.
  if (pool && pool->Exists(NS_RACE_INITIALLY_SELECTED)) NDPI::Set(NS_RACE_INITIALLY_SELECTED, 1);
  Attach(false);
  // Done whether or not a rename is open, so a popup answered after the panel is gone cannot
  // rename the creature.
  AttachRenameAnswers(false);
}

void CreatureEditorEntity::OnUpdate() {
  if (_ShallScrollToTop) {
    ScrollToTop();
    _ShallScrollToTop = false;
  }
  // Counts updates since the last reset to 0: the first only moves the counter to 1, the second
  // rebuilds the name's layout and moves it to 2, and after that nothing happens until someone
  // sets it to 0 again.
  if (_LayoutRebuildFrames <= 1) {
    const bool rebuild = _LayoutRebuildFrames == 1;
    ++_LayoutRebuildFrames;
    if (rebuild) RebuildName();
  }
}

void CreatureEditorEntity::RebuildName() {
  if (engine::RectTransform* container = NameContainer.Get())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
}

// Shows at most one of the nine groups. In the initial mode the race alone decides; afterwards the
// horn does too, so a hornless air creature gets Category_Air_NoHorn. A race that is none of the
// three shows no group.
void CreatureEditorEntity::ShowCategoryGroups() {
  const ECreatureRace race = _Race();
  const bool horned = Horned();
  const bool land = race == ECreatureRace::Land;
  const bool air = race == ECreatureRace::Luft;
  const bool water = race == ECreatureRace::Wasser;
  Show(Category_Initial_Land, _IsInitial && land);
  Show(Category_Initial_Air, _IsInitial && air);
  Show(Category_Initial_Water, _IsInitial && water);
  Show(Category_Land, !_IsInitial && land && horned);
  Show(Category_Air, !_IsInitial && air && horned);
  Show(Category_Water, !_IsInitial && water && horned);
  Show(Category_Land_NoHorn, !_IsInitial && land && !horned);
  Show(Category_Air_NoHorn, !_IsInitial && air && !horned);
  Show(Category_Water_NoHorn, !_IsInitial && water && !horned);
}

// Works from the catalogue's path, so an empty path hides every list. Tattoos also depend on the
// race, horns and wings on the mode; of each such set at most one list is shown.
void CreatureEditorEntity::ShowItemPanels() {
  const ECreatureRace race = _Race();
  const bool tattoo = Names("Tattoo");
  Show(Races, Names("Race"));
  Show(Bodies, Names(NDP_BIT_Koerper));
  Show(TattoosLand, tattoo && race == ECreatureRace::Land);
  Show(TattoosAir, tattoo && race == ECreatureRace::Luft);
  Show(TattoosWater, tattoo && race == ECreatureRace::Wasser);
  Show(Tails, Names(NDP_BIT_Tail));
  Show(Manes, Names(NDP_BIT_Mane));
  Show(Horns, Names(NDP_BIT_Horn) && !_IsInitial);
  Show(HornsInitial, Names(NDP_BIT_Horn) && _IsInitial);
  Show(Wings, Names(NDP_BIT_Wings) && !_IsInitial);
  Show(WingsInitial, Names(NDP_BIT_Wings) && _IsInitial);
  Show(HeadJewelleries, Names(NDP_BIT_HeadJewellery));
  Show(FootJewelleries, Names(NDP_BIT_FootJewellery));
}

void CreatureEditorEntity::HideMaterialPanels() {
  for (const auto* panel : {&MaterialsBody, &MaterialsTattoo, &MaterialsTail, &MaterialsMane, &MaterialsWings})
    Show(*panel, false);
}

void CreatureEditorEntity::HideColorSelectors() {
  for (const auto* selector :
       {&BodyColorSelector, &TattooLandColorSelector, &TattooAirColorSelector, &TattooWaterColorSelector,
        &TailColorSelector, &ManeColorSelector, &HornColorSelector, &WingColorSelector, &HeadJewelleryColorSelector,
        &FootJewelleryColorSelector})
    Show(*selector, false);
}

// Also the way back from the colour view, so it hides the colour and material panels as well as
// showing the lists. It keeps the catalogue's path: after OnBack the category that was open shows
// its list again.
void CreatureEditorEntity::SetInitialState() {
  ShowCategoryGroups();
  ShowItemPanels();
  HideColorSelectors();
  HideMaterialPanels();
  Show(Colors, false);
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (engine::Label* name = NameLabel.Get()) name->SetText(pool ? pool->Get<std::string>(NS_CURRENT_NAME) : "");
  Show(BackButton, false);
  // With the empty path that OnEnabled sets, no part matches and both buttons stay hidden until a
  // category is chosen.
  bool named = false;
  for (std::string_view part : {"Race", "Koerper", "Tattoo", "Maehne", "Schweif", "Horn", "Fluegel", "Kopfschmuck",
                                "Fesselschmuck"})
    named = named || Names(part);
  Show(ColorButton, named);
  Show(LeaveEditorButton, named);
  // Only a request: OnUpdate scrolls on its next run, after the panels have been switched.
  _ShallScrollToTop = true;
}

void CreatureEditorEntity::ScrollToTop() {
  if (engine::Scrollbar* left = LeftScrollbar.Get()) left->SetValue(1.f);
  if (engine::Scrollbar* right = RightScrollbar.Get()) right->SetValue(1.f);
}

// Changes the item lists but not the category groups, and rewinds only the right scrollbar,
// leaving the left one where the player had it.
void CreatureEditorEntity::OnCategoryChanged() {
  ShowItemPanels();
  if (engine::Scrollbar* right = RightScrollbar.Get()) right->SetValue(1.f);
  const AppearanceColorManager* acm = CS::ACM();
  // Hidden for the race choice, which has no colour selector in OnColorMode. The check of acm
  // comes first because the path is read through it.
  Show(ColorButton, acm && !acm->AppearancePath().empty() && !Names("Race"));
  Show(LeaveEditorButton, true);
  Show(BackButton, false);
}

// Replaces lists and category groups with the colour selector of the current part. Horns and wings
// have one selector for both modes, though their item lists differ. A new item list or category
// group must be added to the hide list here, or it stays visible behind the colours.
void CreatureEditorEntity::OnColorMode() {
  for (const auto* panel : {&Races, &Bodies, &TattoosLand, &TattoosAir, &TattoosWater, &Tails, &Manes, &Horns, &Wings,
                            &HornsInitial, &WingsInitial, &HeadJewelleries, &FootJewelleries, &Category_Initial_Land,
                            &Category_Initial_Air, &Category_Initial_Water, &Category_Land, &Category_Water,
                            &Category_Air, &Category_Land_NoHorn, &Category_Water_NoHorn, &Category_Air_NoHorn})
    Show(*panel, false);
  HideMaterialPanels();
  const ECreatureRace race = _Race();
  const bool tattoo = Names("Tattoo");
  Show(BodyColorSelector, Names(NDP_BIT_Koerper));
  Show(TattooLandColorSelector, tattoo && race == ECreatureRace::Land);
  Show(TattooAirColorSelector, tattoo && race == ECreatureRace::Luft);
  Show(TattooWaterColorSelector, tattoo && race == ECreatureRace::Wasser);
  Show(TailColorSelector, Names(NDP_BIT_Tail));
  Show(ManeColorSelector, Names(NDP_BIT_Mane));
  Show(HornColorSelector, Names(NDP_BIT_Horn));
  Show(WingColorSelector, Names(NDP_BIT_Wings));
  Show(HeadJewelleryColorSelector, Names(NDP_BIT_HeadJewellery));
  Show(FootJewelleryColorSelector, Names(NDP_BIT_FootJewellery));
  Show(Colors, true);
  Show(ColorButton, false);
  Show(LeaveEditorButton, false);
  // Back takes the place of the leave button here; its signal reaches OnBack, which restores the
  // category view.
  Show(BackButton, true);
}

void CreatureEditorEntity::OnBack() { SetInitialState(); }

// Resets the view only: styles, colours and race already written to the pool stay as they are.
void CreatureEditorEntity::OnReset() { SetInitialState(); }

void CreatureEditorEntity::OnLeave() {}

void CreatureEditorEntity::OnSelectColor() {
  const bool race = Names("Race");
  Show(Colors, !race);
  for (const auto* panel : {&MaterialsBody, &MaterialsTattoo, &MaterialsTail, &MaterialsMane, &MaterialsWings})
    Show(*panel, race);
}

// Takes the place of the colour list. Horns and both kinds of jewellery have no material panel, so
// for them this shows none.
void CreatureEditorEntity::OnSelectMaterial() {
  Show(Colors, false);
  Show(MaterialsBody, Names(NDP_BIT_Koerper));
  Show(MaterialsMane, Names(NDP_BIT_Mane));
  Show(MaterialsTail, Names(NDP_BIT_Tail));
  Show(MaterialsTattoo, Names("Tattoo"));
  Show(MaterialsWings, Names(NDP_BIT_Wings));
}

void CreatureEditorEntity::OnBodyColor1Changed() { engine::Console::Warning("Removed Hack for only one body color"); }

void CreatureEditorEntity::OnBodyColor2Changed() { engine::Console::Warning("Removed Hack for only one body color"); }

// Runs on SIG_RACE_CHANGED, which the race button sends after writing the race, and once from
// OnEnabled. The groups are refreshed first and without regard to the pool check; tattoo, wings
// and icons change only when there is a creature.
void CreatureEditorEntity::OnRaceChanged() {
  ShowCategoryGroups();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // Without a current creature there is nothing to fit to a race.
  if (pool && pool->Exists(NS_TATTOO_ASSET)) {
    const std::int32_t tattoo = NDPI::Get(NS_TATTOO_ASSET);
    const std::int32_t wings = NDPI::Get(NS_WINGS_ASSET);
    const ECreatureRace race = _Race();
    const RaceTattoos own = TattoosOf(race);
    // Tests whether the value lies in the race's block of three. After a change from Luft to
    // Wasser, TattooLuft1 lies outside the block starting at TattooWasser1, so a new tattoo is
    // looked for.
    if (tattoo < Value(own.first) || tattoo > Value(own.first) + 2) {
      // Only an owned tattoo is put on: a race change never hands out an
      // item that is still for sale.
      std::int32_t chosen = Value(ECreatureStyle::Tattoo_None);
      for (int k = 0; k < 3; ++k) {
        // Item numbers start at 1 and offsets at 0: if item 1 is not owned but item 2 is, k is 1
        // and the tattoo becomes first + 1. The lowest owned number wins.
        if (NDPI::Get(std::string(kItems) + own.item + std::to_string(k + 1)) ==
            static_cast<std::int32_t>(EGoodsState::Owned)) {
          chosen = Value(own.first) + k;
          break;
        }
      }
      NDPI::Set(NS_TATTOO_ASSET, chosen);
    }
    if (race == ECreatureRace::Luft) {
      // Written only when there are no wings, so an air creature's chosen pair survives each time
      // the editor is opened.
      if (wings == Value(ECreatureStyle::Fluegel_None)) NDPI::Set(NS_WINGS_ASSET, Value(ECreatureStyle::Fluegel5));
    } else {
      NDPI::Set(NS_WINGS_ASSET, Value(ECreatureStyle::Fluegel_None));
    }
    Show(LandIcon, race != ECreatureRace::Luft && race != ECreatureRace::Wasser);
    Show(AirIcon, race == ECreatureRace::Luft);
    Show(WaterIcon, race == ECreatureRace::Wasser);
  }
  RebuildName();
}

// The popup's texts and length limits are put in the caches before the signal that opens it, so
// they are in place by then. The name itself changes only in OnRenameCreatureYes.
void CreatureEditorEntity::OnChangeName() {
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    strings->AddSet(std::string(G::SSCM_POPUP_TEXT), CS::TR(std::string(TR_RENAME_TITLE)));
    strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR(std::string(TR_RENAME_DESCRIPTION)));
  }
  if (SimpleIntCacheManager* ints = CS::SICM()) {
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH), G::CREATURE_NAME_MIN_LENGTH);
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), G::CREATURE_NAME_MAX_LENGTH);
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_OPEN_POPUP_ENTERTEXT);
  AttachRenameAnswers(true);
}

// These two signals are shared by other popups, the buy popup of the editor's buttons among them,
// which is why both handlers ask AnswerIsForRenamePopup before doing anything.
void CreatureEditorEntity::AttachRenameAnswers(bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  if (attach) {
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &Self::OnRenameCreatureYes));
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &Self::OnRenameCreatureNo));
  } else {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, &Self::OnRenameCreatureYes));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, &Self::OnRenameCreatureNo));
  }
}

// Without a tagged object or its controller the answer counts as not ours: nothing is renamed and
// the handlers stay attached.
bool CreatureEditorEntity::AnswerIsForRenamePopup() {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(PopupsController::TAG);
  PopupsController* controller = tagged ? tagged->GetComponent<PopupsController>() : nullptr;
  return controller && controller->TakesAnswerFor(controller->InputTextPopup.Get());
}

void CreatureEditorEntity::OnRenameCreatureYes() {
  // The confirmation of another queued popup renames nothing.
  if (!AnswerIsForRenamePopup()) return;
  // Detached before the name is checked, so a refused name ends the attempt too, and the player
  // has to start the rename again.
  AttachRenameAnswers(false);
  SimpleStringCacheManager* strings = CS::SSCM();
  // Taken out of the cache rather than just read, so the text cannot be picked up again by a later
  // answer.
  const std::optional<std::string> typed =
      strings ? strings->Remove(std::string(G::SSCM_POPUP_INPUT_TEXT)) : std::optional<std::string>();
  // The popup holds the name to its lengths; a name that comes without them
  // anyway (none typed, or from elsewhere) leaves the creature its old one.
  const int length = typed ? engine::Utf16Length(*typed) : 0;
  // Both limits are themselves allowed lengths. A missing text is tested on its own because *typed
  // is used below, and its length of 0 would pass if the minimum were ever 0.
  if (!typed || length < G::CREATURE_NAME_MIN_LENGTH || length > G::CREATURE_NAME_MAX_LENGTH) {
    CS::LW("CreatureEditorEntity - a name of " + std::to_string(length) + " characters is refused; the name stays");
    return;
  }
  if (INamedDataPool* pool = CS::NamedDataPoolSvc()) pool->Set<std::string>(*typed, std::string(NS_CURRENT_NAME));
  // Reads the name back from the pool, so the label shows what is stored; the typed text is used
  // only when there is no pool.
  if (engine::Label* name = NameLabel.Get())
    name->SetText(CS::NamedDataPoolSvc() ? CS::NamedDataPoolSvc()->Get<std::string>(NS_CURRENT_NAME) : *typed);
  // Restarts the count in OnUpdate, so the name container is laid out again for the new text on
  // the second update from here.
  _LayoutRebuildFrames = 0;
}

// Leaves the name alone and detaches both handlers, so a later confirmation is not taken for this
// rename.
void CreatureEditorEntity::OnRenameCreatureNo() {
  if (!AnswerIsForRenamePopup()) return;
  AttachRenameAnswers(false);
}
