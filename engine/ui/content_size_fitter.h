#pragma once
#include "engine/core/object.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own object's rectangle to what its content asks (see
// LayoutUtility), per axis: a list's content grows with its entries so a
// scroll view can scroll through all of them. Applied with the layout (see
// LayoutRebuilder) before its children are placed. Belongs on a layout
// root: an object whose parent has no layout group.
class ContentSizeFitter : public Behaviour {
 public:
  FitMode HorizontalFit() const { return _horizontalFit; }
  void SetHorizontalFit(FitMode mode) { _horizontalFit = mode; }
  FitMode VerticalFit() const { return _verticalFit; }
  void SetVerticalFit(FitMode mode) { _verticalFit = mode; }
  FitMode Fit(int axis) const { return axis == 0 ? _horizontalFit : _verticalFit; }

 protected:
  void OnLateUpdate() override;

 private:
  FitMode _horizontalFit = FitMode::Unconstrained;
  FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
