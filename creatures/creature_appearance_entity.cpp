/*
 * Turns appearance values in the data pool into tinted slot materials and one combined skin on the
 * skeleton. After a short frame delay each part is read once; its update puts a fresh material
 * copy on the part's slots, stores the part's skin name and rebuilds the combined skin if that
 * name changed. The same updates are then attached to data signals while the creature editor is
 * open, but only on a renderer whose stable box holds the current creature. The effect and fade
 * setters skip the pool and write straight to the materials on the slots, so they find nothing to
 * change until parts have been dressed.
 */
#include "creatures/creature_appearance_entity.h"

#include <algorithm>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature.h"
#include "creatures/i_ride_body.h"
#include "creatures/i_stable_box.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skin.h"
#include "engine/core/engine.h"
#include "engine/render/art_resources.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "game_state/global_definitions.h"

using engine::Color;
using engine::Material;

namespace {

constexpr std::string_view kCurrentCreature = "Game.Player.CurrentCreature";
constexpr std::string_view kCurrentCreatureAppearance = "Game.Player.CurrentCreature.Appearance.";
// Skins looked up in place of the avatar's own when the renderer is not in the ride.
constexpr std::string_view kRiderBodyEmpty = "rider/riderBody_empty";
constexpr std::string_view kRiderWingsEmpty = "rider/riderWings_empty";
constexpr std::string_view kRiderHairEmpty = "rider/riderHair_empty";

float Unit(float v) { return std::clamp(v, 0.f, 1.f); }

// Whether the stable's creature editing is open. A renderer enabled while it
// is (or initialised after the Allow came) must bind at once: waiting for the
// next Allow would leave it deaf to the edit in progress. Kept per signal
// service, so a new service starts closed.
struct ManipulationState {
  // Compared with the service in use, never called through.
  IIHierarchicalSignalService* service = nullptr;
  bool allowed = false;
};
// One state for all renderers. It outlives each of them, so a renderer enabled in the middle of an
// edit can still learn that editing is open.
ManipulationState& Manipulation() {
  static ManipulationState state;
  return state;
}
void OnManipulationAllowed() { Manipulation().allowed = true; }
void OnManipulationForbidden() { Manipulation().allowed = false; }

void WatchManipulation(IIHierarchicalSignalService* sig) {
  ManipulationState& state = Manipulation();
  // A different service resets the flag, so an Allow heard on the old one does not carry over.
  if (state.service != sig) state = {sig, false};
  // Attaching the same free function again changes nothing.
  sig->RegisterCallback(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION, Callback::Free(&OnManipulationAllowed));
  sig->RegisterCallback(GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION,
                        Callback::Free(&OnManipulationForbidden));
}

// The catalogue's 25 slots, read once: the effect operations run every frame
// while the ride pulses an effect.
const std::vector<std::string>& AllSlotNames() {
  // The list is built on the first call and lives until the program ends, so callers may hold the
  // reference.
  static const std::vector<std::string> names = AppearanceColorManager::GetAllCreatureSlotNames();
  return names;
}

}  // namespace

