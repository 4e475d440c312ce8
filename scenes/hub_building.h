#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class Texture2D;
}  // namespace engine

// What the hub's scene builders (profile screen, map, places) share.
namespace scenes::hub {

// A white disc with a soft edge, tinted by the images that show it.
const std::shared_ptr<engine::Sprite>& Disc();
// A white rectangle of `size` with rounded corners, tinted likewise; one
// picture per size, so the corners stay round.
std::shared_ptr<engine::Sprite> RoundedBox(engine::Vector2 size);

// A button of `size` at `position` whose caption is a localisation key
// (starting "lbl:") or a plain symbol; a tap dispatches `signal` through a
// SignalButtonEntity, so double taps count once.
engine::GameObject* SignalButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                 engine::Vector2 size, engine::Color color, const std::string& caption, int fontSize,
                                 std::string_view signal, bool round = false);
// The same, calling `onClick` directly.
engine::GameObject* CallButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                               engine::Vector2 size, engine::Color color, const std::string& caption, int fontSize,
                               std::function<void()> onClick, bool round = false);

// A new profile's portrait of the given size: the picture at `path` when it
// has that size, else its placeholder drawn over the whole picture.
std::shared_ptr<engine::Texture2D> DefaultPortrait(std::string_view path, int width, int height);

// A centred label of `fontSize` at `position` whose text comes from `locaKey`.
engine::Label* LocaText(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                        engine::Vector2 size, const std::string& locaKey, int fontSize, engine::Color color);

// The button that leads back to the world map, at the top-left corner.
engine::GameObject* BackToMapButton(engine::GameObject* canvas);

}  // namespace scenes::hub
