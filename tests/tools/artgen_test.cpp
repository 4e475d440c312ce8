// The build's generated stand-ins (tools/artgen): everything loads through the
// engine's own loaders, the creature skeleton carries every name the
// appearance catalogue asks for, and the tint masks colour exactly the
// regions they mark.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/anim/skin.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_resources.h"
#include "engine/core/console.h"
#include "engine/core/resources.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Material;

// Set at compile time; serves both as the engine's asset root and as the folder the tests walk
// directly.
const fs::path kGenerated = LUMORA_GENERATED_ASSETS_DIR;

// Pads to two digits as the asset names do: 3 gives "03", 10 gives "10".
std::string Nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The catalogue's 25 creature and rider slots, in its order.
const std::vector<std::string> kAllSlots = {
    "body", "head", "ear", "leg_back_01", "leg_back_02", "leg_front_01", "leg_front_02",
    "leg_front_01_ankleJewellery", "leg_front_02_ankleJewellery", "leg_back_01_ankleJewellery",
    "leg_back_02_ankleJewellery", "wing_01", "wing_02", "horn", "headJewellery", "mane", "tail", "tattoo",
    "rider_back_arm", "rider_front_arm", "rider_head", "rider_legs", "rider_upperBody", "riderHair", "rider_wings"};
// One ankle jewellery skin dresses all four legs, so these slots are expected together.
const std::vector<std::string> kAnkles = {"leg_front_01_ankleJewellery", "leg_front_02_ankleJewellery",
                                          "leg_back_01_ankleJewellery", "leg_back_02_ankleJewellery"};

// What one named skin must contain. The test compares the slots as a set, so their order here does
// not matter.
struct SkinCase {
  std::string skin;
  std::vector<std::string> slots;  // exactly these get a picture; empty: an empty skin
};

// Builds 59 expected skins under their full names, folder part included: realm "air" with i = 2
// gives "tattoos/tattoo_air_02". The names are looked up as they stand, so a renamed skin in the
// generator has to be renamed here too.
std::vector<SkinCase> CatalogueSkins() {
  std::vector<SkinCase> cases;
  for (const char* realm : {"land", "air", "water"})
    for (int i = 1; i <= 3; ++i) cases.push_back({std::string("tattoos/tattoo_") + realm + "_" + Nn(i), {"tattoo"}});
  for (int i = 1; i <= 10; ++i) cases.push_back({"manes/mane_" + Nn(i), {"mane"}});
  for (int i = 1; i <= 10; ++i) cases.push_back({"tails/tail_" + Nn(i), {"tail"}});
  for (int i = 1; i <= 3; ++i) cases.push_back({"horns/horn_" + Nn(i), {"horn"}});
  for (int i = 1; i <= 5; ++i) cases.push_back({"wings/wings_" + Nn(i), {"wing_01", "wing_02"}});
  for (int i = 1; i <= 5; ++i) cases.push_back({"headJewellery/headJewellery_" + Nn(i), {"headJewellery"}});
  for (int i = 1; i <= 3; ++i) cases.push_back({"ankleJewellery/ankleJewellery_" + Nn(i), kAnkles});
  cases.push_back({"body", {"body", "head", "ear", "leg_back_01", "leg_back_02", "leg_front_01", "leg_front_02"}});
  // The bare choices must exist as skins of their own, so that looking one up succeeds. Their
  // empty slot list makes the test insist that they attach nothing.
  for (const char* empty : {"ankleJewellery_empty", "headJewellery/headJewellery_empty", "wings/wings_empty",
                            "horns/horn_empty", "tattoos/tattoo_empty", "rider/riderBody_empty", "rider/riderWings_empty",
                            "rider/riderHair_empty"})
    cases.push_back({empty, {}});
  for (int i = 1; i <= 3; ++i) cases.push_back({"rider/riderHair_" + Nn(i), {"riderHair"}});
  cases.push_back({"rider/riderBody", {"rider_back_arm", "rider_front_arm", "rider_head", "rider_legs", "rider_upperBody"}});
  cases.push_back({"rider/riderWings", {"rider_wings"}});
  return cases;
}

