/*
 * Runs the stable screen one box at a time: Idx picks the box, SBEChanged shows the controls that
 * fit its state, and the buttons page, buy, create, edit or release from there. Buying, creating
 * and releasing open a popup and attach a yes and a no callback, which are detached together once
 * an answer arrives. Editing and the pet game are camera zooms, run as routines by StartZoom, that
 * fade panels while the blocker is up. The pool holds the state of boxes and creatures, so the
 * controls are read from it again after each answered yes.
 */
#include "creatures/stable/stable_box_ui_entity.h"

#include <utility>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "creatures/e_creature_race.h"
#include "creatures/stable/stable_box_entity.h"
#include "creatures/stable/stable_entity.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/inventory_manager.h"
#include "game_state/stable_box.h"
#include "presentation/animation/fade_in_out.h"
#include "presentation/animation/ortho_cam_zoom_in_out.h"
#include "presentation/animation/slide_in_out.h"

namespace {
using G = GlobalDefinitions;

// Does nothing without the string cache, so callers need no test of their own.
void WriteString(std::string_view key, const std::string& value) {
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(key), value);
}
void Dispatch(std::string_view signal) {
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}
}  // namespace

// Idx counts from 1 and Entities from 0: Idx 3 reads Entities[2]. An index outside the list gives
// null, so callers test the result or pass it to SBEChanged, which does.
StableBoxEntity* StableBoxUIEntity::SBE() const {
  if (Idx < 1 || Idx > static_cast<std::int32_t>(Entities.size())) return nullptr;
  return Entities[static_cast<std::size_t>(Idx - 1)].Get();
}

void StableBoxUIEntity::SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Sets opacity and activity separately because a fade needs both: a panel about to fade in is
// active at alpha 0. A panel the scene lacks is skipped.
void StableBoxUIEntity::SetPanel(const engine::Handle<engine::CanvasGroup>& panel, float alpha, bool active) {
  engine::CanvasGroup* group = panel.Get();
  if (!group) return;
  group->SetEnabled(true);
  group->SetAlpha(alpha);
  group->GetGameObject()->SetActive(active);
}

void StableBoxUIEntity::SetBlocker(bool active) { SetActive(UIBlocker, active); }

// A box is owned when the pool holds a record for it. Numbers outside 1 to MAX_STABLE_BOXES count
// as not owned and are not looked up.
bool StableBoxUIEntity::Owned(int box) const {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  return pool && box >= 1 && box <= G::MAX_STABLE_BOXES &&
         pool->Get<StableBox>(std::string(InventoryManager::NS_STABLE_BOX) + std::to_string(box)) != nullptr;
}

// The signal carries no text, so title and text must be in the cache before it goes out.
void StableBoxUIEntity::ShowInfo(std::string_view title, std::string_view text) {
  WriteString(G::SSCM_POPUP_TITLE, CS::TR(std::string(title)));
  WriteString(G::SSCM_POPUP_TEXT, CS::TR(std::string(text)));
  Dispatch(G::SIG_OPEN_POPUP_INFO);
}

// Attaches or detaches the answers of one popup. The three questions share the same two signals,
// so a pair has to go once its popup is answered; left attached, the yes to a later question would
// run this action too. Detaching must name the same two methods as attaching.
void StableBoxUIEntity::AnswerCallbacks(void (StableBoxUIEntity::*yes)(), void (StableBoxUIEntity::*no)(),
                                        bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  if (attach) {
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, yes));
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, no));
  } else {
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Bind(this, yes));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Bind(this, no));
  }
}

// ---- lifecycle ----

void StableBoxUIEntity::OnCreated() {
  // The camera's starting position and size become the default view: the zooms out return to it,
  // and the zooms in add their offset to its position. It has to be read before a zoom moves the
  // camera.
  engine::Camera* camera = engine::Camera::Main();
  _Default_Cam = engine::Handle<engine::Camera>(camera);
  if (!camera) {
    CS::LE("StableBoxUIEntity: the scene has no main camera");
    return;
  }
  _Default_CamSize = camera->OrthographicSize();
  _Default_CamPos = camera->GetTransform().LocalPosition();
}

