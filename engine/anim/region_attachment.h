#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Texture2D;

// A rectangle of a picture that a slot shows, placed in its bone's space (see
// docs/skeleton_format.md, "Skins and attachments"). Made by the skeleton
// reader and shared, unchanged, by every skin that holds it.
struct RegionAttachment {
  std::string name;         // the attachment name it is stored under
  std::string texturePath;  // resource path of the picture
  // The picture; the placeholder for the path when the file is missing.
  std::shared_ptr<Texture2D> texture;
  bool placeholder = false;
  // Picture pixels, lower-left origin; the whole picture when wholeTexture.
  RectInt region;
  bool wholeTexture = true;
  float width = 0.f, height = 0.f;
  Vector2 pivot{0.5f, 0.5f};
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
  engine::Color color;

  // The drawn rectangle's corners in the bone's space: lower-left,
  // lower-right, upper-right, upper-left of the region. Set by UpdateCorners.
  Vector2 corners[4];
  void UpdateCorners();
  // The region as drawn: cut to the picture (the whole placeholder picture
  // for a missing file). Empty when nothing of it lies on the picture.
  RectInt DrawnRegion() const;
};

}  // namespace engine
