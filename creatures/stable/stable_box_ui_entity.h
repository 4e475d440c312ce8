#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine
class StableBoxEntity;
class StableEntity;

// The stable screen's controller. Shows the state of the current box (its
// creature's name and race, the offer to create a creature, or to buy the
// box) with that state's buttons, pages between the ten boxes, buys a box
// for gems and creates or releases a creature through the popup queue, and
// moves the camera between the box view, the creature editor view and the
// pet game view, each with its panel.
//
// Box states: occupied (the box holds a creature: name, race icon, edit,
// interact and release), empty (owned, no creature: create), buyable (not
// owned, the box before it is: buy with the price), hidden (neither: the
// box's object is switched off). The previous button shows when the box
// before exists, the next button when this box exists and is below 10.
class StableBoxUIEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_ERROR_TITLE = "lbl:popup:error:title";
  static constexpr std::string_view TR_NOT_ENOUGH_GEMS = "lbl:error:not:enough:gems";
  static constexpr std::string_view TR_BUY_BOX_TEXT = "lbl:buy:box:text";
  static constexpr std::string_view TR_CREATE_CREATURE_TITLE = "lbl:create:creature:title";
  static constexpr std::string_view TR_CREATE_CREATURE_DESCRIPTION = "lbl:create:creature:description";
  static constexpr std::string_view TR_LAST_CREATURE = "lbl:last:horse";
  static constexpr std::string_view TR_RELEASE_TITLE = "lbl:retire:horse:title";
  static constexpr std::string_view TR_RELEASE_DESCRIPTION = "lbl:retire:horse:description";
  // The quest service's update signal: leaving the editor may complete a
  // quest step.
  static constexpr std::string_view SIG_ASSIGNMENT_UPDATE = "assignment.update";

  // ---- set in the scene ----
  // The ten boxes; box N at position N - 1.
  std::vector<engine::Handle<StableBoxEntity>> Entities;
  engine::Handle<StableEntity> StableController;
  engine::Handle<engine::GameObject> Img_NameBanner;
  engine::Handle<engine::Label> Lbl_Name;
  engine::Handle<engine::GameObject> LandIcon;
  engine::Handle<engine::GameObject> AirIcon;
  engine::Handle<engine::GameObject> WaterIcon;
  // Laid out again after every name change.
  engine::Handle<engine::RectTransform> NameContainer;
  engine::Handle<engine::GameObject> Btn_BuyStableBox;
  engine::Handle<engine::Label> Lbl_BoxPrice;
  engine::Handle<engine::GameObject> Btn_CreateCreature;
  engine::Handle<engine::GameObject> Btn_EditCreature;
  engine::Handle<engine::GameObject> Btn_ReleaseCreature;
  engine::Handle<engine::GameObject> Btn_InteractWithCreature;
  engine::Handle<engine::GameObject> Btn_PreviousBox;
  engine::Handle<engine::GameObject> Btn_NextBox;
  // Catches every tap while the strip or the camera moves.
  engine::Handle<engine::GameObject> UIBlocker;
  engine::Handle<engine::CanvasGroup> BoxUI;
  engine::Handle<engine::CanvasGroup> PetGameUI;
  engine::Handle<engine::CanvasGroup> MainBar;
  engine::Handle<engine::CanvasGroup> EditorUI;
  float Pet_CamSize = 9.f;
  engine::Vector3 Pet_CamPosOffset{0.f, -2.f, 0.f};
  float Editor_CamSize = 12.f;
  engine::Vector3 Editor_CamPosOffset{5.5f, 0.f, 0.f};
  // Seconds of every camera zoom.
  float AnimTime = 0.5f;
  std::string CreaturesSold = "Game.Player.PlayerStatistics.Creature.Sold";
  std::string CreaturesBought = "Game.Player.PlayerStatistics.Creature.Baught";
  // The current box, 1 to 10.
  std::int32_t Idx = 1;

  // Bound to the screen's buttons.
  void OnPreviousBox();
  void OnNextBox();
  void OnBuyStableBox();
  void OnCreateCreature();
  void OnEditCreature();
  void OnInteractWithCreature();
  void OnCloseInteractWithCreature();
  void OnReleaseCreature();
  // On "acm.race.changed" and "acm.editor.leave".
  void OnRaceChanged();
  void OnCloseEditCreature();
  // Popup answers.
  void OnBuyStableBoxYes();
  void OnBuyStableBoxNo();
  void OnCreateCreatureYes();
  void OnCreateCreatureNo();
  void OnReleaseCreatureYes();
  void OnReleaseCreatureNo();

  // Shows the state of `box` (the current one).
  void SBEChanged(StableBoxEntity* box);
  // The strip has arrived at the new box.
  void OnTransitionFinished();

  // The current box; none when Idx is outside the list.
  StableBoxEntity* SBE() const;
  std::int32_t LayoutRebuildFrames() const { return _LayoutRebuildFrames; }
  engine::Vector3 DefaultCamPos() const { return _Default_CamPos; }
  float DefaultCamSize() const { return _Default_CamSize; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  // One panel faded during a zoom.
  struct Fade {
    engine::Handle<engine::CanvasGroup> panel;
    bool in;
  };
  engine::Routine ZoomToEditorAndEnableControls();
  engine::Routine ZoomFromEditorGame();
  engine::Routine ZoomToPetGameAndEnableControls();
  engine::Routine ZoomFromPetGame();
  // The shared body of the four: slides and zooms the camera to the target
  // while fading the panels, stepping them in order and stopping at the first
  // that has finished; then sets the camera exactly.
  engine::Routine Zoom(engine::Vector3 toPosition, float toSize, std::vector<Fade> fades);
  void StartZoom(engine::Routine routine);

  void RebuildName();
  bool Owned(int box) const;
  // Attaches (true) or detaches the two answers of one popup.
  void AnswerCallbacks(void (StableBoxUIEntity::*yes)(), void (StableBoxUIEntity::*no)(), bool attach);
  static void SetActive(const engine::Handle<engine::GameObject>& object, bool active);
  static void SetPanel(const engine::Handle<engine::CanvasGroup>& panel, float alpha, bool active);
  void SetBlocker(bool active);
  // The information popup with the error title and this text.
  static void ShowInfo(std::string_view title, std::string_view text);

  engine::Handle<engine::Camera> _Default_Cam;
  float _Default_CamSize = 5.f;
  engine::Vector3 _Default_CamPos{};
  std::int32_t _LayoutRebuildFrames = 0;
  engine::RoutineHandle _Zoom;
};
