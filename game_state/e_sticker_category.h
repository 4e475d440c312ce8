#pragma once
#include <cstdint>

// The album section a sticker is shown in; only the album reads it.
enum class EStickerCategory : std::int32_t {
  NONE = 0,
  LUMORA = 1,
  BLUETEN_FOHLEN = 2,
  FRUECHTE_FOHLEN = 3,
  MAGISCHE_WESEN = 4,
  EINHOERNER_PEGASI = 5,
  WELLGRUND = 6,
  ELFEN = 7,
  MAGISCHE_BEGLEITER = 8,
  ELFEN_ACCESSOIRES = 9,
  EINHORN_PEGASI_ACCESSOIRES = 10,
  MUSTER_FARBEN = 11,
};
