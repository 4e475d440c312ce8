#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

// Shows its object only in the listed languages (codes such as "de_DE",
// compared without case), checked on each enabling; hidden when the list is
// not set or names no current language.
class ShowIfLocaIsEntity : public engine::Behaviour {
 public:
  std::optional<std::vector<std::string>> Localisations;

 protected:
  void OnEnabled() override;
};
