#include <string>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/powerups_upgrade_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
constexpr engine::Color kBackground{24 / 255.f, 28 / 255.f, 48 / 255.f, 1.f};
constexpr engine::Color kStableButton{0.93f, 0.62f, 0.25f, 1.f};

// Stands where the profile screen will go: the title, and a way into the
// stable until the map leads there.
void BuildProfile() {
  // First, so that its update routes the pointer before the others run.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Before any sound behaviour of the scene: it refills the sound slots.
  engine::GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  ui::BackgroundCamera(kBackground);
  auto* screen = engine::GameObject::Create("ProfileScreen");
  auto* canvas = ui::Canvas("Canvas", screen);
  ui::LocalisedLabel(ui::Object("Title", canvas, {0, 160}, {1000, 120})->GetGameObject(), "lbl:profile:title", 72);
  engine::GameObject* stable = ui::Object("Btn_Stable", canvas, {0, -120}, {360, 120})->GetGameObject();
  stable->AddComponent<engine::Image>()->SetColor(kStableButton);
  auto* switcher = stable->AddComponent<SwitchSceneEntity>();
  stable->AddComponent<engine::Button>()->AddListener([switcher = engine::Handle<SwitchSceneEntity>(switcher)] {
    if (switcher) switcher->OnSwitchScene(std::string(kStableScene));
  });
  engine::GameObject* caption = ui::FullScreen("Caption", stable)->GetGameObject();
  ui::LocalisedLabel(caption, "lbl:profile:stable", 44)->SetColor({1, 1, 1, 1});
  // The power-up upgrades, until the game's own entry to them exists.
  engine::SceneManager::Instantiate(kOpenPowerupsButtonTemplate, canvas)
      ->GetComponent<engine::RectTransform>()
      ->SetAnchoredPosition({470, -290});
  engine::SceneManager::Instantiate(kPowerupsUpgradeScreenTemplate);
  // Every game scene carries the same nine popups.
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}
}  // namespace

void RegisterProfileScene() { engine::SceneManager::RegisterScene(std::string(kFirstScene), BuildProfile); }

}  // namespace scenes
