/*
 * Tests how the avatar turns appearance values into sprites, materials, masks and tints. AvatarArt
 * writes small pictures and materials to a temporary folder, and the fixture sets up the services
 * with a new player and wires nine renderers to the avatar. The tests write numbers to the data
 * pool and read the result back from the renderers, which follow the pool only while the behaviour
 * is enabled. Since the services are global, the fixture resets them before and after each test.
 */
#include "creatures/avatar_appearance_entity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"
#include "support/files.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::SpriteRenderer;

// Writes the avatar art these tests name into a folder of their own: tiny
// pictures, masks, and materials whose own mask says which one was loaded.
class AvatarArt {
 public:
  explicit AvatarArt(const fs::path& root) : _root(root) {
    // These numbers are the ones the tests and the new player's avatar look up, so a test that
    // uses another asset needs its picture added here.
    for (const char* part : {"avatar_body_01", "avatar_head_01", "avatar_eyes_02", "avatar_hair_02",
                             "avatar_hair_03", "avatar_wings_02", "avatar_dress_01", "avatar_dress_10",
                             "avatar_headJewellery_02", "avatar_neckJewellery_01", "avatar_ankleJewellery_02"})
      Picture("Art/Avatar/gfx/base/" + std::string(part));
    // Body, face, hair and ankle jewellery get no mask file; those parts are expected to show the
    // pattern of their material.
    for (const char* mask : {"avatar_eyes_02_mask", "avatar_wings_02_mask", "avatar_dress_01_mask",
                             "avatar_dress_10_mask", "avatar_headJewellery_02_mask", "avatar_neckJewellery_01_mask"})
      Picture("Art/Avatar/gfx/mask/" + std::string(mask));
    for (const char* kind : {"body", "face", "eyes", "hair", "wings", "dress", "headJewellery", "neckJewellery",
                             "ankleJewellery"})
      for (const char* variant : {"_default", "_horizontal", "_vertical", "_rainbow", "_rainbowTips"}) {
        // The pattern carries the variant's name, so a part whose mask reads pattern_rainbow must
        // have loaded the rainbow material. The same picture is written again for each kind, with
        // the same content.
        const std::string pattern = std::string("Art/Avatar/gfx/mask/pattern") + variant;
        Picture(pattern);
        test::WriteFile(_root / ("Art/Avatar/materials/avatar_" + std::string(kind) + variant + "_mat.json"),
                        "{\"shader\": \"MaskTint\", \"textures\": {\"_Mask\": \"" + pattern + "\"}}");
      }
  }

 private:
  void Picture(const std::string& path) {
    // The folder has to exist before the picture is saved into it.
    fs::create_directories((_root / path).parent_path());
    engine::Texture2D picture(2, 2);
    // One white pixel for each of the 2 x 2 places.
    picture.SetPixels(std::vector<Color>(4, Color{1, 1, 1, 1}));
    // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow but
    // this void helper does. A failed save is reported and the remaining files are still written.
    ASSERT_TRUE(picture.SavePNG(_root / (path + ".png")));
  }
  fs::path _root;
};

test::HeadlessHarness::Options WithArt(const fs::path& root) {
  // The constructor writes the files at once and they stay when this object goes, so the folder is
  // filled before the harness is given it.
  AvatarArt art(root);
  test::HeadlessHarness::Options options;
  options.assetsDir = root;
  return options;
}

