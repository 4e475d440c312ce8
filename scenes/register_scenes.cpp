#include "scenes/register_scenes.h"

#include <memory>
#include <string>

#include "engine/render/art_resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "ads/ads_install.h"
#include "game_state/game_state_install.h"
#include "presentation/presentation_install.h"
#include "presentation/start_up_install.h"
#include "scenes/game_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/sticker_templates.h"

namespace scenes {
namespace {
// Stands where the launch check will go: proves the app runs its start scene.
class StartSceneEntity : public engine::Behaviour {
 protected:
  void OnStart() override { engine::Console::Log("Lumora started"); }
};

engine::RectTransform* UiObject(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                engine::Vector2 size) {
  auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

engine::Label* AddLabel(engine::GameObject* object, std::string text, int size) {
  auto* label = object->AddComponent<engine::Label>();
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  return label;
}

// A test screen until the launch check exists: a title, a picture and a
// button that answers a click by changing the title.
void BuildTestScreen(engine::GameObject* parent) {
  auto* canvasObject = engine::GameObject::Create("Canvas", parent);
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>()->SetReferenceResolution({1280, 720}, 0.5f);

  auto* backdrop = UiObject("Backdrop", canvasObject, {0, 0}, {0, 0});
  backdrop->SetAnchors({0, 0}, {1, 1});
  auto* backdropImage = backdrop->GetGameObject()->AddComponent<engine::Image>();
  backdropImage->SetColor({24 / 255.f, 28 / 255.f, 48 / 255.f, 1.f});
  backdropImage->SetRaycastTarget(false);  // the pointer is over the UI only on its elements

  engine::Label* title =
      AddLabel(UiObject("Title", canvasObject, {0, 220}, {900, 110})->GetGameObject(), "Lumora", 96);
  AddLabel(UiObject("Greeting", canvasObject, {0, 140}, {900, 40})->GetGameObject(),
           "Grüße! Ça marche : Übermäßig schön.", 28)
      ->SetColor({0.8f, 0.85f, 1.f, 1.f});

  auto* picture =
      UiObject("Picture", canvasObject, {0, -10}, {200, 200})->GetGameObject()->AddComponent<engine::Image>();
  picture->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/TestScreen/Badge"));

  auto* buttonObject = UiObject("Button", canvasObject, {0, -210}, {320, 90})->GetGameObject();
  buttonObject->AddComponent<engine::Image>()->SetColor({0.25f, 0.55f, 0.95f, 1.f});
  auto* button = buttonObject->AddComponent<engine::Button>();
  auto* caption = UiObject("Caption", buttonObject, {0, 0}, {0, 0});
  caption->SetAnchors({0, 0}, {1, 1});
  AddLabel(caption->GetGameObject(), "Click me", 40);

  auto clicks = std::make_shared<int>(0);
  button->AddListener([title = engine::Handle<engine::Label>(title), clicks] {
    ++*clicks;
    if (title) title->SetText(*clicks == 1 ? "Clicked once" : "Clicked " + std::to_string(*clicks) + " times");
  });
}
}  // namespace

void InstallGame() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallGameState();
  InstallPresentation();
  InstallAds();
  InstallStartUp();
}

void RegisterAllScenes() {
  InstallGame();
  RegisterPopupTemplates();
  RegisterStickerTemplates();
  RegisterRootScene();
  RegisterInBetweenScene();
  RegisterProfileScene();
  engine::SceneManager::RegisterScene(std::string(kTestScreenScene), [] {
    // First, so that its update routes the pointer before the others run.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* root = engine::GameObject::Create("StartScene");
    root->AddComponent<StartSceneEntity>();
    BuildTestScreen(root);
  });
}

}  // namespace scenes
