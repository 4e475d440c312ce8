#include <string>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "game_state/global_definitions.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/register_scenes.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
constexpr engine::Color kBackground{24 / 255.f, 28 / 255.f, 48 / 255.f, 1.f};

// Stands where the profile screen will go: a title and a button that changes
// to the test screen through the scene changer.
void BuildProfile() {
  // First, so that its update routes the pointer before the others run.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Before any sound behaviour of the scene: it refills the sound slots.
  engine::GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  ui::BackgroundCamera(kBackground);
  auto* screen = engine::GameObject::Create("ProfileScreen");
  auto* switcher = screen->AddComponent<SwitchSceneEntity>();

  auto* canvas = ui::Canvas("Canvas", screen);
  ui::LocalisedLabel(ui::Object("Title", canvas, {0, 160}, {1000, 120})->GetGameObject(), "lbl:profile:title", 72);

  auto* buttonObject = ui::Object("StartButton", canvas, {0, -120}, {360, 100})->GetGameObject();
  buttonObject->AddComponent<engine::Image>()->SetColor(GlobalDefinitions::C_Quiz_Normal());
  auto* button = buttonObject->AddComponent<engine::Button>();
  ui::LocalisedLabel(ui::FullScreen("Caption", buttonObject)->GetGameObject(), "lbl:profile:start", 44);
  button->AddListener([switcher = engine::Handle<SwitchSceneEntity>(switcher)] {
    if (switcher) switcher->OnSwitchScene(std::string(kTestScreenScene));
  });
  // Every game scene carries the same nine popups.
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}
}  // namespace

void RegisterProfileScene() { engine::SceneManager::RegisterScene(std::string(kFirstScene), BuildProfile); }

}  // namespace scenes