// Puts a fresh engine on the generated assets for each test. The drawing tests further down build
// on it and use its renderer.
class GeneratedAssetsTest : public ::testing::Test {
 protected:
  GeneratedAssetsTest() {
    _harness = std::make_unique<test::HeadlessHarness>(
        test::HeadlessHarness::Options{.assetsDir = kGenerated, .renderer = true, .renderWidth = 640, .renderHeight = 480});
    // Whatever the engine logged while starting is dropped, so a later check for an empty console
    // speaks only of what the test itself loaded.
    engine::Console::Clear();
  }
  // Null if the skeleton does not load, so callers assert on the result before using it.
  std::shared_ptr<engine::SkeletonData> Creature() { return engine::LoadSkeletonData(engine::Assets(), "Skeletons/creature"); }

  std::unique_ptr<test::HeadlessHarness> _harness;
};

TEST_F(GeneratedAssetsTest, CreatureSkeletonHasEveryCatalogueSlotAndSkin) {
  const std::shared_ptr<engine::SkeletonData> data = Creature();
  ASSERT_TRUE(data) << "errors: " << (engine::Console::Entries().empty() ? "" : engine::Console::Entries().front().text);
  // The names in the list are all different, so an equal count together with every name being
  // found means that the skeleton has these slots and no others.
  EXPECT_EQ(data->Slots().size(), kAllSlots.size());
  for (const std::string& slot : kAllSlots) EXPECT_GE(data->FindSlotIndex(slot), 0) << slot;

  for (const SkinCase& c : CatalogueSkins()) {
    const std::shared_ptr<engine::Skin> skin = data->FindSkin(c.skin);
    ASSERT_TRUE(skin) << c.skin;
    // Collects the slots this skin really fills, to be compared with the expected set in both
    // directions: a missing slot fails as much as an extra one.
    std::set<std::string> given;
    for (const engine::SlotData& slot : data->Slots()) {
      // Each slot shows the attachment named after it.
      if (const engine::RegionAttachment* a = skin->GetAttachment(data->FindSlotIndex(slot.name), slot.name)) {
        given.insert(slot.name);
        EXPECT_FALSE(a->placeholder) << c.skin << " " << slot.name << ": its picture exists";
      }
    }
    EXPECT_EQ(given, std::set<std::string>(c.slots.begin(), c.slots.end())) << c.skin;
    // The set above only sees attachments named after their slot. The raw number of entries also
    // catches one stored under some other name.
    EXPECT_EQ(skin->GetEntries().size(), c.slots.size()) << c.skin << " gives no other slot anything";
  }
  // Catches problems that a loader reports to the console while still returning a result.
  EXPECT_TRUE(engine::Console::Entries().empty());
}

TEST_F(GeneratedAssetsTest, CreatureClipsCoverEveryRoleAndWingBeatsFireTheFlapEvent) {
  const std::shared_ptr<engine::SkeletonData> data = Creature();
  ASSERT_TRUE(data);
  const engine::EventData* flap = data->FindEvent("flapping");
  // Needed before the loop below, which compares the event of each key with this address.
  ASSERT_TRUE(flap);
  // The driver's mix table names the first thirteen; hit, dash and the other
  // landings are there for the remaining clip settings.
  for (const char* clip : {"idle", "walk", "canter", "gallop", "jump_landing", "jump_start", "jump_rising",
                           "jump_riseToIdle", "jump_idle", "jump_idleToFall", "jump_falling", "stable_eating",
                           "stable_excited", "hit", "dash", "jump_landingToCanter", "jump_landingToGallop",
                           "jump_landingToHit"})
    EXPECT_TRUE(data->FindAnimation(clip)) << clip;

  // One wing bone stands for the beat; the other wing is not sampled.
  const int wing = data->FindBoneIndex("wing_02");
  for (const auto& clip : data->Animations()) {
    // A wing beat is a downstroke through the rest angle; each has its event.
    int downstrokes = 0;
    for (const auto& bone : clip->Bones()) {
      // Other bones are passed over, and a wing with fewer than two rotation keys does not move,
      // so such a clip has no downstrokes and must have no events.
      if (bone.boneIndex != wing || bone.rotate.size() < 2) continue;
      const float step = clip->Duration() / 400;
      float mean = 0;
      // The average of 400 even samples is the middle of the swing. Measuring from it lets the
      // same test work for clips that hold the wing at different angles.
      for (int i = 0; i < 400; ++i) mean += engine::Animation::ValueAt(bone.rotate, i * step) / 400;
      // Runs to 400 inclusive, so the last interval, up to the end of the clip, is looked at too.
      for (int i = 1; i <= 400; ++i) {
        const float a = engine::Animation::ValueAt(bone.rotate, (i - 1) * step) - mean;
        const float b = engine::Animation::ValueAt(bone.rotate, i * step) - mean;
        if (a > 0.5f && b <= 0.5f && std::fabs(a - b) > 1e-3f) ++downstrokes;
      }
    }
    int flaps = 0;
    for (const engine::EventKey& key : clip->Events()) {
      // Compared by address, so a key for any other event fails, in whatever clip it stands.
      EXPECT_EQ(key.data, flap) << clip->Name();
      // Strictly before the end, because in a loop the end of one pass is also the start of the
      // next.
      EXPECT_LT(key.time, clip->Duration()) << clip->Name() << ": fires once a pass";
      ++flaps;
    }
    // Holds for still clips as well, where both numbers are 0.
    EXPECT_EQ(flaps, downstrokes) << clip->Name();
  }
  // Without this check a skeleton whose wings never beat would pass the loop above with 0 equal to
  // 0 in every clip.
  EXPECT_GT(data->FindAnimation("jump_rising")->Events().size(), 0u);
  EXPECT_EQ(data->FindAnimation("idle")->Events().size(), 0u);
}

