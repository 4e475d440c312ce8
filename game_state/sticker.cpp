/*
 * Builds external ids; three digits are a minimum, so 1000 gives "Sticker1000".
 */
#include "game_state/sticker.h"

#include <cstdio>

std::string Sticker::ExternalIDOf(std::int32_t internalID) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(internalID));
  return "Sticker" + std::string(digits);
}
