#pragma once
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// Screen points (pixels, origin lower-left) in the own space of a UI object
// (canvas units, its pivot at the origin), through every scale and turn up to
// its root canvas. None outside a canvas or when the object is squashed flat.
std::optional<Vector2> ScreenToUiLocal(const GameObject& object, Vector2 screen);
// A point of `from`'s own space in `to`'s own space (both under the same root
// canvas); none when that cannot be worked out.
std::optional<Vector2> UiLocalToUiLocal(const GameObject& from, const GameObject& to, Vector2 point);

}  // namespace engine