TEST_F(GeneratedAssetsTest, EveryCatalogueArtPathHasItsPictureMaskAndMaterial) {
  engine::Resources& resources = engine::Assets();
  // The last entry is empty and stands for the material without a variant, such as
  // "avatar_body_mat".
  const char* variants[] = {"_default", "_horizontal", "_vertical", "_rainbow", "_rainbowTips", ""};
  // One kind of avatar part. The two name pieces are separate because they can differ: the face
  // has materials named "avatar_face" but pictures named "avatar_head".
  struct AvatarRun {
    const char* kind;      // material piece
    const char* picture;   // sprite name piece
    int count;
    bool mask;
  };
  // Nine kinds with 45 base pictures in all, and six material variants for each kind, which makes
  // 54 materials.
  for (const AvatarRun& run : {AvatarRun{"body", "body", 1, false}, {"face", "head", 3, false}, {"eyes", "eyes", 3, true},
                               {"dress", "dress", 10, true}, {"hair", "hair", 10, false},
                               {"headJewellery", "headJewellery", 5, true}, {"neckJewellery", "neckJewellery", 5, true},
                               {"ankleJewellery", "ankleJewellery", 3, false}, {"wings", "wings", 5, true}}) {
    for (int i = 1; i <= run.count; ++i) {
      const std::string name = std::string("avatar_") + run.picture + "_" + Nn(i);
      EXPECT_TRUE(engine::LoadTexture(resources, "Art/Avatar/gfx/base/" + name)) << name;
      // Compared with the flag instead of simply required, so a mask that turns up where none is
      // expected fails too. Asking for an absent mask must also stay silent, as the test ends by
      // demanding an empty console.
      EXPECT_EQ(static_cast<bool>(engine::LoadTexture(resources, "Art/Avatar/gfx/mask/" + name + "_mask")), run.mask) << name;
    }
    for (const char* v : variants)
      EXPECT_TRUE(resources.Exists(std::string("Art/Avatar/materials/avatar_") + run.kind + v + "_mat")) << run.kind << v;
  }
  // The default portraits are the sizes of the players' own.
  for (auto [path, w, h] : {std::tuple{"Art/Avatar/portraits/default_full", 1152, 1536},
                            std::tuple{"Art/Avatar/portraits/default_thumb", 256, 256}}) {
    const auto portrait = engine::LoadTexture(resources, path);
    ASSERT_TRUE(portrait) << path;
    EXPECT_EQ(portrait->Width(), w) << path;
    EXPECT_EQ(portrait->Height(), h) << path;
  }
  // Eight kinds by six variants, so 48 materials. Only their existence is checked here, not their
  // content.
  for (const char* kind : {"tattoo", "mane", "tail", "horn", "wings", "headJewellery", "ankleJewellery", "body"})
    for (const char* v : variants)
      EXPECT_TRUE(resources.Exists(std::string("Art/Creature/materials/creature_") + kind + v + "_mat")) << kind << v;
  // Listed one by one because the rider does not follow the full grid of variants: hair and body
  // are asked for in the default only, the wings in three more.
  for (const char* m : {"rider_hair_default_mat", "rider_body_default_mat", "rider_wings_default_mat",
                        "rider_wings_horizontal_mat", "rider_wings_rainbow_mat", "rider_wings_rainbowTips_mat"})
    EXPECT_TRUE(resources.Exists(std::string("Art/Creature/materials/") + m)) << m;
  EXPECT_TRUE(engine::Console::Entries().empty());
}

