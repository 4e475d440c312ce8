/*
 * Starts from hidden and shows the object when one non-empty code matches the current language; a
 * missing Loca service also leaves it hidden.
 */
#include "presentation/ui_utilities/show_if_loca_is_entity.h"

#include "framework/ascii.h"
#include "framework/cs.h"
#include "presentation/localisation/loca.h"

void ShowIfLocaIsEntity::OnEnabled() {
  bool show = false;
  if (::Loca* loca = CS::Loca(); loca && Localisations) {
    for (const std::string& code : *Localisations)
      if (!code.empty() && Ascii::EqualsIgnoreCase(code, loca->CurrentLanguage())) show = true;
  }
  GetGameObject()->SetActive(show);
}