// The function-local static makes the registration run once, however many parts ask for it. The
// first function colours a pixel of the part's picture from the mask and tints. The second gives
// the draw-time colour, which depends on just the three properties listed after it.
void CreatureAppearanceEntity::RegisterCreatureShader() {
  static const bool registered = [] {
    Material::RegisterShader(
        std::string(kCreatureShader),
        [](const Material& m, Color source, engine::Vector2 uv) {
          const std::shared_ptr<engine::Texture2D> mask = m.GetTexture(Material::kMaskProperty);
          // Without a mask nothing says which tint goes where, so the pixel keeps its own colour.
          if (!mask) return source;
          const Color w = mask->GetPixelBilinear(uv.x, uv.y);
          const Color t1 = m.GetColor(Material::kTintColor1Property);
          const Color t2 = m.GetColor(Material::kTintColor2Property);
          const Color t3 = m.GetColor(Material::kTintColor3Property);
          // The share of the pixel that no mask channel claims stays untinted. With mask (0.5,
          // 0.25, 0) the rest is 0.25; if the first tint's red is 0.2 and the second's is 1, red
          // is scaled by 0.5 * 0.2 + 0.25 * 1 + 0.25 = 0.6. Mask channels that add up to more than
          // 1 leave a rest of 0, not a negative one.
          const float rest = std::max(0.f, 1.f - w.r - w.g - w.b);
          // Alpha is mixed with the same weights as the colours. Its factor is clamped because
          // overlapping mask channels can push the sum above 1.
          return Color{source.r * (w.r * t1.r + w.g * t2.r + w.b * t3.r + rest),
                       source.g * (w.r * t1.g + w.g * t2.g + w.b * t3.g + rest),
                       source.b * (w.r * t1.b + w.g * t2.b + w.b * t3.b + rest),
                       source.a * Unit(w.r * t1.a + w.g * t2.a + w.b * t3.a + rest)};
        },
        [](const Material& m) {
          const float amount = Unit(m.GetFloat(kEffectAmountProperty));
          const Color effect = m.GetColor(kEffectColorProperty);
          // An unset fade has to mean fully visible, so the property is tested before it is read.
          const float alpha = m.HasProperty(kAlphaProperty) ? Unit(m.GetFloat(kAlphaProperty)) : 1.f;
          // Moves each channel from white towards the effect colour. An effect red of 0.5 at
          // amount 0.5 gives 1 + (0.5 - 1) * 0.5 = 0.75; amount 0 gives white, which leaves the
          // part as tinted.
          return Color{1.f + (effect.r - 1.f) * amount, 1.f + (effect.g - 1.f) * amount,
                       1.f + (effect.b - 1.f) * amount, alpha};
        },
        {std::string(kEffectColorProperty), std::string(kEffectAmountProperty), std::string(kAlphaProperty)});
    return true;
  }();
  (void)registered;
}

// ---- Lifecycle ----

void CreatureAppearanceEntity::OnEnabled() {
  // Restarts the countdown on each enable, so a renderer that is switched off and on again reads
  // all its parts anew.
  _Initialized = WaitFramesBeforeInitializing;
  _DirtySkin = false;
  _SkelAnim = GetComponent<engine::SkeletonAnimation>();
  // The ride is tested first: below a ride body no stable box is looked for, and _SB stays empty.
  _RidingScene = GetGameObject()->GetComponentInParent<IRideBody>() != nullptr;
  _SB = {};
  if (!_RidingScene) {
    if (auto* box = GetGameObject()->GetComponentInParent<IStableBox>()) {
      // The box is kept as a Behaviour handle and cast back to IStableBox when needed. A box that
      // is not a Behaviour leaves it empty, and this renderer then never follows edits.
      _SB = dynamic_cast<engine::Behaviour*>(box);
      const std::string ns = box->BoxNS();
      // Only a stable box replaces these three keys. They must all name the same creature, since
      // the race helps choose the part's assets and the name becomes the combined skin's name.
      __Prefix = ns + ".Creature.Appearance.";
      __Name = ns + ".Creature.Name";
      NDP_FULL_CreatureRace = ns + ".Creature.Race";
    }
  }
  IIHierarchicalSignalService* sig = CS::NSSvc();
  if (!sig) return;
  sig->RegisterCallback(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION,
                        Callback::Bind(this, &CreatureAppearanceEntity::OnEdit));
  sig->RegisterCallback(GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION,
                        Callback::Bind(this, &CreatureAppearanceEntity::OnStopEdit));
  // Must come before the flag is read: it clears a flag left over from another service.
  WatchManipulation(sig);
  // Editing is already open, so this stands in for the Allow signal that was missed.
  if (Manipulation().allowed) OnEdit();
}

