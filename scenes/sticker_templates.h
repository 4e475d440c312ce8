#pragma once
#include <string_view>

namespace scenes {

// One album slot template per catalogue sticker, "Prefabs/Sticker/" + the
// internal id: a pressable picture with the sticker's album slot behaviour.
// Until the sticker art exists the pictures are placeholders named after
// their resource paths.
//
// Also the album's popup, "Prefabs/Popups/StickerAlbum": an album scene
// instantiates it once, inactive parts and all.
inline constexpr std::string_view kStickerAlbumPopupTemplate = "Prefabs/Popups/StickerAlbum";
// The locked look of every slot.
inline constexpr std::string_view kLockedStickerArt = "Art/Stickers/Locked";
// The description key of a sticker is this prefix and its internal id.
inline constexpr std::string_view kStickerDescriptionKeyPrefix = "sticker:description:";

void RegisterStickerTemplates();

}  // namespace scenes
