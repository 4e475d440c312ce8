#pragma once
#include "engine/core/object.h"

namespace engine {
class Scrollbar;
}

// A pair of arrow buttons stepping a list's scroll bar by Step, within 0..1.
class ScrollBarIncrementerEntity : public engine::Behaviour {
 public:
  engine::Handle<engine::Scrollbar> Target;
  float Step = 0.1f;

  void Increment() { _Increment(); }
  void Decrement() { _Decrement(); }

 private:
  void _Increment();
  void _Decrement();
};
