#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "presentation/localisation/loca.h"

// Applies the player's language: when enabled it makes the stored choice
// current (the default language when nothing valid is stored), and the
// language buttons call SetLoca. A real switch loads the table, stores the
// choice, refreshes the texts below TranslationFieldsNoWait at once and those
// below TranslationFields after the end of the frame (by disabling and
// enabling them), and sends "Global.loca.changed".
class LocaSwitcher : public engine::Behaviour {
 public:
  // Set in the scene.
  std::string PrefsKey{Loca::PREFERENCE_KEY};
  std::vector<engine::Handle<engine::GameObject>> TranslationFields;
  std::vector<engine::Handle<engine::GameObject>> TranslationFieldsNoWait;
  // The requested language.
  std::string SelectedLoca;

  // Bound to the language buttons: request `languageCode` and switch.
  void SetLoca(const std::string& languageCode);
  // Switches to SelectedLoca when it is not current. When it is, only an
  // initial call sends the change signal (so the buttons learn the language).
  void SwitchLoca(bool initial);
  engine::Routine LocaSwitcherCO();

 protected:
  void OnEnabled() override;
};