// A shape cut off by the edge of its picture shows as a straight cut in the
// game: every creature attachment's region and every avatar part keeps a
// transparent border.
bool BorderIsClear(const engine::Texture2D& t, engine::RectInt r) {
  // Looks only at the outermost ring, one pixel deep. For x 10, y 20, width 4, height 3 it reads
  // columns 10 to 13 in rows 20 and 22, then rows 20 to 22 in columns 10 and 13. The faintest
  // alpha above 0 fails. The rectangle must lie inside the texture and be at least 1 x 1.
  for (int x = r.x; x < r.x + r.width; ++x)
    if (t.GetPixel(x, r.y).a > 0.f || t.GetPixel(x, r.y + r.height - 1).a > 0.f) return false;
  for (int y = r.y; y < r.y + r.height; ++y)
    if (t.GetPixel(r.x, y).a > 0.f || t.GetPixel(r.x + r.width - 1, y).a > 0.f) return false;
  return true;
}

TEST_F(GeneratedAssetsTest, NoPictureIsCutByItsEdge) {
  const std::shared_ptr<engine::SkeletonData> data = Creature();
  ASSERT_TRUE(data);
  int regions = 0;
  for (const auto& skin : data->Skins())
    for (const engine::SlotData& slot : data->Slots())
      if (const engine::RegionAttachment* a = skin->GetAttachment(data->FindSlotIndex(slot.name), slot.name)) {
        // Only the attachment's own region is judged, since its texture can be an atlas that holds
        // other parts as well.
        EXPECT_TRUE(BorderIsClear(*a->texture, a->DrawnRegion())) << skin->Name() << " " << slot.name;
        ++regions;
      }
  // Shows that the loops found something to judge; with no attachments at all they would pass
  // silently.
  EXPECT_GT(regions, 0);
  // Free-standing pictures; ground tiles, parallax layers, backgrounds and
  // what hangs from the top of the screen reach their edges on purpose.
  for (const char* folder : {"Art/Avatar/gfx/base", "Art/Course/Pickups", "Art/Course/PowerUps", "Art/Course/Track",
                             "Art/UI/Icons", "Art/UI/Buttons", "Art/Map", "Art/Items", "Art/Stickers"})
    for (const auto& entry : fs::recursive_directory_iterator(kGenerated / folder)) {
      const std::string name = entry.path().stem().string();
      // The first two pieces may stand anywhere in the name, while "background" must be the whole
      // of it. The name is compared without its extension, so "background.png" is skipped.
      if (name.find("_ground") != std::string::npos || name.find("_top") != std::string::npos || name == "background")
        continue;
      const auto picture = engine::Texture2D::LoadPNG(entry.path());
      ASSERT_TRUE(picture);
      EXPECT_TRUE(BorderIsClear(*picture, {0, 0, picture->Width(), picture->Height()})) << folder << "/" << name;
    }
}

// Every picture decodes and every sound loads with the engine's loaders.
TEST_F(GeneratedAssetsTest, EveryPictureDecodesAndEverySoundLoads) {
  // Counted so that an empty folder cannot pass; files with other extensions are walked past
  // without a check.
  int pictures = 0, sounds = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kGenerated)) {
    if (entry.path().extension() == ".png") {
      const auto texture = engine::Texture2D::LoadPNG(entry.path());
      ASSERT_TRUE(texture) << entry.path();
      EXPECT_GT(texture->Width() * texture->Height(), 0);
      ++pictures;
    } else if (entry.path().extension() == ".wav") {
      const auto clip = engine::AudioClip::Load(entry.path());
      ASSERT_TRUE(clip) << entry.path();
      EXPECT_GT(clip->Length(), 0.05f) << entry.path();
      const auto data = clip->Data();
      // One sample beyond 1000 is enough. That is about 3 % of the 16-bit full scale of 32767, so
      // silence and near silence fail.
      EXPECT_TRUE(std::any_of(data.begin(), data.end(), [](std::int16_t v) { return std::abs(v) > 1000; }))
          << entry.path() << " is audible";
      ++sounds;
    }
  }
  EXPECT_GT(pictures, 0);
  EXPECT_GT(sounds, 0);
  // By resource path, as the game asks for them.
  EXPECT_TRUE(engine::LoadAudioClip(engine::Assets(), "Audio/Effects/Move_Air_Slow"));
  // These go through the resource lookup, without folder root or extension, whereas the walk above
  // opened the files directly.
  EXPECT_TRUE(engine::LoadAudioClip(engine::Assets(), "Audio/Music/Ride_Land"));
  EXPECT_TRUE(engine::LoadSprite(engine::Assets(), "Art/Course/Pickups/star"));
}

