// The avatar: an elf seen from the front, nine kinds of part, each style a
// picture of the same size in the same frame, so the parts stack into one
// figure wherever the scene puts them. Parts the catalogue gives a mask get
// their own; the others take the tint pattern of their material.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"

namespace artgen {
namespace {

// Size of the shared part frame. The coordinates in the painters below are units of this frame
// with y pointing up, so the feet sit near y = 22 and the head near y = 282. At a view scale of 4
// the same numbers fill a 1152 x 1536 picture.
constexpr int kW = 288, kH = 384;
constexpr float kPi = 3.14159265358979f;
const engine::Color kLine = Hex(0x3d2f56);
// Tinted areas are painted white because ApplyTints multiplies: white times a tint is exactly the
// tint, while a darker fill would dull it.
const engine::Color kLight = Hex(0xffffff);
const engine::Color kInk = Hex(0x2a1c3e);
// Face, eyes, hair and head jewellery are placed relative to this point. Body, dress, neck
// jewellery and wings use absolute numbers, so moving the head alone pulls it off the neck at
// (144, 226).
const P kHead{144, 282};

// Paint order matters here: the foot boxes go over the leg ends, the hands over the arm ends. Left
// and right mirror about x = 144, so 98 pairs with 190 and 72 with 216.
void Body(Canvas& c) {
  // Legs, arms and neck: the face and dress cover the rest.
  for (float x : {126.f, 162.f}) c.Outlined(Capsule({x, 120}, {x, 34}, 11, 9), kLight, Tint::First, kLine);
  // The offset pushes each foot 4 units outward from its own centre: 124 becomes 120 and 164
  // becomes 168.
  for (float x : {124.f, 164.f}) c.Outlined(RoundBox({x + (x < 144 ? -4.f : 4.f), 22}, 15, 9, 7), Hex(0x7a5a9e), Tint::None, kLine);
  c.Outlined(Capsule({98, 208}, {72, 132}, 10, 8), kLight, Tint::First, kLine);
  c.Outlined(Capsule({190, 208}, {216, 132}, 10, 8), kLight, Tint::First, kLine);
  for (float x : {70.f, 218.f}) c.Outlined(Circle({x, 126}, 10), kLight, Tint::First, kLine);
  c.Outlined(RoundBox({144, 226}, 12, 16, 6), kLight, Tint::First, kLine);
}

// Higher styles are narrower and taller: style 0 has radii 50 x 54, style 2 has 44 x 58. Ears
// follow rx so they stay attached, but the cheeks and mouth keep fixed offsets.
void Face(Canvas& c, int style) {
  const float rx = 50.f - style * 3.f, ry = 54.f + style * 2.f;
  // The ears come before the head ellipse, which then covers their inner corners and leaves no
  // seam line.
  for (float side : {-1.f, 1.f})  // pointed elf ears
    c.Outlined(Polygon({{kHead.x + side * (rx - 6), kHead.y + 10}, {kHead.x + side * (rx + 26), kHead.y + 30},
                        {kHead.x + side * (rx - 4), kHead.y - 14}}),
               kLight, Tint::First, kLine, 3, 0.05f);
  c.Outlined(Ellipse(kHead, rx, ry), kLight, Tint::First, kLine, 3, 0.08f);
  for (float side : {-1.f, 1.f}) c.Fill(*Ellipse({kHead.x + side * 30, kHead.y - 20}, 10, 6), Hex(0xff8fb1, 0.5f));
  // A smile made from two ellipses: the cut sits 6 units higher and is 2 units wider on each side,
  // so what remains is a crescent 6 units thick in the middle and tapering to its ends.
  c.Fill(*Subtract(Ellipse({kHead.x, kHead.y - 26}, 14, 10), Ellipse({kHead.x, kHead.y - 20}, 16, 10)), kInk);
  c.Fill(*Ellipse({kHead.x, kHead.y - 6}, 3, 2), Hex(0xd89a8a));
}

// Each eye is layered from back to front: a dark rim 2.5 units wider than the white, the white,
// the iris, the pupil and a highlight. The base radius grows from 11 to 13 over the three styles.
// White and pupil carry no tint, so with the mask applied they keep their colours while the iris
// changes.
void Eyes(Canvas& c, int style) {
  for (float side : {-1.f, 1.f}) {
    const P at{kHead.x + side * 21, kHead.y + 4};
    const float r = 11.f + style;
    c.Fill(*Ellipse(at, r + 2.5f, r * 1.25f + 2.5f), kLine);
    c.Fill(*Ellipse(at, r, r * 1.25f), kLight);
    c.Fill(*Ellipse({at.x, at.y - 2}, r * 0.7f, r * 0.95f), kLight, Tint::First);  // iris
    c.Fill(*Ellipse({at.x, at.y - 3}, r * 0.36f, r * 0.5f), kInk);
    c.Fill(*Circle({at.x + r * 0.3f, at.y + r * 0.35f}, r * 0.22f), kLight);
    // Multiplying the angle by side mirrors the tilt, so the outer end of the lash rises on both
    // eyes.
    if (style == 1) c.Fill(*RoundBox({at.x + side * 8, at.y + r * 1.3f + 4}, 5, 2, 1, side * 30), kLine);  // lashes
    if (style == 2) c.Fill(*Star({at.x - r * 0.3f, at.y - r * 0.5f}, 3.5f, 1.5f, 4), kLight, Tint::Second);  // sparkle
  }
}

// Flare cycles every five styles and length every three, so the ten styles all differ in cut.
// Style 7, for example, gets flare 50 + 2 * 8 = 66 and length 80 - 1 * 14 = 66.
void Dress(Canvas& c, int style) {
  const float flare = 50.f + (style % 5) * 8.f, length = 80.f - (style % 3) * 14.f;
  auto top = RoundBox({144, 184}, 34, 30, 14);
  auto skirt = Polygon({{110, 164}, {178, 164}, {144 + flare, 164 - length}, {144 - flare, 164 - length}});
  // Growing the skirt by 4 rounds its sharp corners; the union comes before the outline so that no
  // line is drawn where top and skirt meet.
  auto dress = Union({top, Grow(skirt, 4)});
  c.Outlined(dress, kLight, Tint::First, kLine);
  // The hem band is a box far wider than any skirt, trimmed to the dress. The inset of 2 keeps it
  // off the outline, and its half height is 8, 11 or 14 depending on style % 3.
  c.Fill(*Intersect(Grow(dress, -2), RoundBox({144, 164 - length + 8}, 120, 8 + style % 3 * 3, 2)), kLight, Tint::Second);
  c.Fill(*Intersect(Grow(dress, -2), RoundBox({144, 160}, 40, 5, 2)), kLight, Tint::Third);  // belt
  if (style >= 5)
    for (int i = 0; i < 3; ++i) c.Fill(*Star({124.f + i * 20, 130}, 7, 3, 5), kLight, Tint::Third);
  if (style % 2) c.Fill(*Intersect(Grow(dress, -2), Ellipse({144, 212}, 18, 8)), kLight, Tint::Second);  // collar
}

// Styles 5 to 9 repeat the five cuts of 0 to 4 with an extra tuft on top. The opening for the face
// ends at y = 260 + 44 = 304, while the head of face style 0 reaches 336, so the hair covers
// roughly the top 32 units of the forehead. Parts are joined before cutting, so the opening also
// clears side locks that reach into it.
void Hair(Canvas& c, int style) {
  std::vector<ShapePtr> parts = {Ellipse({kHead.x, kHead.y + 26}, 60, 46)};
  switch (style % 5) {
    case 0: parts.push_back(Ellipse({kHead.x, kHead.y - 4}, 62, 40)); break;  // bob
    case 1: for (float s : {-1.f, 1.f}) parts.push_back(Capsule({kHead.x + s * 52, kHead.y}, {kHead.x + s * 60, kHead.y - 130}, 18, 14)); break;  // long
    case 2: for (float s : {-1.f, 1.f}) parts.push_back(Circle({kHead.x + s * 62, kHead.y + 40}, 24)); break;  // buns
    case 3: parts.push_back(Capsule({kHead.x + 40, kHead.y + 50}, {kHead.x + 90, kHead.y - 60}, 20, 12)); break;  // side pony
    // Seven circles 20 units apart, every second one 10 higher. With a radius of 18 the neighbours
    // overlap and read as one bumpy mass.
    default: for (int i = 0; i < 7; ++i) parts.push_back(Circle({kHead.x - 60 + i * 20.f, kHead.y + 40 + (i % 2) * 10.f}, 18)); break;  // curls
  }
  if (style >= 5) parts.push_back(Capsule({kHead.x, kHead.y + 60}, {kHead.x - 30, kHead.y + 84}, 14, 8));  // quiff
  // The face stays free under a fringe.
  auto hair = Subtract(Union(parts), Ellipse({kHead.x, kHead.y - 22}, 44, 44));
  c.Outlined(hair, kLight, Tint::First, kLine);
  c.Fill(*Intersect(Grow(hair, -3), Ellipse({kHead.x - 20, kHead.y + 56}, 26, 10, 20)), kLight, Tint::Second);
  c.Fill(*Intersect(Grow(hair, -3), Circle({kHead.x + 46, kHead.y + 40}, 10)), kLight, Tint::Third);
}

// The anchor lies at y = 340, just above the top of the tallest-drawn default head at 336, so the
// ornaments rest on the hairline rather than the face.
void HeadJewellery(Canvas& c, int style) {
  const P at{kHead.x, kHead.y + 58};
  switch (style) {
    // Joining the band and the triangle first gives one line round the whole silhouette.
    case 0: c.Outlined(Union({RoundBox(at, 40, 6, 3), Polygon({{at.x - 20, at.y}, {at.x, at.y + 30}, {at.x + 20, at.y}})}), kLight, Tint::First, kLine); break;
    case 1: for (int i = 0; i < 5; ++i) c.Outlined(Circle({at.x - 40 + i * 20.f, at.y - (i % 2) * 6.f}, 10), kLight, i % 2 ? Tint::Second : Tint::First, kLine); break;
    case 2: c.Outlined(Union({Polygon({{at.x + 30, at.y}, {at.x + 4, at.y + 18}, {at.x + 4, at.y - 18}}), Polygon({{at.x + 30, at.y}, {at.x + 56, at.y + 18}, {at.x + 56, at.y - 18}})}), kLight, Tint::First, kLine); break;
    case 3: c.Outlined(Star({at.x + 36, at.y - 6}, 22, 10, 5), kLight, Tint::First, kLine); break;
    default: c.Outlined(Polygon({{at.x - 40, at.y - 6}, {at.x + 40, at.y - 6}, {at.x + 46, at.y + 34}, {at.x + 22, at.y + 14}, {at.x, at.y + 40}, {at.x - 22, at.y + 14}, {at.x - 46, at.y + 34}}), kLight, Tint::First, kLine); break;
  }
  c.Fill(*Circle({at.x, at.y + 2}, 6), kLight, Tint::Third);
}

// The chain is a crescent: the cut ellipse is shifted 4 units up and reaches past the outer one at
// the top, which leaves the loop open there and 6 units thick at its lowest point, y = 200. The
// pendants are centred near y = 198 so that they hang from that point.
void NeckJewellery(Canvas& c, int style) {
  const P at{144, 212};
  auto chain = Subtract(Ellipse({at.x, at.y + 6}, 28, 18), Ellipse({at.x, at.y + 10}, 24, 16));
  c.Fill(*Grow(chain, 1.5f), kLine);
  c.Fill(*chain, kLight, Tint::First);
  ShapePtr pendant;
  switch (style) {
    case 0: pendant = Heart({at.x, at.y - 14}, 22); break;
    case 1: pendant = Star({at.x, at.y - 14}, 13, 6, 5); break;
    case 2: pendant = Circle({at.x, at.y - 14}, 9); break;
    case 3: pendant = Polygon({{at.x, at.y - 2}, {at.x + 10, at.y - 14}, {at.x, at.y - 28}, {at.x - 10, at.y - 14}}); break;
    default: pendant = Ellipse({at.x, at.y - 16}, 8, 12); break;
  }
  c.Outlined(pendant, kLight, Tint::Second, kLine, 2.5f);
  c.Fill(*Circle({at.x, at.y - 14}, 3), kLight, Tint::Third);
}

// The bands use the same x values as the legs in Body and must move with them. The half width of
// 13 clears the leg, whose radius is about 9 at this height; the half height goes 4, 5, 6 with the
// style.
void AnkleJewellery(Canvas& c, int style) {
  for (float x : {126.f, 162.f}) {
    c.Outlined(RoundBox({x, 40}, 13, 4 + style, 3), kLight, Tint::First, kLine, 2.5f);
    c.Fill(*Circle({x, 40}, 3.5f), kLight, style == 1 ? Tint::Third : Tint::Second);
  }
}

// Both wings come from one description: side flips the x offsets and the rotation angles together,
// and leaving side off either one would break the symmetry.
void Wings(Canvas& c, int style) {
  for (float side : {-1.f, 1.f}) {
    std::vector<ShapePtr> parts;
    const P root{144 + side * 20, 190};
    switch (style) {
      case 0: parts = {Ellipse({144 + side * 80, 236}, 60, 40, side * 30), Ellipse({144 + side * 64, 156}, 40, 26, -side * 20)}; break;
      // Four feathers fan out from the root, each tip 18 units further out and 36 lower than the
      // last. The lowest ends at x = 144 + 124 + 14 = 282 before its outline, close to the frame
      // edge at 288, so longer feathers would be clipped.
      case 1: for (int i = 0; i < 4; ++i) parts.push_back(Capsule(root, {144 + side * (70 + i * 18.f), 280 - i * 36.f}, 10, 14)); break;
      case 2: parts = {Polygon({root, {144 + side * 130, 290}, {144 + side * 110, 150}})}; break;
      case 3: parts = {Ellipse({144 + side * 72, 220}, 54, 70, side * 20)}; break;
      default: parts = {Ellipse({144 + side * 70, 250}, 46, 30, side * 40), Ellipse({144 + side * 74, 170}, 44, 22, -side * 30), Ellipse({144 + side * 60, 130}, 24, 14, -side * 40)}; break;
    }
    auto wing = Union(parts);
    c.Outlined(wing, Hex(0xffffff, 0.92f), Tint::First, kLine);
    c.Fill(*Intersect(Grow(wing, -3), Circle({144 + side * 110, 250}, 34)), kLight, Tint::Second);
    c.Fill(*Intersect(Grow(wing, -3), Circle({144 + side * 60, 190}, 20)), kLight, Tint::Third);
  }
}

// A tint pattern over the whole picture, for materials whose parts have no
// mask of their own: the same pattern fits every style of the part.
std::shared_ptr<engine::Texture2D> PatternMask(int kind) {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Dividing by size minus one makes both fractions reach exactly 0 and 1 at the borders; v =
      // 0 is the bottom row.
      const float u = static_cast<float>(x) / (kW - 1), v = static_cast<float>(y) / (kH - 1);
      // The channels are the weights of the three tints. Kind 0 keeps this value, which gives the
      // whole part the first tint.
      engine::Color m{1, 0, 0, 1};
      if (kind == 1) m = {1 - u, u, 0, 1};
      if (kind == 2) m = {v, 1 - v, 0, 1};
      if (kind == 3) {
        // Six bands, the three tints twice from the bottom up: v = 0.4 gives 2.4, cut to 2, the
        // third tint.
        const int band = static_cast<int>(v * 6) % 3;
        m = {band == 0 ? 1.f : 0.f, band == 1 ? 1.f : 0.f, band == 2 ? 1.f : 0.f, 1};
      }
      if (kind == 4) {
        // Here t is 0 from v = 0.35 upward and 1 at the bottom. The weights pass from first
        // through second to third and always add up to 1: t = 0.25 gives half first and half
        // second, t = 0.5 pure second, t = 1 pure third.
        const float t = std::max(0.f, (0.35f - v) / 0.35f);  // the lowest third: the tips of hair
        m = t < 0.5f ? engine::Color{1 - 2 * t, 2 * t, 0, 1} : engine::Color{0, 2 - 2 * t, 2 * t - 1, 1};
      }
      c.SetMaskPixel(x, y, m);
    }
  return c.Mask();
}

// The portrait shown before a player has one of their own: the starting
// look on a soft round backdrop. `view` places the figure on the picture.
Canvas Portrait(int w, int h, float scale, float originX, float originY) {
  Canvas portrait(w, h);
  portrait.SetView(scale, originX, originY);
  portrait.Fill(*Circle({144, 220}, 190), Hex(0xeadcff));
  portrait.Fill(*Circle({144, 220}, 150), Hex(0xf5eeff));
  struct Layer {
    void (*paint)(Canvas&, int);
    int style;
    bool masked;
    std::uint32_t c1, c2, c3;
  };
  // The order is the stacking order, back to front: wings behind the body, hair over face and
  // eyes. Body is wrapped in a lambda because it takes no style.
  const Layer layers[] = {
      {Wings, 0, true, 0x83B8E4, 0xF496B2, 0xFFFFFF},
      {[](Canvas& c, int) { Body(c); }, 0, false, 0xF0C8AB, 0, 0},
      {Dress, 2, true, 0xBF98EB, 0xF496B2, 0xFFC709},
      {NeckJewellery, 0, true, 0xFFC709, 0xE40386, 0xFFFFFF},
      {Face, 0, false, 0xF0C8AB, 0, 0},
      {Eyes, 0, true, 0x4A1B94, 0x70CCD9, 0},
      {Hair, 0, false, 0xB38D5D, 0, 0},
  };
  // Each layer gets its own transparent canvas, since ApplyTints recolours a whole canvas and
  // would otherwise tint the layers already placed. All share the same view, which keeps them
  // aligned.
  for (const Layer& layer : layers) {
    Canvas part(w, h);
    part.SetView(scale, originX, originY);
    layer.paint(part, layer.style);
    // Unmasked layers take c1 everywhere, which is why their other two colours can stay 0.
    part.ApplyTints(Hex(layer.c1), Hex(layer.c2), Hex(layer.c3), !layer.masked);
    portrait.Over(part);
  }
  return portrait;
}

}  // namespace

