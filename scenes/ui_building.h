#pragma once
#include <string>

#include "engine/core/math.h"

namespace engine {
class Camera;
class GameObject;
class Label;
class RectTransform;
}  // namespace engine

// Small helpers the scene builders share to make their objects.
namespace scenes::ui {

// A UI object of `size` at `position` from the centre of its parent.
engine::RectTransform* Object(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                              engine::Vector2 size);
// A UI object stretched over the whole of its parent.
engine::RectTransform* FullScreen(const std::string& name, engine::GameObject* parent);
// A root canvas scaled from 1280 x 720, halfway between width and height.
engine::GameObject* Canvas(const std::string& name, engine::GameObject* parent, int sortingOrder = 0);
// A centred label of `fontSize` in a UI object (see Object) that lets the
// pointer through to what lies below.
engine::Label* Text(const std::string& name, engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size,
                    int fontSize, engine::Color color);
// A centred label of `size` canvas units whose text comes from `locaKey`.
engine::Label* LocalisedLabel(engine::GameObject* object, const std::string& locaKey, int size);
// The scene's main camera, clearing the screen to `background`: far cheaper
// than a full-screen backdrop image when drawing in software.
engine::Camera* BackgroundCamera(engine::Color background);

}  // namespace scenes::ui