// The creature drawn frozen mid-gallop with every part and a rider, each
// slot with a tint material over the atlas's mask. Changing one tint changes
// exactly the pixels whose mask has that channel.
class GeneratedCreatureDrawingTest : public GeneratedAssetsTest {
 protected:
  void SetUp() override {
    auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 1.5f, -10});
    camera->SetOrthographicSize(2.0f);  // 120 pixels per world unit on 640 x 480
    camera->SetBackgroundColor({0, 0, 0, 1});
    auto* object = engine::GameObject::Create("creature");
    // Inactive while it is being set up, so the component becomes active with its skeleton, clip
    // and looping already chosen.
    object->SetActive(false);
    _creature = object->AddComponent<engine::SkeletonAnimation>();
    _creature->SetSkeletonDataAsset("Skeletons/creature");
    _creature->SetAnimationName("gallop");
    _creature->SetLoop(true);
    object->SetActive(true);
    engine::Skeleton& skeleton = *_creature->GetSkeleton();
    // The skeleton takes a single skin, so the chosen parts are merged into one. Each name must
    // exist in the skeleton, because the result of the lookup is dereferenced directly.
    auto combined = std::make_shared<engine::Skin>("Sparkle");
    for (const char* part : {"body", "rider/riderBody", "rider/riderWings", "wings/wings_01", "tattoos/tattoo_air_03",
                             "ankleJewellery/ankleJewellery_01", "headJewellery/headJewellery_04", "horns/horn_01",
                             "manes/mane_04", "tails/tail_02", "rider/riderHair_02"})
      combined->AddSkin(*skeleton.Data().FindSkin(part));
    skeleton.SetSkin(combined);
    // Comes after SetSkin, so that the slots are filled from the combined skin.
    skeleton.SetSlotsToSetupPose();
    _harness->Step(13);  // into the stride
    // Time stands still from here on. Each later Frame() still steps the engine but finds the same
    // pose, so two pictures differ only by their materials and can be compared pixel by pixel.
    _creature->SetTimeScale(0.f);
  }
  // One material for every slot, as a colouring would give them.
  void Colour(const std::string& shader, Color t1, Color t2, Color t3) {
    auto material = Material::Create(shader);
    material->SetTexture(Material::kMaskProperty,
                         engine::LoadTexture(engine::Assets(), "Art/Creature/gfx/creature_atlas_mask_default"));
    material->SetColor(Material::kTintColor1Property, t1);
    material->SetColor(Material::kTintColor2Property, t2);
    material->SetColor(Material::kTintColor3Property, t3);
    // Keyed by the address of the slot, so a second call replaces the materials of the first, and
    // the entries hold only for this skeleton's slots.
    for (const engine::Slot& slot : _creature->GetSkeleton()->Slots()) _creature->CustomSlotMaterials()[&slot] = material;
  }
  // Steps one frame first, so that the picture shows materials set since the last one.
  std::shared_ptr<engine::Texture2D> Frame() {
    _harness->Step(1);
    return _harness->Renderer()->ReadScreen();
  }

  engine::SkeletonAnimation* _creature = nullptr;
};

