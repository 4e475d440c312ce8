#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {
class Label;
}

// While its object is the UI's selected control, a label shows a translated
// text and its voice-over plays on the dialog slot; on deselection the label
// is emptied, unless something else changed it meanwhile.
class ChangeTextOnSelectEntity : public engine::Behaviour, public engine::SelectHandler, public engine::DeselectHandler {
 public:
  // ---- set in the scene ----
  std::string TRToSet;
  engine::Handle<engine::Label> Label;

  void OnSelect() override;
  void OnDeselect() override;

  std::string _txt;

 protected:
  void OnCreated() override;
};
