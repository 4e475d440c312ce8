// The creature skeleton and its atlas: a four-legged creature seen from the
// side, facing right, with every part the appearance catalogue names and a
// rider. Pictures are painted light where they take a tint; the tint masks
// (one per material kind of colouring) share the atlas's layout, so one mask
// per material serves every slot.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture_2d.h"
#include "tools/artgen/artgen.h"
#include "tools/artgen/json_out.h"

namespace artgen {
namespace {

// Paints the parts of a creature and its rider from simple shapes, packs them into one atlas, and
// writes the colour picture, five tint masks, the materials and a skeleton description with skins
// and clips. The painters fill a shared list of pictures, which is then trimmed, then packed;
// masks and skins read the final sizes, joints and positions, so that order must hold. Clips are
// built apart from the pictures and meet them only through bone names. Pictures, slots, bones and
// skins are likewise joined by plain strings, so a rename must be made at each place that uses it.
constexpr float kPi = 3.14159265358979f;
// Most tinted areas are painted pure white because the tint multiplies the painted colour: white
// times a tint is the tint itself, while a darker base would dull it.
const engine::Color kLine = Hex(0x3d2f56);
const engine::Color kLight = Hex(0xffffff);
const engine::Color kInk = Hex(0x2a1c3e);

// ---- Pictures ----

struct Piece {
  std::string name;
  std::unique_ptr<Canvas> canvas;
  P joint;  // the picture pixel placed at the attachment's position
  // Lower-left corner in the atlas. It stays (0, 0) until Pack sets it, so nothing may read it
  // earlier.
  int atlasX = 0, atlasY = 0;
};

// Owns the pictures in the order they were added, which is also the packing order, and finds them
// by name through an index. Entries are never removed or reordered, which keeps the indices valid.
// Adding a name twice makes Get return the newer picture, while the older one stays in the list
// and still takes atlas space.
class Pieces {
 public:
  // Margin on each side of the frame, in pixels. Paint that lands further out than this is lost
  // before Trim can keep it.
  static constexpr int kSpill = 64;
  // A picture painted in a w x h frame; it may spill over the frame's
  // edges, which Trim keeps.
  Canvas& Add(const std::string& name, int w, int h, P joint) {
    // The canvas is larger than the frame by the margin on both sides, so the 204 x 108 body gets
    // 332 x 236 pixels. The view is moved by -64, which lets painters go on using frame
    // coordinates: shape point (0, 0) lands at pixel (64, 64).
    auto piece = std::make_unique<Piece>();
    piece->name = name;
    piece->canvas = std::make_unique<Canvas>(w + 2 * kSpill, h + 2 * kSpill);
    piece->canvas->SetView(1.f, -kSpill, -kSpill);
    // The joint is stored in canvas pixels, not frame units, so it needs the same move: the body's
    // (102, 58) becomes (166, 122).
    piece->joint = {joint.x + kSpill, joint.y + kSpill};
    // The size before the push is the index the new piece will get, so this line must come before
    // push_back.
    _byName[name] = _list.size();
    _list.push_back(std::move(piece));
    // Growing the list does not move the canvas, since it sits behind its own pointer. Trim does
    // replace it, so the returned reference must not be used after Trim.
    return *_list.back()->canvas;
  }
  // Cuts every picture to what it shows plus a clear border, so no shape is
  // cut by its picture's edge and the atlas holds no empty space.
  void Trim() {
    constexpr int kBorder = 2;
    for (auto& piece : _list) {
      int x, y, w, h;
      piece->canvas->Bounds(x, y, w, h);
      // The cut may start outside the canvas when paint reaches the edge; Cropped fills that part
      // with transparent pixels.
      auto trimmed = std::make_unique<Canvas>(
          piece->canvas->Cropped(x - kBorder, y - kBorder, w + 2 * kBorder, h + 2 * kBorder));
      // The joint moves with the new corner so that it marks the same painted spot. If the first
      // visible pixel is at x = 80, the cut starts at 78 and a joint at x = 166 becomes 88.
      piece->joint = {piece->joint.x - (x - kBorder), piece->joint.y - (y - kBorder)};
      piece->canvas = std::move(trimmed);
    }
  }
  // A name that was never added throws std::out_of_range, so a skin that names an unknown picture
  // stops the run instead of writing a bad region.
  const Piece& Get(const std::string& name) const { return *_list.at(_byName.at(name)); }
  std::vector<std::unique_ptr<Piece>>& List() { return _list; }

