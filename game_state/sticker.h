#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game_state/e_sticker_category.h"
#include "game_state/e_sticker_group.h"

// One row of the sticker catalogue. The internal id names everything that
// belongs to the sticker outside the catalogue: its localisation keys, its
// picture and its album template; the external id ("Sticker" + the internal id
// in three digits) is its text key and the name of its course reward object.
struct Sticker {
  std::string ExternalID;
  std::int32_t InternalID = 0;
  EStickerGroup Group = EStickerGroup::NONE;
  EStickerCategory Category = EStickerCategory::NONE;
  // LEVEL: the lowest player level that may draw it; LOCATION: the play-time
  // minutes since the last search-sticker draw; 1 otherwise.
  std::int32_t Data = 0;

  static constexpr std::string_view TITLE_KEY_PREFIX = "sticker:title:";
  static constexpr std::string_view IMAGE_PATH_PREFIX = "Art/Stickers/";
  static constexpr std::string_view TEMPLATE_PATH_PREFIX = "Prefabs/Sticker/";

  // Callers often hold only the number (popup caches, level table), hence the
  // static forms; the id is written in decimal.
  static std::string TitleKey(std::int32_t internalID) { return std::string(TITLE_KEY_PREFIX) + std::to_string(internalID); }
  static std::string ImagePath(std::int32_t internalID) { return std::string(IMAGE_PATH_PREFIX) + std::to_string(internalID); }
  static std::string TemplatePath(std::int32_t internalID) {
    return std::string(TEMPLATE_PATH_PREFIX) + std::to_string(internalID);
  }
  // "Sticker007" for 7, "Sticker201" for 201.
  static std::string ExternalIDOf(std::int32_t internalID);

  std::string TitleKey() const { return TitleKey(InternalID); }
  std::string ImagePath() const { return ImagePath(InternalID); }
  std::string TemplatePath() const { return TemplatePath(InternalID); }
};
