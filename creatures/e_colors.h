#pragma once
#include <cstdint>

#include "framework/record.h"

// The tints of appearance parts; AppearanceItem.Color1..3 hold these values.
// The appearance catalogue maps each to its colour.
enum class EColors : std::int32_t {
  None = 0,
  Schwarz = 1,
  Weiss = 2,
  HelleHaut = 3,
  BrauneHaut = 4,
  DunkleHaut = 5,
  SehrHelleHaut = 6,
  HellBraun = 7,
  Braun = 8,
  DunkelBraun = 9,
  BraunRot = 10,
  Silber = 11,
  Gold = 12,
  Gruen = 13,
  Rosa = 14,
  Rot = 15,
  Beere = 16,
  VanilleBlond = 17,
  Gelb = 18,
  Apricot = 19,
  Pink = 20,
  Lila = 21,
  DunkelBlau = 22,
  Tuerkis = 23,
  HellBlau = 24,
};
LUMORA_ENUM_NAMED(EColors, "Lumora.Managers.EColors",
                  None, Schwarz, Weiss, HelleHaut, BrauneHaut, DunkleHaut, SehrHelleHaut,
                  HellBraun, Braun, DunkelBraun, BraunRot, Silber, Gold, Gruen, Rosa, Rot, Beere,
                  VanilleBlond, Gelb, Apricot, Pink, Lila, DunkelBlau, Tuerkis, HellBlau)
