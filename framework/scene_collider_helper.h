#pragma once
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/button.h"

// Switching off the tap targets of scene objects. TCollider is the 2D box
// collider and TButton the UI button behaviour (the engine's unless others
// are named); both are engine::Behaviours whose own enabled flag is what
// counts.
class SceneColliderHelper {
 public:
  static constexpr std::string_view kSceneColliderTag = "Scene_Collider";

  // The active scene objects tagged "Scene_Collider".
  static std::vector<engine::GameObject*> GetSceneColliders() {
    return engine::GameObject::FindGameObjectsWithTag(kSceneColliderTag);
  }

  // Works on `list`, or on GetSceneColliders() when none is given. The answer
  // has the input's length: each object with an enabled collider or an
  // enabled button takes the next position, and both its collider and its
  // button are disabled; the remaining positions stay none. None entries of
  // the input are skipped.
  template <class TCollider = engine::BoxCollider2D, class TButton = engine::Button>
  static std::vector<engine::Handle<engine::GameObject>> DeactivateSceneColliders(
      std::optional<std::vector<engine::GameObject*>> list = std::nullopt);
};

template <class TCollider, class TButton>
std::vector<engine::Handle<engine::GameObject>> SceneColliderHelper::DeactivateSceneColliders(
    std::optional<std::vector<engine::GameObject*>> list) {
  const std::vector<engine::GameObject*> objects = list ? std::move(*list) : GetSceneColliders();
  std::vector<engine::Handle<engine::GameObject>> deactivated(objects.size());
  std::size_t next = 0;
  for (engine::GameObject* object : objects) {
    if (object == nullptr || object->IsDestroyed()) continue;
    TCollider* collider = object->GetComponent<TCollider>();
    TButton* button = object->GetComponent<TButton>();
    const bool colliderOn = collider != nullptr && collider->Enabled();
    const bool buttonOn = button != nullptr && button->Enabled();
    if (!colliderOn && !buttonOn) continue;
    deactivated[next++] = object;
    if (collider) collider->SetEnabled(false);
    if (button) button->SetEnabled(false);
  }
  return deactivated;
}