void CreatureAppearanceEntity::OnDisabled() {
  // A live binding stays: the signal service skips it while the object is
  // inactive, and the next Forbid detaches it.
  IIHierarchicalSignalService* sig = CS::NSSvc();
  if (!sig) return;
  // Takes off the same two pairs that OnEnabled attached, so a disabled renderer does not react to
  // a new Allow.
  sig->UnregisterCallback(GlobalDefinitions::SIG_ALLOW_CREATURE_MANIPULATION,
                          Callback::Bind(this, &CreatureAppearanceEntity::OnEdit));
  sig->UnregisterCallback(GlobalDefinitions::SIG_FORBID_CREATURE_MANIPULATION,
                          Callback::Bind(this, &CreatureAppearanceEntity::OnStopEdit));
}

// Counts down to a single Initialize. With the default of 3 the counter goes 3, 2, 1, 0 and
// Initialize runs in the third update. Afterwards it stays at 0 and the updates do nothing; a
// starting value of 0 or less never triggers Initialize from here.
void CreatureAppearanceEntity::OnUpdate() {
  if (_Initialized <= 0) return;
  --_Initialized;
  if (_Initialized == 0) Initialize();
}

// Dresses all parts once, then prepares the signal list. A part rebuilds the combined skin as soon
// as its own skin name changes, so several rebuilds can happen in this one call. Parts not yet
// read contribute the skin name their field held before.
void CreatureAppearanceEntity::Initialize() {
  UpdateBody();
  UpdateMane();
  UpdateTail();
  UpdateWings();
  UpdateHorn();
  UpdateTattoo();
  UpdateHeadJewellery();
  UpdateAnkleJewellery();
  UpdateRiderBody();
  UpdateRiderHair();
  UpdateRiderWings();
  SetBindValues();
}

engine::SkeletonAnimation* CreatureAppearanceEntity::SkelAnim() const { return _SkelAnim.Get(); }

// ---- Creature parts ----

#define LUMORA_CREATURE_PART(Update, bit, field) \
  void CreatureAppearanceEntity::Update() {      \
    field = UpdateGeneric(bit, field);           \
    if (_DirtySkin) GenerateSkin();              \
  }
// Each line ties a part's key segment to the field that remembers its skin name. The field is
// assigned before GenerateSkin runs, because GenerateSkin reads the names from the fields; the
// other way round it would build the old look.
LUMORA_CREATURE_PART(UpdateBody, NDP_BIT_Body, _Skin_Body)
LUMORA_CREATURE_PART(UpdateAnkleJewellery, NDP_BIT_FootJewellery, _Skin_AnkleJewellery)
LUMORA_CREATURE_PART(UpdateHeadJewellery, NDP_BIT_HeadJewellery, _Skin_HeadJewellery)
LUMORA_CREATURE_PART(UpdateWings, NDP_BIT_Wings, _Skin_Wings)
LUMORA_CREATURE_PART(UpdateHorn, NDP_BIT_Horn, _Skin_Horns)
LUMORA_CREATURE_PART(UpdateMane, NDP_BIT_Mane, _Skin_Manes)
LUMORA_CREATURE_PART(UpdateTail, NDP_BIT_Tail, _Skin_Tails)
LUMORA_CREATURE_PART(UpdateTattoo, NDP_BIT_Tattoo, _Skin_Tattoos)
#undef LUMORA_CREATURE_PART

bool CreatureAppearanceEntity::IsSkinChange(const std::string& current, const std::string& next) {
  // Two empty names count as no change. Going from a name to none, or from none to a name, is a
  // change, since the part's skin must then leave or join the combined skin.
  if (current.empty() != next.empty()) return true;
  return !current.empty() && current != next;
}