// Brings the screen to its default state however it was left: box panel visible, the other three
// panels hidden, camera at the default view.
void StableBoxUIEntity::OnEnabled() {
  SBEChanged(SBE());
  SetPanel(BoxUI, 1.f, true);
  SetPanel(PetGameUI, 0.f, false);
  SetPanel(MainBar, 0.f, false);
  SetPanel(EditorUI, 0.f, false);
  if (engine::Camera* camera = _Default_Cam.Get()) {
    camera->GetTransform().SetLocalPosition(_Default_CamPos);
    camera->SetOrthographicSize(_Default_CamSize);
  }
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // Covers the creatures of the whole strip, whereas SBEChanged looks at the controls of the box
  // at Idx.
  for (const auto& handle : Entities) {
    StableBoxEntity* box = handle.Get();
    if (!box) continue;
    const bool occupied = pool && pool->Get<StableBox>(box->BoxNS()) && pool->Get<Creature>(box->BoxNS() + ".Creature");
    SetActive(box->Creature, occupied);
  }
  // A callback registered here needs its match in OnDisabled, or its signal would still reach the
  // disabled screen.
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->RegisterCallback(AppearanceColorManager::SIG_RACE_CHANGED,
                              Callback::Bind(this, &StableBoxUIEntity::OnRaceChanged));
    signals->RegisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                              Callback::Bind(this, &StableBoxUIEntity::OnCloseEditCreature));
  }
}

void StableBoxUIEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    signals->UnregisterCallback(AppearanceColorManager::SIG_RACE_CHANGED,
                                Callback::Bind(this, &StableBoxUIEntity::OnRaceChanged));
    signals->UnregisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                                Callback::Bind(this, &StableBoxUIEntity::OnCloseEditCreature));
  }
  // A popup still open must not answer into a screen that is gone.
  AnswerCallbacks(&StableBoxUIEntity::OnBuyStableBoxYes, &StableBoxUIEntity::OnBuyStableBoxNo, false);
  AnswerCallbacks(&StableBoxUIEntity::OnCreateCreatureYes, &StableBoxUIEntity::OnCreateCreatureNo, false);
  AnswerCallbacks(&StableBoxUIEntity::OnReleaseCreatureYes, &StableBoxUIEntity::OnReleaseCreatureNo, false);
}

// OnRaceChanged sets the counter to 0; the next update makes it 1, the one after makes it 2 and
// rebuilds, and from then on the method returns at once.
void StableBoxUIEntity::OnUpdate() {
  if (_LayoutRebuildFrames >= 2) return;
  // A label's size is known only once it has been drawn: lay out again two
  // frames after a change.
  if (++_LayoutRebuildFrames == 2) RebuildName();
}

void StableBoxUIEntity::RebuildName() {
  if (engine::RectTransform* container = NameContainer.Get())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(container);
}

// ---- box state ----

