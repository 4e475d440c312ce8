#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object.h"

// Hides its object when a pool int equals a value (checked on each
// enabling); otherwise it may write another value there, so that, with
// SetVal equal to Val, a hint shows once and stays hidden from then on.
//
// A key that is missing or holds no int is reported once and the object
// stays as it is.
class HideIfEntity : public engine::Behaviour {
 public:
  // ---- set in the scene ----
  std::string NS;
  std::int32_t Val = 0;
  bool ChangeVal = false;
  std::int32_t SetVal = 0;

 protected:
  void OnEnabled() override;

 private:
  bool _Reported = false;
};