std::string CreatureAppearanceEntity::UpdateGeneric(const std::string& ndp_bit, const std::string& skin) {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  AppearanceColorManager* acm = CS::ACM();
  // Handing back the old name leaves the caller's field as it was and the skin unmarked.
  if (!pool || !acm) return skin;
  // For the horn under the default prefix this gives
  // "Game.Player.CurrentCreature.Appearance.Horn", to which ".Asset", ".Color1" and the other
  // suffixes are added.
  const std::string key = __Prefix + ndp_bit;
  const auto style = static_cast<ECreatureStyle>(pool->Get<std::int32_t>(key + __SuffixAsset));
  const auto material = static_cast<EAppearanceMaterials>(pool->Get<std::int32_t>(key + __SuffixMaterial));
  const auto race = static_cast<ECreatureRace>(pool->Get<std::int32_t>(NDP_FULL_CreatureRace));
  const auto c1 = static_cast<EColors>(pool->Get<std::int32_t>(key + __SuffixColor1));
  const auto c2 = static_cast<EColors>(pool->Get<std::int32_t>(key + __SuffixColor2));
  const auto c3 = static_cast<EColors>(pool->Get<std::int32_t>(key + __SuffixColor3));
  // Item1 is the material name, Item2 the skin name and Item3 the slot names. The race takes part
  // in the choice, so the same style value can lead to other assets for another race.
  auto names = acm->GetAssetNamesCreature(style, material, race);
  std::string newSkin = std::move(names.Item2);
  // The flag is only raised here. GenerateSkin lowers it, so a change stays pending until a
  // rebuild.
  if (IsSkinChange(skin, newSkin)) _DirtySkin = true;
  UpdateAsset(names.Item1, names.Item3, AppearanceColorManager::C(c1), AppearanceColorManager::C(c2),
              AppearanceColorManager::C(c3));
  // Comes after the reassignment, when the slots just dressed no longer hold the part's previous
  // copy.
  UnloadUnused();
  return newSkin;
}

void CreatureAppearanceEntity::UpdateAsset(const std::string& matName, const std::vector<std::string>& slots,
                                           Color col1, Color col2, Color col3) {
  AssignToSlots(TintedCopy(matName, col1, col2, col3), slots);
}

std::shared_ptr<Material> CreatureAppearanceEntity::TintedCopy(const std::string& matName, Color col1, Color col2,
                                                               Color col3) const {
  // An empty name or a failed load gives null. AssignToSlots then logs a warning for each named
  // slot and leaves the material already there.
  if (matName.empty()) return nullptr;
  const std::shared_ptr<Material> loaded = engine::LoadMaterial(engine::Assets(), matName);
  if (!loaded) return nullptr;
  // Always a copy of this renderer's own: the loaded material is shared by
  // every renderer (and the next scene), so tinting it would recolour them all.
  std::shared_ptr<Material> copy = loaded->Clone();
  // Just these two shaders are swapped for the creature shader; a material with another one keeps
  // it. Registration comes first so that the shader is known by the time a material names it.
  if (copy->Shader() == Material::kMaskTintShader || copy->Shader() == Material::kDefaultShader) {
    RegisterCreatureShader();
    copy->SetShader(std::string(kCreatureShader));
  }
  // The property names come from fields that can be set per scene object, while the creature
  // shader reads the fixed tint properties of Material. The tints reach that shader only as long
  // as the two agree.
  copy->SetColor(Color1, col1);
  copy->SetColor(Color2, col2);
  copy->SetColor(Color3, col3);
  return copy;
}

