#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Sprite;
class Texture2D;

// Stand-in art for a missing file, so a scene without its pictures can still
// be seen and told apart: a 100 x 100 pixel shape (box, disc or diamond) with
// a darker outline, its shape and fill colour chosen by a hash of the name.
// The centre pixel is always the fill colour. Once labels exist, the text
// side installs a labeler that writes the name onto the picture.
class PlaceholderArt {
 public:
  static constexpr int kSize = 100;

  static Color ColorFor(std::string_view name);
  static std::shared_ptr<Texture2D> MakeTexture(std::string_view name);
  // The texture as a sprite of one world unit, pivot in the centre.
  static std::shared_ptr<Sprite> MakeSprite(std::string_view name);

  // Called on each new placeholder texture before it is applied.
  using Labeler = std::function<void(Texture2D& texture, std::string_view name)>;
  static void SetLabeler(Labeler labeler);

 private:
  static std::uint32_t Hash(std::string_view name);
};

}  // namespace engine