void StableBoxUIEntity::SBEChanged(StableBoxEntity* box) {
  // The race icons go with the name: left on, an empty box or the box to buy
  // would show the race of the creature seen before.
  for (const auto* object : {&Img_NameBanner, &Btn_BuyStableBox, &Btn_CreateCreature, &Btn_EditCreature,
                             &Btn_ReleaseCreature, &Btn_InteractWithCreature, &LandIcon, &AirIcon, &WaterIcon})
    SetActive(*object, false);
  // With these controls hidden first, the branches below just switch on what their state shows.
  // The two paging buttons are not in the list because each state sets them itself.
  if (engine::Label* name = Lbl_Name.Get()) name->GetGameObject()->SetActive(false);
  if (engine::Label* price = Lbl_BoxPrice.Get()) price->GetGameObject()->SetActive(false);
  CreatureManager* roster = CS::CRM();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!box || !pool) {
    CS::LE("StableBoxUIEntity: no stable box " + std::to_string(Idx));
    // Without this the creature of the box seen before would remain the current one.
    if (roster) roster->SetCurrentCreature("");
    return;
  }

  const bool owned = Owned(box->BoxID);
  // Box 1 has no predecessor, so its back button is off. An unowned box after an owned one is the
  // box for sale: with boxes 1 to 3 owned, box 4 shows the price, while box 5 would have its scene
  // object switched off.
  const bool previousOwned = box->BoxID >= 2 && Owned(box->BoxID - 1);
  const bool occupied = owned && pool->Get<Creature>(box->BoxNS() + ".Creature") != nullptr;
  SetActive(Btn_PreviousBox, previousOwned);

  if (owned) {
    // Paging reaches one box past the last owned one, since an unowned box has no next button. The
    // last box has none either.
    SetActive(Btn_NextBox, box->BoxID < G::MAX_STABLE_BOXES);
    if (occupied) {
      SetActive(Img_NameBanner, true);
      if (engine::Label* name = Lbl_Name.Get()) {
        name->GetGameObject()->SetActive(true);
        name->SetText(pool->Get<std::string>(box->BoxNS() + ".Creature.Name"));
      }
      SetActive(Btn_EditCreature, true);
      SetActive(Btn_InteractWithCreature, true);
      SetActive(Btn_ReleaseCreature, true);
      // Sets the race icons and starts the delayed layout. It finds its box through SBE(), so the
      // box passed in must be the one at Idx.
      OnRaceChanged();
      // The return matters: the last line of this method would clear the current creature again.
      if (roster) roster->SetCurrentCreature(box->BoxNS() + ".Creature");
      return;
    }
    SetActive(Btn_CreateCreature, true);
  } else {
    SetActive(Btn_NextBox, false);
    if (previousOwned) {
      SetActive(Btn_BuyStableBox, true);
      if (engine::Label* price = Lbl_BoxPrice.Get()) {
        price->GetGameObject()->SetActive(true);
        price->SetText(std::to_string(G::COST_STABLE_BOX));
      }
    } else {
      box->GetGameObject()->SetActive(false);
    }
  }
  // Reached for an empty or unowned box, where no creature may be current.
  if (roster) roster->SetCurrentCreature("");
}

// Also the callback for a race changed in the editor, so it looks up box, creature and race afresh
// and relies on nothing from SBEChanged.
void StableBoxUIEntity::OnRaceChanged() {
  StableBoxEntity* box = SBE();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  const bool occupied = box && pool && Owned(box->BoxID) && pool->Get<Creature>(box->BoxNS() + ".Creature");
  const std::int32_t race = occupied ? pool->Get<std::int32_t>(box->BoxNS() + ".Creature.Race") : 0;
  // Each icon is set on or off, not just on: a change from Luft to Wasser hides AirIcon and shows
  // WaterIcon.
  SetActive(LandIcon, race == static_cast<std::int32_t>(ECreatureRace::Land));
  SetActive(AirIcon, race == static_cast<std::int32_t>(ECreatureRace::Luft));
  SetActive(WaterIcon, race == static_cast<std::int32_t>(ECreatureRace::Wasser));
  // An empty box has no name to read (the label is hidden then).
  if (occupied)
    if (engine::Label* name = Lbl_Name.Get()) name->SetText(pool->Get<std::string>(box->BoxNS() + ".Creature.Name"));
  // Lays out at once with the sizes known now; the reset counter makes OnUpdate do it again after
  // the new text has been drawn.
  RebuildName();
  _LayoutRebuildFrames = 0;
}

// ---- paging ----

void StableBoxUIEntity::OnPreviousBox() {
  // Idx changes before the scroll, so SBE() already means the new box while the strip moves, but
  // the controls follow on arrival. Without a strip the transition ends at once, so the blocker
  // does not stay up.
  if (Idx <= 1) return;
  SetBlocker(true);
  --Idx;
  if (StableEntity* strip = StableController.Get()) {
    strip->ScrollTo(Idx, BoxUI.Get(), [this] { OnTransitionFinished(); });
  } else {
    OnTransitionFinished();
  }
}

void StableBoxUIEntity::OnNextBox() {
  // The limit is the number of boxes, not ownership; SBEChanged hides the next button where the
  // following box may not be reached.
  if (Idx >= G::MAX_STABLE_BOXES) return;
  SetBlocker(true);
  ++Idx;
  if (StableEntity* strip = StableController.Get()) {
    strip->ScrollTo(Idx, BoxUI.Get(), [this] { OnTransitionFinished(); });
  } else {
    OnTransitionFinished();
  }
}

void StableBoxUIEntity::OnTransitionFinished() {
  // The controls change before the blocker goes, so a click cannot meet the buttons of the box
  // just left.
  SBEChanged(SBE());
  SetBlocker(false);
}

