#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "creatures/i_creature_effect_target.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/callback.h"
#include "presentation/animation/i_set_alpha.h"

namespace engine {
class Material;
class SkeletonAnimation;
class Skin;
}  // namespace engine

// Dresses the creature's skeleton on this object from the stored appearance:
// one combined skin of the creature's parts and the rider's, a tinted
// material copy per part on the part's slots, the avatar as rider only in
// the ride, live redraws while the stable's creature editor is open, and the
// effect colour, effect amount and fade the ride and the pre-ride screen use.
//
// Where it stands decides what it shows: under a ride body (IRideBody) the
// current creature with the avatar as rider; under a stable box (IStableBox)
// that box's creature with an empty rider; anywhere else the current
// creature with an empty rider. It initialises WaitFramesBeforeInitializing
// frame updates after being enabled.
//
// Parts are drawn with the creature shader (kCreatureShader): the mask tint
// of the three tint colours, whose alpha is honoured (an untinted part,
// colour None, stays transparent), times a draw-time colour from the effect
// colour, effect amount and fade, so a pulsing effect or a fade never bakes
// the parts' pictures again.
class CreatureAppearanceEntity : public engine::Behaviour, public ICreatureEffectTarget, public ISetAlpha {
 public:
  // The creature shader and its draw-time properties: rgb x lerp(white,
  // "_EffectColor_01".rgb, "_EffectAmount"), alpha x "_Alpha" (1 when unset).
  static constexpr std::string_view kCreatureShader = "CreatureMaskTint";
  static constexpr std::string_view kEffectColorProperty = "_EffectColor_01";
  static constexpr std::string_view kEffectAmountProperty = "_EffectAmount";
  static constexpr std::string_view kAlphaProperty = "_Alpha";
  // Registers kCreatureShader; renderers do it before their first part.
  static void RegisterCreatureShader();

  // ---- Set per scene object ----
  int WaitFramesBeforeInitializing = 3;
  std::string Color1 = "_TintColor_01";
  std::string Color2 = "_TintColor_02";
  std::string Color3 = "_TintColor_03";
  std::string Color_Effect = std::string(kEffectColorProperty);
  std::string Value_Effect = std::string(kEffectAmountProperty);
  std::string NDP_BIT_Body = "Koerper";
  std::string NDP_BIT_HeadJewellery = "Kopfschmuck";
  std::string NDP_BIT_FootJewellery = "Fesselschmuck";
  std::string NDP_BIT_Wings = "Fluegel";
  std::string NDP_BIT_Horn = "Horn";
  std::string NDP_BIT_Mane = "Maehne";
  std::string NDP_BIT_Tail = "Schweif";
  std::string NDP_BIT_Tattoo = "Tattoo";
  std::string NDP_FULL_CreatureRace = "Game.Player.CurrentCreature.Race";
  std::string NDP_FULL_AvatarHair = "Game.Player.Appearance.Haare";
  std::string NDP_FULL_AvatarBody = "Game.Player.Appearance.Koerper";
  std::string NDP_FULL_AvatarDress = "Game.Player.Appearance.Kleid";
  std::string NDP_FULL_AvatarWing = "Game.Player.Appearance.Fluegel";

  void Initialize();
  void UpdateBody();
  void UpdateMane();
  void UpdateTail();
  void UpdateWings();
  void UpdateHorn();
  void UpdateTattoo();
  void UpdateHeadJewellery();
  void UpdateAnkleJewellery();
  void UpdateRiderBody();
  void UpdateRiderHair();
  void UpdateRiderWings();
  // Reads one creature part (key prefix + ndp_bit), redresses its slots and
  // answers the part's new skin name; marks the skin dirty when it changed.
  std::string UpdateGeneric(const std::string& ndp_bit, const std::string& skin);
  // A fresh copy of the material at matName, tinted, on each named slot.
  void UpdateAsset(const std::string& matName, const std::vector<std::string>& slots, engine::Color col1,
                   engine::Color col2, engine::Color col3);
  // Rebuilds the combined skin from the stored part skins and shows it at once.
  void GenerateSkin();

  void SetBindValues();
  void BindValues();
  void UnbindValues();
  void OnEdit();
  void OnStopEdit();

  // Over every creature and rider slot that has an override material.
  void SetEffectColor(engine::Color color) override;
  void SetEffectValue(float value) override;
  // The fade of the whole creature, 0 invisible to 1 as tinted.
  void SetAlpha(float alpha) override;

  // ---- Read by tests and tools ----
  bool RidingScene() const { return _RidingScene; }
  const std::string& Prefix() const { return __Prefix; }
  std::shared_ptr<engine::Material> SlotMaterial(std::string_view slot) const;
  std::size_t RegisteredSignalCount() const { return _RegisteredSignals.size(); }
  bool IsBound() const { return _Bound; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  struct PartNames {
    std::string material, skin;
    std::vector<std::string> slots;
  };
  static bool IsSkinChange(const std::string& current, const std::string& next);
  void UpdateRiderAsset(const PartNames& names, engine::Color col1, engine::Color col2, engine::Color col3,
                        std::string& skinField);
  std::shared_ptr<engine::Material> TintedCopy(const std::string& matName, engine::Color col1, engine::Color col2,
                                               engine::Color col3) const;
  void AssignToSlots(const std::shared_ptr<engine::Material>& material, const std::vector<std::string>& slots);
  void UnloadUnused() const;
  void AddSkin(engine::Skin& combined, const std::string& stored, std::string_view searched,
               std::string_view open, std::string_view close, std::string_view marks);
  engine::SkeletonAnimation* SkelAnim() const;
  // Whether this renderer shows the creature the editor works on.
  bool ShowsCurrentCreature() const;
  template <class Fn>
  void ForEachEffectMaterial(Fn&& fn);

  int _Initialized = 0;
  bool _DirtySkin = false;
  std::vector<std::pair<std::string, Callback>> _RegisteredSignals;
  bool _Bound = false;
  std::string __Prefix = "Game.Player.CurrentCreature.Appearance.";
  std::string __Name = "Game.Player.CurrentCreature.Name";
  std::string __SuffixAsset = ".Asset";
  std::string __SuffixColor1 = ".Color1";
  std::string __SuffixColor2 = ".Color2";
  std::string __SuffixColor3 = ".Color3";
  std::string __SuffixMaterial = ".MaterialConfig";
  engine::Handle<engine::SkeletonAnimation> _SkelAnim;
  std::string _Skin_AnkleJewellery;
  std::string _Skin_HeadJewellery;
  std::string _Skin_Horns;
  std::string _Skin_Manes;
  std::string _Skin_RiderHair;
  std::string _Skin_Tails;
  std::string _Skin_Tattoos;
  std::string _Skin_Wings;
  std::string _Skin_Body = "body";
  std::string _Skin_RiderBody = "rider/riderBody";
  std::string _Skin_RiderWings = "rider/riderWings";
  bool _RidingScene = true;
  engine::Handle<engine::Behaviour> _SB;
};