// A new player and an avatar of nine parts; the behaviour starts disabled.
class AvatarAppearanceEntityTest : public ::testing::Test {
 protected:
  AvatarAppearanceEntityTest() : h(WithArt(art.Path())) {
    // Services left by an earlier test are dropped before new ones are installed. The player is
    // created only after they have been filled and prepared.
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    GlobalDefinitions::InitGlobalDefinitions();
    CS::PM()->FillNewPlayer("Mia", 1);
    CS::ResetManagers();
    pool = CS::NamedDataPoolSvc();

    auto* root = engine::GameObject::Create("Avatar");
    avatar = root->AddComponent<AvatarAppearanceEntity>();
    // Switched off while the parts are still unassigned; each test makes its own writes and then
    // enables the avatar.
    avatar->SetEnabled(false);
    for (const char* name : kParts) {
      auto* renderer = engine::GameObject::Create(name, root)->AddComponent<SpriteRenderer>();
      parts.push_back(renderer);
    }
    // The indices follow the order of kParts. Changing one without the other would make Part
    // return a different renderer from the one the avatar draws that part on.
    avatar->Koerper = parts[0];
    avatar->Gesicht = parts[1];
    avatar->Augen = parts[2];
    avatar->Haare = parts[3];
    avatar->Fluegel = parts[4];
    avatar->Kleid = parts[5];
    avatar->Kopfschmuck = parts[6];
    avatar->Halsschmuck = parts[7];
    avatar->Knoechelschmuck = parts[8];
  }
  // This body runs before the members are destroyed, so the services are reset while the harness
  // and the art folder still exist.
  ~AvatarAppearanceEntityTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  static constexpr const char* kParts[] = {"Koerper", "Gesicht", "Augen", "Haare", "Fluegel",
                                           "Kleid", "Kopfschmuck", "Halsschmuck", "Knoechelschmuck"};
  SpriteRenderer* Part(const std::string& name) {
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (name == kParts[i]) return parts[i];
    // A misspelt part name ends here and gives null, which the callers do not check.
    return nullptr;
  }
  // For "Haare" the first key is Game.Player.Appearance.Haare.Asset. These are five separate
  // edits, so an enabled avatar would meet a half-written part in between.
  void Write(const std::string& part, std::int32_t asset, std::int32_t material, std::int32_t c1, std::int32_t c2,
             std::int32_t c3) {
    const std::string key = "Game.Player.Appearance." + part + ".";
    pool->Set<std::int32_t>(asset, key + "Asset");
    pool->Set<std::int32_t>(material, key + "MaterialConfig");
    pool->Set<std::int32_t>(c1, key + "Color1");
    pool->Set<std::int32_t>(c2, key + "Color2");
    pool->Set<std::int32_t>(c3, key + "Color3");
  }
  static std::string SpriteName(SpriteRenderer* r) {
    return r->GetSprite() && r->GetSprite()->Texture() ? r->GetSprite()->Texture()->Name() : "<none>";
  }
  static std::string MaskName(SpriteRenderer* r) {
    // Read from the material actually drawn and not the shared one, because a part's own mask is
    // set on the renderer's copy.
    auto mask = r->DrawnMaterial()->GetTexture(engine::Material::kMaskProperty);
    return mask ? mask->Name() : "<none>";
  }

  // Declared before h, whose options are built from this folder's path. For the same reason it is
  // removed only after the harness has gone.
  test::TempDir art;
  test::HeadlessHarness h;
  INamedDataPool* pool = nullptr;
  AvatarAppearanceEntity* avatar = nullptr;
  std::vector<SpriteRenderer*> parts;
};

TEST_F(AvatarAppearanceEntityTest, EachPartShowsTheCataloguesSpriteMaterialMaskAndTints) {
  // asset is a number of EAvatarStyle: hair starts at 18, so 20 is the third and expects
  // avatar_hair_03, and wings start at 41, so 42 expects avatar_wings_02. material picks the
  // variant, where 0 and 1 both mean the default.
  struct Case {
    const char* part;
    std::int32_t asset, material, c1, c2, c3;
    std::string sprite, sharedMaterial, mask;
  };
  // Masked parts take their own mask; the others keep their material's.
  const std::vector<Case> cases = {
      {"Haare", 20, 4, 18, 2, 0, "avatar_hair_03", "avatar_hair_rainbow_mat", "pattern_rainbow"},
      {"Kleid", 17, 3, 15, 16, 12, "avatar_dress_10", "avatar_dress_vertical_mat", "avatar_dress_10_mask"},
      {"Augen", 6, 0, 13, 2, 1, "avatar_eyes_02", "avatar_eyes_default_mat", "avatar_eyes_02_mask"},
      {"Gesicht", 2, 1, 5, 5, 5, "avatar_head_01", "avatar_face_default_mat", "pattern_default"},
      {"Knoechelschmuck", 39, 2, 12, 11, 0, "avatar_ankleJewellery_02", "avatar_ankleJewellery_horizontal_mat",
       "pattern_horizontal"},
      {"Fluegel", 42, 5, 21, 24, 20, "avatar_wings_02", "avatar_wings_rainbowTips_mat", "avatar_wings_02_mask"},
  };
  // The avatar is still disabled, so enabling it next has to draw all of these from the pool in
  // one go.
  for (const Case& c : cases) Write(c.part, c.asset, c.material, c.c1, c.c2, c.c3);
  avatar->SetEnabled(true);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    SpriteRenderer* r = Part(c.part);
    ASSERT_TRUE(r->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SpriteName(r), c.sprite);
    EXPECT_EQ(r->SharedMaterial()->Name(), c.sharedMaterial);
    EXPECT_EQ(r->DrawnMaterial()->Shader(), "MaskTint");
    EXPECT_EQ(MaskName(r), c.mask);
    const auto& m = *r->DrawnMaterial();
    // c1 to c3 are colour numbers and C turns them into the expected colours, so this checks that
    // each number reaches its own tint.
    EXPECT_EQ(m.GetColor("_TintColor_01"), AppearanceColorManager::C(static_cast<EColors>(c.c1)));
    EXPECT_EQ(m.GetColor("_TintColor_02"), AppearanceColorManager::C(static_cast<EColors>(c.c2)));
    EXPECT_EQ(m.GetColor("_TintColor_03"), AppearanceColorManager::C(static_cast<EColors>(c.c3)));
    // The tints went to the renderer's own copy: the shared material is untouched.
    EXPECT_NE(r->DrawnMaterial(), r->SharedMaterial());
    // The material files define only _Mask, so a tint property found here could have come only
    // from the avatar.
    EXPECT_FALSE(r->SharedMaterial()->HasProperty("_TintColor_01"));
  }
  // Hair: yellow #FFC709, white, transparent black.
  EXPECT_EQ(Part("Haare")->DrawnMaterial()->GetColor("_TintColor_01"), (Color{1.f, 199 / 255.f, 9 / 255.f, 1.f}));
  // This colour and the one before it are written out and not taken from C, so they would show a
  // wrong colour table, which the loop cannot. The number 0 has to give alpha 0 too.
  EXPECT_EQ(Part("Haare")->DrawnMaterial()->GetColor("_TintColor_03"), (Color{0, 0, 0, 0}));
}

