/*
 * Builds the hiding-place object of the location search and places copies of it in a scene.
 * RegisterLocationStickerTemplates hands the builder to the scene manager under the template key,
 * so it has to run before the first placement. AddLocationSticker then instantiates the template,
 * gives the copy its name, position and id, and lists its entity with the controller.
 */
#include "scenes/location_sticker_templates.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/touch_click.h"
#include "presentation/stickers/location_sticker_controller.h"
#include "presentation/stickers/location_sticker_entity.h"

namespace scenes {
namespace {
// Above the place's own art.
constexpr int kStickerSortingOrder = 50;

engine::GameObject* BuildLocationSticker() {
  auto* object = engine::GameObject::Create("LocationSticker");
  object->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(kStickerSortingOrder);
  // The sprite is one unit wide; the collider covers it.
  object->AddComponent<engine::BoxCollider2D>()->SetSize({1.f, 1.f});
  object->AddComponent<TouchClick>();
  object->AddComponent<LocationStickerEntity>();
  // The controller shows it when it is the search sticker.
  object->SetActive(false);
  return object;
}
}  // namespace

void RegisterLocationStickerTemplates() {
  engine::SceneManager::RegisterTemplate(std::string(kLocationStickerTemplate), BuildLocationSticker);
}

engine::GameObject* AddLocationSticker(LocationStickerController* controller, std::int32_t internalID,
                                       engine::Vector3 position, engine::GameObject* parent) {
  engine::GameObject* object = engine::SceneManager::Instantiate(kLocationStickerTemplate, parent);
  // A null object means the template could not be instantiated. With an object but no controller
  // the object is still returned, yet it keeps the template's name and position, gets no id and is
  // in no controller's list.
  if (!object || !controller) {
    engine::Console::Error("AddLocationSticker: no template or no controller for sticker " +
                           std::to_string(internalID));
    return object;
  }
  object->SetName("LocationSticker" + std::to_string(internalID));
  object->GetTransform().SetLocalPosition(position);
  object->GetComponent<LocationStickerEntity>()->InternalID = internalID;
  controller->Entities.emplace_back(object->GetComponent<LocationStickerEntity>());
  return object;
}

}  // namespace scenes