// ---- buying a box ----

void StableBoxUIEntity::OnBuyStableBox() {
  InventoryManager* inventory = CS::IM();
  // Checked here so that a purchase that cannot succeed does not open the question. Nothing is
  // charged yet.
  if (!inventory || !inventory->CanBuyStablesBox()) {
    ShowInfo(TR_ERROR_TITLE, TR_NOT_ENOUGH_GEMS);
    return;
  }
  WriteString(G::SSCM_POPUP_TEXT, CS::TR(std::string(TR_BUY_BOX_TEXT)));
  WriteString(G::SSCM_POPUP_COUNT, std::to_string(G::COST_STABLE_BOX));
  Dispatch(G::SIG_OPEN_POPUP_BUY);
  // Attached on this path alone: the error path above asks nothing and must leave no answer
  // waiting.
  AnswerCallbacks(&StableBoxUIEntity::OnBuyStableBoxYes, &StableBoxUIEntity::OnBuyStableBoxNo, true);
}

// Also the clean-up of a yes: OnBuyStableBoxYes calls it first.
void StableBoxUIEntity::OnBuyStableBoxNo() {
  AnswerCallbacks(&StableBoxUIEntity::OnBuyStableBoxYes, &StableBoxUIEntity::OnBuyStableBoxNo, false);
}

void StableBoxUIEntity::OnBuyStableBoxYes() {
  // Detached before anything else, because a failed purchase opens another popup whose answer must
  // not land here.
  OnBuyStableBoxNo();
  // The inventory checks the gems again as it charges: they may have been
  // spent while the popup stood open.
  InventoryManager* inventory = CS::IM();
  if (!inventory || !inventory->UnlockStablesBox()) ShowInfo(TR_ERROR_TITLE, TR_NOT_ENOUGH_GEMS);
  // Run on both outcomes, since the controls come from the pool and not from the result of the
  // purchase.
  SBEChanged(SBE());
}

// ---- creating a creature ----

void StableBoxUIEntity::OnCreateCreature() {
  // The text key fills the text slot and the description the title, as in
  // the editor's rename popup.
  WriteString(G::SSCM_POPUP_TEXT, CS::TR(std::string(TR_CREATE_CREATURE_TITLE)));
  WriteString(G::SSCM_POPUP_TITLE, CS::TR(std::string(TR_CREATE_CREATURE_DESCRIPTION)));
  if (SimpleIntCacheManager* ints = CS::SICM()) {
    // The length limits reach the popup through the int cache, so they too must be stored before
    // the signal.
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH), G::CREATURE_NAME_MIN_LENGTH);
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), G::CREATURE_NAME_MAX_LENGTH);
  }
  Dispatch(G::SIG_OPEN_POPUP_ENTERTEXT);
  AnswerCallbacks(&StableBoxUIEntity::OnCreateCreatureYes, &StableBoxUIEntity::OnCreateCreatureNo, true);
}

void StableBoxUIEntity::OnCreateCreatureNo() {
  AnswerCallbacks(&StableBoxUIEntity::OnCreateCreatureYes, &StableBoxUIEntity::OnCreateCreatureNo, false);
}

void StableBoxUIEntity::OnCreateCreatureYes() {
  OnCreateCreatureNo();
  std::string name;
  // Remove takes the entered text out of the cache, so it cannot turn up as the name of a later
  // creature. If there is none, an empty name is passed on.
  if (SimpleStringCacheManager* strings = CS::SSCM())
    name = strings->Remove(std::string(G::SSCM_POPUP_INPUT_TEXT)).value_or(std::string());
  StableBoxEntity* box = SBE();
  CreatureManager* roster = CS::CRM();
  if (!box || !roster || !roster->AddCreature(box->BoxNS() + ".Creature", name)) {
    // Refused (the box is gone or already holds a creature): nothing counted.
    SBEChanged(box);
    return;
  }
  SetActive(box->Creature, true);
  NamedDataPoolIntHelper::Add(CreaturesBought, 1);
  // Comes after AddCreature, so that it finds the creature in the pool, and before the zoom, so
  // that the new creature is the current one when the editor opens.
  SBEChanged(box);
  // A new creature goes straight into the editor.
  StartZoom(ZoomToEditorAndEnableControls());
}