TEST_F(AvatarAppearanceEntityTest, LiveEditsRedrawOnePartAndNoneOrRemoveHideIt) {
  avatar->SetEnabled(true);
  SpriteRenderer* jewel = Part("Kopfschmuck");
  // A new player wears no head jewellery.
  EXPECT_FALSE(jewel->GetGameObject()->ActiveSelf());

  // 28 is the first head jewellery, so 29 is the second. The part appears within this call, with
  // no step of the harness in between.
  pool->Set<std::int32_t>(29, "Game.Player.Appearance.Kopfschmuck.Asset");
  EXPECT_TRUE(jewel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(SpriteName(jewel), "avatar_headJewellery_02");
  EXPECT_EQ(MaskName(jewel), "avatar_headJewellery_02_mask");

  pool->Set<std::int32_t>(46, "Game.Player.Appearance.Kopfschmuck.Asset");  // Remove
  EXPECT_FALSE(jewel->GetGameObject()->ActiveSelf());
  // The jewel is put back on first; going straight from 46 to 0 would find it hidden already and
  // prove nothing about 0.
  pool->Set<std::int32_t>(29, "Game.Player.Appearance.Kopfschmuck.Asset");
  pool->Set<std::int32_t>(0, "Game.Player.Appearance.Kopfschmuck.Asset");
  EXPECT_FALSE(jewel->GetGameObject()->ActiveSelf());

  // The same value written again redraws the part: a new copy of its material.
  SpriteRenderer* dress = Part("Kleid");
  const auto before = dress->DrawnMaterial();
  pool->Set<std::int32_t>(pool->Get<std::int32_t>("Game.Player.Appearance.Kleid.Color2"),
                          "Game.Player.Appearance.Kleid.Color2");
  // Nothing visible has changed, so a different material object is the only sign that the part was
  // drawn again.
  EXPECT_NE(dress->DrawnMaterial(), before);
  // A colour edit reaches the tint at once.
  pool->Set<std::int32_t>(20, "Game.Player.Appearance.Kleid.Color1");
  // In a colour field 20 means Pink, while the same number in an Asset field means the third hair
  // style.
  EXPECT_EQ(dress->DrawnMaterial()->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Pink));
}

TEST_F(AvatarAppearanceEntityTest, ADisabledAvatarIgnoresEditsAndRedrawsAllPartsWhenEnabledAgain) {
  // Drawing once first gives the disabled avatar a picture to keep: the new player's hair_02 and
  // dress_01.
  avatar->SetEnabled(true);
  avatar->SetEnabled(false);
  pool->Set<std::int32_t>(20, "Game.Player.Appearance.Haare.Asset");
  pool->Set<std::int32_t>(17, "Game.Player.Appearance.Kleid.Asset");
  // The pool already holds 20 and 17, but the renderers still show what was drawn before the
  // avatar was disabled.
  EXPECT_EQ(SpriteName(Part("Haare")), "avatar_hair_02");
  EXPECT_EQ(SpriteName(Part("Kleid")), "avatar_dress_01");

  // Enabling reads the pool afresh, so both edits missed in the meantime show up now.
  avatar->SetEnabled(true);
  EXPECT_EQ(SpriteName(Part("Haare")), "avatar_hair_03");
  EXPECT_EQ(SpriteName(Part("Kleid")), "avatar_dress_10");
  // The new player's parts: body, face, eyes, hair, wings and dress shown.
  for (const char* shown : {"Koerper", "Gesicht", "Augen", "Haare", "Fluegel", "Kleid"})
    EXPECT_TRUE(Part(shown)->GetGameObject()->ActiveSelf()) << shown;
}

TEST_F(AvatarAppearanceEntityTest, WithoutAProfileEveryPartStaysHidden) {
  // The services are set up again as in the fixture but without FillNewPlayer, so there is no
  // appearance to read. The fixture's pool pointer was taken before this reset and is not to be
  // used from here on.
  CS::ResetForTests();
  Root::ResetForTests();
  CS::FillServices();
  CS::PrepareServices();
  avatar->SetEnabled(true);
  for (SpriteRenderer* r : parts) EXPECT_FALSE(r->GetGameObject()->ActiveSelf()) << r->GetGameObject()->Name();
}

}  // namespace