void GenerateAvatar(Output& out) {
  // Full (1152 x 1536, the whole figure) and thumbnail (256 x 256, the head).
  out.Canvas("Art/Avatar/portraits/default_full", Portrait(1152, 1536, 4.f, 0.f, 0.f));
  // At scale 1.7 the 256 pixels span about 150.6 units, so this origin shows x from 68.7 to 219.3
  // and centres the picture on x = 144.
  out.Canvas("Art/Avatar/portraits/default_thumb", Portrait(256, 256, 1.7f, 68.7f, 214.7f));
  const std::string base = "Art/Avatar/gfx/base/", mask = "Art/Avatar/gfx/mask/";
  struct Kind {
    const char* name;   // picture name piece
    const char* material;
    int count;
    bool masked;
    void (*paint)(Canvas&, int);
  };
  // The count has to agree with the styles its painter tells apart. The picture and material names
  // are separate because they can differ, as with head and face.
  const Kind kinds[] = {
      {"body", "body", 1, false, [](Canvas& c, int) { Body(c); }},
      {"head", "face", 3, false, Face},
      {"eyes", "eyes", 3, true, Eyes},
      {"dress", "dress", 10, true, Dress},
      {"hair", "hair", 10, false, Hair},
      {"headJewellery", "headJewellery", 5, true, HeadJewellery},
      {"neckJewellery", "neckJewellery", 5, true, NeckJewellery},
      {"ankleJewellery", "ankleJewellery", 3, false, AnkleJewellery},
      {"wings", "wings", 5, true, Wings},
  };
  // The position in this list is the kind passed to PatternMask, so the two must keep the same
  // order.
  const char* variants[] = {"_default", "_horizontal", "_vertical", "_rainbow", "_rainbowTips"};
  for (int v = 0; v < 5; ++v) out.Picture(mask + "pattern" + variants[v], *PatternMask(v));
  for (const Kind& k : kinds) {
    for (int i = 1; i <= k.count; ++i) {
      Canvas c(kW, kH);
      // File numbers start at 1 and styles at 0: avatar_hair_01 holds style 0.
      k.paint(c, i - 1);
      const std::string name = std::string("avatar_") + k.name + "_" + Nn(i);
      out.Canvas(base + name, c, k.masked ? mask + name + "_mask" : std::string());
    }
    for (int v = 0; v < 5; ++v)
      WriteMaterial(out, std::string("Art/Avatar/materials/avatar_") + k.material + variants[v] + "_mat",
                    mask + "pattern" + variants[v]);
    // The name without a variant points at the same mask as the _default one, so each kind ends up
    // with six materials.
    WriteMaterial(out, std::string("Art/Avatar/materials/avatar_") + k.material + "_mat", mask + "pattern_default");
  }
}

}  // namespace artgen
