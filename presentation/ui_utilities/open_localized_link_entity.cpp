/*
 * Passes the translated address to LinkAllowList and returns its result; a missing translation is
 * logged, while an empty key or an empty address returns false silently.
 */
#include "presentation/ui_utilities/open_localized_link_entity.h"

#include "framework/cs.h"
#include "presentation/localisation/loca.h"
#include "presentation/ui_utilities/link_allow_list.h"

bool OpenLocalizedLinkEntity::OnInteract() {
  if (LinkTR.empty()) return false;
  ::Loca* loca = CS::Loca();
  if (!loca || !loca->Has(LinkTR)) {
    CS::LW("OpenLocalizedLinkEntity: '" + LinkTR + "' has no translation, no link opened");
    return false;
  }
  const std::string url = loca->TR(LinkTR);
  if (url.empty()) return false;
  return LinkAllowList::OpenByPlayer(url, "OpenLocalizedLinkEntity");
}