 private:
  std::vector<std::unique_ptr<Piece>> _list;
  std::map<std::string, std::size_t> _byName;
};

// Builds the eye from back to front: dark rim, white, pupil, shine. The order matters because each
// layer covers part of the one below. No layer takes a tint, so eyes look alike on creatures of
// any colour. The pupil is set towards the right, the way the creature faces.
void Eye(Canvas& c, P at, float r) {
  c.Fill(*Ellipse(at, r + 2, r * 1.2f + 2), kLine);
  c.Fill(*Ellipse(at, r, r * 1.2f), kLight);
  c.Fill(*Ellipse({at.x + r * 0.25f, at.y - r * 0.1f}, r * 0.62f, r * 0.8f), kInk);
  c.Fill(*Circle({at.x + r * 0.45f, at.y + r * 0.35f}, r * 0.25f), kLight);
}

void PaintBody(Canvas& c) {
  // The outline follows the union, so no line shows where the three ellipses overlap.
  auto torso = Union({Ellipse({100, 62}, 84, 42), Ellipse({158, 60}, 38, 40), Ellipse({42, 64}, 42, 41)});
  c.Outlined(torso, kLight, Tint::First, kLine);
  // Belly and spots are intersected with the torso so that their far sides do not paint over the
  // outline or outside the body. The belly ellipse reaches up to y = 14 + 34 = 48.
  c.Fill(*Intersect(torso, Ellipse({104, 14}, 82, 34)), kLight, Tint::Second, 0.1f);
  for (auto [x, y, r] : {std::tuple{34.f, 80.f, 9.f}, {56.f, 92.f, 6.f}, {50.f, 62.f, 6.f}, {24.f, 58.f, 5.f}})
    c.Fill(*Intersect(torso, Circle({x, y}, r)), kLight, Tint::Third);
}

// Neck and head are one picture, hung on the neck bone, so they turn together without a seam. The
// head bone carries only what sits on the head. Its offset (42, 80) from the neck's joint (32, 22)
// is picture point (74, 102), close to the centre of the skull ellipse; moving the skull here
// means moving that bone too.
void PaintHead(Canvas& c) {
  auto neck = Capsule({32, 26}, {56, 84}, 28, 22);
  auto head = Union({Ellipse({74, 100}, 40, 30, -18), Ellipse({106, 84}, 24, 20, -10)});
  c.Outlined(Union({neck, head}), kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(head, -1), Ellipse({110, 83}, 22, 19, -10)), kLight, Tint::Second, 0.1f);
  Eye(c, {80, 106}, 9);
  c.Fill(*Ellipse({119, 87}, 3, 2.2f, 20), kInk);
  c.Fill(*Ellipse({95, 90}, 7, 4), Hex(0xff8fb1, 0.55f));
  // Cutting a circle with a copy moved 3 pixels up leaves a crescent open at the top, 3 pixels
  // thick at its lowest point.
  c.Fill(*Subtract(Circle({108, 76}, 8), Circle({108, 79}, 8)), kInk);  // smile
}

void PaintEar(Canvas& c) {
  // The ellipse's lowest point is y = 27 - 21 = 6, the height of the joint, so the ear turns about
  // its base.
  auto ear = Ellipse({20, 27}, 11, 21);
  c.Outlined(ear, kLight, Tint::First, kLine);
  c.Fill(*Ellipse({20, 26}, 5, 13), kLight, Tint::Second);
}

// One picture serves all four legs. The joint (18, 94) lies inside the rounded top of the leg, so
// the hip stays covered by the thigh as the leg swings. The hoof is drawn second to cover the
// leg's lower end.
void PaintLeg(Canvas& c) {
  c.Outlined(Capsule({18, 90}, {18, 22}, 14, 10), kLight, Tint::First, kLine);
  c.Outlined(RoundBox({18, 11}, 12, 8, 4), kLight, Tint::Third, kLine, 3, 0.2f);
}

// Mane styles along the back of the neck (neck space origin at picture (45, 10)).
void PaintMane(Canvas& c, int style) {
  // Tufts are spread evenly from the base of the neck to the back of the head. The tuft shape
  // repeats every five styles, but the count and size follow other remainders: style 1 has 5 tufts
  // starting at radius 18, style 6 has 6 of the same shape starting at radius 15.
  const P from{14, 22}, to{48, 96}, fore{86, 120};
  std::vector<ShapePtr> tufts, streaks;
  const int n = 4 + style % 4;
  for (int i = 0; i < n; ++i) {
    // There are at least four tufts, so the divisor is never zero, and t reaches both 0 and 1.
    const float t = static_cast<float>(i) / (n - 1);
    const P at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    const float r = 15.f + (style % 3) * 3.f - t * 3.f;
    switch (style % 5) {
      case 0: tufts.push_back(Circle({at.x - 6, at.y}, r)); break;                                    // curly
      case 1: tufts.push_back(Ellipse({at.x - 10, at.y - 8}, r * 0.7f, r * 1.4f, -30)); break;          // flowing
      case 2: tufts.push_back(Polygon({{at.x + 4, at.y - 10}, {at.x + 2, at.y + 12}, {at.x - r * 1.6f, at.y - 4}})); break;  // spiky
      case 3: tufts.push_back(Capsule({at.x, at.y}, {at.x - 26, at.y - 30 - r}, r * 0.6f, r * 0.35f)); break;  // long
      default: tufts.push_back(Ellipse({at.x - 4, at.y + 2}, r * 0.9f, r * 0.8f)); break;               // short
    }
    // Streaks go on the odd tufts. With four tufts or more there are at least two, so the union of
    // streaks below is never empty.
    if (i % 2 == 1) streaks.push_back(Circle({at.x - 8, at.y - 2}, r * 0.45f));
  }
  // The forelock is joined to the other tufts before outlining, so the whole mane has one contour.
  // Its half width is 16, 18 or 20 by style, and its tilt alternates between even and odd styles.
  tufts.push_back(Ellipse({fore.x - 4, fore.y - 2}, 16.f + style % 3 * 2, 11, style % 2 ? 30.f : -10.f));
  auto mane = Union(tufts);
  c.Outlined(mane, kLight, Tint::First, kLine);
  // Shrinking the mane by 2 pixels before the intersection keeps streaks clear of the outline that
  // has already been drawn.
  c.Fill(*Intersect(Grow(mane, -2), Union(streaks)), kLight, Tint::Second);
  if (style >= 5) c.Fill(*Intersect(Grow(mane, -2), Circle({fore.x - 2, fore.y}, 7)), kLight, Tint::Third);
}

// Tail styles hanging down behind the rump; joint at the upper right.
void PaintTail(Canvas& c, int style) {
  // Given before the upward shift: the root ends up at (84, 120), near the joint (90, 124) that
  // PaintPieces passes. The shift and that joint must change together.
  const P root{84, 104};
  std::vector<ShapePtr> parts;
  // Only the default case reads this, that is styles 4 and 9, where it comes to 10 and 14 and is
  // what sets their outlines apart.
  const float sway = 10.f + 4.f * (style % 4);
  switch (style % 5) {
    case 0: parts = {Capsule(root, {40, 24}, 14, 20), Capsule({40, 24}, {30, 8}, 18, 9)}; break;
    // Overlapping balls that grow towards the tip: from (80, 90) with radius 16 to (38, 30) with
    // radius 22. Neighbours are about 24 pixels apart, less than their two radii together, so the
    // chain has no gaps.
    case 1: for (int i = 0; i < 4; ++i) parts.push_back(Circle({80.f - i * 14.f, 90.f - i * 20.f}, 16.f + i * 2)); break;
    case 2: parts = {Ellipse({56, 60}, 22, 46, 30), Capsule(root, {62, 86}, 10, 14)}; break;
    case 3: for (int i = 0; i < 3; ++i) parts.push_back(Capsule(root, {30.f + i * 16, 10.f + i * 6}, 9, 7 + i)); break;
    default: parts = {Capsule(root, {50 - sway, 40}, 12, 22), Circle({36 - sway * 0.5f, 30}, 24)}; break;
  }
  // Drawn 16 pixels up, so the longest styles keep their tips inside the picture.
  auto tail = Shift(Union(parts), 0, 16);
  c.Outlined(tail, kLight, Tint::First, kLine);
  // These coordinates apply after the shift, unlike those in the switch. The band climbs 3 pixels
  // and thickens by 1 with each style.
  c.Fill(*Intersect(Grow(tail, -2), Ellipse({44, 46 + style * 3.f}, 30, 10 + style, -20)), kLight, Tint::Second);
  if (style >= 5) c.Fill(*Intersect(Grow(tail, -2), Circle({root.x - 6, root.y + 10}, 10)), kLight, Tint::Third);
}

void PaintHorn(Canvas& c, int style) {
  // The tip is at y = 6 + h, so it rises 6 pixels a style, and the frame height given in
  // PaintPieces grows by the same 6.
  const float h = 56.f + style * 6.f;
  auto horn = Polygon({{9, 6}, {31, 6}, {20.f + style * 3.f, 6 + h}});
  c.Outlined(horn, kLight, Tint::First, kLine, 3, 0.1f);
  std::vector<ShapePtr> bands;
  // Places 3 + style bands at equal steps between base and tip. Style 0 has h = 56 and a step of
  // 14, so they sit at y = 20, 34 and 48. The bands are wider than the horn and are clipped to it
  // below.
  for (int i = 1; i < 4 + style; ++i) bands.push_back(RoundBox({20, 6 + i * h / (4 + style)}, 20, 2.5f, 1, 25));
  c.Fill(*Intersect(Grow(horn, -1), Union(bands)), kLight, Tint::Second);
  if (style == 2) c.Fill(*Circle({20, 10}, 5), kLight, Tint::Third);
}

void PaintWing(Canvas& c, int style) {
  // The shoulder, near the right edge of the frame; the wing reaches back and up from it.
  // PaintPieces passes the same point as the picture's joint, so the wing turns about it.
  const P joint{150, 40};
  std::vector<ShapePtr> feathers, tips;
  switch (style) {
    case 0:  // feathered
    case 3:
      // Feathers fanned up and back, each outlined so they read apart; the
      // front one last.
      for (int i = 4; i >= 0; --i) {
        // The fan runs from 100 degrees (almost straight up) for i = 0 to 184 degrees (just below
        // straight back) for i = 4. In style 0 the length falls from 100 to 56 pixels, and style 3
        // adds 16 to each feather.
        const float a = (100.f + i * 21.f) * kPi / 180.f;
        const float len = 100.f + (style == 3 ? 16.f : 0.f) - i * 11.f;
        const P tip{joint.x + std::cos(a) * len, joint.y + std::sin(a) * len};
        auto feather = Capsule(joint, tip, 7, 12);
        c.Outlined(feather, kLight, Tint::First, kLine, 2.5f);
        c.Fill(*Intersect(Grow(feather, -1.5f), Circle(tip, 26)), kLight, Tint::Second);
      }
      // Drawn over the feathers, this patch hides the point where they all meet.
      c.Outlined(Ellipse({joint.x - 14, joint.y + 8}, 26, 18, 30), kLight, Tint::Third, kLine, 2.5f);
      // The shared ending is skipped because it outlines the union as one shape, which would leave
      // no lines between feathers.
      return;
    case 1:  // butterfly
      feathers = {Ellipse({110, 84}, 42, 38, 20), Ellipse({116, 38}, 30, 22, -20)};
      tips = {Circle({96, 96}, 16), Circle({108, 34}, 10)};
      break;
    case 2:  // leaf-shaped, pointed
      feathers = {Polygon({joint, {120, 120}, {30, 104}, {88, 60}}), Capsule(joint, {60, 100}, 16, 10)};
      tips = {Circle({36, 104}, 18)};
      break;
    default:  // small round fairy wings
      feathers = {Ellipse({118, 70}, 34, 46, 25), Ellipse({90, 46}, 26, 18, 10)};
      tips = {Ellipse({112, 96}, 16, 12, 25)};
      break;
  }
  auto wing = Union(feathers);
  c.Outlined(wing, kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(wing, -2), Union(tips)), kLight, Tint::Second);
  c.Fill(*Intersect(Grow(wing, -2), Circle(joint, 24)), kLight, Tint::Third);
}

