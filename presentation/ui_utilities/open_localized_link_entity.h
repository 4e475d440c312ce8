#pragma once
#include <string>

#include "engine/core/object.h"

// Opens the web page whose address is the translation of a key, when the
// player presses the button OnInteract is bound to. A key without a
// translation opens nothing (its "*key*" marker is no address), and only
// addresses of the allow-list open (LinkAllowList).
class OpenLocalizedLinkEntity : public engine::Behaviour {
 public:
  // Set in the scene: the localisation key of the address.
  std::string LinkTR;

  // True when a page was opened.
  bool OnInteract();
};