// ---- editing and the pet game ----

void StableBoxUIEntity::OnEditCreature() { StartZoom(ZoomToEditorAndEnableControls()); }

void StableBoxUIEntity::OnCloseEditCreature() {
  // The zoom's first step sends the manipulation's end before the quest
  // update, so the edit statistics are counted first.
  StartZoom(ZoomFromEditorGame());
  // Takes up a name or race changed in the editor, while the box panel is still fading in.
  OnRaceChanged();
  Dispatch(SIG_ASSIGNMENT_UPDATE);
}

void StableBoxUIEntity::OnInteractWithCreature() { StartZoom(ZoomToPetGameAndEnableControls()); }

void StableBoxUIEntity::OnCloseInteractWithCreature() {
  // Resets the current item so that a choice made in the pet game does not outlast it.
  NamedDataPoolIntHelper::Set(NamedDataPoolIntHelper::NS_CURRENT_ITEM, 0);
  StartZoom(ZoomFromPetGame());
}

// ---- releasing a creature ----

void StableBoxUIEntity::OnReleaseCreature() {
  CreatureManager* roster = CS::CRM();
  // The last creature cannot be released: with one the error appears, with two the question is
  // asked.
  if (!roster || roster->GetNumberOfCreatures() < 2) {
    ShowInfo(TR_ERROR_TITLE, TR_LAST_CREATURE);
    return;
  }
  WriteString(G::SSCM_POPUP_TITLE, CS::TR(std::string(TR_RELEASE_TITLE)));
  WriteString(G::SSCM_POPUP_TEXT, CS::TR(std::string(TR_RELEASE_DESCRIPTION)));
  Dispatch(G::SIG_OPEN_POPUP_YESNO);
  AnswerCallbacks(&StableBoxUIEntity::OnReleaseCreatureYes, &StableBoxUIEntity::OnReleaseCreatureNo, true);
}

void StableBoxUIEntity::OnReleaseCreatureNo() {
  AnswerCallbacks(&StableBoxUIEntity::OnReleaseCreatureYes, &StableBoxUIEntity::OnReleaseCreatureNo, false);
}

void StableBoxUIEntity::OnReleaseCreatureYes() {
  OnReleaseCreatureNo();
  StableBoxEntity* box = SBE();
  CreatureManager* roster = CS::CRM();
  if (!box || !roster) return;
  // Cleared before the deletion, so that the current creature never names a deleted record.
  roster->SetCurrentCreature("");
  roster->DelCreature(box->BoxNS() + ".Creature");
  NamedDataPoolIntHelper::Add(CreaturesSold, 1);
  // SBEChanged sets the controls but leaves the creature's scene object alone, so it is switched
  // off here.
  SetActive(box->Creature, false);
  SBEChanged(box);
}

// ---- camera zooms ----

void StableBoxUIEntity::StartZoom(engine::Routine routine) {
  // A new zoom takes over from one still running; it ends the blocker itself.
  StopRoutine(_Zoom);
  _Zoom = StartRoutine(std::move(routine));
}

// Slides the camera, changes its size and fades the panels together over AnimTime, one step a
// frame. The parameters are taken by value because the routine still uses them after it has been
// suspended.
engine::Routine StableBoxUIEntity::Zoom(engine::Vector3 toPosition, float toSize, std::vector<Fade> fades) {
  engine::Camera* camera = _Default_Cam.Get();
  // Without a camera the routine ends at once, and the awaiting routine goes straight on to its
  // final panel states, so the views still switch.
  if (!camera) co_return;
  SlideInOut slide(camera->GetGameObject(), AnimTime, toPosition, EEasingTypes::SinusoidalInOut,
                   EEasingTypes::SinusoidalInOut);
  OrthoCamZoomInOut zoom(camera, AnimTime, toSize, EEasingTypes::SinusoidalInOut);
  std::vector<FadeInOut> fadeAnims;
  fadeAnims.reserve(fades.size());
  // A panel the scene lacks is left out rather than ending the zoom at once.
  for (const Fade& fade : fades)
    if (engine::CanvasGroup* panel = fade.panel.Get())
      fadeAnims.emplace_back(panel, AnimTime, fade.in, EEasingTypes::SinusoidalInOut);
  for (;;) {
    const float dt = engine::Time::DeltaTime();
    // The first animation to finish ends the loop, and the rest are not advanced in that frame.
    // They share one duration; the exact end values are set afterwards, the camera's below and the
    // panels' by the awaiting routine.
    bool finished = slide.UpdateAnimation(dt) || zoom.UpdateAnimation(dt);
    for (std::size_t i = 0; !finished && i < fadeAnims.size(); ++i) finished = fadeAnims[i].UpdateAnimation(dt);
    if (finished) break;
    co_await engine::EndOfFrame{};
  }
  // The handle is read again because the camera may have gone while the routine waited between
  // frames.
  if ((camera = _Default_Cam.Get())) {
    camera->GetTransform().SetLocalPosition(toPosition);
    camera->SetOrthographicSize(toSize);
  }
}

