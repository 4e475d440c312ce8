/*
 * Creates the basic UI objects and the camera that scene builders assemble. Object is the base:
 * FullScreen and Text call it and then adjust what it returns, whereas Canvas and BackgroundCamera
 * create their game objects themselves. The returned pointers are for further set-up by the
 * caller.
 */
#include "scenes/ui_building.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "presentation/localisation/label_localizer.h"

namespace scenes::ui {

// Leaves the anchors at their defaults. Callers that want another anchoring set it on the returned
// transform.
engine::RectTransform* Object(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                              engine::Vector2 size) {
  auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

engine::RectTransform* FullScreen(const std::string& name, engine::GameObject* parent) {
  auto* rt = Object(name, parent, {0, 0}, {0, 0});
  // With the anchors in opposite corners the size is added to the parent's, so the {0, 0} passed
  // above means exactly as large as the parent.
  rt->SetAnchors({0, 0}, {1, 1});
  return rt;
}

engine::Label* Text(const std::string& name, engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size,
                    int fontSize, engine::Color color) {
  auto* label = Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Label>();
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(color);
  // A label laid over a button would otherwise catch the press meant for the button.
  label->SetRaycastTarget(false);
  return label;
}

engine::GameObject* Canvas(const std::string& name, engine::GameObject* parent, int sortingOrder) {
  auto* object = engine::GameObject::Create(name, parent);
  object->AddComponent<engine::RectTransform>();
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution({1280, 720}, 0.5f);
  canvas->SetSortingOrder(sortingOrder);
  return object;
}

// Adds to an object the caller already has, which must not be null, and keeps the label's default
// colour, unlike Text.
engine::Label* LocalisedLabel(engine::GameObject* object, const std::string& locaKey, int size) {
  auto* label = object->AddComponent<engine::Label>();
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  object->AddComponent<LabelLocalizer>()->LocaKey = locaKey;
  return label;
}

engine::Camera* BackgroundCamera(engine::Color background) {
  auto* object = engine::GameObject::Create("Main Camera");
  object->SetTag(std::string(engine::Camera::kMainCameraTag));
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(background);
  return camera;
}

}  // namespace scenes::ui
