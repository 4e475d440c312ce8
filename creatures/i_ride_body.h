#pragma once

// Marks the creature's body in a ride scene. The creature renderer tests
// for it on its object or above (GetComponentInParent<IRideBody>()) to know
// that it draws a riding creature; the ride's body behaviour implements it,
// so the renderer needs nothing of the ride's library.
class IRideBody {
 public:
  virtual ~IRideBody() = default;
};
