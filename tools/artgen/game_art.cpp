// Pictures of the ride, the map and the screens: flat, friendly shapes with
// distinct silhouettes and colours. Paths are listed in docs/generated_assets.md.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"

namespace artgen {
namespace {

// Turns degrees into radians for std::cos and std::sin. The shape builders take their rotation in
// degrees, so the petal code keeps both forms of one angle.
constexpr float kPi = 3.14159265358979f;
// Passed to each Outlined call below, and also used as a plain fill for keyholes and nail holes,
// so a change here recolours the whole set together.
const engine::Color kLine = Hex(0x3d2f56);
const engine::Color kWhite = Hex(0xffffff);

// A translucent white glint, tilted 30 degrees. Call it after the fills it should lie on, since
// drawing order alone decides what is on top. Y grows upwards on these canvases, so the glints at
// a small x and a large y sit at the upper left.
void Shine(Canvas& c, P at, float r) { c.Fill(*Ellipse(at, r, r * 0.6f, 30), Hex(0xffffff, 0.7f)); }

// Here s is half the canvas, so the centre is near (s, s). All measures, the outline included, are
// fractions of the size: at 96 the line is about 3.4 wide, at 64 about 2.3, and the pickup and the
// screen icon keep the same look.
Canvas StarPicture(int size, engine::Color fill) {
  Canvas c(size, size);
  const float s = size / 2.f;
  c.Outlined(Grow(Star({s, s * 0.96f}, s * 0.8f, s * 0.4f, 5), s * 0.05f), fill, Tint::None, kLine, size / 28.f, 0.18f);
  Shine(c, {s * 0.8f, s * 1.22f}, s * 0.14f);
  return c;
}

Canvas GemPicture(int size, engine::Color fill) {
  Canvas c(size, size);
  // Unlike the star and the heart, the gem is laid out on a grid of 100 units and s is the scale
  // of one unit. At size 96 the upper edge at 86 lands on 82.56.
  const float s = size / 100.f;
  auto gem = Polygon({{30 * s, 86 * s}, {70 * s, 86 * s}, {92 * s, 62 * s}, {50 * s, 10 * s}, {8 * s, 62 * s}});
  c.Outlined(gem, fill, Tint::None, kLine, 3.5f * s, 0.25f);
  // A light facet at the upper left and a dark one at the lower right, both translucent so that
  // one fill colour gives three shades. Their top and bottom corners lie 2 units inside the gem's
  // own, 84 against 86 and 12 against 10.
  c.Fill(*Polygon({{30 * s, 84 * s}, {50 * s, 62 * s}, {8 * s, 62 * s}}), Hex(0xffffff, 0.35f));
  c.Fill(*Polygon({{50 * s, 62 * s}, {92 * s, 62 * s}, {50 * s, 12 * s}}), Hex(0x000000, 0.15f));
  Shine(c, {38 * s, 74 * s}, 7 * s);
  return c;
}

Canvas HeartPicture(int size, engine::Color fill) {
  Canvas c(size, size);
  const float s = size / 2.f;
  c.Outlined(Heart({s, s * 0.98f}, s * 1.55f), fill, Tint::None, kLine, size / 26.f, 0.18f);
  Shine(c, {s * 0.62f, s * 1.3f}, s * 0.14f);
  return c;
}

// A round badge with a symbol: the power-up icons.
Canvas Badge(engine::Color ring, engine::Color fill, const std::vector<ShapePtr>& symbol, engine::Color symbolColor) {
  // The symbol comes in pixels of this fixed 128 canvas, centred on (64, 64), and is not scaled.
  // It should stay within the inner disc of radius 46; the disc of 56 beneath leaves a ring 10
  // wide.
  Canvas c(128, 128);
  c.Outlined(Circle({64, 64}, 56), ring, Tint::None, kLine, 4, 0.15f);
  c.Fill(*Circle({64, 64}, 46), fill);
  // Parts are drawn in list order, each with its own outline, so a later part covers an earlier
  // one. Join shapes with Union first if no line should show between them.
  for (const ShapePtr& s : symbol) c.Outlined(s, symbolColor, Tint::None, kLine, 3, 0.1f);
  Shine(c, {42, 92}, 10);
  return c;
}

void PowerUps(Output& out) {
  const std::string dir = "Art/Course/PowerUps/";
  out.Canvas(dir + "powerup_boost", Badge(Hex(0xff9f1c), Hex(0xffe08a),
                                          {Polygon({{70, 104}, {38, 60}, {60, 60}, {52, 24}, {88, 72}, {66, 72}})},
                                          Hex(0xffc709)));
  out.Canvas(dir + "powerup_arrow", Badge(Hex(0x4a90e2), Hex(0xbfe0ff),
                                          {Polygon({{24, 56}, {66, 56}, {66, 38}, {102, 64}, {66, 90}, {66, 72}, {24, 72}})},
                                          Hex(0x2f6fd6)));
  out.Canvas(dir + "powerup_head_start", Badge(Hex(0xe4398f), Hex(0xffc2e0),
                                               {Polygon({{30, 96}, {30, 32}, {64, 64}}), Polygon({{62, 96}, {62, 32}, {96, 64}})},
                                               Hex(0xe40386)));
  // Two plates with a zigzag of two bars between them. The plates reach farthest out: the corner
  // at (94, 98) is about 45 from the centre, just inside the disc of 46.
  out.Canvas(dir + "powerup_spring", Badge(Hex(0x34b36b), Hex(0xc6f2d6),
                                           {RoundBox({64, 30}, 30, 6, 3), Capsule({40, 42}, {88, 56}, 6, 6),
                                            Capsule({88, 62}, {40, 76}, 6, 6), RoundBox({64, 92}, 30, 6, 3)},
                                           Hex(0x2ea35f)));
  // A ring from radius 16 to 34 whose lower half is cut off by a box covering y 10 to 70. What
  // remains is an arch open at the bottom, with room below y 70 for the star or gem that the
  // caller adds as a second part.
  auto magnet = [](float) {
    return std::vector<ShapePtr>{Subtract(Subtract(Circle({64, 70}, 34), Circle({64, 70}, 16)), RoundBox({64, 40}, 40, 30, 0))};
  };
  out.Canvas(dir + "powerup_magnet_star", Badge(Hex(0xffc709), Hex(0xfff1b3),
                                                {magnet(0)[0], Star({64, 38}, 18, 8, 5)}, Hex(0xd01d39)));
  out.Canvas(dir + "powerup_magnet_gem", Badge(Hex(0x70ccd9), Hex(0xd5f4f8),
                                               {magnet(0)[0], Polygon({{52, 48}, {76, 48}, {84, 38}, {64, 16}, {44, 38}})},
                                               Hex(0xd01d39)));
  out.Canvas(dir + "powerup_live", Badge(Hex(0xf496b2), Hex(0xffe3ec), {Heart({64, 62}, 64)}, Hex(0xd01d39)));
}

void Pickups(Output& out) {
  out.Canvas("Art/Course/Pickups/star", StarPicture(96, Hex(0xffc709)));
  out.Canvas("Art/Course/Pickups/gem", GemPicture(96, Hex(0xe40386)));
  Canvas c(96, 96);  // the course's collectible: a little flower
  // Neighbouring petal centres are 22 apart and the petals have radius 16, so they overlap. They
  // reach inwards to 6 from the middle, and the disc of radius 15 drawn afterwards hides that gap
  // and the crossing outlines.
  for (int i = 0; i < 6; ++i) {
    const float a = i * 60.f * kPi / 180.f;
    c.Outlined(Circle({48 + std::cos(a) * 22, 48 + std::sin(a) * 22}, 16), Hex(0xbf98eb), Tint::None, kLine, 3);
  }
  c.Outlined(Circle({48, 48}, 15), Hex(0xffc709), Tint::None, kLine, 3);
  out.Canvas("Art/Course/Pickups/collectible", c);
}

// Track pieces per course kind: ground, a floating platform, an obstacle on
// the ground and one hanging from above.
struct Realm {
  // Used as the start of the file names and also compared in Track to choose the obstacle, so
  // renaming a realm changes both.
  const char* name;
  // The surface strip takes top, which is also the base tone of the parallax layers. The body of
  // the track pieces takes ground, and the hanging obstacle takes accent.
  engine::Color top, ground, accent;
};

void Track(Output& out, const Realm& r) {
  // A prefix rather than a folder: "land" and "ground" give Art/Course/Track/land_ground.
  const std::string dir = std::string("Art/Course/Track/") + r.name + "_";
  {
    Canvas c(512, 160);
    // Box sizes are half extents, so this one runs from x -6 to 518 on a canvas 512 wide. With its
    // sides off the canvas and an outline of width 0, no upright line appears where two tiles
    // meet.
    c.Outlined(RoundBox({256, 70}, 262, 72, 8), r.ground, Tint::None, kLine, 0, 0.3f);
    c.Fill(*RoundBox({256, 140}, 262, 16, 10), r.top);
    // Scallops along the lower edge of the strip. Eight steps of 64 fill the 512 exactly: the last
    // centre is 480 and the next tile's first is 544, so the rhythm carries on over the joint.
    for (int i = 0; i < 8; ++i) c.Fill(*Circle({32.f + i * 64, 126}, 16), r.top);
    // The pebbles span x 48 to 472, so none is cut by a tile edge.
    for (int i = 0; i < 6; ++i) c.Fill(*Ellipse({60.f + i * 80, 50.f + (i % 2) * 30}, 12, 7), Hex(0x000000, 0.12f));
    out.Canvas(dir + "ground", c);
  }
  {
    Canvas c(256, 80);
    auto platform = Union({RoundBox({128, 50}, 118, 20, 18), Ellipse({128, 34}, 90, 26)});
    c.Outlined(platform, r.ground, Tint::None, kLine, 4, 0.3f);
    // The strip is wider and higher than the platform; the intersection trims it to the rounded
    // silhouette, so no colour spills past the corners.
    c.Fill(*Intersect(platform, RoundBox({128, 66}, 124, 8, 6)), r.top);
    out.Canvas(dir + "platform", c);
  }
  {
    Canvas c(128, 128);
    // Compared as std::string because == on two char pointers would compare addresses. A name
    // other than land or air falls through to the shell.
    if (std::string(r.name) == "land") {  // a rock
      c.Outlined(Polygon({{10, 6}, {118, 6}, {104, 70}, {70, 116}, {30, 90}}), Hex(0x9a8fa8), Tint::None, kLine, 4, 0.35f);
    } else if (std::string(r.name) == "air") {  // a thunder cloud
      c.Outlined(Union({Circle({40, 56}, 30), Circle({76, 72}, 38), Circle({98, 50}, 24), RoundBox({68, 40}, 50, 18, 16)}),
                 Hex(0x8c8aa8), Tint::None, kLine, 4, 0.25f);
      c.Outlined(Polygon({{64, 40}, {52, 22}, {64, 26}, {58, 8}, {80, 32}, {68, 30}}), Hex(0xffc709), Tint::None, kLine, 3);
    } else {  // a spiky shell
      c.Outlined(Star({64, 58}, 56, 30, 7), Hex(0x5a3f8a), Tint::None, kLine, 4, 0.25f);
      c.Fill(*Circle({64, 58}, 20), Hex(0x8f6ccf));
    }
    out.Canvas(dir + "obstacle", c);
  }
  {
    Canvas c(96, 192);  // hanging down from the top of the screen
    // The wide end lies exactly on the canvas top, y 192, so the piece can sit flush with the
    // screen edge. The circle turns the thin point into a knob whose lowest edge is y 18.
    auto hang = Union({Polygon({{8, 192}, {88, 192}, {48, 20}}), Circle({48, 28}, 10)});
    c.Outlined(hang, r.accent, Tint::None, kLine, 4, 0.2f);
    out.Canvas(dir + "obstacle_top", c);
  }
}

// Four parallax layers per course kind, farthest (03) to nearest (00), and
// a background; each repeats side by side.
void Parallax(Output& out, const Realm& r, int realm) {
  const std::string dir = std::string("Art/Course/Parallax/") + r.name + "_";
  {
    Canvas c(512, 288);
    // One row per realm, indexed by the realm argument: 0 land, 1 air, 2 water. The argument must
    // match the order of the list in GenerateGameArt and stay below 3.
    const engine::Color sky[][2] = {{Hex(0xc9ecff), Hex(0x7cc4f0)}, {Hex(0xffe3ec), Hex(0xa7c8ff)}, {Hex(0x9be3e8), Hex(0x3d8fd1)}};
    c.Gradient(sky[realm][0], sky[realm][1]);
    c.Fill(*Circle({420, 230}, 30), realm == 2 ? Hex(0xe8fbff, 0.6f) : Hex(0xfff3a6));
    out.Canvas(dir + "background", c);
  }
  for (int layer = 3; layer >= 0; --layer) {
    Canvas c(512, 256);
    const float depth = layer / 3.f;  // 1 far, 0 near
    // Distant layers fade towards pale blue: layer 3 is mixed by 0.7, layer 0 keeps the realm's
    // own colour.
    const engine::Color tone = Mix(r.top, Hex(0xd8e8ff), depth * 0.7f);
    std::vector<ShapePtr> shapes, trunks;
    for (int i = 0; i < 5; ++i) {
      // The shift of 37 per layer keeps shapes of different layers from lining up in columns.
      const float x = i * 128.f + layer * 37.f;
      const float wrapX = std::fmod(x, 512.f);
      // Each shape is drawn again one tile to the left and right so that the layer repeats without
      // a seam. On layer 3 a hill at x 495 with half width 140 is cut at 512; its copy at -17
      // supplies the missing part at the left edge, up to x 123.
      for (float dx : {0.f, -512.f, 512.f}) {
        const float cx = wrapX + dx;
        if (realm == 0) {  // hills and round trees
          // Farther hills are taller, so they rise above the nearer ones: layer 3 peaks at y 160,
          // layer 2 at 140.
          if (layer >= 2) shapes.push_back(Ellipse({cx, 40}, 140, 60.f + layer * 20));
          else {
            // This r is the crown's radius and hides the Realm parameter within the block. Layer 0
            // gets a crown of 30 at height 92, layer 1 one of 25 at height 82.
            const float top = 92.f - layer * 10, r = 30.f - layer * 5;
            // The trunk ends inside the crown, at y 77 on layer 0 where the crown's main circle
            // starts at 62, so no gap opens between them.
            trunks.push_back(Capsule({cx, 0}, {cx, top - r * 0.5f}, 8, 5));
            shapes.push_back(Union({Circle({cx, top}, r), Circle({cx - r * 0.7f, top - r * 0.45f}, r * 0.75f),
                                    Circle({cx + r * 0.7f, top - r * 0.4f}, r * 0.8f)}));
          }
        } else if (realm == 1) {  // clouds
          shapes.push_back(Union({Circle({cx, 70.f + layer * 30}, 40), Circle({cx + 44, 60.f + layer * 30}, 30),
                                  Circle({cx - 40, 56.f + layer * 30}, 26)}));
        } else {  // waves and sea grass
          // The two far layers are wave humps; the near ones are tapering blades that lean 10 to
          // the right, 90 high on layer 0 and 60 on layer 1.
          if (layer >= 2) shapes.push_back(Ellipse({cx, 30.f + layer * 20}, 90, 40));
          else shapes.push_back(Capsule({cx, 0}, {cx + 10, 90.f - layer * 30}, 9, 4));
        }
      }
    }
    // Trunks are kept apart for their own brown, fade with the same depth as the crowns, and go
    // first so that the crowns cover their tops. The list is empty for hills, clouds and water,
    // and the check skips the union then.
    if (!trunks.empty()) c.Fill(*Union(trunks), Mix(Hex(0x95603c), Hex(0xd8e8ff), depth * 0.7f), Tint::None, 0.1f);
    // Merging the shapes before filling gives one flat silhouette, with no separate shading where
    // neighbours or wrapped copies overlap.
    c.Fill(*Union(shapes), tone, Tint::None, 0.1f);
    out.Canvas(dir + "layer_" + Nn(layer), c);
  }
}

void Hud(Output& out) {
  out.Canvas("Art/UI/Icons/heart", HeartPicture(96, Hex(0xe83a5f)));
  out.Canvas("Art/UI/Icons/star", StarPicture(64, Hex(0xffc709)));
  out.Canvas("Art/UI/Icons/gem", GemPicture(64, Hex(0xe40386)));
  {
    Canvas c(64, 64);  // a padlock
    // A capsule whose two ends coincide is a circle, so this is a ring from y 22 to 58. The body
    // drawn next reaches up to y 41 and hides the lower part, leaving the shackle.
    c.Outlined(Subtract(Capsule({32, 40}, {32, 40}, 18, 18), Circle({32, 40}, 9)), Hex(0xbcbebe), Tint::None, kLine, 3);
    c.Outlined(RoundBox({32, 24}, 22, 17, 5), Hex(0xffc709), Tint::None, kLine, 3, 0.2f);
    c.Fill(*Circle({32, 26}, 5), kLine);
    out.Canvas("Art/UI/Icons/lock", c);
  }
  // Race icons: land (horseshoe), air (wing), water (drop).
  {
    Canvas c(64, 64);
    // The triangle has its tip at the ring's centre and widens downwards, which opens the shoe at
    // the bottom.
    c.Outlined(Subtract(Subtract(Circle({32, 34}, 24), Circle({32, 34}, 12)), Polygon({{32, 34}, {10, 0}, {54, 0}})),
               Hex(0x94cd89), Tint::None, kLine, 3);
    // Both holes are about 19 from the centre (32, 34), near the middle of the metal between
    // radius 12 and 24.
    for (float x : {14.f, 50.f}) c.Fill(*Circle({x, 40}, 2.5f), kLine);  // nail holes
    out.Canvas("Art/UI/Icons/race_land", c);
  }
  {
    Canvas c(64, 64);
    // Counts down so that the longest feather, i = 0, is drawn last and lies on top. Its angle is
    // 60 degrees and its tip lands near (29, 45); the others stand at 85 and 110 degrees and are
    // shorter.
    for (int i = 2; i >= 0; --i)  // three feathers fanned from the shoulder
      c.Outlined(Capsule({44, 16}, {44 - (30 - i * 6.f) * std::cos((60.f + i * 25) * kPi / 180), 16 + (34 - i * 6.f) * std::sin((60.f + i * 25) * kPi / 180)}, 5, 8),
                 Hex(0x83b8e4), Tint::None, kLine, 3);
    out.Canvas("Art/UI/Icons/race_air", c);
  }
  {
    Canvas c(64, 64);
    // The triangle's base is set where the circle is just as wide: at y 30 the circle spans about
    // x 15 to 49, so the outline runs into the tip without a step.
    c.Outlined(Union({Circle({32, 24}, 18), Polygon({{15, 30}, {49, 30}, {32, 60}})}), Hex(0x70ccd9), Tint::None, kLine, 3);
    out.Canvas("Art/UI/Icons/race_water", c);
  }
}

// Buttons: a rounded face with a symbol, each kind its own colour.
void Buttons(Output& out) {
  const std::string dir = "Art/UI/Buttons/";
  // Symbols are given in canvas pixels around (64, 66), the centre of the face, not around the
  // canvas centre. The face sits 8 above its shadow, which is drawn first and shows along the
  // bottom.
  auto round = [&](const std::string& name, engine::Color face, std::vector<ShapePtr> symbol) {
    Canvas c(128, 128);
    c.Fill(*Circle({64, 58}, 56), Hex(0x000000, 0.25f));
    c.Outlined(Circle({64, 66}, 54), face, Tint::None, kLine, 4, 0.25f);
    for (const ShapePtr& s : symbol) c.Outlined(s, kWhite, Tint::None, kLine, 3, 0.08f);
    Shine(c, {42, 96}, 10);
    out.Canvas(dir + name, c);
  };
  round("button_play", Hex(0x34b36b), {Polygon({{48, 36}, {48, 96}, {96, 66}})});
  round("button_back", Hex(0x4a90e2), {Polygon({{30, 66}, {62, 96}, {62, 78}, {96, 78}, {96, 54}, {62, 54}, {62, 36}})});
  round("button_close", Hex(0xd01d39), {RoundBox({64, 66}, 40, 9, 4, 45), RoundBox({64, 66}, 40, 9, 4, -45)});
  round("button_next", Hex(0xbf98eb), {Polygon({{50, 36}, {50, 96}, {90, 66}})});
  // The next arrow mirrored about x 64: 50 becomes 78 and 90 becomes 38. Change the two together.
  round("button_previous", Hex(0xbf98eb), {Polygon({{78, 36}, {78, 96}, {38, 66}})});
  round("button_yes", Hex(0x34b36b), {Capsule({38, 68}, {56, 48}, 8, 8), Capsule({56, 48}, {92, 88}, 8, 8)});
  round("button_no", Hex(0xd01d39), {RoundBox({64, 66}, 36, 8, 4, 45), RoundBox({64, 66}, 36, 8, 4, -45)});
  {
    std::vector<ShapePtr> gear;
    // Each bar passes through the centre and forms two opposite teeth, so eight bars at steps of
    // 22.5 degrees cover the half turn and give 16 teeth.
    for (int i = 0; i < 8; ++i) gear.push_back(RoundBox({64, 66}, 36, 8, 3, i * 22.5f));
    // The hole is subtracted last, from bars and hub together; cut from the hub alone, it would be
    // filled again by the bars.
    round("button_settings", Hex(0x8c8aa8), {Subtract(Union({Union(gear), Circle({64, 66}, 26)}), Circle({64, 66}, 11))});
  }
  round("button_edit", Hex(0xfab461), {Capsule({40, 42}, {88, 90}, 9, 9), Polygon({{30, 32}, {46, 36}, {34, 48}})});
  round("button_pet", Hex(0xf496b2), {Heart({64, 64}, 62)});
  round("button_buy", Hex(0xffc709), {Polygon({{40, 80}, {56, 96}, {80, 96}, {96, 80}, {68, 36}})});
  {
    Canvas c(320, 112);  // a wide button for labels
    c.Fill(*RoundBox({160, 50}, 152, 48, 40), Hex(0x000000, 0.25f));
    c.Outlined(RoundBox({160, 58}, 150, 46, 40), Hex(0x34b36b), Tint::None, kLine, 4, 0.25f);
    c.Fill(*RoundBox({160, 82}, 126, 10, 10), Hex(0xffffff, 0.35f));
    out.Canvas(dir + "button_wide", c);
  }
}

// World-map spots: a round base and a little building or sign per place.
void MapSpots(Output& out) {
  const std::string dir = "Art/Map/";
  // Parts are listed back to front and stand on the base ellipse, which spans y 12 to 68; that is
  // why the buildings start at about y 46 to 50.
  auto spot = [&](const std::string& name, engine::Color base, const std::vector<std::pair<ShapePtr, engine::Color>>& parts) {
    Canvas c(192, 192);
    c.Fill(*Ellipse({96, 30}, 84, 26), Hex(0x000000, 0.2f));
    c.Outlined(Ellipse({96, 40}, 80, 28), base, Tint::None, kLine, 4, 0.25f);
    for (const auto& [shape, colour] : parts) c.Outlined(shape, colour, Tint::None, kLine, 4, 0.15f);
    out.Canvas(dir + name, c);
  };
  // The roof starts at y 120, below the wall's top at 126, and is drawn after the wall, so the
  // joint is covered. The door comes last.
  spot("spot_stable", Hex(0x94cd89),
       {{RoundBox({96, 86}, 56, 40, 6), Hex(0xd8834a)}, {Polygon({{30, 120}, {162, 120}, {96, 170}}), Hex(0xd01d39)},
        {RoundBox({96, 72}, 18, 26, 8), Hex(0x7c4231)}});
  spot("spot_ride_land", Hex(0x94cd89),
       {{Capsule({70, 50}, {70, 160}, 6, 6), Hex(0xb38d5d)}, {Polygon({{76, 160}, {150, 140}, {76, 116}}), Hex(0xffc709)}});
  spot("spot_ride_air", Hex(0x83b8e4),
       {{Union({Circle({70, 100}, 30), Circle({110, 110}, 36), Circle({140, 92}, 22), RoundBox({104, 84}, 52, 16, 14)}), Hex(0xffffff)},
        {Star({100, 150}, 22, 10, 5), Hex(0xffc709)}});
  spot("spot_ride_water", Hex(0x70ccd9),
       {{Union({Circle({96, 88}, 34), Polygon({{62, 96}, {130, 96}, {96, 160}})}), Hex(0x4a90e2)}});
  spot("spot_avatar", Hex(0xbf98eb),
       {{Polygon({{56, 50}, {136, 50}, {112, 150}, {80, 150}}), Hex(0xf496b2)}, {Circle({96, 150}, 26), Hex(0xf7e8d6)}});
  spot("spot_shop", Hex(0xfab461),
       {{RoundBox({96, 86}, 56, 34, 6), Hex(0xffe08a)}, {RoundBox({96, 132}, 64, 14, 10), Hex(0xe40386)},
        {Polygon({{80, 70}, {96, 90}, {112, 70}, {96, 58}}), Hex(0x70ccd9)}});
  spot("spot_quests", Hex(0x94cd89),
       {{RoundBox({96, 100}, 46, 56, 10), Hex(0xecdfac)}, {RoundBox({96, 150}, 56, 10, 8), Hex(0xb38d5d)},
        {RoundBox({96, 56}, 56, 10, 8), Hex(0xb38d5d)}});
  {
    Canvas c(96, 48);  // price tag: gem and room for the label
    c.Outlined(RoundBox({48, 24}, 44, 20, 18), Hex(0xffffff), Tint::None, kLine, 3);
    // A gem of 32 on a tag 48 high leaves 8 above and below. It ends at x 40, and the rest of the
    // tag stays free for the label.
    c.Blit(GemPicture(32, Hex(0xe40386)), 8, 8);
    out.Canvas(dir + "spot_price", c);
  }
  {
    Canvas c(1024, 576);  // the map ground: meadow, a river, a lake
    c.Gradient(Hex(0x8fd17e), Hex(0xb5e6a0));
    // The river starts and ends beyond the canvas, at x -40 and 1060, so its round ends are not
    // seen.
    c.Fill(*Capsule({-40, 120}, {1060, 420}, 34, 34), Hex(0x70ccd9));
    c.Fill(*Ellipse({820, 140}, 130, 70), Hex(0x70ccd9));
    // The remainders scatter the bushes without a random source, so each run gives the same map.
    // For i = 6, x is 40 + 1038 % 1000 = 78, y is 40 + 582 % 520 = 102 and the radius 22. With 14
    // bushes none crosses the canvas edge; check that again if the count changes.
    for (int i = 0; i < 14; ++i)
      c.Fill(*Circle({40.f + (i * 173) % 1000, 40.f + (i * 97) % 520}, 22.f + i % 3 * 6), Hex(0x5fae5a));
    out.Canvas(dir + "background", c);
  }
}

// Creature editor icons for the part skins that draw nothing: "none".
void EmptySkinIcons(Output& out) {
  // Entries are paths below the icons folder, and some carry a subfolder, so keep them whole.
  for (const char* skin : {"ankleJewellery_empty", "headJewellery/headJewellery_empty", "wings/wings_empty",
                           "horns/horn_empty", "tattoos/tattoo_empty"}) {
    Canvas c(96, 96);
    c.Outlined(Subtract(Circle({48, 48}, 38), Circle({48, 48}, 28)), Hex(0xd01d39), Tint::None, kLine, 3);
    // The bar reaches 34 from the centre, into the ring between 28 and 38, so it joins the ring
    // without poking out.
    c.Outlined(RoundBox({48, 48}, 34, 5, 3, 45), Hex(0xd01d39), Tint::None, kLine, 3);
    out.Canvas(std::string("Art/Creature/icons/") + skin, c);
  }
}

// The pet game's food, by item id: blueberries, mushrooms, crystal water,
// shiny pear, sea blossoms.
void FoodItems(Output& out) {
  // The item id is appended to this prefix, so the number in each block below decides which item
  // gets the picture.
  const std::string dir = "Art/Items/item_";
  {
    Canvas c(96, 96);
    // Writing std::pair on the first entry fixes the list's element type; the others can then be
    // bare braces. The upper berry comes last and overlaps the two below.
    for (auto [x, y] : {std::pair{34.f, 36.f}, {62.f, 36.f}, {48.f, 60.f}}) {
      c.Outlined(Circle({x, y}, 17), Hex(0x4a6fd6), Tint::None, kLine, 3, 0.25f);
      c.Fill(*Star({x, y + 10}, 5, 2.5f, 5), Hex(0x2b3f8a));
      Shine(c, {x - 6, y + 4}, 4);
    }
    c.Fill(*Ellipse({56, 84}, 12, 5, 30), Hex(0x5fae5a));
    out.Canvas(dir + "55", c);
  }
  {
    Canvas c(96, 96);
    c.Outlined(RoundBox({48, 30}, 12, 22, 8), Hex(0xf7e8d6), Tint::None, kLine, 3, 0.15f);
    // The box keeps only the part of the ellipse above y 50, which gives the cap its flat
    // underside. The stem reaches y 52 and is drawn first, so its top is tucked behind the cap.
    c.Outlined(Intersect(Ellipse({48, 52}, 38, 30), RoundBox({48, 70}, 40, 20, 0)), Hex(0xd01d39), Tint::None, kLine, 3, 0.2f);
    for (auto [x, y] : {std::pair{34.f, 64.f}, {56.f, 74.f}, {64.f, 60.f}}) c.Fill(*Circle({x, y}, 5), Hex(0xffffff));
    out.Canvas(dir + "56", c);
  }
  {
    Canvas c(96, 96);
    // Body and neck overlap between y 64 and 70 and are merged, so no line crosses the bottle. The
    // cork drawn later covers the neck's upper end.
    c.Outlined(Union({RoundBox({48, 40}, 24, 30, 12), RoundBox({48, 76}, 9, 12, 3)}), Hex(0x9be3e8, 0.9f), Tint::None, kLine, 3, 0.2f);
    c.Fill(*Star({48, 40}, 14, 6, 4), Hex(0xffffff));
    c.Outlined(RoundBox({48, 88}, 11, 5, 2), Hex(0xb38d5d), Tint::None, kLine, 2);
    out.Canvas(dir + "57", c);
  }
  {
    Canvas c(96, 96);
    c.Outlined(Union({Circle({48, 34}, 26), Circle({48, 60}, 17)}), Hex(0xffc709), Tint::None, kLine, 3, 0.2f);
    c.Outlined(Capsule({48, 76}, {52, 90}, 3, 3), Hex(0x7c4231), Tint::None, kLine, 2);
    c.Fill(*Ellipse({62, 84}, 10, 5, 20), Hex(0x5fae5a));
    c.Fill(*Star({36, 44}, 7, 3, 4), Hex(0xffffff));
    out.Canvas(dir + "58", c);
  }
  {
    Canvas c(96, 96);
    for (int i = 0; i < 5; ++i) {
      // Starting at 90 degrees points the first petal straight up. The ellipse gets the same angle
      // in degrees, which turns its long axis outwards from the centre.
      const float a = (90.f + i * 72.f) * kPi / 180.f;
      c.Outlined(Ellipse({48 + std::cos(a) * 18, 50 + std::sin(a) * 18}, 14, 10, i * 72.f + 90), Hex(0x70ccd9), Tint::None, kLine, 3);
    }
    c.Outlined(Circle({48, 50}, 10), Hex(0xf496b2), Tint::None, kLine, 3);
    out.Canvas(dir + "59", c);
  }
}

// The album's picture for a sticker not found yet.
void LockedSticker(Output& out) {
  Canvas c(128, 128);
  c.Outlined(RoundBox({64, 64}, 54, 54, 16), Hex(0xe6def2), Tint::None, kLine, 4, 0.1f);
  // The padlock is built like the screen icon's: a full ring whose lower half the body then hides,
  // here up to y 74.
  c.Outlined(Subtract(Capsule({64, 74}, {64, 74}, 20, 20), Circle({64, 74}, 10)), Hex(0xbcbebe), Tint::None, kLine, 3);
  c.Outlined(RoundBox({64, 54}, 26, 20, 6), Hex(0xbf98eb), Tint::None, kLine, 3, 0.2f);
  c.Fill(*Circle({64, 56}, 6), kLine);
  out.Canvas("Art/Stickers/Locked", c);
}

}  // namespace

// Entry point for the whole set. No function here uses a picture that another has made: each draws
// on its own canvases and hands them to out under a fixed path, so the calls can be reordered.
void GenerateGameArt(Output& out) {
  EmptySkinIcons(out);
  FoodItems(out);
  LockedSticker(out);
  PowerUps(out);
  Pickups(out);
  // The order matters: the index is passed to Parallax, which uses it to choose the sky and the
  // scenery. A new realm also needs a sky row there and, for its own obstacle, a branch in Track.
  const Realm realms[] = {{"land", Hex(0x7bc96f), Hex(0xb07d4f), Hex(0x9a8fa8)},
                          {"air", Hex(0xffffff), Hex(0xc9d4f0), Hex(0x8c8aa8)},
                          {"water", Hex(0x9be3e8), Hex(0x3d8fd1), Hex(0x5a3f8a)}};
  for (int i = 0; i < 3; ++i) {
    Track(out, realms[i]);
    Parallax(out, realms[i], i);
  }
  Hud(out);
  Buttons(out);
  MapSpots(out);
}

}  // namespace artgen
