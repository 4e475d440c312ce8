#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

// Colours the label on its object with one of a list of colours, chosen by
// index (SetColor, bound in the scene). An index outside the list changes
// nothing.
class TextColorChangerEntity : public engine::Behaviour {
 public:
  std::optional<std::vector<engine::Color>> Colors;

  engine::Label* _TX() const;
  void SetColor(int idx);
};
