/*
 * Drives a skeleton component through whole frames in a headless renderer and checks what reaches
 * the screen, the console and the component's own state. The fixture writes small pictures to a
 * temporary asset directory, starts the harness on it, registers one JSON skeleton as a resource
 * override and places a camera that makes world points easy to turn into pixels. A test then
 * builds a creature, steps the harness at 60 frames a second and reads pixels, clip names or bone
 * angles back. Stepping comes before reading, since a pixel shows the last frame drawn. The last
 * test leaves the harness's stepping out and runs the per-frame calls by hand to count
 * allocations.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_state.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/core/console.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "support/allocation_counter.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;
using engine::Console;
using engine::ConsoleLevel;
using engine::GameObject;
using engine::Material;
using engine::SkeletonAnimation;
using engine::Texture2D;

// Fills each pixel through SetPixel and calls Apply once after the last one, so callers get a
// finished picture of one colour.
std::shared_ptr<Texture2D> Solid(int width, int height, Color color) {
  auto texture = Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, color);
  texture->Apply();
  return texture;
}

// Allows two steps of an 8-bit channel, about 0.0078, so rounding on the way through the renderer
// does not fail a test. Alpha is not compared.
bool Near(Color a, Color b) {
  const float t = 2.f / 255.f;
  return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

// Text for failure messages. It leaves out alpha because Near does not look at it either.
std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// One bone turning 90 degrees a second, two 100-unit squares of a white
// picture (one world unit at 100 units per world unit): "left" drawn first,
// at the origin, and "right" 150 units to the right, green. Clips for the
// component's clip-name rules and a wing-beat event.
constexpr const char* kCreature = R"({
  "format": 1,
  "bones": [ { "name": "root" }, { "name": "spin", "parent": "root" } ],
  "slots": [
    { "name": "left", "bone": "spin", "attachment": "square" },
    { "name": "right", "bone": "root", "attachment": "square", "color": "00ff00ff" },
    { "name": "upper", "bone": "root", "attachment": "half" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "left": { "square": { "texture": "Art/white", "width": 100, "height": 100 } },
    "right": { "square": { "texture": "Art/white", "width": 100, "height": 100, "x": 150 } },
    "upper": { "half": { "texture": "Art/split", "region": [0, 4, 8, 4], "width": 100, "height": 50, "x": -150 } } } } ],
  "events": [ { "name": "flapping" } ],
  "animations": {
    "idle": { "duration": 1, "bones": { "spin": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } },
              "events": [ { "time": 0.5, "name": "flapping" } ] },
    "walk": { "duration": 1, "bones": { "spin": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 100 } ] } } }
  }
})";

// Construction order matters here: the pictures must be on disk before the harness starts on that
// directory, and the engine calls after it rely on the running harness. Each test gets a fresh
// fixture, so overrides, objects and console entries are set up anew for it.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() {
    std::filesystem::create_directories(_assets.Path() / "Art");
    Solid(8, 8, {1, 1, 1, 1})->SavePNG(_assets.Path() / "Art" / "white.png");
    // Red over blue: the upper half (rows 4 to 7 from the bottom) is red.
    auto split = Solid(8, 8, {0, 0, 1, 1});
    for (int y = 4; y < 8; ++y)
      for (int x = 0; x < 8; ++x) split->SetPixel(x, y, {1, 0, 0, 1});
    split->SavePNG(_assets.Path() / "Art" / "split.png");
    // The renderer is switched on because the tests read the drawn screen back through Pixel.
    _harness = std::make_unique<test::HeadlessHarness>(
        test::HeadlessHarness::Options{.assetsDir = _assets.Path(), .renderer = true});
    // The JSON is served under this resource name from memory, so the asset directory needs the
    // pictures but no skeleton file.
    engine::Assets().SetOverride("Skeletons/creature", kCreature);
    auto* camera = GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    // The size is half the visible height: 2 * 3.6 = 7.2 world units over 720 pixels gives 100
    // pixels a unit, the scale Pixel relies on.
    camera->SetOrthographicSize(3.6f);  // 100 pixels per world unit on 1280 x 720
    camera->SetBackgroundColor({0, 0, 0, 1});
    // Tests count console entries or expect none, so whatever the setup logged must be gone before
    // they begin.
    Console::Clear();
  }

  // The object stays inactive while the asset, clip and loop flag are set, so the component starts
  // with all three in place when it is activated at the end. The returned pointer is for use, not
  // for the caller to delete.
  SkeletonAnimation* MakeCreature(const std::string& clip, bool loop) {
    auto* object = GameObject::Create("creature");
    object->SetActive(false);
    auto* creature = object->AddComponent<SkeletonAnimation>();
    creature->SetSkeletonDataAsset("Skeletons/creature");
    creature->SetAnimationName(clip);  // before the loop flag, as a scene builder may
    creature->SetLoop(loop);
    object->SetActive(true);
    return creature;
  }
  // The screen pixel at world point (x, y) after the last frame.
  Color Pixel(float x, float y) {
    // Reads the whole screen back on each call, so a test that samples several points pays for
    // several reads.
    const std::shared_ptr<Texture2D> screen = _harness->Renderer()->ReadScreen();
    // The camera looks at the world origin, which is the screen's centre (640, 360), and y grows
    // upwards. World (-1.5, 0) becomes pixel (490, 360).
    return screen->GetPixel(static_cast<int>(640 + x * 100), static_cast<int>(360 + y * 100));
  }

  test::TempDir _assets;
  std::unique_ptr<test::HeadlessHarness> _harness;
};

TEST_F(SkeletonAnimationTest, SkeletonDataLoadsOnceAndFaultsAreReported) {
  engine::Resources& resources = engine::Assets();
  const std::shared_ptr<engine::SkeletonData> data = engine::LoadSkeletonData(resources, "Skeletons/creature");
  ASSERT_TRUE(data);
  // Compares the pointers, so a second load must hand back the very same data and not an equal
  // copy.
  EXPECT_EQ(engine::LoadSkeletonData(resources, "Skeletons/creature"), data);
  const engine::RegionAttachment* square = data->DefaultSkin()->GetAttachment(0, "square");
  ASSERT_TRUE(square && square->texture);
  EXPECT_FALSE(square->placeholder);
  EXPECT_EQ(square->texture->Width(), 8);

  EXPECT_FALSE(engine::LoadSkeletonData(resources, "Skeletons/none"));
  EXPECT_TRUE(Console::Entries().empty()) << "a missing resource is not an error";
  // Bad data differs from missing data: this root names a parent, so the load fails and also logs
  // an error that names the resource and the bone.
  resources.SetOverride("Skeletons/bad", R"({ "format": 1, "bones": [ { "name": "root", "parent": "x" } ] })");
  EXPECT_FALSE(engine::LoadSkeletonData(resources, "Skeletons/bad"));
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error,
                                "SkeletonData: 'Skeletons/bad': bones[0] \"root\": the first bone is the root"));
  // A name that climbs out with ".." is turned down with an error, unlike a plain missing name,
  // which returns null quietly.
  EXPECT_FALSE(engine::LoadSkeletonData(resources, "../Skeletons/creature"));
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "refused"));

  // A component whose data is missing reports it once and draws nothing.
  Console::Clear();
  auto* lost = GameObject::Create("lost");
  lost->SetActive(false);
  auto* creature = lost->AddComponent<SkeletonAnimation>();
  creature->SetSkeletonDataAsset("Skeletons/none");
  creature->SetAnimationName("idle");
  lost->SetActive(true);
  // Three frames pass so that an error repeated on each frame would show up as more than one
  // entry.
  _harness->Step(3, 1.f / 60.f);
  EXPECT_EQ(Console::Entries().size(), 1u);
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "SkeletonAnimation: no skeleton data 'Skeletons/none'"));
  EXPECT_EQ(creature->GetSkeleton(), nullptr);
  EXPECT_EQ(creature->AnimationName(), "idle") << "kept as the starting clip";
}

TEST_F(SkeletonAnimationTest, ClipNameSettingFollowsTheTrack) {
  SkeletonAnimation* creature = MakeCreature("idle", true);
  engine::AnimationState& state = *creature->GetAnimationState();
  const engine::TrackEntry* idle = state.GetCurrent();
  ASSERT_TRUE(idle);
  EXPECT_TRUE(idle->Loop()) << "the loop flag set after the name applies to the starting clip";
  // 30 frames of 1/60 s bring the track to 0.5 s, the time checked below to prove that the clip
  // was not restarted.
  _harness->Step(30, 1.f / 60.f);

  // The flag does not reach the entry already playing. It takes effect with the next clip that is
  // started, which is "walk" further down.
  creature->SetLoop(false);
  creature->SetAnimationName("idle");  // the clip already playing
  EXPECT_EQ(state.GetCurrent(), idle);
  EXPECT_TRUE(idle->Loop());
  EXPECT_NEAR(idle->TrackTime(), 0.5, 1e-4);

  // An unknown clip name leaves the track as it was and logs a warning that names the clip still
  // playing.
  creature->SetAnimationName("gallop");
  EXPECT_EQ(state.GetCurrent(), idle);
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Warning,
                                "SkeletonAnimation: no clip 'gallop' in 'Skeletons/creature'; 'idle' plays on"));

  creature->SetAnimationName("walk");
  EXPECT_EQ(creature->AnimationName(), "walk");
  EXPECT_FALSE(state.GetCurrent()->Loop());
  creature->SetAnimationName("");
  EXPECT_EQ(state.GetCurrent(), nullptr);
  EXPECT_EQ(creature->AnimationName(), "");
}

TEST_F(SkeletonAnimationTest, TimeScaleZeroFreezesThePoseButClipsStillChange) {
  SkeletonAnimation* creature = MakeCreature("idle", true);
  int flaps = 0;
  creature->GetAnimationState()->EventFired().Connect([&](engine::TrackEntry&, const engine::SkeletonEvent&) { ++flaps; });
  // 15 frames are 0.25 s, and at 90 degrees a second the bone stands at 22.5. The event at 0.5 s
  // has not been reached yet.
  _harness->Step(15, 1.f / 60.f);
  const float before = creature->GetSkeleton()->FindBone("spin")->rotation;
  EXPECT_NEAR(before, 22.5f, 0.1f);

  creature->SetTimeScale(0.f);
  // At normal speed these two seconds would take the loop past the event twice, so an unchanged
  // angle and a count of 0 show that time stood still.
  _harness->Step(120, 1.f / 60.f);
  EXPECT_FLOAT_EQ(creature->GetSkeleton()->FindBone("spin")->rotation, before);
  EXPECT_EQ(flaps, 0);
  // Changing the clip does not wait for time to move: the new name is current at once, and its
  // track time stays at exactly 0 while the scale is 0.
  creature->SetAnimationName("walk");
  EXPECT_EQ(creature->AnimationName(), "walk");
  _harness->Step(10, 1.f / 60.f);
  EXPECT_EQ(creature->GetAnimationState()->GetCurrent()->TrackTime(), 0.0);

  creature->SetTimeScale(1.f);
  creature->SetAnimationName("idle");
  // 40 frames are about 0.67 s from the start of the new "idle" entry, which passes the event at
  // 0.5 s once.
  _harness->Step(40, 1.f / 60.f);
  EXPECT_EQ(flaps, 1);
}

TEST_F(SkeletonAnimationTest, DrawsSlotsWhereTheirBonesAreWithSlotColoursSortedAmongSprites) {
  SkeletonAnimation* creature = MakeCreature("idle", true);
  creature->SetSortingOrder(5);
  // One frame turns the left square by 1.5 degrees, too little to uncover the points sampled next.
  // The left square spans about -0.5 to 0.5 and the right one 1 to 2, so 0.75 lies in the gap.
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(0.f, 0.f), {1, 1, 1, 1})) << Describe(Pixel(0.f, 0.f));
  EXPECT_TRUE(Near(Pixel(1.5f, 0.f), {0, 1, 0, 1})) << "the slot's colour tints the picture";
  EXPECT_TRUE(Near(Pixel(0.75f, 0.f), {0, 0, 0, 1})) << "nothing between the squares";
  // This slot covers y from -0.25 to 0.25, so the three samples lie below, on and above its
  // middle. Blue at one of them would mean that the region was counted from the wrong edge or
  // stretched over the whole picture.
  for (float y : {-0.1f, 0.f, 0.1f})
    EXPECT_TRUE(Near(Pixel(-1.5f, y), {1, 0, 0, 1})) << "the region is the picture's upper half, upright, at " << y << " " << Describe(Pixel(-1.5f, y));

  // Turned by the bone: at 0.5 s the square is turned 45 degrees, so a point
  // just past its half width on the diagonal's axis is covered only now.
  EXPECT_TRUE(Near(Pixel(0.f, 0.6f), {0, 0, 0, 1}));
  // With the frame above this makes 30 frames, or 0.5 s. A unit square turned 45 degrees reaches
  // 0.707 along the axis, so 0.6 is now inside, while the unturned half width of 0.5 left it
  // outside.
  _harness->Step(29, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(0.f, 0.6f), {1, 1, 1, 1})) << Describe(Pixel(0.f, 0.6f));

  // A sprite over the right square: below the skeleton at a lower order,
  // above it at a higher one.
  auto* sprite = GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Create(Solid(20, 20, {0, 0, 1, 1})));
  sprite->GetTransform().SetPosition({1.5f, 0.f, 0.f});
  // The creature's order is 5, so 4 puts the sprite behind it and 6 in front. Both overlap at
  // (1.5, 0), where the drawn colour tells which came last.
  sprite->SetSortingOrder(4);
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(1.5f, 0.f), {0, 1, 0, 1})) << Describe(Pixel(1.5f, 0.f));
  sprite->SetSortingOrder(6);
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(1.5f, 0.f), {0, 0, 1, 1})) << Describe(Pixel(1.5f, 0.f));

  // The object's placement moves the whole skeleton.
  creature->GetTransform().SetPosition({-3.f, 1.f, 0.f});
  _harness->Step(1, 1.f / 60.f);
  // The right square sits at (1.5, 0) relative to the object, so moving the object to (-3, 1)
  // brings it to (-1.5, 1).
  EXPECT_TRUE(Near(Pixel(-1.5f, 1.f), {0, 1, 0, 1})) << Describe(Pixel(-1.5f, 1.f));
}

TEST_F(SkeletonAnimationTest, SlotMaterialsTintPerSlotAndBakeOnlyOnChange) {
  // "walk" slides the left slot's bone by 100 units a second. The few frames stepped here move it
  // about 5 units, far less than the half width of 50, so the origin stays covered.
  SkeletonAnimation* creature = MakeCreature("walk", true);
  engine::Skeleton& skeleton = *creature->GetSkeleton();
  const engine::Slot* left = skeleton.FindSlot("left");
  const engine::Slot* right = skeleton.FindSlot("right");

  auto tint = [](Color color) {
    auto material = Material::Create(std::string(Material::kMaskTintShader));
    material->SetTexture(Material::kMaskProperty, Solid(8, 8, {1, 0, 0, 1}));  // all of it takes tint 1
    material->SetColor(Material::kTintColor1Property, color);
    return material;
  };
  const std::shared_ptr<Material> red = tint({1, 0, 0, 1});
  // Materials are looked up by slot pointer, so the key has to be the skeleton's own slot and not
  // a copy of it.
  creature->CustomSlotMaterials()[left] = red;
  creature->CustomSlotMaterials()[right] = tint({0, 0, 1, 1});
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(0.f, 0.f), {1, 0, 0, 1})) << Describe(Pixel(0.f, 0.f));
  EXPECT_TRUE(Near(Pixel(1.5f, 0.f), {0, 0, 0, 1})) << "blue tint times the green slot";

  SkeletonAnimation::SlotPicture first, again, changed;
  // The first call bakes if it must, and the second, with nothing changed in between, has to
  // return the same texture.
  ASSERT_TRUE(creature->PrepareSlot(*left, *left->Attachment(), first));
  ASSERT_TRUE(creature->PrepareSlot(*left, *left->Attachment(), again));
  EXPECT_EQ(first.texture, again.texture) << "no change, no new bake";
  // The material is changed in place without being put into the map again, so PrepareSlot has to
  // notice the new colour by itself.
  red->SetColor(Material::kTintColor1Property, {1, 1, 0, 1});
  ASSERT_TRUE(creature->PrepareSlot(*left, *left->Attachment(), changed));
  EXPECT_NE(changed.texture, first.texture);
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(0.f, 0.f), {1, 1, 0, 1})) << Describe(Pixel(0.f, 0.f));

  // "_Color" of a slot material multiplies without a bake.
  auto plain = Material::Create();
  plain->SetColor(Material::kColorProperty, {1, 0, 1, 1});
  // Replaces the tinted material of this slot. The white picture times (1, 0, 1) gives the magenta
  // expected on screen.
  creature->CustomSlotMaterials()[left] = plain;
  _harness->Step(1, 1.f / 60.f);
  EXPECT_TRUE(Near(Pixel(0.f, 0.f), {1, 0, 1, 1})) << Describe(Pixel(0.f, 0.f));
}

TEST_F(SkeletonAnimationTest, AnAnimatingSkeletonCostsNoAllocationAFrame) {
  // A frame's skeleton work by hand (the renderer's own part left out):
  // looping with events and a listener, pose, world transforms and each
  // slot's picture, one of them tinted (baked once).
  SkeletonAnimation* creature = MakeCreature("idle", true);
  engine::Skeleton& skeleton = *creature->GetSkeleton();
  engine::AnimationState& state = *creature->GetAnimationState();
  auto material = Material::Create(std::string(Material::kMaskTintShader));
  material->SetTexture(Material::kMaskProperty, Solid(8, 8, {1, 0, 0, 1}));
  creature->CustomSlotMaterials()[skeleton.FindSlot("left")] = material;
  int flaps = 0;
  state.EventFired().Connect([&](engine::TrackEntry&, const engine::SkeletonEvent&) { ++flaps; });
  // One picture is reused for each slot and frame, so the loop itself creates no new one.
  SkeletonAnimation::SlotPicture picture;
  // The order is that of a real frame: time moves, the pose is written to the bones, world
  // transforms are composed from it, and then the pictures are prepared.
  auto frame = [&] {
    state.Update(1.f / 60.f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    for (const engine::Slot& slot : skeleton.Slots())
      if (slot.Attachment()) creature->PrepareSlot(slot, *slot.Attachment(), picture);
  };
  // 70 frames are about 1.17 s, enough for the first bake, the first event and the first wrap of
  // the one-second loop. Work done once is therefore over before counting starts.
  for (int i = 0; i < 70; ++i) frame();
  std::size_t allocations = 0;
  {
    // The count is read inside the counter's scope and checked outside it, so the test macros' own
    // work is not measured.
    test::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) frame();
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0u);
  // 190 frames in all make about 3.17 s, which passes the event at 0.5, 1.5 and 2.5 s. It proves
  // that events really fired, two of them during the counted frames.
  EXPECT_EQ(flaps, 3);
}

}  // namespace