void PaintHeadJewellery(Canvas& c, int style) {
  switch (style) {
    case 0: {  // tiara
      auto tiara = Union({RoundBox({35, 12}, 26, 5, 3), Polygon({{14, 14}, {35, 40}, {56, 14}})});
      c.Outlined(tiara, kLight, Tint::First, kLine, 2.5f);
      c.Outlined(Circle({35, 24}, 6), kLight, Tint::Second, kLine, 2);
      break;
    }
    case 1:  // flower
      for (int i = 0; i < 5; ++i) {
        // Petals stand 72 degrees apart, the first pointing up. Their centres lie about 14 pixels
        // from each other and each has radius 9, so they overlap in a closed ring whose middle is
        // then covered.
        const float a = (90.f + i * 72.f) * kPi / 180.f;
        c.Outlined(Circle({35 + std::cos(a) * 12, 24 + std::sin(a) * 12}, 9), kLight, Tint::First, kLine, 2.5f);
      }
      c.Outlined(Circle({35, 24}, 7), kLight, Tint::Second, kLine, 2);
      break;
    case 2:  // bow
      c.Outlined(Union({Polygon({{35, 22}, {10, 38}, {10, 8}}), Polygon({{35, 22}, {60, 38}, {60, 8}})}), kLight,
                 Tint::First, kLine, 2.5f);
      c.Outlined(Circle({35, 22}, 7), kLight, Tint::Second, kLine, 2);
      break;
    case 3:  // star clip
      c.Outlined(Star({35, 24}, 20, 9, 5), kLight, Tint::First, kLine, 2.5f);
      c.Fill(*Circle({35, 24}, 5), kLight, Tint::Third);
      break;
    default:  // crown
      c.Outlined(Polygon({{12, 6}, {58, 6}, {62, 40}, {48, 24}, {35, 44}, {22, 24}, {8, 40}}), kLight, Tint::First,
                 kLine, 2.5f);
      for (float x : {22.f, 35.f, 48.f}) c.Fill(*Circle({x, 13}, 4), kLight, Tint::Second);
      c.Fill(*Circle({35, 44}, 4), kLight, Tint::Third);
      break;
  }
}

// The band grows with the style, with half heights of 5, 6 and 7, and each style adds its own
// trim: beads, a hanging charm or two stars. It is drawn around its own centre, which is also its
// joint.
void PaintAnkle(Canvas& c, int style) {
  c.Outlined(RoundBox({20, 12}, 17, 5 + style, 4), kLight, Tint::First, kLine, 2.5f);
  if (style == 0)
    for (float x : {10.f, 20.f, 30.f}) c.Fill(*Circle({x, 12}, 3), kLight, Tint::Second);
  if (style == 1) c.Outlined(Circle({24, 5}, 5), kLight, Tint::Third, kLine, 2);
  if (style == 2)
    for (float x : {12.f, 28.f}) c.Fill(*Star({x, 13}, 6, 3, 5), kLight, Tint::Second);
}

void PaintTattoo(Canvas& c, int realm, int style) {
  const P m{22, 22};
  // Set only for styles 0 to 2, so callers must stay in that range: the fills at the end need a
  // shape. A realm other than 0 or 1 is drawn as water.
  ShapePtr s;
  if (realm == 0) {  // land: leaf, flower, horseshoe
    if (style == 0) s = Union({Ellipse(m, 9, 17, -35), Capsule({14, 8}, {22, 22}, 2, 2)});
    if (style == 1) {
      std::vector<ShapePtr> petals;
      for (int i = 0; i < 5; ++i) {
        const float a = i * 72.f * kPi / 180.f;
        petals.push_back(Circle({m.x + std::cos(a) * 9, m.y + std::sin(a) * 9}, 7));
      }
      s = Union(petals);
    }
    // A ring 8 pixels wide with a box cut from its lower side, which leaves the opening at the
    // bottom.
    if (style == 2) s = Subtract(Subtract(Circle(m, 17), Circle(m, 9)), RoundBox({22, 6}, 8, 10, 2));
  } else if (realm == 1) {  // air: cloud, feather, star
    if (style == 0) s = Union({Circle({14, 18}, 8), Circle({24, 24}, 10), Circle({32, 17}, 7), RoundBox({23, 14}, 14, 5, 5)});
    if (style == 1) s = Union({Ellipse(m, 7, 18, -30), Capsule({10, 4}, {18, 14}, 1.5f, 1.5f)});
    if (style == 2) s = Star(m, 18, 8, 5);
  } else {  // water: drop, wave, shell
    if (style == 0) s = Union({Circle({22, 16}, 11), Polygon({{12, 19}, {32, 19}, {22, 40}})});
    if (style == 1) s = Subtract(Ellipse(m, 19, 12), Ellipse({28, 28}, 14, 10));
    if (style == 2) s = Intersect(Circle({22, 10}, 26), Polygon({{4, 10}, {40, 10}, {22, 38}}));
  }
  // The wider shape goes down first and the narrower one over it, leaving a rim 1.5 + 2.5 = 4
  // pixels wide in the first tint. There is no dark outline, so the mark reads as lying on the
  // coat.
  c.Fill(*Grow(s, 1.5f), Hex(0xffffff, 0.9f), Tint::First);
  c.Fill(*Grow(s, -2.5f), Hex(0xffffff), Tint::Second);
}

