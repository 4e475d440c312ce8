/*
 * Stores one goods state for each avatar style, material variant and colour as a flat record of 74
 * integers that all start at 0. The fields are separate members rather than arrays, so code that
 * has only a number must map it to a field name itself.
 */
#pragma once
#include <cstdint>

#include "framework/record.h"

// Goods states (EGoodsState values) of the avatar's styles and colours, at
// "Game.Player.Clothes". A style field is named after its EAvatarStyle value;
// FarbMuster1..5 are the five material variants, Color1..24 the EColors 1 to 24.
struct AvatarItems {
  // The fields run in groups numbered from 1 without gaps, and the record list below repeats them
  // in the same order. Koerper has a single entry, Haare and Kleid have ten each.
  std::int32_t Koerper1 = 0;
  std::int32_t Gesicht1 = 0;
  std::int32_t Gesicht2 = 0;
  std::int32_t Gesicht3 = 0;
  std::int32_t Augen1 = 0;
  std::int32_t Augen2 = 0;
  std::int32_t Augen3 = 0;
  std::int32_t Haare1 = 0;
  std::int32_t Haare2 = 0;
  std::int32_t Haare3 = 0;
  std::int32_t Haare4 = 0;
  std::int32_t Haare5 = 0;
  std::int32_t Haare6 = 0;
  std::int32_t Haare7 = 0;
  std::int32_t Haare8 = 0;
  std::int32_t Haare9 = 0;
  std::int32_t Haare10 = 0;
  std::int32_t Fluegel1 = 0;
  std::int32_t Fluegel2 = 0;
  std::int32_t Fluegel3 = 0;
  std::int32_t Fluegel4 = 0;
  std::int32_t Fluegel5 = 0;
  std::int32_t Kopfschmuck1 = 0;
  std::int32_t Kopfschmuck2 = 0;
  std::int32_t Kopfschmuck3 = 0;
  std::int32_t Kopfschmuck4 = 0;
  std::int32_t Kopfschmuck5 = 0;
  std::int32_t Knoechelschmuck1 = 0;
  std::int32_t Knoechelschmuck2 = 0;
  std::int32_t Knoechelschmuck3 = 0;
  std::int32_t Halsschmuck1 = 0;
  std::int32_t Halsschmuck2 = 0;
  std::int32_t Halsschmuck3 = 0;
  std::int32_t Halsschmuck4 = 0;
  std::int32_t Halsschmuck5 = 0;
  std::int32_t Kleid1 = 0;
  std::int32_t Kleid2 = 0;
  std::int32_t Kleid3 = 0;
  std::int32_t Kleid4 = 0;
  std::int32_t Kleid5 = 0;
  std::int32_t Kleid6 = 0;
  std::int32_t Kleid7 = 0;
  std::int32_t Kleid8 = 0;
  std::int32_t Kleid9 = 0;
  std::int32_t Kleid10 = 0;
  // From here on the fields are variants and colours, not styles. Each is stored once for the
  // whole avatar, not once per style: Color3 is one state, whichever style the colour is used on.
  std::int32_t FarbMuster1 = 0;
  std::int32_t FarbMuster2 = 0;
  std::int32_t FarbMuster3 = 0;
  std::int32_t FarbMuster4 = 0;
  std::int32_t FarbMuster5 = 0;
  std::int32_t Color1 = 0;
  std::int32_t Color2 = 0;
  std::int32_t Color3 = 0;
  std::int32_t Color4 = 0;
  std::int32_t Color5 = 0;
  std::int32_t Color6 = 0;
  std::int32_t Color7 = 0;
  std::int32_t Color8 = 0;
  std::int32_t Color9 = 0;
  std::int32_t Color10 = 0;
  std::int32_t Color11 = 0;
  std::int32_t Color12 = 0;
  std::int32_t Color13 = 0;
  std::int32_t Color14 = 0;
  std::int32_t Color15 = 0;
  std::int32_t Color16 = 0;
  std::int32_t Color17 = 0;
  std::int32_t Color18 = 0;
  std::int32_t Color19 = 0;
  std::int32_t Color20 = 0;
  std::int32_t Color21 = 0;
  std::int32_t Color22 = 0;
  std::int32_t Color23 = 0;
  std::int32_t Color24 = 0;
};
// The list is written by hand: a field added to the struct does not appear here by itself, so the
// two have to be changed together. The record name is a different string from the data pool path
// given above the struct.
LUMORA_RECORD_NAMED(AvatarItems, "Lumora.Data.InventoryData.AvatarItems",
                    Koerper1, Gesicht1, Gesicht2, Gesicht3, Augen1, Augen2, Augen3, Haare1, Haare2,
                    Haare3, Haare4, Haare5, Haare6, Haare7, Haare8, Haare9, Haare10, Fluegel1,
                    Fluegel2, Fluegel3, Fluegel4, Fluegel5, Kopfschmuck1, Kopfschmuck2,
                    Kopfschmuck3, Kopfschmuck4, Kopfschmuck5, Knoechelschmuck1, Knoechelschmuck2,
                    Knoechelschmuck3, Halsschmuck1, Halsschmuck2, Halsschmuck3, Halsschmuck4,
                    Halsschmuck5, Kleid1, Kleid2, Kleid3, Kleid4, Kleid5, Kleid6, Kleid7, Kleid8,
                    Kleid9, Kleid10, FarbMuster1, FarbMuster2, FarbMuster3, FarbMuster4,
                    FarbMuster5, Color1, Color2, Color3, Color4, Color5, Color6, Color7, Color8,
                    Color9, Color10, Color11, Color12, Color13, Color14, Color15, Color16, Color17,
                    Color18, Color19, Color20, Color21, Color22, Color23, Color24)