// Puts one material on all the slots of a part, so a later change to it shows on all of them.
// Overrides are keyed by the slot object, which means the slot has to be found in this skeleton
// first.
void CreatureAppearanceEntity::AssignToSlots(const std::shared_ptr<Material>& material,
                                             const std::vector<std::string>& slots) {
  engine::SkeletonAnimation* anim = SkelAnim();
  engine::Skeleton* skeleton = anim ? anim->GetSkeleton() : nullptr;
  for (const std::string& name : slots) {
    if (name.empty()) continue;
    engine::Slot* slot = skeleton ? skeleton->FindSlot(name) : nullptr;
    if (slot && material) {
      // Replaces the slot's earlier override or adds the first one.
      anim->CustomSlotMaterials()[slot] = material;
      continue;
    }
    std::string current;
    if (slot) {
      // Looks the slot up with find, since indexing the map would insert an empty override just
      // for the sake of the warning.
      auto found = anim->CustomSlotMaterials().find(slot);
      if (found != anim->CustomSlotMaterials().end() && found->second) current = found->second->Name();
    }
    CS::LW("CreatureAppearanceEntity - no custom slot materials entry found for " + name +
           " sl=" + (slot ? slot->Name() : std::string()) + " CustomSlotMaterials[sl]=" + current);
  }
}

void CreatureAppearanceEntity::UnloadUnused() const { engine::UnloadUnusedArt(engine::Assets()); }

// ---- Rider parts ----

void CreatureAppearanceEntity::UpdateRiderAsset(const PartNames& names, Color col1, Color col2, Color col3,
                                                std::string& skinField) {
  // The materials are redone on each call because a colour can change while the skin name does
  // not. The skin is rebuilt only for a new name, which is stored first so that GenerateSkin sees
  // it. Rider parts do this directly and do not use _DirtySkin.
  AssignToSlots(TintedCopy(names.material, col1, col2, col3), names.slots);
  UnloadUnused();
  if (IsSkinChange(skinField, names.skin)) {
    skinField = names.skin;
    GenerateSkin();
  }
}

void CreatureAppearanceEntity::UpdateRiderHair() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  AppearanceColorManager* acm = CS::ACM();
  if (!pool || !acm) return;
  const auto asset = static_cast<EAvatarStyle>(pool->Get<std::int32_t>(NDP_FULL_AvatarHair + __SuffixAsset));
  auto names = acm->GetAssetNamesRidingAvatarHair(asset);
  auto color = [&](const std::string& suffix) {
    return AppearanceColorManager::C(static_cast<EColors>(pool->Get<std::int32_t>(NDP_FULL_AvatarHair + suffix)));
  };
  // The catalogue's three items are passed in the order of PartNames: material, skin, slots.
  UpdateRiderAsset({names.Item1, names.Item2, names.Item3}, color(__SuffixColor1), color(__SuffixColor2),
                   color(__SuffixColor3), _Skin_RiderHair);
}

// The rider's body and dress share one material. The body's asset value picks the names, and
// colours from two different key groups fill the three tints.
void CreatureAppearanceEntity::UpdateRiderBody() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  AppearanceColorManager* acm = CS::ACM();
  if (!pool || !acm) return;
  const auto asset = static_cast<EAvatarStyle>(pool->Get<std::int32_t>(NDP_FULL_AvatarBody + __SuffixAsset));
  auto names = acm->GetAssetNamesRidingAvatarBody(asset);
  auto color = [&](const std::string& key) {
    return AppearanceColorManager::C(static_cast<EColors>(pool->Get<std::int32_t>(key)));
  };
  const Color bodyColor1 = color(NDP_FULL_AvatarBody + __SuffixColor1);
  const Color dressColor1 = color(NDP_FULL_AvatarDress + __SuffixColor1);
  const Color dressColor2 = color(NDP_FULL_AvatarDress + __SuffixColor2);
  // The dress colours go to the first and second tint and the body's first colour to the third, so
  // this order must fit the material's mask channels.
  UpdateRiderAsset({names.Item1, names.Item2, names.Item3}, dressColor1, dressColor2, bodyColor1, _Skin_RiderBody);
}

