/*
 * Stores one goods state for each creature race, style, material variant and colour as a flat
 * record of 77 integers that all start at 0. It is built like AvatarItems, and the two share some
 * field names but no values.
 */
#pragma once
#include <cstdint>

#include "framework/record.h"

// Goods states (EGoodsState values) of the creature races, styles and colours,
// at "Game.Player.CreatureItems".
struct CreatureItems {
  std::int32_t RasseLand = 0;
  std::int32_t RasseLuft = 0;
  std::int32_t RasseWasser = 0;
  // The tattoos are numbered separately for Land, Luft and Wasser, the same three endings as the
  // races above: three endings with three numbers each make nine fields.
  std::int32_t FlankenTattooLand1 = 0;
  std::int32_t FlankenTattooLand2 = 0;
  std::int32_t FlankenTattooLand3 = 0;
  std::int32_t FlankenTattooLuft1 = 0;
  std::int32_t FlankenTattooLuft2 = 0;
  std::int32_t FlankenTattooLuft3 = 0;
  std::int32_t FlankenTattooWasser1 = 0;
  std::int32_t FlankenTattooWasser2 = 0;
  std::int32_t FlankenTattooWasser3 = 0;
  std::int32_t Schweif1 = 0;
  std::int32_t Schweif2 = 0;
  std::int32_t Schweif3 = 0;
  std::int32_t Schweif4 = 0;
  std::int32_t Schweif5 = 0;
  std::int32_t Schweif6 = 0;
  std::int32_t Schweif7 = 0;
  std::int32_t Schweif8 = 0;
  std::int32_t Schweif9 = 0;
  std::int32_t Schweif10 = 0;
  std::int32_t Maehne1 = 0;
  std::int32_t Maehne2 = 0;
  std::int32_t Maehne3 = 0;
  std::int32_t Maehne4 = 0;
  std::int32_t Maehne5 = 0;
  std::int32_t Maehne6 = 0;
  std::int32_t Maehne7 = 0;
  std::int32_t Maehne8 = 0;
  std::int32_t Maehne9 = 0;
  std::int32_t Maehne10 = 0;
  std::int32_t Horn1 = 0;
  std::int32_t Horn2 = 0;
  std::int32_t Horn3 = 0;
  // Fluegel, Kopfschmuck, FarbMuster and Color also occur in AvatarItems with the same numbers.
  // The states are independent: setting Fluegel1 here leaves the avatar's Fluegel1 as it was, so
  // code must pick the right record as well as the right name.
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
  std::int32_t Fesselschmuck1 = 0;
  std::int32_t Fesselschmuck2 = 0;
  std::int32_t Fesselschmuck3 = 0;
  // The variants and colours are stored once for all races and styles; unlike the tattoos, they
  // have no field per race.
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
// Names all 77 fields in the order of their declaration. As with AvatarItems, a field that is
// added, renamed or removed above has to be changed here too.
LUMORA_RECORD_NAMED(CreatureItems, "Lumora.Data.InventoryData.CreatureItems",
                    RasseLand, RasseLuft, RasseWasser, FlankenTattooLand1, FlankenTattooLand2,
                    FlankenTattooLand3, FlankenTattooLuft1, FlankenTattooLuft2, FlankenTattooLuft3,
                    FlankenTattooWasser1, FlankenTattooWasser2, FlankenTattooWasser3, Schweif1,
                    Schweif2, Schweif3, Schweif4, Schweif5, Schweif6, Schweif7, Schweif8, Schweif9,
                    Schweif10, Maehne1, Maehne2, Maehne3, Maehne4, Maehne5, Maehne6, Maehne7,
                    Maehne8, Maehne9, Maehne10, Horn1, Horn2, Horn3, Fluegel1, Fluegel2, Fluegel3,
                    Fluegel4, Fluegel5, Kopfschmuck1, Kopfschmuck2, Kopfschmuck3, Kopfschmuck4,
                    Kopfschmuck5, Fesselschmuck1, Fesselschmuck2, Fesselschmuck3, FarbMuster1,
                    FarbMuster2, FarbMuster3, FarbMuster4, FarbMuster5, Color1, Color2, Color3,
                    Color4, Color5, Color6, Color7, Color8, Color9, Color10, Color11, Color12,
                    Color13, Color14, Color15, Color16, Color17, Color18, Color19, Color20,
                    Color21, Color22, Color23, Color24)
