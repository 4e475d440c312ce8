#pragma once
#include "engine/core/object.h"

namespace engine {

// The sizes a UI object asks of the layout group it is in, in canvas units.
// A value set here (0 or more) replaces what the object would ask by itself
// (a label its text's size, an image its sprite's size, a layout group its
// children's); a value below 0 is unset. Flexible sizes are shares of the
// room left over once every child has its preferred size. IgnoreLayout takes
// the object out of its group's layout altogether (the group neither places
// it nor counts it). A disabled element counts as absent.
class LayoutElement : public Behaviour {
 public:
  float MinWidth() const { return _minWidth; }
  void SetMinWidth(float v) { _minWidth = v; }
  float MinHeight() const { return _minHeight; }
  void SetMinHeight(float v) { _minHeight = v; }
  float PreferredWidth() const { return _preferredWidth; }
  void SetPreferredWidth(float v) { _preferredWidth = v; }
  float PreferredHeight() const { return _preferredHeight; }
  void SetPreferredHeight(float v) { _preferredHeight = v; }
  float FlexibleWidth() const { return _flexibleWidth; }
  void SetFlexibleWidth(float v) { _flexibleWidth = v; }
  float FlexibleHeight() const { return _flexibleHeight; }
  void SetFlexibleHeight(float v) { _flexibleHeight = v; }
  bool IgnoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }

  // Axis 0 the width, 1 the height.
  float Min(int axis) const { return axis == 0 ? _minWidth : _minHeight; }
  float Preferred(int axis) const { return axis == 0 ? _preferredWidth : _preferredHeight; }
  float Flexible(int axis) const { return axis == 0 ? _flexibleWidth : _flexibleHeight; }

 private:
  float _minWidth = -1.f;
  float _minHeight = -1.f;
  float _preferredWidth = -1.f;
  float _preferredHeight = -1.f;
  float _flexibleWidth = -1.f;
  float _flexibleHeight = -1.f;
  bool _ignoreLayout = false;
};

}  // namespace engine