// Rider parts: tints are the dress's first and second colour and the skin.
void PaintRiderUpperBody(Canvas& c) {
  auto torso = Union({RoundBox({30, 40}, 17, 28, 12), Ellipse({30, 14}, 22, 12)});
  c.Outlined(torso, kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(torso, -1), RoundBox({30, 24}, 20, 3, 1)), kLight, Tint::Second);
  c.Fill(*Intersect(Grow(torso, -1), Ellipse({30, 68}, 10, 6)), kLight, Tint::Second);
}
void PaintRiderHead(Canvas& c) {
  // The neck comes first so that the head covers its top. Skin areas take the third tint, as on
  // the arm and leg, so one tint sets the rider's whole skin.
  c.Outlined(RoundBox({30, 8}, 6, 9, 3), kLight, Tint::Third, kLine, 2.5f);
  c.Outlined(Circle({30, 34}, 22), kLight, Tint::Third, kLine, 3, 0.08f);
  Eye(c, {38, 37}, 4.5f);
  c.Fill(*Ellipse({42, 27}, 4, 2.5f), Hex(0xff8fb1, 0.6f));
  c.Fill(*Subtract(Circle({44, 30}, 5), Circle({44, 32}, 5)), kInk);
  c.Outlined(Ellipse({22, 36}, 5, 8, 20), kLight, Tint::Third, kLine, 2);  // pointed elf ear
}
void PaintRiderArm(Canvas& c) {
  c.Outlined(Capsule({12, 52}, {12, 22}, 8, 7), kLight, Tint::First, kLine, 2.5f);
  c.Outlined(Circle({12, 12}, 7), kLight, Tint::Third, kLine, 2.5f);
}
void PaintRiderLegs(Canvas& c) {
  // Sitting astride: the thigh forward, the shin down the creature's side.
  auto skirt = Polygon({{10, 78}, {34, 78}, {46, 54}, {8, 50}});
  // The order is leg, shoe, skirt: the skirt must come last to hide the top of the thigh. The shoe
  // has a fixed colour and takes no tint.
  c.Outlined(Union({Capsule({24, 64}, {40, 50}, 9, 8), Capsule({40, 50}, {36, 16}, 8, 7)}), kLight, Tint::Third, kLine, 2.5f);
  c.Outlined(RoundBox({40, 10}, 11, 7, 5), Hex(0x6b4a8a), Tint::None, kLine, 2.5f);
  c.Outlined(Grow(skirt, 3), kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(skirt, 2), RoundBox({26, 52}, 24, 4, 1, -6)), kLight, Tint::Second);
}
void PaintRiderHair(Canvas& c, int style) {
  std::vector<ShapePtr> hair = {Ellipse({42, 46}, 27, 24), Ellipse({30, 40}, 16, 22)};
  if (style == 0) hair.push_back(Ellipse({22, 56}, 12, 10));                                          // short bob
  if (style == 1) hair.push_back(Capsule({20, 54}, {6, 14}, 10, 7));                                  // ponytail
  if (style == 2) hair.push_back(Union({Capsule({26, 40}, {22, 6}, 14, 11), Ellipse({20, 20}, 12, 16)}));  // long
  // Hair pixels map to the head picture by taking 10 from x and y, given the two joints and the
  // hair's offset (2, 10) in its skin. The eye's centre (38, 37) is thus (48, 47) here, inside the
  // cut. Moving the face, either joint or that offset means moving this cut.
  auto shape = Subtract(Union(hair), Ellipse({56, 36}, 18, 16));  // the face stays free
  c.Outlined(shape, kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(shape, -2), Ellipse({40, 60}, 20, 5, 10)), kLight, Tint::Second);
  c.Outlined(Star({50, 64}, 7, 3.5f, 5), kLight, Tint::Third, kLine, 2);
}
void PaintRiderWings(Canvas& c) {
  auto wings = Union({Ellipse({46, 52}, 26, 22, 35), Ellipse({38, 28}, 18, 12, -10)});
  c.Outlined(wings, Hex(0xffffff, 0.9f), Tint::First, kLine, 2.5f);
  c.Fill(*Intersect(Grow(wings, -2), Circle({30, 64}, 14)), kLight, Tint::Second);
  c.Fill(*Intersect(Grow(wings, -2), Circle({70, 20}, 14)), kLight, Tint::Third);
}

void PaintPieces(Pieces& p) {
  // Each call gives a name, a frame size and a joint in frame coordinates. The skins look pictures
  // up by these exact names, and the joints should agree with the points the painters draw around.
  PaintBody(p.Add("body", 204, 108, {102, 58}));
  PaintHead(p.Add("head", 136, 150, {32, 22}));
  PaintEar(p.Add("ear", 40, 52, {20, 6}));
  PaintLeg(p.Add("leg", 36, 108, {18, 94}));
  // Painters count styles from 0, names from 1: style 0 is stored under number 1. The skins count
  // from 1 as well.
  for (int i = 0; i < 10; ++i) PaintMane(p.Add("mane_" + Nn(i + 1), 120, 150, {45, 10}), i);
  for (int i = 0; i < 10; ++i) PaintTail(p.Add("tail_" + Nn(i + 1), 110, 142, {90, 124}), i);
  for (int i = 0; i < 3; ++i) PaintHorn(p.Add("horn_" + Nn(i + 1), 44, 80 + 6 * i, {20, 6}), i);
  for (int i = 0; i < 5; ++i) PaintWing(p.Add("wings_" + Nn(i + 1), 176, 156, {150, 40}), i);
  for (int i = 0; i < 5; ++i) PaintHeadJewellery(p.Add("headJewellery_" + Nn(i + 1), 70, 50, {35, 8}), i);
  for (int i = 0; i < 3; ++i) PaintAnkle(p.Add("ankleJewellery_" + Nn(i + 1), 40, 26, {20, 12}), i);
  const char* realms[] = {"land", "air", "water"};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i)
      PaintTattoo(p.Add(std::string("tattoo_") + realms[r] + "_" + Nn(i + 1), 44, 44, {22, 22}), r, i);
  PaintRiderUpperBody(p.Add("rider_upperBody", 60, 84, {30, 10}));
  PaintRiderHead(p.Add("rider_head", 64, 62, {30, 4}));
  PaintRiderArm(p.Add("rider_arm", 24, 62, {12, 52}));
  PaintRiderLegs(p.Add("rider_legs", 54, 84, {24, 74}));
  for (int i = 0; i < 3; ++i) PaintRiderHair(p.Add("riderHair_" + Nn(i + 1), 84, 84, {42, 24}), i);
  PaintRiderWings(p.Add("rider_wings", 90, 84, {70, 20}));
}

// Shelf packing with two transparent pixels between pictures (bilinear
// sampling must not bleed a neighbour in).
int Pack(Pieces& p, int width) {
  constexpr int kGap = 2;
  int x = kGap, y = kGap, shelf = 0;
  for (auto& piece : p.List()) {
    const int w = piece->canvas->Width(), h = piece->canvas->Height();
    // Starts a new shelf when the picture and its gap do not fit. At width 1024, a picture 130
    // wide at x = 900 would need 1032, so it goes to x = 2 above the tallest picture of the old
    // shelf. A picture must be at most width - 4 wide, since even a new shelf places it without a
    // further check.
    if (x + w + kGap > width) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    piece->atlasX = x;
    piece->atlasY = y;
    x += w + kGap;
    shelf = std::max(shelf, h);
  }
  // The last shelf is not yet counted in y, so its height and a closing gap are added. The result
  // is the exact height needed, not rounded up.
  return y + shelf + kGap;
}

// The mask of one colouring kind: in every tinted pixel of a picture the
// designed regions (default) or a pattern over the picture's own extent.
enum class Colouring { Default, Horizontal, Vertical, Rainbow, RainbowTips };

// Gives the shares of the three tints as red, green and blue for a place in the picture, with u
// running left to right and v bottom to top, both 0 to 1. The shares add up to 1, so a pattern
// changes which tint is used but not how strongly.
engine::Color Pattern(Colouring kind, float u, float v) {
  auto band = [](float t) -> engine::Color {
    const float k = t * 3.f;
    if (k < 1.f) return {1, 0, 0, 1};
    if (k < 2.f) return {0, 1, 0, 1};
    return {0, 0, 1, 1};
  };
  switch (kind) {
    case Colouring::Horizontal: return {1 - u, u, 0, 1};
    case Colouring::Vertical: return {v, 1 - v, 0, 1};
    // Runs through the three bands twice across the width: u = 0.4 becomes 0.8 and falls in the
    // third band, u = 0.6 becomes 0.2 and is back in the first. The factor keeps the value below
    // 1.
    case Colouring::Rainbow: return band(std::fmod(u * 2.f, 1.f) * 0.999f);
    case Colouring::RainbowTips: {
      // The first 65 percent of the width takes the first tint alone. The rest blends to the
      // second tint halfway and to the third at the end: u = 0.7375 gives tip 0.25, an equal mix
      // of first and second. The two formulas meet at tip 0.5, where both give the second tint
      // alone, so there is no visible step.
      const float tip = std::clamp((u - 0.65f) / 0.35f, 0.f, 1.f);
      return tip < 0.5f ? engine::Color{1 - tip * 2, tip * 2, 0, 1} : engine::Color{0, 2 - tip * 2, tip * 2 - 1, 1};
    }
    case Colouring::Default: break;
  }
  return {1, 0, 0, 1};
}

