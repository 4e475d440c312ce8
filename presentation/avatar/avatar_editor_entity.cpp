/*
 * Drives the avatar editor screen from the part key held by the AppearanceColorManager: handlers
 * test that key against the part names and switch scene objects on or off to match. Attach hooks
 * the handlers while the editor is enabled; SetInitialState gives the starting view, which
 * OnColorMode replaces with the colour selectors and OnBack restores. A change of part can also
 * move the view, with one routine at a time easing ParallaxContainer between the pose saved in
 * OnCreated and offsets from it.
 */
#include "presentation/avatar/avatar_editor_entity.h"

#include <cmath>
#include <memory>

#include "creatures/appearance_color_manager.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/label.h"
#include "engine/ui/scrollbar.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "presentation/animation/scale_in_out.h"
#include "presentation/animation/slide_in_out.h"
#include "presentation/scene_changing/switch_scene_entity.h"

namespace {
using ACM = AppearanceColorManager;
constexpr std::string_view kAppearanceNS = "Game.Player.Appearance";
constexpr std::string_view kAvatarCreated = "Game.Player.Progress.AvatarCreated";
constexpr std::string_view kPlayerName = "Game.Player.Name";

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

std::string AvatarEditorEntity::AppearanceKey(const std::string& part) const {
  return std::string(kAppearanceNS) + "." + part;
}

// A substring test: Haare matches the path Game.Player.Appearance.Haare. No part name may
// therefore be contained in another, or two parts would match at once. An empty path, or no
// catalogue, matches none of the names.
bool AvatarEditorEntity::Category(const std::string& part) const {
  const AppearanceColorManager* acm = CS::ACM();
  return acm && acm->AppearancePath().find(part) != std::string::npos;
}

void AvatarEditorEntity::OnCreated() {
  // Saved before a zoom has moved the container: the head and ankle targets are offsets from this
  // position, and returning to the body restores it.
  if (engine::GameObject* container = ParallaxContainer.Get()) {
    _ParallaxOriginalPosition = container->GetTransform().LocalPosition();
    _ParallaxOriginalZoom = container->GetTransform().LocalScale();
  }
}

void AvatarEditorEntity::OnEnabled() {
  Show(LeaveEditorButton, true);
  // Zero marks a first visit, as OnDisabled writes 1 for a loaded profile. The flag is read once
  // per enabling, so the whole visit stays in one mode.
  _IsInitial = NamedDataPoolIntHelper::Get(AppearanceKey(NDP_BIT_InitiallyConfigured)) == 0;
  if (AppearanceColorManager* acm = CS::ACM()) {
    // The selection is emptied before the handlers are attached, so these changes do not call
    // them; SetInitialState updates the view itself.
    acm->SetAppearancePath("");
    acm->SetAppearanceMaterial("");
    acm->SetAppearanceColor("");
  }
  SetInitialState();
  Attach(true);
}

void AvatarEditorEntity::OnDisabled() {
  // Only a loaded profile has the flag; without one the write would plant a
  // stray key in the pool.
  if (INamedDataPool* pool = CS::NamedDataPoolSvc(); pool && pool->Exists(kAppearanceNS))
    NamedDataPoolIntHelper::Set(AppearanceKey(NDP_BIT_InitiallyConfigured), 1);
  Attach(false);
}

void AvatarEditorEntity::Attach(bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  // One list of signals serves both directions, so each registration has its matching removal. The
  // NDP_BIT names must not change in between, since the face signals are rebuilt from them, for
  // example data.Game.Player.Appearance.Gesicht.Color1.
  auto hook = [&](std::string_view ns, void (AvatarEditorEntity::*fn)()) {
    if (attach) {
      signals->RegisterCallback(ns, Callback::Bind(this, fn));
    } else {
      signals->UnregisterCallback(ns, Callback::Bind(this, fn));
    }
  };
  hook(ACM::SIG_APPEARANCE_PATH_CHANGED, &AvatarEditorEntity::OnCategoryChanged);
  const std::string face = "data." + AppearanceKey(NDP_BIT_Gesicht) + ".";
  for (const char* field : {"Color1", "Color2", "Color3"})
    hook(face + field, &AvatarEditorEntity::OnGesichtFarbeChanged);
  hook(ACM::SIG_EDITOR_SELECT_COLOR, &AvatarEditorEntity::OnSelectColor);
  hook(ACM::SIG_EDITOR_SELECT_MATERIAL, &AvatarEditorEntity::OnSelectMaterial);
  hook(ACM::SIG_EDITOR_LEAVE, &AvatarEditorEntity::OnLeave);
  hook(ACM::SIG_EDITOR_BACK, &AvatarEditorEntity::OnBack);
  hook(ACM::SIG_EDITOR_COLOR_MODE, &AvatarEditorEntity::OnColorMode);
}

// Leaves the catalogue's selection alone, so coming back from the colour view shows the items of
// the part chosen before.
void AvatarEditorEntity::SetInitialState() {
  Show(Category_Initial, _IsInitial);
  Show(Category_Default, !_IsInitial);
  for (const auto* list : {&Colors, &SkinColors, &EyeColors, &DressMaterials, &WingMaterials}) Show(*list, false);
  ShowItemLists();
  for (const auto* selector : {&HairColorSelector, &AnkleJewelleryColorSelector, &DressColorSelector,
                               &EyeColorSelector, &FaceColorSelector, &HeadJewelleryColorSelector,
                               &NeckJewelleryColorSelector, &WingColorSelector})
    Show(*selector, false);
  if (engine::Label* name = NameLabel.Get()) {
    INamedDataPool* pool = CS::NamedDataPoolSvc();
    name->SetText(pool ? pool->Get<std::string>(kPlayerName) : std::string());
  }
  Show(BackButton, false);
  ScrollToTop();
  OnCategoryChanged();
}

void AvatarEditorEntity::ScrollToTop() {
  if (engine::Scrollbar* left = LeftScrollbar.Get()) left->SetValue(1.f);
  if (engine::Scrollbar* right = RightScrollbar.Get()) right->SetValue(1.f);
}

void AvatarEditorEntity::ShowItemLists() {
  Show(Hairs, Category(NDP_BIT_Haare));
  Show(AnkleJewelleries, Category(NDP_BIT_Knoechelschmuck));
  Show(Dresses, Category(NDP_BIT_Kleid));
  Show(Eyes, Category(NDP_BIT_Augen) && !_IsInitial);
  Show(EyesInitial, Category(NDP_BIT_Augen) && _IsInitial);
  Show(Faces, Category(NDP_BIT_Gesicht));
  Show(HeadJewelleries, Category(NDP_BIT_Kopfschmuck));
  Show(NeckJewelleries, Category(NDP_BIT_Halsschmuck));
  Show(Wings, Category(NDP_BIT_Fluegel));
}

void AvatarEditorEntity::OnCategoryChanged() {
  ShowItemLists();
  if (engine::Scrollbar* right = RightScrollbar.Get()) right->SetValue(1.f);
  const AppearanceColorManager* acm = CS::ACM();
  const bool chosen = acm && !acm->AppearancePath().empty();
  Show(ColorButton, chosen);
  Show(LeaveEditorButton, chosen);
  Show(BackButton, false);
  // A zoom starts only from one of the other two resting views, so changing between parts with the
  // same target, such as Haare and Augen, moves nothing. Kleid, Fluegel and an empty selection
  // belong to the body view.
  if (Category(NDP_BIT_Haare) || Category(NDP_BIT_Augen) || Category(NDP_BIT_Gesicht) ||
      Category(NDP_BIT_Kopfschmuck) || Category(NDP_BIT_Halsschmuck)) {
    if (_ZoomedToBody() || _ZoomedToAnkle()) ZoomToHead();
  } else if (Category(NDP_BIT_Knoechelschmuck)) {
    if (_ZoomedToBody() || _ZoomedToHead()) ZoomToAnkle();
  } else if (_ZoomedToHead() || _ZoomedToAnkle()) {
    ZoomToBody();
  }
}

// Swaps the item lists and category panels for the chosen part's colour selector. The colour and
// material lists open later, when a field button sends its signal.
void AvatarEditorEntity::OnColorMode() {
  for (const auto* list : {&Hairs, &AnkleJewelleries, &Dresses, &Eyes, &EyesInitial, &Faces, &HeadJewelleries,
                           &NeckJewelleries, &Wings, &Category_Initial, &Category_Default})
    Show(*list, false);
  Show(HairColorSelector, Category(NDP_BIT_Haare));
  Show(AnkleJewelleryColorSelector, Category(NDP_BIT_Knoechelschmuck));
  Show(DressColorSelector, Category(NDP_BIT_Kleid));
  Show(EyeColorSelector, Category(NDP_BIT_Augen));
  Show(FaceColorSelector, Category(NDP_BIT_Gesicht));
  Show(HeadJewelleryColorSelector, Category(NDP_BIT_Kopfschmuck));
  Show(NeckJewelleryColorSelector, Category(NDP_BIT_Halsschmuck));
  Show(WingColorSelector, Category(NDP_BIT_Fluegel));
  Show(ColorButton, false);
  Show(LeaveEditorButton, false);
  Show(BackButton, true);
}

void AvatarEditorEntity::OnSelectColor() {
  // Six parts share the general colour list, while face and eyes have their own. The material
  // lists close here, and OnSelectMaterial closes the colour lists in turn.
  Show(Colors, Category(NDP_BIT_Haare) || Category(NDP_BIT_Knoechelschmuck) || Category(NDP_BIT_Kleid) ||
                   Category(NDP_BIT_Kopfschmuck) || Category(NDP_BIT_Halsschmuck) || Category(NDP_BIT_Fluegel));
  Show(SkinColors, Category(NDP_BIT_Gesicht));
  Show(EyeColors, Category(NDP_BIT_Augen));
  Show(DressMaterials, false);
  Show(WingMaterials, false);
}

void AvatarEditorEntity::OnSelectMaterial() {
  Show(Colors, false);
  Show(SkinColors, false);
  Show(EyeColors, false);
  Show(DressMaterials, Category(NDP_BIT_Kleid));
  Show(WingMaterials, Category(NDP_BIT_Fluegel));
}

void AvatarEditorEntity::OnGesichtFarbeChanged() {
  NamedDataPoolIntHelper::Set(AppearanceKey(NDP_BIT_Koerper) + ".Color1",
                              NamedDataPoolIntHelper::Get(AppearanceKey(NDP_BIT_Gesicht) + ".Color1"));
}

void AvatarEditorEntity::OnLeave() {
  auto* switcher = GetComponent<SwitchSceneEntity>();
  // Checked first, so a failed leave does not mark the avatar as created.
  if (!switcher) {
    CS::LE("AvatarEditorEntity - no SwitchSceneEntity beside the editor; the editor cannot be left");
    return;
  }
  if (NamedDataPoolIntHelper::Get(kAvatarCreated) != 0) {
    switcher->OnSwitchScene(BackSceneName);
  } else {
    NamedDataPoolIntHelper::Set(kAvatarCreated, 1);
    switcher->OnSwitchScene(std::string(FIRST_LEAVE_SCENE));
  }
}

void AvatarEditorEntity::OnBack() { SetInitialState(); }
void AvatarEditorEntity::OnReset() { OnBack(); }

// Compares the distance with _Epsilon, as float positions need not match bit for bit: 0.0005 off
// counts as there, 0.002 does not. Without a container every test fails, so no category change
// begins a zoom.
bool AvatarEditorEntity::At(engine::Vector3 position) const {
  const engine::GameObject* container = ParallaxContainer.Get();
  if (!container) return false;
  const engine::Vector3 d = container->GetTransform().LocalPosition() - position;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= _Epsilon;
}

bool AvatarEditorEntity::_ZoomedToBody() const { return At(_ParallaxOriginalPosition); }
bool AvatarEditorEntity::_ZoomedToHead() const { return At(_ParallaxOriginalPosition + DeltaMoveHead); }
bool AvatarEditorEntity::_ZoomedToAnkle() const { return At(_ParallaxOriginalPosition + DeltaMoveAnkle); }

void AvatarEditorEntity::ZoomToHead() { Zoom(ZoomTo, _ParallaxOriginalPosition + DeltaMoveHead); }
void AvatarEditorEntity::ZoomToAnkle() { Zoom(ZoomTo, _ParallaxOriginalPosition + DeltaMoveAnkle); }
void AvatarEditorEntity::ZoomToBody() { Zoom(_ParallaxOriginalZoom, _ParallaxOriginalPosition); }

void AvatarEditorEntity::Zoom(engine::Vector3 scale, engine::Vector3 position) {
  if (!ParallaxContainer.Get()) return;
  // Two routines would move the same container, so the running one is stopped first.
  if (_ZoomCO) StopRoutine(_ZoomCO);
  _ZoomCO = StartRoutine(ZoomRoutine(scale, position));
}

engine::Routine AvatarEditorEntity::ZoomRoutine(engine::Vector3 scale, engine::Vector3 position) {
  engine::GameObject* container = ParallaxContainer.Get();
  ScaleInOut scaling(container, ZoomDuration, scale, EEasingTypes::SinusoidalInOut);
  SlideInOut sliding(container, ZoomDuration, position, EEasingTypes::SinusoidalInOut, EEasingTypes::none);
  for (;;) {
    const float dt = engine::Time::DeltaTime();
    // The loop ends as soon as either animation is done, and the slide is skipped in the step in
    // which the scaling finishes; the exact target is therefore set after the loop.
    bool finished = scaling.UpdateAnimation(dt);
    if (!finished) finished = sliding.UpdateAnimation(dt);
    if (finished) break;
    co_await engine::EndOfFrame{};
  }
  // Whatever the last step left, the view ends exactly on its target.
  if (engine::GameObject* target = ParallaxContainer.Get()) {
    target->GetTransform().SetLocalScale(scale);
    target->GetTransform().SetLocalPosition(position);
  }
  // Clearing the handle makes IsZooming report false and leaves the next Zoom nothing to stop.
  _ZoomCO = {};
}