void CreatureAppearanceEntity::UpdateRiderWings() {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  AppearanceColorManager* acm = CS::ACM();
  if (!pool || !acm) return;
  const auto asset = static_cast<EAvatarStyle>(pool->Get<std::int32_t>(NDP_FULL_AvatarWing + __SuffixAsset));
  auto color = [&](const std::string& suffix) {
    return AppearanceColorManager::C(static_cast<EColors>(pool->Get<std::int32_t>(NDP_FULL_AvatarWing + suffix)));
  };
  const Color c1 = color(__SuffixColor1), c2 = color(__SuffixColor2), c3 = color(__SuffixColor3);
  const auto material =
      static_cast<EAppearanceMaterials>(pool->Get<std::int32_t>(NDP_FULL_AvatarWing + __SuffixMaterial));
  // Unlike hair and body, the wings' names also depend on the stored material value.
  auto names = acm->GetAssetNamesRidingAvatarWings(asset, material);
  UpdateRiderAsset({names.Item1, names.Item2, names.Item3}, c1, c2, c3, _Skin_RiderWings);
}

// ---- The combined skin ----

void CreatureAppearanceEntity::AddSkin(engine::Skin& combined, const std::string& stored, std::string_view searched,
                                       std::string_view open, std::string_view close, std::string_view marks) {
  // The stored name decides whether the part exists at all, while the searched name is the skin
  // that gets added. They differ for rider parts outside the ride, where the empty skin is
  // searched.
  if (stored.empty()) return;
  const engine::SkeletonData* data = SkelAnim() ? SkelAnim()->GetSkeletonData() : nullptr;
  if (std::shared_ptr<engine::Skin> skin = data ? data->FindSkin(searched) : nullptr) {
    combined.AddSkin(*skin);
    return;
  }
  // The warning shows the stored name, even if the skin that could not be found was an empty rider
  // skin.
  CS::LW("CreatureAppearanceEntity - Skin for " + std::string(open) + stored + std::string(close) + " not found" +
         std::string(marks));
}

void CreatureAppearanceEntity::GenerateSkin() {
  // Cleared before the skeleton test, so a missing skeleton also uses up the pending change.
  _DirtySkin = false;
  engine::SkeletonAnimation* anim = SkelAnim();
  engine::Skeleton* skeleton = anim ? anim->GetSkeleton() : nullptr;
  if (!skeleton) return;  // the component has reported the missing skeleton
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  // The combined skin is named after the creature, or has an empty name when there is no pool.
  auto combined = std::make_shared<engine::Skin>(pool ? pool->Get<std::string>(__Name) : std::string());
  // Returns a view, not a copy. That holds because the rider fields are passed by reference and
  // outlive the calls below.
  auto rider = [this](const std::string& stored, std::string_view empty) -> std::string_view {
    return _RidingScene ? std::string_view(stored) : empty;
  };
  constexpr std::string_view four = "!!!!";
  // The combined skin starts empty and is filled from all the stored names, not just the part that
  // changed, because it replaces the previous skin as a whole.
  AddSkin(*combined, _Skin_Body, _Skin_Body, "", "", four);
  AddSkin(*combined, _Skin_RiderBody, rider(_Skin_RiderBody, kRiderBodyEmpty), "", "", four);
  AddSkin(*combined, _Skin_RiderWings, rider(_Skin_RiderWings, kRiderWingsEmpty), "", "", "!!!");
  AddSkin(*combined, _Skin_Wings, _Skin_Wings, "", "", four);
  AddSkin(*combined, _Skin_Tattoos, _Skin_Tattoos, "", "", four);
  AddSkin(*combined, _Skin_AnkleJewellery, _Skin_AnkleJewellery, "", "", four);
  AddSkin(*combined, _Skin_HeadJewellery, _Skin_HeadJewellery, "[", "]", four);
  AddSkin(*combined, _Skin_Horns, _Skin_Horns, "", "", four);
  AddSkin(*combined, _Skin_Manes, _Skin_Manes, "", "", four);
  AddSkin(*combined, _Skin_Tails, _Skin_Tails, "", "", four);
  AddSkin(*combined, _Skin_RiderHair, rider(_Skin_RiderHair, kRiderHairEmpty), "", "", four);
  skeleton->SetSkin(std::move(combined));
  // Follows SetSkin so that the slots return to their setup state with the new skin in place. The
  // clip is then applied on top of that state.
  skeleton->SetSlotsToSetupPose();
  // Posed at once, so the running clip shows the new attachments this frame.
  if (engine::AnimationState* state = anim->GetAnimationState()) state->Apply(*skeleton);
  // Comes last, so the world transforms are worked out from the pose the clip has just set.
  skeleton->UpdateWorldTransform();
}

