#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "presentation/scene_changing/level_changer_entity.h"
#include "presentation/scene_changing/loading_circle_entity.h"
#include "presentation/audio/play_music_entity.h"
#include "presentation/popups/toaster_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/register_scenes.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
// A white ring with soft edges, tinted by the image that shows it.
std::shared_ptr<engine::Sprite> RingSprite() {
  constexpr int kSize = 128;
  constexpr float kOuter = kSize / 2.f - 1.f;
  constexpr float kInner = kOuter * 0.72f;
  auto texture = engine::Texture2D::Create(kSize, kSize);
  texture->SetName("LoadingRing");
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x + 0.5f - kSize / 2.f, y + 0.5f - kSize / 2.f);
      const float alpha = std::clamp(std::min(kOuter - r, r - kInner) + 0.5f, 0.f, 1.f);
      texture->SetPixel(x, y, {1.f, 1.f, 1.f, alpha});
    }
  }
  texture->Apply();
  return engine::Sprite::Create(std::move(texture));
}

// The toast banner, above every other layer. It hangs from a point at the
// top edge of the screen, so its heights hold for any aspect ratio: hidden
// just above the edge, shown just below it.
ToasterEntity* BuildToaster(engine::GameObject* rootObject) {
  auto* canvas = ui::Canvas("ToasterCanvas", rootObject, 1100);
  auto* top = ui::Object("ToasterAnchor", canvas, {0, 0}, {0, 0});
  top->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  constexpr int kHidden = 60;
  constexpr int kShown = -60;
  auto* banner = ui::Object("Toaster", top->GetGameObject(), {0, kHidden}, {900, 90})->GetGameObject();
  auto* background = banner->AddComponent<engine::Image>();
  background->SetColor(GlobalDefinitions::C_White());
  background->SetRaycastTarget(false);  // taps go through to the scene
  auto* textObject = ui::FullScreen("ToastText", banner)->GetGameObject();
  auto* text = textObject->AddComponent<engine::Label>();
  text->SetFontSize(32);
  text->SetColor({0.1f, 0.12f, 0.2f, 1.f});
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetRaycastTarget(false);
  auto* toaster = banner->AddComponent<ToasterEntity>();
  toaster->ToastText = text;
  toaster->UpperLimit = kHidden;
  toaster->LowerLimit = kShown;
  return toaster;
}

// The root object: start-up, the scene changer and its blocker, the toaster
// and the music player. It survives every later scene load. The blocker
// starts shown, so the first scene comes out of it.
void BuildRoot() {
  auto* rootObject = engine::GameObject::Create("Root");
  auto* root = rootObject->AddComponent<Root>();
  auto* changer = rootObject->AddComponent<LevelChangerEntity>();
  root->FirstSceneRelease = std::string(kFirstScene);
  root->LevelChanger = changer;

  auto* canvas = ui::Canvas("BlockerCanvas", rootObject, 1000);
  auto* blocker = ui::FullScreen("WhiteBlocker", canvas)->GetGameObject()->AddComponent<engine::Image>();
  const engine::Color background = GlobalDefinitions::C_White();
  blocker->SetColor({background.r, background.g, background.b, 1.f});

  auto* circleObject = ui::Object("LoadingCircle", blocker->GetGameObject(), {0, -40}, {120, 120})->GetGameObject();
  auto* circle = circleObject->AddComponent<engine::Image>();
  circle->SetSprite(RingSprite());
  circle->SetColor(GlobalDefinitions::C_Quiz_Normal());
  circle->SetType(engine::ImageType::Filled);
  circle->SetFillMethod(engine::FillMethod::Radial360);
  circle->SetFillOrigin(static_cast<int>(engine::FillOrigin360::Top));
  circle->SetRaycastTarget(false);
  circleObject->AddComponent<LoadingCircleEntity>();
  circleObject->SetActive(false);

  changer->WhiteBlocker = blocker;
  changer->LoadingCircle = circleObject;
  changer->BgColor = background;
  changer->AnimDuration = 0.4f;

  root->Toaster = BuildToaster(rootObject);
  // Enabled by start-up once the services it listens through exist.
  rootObject->AddComponent<engine::AudioSource>();
  root->MusicPlayer = rootObject->AddComponent<PlayMusicEntity>();
  root->MusicPlayer->SetEnabled(false);
}
}  // namespace

void RegisterRootScene() { engine::SceneManager::RegisterScene(std::string(kStartScene), BuildRoot); }

}  // namespace scenes
