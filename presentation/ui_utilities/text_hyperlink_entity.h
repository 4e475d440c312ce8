#pragma once
#include "engine/core/object.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {
class Camera;
class Canvas;
class Label;
}  // namespace engine

// Opens the link of a text that the player clicks: the label's link markup
// names the address. Only addresses of the allow-list open (LinkAllowList);
// any other link, or a click beside every link, does nothing.
class TextHyperlinkEntity : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  engine::Handle<engine::Camera> _Camera;
  engine::Handle<engine::Canvas> _Canvas;
  engine::Handle<engine::Label> _TextField;

  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;
};
