#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}
class LocationStickerController;

namespace scenes {

// A hiding place of the location search ("Prefabs/Stickers/LocationSticker"):
// inactive, a one-unit sprite, a box collider and a tap recogniser with the
// hiding-place behaviour. Place scenes add one per sticker that can hide there
// with AddLocationSticker, under one LocationStickerController.
inline constexpr std::string_view kLocationStickerTemplate = "Prefabs/Stickers/LocationSticker";

void RegisterLocationStickerTemplates();

// Instantiates the template under `parent` at `position` for sticker
// `internalID` and lists it with `controller`. Call while the scene is built.
engine::GameObject* AddLocationSticker(LocationStickerController* controller, std::int32_t internalID,
                                       engine::Vector3 position, engine::GameObject* parent = nullptr);

}  // namespace scenes
