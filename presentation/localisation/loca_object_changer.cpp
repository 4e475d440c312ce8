/*
 * Compares each entry's code with the current language; without a localisation service every
 * object stays as it is.
 */
#include "presentation/localisation/loca_object_changer.h"

#include "framework/cs.h"
#include "presentation/localisation/loca.h"

void LocaObjectChanger::OnEnabled() {
  auto* loca = CS::Loca();
  if (!loca) return;
  // Entries apply in order, so an object listed under two languages ends as the later entry leaves
  // it.
  for (const LocaObjectChangerEntry& entry : Mapping) {
    if (entry.LocaKey.empty() || entry.Objects.empty()) continue;
    const bool show = entry.LocaKey == loca->CurrentLanguage();
    for (const auto& object : entry.Objects)
      if (auto* o = object.Get()) o->SetActive(show);
  }
}
