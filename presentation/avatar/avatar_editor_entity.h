#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Label;
class Scrollbar;
}  // namespace engine

// The avatar editor screen: which category panel, item lists, colour
// selector and colour or material lists are shown, the zoom of the view onto
// the head, body or ankles, the body's skin tint following the face, and
// where leaving goes. It works only through the catalogue's selection and
// signals and through pool writes; the avatar renderer shows every change.
//
// A new profile's first visit runs in the initial mode (its own category
// panel and eye list); the first leave marks the avatar as created and opens
// "Map", later leaves open BackSceneName. The scene change starts on a later
// frame, so the portrait capture, hearing the same leave signal, still sees
// the edited avatar.
class AvatarEditorEntity : public engine::Behaviour {
 public:
  // The scene opened first by a new profile's first leave.
  static constexpr std::string_view FIRST_LEAVE_SCENE = "Map";

  // Set in the scene.
  engine::Handle<engine::Label> NameLabel;
  engine::Handle<engine::GameObject> ColorButton;
  engine::Handle<engine::GameObject> BackButton;
  engine::Handle<engine::GameObject> LeaveEditorButton;
  // Moved and scaled to zoom the view onto the avatar.
  engine::Handle<engine::GameObject> ParallaxContainer;
  engine::Vector3 ZoomTo{1.f, 1.f, 1.f};
  engine::Vector3 DeltaMoveHead{};
  engine::Vector3 DeltaMoveAnkle{};
  float ZoomDuration = 0.5f;
  std::string BackSceneName;
  engine::Handle<engine::GameObject> Category_Initial;
  engine::Handle<engine::GameObject> Category_Default;
  engine::Handle<engine::GameObject> HairColorSelector;
  engine::Handle<engine::GameObject> AnkleJewelleryColorSelector;
  engine::Handle<engine::GameObject> DressColorSelector;
  engine::Handle<engine::GameObject> EyeColorSelector;
  engine::Handle<engine::GameObject> FaceColorSelector;
  engine::Handle<engine::GameObject> HeadJewelleryColorSelector;
  engine::Handle<engine::GameObject> NeckJewelleryColorSelector;
  engine::Handle<engine::GameObject> WingColorSelector;
  engine::Handle<engine::GameObject> Hairs;
  engine::Handle<engine::GameObject> AnkleJewelleries;
  engine::Handle<engine::GameObject> Dresses;
  engine::Handle<engine::GameObject> Eyes;
  engine::Handle<engine::GameObject> EyesInitial;
  engine::Handle<engine::GameObject> Faces;
  engine::Handle<engine::GameObject> HeadJewelleries;
  engine::Handle<engine::GameObject> NeckJewelleries;
  engine::Handle<engine::GameObject> Wings;
  engine::Handle<engine::GameObject> Colors;
  engine::Handle<engine::GameObject> SkinColors;
  engine::Handle<engine::GameObject> EyeColors;
  engine::Handle<engine::GameObject> DressMaterials;
  engine::Handle<engine::GameObject> WingMaterials;
  engine::Handle<engine::Scrollbar> LeftScrollbar;
  engine::Handle<engine::Scrollbar> RightScrollbar;
  std::string NDP_BIT_Gesicht = "Gesicht";
  std::string NDP_BIT_Haare = "Haare";
  std::string NDP_BIT_Koerper = "Koerper";
  std::string NDP_BIT_Augen = "Augen";
  std::string NDP_BIT_Fluegel = "Fluegel";
  std::string NDP_BIT_Kleid = "Kleid";
  std::string NDP_BIT_Kopfschmuck = "Kopfschmuck";
  std::string NDP_BIT_Halsschmuck = "Halsschmuck";
  std::string NDP_BIT_Knoechelschmuck = "Knoechelschmuck";
  std::string NDP_BIT_InitiallyConfigured = "InitiallyConfigured";

  // Signal handlers (attached while enabled) and the scene's reset button.
  void OnCategoryChanged();
  void OnGesichtFarbeChanged();
  void OnSelectColor();
  void OnSelectMaterial();
  void OnLeave();
  void OnBack();
  void OnColorMode();
  void OnReset();

  // The category view of the current mode, scrolled to the top.
  void SetInitialState();
  void ScrollToTop();
  void ZoomToHead();
  void ZoomToBody();
  void ZoomToAnkle();
  // Where the view is; while a zoom runs it is at none of the three.
  bool _ZoomedToHead() const;
  bool _ZoomedToBody() const;
  bool _ZoomedToAnkle() const;

  bool IsInitial() const { return _IsInitial; }
  bool IsZooming() const { return static_cast<bool>(_ZoomCO); }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Whether the catalogue's current part key names this part.
  bool Category(const std::string& part) const;
  void ShowItemLists();
  void Zoom(engine::Vector3 scale, engine::Vector3 position);
  engine::Routine ZoomRoutine(engine::Vector3 scale, engine::Vector3 position);
  bool At(engine::Vector3 position) const;
  void Attach(bool attach);
  std::string AppearanceKey(const std::string& part) const;

  bool _IsInitial = false;
  engine::Vector3 _ParallaxOriginalPosition{};
  engine::Vector3 _ParallaxOriginalZoom{1.f, 1.f, 1.f};
  engine::RoutineHandle _ZoomCO;
  float _Epsilon = 0.001f;
};