engine::Routine StableBoxUIEntity::ZoomToEditorAndEnableControls() {
  SetBlocker(true);
  // Active at alpha 0, so that it can fade in while the box panel fades out.
  SetPanel(EditorUI, 0.f, true);
  std::vector<Fade> fades;
  fades.push_back(Fade{BoxUI, false});
  fades.push_back(Fade{EditorUI, true});
  // The target is counted from the default view, not from where the camera is, so a zoom that
  // takes over another midway still ends at the same place.
  co_await Zoom(_Default_CamPos + Editor_CamPosOffset, Editor_CamSize, std::move(fades));
  SetPanel(EditorUI, 1.f, true);
  // Switched off after the zoom, since an inactive panel would not be seen fading.
  SetPanel(BoxUI, 0.f, false);
  // Editing is allowed once the camera has arrived, and the blocker goes last.
  Dispatch(G::SIG_ALLOW_CREATURE_MANIPULATION);
  SetBlocker(false);
}

engine::Routine StableBoxUIEntity::ZoomFromEditorGame() {
  SetBlocker(true);
  // The reverse of the way in: editing is forbidden before the camera moves.
  Dispatch(G::SIG_FORBID_CREATURE_MANIPULATION);
  SetPanel(BoxUI, 0.f, true);
  std::vector<Fade> fades;
  fades.push_back(Fade{BoxUI, true});
  fades.push_back(Fade{EditorUI, false});
  co_await Zoom(_Default_CamPos, _Default_CamSize, std::move(fades));
  SetPanel(EditorUI, 0.f, false);
  SetPanel(BoxUI, 1.f, true);
  SetBlocker(false);
}

engine::Routine StableBoxUIEntity::ZoomToPetGameAndEnableControls() {
  SetBlocker(true);
  SetPanel(PetGameUI, 0.f, true);
  // The main bar comes and goes with the pet game panel; the editor zooms leave it alone.
  SetPanel(MainBar, 0.f, true);
  std::vector<Fade> fades;
  fades.push_back(Fade{BoxUI, false});
  fades.push_back(Fade{PetGameUI, true});
  fades.push_back(Fade{MainBar, true});
  co_await Zoom(_Default_CamPos + Pet_CamPosOffset, Pet_CamSize, std::move(fades));
  SetPanel(PetGameUI, 1.f, true);
  SetPanel(BoxUI, 0.f, false);
  SetPanel(MainBar, 1.f, true);
  Dispatch(G::SIG_ALLOW_CREATURE_INTERACTION);
  SetBlocker(false);
}

engine::Routine StableBoxUIEntity::ZoomFromPetGame() {
  SetBlocker(true);
  // Interaction ends before the fades start, so the pet game takes no input while it disappears.
  Dispatch(G::SIG_FORBID_CREATURE_INTERACTION);
  SetPanel(BoxUI, 0.f, true);
  std::vector<Fade> fades;
  fades.push_back(Fade{BoxUI, true});
  fades.push_back(Fade{PetGameUI, false});
  fades.push_back(Fade{MainBar, false});
  // Returns to the stored values instead of subtracting the offset, so repeated visits cannot make
  // the view drift.
  co_await Zoom(_Default_CamPos, _Default_CamSize, std::move(fades));
  SetPanel(PetGameUI, 0.f, false);
  SetPanel(MainBar, 0.f, false);
  SetPanel(BoxUI, 1.f, true);
  SetBlocker(false);
}