// Builds one mask of the same size and layout as the colour atlas, so a region addresses the same
// part in both. It needs the positions set by Pack. The cast is there because List is not const;
// the pieces are only read.
std::shared_ptr<engine::Texture2D> MaskAtlas(const Pieces& p, int w, int h, Colouring kind) {
  Canvas atlas(w, h);
  for (const auto& piece : const_cast<Pieces&>(p).List()) {
    const Canvas& c = *piece->canvas;
    // The extent of the tinted pixels, which the pattern spans.
    int x0 = c.Width(), x1 = -1, y0 = c.Height(), y1 = -1;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        const engine::Color m = c.MaskPixel(x, y);
        // The small threshold stops faint edge pixels from stretching the extent. A picture with
        // no tint keeps x1 and y1 at -1, and the comparisons below then skip the division.
        if (m.r + m.g + m.b > 0.02f) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) {
        engine::Color m = c.MaskPixel(x, y);
        // The share of the pixel that is tinted, capped at 1. Scaling the pattern by it keeps
        // edges soft: a half-covered pixel (0, 0.5, 0) that falls in a red band becomes (0.5, 0,
        // 0), not full red. Untinted pixels such as outlines stay untinted.
        const float weight = std::min(1.f, m.r + m.g + m.b);
        if (kind != Colouring::Default && weight > 0.f) {
          // Measured over the picture's own tinted extent, so each part shows the full pattern
          // whatever its size. With tinted pixels from x = 2 to 202, x = 102 gives u = 0.5. An
          // extent one pixel wide gives 0.
          const float u = x1 > x0 ? static_cast<float>(x - x0) / (x1 - x0) : 0.f;
          const float v = y1 > y0 ? static_cast<float>(y - y0) / (y1 - y0) : 0.f;
          const engine::Color q = Pattern(kind, u, v);
          m = {q.r * weight, q.g * weight, q.b * weight, m.a};
        }
        atlas.SetMaskPixel(piece->atlasX + x, piece->atlasY + y, m);
      }
  }
  return atlas.Mask();
}

// ---- The skeleton ----

struct Attach {
  // The slot to fill and the name of the picture to show there, as it was passed to Pieces::Add.
  std::string slot, piece;
  // Where the picture's joint goes relative to the slot's bone, then its turn and size. Left at
  // the defaults, the joint sits exactly on the bone.
  float x = 0, y = 0, rotation = 0, scale = 1;
};

// Describes one placed picture. Region, size and joint come from the piece itself, so it may run
// only after Trim and Pack. The pivot is the joint as a fraction of the picture: a joint 50 pixels
// into a width of 200 gives 0.25.
std::string AttachmentJson(const Pieces& p, const Attach& a, const std::string& texture) {
  const Piece& piece = p.Get(a.piece);
  const int w = piece.canvas->Width(), h = piece.canvas->Height();
  std::vector<std::string> m = {
      Member("texture", Str(texture)),
      Member("region", Arr({Num(piece.atlasX), Num(piece.atlasY), Num(w), Num(h)})),
      Member("width", Num(w)), Member("height", Num(h)),
      Member("pivot", Arr({Num(piece.joint.x / w), Num(piece.joint.y / h)})),
      Member("x", Num(a.x)), Member("y", Num(a.y))};
  // Rotation and scale are written only when they differ from the defaults of 0 and 1.
  if (a.rotation != 0) m.push_back(Member("rotation", Num(a.rotation)));
  if (a.scale != 1) {
    m.push_back(Member("scaleX", Num(a.scale)));
    m.push_back(Member("scaleY", Num(a.scale)));
  }
  return Obj(m);
}

// A skin: its attachments, each under the slot's one attachment name (the
// slot's own name), so skins swap pictures without clips knowing.
std::string SkinJson(const Pieces& p, const std::string& name, const std::vector<Attach>& attachments,
                     const std::string& texture) {
  // Entries are not merged, so a skin must list a slot once; a repeat would put the same key into
  // the object twice.
  std::vector<std::string> slots;
  for (const Attach& a : attachments)
    slots.push_back(Member(a.slot, Obj({Member(a.slot, AttachmentJson(p, a, texture))})));
  return "    " + Obj({Member("name", Str(name)), Member("attachments", slots.empty() ? "{}" : Join(slots, "{\n      ", "\n    }", ",\n      "))});
}

// Keys of a smooth cycle: value(t) = base + amp * sin(2 pi (t / period + phase)),
// sampled eight times a period over one clip pass.
struct Wave {
  // The phase counts in periods, not radians: 0 starts at the base and rises, 0.25 starts at the
  // peak, 0.5 starts at the base and falls.
  float base = 0, amp = 0, phase = 0;
  // With a whole number here the last key equals the first, which lets a looping clip restart
  // without a jump.
  float cycles = 1;  // periods per clip pass
};

std::string RotateKeys(float duration, Wave w, int samples = 8) {
  std::vector<std::string> keys;
  // The key count grows with the number of periods so that fast waves keep their shape, with at
  // least two steps for slow ones. Both ends get a key: 2 periods over 2 seconds make 16 steps and
  // 17 keys, 0.125 seconds apart.
  const int n = std::max(2, static_cast<int>(samples * w.cycles));
  for (int i = 0; i <= n; ++i) {
    const float t = duration * i / n;
    const float a = w.base + w.amp * std::sin(2 * kPi * (w.cycles * i / n + w.phase));
    keys.push_back(Obj({Member("time", Num(t)), Member("angle", Num(a))}));
  }
  return Arr(keys);
}
std::string TranslateKeys(float duration, Wave wx, Wave wy, int samples = 8) {
  std::vector<std::string> keys;
  // Both axes share one list of times, so the faster wave sets the number of keys. A still axis
  // should therefore keep a low cycle count.
  const float cycles = std::max(wx.cycles, wy.cycles);
  const int n = std::max(2, static_cast<int>(samples * cycles));
  for (int i = 0; i <= n; ++i) {
    const float s = static_cast<float>(i) / n;
    const float x = wx.base + wx.amp * std::sin(2 * kPi * (wx.cycles * s + wx.phase));
    const float y = wy.base + wy.amp * std::sin(2 * kPi * (wy.cycles * s + wy.phase));
    keys.push_back(Obj({Member("time", Num(duration * s)), Member("x", Num(x)), Member("y", Num(y))}));
  }
  return Arr(keys);
}
// Keys through given (time, angle) points.
std::string PoseKeys(const std::vector<std::pair<float, float>>& points) {
  // Keys are written in the order given, without sorting, so callers list times from early to
  // late. A single point at time 0 describes a fixed angle.
  std::vector<std::string> keys;
  for (auto [t, a] : points) keys.push_back(Obj({Member("time", Num(t)), Member("angle", Num(a))}));
  return Arr(keys);
}

// Collects one animation as ready-made key text per bone. Rotate, Move and Beat use the duration
// at the moment they are called, so it must be set first; changing it later leaves the earlier
// keys at the old length.
struct Clip {
  float duration = 1;
  // bone -> timeline kind -> keys; a later timeline of a kind replaces the earlier.
  std::map<std::string, std::map<std::string, std::string>> bones;
  std::vector<float> flaps;

  // Rotate and Pose write to the same timeline, so the later call wins. Some clips rely on this to
  // replace one bone's motion after a helper has set up the rest.
  void Rotate(const std::string& bone, Wave w) { bones[bone]["rotate"] = RotateKeys(duration, w); }
  void Pose(const std::string& bone, std::vector<std::pair<float, float>> pts) {
    bones[bone]["rotate"] = PoseKeys(pts);
  }
  void Move(const std::string& bone, Wave wx, Wave wy) {
    bones[bone]["translate"] = TranslateKeys(duration, wx, wy);
  }
  // Wings beat `beats` times a pass; each downstroke is a wing beat event.
  void Beat(int beats, float amp = 28, float base = 0) {
    // Phase 0.25 starts each beat with the wings at their highest angle, base + amp.
    for (const char* wing : {"wing_01", "wing_02"}) Rotate(wing, {base, amp, 0.25f, static_cast<float>(beats)});
    // A quarter of the way into a beat the wings pass the base angle going down at full speed, and
    // the event falls there. Two beats in 0.4 seconds give events at 0.05 and 0.25. Events add up
    // over calls while the wing keys are replaced, so call this once per clip.
    for (int i = 0; i < beats; ++i) flaps.push_back(duration * (i + 0.25f) / beats);
  }
  // Holds both wings at one angle and adds no beat events.
  void Glide(float angle) {
    for (const char* wing : {"wing_01", "wing_02"}) Pose(wing, {{0, angle}});
  }

