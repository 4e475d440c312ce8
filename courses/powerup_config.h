#pragma once
#include <cstdint>

#include "framework/record.h"

// How the power-up spawner of one course launches power-ups: the pause after
// one, the flight speed and wave of a power-up, the chance per one-second roll
// and the relative weight of each kind, and the distance up to which a head
// start is offered instead. A plain record read from the course data file.
struct PowerupConfig {
  std::int32_t GapInSecondsBetweenPowerups = 0;
  float MinSpeed = 0.f;
  float MaxSpeed = 0.f;
  float MinAmplitude = 0.f;
  float MaxAmplitude = 0.f;
  float ProbabilityPowerup = 0.f;
  float ProbabilityArrow = 0.f;
  float ProbabilityBoost = 0.f;
  float ProbabilityGemMagnet = 0.f;
  float ProbabilityStarMagnet = 0.f;
  float ProbabilitySpring = 0.f;
  float ProbabilityLives = 0.f;
  float MaxDistanceTravelledForHeadstart = 0.f;
};
LUMORA_RECORD_NAMED(PowerupConfig, "Lumora.Data.CourseData.PowerupConfig", GapInSecondsBetweenPowerups, MinSpeed,
                    MaxSpeed, MinAmplitude, MaxAmplitude, ProbabilityPowerup, ProbabilityArrow, ProbabilityBoost,
                    ProbabilityGemMagnet, ProbabilityStarMagnet, ProbabilitySpring, ProbabilityLives,
                    MaxDistanceTravelledForHeadstart)
