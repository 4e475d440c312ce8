#pragma once
#include <string>

#include "engine/core/object.h"

// Adds 1 to a pool counter each time the scene event bound to OnTrack fires
// (a button press, another UI event): how the statistics learn of acts that
// no service sees.
class SimpleTrackEntity : public engine::Behaviour {
 public:
  // Set in the scene: the pool key of an int counter.
  std::string TrackingNS;

  // Nothing (and no message) for an empty or absent key; a key that holds no
  // int is reported once.
  void OnTrack();

 private:
  bool _ReportedWrongType = false;
};
