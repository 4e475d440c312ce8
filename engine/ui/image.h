#pragma once
#include <memory>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

enum class ImageType {
  Simple,  // the sprite stretched over the rectangle
  Filled,  // part of it, by FillMethod and FillAmount
};

enum class FillMethod {
  Horizontal,  // a strip from the left (origin 0) or the right (origin 1)
  Vertical,    // a strip from the bottom (origin 0) or the top (origin 1)
  Radial360,   // a sector swept around the centre
};

// Where a radial fill starts: the direction from the centre.
enum class FillOrigin360 { Bottom, Right, Top, Left };

// A sprite (or, without one, a plain rectangle of its colour) over the
// object's rectangle, tinted by its colour. OverrideSprite, when set, is
// drawn instead of Sprite (the game shows unlocked stickers and avatar
// pictures this way without losing the configured look).
//
// Filled images show the part FillAmount (0..1) of the picture. A radial
// fill sweeps from FillOrigin (clockwise by default) through FillAmount of a
// full turn. Angles are taken over the rectangle as if it were a square, so
// a quarter fill always ends at the middle of the next edge and an eighth at
// a corner, whatever the rectangle's shape. It is drawn as a fan of
// triangles whose texture coordinates follow the positions.
class Image : public Graphic {
 public:
  const std::shared_ptr<engine::Sprite>& Sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<engine::Sprite> sprite) { _sprite = std::move(sprite); }
  const std::shared_ptr<engine::Sprite>& OverrideSprite() const { return _overrideSprite; }
  void SetOverrideSprite(std::shared_ptr<engine::Sprite> sprite) { _overrideSprite = std::move(sprite); }
  // The override sprite when set, else the sprite.
  const std::shared_ptr<engine::Sprite>& ActiveSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

  ImageType Type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  engine::FillMethod FillMethod() const { return _fillMethod; }
  void SetFillMethod(engine::FillMethod method) { _fillMethod = method; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);  // clamped to 0..1
  // 0 or 1 for the strips; a FillOrigin360 for the radial fill.
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

  // Sizes the rectangle to the active sprite's pixels (one canvas unit per
  // pixel at 100 pixels per world unit); nothing without a sprite.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) override;

 private:
  std::shared_ptr<engine::Sprite> _sprite;
  std::shared_ptr<engine::Sprite> _overrideSprite;
  ImageType _type = ImageType::Simple;
  engine::FillMethod _fillMethod = engine::FillMethod::Radial360;
  float _fillAmount = 1.f;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
};

}  // namespace engine