  std::string Json() const {
    // The maps are sorted by name, so the output order does not depend on the order of the calls
    // above. Bones and events are left out when there are none.
    std::vector<std::string> boneMembers;
    for (const auto& [bone, timelines] : bones) {
      std::vector<std::string> members;
      for (const auto& [kind, keys] : timelines) members.push_back(Member(kind, keys));
      boneMembers.push_back(Member(bone, Obj(members)));
    }
    std::vector<std::string> m = {Member("duration", Num(duration))};
    if (!boneMembers.empty()) m.push_back(Member("bones", Join(boneMembers, "{\n        ", "\n      }", ",\n        ")));
    if (!flaps.empty()) {
      std::vector<std::string> events;
      for (float t : flaps) events.push_back(Obj({Member("time", Num(t)), Member("name", Str("flapping"))}));
      m.push_back(Member("events", Arr(events)));
    }
    return Join(m, "{\n      ", "\n    }", ",\n      ");
  }
};

// A running gait: legs swing about the hips, the body bobs and pitches, head,
// tail and mane follow, the rider rides along.
Clip Gait(float duration, float legAmp, float bob, bool gallop, float headAmp) {
  Clip c;
  c.duration = duration;
  // Leg offsets as parts of a stride. Walking spreads the four legs evenly at 0, 0.25, 0.5 and
  // 0.75. Galloping puts the front pair 0.12 apart and the back pair, at 0.45 and 0.57, close
  // together as well, so each pair lands almost as one.
  const float front2 = gallop ? 0.12f : 0.5f, back1 = gallop ? 0.45f : 0.25f, back2 = gallop ? 0.57f : 0.75f;
  c.Rotate("leg_front_01", {0, legAmp, 0});
  c.Rotate("leg_front_02", {0, legAmp, front2});
  c.Rotate("leg_back_01", {0, legAmp * 0.85f, back1});
  c.Rotate("leg_back_02", {0, legAmp * 0.85f, back2});
  // A walk bobs twice per stride and a gallop once. Phase 0.25 starts the pass at the top of the
  // bob.
  c.Move("body", {0, 0, 0, 1}, {0, bob, 0.25f, gallop ? 1.f : 2.f});
  c.Rotate("body", {0, gallop ? 5.f : 1.5f, 0.1f, 1});
  c.Rotate("neck", {0, headAmp, 0.6f, gallop ? 1.f : 2.f});
  c.Rotate("tail", {gallop ? -14.f : -4.f, 8, 0.3f, 2});  // lifted behind at speed
  c.Rotate("mane", {0, 4, 0.7f, 2});
  // The rider's bone hangs from the body and already moves with it, so this is extra motion on
  // top: half as high and a fifth of a bob later, which reads as the rider lagging behind.
  c.Move("rider", {0, 0, 0, 1}, {0, bob * 0.5f, 0.45f, gallop ? 1.f : 2.f});
  c.Rotate("rider_head", {0, 3, 0.55f, gallop ? 1.f : 2.f});
  c.Rotate("rider_arm_front", {0, 6, 0.5f, gallop ? 1.f : 2.f});
  return c;
}

std::map<std::string, Clip> Clips() {
  std::map<std::string, Clip> clips;
  {
    Clip idle;  // standing, breathing, a flick of the tail
    idle.duration = 2;
    idle.Move("body", {0, 0, 0, 1}, {0, 1.5f, 0, 1});
    idle.Rotate("neck", {0, 3, 0.2f, 1});
    idle.Rotate("tail", {-2, 6, 0, 2});
    idle.Rotate("ear", {0, 6, 0.1f, 2});
    idle.Rotate("rider_head", {0, 4, 0.3f, 1});
    // Gives the wings a key even though they do not move, so the clip itself sets their angle.
    idle.Glide(0);
    clips["idle"] = idle;
  }
  {
    Clip walk = Gait(1.0f, 22, 2.5f, false, 4);
    walk.Beat(1, 10);
    clips["walk"] = walk;
  }
  {
    Clip canter = Gait(0.6f, 30, 5, true, 5);
    canter.Beat(1, 16);
    clips["canter"] = canter;
  }
  {
    // From walk to dash the stride gets shorter, from 1.0 to 0.6, 0.45 and 0.36 seconds, while the
    // leg swing widens from 22 to 46.
    Clip gallop = Gait(0.45f, 40, 7, true, 6);
    gallop.Beat(1, 22);
    clips["gallop"] = gallop;
  }
  {
    Clip dash = Gait(0.36f, 46, 6, true, 3);
    // Replaces the neck swing that Gait set, so it has to come after that call.
    dash.Pose("neck", {{0, -14}});  // head forward, streamlined
    // With base 10 and amplitude 12 the wings move between -2 and 22, a small flutter held
    // slightly raised.
    dash.Beat(1, 12, 10);
    clips["dash"] = dash;
  }
  {
    Clip hit;  // knocked back, shaking
    hit.duration = 0.5f;
    // Four quick periods around -3 shake the body between -7 and 1, so it trembles while pushed
    // back.
    hit.Move("body", {-3, 4, 0, 4}, {0, 0, 0, 1});
    hit.Pose("neck", {{0, 0}, {0.1f, 18}, {0.5f, 0}});
    hit.Pose("body", {{0, 0}, {0.1f, 6}, {0.5f, 0}});
    hit.Pose("ear", {{0, 0}, {0.1f, -25}, {0.5f, 0}});
    hit.Pose("rider", {{0, 0}, {0.1f, 8}, {0.5f, 0}});
    hit.Glide(-10);
    clips["hit"] = hit;
  }
  // A one-way move from the neutral pose to a jump pose. Front and back legs go opposite ways, and
  // the second leg of each pair goes 8 further so that both stay visible.
  auto jumpPose = [](float duration, float legs, float pitch, float neck) {
    Clip c;
    c.duration = duration;
    c.Pose("leg_front_01", {{0, 0}, {duration, legs}});
    c.Pose("leg_front_02", {{0, 0}, {duration, legs + 8}});
    c.Pose("leg_back_01", {{0, 0}, {duration, -legs}});
    c.Pose("leg_back_02", {{0, 0}, {duration, -legs - 8}});
    c.Pose("body", {{0, 0}, {duration, pitch}});
    c.Pose("neck", {{0, 0}, {duration, neck}});
    c.Pose("tail", {{0, 0}, {duration, -20}});
    return c;
  };
  {
    Clip start = jumpPose(0.25f, 45, 14, -8);
    start.Beat(1, 30);
    clips["jump_start"] = start;
  }
  // Holds the pose that jumpPose ends in when given the same numbers, so each pair of calls must
  // be changed together: 45, 14, -8 for the rise, 30, 4, -4 for the hover and 15, -10, 6 for the
  // fall. The tail's wave starts at -20, where jumpPose leaves it, so it does not jump either.
  auto held = [](float duration, float legs, float pitch, float neck) {
    Clip c;
    c.duration = duration;
    c.Pose("leg_front_01", {{0, legs}});
    c.Pose("leg_front_02", {{0, legs + 8}});
    c.Pose("leg_back_01", {{0, -legs}});
    c.Pose("leg_back_02", {{0, -legs - 8}});
    c.Pose("body", {{0, pitch}});
    c.Pose("neck", {{0, neck}});
    c.Rotate("tail", {-20, 6, 0, 1});
    c.Rotate("mane", {6, 4, 0, 2});
    return c;
  };
  {
    Clip rising = held(0.4f, 45, 14, -8);
    rising.Beat(2, 34);
    clips["jump_rising"] = rising;
  }
  {
    Clip riseToIdle = jumpPose(0.25f, 30, 4, -4);
    riseToIdle.Beat(1, 26);
    clips["jump_riseToIdle"] = riseToIdle;
  }
  {
    Clip hover = held(0.8f, 30, 4, -4);
    hover.Beat(1, 24);
    clips["jump_idle"] = hover;
  }
  {
    Clip toFall = jumpPose(0.25f, 15, -10, 6);
    toFall.Glide(20);
    clips["jump_idleToFall"] = toFall;
  }
  {
    Clip fall = held(0.5f, 15, -10, 6);
    fall.Glide(22);
    clips["jump_falling"] = fall;
  }
  // Landings: touch down and give at the knees, then into the next loop's pose.
  auto landing = [](float end) {
    Clip c;
    c.duration = 0.3f;
    // Written out by hand because Move makes only waves, and this is a single dip: 10 down at 0.1
    // seconds and back up at 0.3.
    c.bones["body"]["translate"] = Arr({Obj({Member("time", "0"), Member("x", "0"), Member("y", "0")}),
                                        Obj({Member("time", "0.1"), Member("x", "0"), Member("y", "-10")}),
                                        Obj({Member("time", "0.3"), Member("x", "0"), Member("y", "0")})});
    // The legs start close to the fall pose, reverse on touching down, and finish at plus or minus
    // the given angle. Diagonal legs finish alike: for 20, leg_front_01 and leg_back_02 end at 20,
    // the other two at -20.
    c.Pose("leg_front_01", {{0, 15}, {0.1f, -10}, {0.3f, end}});
    c.Pose("leg_front_02", {{0, 20}, {0.1f, -6}, {0.3f, -end}});
    c.Pose("leg_back_01", {{0, -15}, {0.1f, 10}, {0.3f, -end}});
    c.Pose("leg_back_02", {{0, -20}, {0.1f, 6}, {0.3f, end}});
    c.Pose("neck", {{0, 6}, {0.1f, 12}, {0.3f, 0}});
    c.Pose("tail", {{0, -20}, {0.3f, -6}});
    c.Pose("rider", {{0, 0}, {0.1f, -4}, {0.3f, 0}});
    return c;
  };
  clips["jump_landing"] = landing(10);  // into the walk
  clips["jump_landingToCanter"] = landing(20);
  clips["jump_landingToGallop"] = landing(30);
  {
    // An end angle of 0 leaves the legs straight. The neck is then posed again to finish at 10
    // instead of 0.
    Clip toHit = landing(0);
    toHit.Pose("neck", {{0, 6}, {0.1f, 20}, {0.3f, 10}});
    clips["jump_landingToHit"] = toHit;
  }
  {
    Clip eat;  // head down to the food, chewing
    eat.duration = 2;
    // Down by 0.4 seconds, small nods between -44 and -50 for chewing, then back to 0 at the end
    // so that the clip can repeat.
    eat.Pose("neck", {{0, 0}, {0.4f, -48}, {0.7f, -44}, {1.0f, -50}, {1.3f, -44}, {1.6f, -46}, {2.0f, 0}});
    eat.Pose("body", {{0, 0}, {0.4f, -4}, {1.6f, -4}, {2.0f, 0}});
    eat.Rotate("tail", {-4, 8, 0, 3});
    eat.Rotate("ear", {0, 10, 0, 4});
    clips["stable_eating"] = eat;
  }
  {
    Clip excited;  // happy hops and flaps
    excited.duration = 1.6f;
    // Base and amplitude are both 4, so the height runs from 0 to 8 and the hops never sink below
    // standing height.
    excited.Move("body", {0, 0, 0, 1}, {4, 4, 0, 2});
    excited.Rotate("neck", {6, 8, 0, 2});
    excited.Rotate("tail", {-14, 14, 0, 4});
    excited.Rotate("ear", {0, 12, 0, 4});
    excited.Rotate("leg_front_01", {8, 10, 0, 2});
    excited.Rotate("leg_front_02", {8, 10, 0.1f, 2});
    excited.Beat(2, 30);
    clips["stable_excited"] = excited;
  }
  return clips;
}

}  // namespace

