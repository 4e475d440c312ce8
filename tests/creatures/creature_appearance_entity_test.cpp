/*
 * Drives the creature renderer through whole frames on a small generated skeleton and checks what
 * each slot ends up showing and how it is tinted. The fixture publishes a player with two stable
 * creatures, and Make places a renderer under a parent whose components decide whether it shows a
 * ridden, a boxed or a plain current creature. A renderer needs three frame steps before it is
 * dressed, so tests step first and inspect skins and materials afterwards. Later edits go through
 * the data pool and reach a renderer only while it is bound, which the allow and forbid signals
 * control.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_appearance_entity.h"
#include "creatures/i_ride_body.h"
#include "creatures/i_stable_box.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skin.h"
#include "engine/render/art_resources.h"
#include "engine/render/material.h"
#include "framework/i_named_data_pool.h"
#include "game_state/player.h"
#include "game_state/stable_box.h"
#include "game_state/stables.h"
#include "creatures/creature_scene.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::SkeletonAnimation;

// Skins of the test skeleton; an attachment's x tells which skin it came
// from. "body" and "tails/tail_01" also dress a rider slot, so the rider
// skins added after them show the order. No "rider/riderWings", horn 1 or
// head jewellery 1: those are the missing skins.
const std::vector<std::pair<std::string, std::vector<std::string>>>& TestSkins() {
  // Order matters: a skin's position, counted from 1, becomes the x of its attachments.
  // "tails/tail_01" is third, so a tail slot dressed by it reports 3. A new skin belongs at the
  // end, or the constants below must move with it.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> skins = {
      {"body", {"body", "head", "ear", "leg_back_01", "leg_back_02", "leg_front_01", "leg_front_02", "rider_head"}},
      {"manes/mane_01", {"mane"}},
      {"tails/tail_01", {"tail", "riderHair"}},
      {"wings/wings_01", {"wing_01", "wing_02"}},
      {"rider/riderBody", {"rider_back_arm", "rider_front_arm", "rider_head", "rider_legs", "rider_upperBody"}},
      {"rider/riderBody_empty", {"rider_back_arm", "rider_front_arm", "rider_head", "rider_legs", "rider_upperBody"}},
      {"rider/riderWings_empty", {"rider_wings"}},
      {"rider/riderHair_03", {"riderHair"}},
      {"rider/riderHair_empty", {"riderHair"}},
      {"tattoos/tattoo_land_01", {"tattoo"}},
  };
  return skins;
}
// Positions in TestSkins, counted from 1. Skins that no case checks by number have no constant.
constexpr int kBody = 1, kMane = 2, kTail = 3, kRiderBody = 5, kRiderBodyEmpty = 6, kRiderWingsEmpty = 7,
              kRiderHair = 8, kRiderHairEmpty = 9;

// Builds the skeleton as JSON text. The slots come from AppearanceColorManager's own list, so the
// skeleton has each slot the production code may ask for. Every slot names attachment "a", and a
// skin fills it by defining "a" for that slot.
std::string TestSkeleton() {
  std::string slots, skins;
  for (const std::string& slot : AppearanceColorManager::GetAllCreatureSlotNames())
    slots += std::string(slots.empty() ? "" : ",") + R"({"name":")" + slot + R"(","bone":"root","attachment":"a"})";
  int index = 0;
  for (const auto& [name, slotNames] : TestSkins()) {
    // Incremented before use, so the first skin gets 1 and 0 stays free to mean that a slot shows
    // nothing.
    ++index;
    std::string attachments;
    for (const std::string& slot : slotNames)
      attachments += std::string(attachments.empty() ? "" : ",") + "\"" + slot +
                     R"(":{"a":{"texture":"Art/white","width":10,"height":10,"x":)" + std::to_string(index) + "}}";
    skins += std::string(skins.empty() ? "" : ",") + R"({"name":")" + name + R"(","attachments":{)" + attachments +
             "}}";
  }
  return R"({"format":1,"bones":[{"name":"root"}],"slots":[)" + slots + R"(],"skins":[)" + skins +
         R"(],"animations":{"idle":{"duration":1}}})";
}

// The record stores styles and colours as plain integers, hence the casts. Colours left out are
// Weiss.
std::shared_ptr<AppearanceItem> Item(ECreatureStyle style, EColors c1 = EColors::Weiss, EColors c2 = EColors::Weiss,
                                     EColors c3 = EColors::Weiss) {
  auto item = std::make_shared<AppearanceItem>();
  item->Asset = static_cast<std::int32_t>(style);
  item->Color1 = static_cast<std::int32_t>(c1);
  item->Color2 = static_cast<std::int32_t>(c2);
  item->Color3 = static_cast<std::int32_t>(c3);
  return item;
}

// The caller chooses the four parts that the tests vary. Body style and colours are fixed, and
// tattoo, wings and ankle jewellery start as None items, not null, so a test can switch them on by
// changing Asset.
std::shared_ptr<Creature> MakeCreature(const std::string& name, std::shared_ptr<AppearanceItem> mane,
                                       std::shared_ptr<AppearanceItem> tail, std::shared_ptr<AppearanceItem> horn,
                                       std::shared_ptr<AppearanceItem> head) {
  auto creature = std::make_shared<Creature>();
  creature->Name = name;
  creature->Race = static_cast<std::int32_t>(ECreatureRace::Land);
  auto a = std::make_shared<CreatureAppearance>();
  a->Koerper = Item(ECreatureStyle::Body1, EColors::Braun, EColors::Weiss, EColors::Schwarz);
  a->Maehne = std::move(mane);
  a->Schweif = std::move(tail);
  a->Horn = std::move(horn);
  a->Kopfschmuck = std::move(head);
  a->Tattoo = Item(ECreatureStyle::None);
  a->Fluegel = Item(ECreatureStyle::None);
  a->Fesselschmuck = Item(ECreatureStyle::None);
  creature->Appearance = a;
  return creature;
}

// An empty marker: its presence on the parent is what makes a renderer report a riding scene.
class RideBody : public engine::Behaviour, public IRideBody {};
// Tells a renderer below it which pool path its box has, and thereby which creature to show.
class TestBox : public engine::Behaviour, public IStableBox {
 public:
  std::string ns;
  std::string BoxNS() const override { return ns; }
};

class CreatureAppearanceEntityTest : public test::CreatureScene {
 protected:
  // Assets and player are in place before any test creates a renderer. The player is completed
  // before it is published, so nobody can find a half-built record in the pool.
  CreatureAppearanceEntityTest() {
    engine::Assets().SetOverride("Skeletons/test_creature", TestSkeleton());
    for (const char* kind : {"tattoo", "mane", "tail", "horn", "wings", "headJewellery", "ankleJewellery", "body"})
      engine::Assets().SetOverride(std::string("Art/Creature/materials/creature_") + kind + "_default_mat",
                                   R"({"shader":"MaskTint"})");
    for (const char* m : {"rider_hair_default_mat", "rider_body_default_mat", "rider_wings_default_mat"})
      engine::Assets().SetOverride(std::string("Art/Creature/materials/") + m, R"({"shader":"MaskTint"})");

    player = std::make_shared<Player>();
    player->Stable = std::make_shared<Stables>();
    player->Stable->Box1 = std::make_shared<StableBox>();
    player->Stable->Box2 = std::make_shared<StableBox>();
    // Luna asks for horn 1 and head jewellery 1, which the skeleton lacks, so showing her produces
    // those two warnings.
    player->Stable->Box1->Creature =
        MakeCreature("Luna", Item(ECreatureStyle::Maehne1, EColors::Gold), Item(ECreatureStyle::Schweif1),
                     Item(ECreatureStyle::Horn1), Item(ECreatureStyle::Kopfschmuck1));
    player->Stable->Box2->Creature = MakeCreature("Kiki", Item(ECreatureStyle::Maehne1, EColors::Lila),
                                                  Item(ECreatureStyle::None), Item(ECreatureStyle::None),
                                                  Item(ECreatureStyle::None));
    // The same object as in box 1, not a copy. An edit under Game.Player.CurrentCreature therefore
    // also changes what box 1 holds, while Kiki in box 2 stays as she is.
    player->CurrentCreature = player->Stable->Box1->Creature;
    auto avatar = std::make_shared<PlayerAppearance>();
    avatar->Haare = Item(ECreatureStyle::None, EColors::Gelb, EColors::Gelb, EColors::Gelb);
    avatar->Koerper = Item(ECreatureStyle::None, EColors::HelleHaut);
    avatar->Kleid = Item(ECreatureStyle::None, EColors::Rosa, EColors::Pink);
    avatar->Fluegel = Item(ECreatureStyle::None);
    player->Appearance = avatar;
    pool = CS::NamedDataPoolSvc();
    pool->Set<Player>(player, "Game.Player");
  }

  // PreRide is the case without any marker on the parent, and so falls back to the current
  // creature.
  enum class Setting { Ride, StableBox1, StableBox2, PreRide };
  // Returns a renderer that has not yet run a frame. The game object owns it; a test that wants it
  // gone destroys the parent.
  CreatureAppearanceEntity* Make(Setting setting) {
    GameObject* parent = GameObject::Create("place");
    if (setting == Setting::Ride) parent->AddComponent<RideBody>();
    if (setting == Setting::StableBox1 || setting == Setting::StableBox2)
      parent->AddComponent<TestBox>()->ns =
          setting == Setting::StableBox1 ? "Game.Player.Stable.Box1" : "Game.Player.Stable.Box2";
    GameObject* object = GameObject::Create("creature");
    // Kept inactive while it is assembled, so that parent, box path, skeleton and animation are
    // all set when the renderer is first activated.
    object->SetActive(false);
    object->SetParent(parent);
    auto* skel = object->AddComponent<SkeletonAnimation>();
    skel->SetSkeletonDataAsset("Skeletons/test_creature");
    skel->SetAnimationName("idle");
    skel->SetLoop(true);
    auto* renderer = object->AddComponent<CreatureAppearanceEntity>();
    object->SetActive(true);
    return renderer;
  }
  // Dereferences without a check, so it needs a renderer whose skeleton data has loaded.
  static engine::Skeleton& SkeletonOf(CreatureAppearanceEntity* r) {
    return *r->GetComponent<SkeletonAnimation>()->GetSkeleton();
  }
  // The skin each slot's attachment came from (its x), 0 for none.
  static int SkinOf(CreatureAppearanceEntity* r, const std::string& slot) {
    // The slot itself must exist, as a wrong name is not caught here; only an empty attachment is
    // handled.
    const engine::RegionAttachment* a = SkeletonOf(r).FindSlot(slot)->Attachment();
    return a ? static_cast<int>(a->x) : 0;
  }
  // Drops repeats but keeps the order of first appearance, which a set alone would lose. The order
  // shows in which sequence the parts were tried.
  std::vector<std::string> DistinctWarnings() {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& w : Warnings())
      if (seen.insert(w).second) out.push_back(w);
    return out;
  }

  std::shared_ptr<Player> player;
  INamedDataPool* pool = nullptr;
};

// Compared as whole strings, so the brackets and the differing number of exclamation marks are
// part of the expectation.
constexpr const char* kHornMissing = "CreatureAppearanceEntity - Skin for horns/horn_01 not found!!!!";
constexpr const char* kHeadMissing =
    "CreatureAppearanceEntity - Skin for [headJewellery/headJewellery_01] not found!!!!";
constexpr const char* kRiderWingsMissing = "CreatureAppearanceEntity - Skin for rider/riderWings not found!!!";

// Runs the same steps for four settings. A slot left out of a case is simply not checked, whereas
// the warnings must match completely and in order.
TEST_F(CreatureAppearanceEntityTest, CombinedSkinTakesEachPartInOrderAndWarnsOfMissingOnes) {
  struct Case {
    const char* name;
    Setting setting;
    // The combined skin is named after the creature, which also shows whose record was used.
    std::string skinName;
    std::vector<std::pair<std::string, int>> slots;  // slot -> skin it shows (0: none)
    std::vector<std::string> warnings;
  };
  // Later skins win. The body skin puts 1 on rider_head and the rider body then replaces it, so a
  // ride expects 5 and a box 6. Likewise the tail skin puts 3 on riderHair before the hair skin
  // makes it 8 or 9. A part of style None, such as Kiki's tail, leaves its slot at 0 without a
  // warning, unlike a style whose skin is missing.
  const std::vector<Case> cases = {
      {"stable box: the box's creature, the empty rider",
       Setting::StableBox1,
       "Luna",
       {{"body", kBody}, {"leg_front_02", kBody}, {"mane", kMane}, {"tail", kTail}, {"wing_01", 0}, {"horn", 0},
        {"headJewellery", 0}, {"rider_head", kRiderBodyEmpty}, {"rider_legs", kRiderBodyEmpty},
        {"rider_wings", kRiderWingsEmpty}, {"riderHair", kRiderHairEmpty}},
       {kHornMissing, kHeadMissing}},
      {"ride: the current creature with the avatar as rider",
       Setting::Ride,
       "Luna",
       {{"body", kBody}, {"mane", kMane}, {"tail", kTail}, {"rider_head", kRiderBody}, {"rider_upperBody", kRiderBody},
        {"rider_wings", 0}, {"riderHair", kRiderHair}},
       {kRiderWingsMissing, kHornMissing, kHeadMissing}},
      {"pre-ride screen: the current creature, the empty rider",
       Setting::PreRide,
       "Luna",
       {{"mane", kMane}, {"rider_head", kRiderBodyEmpty}, {"riderHair", kRiderHairEmpty}},
       {kHornMissing, kHeadMissing}},
      {"second stable box: its own creature, not the current one",
       Setting::StableBox2,
       "Kiki",
       {{"body", kBody}, {"mane", kMane}, {"tail", 0}, {"horn", 0}, {"rider_head", kRiderBodyEmpty}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Warnings are collected across the whole test, so those of the previous case must go before
    // the new renderer runs.
    Warnings().clear();
    CreatureAppearanceEntity* r = Make(c.setting);
    EXPECT_EQ(r->RidingScene(), c.setting == Setting::Ride);
    // Nothing from the record during the first two frame updates.
    harness->Step(2);
    EXPECT_EQ(SkeletonOf(r).GetSkin(), nullptr);
    EXPECT_EQ(r->SlotMaterial("body"), nullptr);
    // The third step is the one that dresses the creature; the other tests take all three at once.
    harness->Step(1);
    ASSERT_NE(SkeletonOf(r).GetSkin(), nullptr);
    EXPECT_EQ(SkeletonOf(r).GetSkin()->Name(), c.skinName);
    for (const auto& [slot, skin] : c.slots) EXPECT_EQ(SkinOf(r, slot), skin) << slot;
    EXPECT_EQ(DistinctWarnings(), c.warnings);
    // Destroying the parent removes the marker component along with the creature, and the step
    // lets a frame pass before the next case starts.
    Destroy(r->GetGameObject()->Parent());
    harness->Step(1);
  }
}

// Two renderers show the same creature, so a material shared between them would give itself away
// by an equal pointer.
TEST_F(CreatureAppearanceEntityTest, PartsGetTintedCopiesOfTheirOwnAndMissingSlotsAreReported) {
  CreatureAppearanceEntity* ride = Make(Setting::Ride);
  CreatureAppearanceEntity* other = Make(Setting::Ride);
  harness->Step(3);
  const std::shared_ptr<Material> mane = ride->SlotMaterial("mane");
  ASSERT_NE(mane, nullptr);
  EXPECT_EQ(mane->Shader(), CreatureAppearanceEntity::kCreatureShader);
  EXPECT_EQ(mane->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Gold));
  // One copy per part, shared by the part's slots; never the loaded resource.
  EXPECT_EQ(ride->SlotMaterial("body"), ride->SlotMaterial("leg_back_01"));
  EXPECT_NE(ride->SlotMaterial("body"), mane);
  // The resource as loaded, for comparison: the renderers must hold something else, and it must
  // itself stay untinted.
  const std::shared_ptr<Material> loadedRider =
      engine::LoadMaterial(engine::Assets(), "Art/Creature/materials/rider_body_default_mat");
  for (CreatureAppearanceEntity* r : {ride, other}) {
    const std::shared_ptr<Material> rider = r->SlotMaterial("rider_head");
    ASSERT_NE(rider, nullptr);
    EXPECT_NE(rider, loadedRider);
    EXPECT_EQ(rider->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Rosa));  // dress Color1
    EXPECT_EQ(rider->GetColor("_TintColor_03"), AppearanceColorManager::C(EColors::HelleHaut));  // body Color1
  }
  // Were this one material, recolouring or fading one rider would change the other as well.
  EXPECT_NE(ride->SlotMaterial("rider_head"), other->SlotMaterial("rider_head"));
  EXPECT_FALSE(loadedRider->HasProperty("_TintColor_01"));

  // A part whose material is missing keeps its slots as they were, with the warning.
  Warnings().clear();
  engine::Assets().SetOverride("Art/Creature/materials/creature_mane_default_mat", "");
  // Unloading follows the override so that an already loaded mane material cannot satisfy the next
  // request.
  engine::UnloadUnusedArt(engine::Assets());
  pool->Set<std::int32_t>(static_cast<std::int32_t>(ECreatureStyle::Maehne1), "Game.Player.CurrentCreature.Appearance.Maehne.Asset");
  // Called directly because this test sends no allow signal, so the renderer is not following the
  // pool.
  ride->UpdateMane();
  EXPECT_EQ(ride->SlotMaterial("mane"), mane);
  ASSERT_FALSE(Warnings().empty());
  // Other warnings may come first, so only the last is compared. The name at its end is that of
  // the material the slot keeps.
  EXPECT_EQ(Warnings().back(), "CreatureAppearanceEntity - no custom slot materials entry found for mane sl=mane "
                               "CustomSlotMaterials[sl]=" + mane->Name());
}

// Follows one editing session: before the signal, while editing is allowed, and after it is
// forbidden again.
TEST_F(CreatureAppearanceEntityTest, LiveEditsReachOnlyTheEditedCreature) {
  CreatureAppearanceEntity* box1 = Make(Setting::StableBox1);
  CreatureAppearanceEntity* box2 = Make(Setting::StableBox2);
  harness->Step(3);
  // An exact count, so adding or removing a signal registration in the renderer means updating it
  // here.
  EXPECT_EQ(box1->RegisteredSignalCount(), 55u);
  // Remembered before any edit, so that both the pointer and the tint can be shown to be unchanged
  // later.
  const std::shared_ptr<Material> box2Mane = box2->SlotMaterial("mane");
  const Color box2Tint = box2Mane->GetColor("_TintColor_01");
  const std::string maneColor = "Game.Player.CurrentCreature.Appearance.Maehne.Color1";

  // Before the editor opens nothing follows the record.
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::Rot), maneColor);
  // The record already says Rot, but the material keeps the Gold it was given at initialisation.
  EXPECT_EQ(box1->SlotMaterial("mane")->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Gold));

  Send(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION);
  // Both renderers are there when the signal is sent, but only the one whose box holds the current
  // creature binds.
  EXPECT_TRUE(box1->IsBound());
  EXPECT_FALSE(box2->IsBound());
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::Gruen), maneColor);
  // No frame is stepped between the write and this check, so a bound renderer has to react within
  // the write itself.
  EXPECT_EQ(box1->SlotMaterial("mane")->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Gruen));
  EXPECT_EQ(box2->SlotMaterial("mane"), box2Mane);
  EXPECT_EQ(box2Mane->GetColor("_TintColor_01"), box2Tint);
  // The tint belongs on the renderer's own copy; on the loaded resource it would leak into other
  // creatures.
  EXPECT_FALSE(engine::LoadMaterial(engine::Assets(), "Art/Creature/materials/creature_mane_default_mat")
                   ->HasProperty("_TintColor_01"));

  // A new tail style changes the skin at once.
  pool->Set<std::int32_t>(static_cast<std::int32_t>(ECreatureStyle::None),
                          "Game.Player.CurrentCreature.Appearance.Schweif.Asset");
  EXPECT_EQ(SkinOf(box1, "tail"), 0);

  // The rider follows the avatar's body colour (its third tint), not the dress.
  const std::shared_ptr<Material> rider = box1->SlotMaterial("rider_head");
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::Beere), "Game.Player.Appearance.Kleid.Color1");
  // An equal pointer means that the dress change did not give the rider a new material.
  EXPECT_EQ(box1->SlotMaterial("rider_head"), rider);
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::DunkleHaut), "Game.Player.Appearance.Koerper.Color1");
  // Fetched from the slot again instead of using rider, since an update may put a different
  // material there.
  EXPECT_EQ(box1->SlotMaterial("rider_head")->GetColor("_TintColor_03"), AppearanceColorManager::C(EColors::DunkleHaut));

  Send(GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION);
  EXPECT_FALSE(box1->IsBound());
  pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::Rot), maneColor);
  // Still Gruen although the record now says Rot: once forbidden, the renderer no longer follows
  // the pool.
  EXPECT_EQ(box1->SlotMaterial("mane")->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Gruen));
}

// The signal can arrive before the renderer exists or while it is still waiting to initialise. In
// both cases it must end up bound, without a second signal.
TEST_F(CreatureAppearanceEntityTest, RendererEnabledWhileEditingIsAllowedBindsAtOnce) {
  const std::string maneColor = "Game.Player.CurrentCreature.Appearance.Maehne.Color1";
  struct Case {
    const char* name;
    int framesBeforeAllow;  // -1: Allow before the renderer exists
  };
  // Another box of the strip, shown all along.
  Make(Setting::StableBox2);
  harness->Step(3);
  for (const Case& c : {Case{"enabled after the Allow", -1}, Case{"Allow before its initialisation", 1}}) {
    SCOPED_TRACE(c.name);
    if (c.framesBeforeAllow < 0) Send(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION);
    CreatureAppearanceEntity* box1 = Make(Setting::StableBox1);
    if (c.framesBeforeAllow >= 0) {
      harness->Step(c.framesBeforeAllow);
      Send(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION);
    }
    // Enough frames for either case, even counted from the renderer's creation.
    harness->Step(3);
    EXPECT_TRUE(box1->IsBound());
    pool->Set<std::int32_t>(static_cast<std::int32_t>(EColors::Tuerkis), maneColor);
    EXPECT_EQ(box1->SlotMaterial("mane")->GetColor("_TintColor_01"), AppearanceColorManager::C(EColors::Tuerkis));
    // Also prepares the next case: if editing stayed allowed, the second renderer could bind for
    // the first case's reason and the late signal would go untested.
    Send(GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION);
    EXPECT_FALSE(box1->IsBound());
    Destroy(box1->GetGameObject()->Parent());
    harness->Step(1);
  }
}

TEST_F(CreatureAppearanceEntityTest, EffectColourValueAndAlphaReachEverySlotWithoutBakingAgain) {
  // Dressed in every part, so that all 25 slots have a material.
  auto& a = *player->CurrentCreature->Appearance;
  a.Fluegel->Asset = static_cast<std::int32_t>(ECreatureStyle::Fluegel1);
  a.Tattoo->Asset = static_cast<std::int32_t>(ECreatureStyle::TattooLand1);
  a.Fesselschmuck->Asset = static_cast<std::int32_t>(ECreatureStyle::Fesselschmuck1);
  CreatureAppearanceEntity* ride = Make(Setting::Ride);
  CreatureAppearanceEntity* other = Make(Setting::Ride);
  // Before the first initialisation there is nothing to change.
  ride->SetAlpha(0.f);
  ride->SetEffectValue(1.f);
  harness->Step(3);
  const std::vector<std::string> slots = AppearanceColorManager::GetAllCreatureSlotNames();
  // Guards the loop below: with a shorter list, slots would go unchecked without notice.
  ASSERT_EQ(slots.size(), 25u);
  std::vector<std::uint64_t> pixelRevisions;
  for (const std::string& slot : slots) {
    ASSERT_NE(ride->SlotMaterial(slot), nullptr) << slot;
    // White and opaque also proves that the early SetAlpha and SetEffectValue calls left nothing
    // behind to be applied later.
    EXPECT_EQ(ride->SlotMaterial(slot)->DrawColor(), (Color{1, 1, 1, 1})) << slot;
    pixelRevisions.push_back(ride->SlotMaterial(slot)->PixelRevision());
  }
  ride->SetEffectColor({1, 0, 0, 1});
  ride->SetEffectValue(0.5f);
  ride->SetAlpha(0.25f);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::shared_ptr<Material> m = ride->SlotMaterial(slots[i]);
    EXPECT_EQ(m->GetColor("_EffectColor_01"), (Color{1, 0, 0, 1})) << slots[i];
    EXPECT_EQ(m->GetFloat("_EffectAmount"), 0.5f) << slots[i];
    // The draw colour runs from white towards the effect colour by the effect amount. With red at
    // 0.5, red stays 1 while green and blue go from 1 to 0.5; alpha is the 0.25 that was set.
    EXPECT_EQ(m->DrawColor(), (Color{1, 0.5f, 0.5f, 0.25f})) << slots[i];
    // An unchanged revision means the pixels were not computed again, so effects and fades can
    // change each frame at little cost.
    EXPECT_EQ(m->PixelRevision(), pixelRevisions[i]) << slots[i];
    EXPECT_EQ(other->SlotMaterial(slots[i])->DrawColor(), (Color{1, 1, 1, 1})) << slots[i];
  }
  ride->SetEffectValue(0.f);
  ride->SetAlpha(1.f);
  // The effect colour is still red here; an amount of 0 alone brings back plain white.
  EXPECT_EQ(ride->SlotMaterial("body")->DrawColor(), (Color{1, 1, 1, 1}));
}

TEST_F(CreatureAppearanceEntityTest, TheCreatureShaderKeepsAnUntintedPartTransparentAtAnyFade) {
  // No renderer is created in this test, so the shader is registered by hand before it is looked
  // up.
  CreatureAppearanceEntity::RegisterCreatureShader();
  const Material::PixelProgram* program = Material::FindPixelProgram(CreatureAppearanceEntity::kCreatureShader);
  ASSERT_NE(program, nullptr);
  auto mask = engine::Texture2D::Create(1, 1);
  mask->SetPixel(0, 0, {1, 0, 0, 1});  // all of the picture takes the first tint
  mask->Apply();
  Material m(std::string(CreatureAppearanceEntity::kCreatureShader));
  m.SetTexture(Material::kMaskProperty, mask);
  struct Case {
    EColors tint;
    float fade;
    float alpha;  // of the drawn pixel: baked alpha x draw alpha
  };
  // For None the baked alpha is 0, so 0 x 0.5 stays 0 at half fade. For Rot it is 1, so 1 x 0.5
  // gives 0.5; applying the fade in the baking as well would give 0.25.
  for (const Case& c : {Case{EColors::None, 1.f, 0.f}, Case{EColors::None, 0.5f, 0.f}, Case{EColors::Rot, 1.f, 1.f},
                        Case{EColors::Rot, 0.5f, 0.5f}}) {
    m.SetColor(Material::kTintColor1Property, AppearanceColorManager::C(c.tint));
    m.SetFloat(CreatureAppearanceEntity::kAlphaProperty, c.fade);
    // Runs the pixel program directly on a white pixel at the middle of the mask, so no drawing is
    // involved.
    const Color baked = (*program)(m, {1, 1, 1, 1}, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(baked.a * m.DrawColor().a, c.alpha) << static_cast<int>(c.tint) << " at " << c.fade;
    // The colour matters only where something is visible. Alpha is set to 1 for the comparison
    // because it has been checked above.
    if (c.tint == EColors::Rot) {
      EXPECT_EQ((Color{baked.r, baked.g, baked.b, 1}), AppearanceColorManager::C(EColors::Rot));
    }
  }
}

}  // namespace
