/*
 * Renders creatures from generated skeleton data and checks that something was drawn and that the
 * animation clips follow each other. The fixture puts one player with three dressed creatures and
 * an avatar into the pool, and Place then builds scene objects that take their looks from there.
 * One test draws all three at once, the other sends the ride's signals frame by frame and collects
 * screenshots into a strip. Without the generated skeleton the fixture stops early, ready stays
 * false and both tests skip.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_appearance_entity.h"
#include "creatures/creature_scene.h"
#include "creatures/i_ride_body.h"
#include "creatures/i_stable_box.h"
#include "creatures/player_animation_entity.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "framework/i_named_data_pool.h"
#include "game_state/player.h"
#include "game_state/stable_box.h"
#include "game_state/stables.h"

// Draws the game's generated creature skeleton and art, dressed by the
// renderer and moved by the driver: three differently dressed creatures side
// by side (the ride's one with its rider) and a strip of a jump. With
// LUMORA_PICTURE_DIR set the pictures are written there as PNG files, for a
// person to look at; the checks hold either way.
namespace {

using engine::Color;
using engine::GameObject;
using GD = GlobalDefinitions;

// The record stores plain numbers, hence the casts. Colours left out are white, so a part with one
// visible colour needs only the first.
std::shared_ptr<AppearanceItem> Item(int asset, EColors c1, EColors c2 = EColors::Weiss, EColors c3 = EColors::Weiss,
                                     EAppearanceMaterials material = EAppearanceMaterials::Default) {
  auto item = std::make_shared<AppearanceItem>();
  item->Asset = asset;
  item->MaterialConfig = static_cast<std::int32_t>(material);
  item->Color1 = static_cast<std::int32_t>(c1);
  item->Color2 = static_cast<std::int32_t>(c2);
  item->Color3 = static_cast<std::int32_t>(c3);
  return item;
}
int S(ECreatureStyle s) { return static_cast<int>(s); }

// Place puts this or Box on a creature's parent to tell the two surroundings apart. Box also
// carries the pool key of the stable box it stands for.
class RideBody : public engine::Behaviour, public IRideBody {};
class Box : public engine::Behaviour, public IStableBox {
 public:
  std::string ns;
  std::string BoxNS() const override { return ns; }
};

class CreaturePictureTest : public test::CreatureScene {
 protected:
  // The base class is asked for a renderer because the tests read the screen back, which a purely
  // logical engine could not offer.
  CreaturePictureTest() : CreatureScene(true) {
#ifdef LUMORA_GENERATED_ASSETS_DIR
    generated = LUMORA_GENERATED_ASSETS_DIR;
#endif
    // Returning from the constructor leaves ready false, and each test checks that first. A
    // missing build product therefore shows up as a skip rather than a failure.
    if (generated.empty() || !std::filesystem::exists(generated / "Skeletons" / "creature.json")) return;
    // The harness serves assets from the test's own temporary folder. The generated ones are added
    // as a fallback, so both sets can be loaded by the same kind of path.
    engine::Assets().SetFallbackRoot(generated);
    // An unset variable leaves the path empty, which makes Save do nothing.
    if (const char* dir = std::getenv("LUMORA_PICTURE_DIR")) out = dir;

    auto player = std::make_shared<Player>();
    player->Stable = std::make_shared<Stables>();
    // Wraps the appearance in a creature and the creature in a box, ready to be assigned to a
    // field of the stable.
    auto creature = [](const char* name, ECreatureRace race, std::shared_ptr<CreatureAppearance> a) {
      auto box = std::make_shared<StableBox>();
      box->Creature = std::make_shared<Creature>();
      box->Creature->Name = name;
      box->Creature->Race = static_cast<std::int32_t>(race);
      box->Creature->Appearance = std::move(a);
      return box;
    };
    // An empty slot is still an item, with asset 0 and no first colour, so no appearance field is
    // left null.
    auto none = [] { return Item(0, EColors::None); };
    {  // A white unicorn with a pink rainbow mane, golden horn and crown.
      auto a = std::make_shared<CreatureAppearance>();
      a->Koerper = Item(S(ECreatureStyle::Body1), EColors::Weiss, EColors::Rosa, EColors::SehrHelleHaut);
      a->Maehne = Item(S(ECreatureStyle::Maehne3), EColors::Pink, EColors::Lila, EColors::Rosa, EAppearanceMaterials::Rainbow);
      a->Schweif = Item(S(ECreatureStyle::Schweif3), EColors::Pink, EColors::Lila, EColors::Rosa, EAppearanceMaterials::Rainbow);
      a->Horn = Item(S(ECreatureStyle::Horn1), EColors::Gold, EColors::Gelb);
      a->Kopfschmuck = Item(S(ECreatureStyle::Kopfschmuck2), EColors::Gold, EColors::Rot);
      a->Tattoo = Item(S(ECreatureStyle::TattooLand1), EColors::Rosa);
      a->Fluegel = none();
      a->Fesselschmuck = none();
      player->Stable->Box1 = creature("Perla", ECreatureRace::Land, a);
    }
    {  // A blue winged horse with a dark mane.
      auto a = std::make_shared<CreatureAppearance>();
      a->Koerper = Item(S(ECreatureStyle::Body1), EColors::HellBlau, EColors::DunkelBlau, EColors::Weiss);
      a->Maehne = Item(S(ECreatureStyle::Maehne6), EColors::DunkelBlau, EColors::Tuerkis);
      a->Schweif = Item(S(ECreatureStyle::Schweif6), EColors::DunkelBlau, EColors::Tuerkis);
      a->Fluegel = Item(S(ECreatureStyle::Fluegel2), EColors::Weiss, EColors::Tuerkis, EColors::HellBlau,
                        EAppearanceMaterials::GradientVertical);
      a->Tattoo = Item(S(ECreatureStyle::TattooLuft2), EColors::Weiss);
      a->Horn = none();
      a->Kopfschmuck = none();
      a->Fesselschmuck = none();
      player->Stable->Box2 = creature("Wolke", ECreatureRace::Luft, a);
    }
    {  // A brown pony with golden ankle rings: the one being ridden.
      auto a = std::make_shared<CreatureAppearance>();
      a->Koerper = Item(S(ECreatureStyle::Body1), EColors::Braun, EColors::HellBraun, EColors::DunkelBraun);
      a->Maehne = Item(S(ECreatureStyle::Maehne1), EColors::VanilleBlond, EColors::Apricot);
      a->Schweif = Item(S(ECreatureStyle::Schweif1), EColors::VanilleBlond, EColors::Apricot);
      a->Fesselschmuck = Item(S(ECreatureStyle::Fesselschmuck1), EColors::Gold);
      a->Tattoo = none();
      a->Horn = none();
      a->Kopfschmuck = none();
      a->Fluegel = none();
      player->Stable->Box3 = creature("Keks", ECreatureRace::Land, a);
    }
    // The same object as in box 3, not a copy, so the pony in the stable and the one under the
    // rider share their appearance.
    player->CurrentCreature = player->Stable->Box3->Creature;
    auto avatar = std::make_shared<PlayerAppearance>();
    avatar->Haare = Item(static_cast<int>(EAvatarStyle::Haare4), EColors::Gelb, EColors::VanilleBlond, EColors::Gelb);
    avatar->Koerper = Item(static_cast<int>(EAvatarStyle::Koerper1), EColors::HelleHaut);
    avatar->Kleid = Item(static_cast<int>(EAvatarStyle::Kleid1), EColors::Rot, EColors::Gelb);
    avatar->Fluegel = Item(static_cast<int>(EAvatarStyle::Fluegel1), EColors::Weiss, EColors::Gelb, EColors::Rosa);
    player->Appearance = avatar;
    // Has to happen before Place is called: keys such as Game.Player.Stable.Box1 lead through this
    // player.
    CS::NamedDataPoolSvc()->Set<Player>(player, "Game.Player");

    auto* camera = GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->SetOrthographicSize(3.6f);
    // Drawn compares pixels with exactly these three channel values, so a change here must be
    // repeated there.
    camera->SetBackgroundColor({0.78f, 0.9f, 0.78f, 1});
    // Set last, so it is true only when the player and the camera are both in place.
    ready = true;
  }

  // A creature at x (world units) standing on y: in a stable box when box is
  // set, else in the ride.
  GameObject* Place(float x, float y, const char* box, const char* clip) {
    GameObject* parent = GameObject::Create("place");
    if (box)
      parent->AddComponent<Box>()->ns = box;
    else
      parent->AddComponent<RideBody>();
    parent->GetTransform().SetPosition({x, y, 0});
    GameObject* object = GameObject::Create("creature");
    // Kept inactive while the parent, skeleton, clip and appearance component are put together.
    // Activating it at the end lets the components start with everything already set, including
    // the parent that says where the creature stands.
    object->SetActive(false);
    object->SetParent(parent);
    // Set after parenting, so the creature sits exactly at its parent's position and later local
    // moves are measured from there.
    object->GetTransform().SetLocalPosition({0, 0, 0});
    auto* skel = object->AddComponent<engine::SkeletonAnimation>();
    skel->SetSkeletonDataAsset("Skeletons/creature");
    skel->SetAnimationName(clip);
    skel->SetLoop(true);
    object->AddComponent<CreatureAppearanceEntity>();
    object->SetActive(true);
    return object;
  }
  std::shared_ptr<engine::Texture2D> Screen() { return harness->Renderer()->ReadScreen(); }
  // Pixels of `screen` in the box (screen pixels, lower-left origin) that differ from the background.
  static int Drawn(const engine::Texture2D& screen, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const Color c = screen.GetPixel(x, y);
        // The three channel differences are added up. Rounding to 8 bits shifts a channel by at
        // most about 0.002, or 0.006 in total, so the limit of 0.05 ignores it while faint edges
        // of the drawing still count.
        if (std::abs(c.r - 0.78f) + std::abs(c.g - 0.9f) + std::abs(c.b - 0.78f) > 0.05f) ++n;
      }
    return n;
  }
  void Save(const engine::Texture2D& picture, const char* name) {
    if (!out.empty()) {
      // A failing assertion leaves only this helper, so the test goes on to its remaining checks
      // after a failed write.
      ASSERT_TRUE(picture.SavePNG(out / name));
    }
  }

  std::filesystem::path generated, out;
  bool ready = false;
};

TEST_F(CreaturePictureTest, ThreeDressedCreaturesSideBySideOneWithItsRider) {
  if (!ready) GTEST_SKIP() << "the generated creature skeleton is not built";
  // The first two creatures name their box, the third passes none and stands in the ride, where
  // the current creature belongs.
  Place(-4.2f, -2.f, "Game.Player.Stable.Box1", "idle");
  Place(0.f, -2.f, "Game.Player.Stable.Box2", "idle");
  Place(4.2f, -2.f, nullptr, "walk");
  harness->Step(20);
  // Each third is 426 by 720 pixels, or 306720 in all. The 20000 required are about 6.5 percent,
  // enough to notice a missing creature without depending on its exact shape.
  const std::shared_ptr<engine::Texture2D> screen = Screen();
  // Saved ahead of the checks, so the picture is there to look at even when one of them fails.
  Save(*screen, "creatures_side_by_side.png");
  // Each third of the picture shows a creature.
  for (int third = 0; third < 3; ++third) EXPECT_GT(Drawn(*screen, third * 426, 0, 426, 720), 20000) << third;
  // The message after the check is evaluated only on failure, so front() is never called on an
  // empty list.
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(CreaturePictureTest, AJumpChainFrameByFrame) {
  if (!ready) GTEST_SKIP() << "the generated creature skeleton is not built";
  GameObject* object = Place(0.f, -2.5f, nullptr, "gallop");
  auto* driver = object->AddComponent<PlayerAnimationEntity>();
  driver->Idle = "idle";
  driver->Walk = "walk";
  driver->Canter = "canter";
  driver->Gallop = "gallop";
  driver->JumpStart = "jump_start";
  driver->JumpRise = "jump_rising";
  driver->JumpToIdle = "jump_riseToIdle";
  driver->JumpIdle = "jump_idle";
  driver->JumpToFall = "jump_idleToFall";
  driver->JumpFall = "jump_falling";
  driver->JumpLandToGallop = "jump_landingToGallop";
  // Lets the creature gallop for ten frames before the first signal, so the chain begins from a
  // running animation.
  harness->Step(10);
  // The ride's phases: a jump signal once when its phase begins, the running
  // signal on every grounded frame (also through the landing, which it must
  // not cut short). The body rises and falls as the ride's physics would move it.
  struct Phase {
    std::string_view once;
    bool grounded;
    int frames;
  };
  // The phases add up to 90 frames. The three airborne ones take 18 each, which is the 54 that
  // kAir must equal for the arc to end on the ground.
  const std::vector<Phase> phases = {{GD::SIG_GALLOP, true, 12},
                                     {GD::SIG_START_JUMP, false, 18},
                                     {GD::SIG_JUMP_RISE_TO_HOVER, false, 18},
                                     {GD::SIG_JUMP_HOVER_TO_FALLING, false, 18},
                                     {GD::SIG_LANDING_GALLOP, true, 24}};
  // The cut-out is 420 pixels wide and centred on column 640, so it starts at 640 - 210 = 430 and
  // ends at 849. Both sides are even because the strip later halves them.
  constexpr int kEvery = 6, kW = 420, kH = 560, kX = 640 - kW / 2, kY = 40, kAir = 54;
  std::vector<std::shared_ptr<engine::Texture2D>> frames;
  std::vector<std::string> clips;
  int air = 0;
  for (const Phase& p : phases) {
    Send(p.once);
    for (int f = 0; f < p.frames; ++f) {
      // The first frame of a phase has already had its own signal, so the running signal starts
      // with the second. The landing thus gets one landing signal followed by 23 gallop signals.
      if (p.grounded && f > 0) Send(GD::SIG_GALLOP);
      // The counter runs on through all airborne phases and makes one half sine wave: frame 27 is
      // the top at 1.6 units, and frame 54 is back at about zero.
      const float lift = p.grounded ? 0.f : 1.6f * std::sin(3.14159265f * static_cast<float>(++air) / kAir);
      object->GetTransform().SetLocalPosition({0, lift, 0});
      harness->Step(1);
      // Keeps the last frame of every six (f = 5, 11, 17 and so on): 2 from the gallop, 3 from
      // each airborne phase and 4 from the landing, 15 in all.
      if (f % kEvery != kEvery - 1) continue;
      frames.push_back(Screen());
      clips.push_back(object->GetComponent<engine::SkeletonAnimation>()->AnimationName());
    }
  }
  EXPECT_EQ(clips.front(), "gallop");
  // The landing clip must have ended and given way to the gallop within the 24 landing frames.
  EXPECT_EQ(clips.back(), "gallop");
  // Only sampled frames are searched, so each of these clips has to be playing on at least one of
  // the 15.
  for (const char* clip : {"jump_start", "jump_rising", "jump_riseToIdle", "jump_idle", "jump_idleToFall",
                           "jump_falling", "jump_landingToGallop"})
    EXPECT_NE(std::find(clips.begin(), clips.end(), clip), clips.end()) << clip;
  // The frames in reading order, five a row, at half size, cut around the creature.
  constexpr int kColumns = 5, kCellW = kW / 2, kCellH = kH / 2;
  // Rounds up so that a partly filled row is kept: 15 frames give 19 / 5 = 3 rows, and 16 would
  // give 4.
  const int rows = (static_cast<int>(frames.size()) + kColumns - 1) / kColumns;
  auto strip = engine::Texture2D::Create(kCellW * kColumns, kCellH * rows);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Pictures have their origin at the lower left, so rows are counted downwards from the top.
    // Frame 0 lands in column 0 of row 2, frame 14 in column 4 of row 0.
    const int cx = static_cast<int>(i) % kColumns, cy = rows - 1 - static_cast<int>(i) / kColumns;
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x) {
        Color sum{0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            // Every strip pixel is the average of a 2 by 2 block. The last one, x = 209 with dx =
            // 1, reads column 430 + 419 = 849, still inside the cut-out.
            const Color c = frames[i]->GetPixel(kX + 2 * x + dx, kY + 2 * y + dy);
            sum = {sum.r + c.r / 4, sum.g + c.g / 4, sum.b + c.b / 4, 1};
          }
        strip->SetPixel(cx * kCellW + x, cy * kCellH + y, sum);
      }
  }
  strip->Apply();
  Save(*strip, "creature_jump_strip.png");
  // Checks every sampled frame, so a creature that vanishes during a single clip is noticed even
  // when the clip names are right.
  for (const auto& f : frames) EXPECT_GT(Drawn(*f, kX, kY, kW, kH), 10000);
}

}  // namespace
