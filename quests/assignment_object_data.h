/*
 * Lays out the stored state of the running quest as 57 consecutive int32 fields, three for the
 * quest itself and then one per quest object. Since an object's field is found by its number, the
 * position carries the meaning: object n lies n + 2 places after ID, so object 1 is Gestalt01 and
 * object 54 is Blueteneinhoerner at the end. The size check in assignment_object_data.cpp notices
 * a field added or removed, but not two fields that swapped places.
 */
#pragma once
#include <cstdint>

#include "framework/record.h"

// The active quest and where every quest object stands, at
// "Game.Player.CurrentAssignment". ID, StepIndex and StepData are -1 while no
// quest is active (set so by the new-player defaults). Then one field per quest
// object 1 to 54, in EAssignmentObject order: the EAssignmentLocationSpawnslot
// value of the slot the object stands on, 0 when it stands nowhere. The foods
// and FOOD_ANY have no field.
struct AssignmentObjectData {
  // A fresh record holds 0 here, not -1, so until the new-player defaults have run it does not
  // read as "no quest active".
  std::int32_t ID = 0;
  std::int32_t StepIndex = 0;
  std::int32_t StepData = 0;
  std::int32_t Gestalt01 = 0;
  std::int32_t Gestalt02 = 0;
  std::int32_t Gestalt03 = 0;
  std::int32_t Gestalt04 = 0;
  std::int32_t Gestalt05 = 0;
  std::int32_t Gestalt06 = 0;
  std::int32_t Gestalt07 = 0;
  std::int32_t Gestalt08 = 0;
  std::int32_t Gestalt09 = 0;
  std::int32_t Gestalt10 = 0;
  std::int32_t Gestalt11 = 0;
  // Takes number 12 in the run of numbered fields, as Elster below takes number 20; the names skip
  // those numbers, the positions do not.
  std::int32_t Wolf = 0;
  std::int32_t Gestalt13 = 0;
  std::int32_t Gestalt14 = 0;
  std::int32_t Gestalt15 = 0;
  std::int32_t Gestalt16 = 0;
  std::int32_t Gestalt17 = 0;
  std::int32_t Gestalt18 = 0;
  std::int32_t Gestalt19 = 0;
  std::int32_t Elster = 0;
  std::int32_t Blaetterschale = 0;
  std::int32_t RegenbogenDiamant = 0;
  std::int32_t Blaubeermuffins = 0;
  std::int32_t Haarspange = 0;
  std::int32_t Glitzergarn = 0;
  std::int32_t Sternenstaub = 0;
  std::int32_t RegenbogenBlass = 0;
  std::int32_t RegenbogenBunt = 0;
  std::int32_t Wirbelsturm = 0;
  std::int32_t Hoehleneingang = 0;
  std::int32_t RoteDrachenDracheninsel = 0;
  std::int32_t Drachenei = 0;
  std::int32_t Bluetendrachen = 0;
  std::int32_t Babydrachen = 0;
  std::int32_t MandalaEinhornFohlenNormal = 0;
  std::int32_t MandalaEinhornFohlenBlass = 0;
  std::int32_t Meereseinhoerner = 0;
  std::int32_t Regenbogenfohlen = 0;
  std::int32_t Regenbogeneinhorneltern = 0;
  std::int32_t Sternwesen = 0;
  std::int32_t Delfine = 0;
  std::int32_t Seegrasbueschel = 0;
  std::int32_t Zauberbuch = 0;
  std::int32_t GruenerWasserfall = 0;
  std::int32_t Himmelsstein = 0;
  std::int32_t Drachenkristall = 0;
  std::int32_t MandalaEinhoerner = 0;
  std::int32_t Schatzkiste = 0;
  std::int32_t GrosseEule = 0;
  std::int32_t BabyLoewe = 0;
  std::int32_t Wunderblume = 0;
  std::int32_t BluetenAmSchattenfels = 0;
  std::int32_t Zauberspiegel = 0;
  std::int32_t Blueteneinhoerner = 0;
};
// Repeats the fields in declaration order. A new field has to be added here as well: the size
// check looks at the struct alone and would not notice a name missing from this list.
LUMORA_RECORD_NAMED(AssignmentObjectData, "Lumora.Data.AssignmentData.AssignmentObjectData",
                    ID, StepIndex, StepData, Gestalt01, Gestalt02, Gestalt03, Gestalt04, Gestalt05,
                    Gestalt06, Gestalt07, Gestalt08, Gestalt09, Gestalt10, Gestalt11, Wolf,
                    Gestalt13, Gestalt14, Gestalt15, Gestalt16, Gestalt17, Gestalt18, Gestalt19,
                    Elster, Blaetterschale, RegenbogenDiamant, Blaubeermuffins, Haarspange,
                    Glitzergarn, Sternenstaub, RegenbogenBlass, RegenbogenBunt, Wirbelsturm,
                    Hoehleneingang, RoteDrachenDracheninsel, Drachenei, Bluetendrachen,
                    Babydrachen, MandalaEinhornFohlenNormal, MandalaEinhornFohlenBlass,
                    Meereseinhoerner, Regenbogenfohlen, Regenbogeneinhorneltern, Sternwesen,
                    Delfine, Seegrasbueschel, Zauberbuch, GruenerWasserfall, Himmelsstein,
                    Drachenkristall, MandalaEinhoerner, Schatzkiste, GrosseEule, BabyLoewe,
                    Wunderblume, BluetenAmSchattenfels, Zauberspiegel, Blueteneinhoerner)