TEST_F(GeneratedCreatureDrawingTest, EachTintChangesExactlyItsMaskedRegion) {
  // The mask itself, drawn where the creature is: a shader that shows it.
  Material::RegisterShader("ArtgenTestMaskView", [](const Material& m, Color source, engine::Vector2 uv) {
    // Shows the mask's red, green and blue as colour but keeps the alpha of the picture. The mask
    // thus covers the same screen pixels, with the same edges, as the creature in the other
    // frames.
    const Color w = m.GetTexture(Material::kMaskProperty)->GetPixelBilinear(uv.x, uv.y);
    return Color{w.r, w.g, w.b, source.a};
  });
  // The tints passed here have no effect, since this shader does not read them.
  Colour("ArtgenTestMaskView", {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
  const auto mask = Frame();
  const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  // White in all three tints is the reference. Turning one of them black should then darken the
  // pixels its mask channel covers and leave the others as they were.
  Colour(std::string(Material::kMaskTintShader), white, white, white);
  const auto plain = Frame();
  const std::vector<std::shared_ptr<engine::Texture2D>> tinted = [&] {
    std::vector<std::shared_ptr<engine::Texture2D>> frames;
    Colour(std::string(Material::kMaskTintShader), black, white, white);
    // The order matters: frames 0, 1 and 2 blacken tints 1, 2 and 3, and the comparison below
    // pairs them with the mask's red, green and blue.
    frames.push_back(Frame());
    Colour(std::string(Material::kMaskTintShader), white, black, white);
    frames.push_back(Frame());
    Colour(std::string(Material::kMaskTintShader), white, white, black);
    frames.push_back(Frame());
    return frames;
  }();

  // Runs only when the variable is set, to the folder for the pictures. It changes materials,
  // skin, clip and background, which cannot affect the comparison, because the frames judged below
  // have already been taken.
  if (const char* dump = std::getenv("ARTGEN_TEST_DUMP")) {
    // For people to look at: the creature in appearance colours, each part
    // with its own material as the creature renderer gives them.
    const std::shared_ptr<engine::Texture2D> atlasMask =
        engine::LoadTexture(engine::Assets(), "Art/Creature/gfx/creature_atlas_mask_default");
    auto part = [&](Color t1, Color t2, Color t3) {
      auto m = Material::Create(std::string(Material::kMaskTintShader));
      m->SetTexture(Material::kMaskProperty, atlasMask);
      m->SetColor(Material::kTintColor1Property, t1);
      m->SetColor(Material::kTintColor2Property, t2);
      m->SetColor(Material::kTintColor3Property, t3);
      return m;
    };
    // Takes the bytes from the top down as red, green and blue: 0xFFC709 gives 255, 199 and 9, so
    // about 1, 0.78 and 0.04, with full alpha.
    auto hex = [](unsigned v) { return Color{(v >> 16 & 255) / 255.f, (v >> 8 & 255) / 255.f, (v & 255) / 255.f, 1}; };
    const auto body = part(hex(0xBF98EB), hex(0xF7E8D6), hex(0x4A1B94));
    const auto mane = part(hex(0xF496B2), hex(0xE40386), hex(0xFFC709));
    const auto wings = part(hex(0x83B8E4), hex(0x70CCD9), hex(0xFFFFFF));
    const auto gold = part(hex(0xFFC709), hex(0xE40386), hex(0x70CCD9));
    const auto rider = part(hex(0x94CD89), hex(0xFFC709), hex(0xF0C8AB));
    const auto hair = part(hex(0xB7532E), hex(0xFAB461), hex(0xE40386));
    for (const engine::Slot& slot : _creature->GetSkeleton()->Slots()) {
      const std::string& n = slot.Name();
      std::shared_ptr<Material> m = body;
      // Later matches replace earlier ones, so the order counts. "riderHair" first gets the
      // rider's material and then the hair's, while "rider_wings" is held out of the rider's line
      // to keep the wings' one. Slots that match nothing, such as the ear, keep the body's.
      if (n == "mane" || n == "tail") m = mane;
      if (n.rfind("wing_", 0) == 0 || n == "rider_wings") m = wings;
      if (n == "horn" || n == "headJewellery" || n.find("ankle") != std::string::npos || n == "tattoo") m = gold;
      if (n.rfind("rider", 0) == 0 && n != "rider_wings") m = rider;
      if (n == "riderHair") m = hair;
      _creature->CustomSlotMaterials()[&slot] = m;
    }
    engine::Camera* camera = engine::Camera::All().front();
    camera->SetBackgroundColor({0.79f, 0.92f, 1, 1});
    Frame()->SavePNG(fs::path(dump) / "creature_gallop.png");
    // Other parts, in the same colours: every mane, tail and wing style once.
    engine::Skeleton& skeleton = *_creature->GetSkeleton();
    for (int i = 1; i <= 10; ++i) {
      auto skin = std::make_shared<engine::Skin>("Look");
      // Manes and tails run through all ten numbers while the shorter lists start over. With i = 7
      // the look has wings 02, tattoo air_01, ankle jewellery 01, head jewellery 02, horn 01 and
      // rider hair 01.
      for (const std::string& part : std::vector<std::string>{"body", "rider/riderBody", "rider/riderWings", "wings/wings_" + Nn((i - 1) % 5 + 1),
            "tattoos/tattoo_" + std::string(i % 3 == 0 ? "land" : i % 3 == 1 ? "air" : "water") + "_" + Nn((i - 1) % 3 + 1),
            "ankleJewellery/ankleJewellery_" + Nn((i - 1) % 3 + 1), "headJewellery/headJewellery_" + Nn((i - 1) % 5 + 1),
            "horns/horn_" + Nn((i - 1) % 3 + 1), "manes/mane_" + Nn(i), "tails/tail_" + Nn(i),
            "rider/riderHair_" + Nn((i - 1) % 3 + 1)})
        skin->AddSkin(*skeleton.Data().FindSkin(part));
      skeleton.SetSkin(skin);
      skeleton.SetSlotsToSetupPose();
      Frame()->SavePNG(fs::path(dump) / ("creature_look_" + Nn(i) + ".png"));
    }
    // A few moments of each clip, to see that the motion reads.
    _creature->SetTimeScale(1.f);
    fs::create_directories(fs::path(dump) / "clips");
    for (const auto& clip : skeleton.Data().Animations()) {
      _creature->SetLoop(true);
      _creature->SetAnimationName(clip->Name());
      _harness->Step(12);  // past the mix
      for (int k = 0; k < 4; ++k) {
        // Spreads four pictures over one pass: a clip of 2 s moves on by 2 * 60 / 4 = 30 frames
        // each time. A clip too short for that still moves by one frame.
        _harness->Step(std::max(1, static_cast<int>(clip->Duration() * 60 / 4)));
        _harness->Renderer()->ReadScreen()->SavePNG(fs::path(dump) / "clips" /
                                                    (clip->Name() + "_" + std::to_string(k) + ".png"));
      }
    }
    camera->SetBackgroundColor({0, 0, 0, 1});
    // Saved from the frames taken before the block, so they show exactly what is compared below.
    mask->SavePNG(fs::path(dump) / "mask.png");
    plain->SavePNG(fs::path(dump) / "plain.png");
    for (int i = 0; i < 3; ++i) tinted[i]->SavePNG(fs::path(dump) / ("tint" + std::to_string(i) + ".png"));
  }
  for (int channel = 0; channel < 3; ++channel) {
    // Pixels with a weight from 0.02 to 0.9 are not judged. Below that a small change is allowed:
    // a weight of 0.01 permits 3 * 0.01 + 8 / 255, about 0.06.
    int inRegion = 0, wrong = 0;
    for (int y = 0; y < mask->Height(); ++y)
      for (int x = 0; x < mask->Width(); ++x) {
        const Color m = mask->GetPixel(x, y);
        const float weight = channel == 0 ? m.r : channel == 1 ? m.g : m.b;
        const Color a = plain->GetPixel(x, y), b = tinted[channel]->GetPixel(x, y);
        // Sums the three colour channels, so it runs from 0 to 3: a pixel of (0.8, 0.7, 0.9) that
        // turns black changes by 2.4.
        const float change = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        const bool bright = a.r + a.g + a.b > 0.6f;  // dark pixels cannot darken much
        // Edges blend neighbours, mask and picture alike: judged only where clear.
        if (weight > 0.9f) {
          // Painted light where tinted, so the tint shows true: a mask
          // region over an outline would be a mask out of step with its picture.
          ++inRegion;
          // A pixel fails either way: if it was dark in the white-tinted frame, or if it was light
          // but hardly followed the tint.
          if (!bright || change < 0.6f) ++wrong;
        } else if (weight < 0.02f) {
          // Unmasked (outlines, eyes, the rider's shoes) or a faint edge: at
          // most what that faint weight can change.
          if (change > 3.f * weight + 8.f / 255) ++wrong;
        }
      }
    // An absolute minimum, because with an empty region the limit below would be met without
    // anything having been tinted.
    EXPECT_GT(inRegion, 200) << "channel " << channel << " marks a visible region";
    // Allows about one stray pixel in a hundred, and a few more for small regions: 5000 marked
    // pixels give a limit of 53, so at most 52 may be wrong. Failures outside the region count
    // towards it too.
    EXPECT_LT(wrong, inRegion / 100 + 3) << "channel " << channel;
  }
}

}  // namespace