// ---- Live binding ----

void CreatureAppearanceEntity::SetBindValues() {
  // A live list has to be detached before it is cleared. Its entries are what UnbindValues passes
  // to the service, so clearing first would leave registrations that can no longer be taken off.
  const bool wasBound = _Bound;
  if (wasBound) UnbindValues();
  _RegisteredSignals.clear();
  const std::vector<std::string> suffixes = {__SuffixAsset, __SuffixColor1, __SuffixColor2, __SuffixColor3,
                                             __SuffixMaterial};
  using Update = void (CreatureAppearanceEntity::*)();
  // Each part is paired with the method that redraws it, and every suffix leads to that same
  // method. Eight parts with five suffixes give 40 signals, for example
  // "data.Game.Player.CurrentCreature.Appearance.Horn.Color1".
  const std::vector<std::pair<const std::string*, Update>> parts = {
      {&NDP_BIT_Body, &CreatureAppearanceEntity::UpdateBody},
      {&NDP_BIT_FootJewellery, &CreatureAppearanceEntity::UpdateAnkleJewellery},
      {&NDP_BIT_HeadJewellery, &CreatureAppearanceEntity::UpdateHeadJewellery},
      {&NDP_BIT_Horn, &CreatureAppearanceEntity::UpdateHorn},
      {&NDP_BIT_Mane, &CreatureAppearanceEntity::UpdateMane},
      {&NDP_BIT_Tail, &CreatureAppearanceEntity::UpdateTail},
      {&NDP_BIT_Tattoo, &CreatureAppearanceEntity::UpdateTattoo},
      {&NDP_BIT_Wings, &CreatureAppearanceEntity::UpdateWings}};
  // The creature editor always writes the current creature's keys, whatever
  // this renderer's own prefix; the update re-reads its own keys.
  for (const auto& [bit, update] : parts)
    for (const std::string& suffix : suffixes)
      _RegisteredSignals.emplace_back("data." + std::string(kCurrentCreatureAppearance) + *bit + suffix,
                                      Callback::Bind(this, update));
  // Three rider parts with five suffixes add 15 more, 55 in all. These keys are full paths and
  // need no creature prefix.
  const std::vector<std::pair<const std::string*, Update>> rider = {
      {&NDP_FULL_AvatarHair, &CreatureAppearanceEntity::UpdateRiderHair},
      {&NDP_FULL_AvatarBody, &CreatureAppearanceEntity::UpdateRiderBody},
      {&NDP_FULL_AvatarWing, &CreatureAppearanceEntity::UpdateRiderWings}};
  for (const auto& [key, update] : rider)
    for (const std::string& suffix : suffixes)
      _RegisteredSignals.emplace_back("data." + *key + suffix, Callback::Bind(this, update));
  // Restores the state found on entry: a renderer that was bound stays bound, now with the new
  // list.
  if (wasBound) BindValues();
}

// Attaches whatever list SetBindValues built last. _Bound is set, not tested, so a second call
// passes the same pairs to the service again.
void CreatureAppearanceEntity::BindValues() {
  IIHierarchicalSignalService* sig = CS::NSSvc();
  if (!sig) return;
  for (const auto& [name, callback] : _RegisteredSignals) sig->RegisterCallback(name, callback);
  _Bound = true;
}

void CreatureAppearanceEntity::UnbindValues() {
  IIHierarchicalSignalService* sig = CS::NSSvc();
  if (!sig) return;
  // The list must still be the one that was attached, since each pair is matched by its name and
  // callback.
  for (const auto& [name, callback] : _RegisteredSignals) sig->UnregisterCallback(name, callback);
  _Bound = false;
}