void GenerateCreature(Output& out) {
  Pieces pieces;
  PaintPieces(pieces);
  pieces.Trim();
  constexpr int kAtlasWidth = 1024;
  const int atlasHeight = Pack(pieces, kAtlasWidth);
  const std::string texture = "Art/Creature/gfx/creature_atlas";
  Canvas atlas(kAtlasWidth, atlasHeight);
  for (auto& piece : pieces.List()) atlas.Blit(*piece->canvas, piece->atlasX, piece->atlasY);
  out.Canvas(texture, atlas);

  // Materials: each colouring kind has its mask in the atlas's layout.
  const std::vector<std::pair<std::string, Colouring>> colourings = {
      {"_default", Colouring::Default}, {"_horizontal", Colouring::Horizontal}, {"_vertical", Colouring::Vertical},
      {"_rainbow", Colouring::Rainbow}, {"_rainbowTips", Colouring::RainbowTips}};
  // Each mask is as large as the atlas, so a change in the atlas's size or layout changes all five
  // with it.
  for (const auto& [variant, kind] : colourings)
    out.Picture(texture + "_mask" + variant, *MaskAtlas(pieces, kAtlasWidth, atlasHeight, kind));
  const std::string materials = "Art/Creature/materials/";
  // Each kind gets a material for each of the five colourings and one plain name, 48 in all. They
  // differ only in name and mask, and all rely on the shared atlas layout.
  for (const char* kind : {"tattoo", "mane", "tail", "horn", "wings", "headJewellery", "ankleJewellery", "body"}) {
    for (const auto& [variant, colouring] : colourings)
      WriteMaterial(out, materials + "creature_" + kind + variant + "_mat", texture + "_mask" + variant);
    // A configuration outside the known ones names the material without a variant.
    WriteMaterial(out, materials + "creature_" + kind + "_mat", texture + "_mask_default");
  }
  WriteMaterial(out, materials + "rider_hair_default_mat", texture + "_mask_default");
  WriteMaterial(out, materials + "rider_body_default_mat", texture + "_mask_default");
  // The rider's wings have these four variants only; a further one must be added to this list to
  // get a material.
  for (const char* variant : {"_default", "_horizontal", "_rainbow", "_rainbowTips"})
    WriteMaterial(out, materials + "rider_wings" + std::string(variant) + "_mat", texture + "_mask" + variant);

  // Bones: x right, y up, the root on the ground under the creature.
  struct Bone {
    const char* name;
    // Null for the root, which then gets no parent entry. Positions are relative to the parent.
    const char* parent;
    float x, y, rotation;
  };
  // Parents come before their children, an order to keep when adding bones. The hips are 110 - 20
  // = 90 above the ground and the leg picture has its hoof 94 - 3 = 91 below its joint, so the
  // creature stands about on the root; changing the leg's length means changing the body's height.
  const std::vector<Bone> bones = {
      {"root", nullptr, 0, 0, 0},          {"body", "root", 0, 110, 0},
      {"neck", "body", 62, 22, -22},         {"head", "neck", 42, 80, 0},
      {"ear", "head", -10, 24, 12},        {"mane", "neck", 0, 0, 0},
      {"tail", "body", -88, 24, 0},        {"leg_front_01", "body", 56, -20, 0},
      {"leg_front_02", "body", 44, -20, 0}, {"leg_back_01", "body", -52, -20, 0},
      {"leg_back_02", "body", -64, -20, 0}, {"wing_01", "body", 24, 34, 18},
      {"wing_02", "body", 36, 30, 18},      {"rider", "body", -4, 42, 0},
      {"rider_head", "rider", 2, 60, 0},   {"rider_arm_back", "rider", 8, 52, 40},
      {"rider_arm_front", "rider", 2, 50, 55}};
  std::vector<std::string> boneJson;
  for (const Bone& b : bones) {
    std::vector<std::string> m = {Member("name", Str(b.name))};
    if (b.parent) m.push_back(Member("parent", Str(b.parent)));
    if (b.x != 0) m.push_back(Member("x", Num(b.x)));
    if (b.y != 0) m.push_back(Member("y", Num(b.y)));
    if (b.rotation != 0) m.push_back(Member("rotation", Num(b.rotation)));
    boneJson.push_back("    " + Obj(m));
  }

  // Slots in draw order (the far side first); far legs and wing a shade darker.
  struct SlotDef {
    const char* name;
    const char* bone;
    // A tint for the whole slot, or null to leave the entry out.
    const char* color;
  };
  // A later slot is drawn over an earlier one, so the position in this list matters as much as the
  // names. The head hangs on the neck bone because its picture includes the neck.
  const std::vector<SlotDef> slots = {
      {"wing_01", "wing_01", "c9c6dbff"},
      {"leg_back_02", "leg_back_02", "d4d1e0ff"},
      {"leg_back_02_ankleJewellery", "leg_back_02", "d4d1e0ff"},
      {"leg_front_02", "leg_front_02", "d4d1e0ff"},
      {"leg_front_02_ankleJewellery", "leg_front_02", "d4d1e0ff"},
      {"tail", "tail", nullptr},
      {"body", "body", nullptr},
      {"tattoo", "body", nullptr},
      {"leg_back_01", "leg_back_01", nullptr},
      {"leg_back_01_ankleJewellery", "leg_back_01", nullptr},
      {"leg_front_01", "leg_front_01", nullptr},
      {"leg_front_01_ankleJewellery", "leg_front_01", nullptr},
      {"head", "neck", nullptr},
      {"ear", "ear", nullptr},
      {"horn", "head", nullptr},
      {"headJewellery", "head", nullptr},
      {"mane", "mane", nullptr},
      {"wing_02", "wing_02", nullptr},
      {"rider_wings", "rider", nullptr},
      {"rider_back_arm", "rider_arm_back", "d4d1e0ff"},
      {"rider_legs", "rider", nullptr},
      {"rider_upperBody", "rider", nullptr},
      {"rider_head", "rider_head", nullptr},
      {"riderHair", "rider_head", nullptr},
      {"rider_front_arm", "rider_arm_front", nullptr}};
  std::vector<std::string> slotJson;
  for (const SlotDef& s : slots) {
    std::vector<std::string> m = {Member("name", Str(s.name)), Member("bone", Str(s.bone))};
    if (s.color) m.push_back(Member("color", Str(s.color)));
    // Each slot asks for an attachment with its own name, the same key SkinJson writes, so a
    // change of skin needs no change here.
    m.push_back(Member("attachment", Str(s.name)));
    slotJson.push_back("    " + Obj(m));
  }

  // Skins, named as the appearance catalogue names them.
  const std::vector<Attach> bodyParts = {
      {"body", "body"},
      {"head", "head"},
      {"ear", "ear"},
      {"leg_front_01", "leg"},
      {"leg_front_02", "leg"},
      {"leg_back_01", "leg"},
      {"leg_back_02", "leg"}};
  std::vector<std::string> skins;
  auto skin = [&](const std::string& name, const std::vector<Attach>& attachments) {
    skins.push_back(SkinJson(pieces, name, attachments, texture));
  };
  // The bare creature shows before any part skin is chosen.
  skin("default", bodyParts);
  skin("body", bodyParts);
  // The first name goes into the skin's name and the second into the picture's, so the two could
  // differ, though they match here.
  const char* realms[][2] = {{"land", "land"}, {"air", "air"}, {"water", "water"}};
  for (auto& realm : realms)
    for (int i = 1; i <= 3; ++i)
      skin(std::string("tattoos/tattoo_") + realm[0] + "_" + Nn(i),
           {{"tattoo", std::string("tattoo_") + realm[1] + "_" + Nn(i), -44, 8}});
  for (int i = 1; i <= 10; ++i) skin("manes/mane_" + Nn(i), {{"mane", "mane_" + Nn(i)}});
  for (int i = 1; i <= 10; ++i) skin("tails/tail_" + Nn(i), {{"tail", "tail_" + Nn(i)}});
  // The horn sits ahead of and above the head bone and is tilted 30 degrees forward; the picture
  // itself is painted almost upright.
  for (int i = 1; i <= 3; ++i) skin("horns/horn_" + Nn(i), {{"horn", "horn_" + Nn(i), 8, 26, -30}});
  for (int i = 1; i <= 5; ++i)
    // Grand wings that rise over the rider.
    skin("wings/wings_" + Nn(i), {{"wing_01", "wings_" + Nn(i), 0, 0, 0, 1.5f}, {"wing_02", "wings_" + Nn(i), 0, 0, 0, 1.5f}});
  for (int i = 1; i <= 5; ++i)
    skin("headJewellery/headJewellery_" + Nn(i), {{"headJewellery", "headJewellery_" + Nn(i), -8, 26, 16}});
  const char* ankles[] = {"leg_front_01_ankleJewellery", "leg_front_02_ankleJewellery", "leg_back_01_ankleJewellery",
                          "leg_back_02_ankleJewellery"};
  for (int i = 1; i <= 3; ++i) {
    std::vector<Attach> a;
    // The offset is measured from the hip, as the slot hangs on the leg bone: 66 below the joint
    // at y = 94 is y = 28 in the leg picture, just above the hoof's top at 19. It then swings with
    // the leg.
    for (const char* slot : ankles) a.push_back({slot, "ankleJewellery_" + Nn(i), 0, -66});
    skin("ankleJewellery/ankleJewellery_" + Nn(i), a);
  }
  // Empty part skins give their slots nothing.
  for (const char* empty : {"ankleJewellery_empty", "headJewellery/headJewellery_empty", "wings/wings_empty",
                            "horns/horn_empty", "tattoos/tattoo_empty", "rider/riderBody_empty",
                            "rider/riderWings_empty", "rider/riderHair_empty"})
    skin(empty, {});
  for (int i = 1; i <= 3; ++i) skin("rider/riderHair_" + Nn(i), {{"riderHair", "riderHair_" + Nn(i), 2, 10}});
  // Both arms use one picture; the bones' own turns of 40 and 55 degrees and the darker far slot
  // set them apart.
  skin("rider/riderBody", {{"rider_back_arm", "rider_arm"},
                           {"rider_front_arm", "rider_arm"},
                           {"rider_head", "rider_head"},
                           {"rider_legs", "rider_legs", 6, 10},
                           {"rider_upperBody", "rider_upperBody"}});
  skin("rider/riderWings", {{"rider_wings", "rider_wings", -8, 44}});

  std::vector<std::string> clipJson;
  for (const auto& [name, clip] : Clips()) clipJson.push_back("    " + Member(name, clip.Json()));

  std::string json = "{\n  \"_generator\": \"lumora_artgen\",\n  \"format\": 1,\n  \"pixelsPerUnit\": 100,\n"
                     "  \"defaultMix\": 0.1,\n";
  // The sections are joined as text, each ending in a comma except the last, so a new section has
  // to go before the animations or take over their ending.
  json += "  \"bones\": " + Join(boneJson, "[\n", "\n  ]", ",\n") + ",\n";
  json += "  \"slots\": " + Join(slotJson, "[\n", "\n  ]", ",\n") + ",\n";
  json += "  \"skins\": " + Join(skins, "[\n", "\n  ]", ",\n") + ",\n";
  // Declares the event that Clip::Json writes for wing beats; the two names must stay the same.
  json += "  \"events\": [ { \"name\": \"flapping\" } ],\n";
  json += "  \"animations\": " + Join(clipJson, "{\n", "\n  }", ",\n") + "\n}\n";
  out.Text("Skeletons/creature.json", json);
}

}  // namespace artgen
