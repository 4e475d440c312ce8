/*
 * Checks that material properties used at draw time change the colour a picture is drawn with,
 * without forcing its pixels to be computed again. A small test shader supplies a function for
 * each pixel, a draw-time function and the names of the draw-time properties. One test reads
 * revisions and colours directly from materials; the other renders a skeleton and compares screen
 * pixels and the baked texture before and after a change.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;

// Halves green per pixel; "_Glow" (draw time) tints the whole picture.
void RegisterTestShader() {
  Material::RegisterShader(
      "TestDrawTint", [](const Material&, Color s, engine::Vector2) { return Color{s.r, s.g * 0.5f, s.b, s.a}; },
      [](const Material& m) {
        // A glow of 0.5 gives the tint (1, 0.5, 0.5, 1); a glow of 1 leaves red alone.
        const float k = m.GetFloat("_Glow");
        return Color{1.f, 1.f - k, 1.f - k, 1.f};
      },
      {"_Glow"});
}

TEST(MaterialDrawColor, DrawTimePropertiesLeaveThePixelRevisionAlone) {
  RegisterTestShader();
  Material m("TestDrawTint");
  const std::uint64_t pixel = m.PixelRevision();
  m.SetFloat("_Glow", 0.5f);
  m.SetColor(Material::kColorProperty, {0.5f, 1, 1, 0.5f});
  EXPECT_EQ(m.PixelRevision(), pixel);
  // The material colour times the shader's tint: (0.5, 1, 1, 0.5) by (1, 0.5, 0.5, 1) gives 0.5 in
  // each channel.
  EXPECT_EQ(m.DrawColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  m.SetFloat("_Other", 1.f);
  EXPECT_NE(m.PixelRevision(), pixel);
  // The same property is a pixel property for a shader that does not name it.
  Material mask(std::string(Material::kMaskTintShader));
  const std::uint64_t before = mask.PixelRevision();
  mask.SetFloat("_Glow", 0.5f);
  EXPECT_NE(mask.PixelRevision(), before);
  EXPECT_EQ(mask.DrawColor(), (Color{1, 1, 1, 1}));
}

TEST(MaterialDrawColor, SkeletonDrawsWithTheDrawColourWithoutBakingAgain) {
  // Declared before the harness, so the directory is still there while the harness is being
  // destroyed.
  test::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "Art");
  auto white = engine::Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) white->SetPixel(x, y, {1, 1, 1, 1});
  white->Apply();
  white->SavePNG(assets.Path() / "Art" / "white.png");
  test::HeadlessHarness harness(test::HeadlessHarness::Options{.assetsDir = assets.Path(), .renderer = true});
  engine::Assets().SetOverride("Skeletons/square", R"({"format":1,"bones":[{"name":"root"}],
    "slots":[{"name":"s","bone":"root","attachment":"a"}],
    "skins":[{"name":"default","attachments":{"s":{"a":{"texture":"Art/white","width":100,"height":100}}}}]})");
  auto* camera = GameObject::Create("camera")->AddComponent<engine::Camera>();
  camera->GetTransform().SetPosition({0, 0, -10});
  camera->SetOrthographicSize(3.6f);
  camera->SetBackgroundColor({0, 0, 0, 1});
  auto* skel = GameObject::Create("square")->AddComponent<engine::SkeletonAnimation>();
  skel->SetSkeletonDataAsset("Skeletons/square");
  RegisterTestShader();
  auto material = Material::Create("TestDrawTint");
  // Custom materials are looked up by the slot's address, so this has to be a reference to the
  // skeleton's own slot and not a copy.
  engine::Slot& slot = *skel->GetSkeleton()->FindSlot("s");
  skel->CustomSlotMaterials()[&slot] = material;

  auto centre = [&] {
    harness.Step(1);
    return harness.Renderer()->ReadScreen()->GetPixel(640, 360);
  };
  // Two steps of an 8-bit channel, to allow for rounding on the way to the screen and back.
  const float t = 2.f / 255.f;
  Color c = centre();
  EXPECT_NEAR(c.r, 1.f, t);
  EXPECT_NEAR(c.g, 0.5f, t);
  engine::SkeletonAnimation::SlotPicture first, second;
  ASSERT_TRUE(skel->PrepareSlot(slot, *slot.Attachment(), first));

  // The baked pixel (1, 0.5, 1) times the tint (1, 0, 0) must show as pure red.
  material->SetFloat("_Glow", 1.f);
  c = centre();
  EXPECT_NEAR(c.r, 1.f, t);
  EXPECT_NEAR(c.g, 0.f, t);
  EXPECT_NEAR(c.b, 0.f, t);
  ASSERT_TRUE(skel->PrepareSlot(slot, *slot.Attachment(), second));
  EXPECT_EQ(first.texture, second.texture);  // the baked picture is kept
  EXPECT_EQ(second.materialColor, (Color{1, 0, 0, 1}));
}

}  // namespace