// Compares the two shared pointers, not the values, so two creatures that look alike are still
// told apart. An empty box answers false even when there is no current creature either. Without a
// stable box the answer is also false, so the ride does not bind to edits.
bool CreatureAppearanceEntity::ShowsCurrentCreature() const {
  auto* box = dynamic_cast<IStableBox*>(_SB.Get());
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!box || !pool) return false;
  const std::shared_ptr<Creature> own = pool->Get<Creature>(box->BoxNS() + ".Creature");
  return own && own == pool->Get<Creature>(kCurrentCreature);
}

// Can run before the first dressing. The list is then built and attached here, and when the
// countdown ends Initialize finds _Bound set, detaches the list, builds it again and reattaches
// it.
void CreatureAppearanceEntity::OnEdit() {
  if (!ShowsCurrentCreature()) return;
  // Not initialised yet: the list is the same one Initialize will build.
  if (_RegisteredSignals.empty()) SetBindValues();
  BindValues();
}

void CreatureAppearanceEntity::OnStopEdit() {
  if (!ShowsCurrentCreature()) return;
  UnbindValues();
}

// ---- Effects ----

template <class Fn>
void CreatureAppearanceEntity::ForEachEffectMaterial(Fn&& fn) {
  // Calls fn once per slot, not once per material. Slots of one part share a material, so fn may
  // meet the same one several times and must give the same result when repeated: setting a value
  // is fine, adding to it is not.
  engine::SkeletonAnimation* anim = SkelAnim();
  engine::Skeleton* skeleton = anim ? anim->MadeSkeleton() : nullptr;
  if (!skeleton || anim->CustomSlotMaterials().empty()) return;
  auto& materials = anim->CustomSlotMaterials();
  for (const std::string& name : AllSlotNames()) {
    if (name.empty()) continue;
    const engine::Slot* slot = skeleton->FindSlot(name);
    if (!slot) continue;
    auto found = materials.find(slot);
    // Slots without an override are passed over, so the skeleton's own materials are never
    // touched.
    if (found == materials.end() || !found->second) continue;
    fn(*found->second);
  }
}

// The creature shader uses the red, green and blue of this colour but not its alpha, and nothing
// shows while the effect amount is 0. The value lives in the current copies: a part dressed again
// later gets a new copy made from the loaded material.
void CreatureAppearanceEntity::SetEffectColor(Color color) {
  ForEachEffectMaterial([&](Material& m) { m.SetColor(Color_Effect, color); });
}

// The creature shader clamps the amount to 0..1, so 1.5 looks the same as 1.
void CreatureAppearanceEntity::SetEffectValue(float value) {
  ForEachEffectMaterial([&](Material& m) { m.SetFloat(Value_Effect, value); });
}

void CreatureAppearanceEntity::SetAlpha(float alpha) {
  // A fade of its own instead of the tints' alpha: a part tinted None keeps
  // its transparency, and the parts' pictures are not baked again.
  ForEachEffectMaterial([&](Material& m) { m.SetFloat(kAlphaProperty, alpha); });
}

// Returns the material in use, not a copy, so changing it changes what is drawn. Null means there
// is no skeleton, no such slot or no override on it.
std::shared_ptr<Material> CreatureAppearanceEntity::SlotMaterial(std::string_view slotName) const {
  engine::SkeletonAnimation* anim = SkelAnim();
  engine::Skeleton* skeleton = anim ? anim->MadeSkeleton() : nullptr;
  const engine::Slot* slot = skeleton ? skeleton->FindSlot(slotName) : nullptr;
  if (!slot) return nullptr;
  auto found = anim->CustomSlotMaterials().find(slot);
  return found == anim->CustomSlotMaterials().end() ? nullptr : found->second;
}
