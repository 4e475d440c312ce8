/*
 * Carries the settings of one course as plain data, without checks or behaviour of its own. The
 * struct gives each value its type and default, and the record macro at the end lists the same
 * members for code that walks a record by its fields. Copying a Course copies its texts and lists,
 * but both copies then point to the same PowerupConfig.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "courses/powerup_config.h"
#include "framework/record.h"

// One riding course as the course data file "Data/courses" gives it: its kind
// (Gameplay 0 land, 1 air, 2 water: the creature's race is Gameplay + 1), the
// names of its texts, clips and section templates, and the tuning of the
// ride. Every field starts at zero, false or none; a key absent from the file
// leaves it so.
struct Course {
  std::int32_t ID = 0;
  // A missing key cannot be told from a written zero: without one the course counts as land, and
  // the creature's race is 0 + 1 = 1.
  std::int32_t Gameplay = 0;
  std::string CourseNameTR;
  std::string CourseNameToTR;
  std::string BackgroundPrefab;
  std::string AtmoID;
  std::string MusicID;
  std::string SfxId_MoveVerySlow;
  std::string SfxId_MoveSlow;
  std::string SfxId_MoveFast;
  std::string SfxId_MoveVeryFast;
  std::string SfxId_MoveHit;
  std::string SfxId_MoveDash;
  std::string SfxId_MoveBoost;
  std::string SfxId_MoveHeadstart;
  std::string SfxId_JumpStart;
  std::string SfxId_JumpLand;
  std::vector<std::string> ParallaxLayer03Prefabs;
  // One speed for the whole layer, however many names its list holds.
  float ParallaxLayer03Speed = 0.f;
  std::vector<std::string> ParallaxLayer02Prefabs;
  float ParallaxLayer02Speed = 0.f;
  std::vector<std::string> ParallaxLayer01Prefabs;
  float ParallaxLayer01Speed = 0.f;
  std::string ParallaxLayer01StartPrefab;
  std::vector<std::string> ParallaxLayer00Prefabs;
  float ParallaxLayer00Speed = 0.f;
  // Nothing here enforces slow below normal below fast; that order rests on the values in the
  // file.
  float SlowSpeed = 0.f;
  float WaitTimeInSlow = 0.f;
  float NormalSpeed = 0.f;
  float WaitTimeInNormal = 0.f;
  float FastSpeed = 0.f;
  float WaitTimeInFast = 0.f;
  float ContinousAccelerationInterval = 0.f;
  // Also drives the magnets: a pulled pickup flies at twice this speed, so 10 here means 20 there,
  // and zero leaves it standing.
  float MaximumSpeed = 0.f;
  float Acceleration = 0.f;
  float HitSpeed = 0.f;
  float WaitTimeInHit = 0.f;
  float JumpSpeed = 0.f;
  float JumpButtonTimeMax = 0.f;
  float MaxJumpSpeed = 0.f;
  float DashSpeed = 0.f;
  float DashDistance = 0.f;
  float BoostSpeed = 0.f;
  float HeadStartSpeed = 0.f;
  float AR4x3CamSize = 0.f;
  float AR21x9CamSize = 0.f;
  float AR4x3CamYOffset = 0.f;
  float AR21x9CamYOffset = 0.f;
  float BackgroundYOffset = 0.f;
  float DistanceFactor = 0.f;
  // The pull in CourseCollectibleEntity compares distances with the MagnetRange of the
  // CourseEntity, not with this field directly.
  float MagnetRange = 0.f;
  float SpringFactor = 0.f;
  bool DoubleJumpAllowed = false;
  bool DashAllowed = false;
  float Gravity = 0.f;
  std::int32_t MinDistance = 0;
  // A whole number, unlike the float speeds above: dividing it by another integer drops the
  // fraction, so 7 / 2 gives 3.
  std::int32_t StartSpeed = 0;
  std::int32_t MaxSpeedMultiplicationInterval = 0;
  float MaxSpeedMultiplicator = 0.f;
  // None: the spawner keeps its scene values.
  std::shared_ptr<::PowerupConfig> PowerupCfg;
};
// A new member of the struct needs an entry here too, otherwise code that goes through the
// record's fields does not see it. A renamed member must be renamed in both places.
LUMORA_RECORD_NAMED(Course, "Lumora.Data.CourseData.Course", ID, Gameplay, CourseNameTR, CourseNameToTR,
                    BackgroundPrefab, AtmoID, MusicID, SfxId_MoveVerySlow, SfxId_MoveSlow, SfxId_MoveFast,
                    SfxId_MoveVeryFast, SfxId_MoveHit, SfxId_MoveDash, SfxId_MoveBoost, SfxId_MoveHeadstart,
                    SfxId_JumpStart, SfxId_JumpLand, ParallaxLayer03Prefabs, ParallaxLayer03Speed,
                    ParallaxLayer02Prefabs, ParallaxLayer02Speed, ParallaxLayer01Prefabs, ParallaxLayer01Speed,
                    ParallaxLayer01StartPrefab, ParallaxLayer00Prefabs, ParallaxLayer00Speed, SlowSpeed,
                    WaitTimeInSlow, NormalSpeed, WaitTimeInNormal, FastSpeed, WaitTimeInFast,
                    ContinousAccelerationInterval, MaximumSpeed, Acceleration, HitSpeed, WaitTimeInHit, JumpSpeed,
                    JumpButtonTimeMax, MaxJumpSpeed, DashSpeed, DashDistance, BoostSpeed, HeadStartSpeed,
                    AR4x3CamSize, AR21x9CamSize, AR4x3CamYOffset, AR21x9CamYOffset, BackgroundYOffset,
                    DistanceFactor, MagnetRange, SpringFactor, DoubleJumpAllowed, DashAllowed, Gravity, MinDistance,
                    StartSpeed, MaxSpeedMultiplicationInterval, MaxSpeedMultiplicator, PowerupCfg)
