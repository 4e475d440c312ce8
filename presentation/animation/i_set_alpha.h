#pragma once

// Something that can be faded as a whole: alpha 0 is invisible, 1 opaque.
class ISetAlpha {
 public:
  virtual ~ISetAlpha() = default;
  virtual void SetAlpha(float alpha) = 0;
};
