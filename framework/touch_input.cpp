/*
 * Answers what lies under the pointer, keeping no state: every call reads the current input, event
 * system or main camera afresh. PointerOverUI asks the event system first and falls back on the
 * ray cast.
 */
#include "framework/touch_input.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

bool TouchInput::PointerOverUI() {
  // Without a current event system the ray cast alone decides.
  if (engine::EventSystem* events = engine::EventSystem::Current())
    if (events->IsPointerOverUI(-1) || events->IsPointerOverUI(0)) return true;
  return IsPointerOverUIObject();
}

bool TouchInput::IsPointerOverUIObject() {
  const engine::Input& input = engine::CurrentInput();
  // The mouse position follows the first touch on touch devices.
  const engine::Vector2 at = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
  return !engine::EventSystem::RaycastAll(at).empty();
}

std::optional<engine::Vector3> TouchInput::ScreenToWorld(engine::Vector2 screen) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0.f});
}
