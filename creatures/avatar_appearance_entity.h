#pragma once
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/triple.h"

namespace engine {
class SpriteRenderer;
}

// Draws the player's elf avatar from nine sprite parts and follows the
// stored appearance ("Game.Player.Appearance"): each part's sprite, material,
// mask and three tints come from the appearance catalogue, and a write to any
// of a part's five values redraws that part at once, so every tap in the
// avatar editor shows. A part whose style has no art (none, Remove) is
// hidden; a missing picture draws its named placeholder.
class AvatarAppearanceEntity : public engine::Behaviour {
 public:
  // Set in the scene: one sprite renderer per part, each on its own object.
  engine::Handle<engine::SpriteRenderer> Gesicht;
  engine::Handle<engine::SpriteRenderer> Haare;
  engine::Handle<engine::SpriteRenderer> Koerper;
  engine::Handle<engine::SpriteRenderer> Augen;
  engine::Handle<engine::SpriteRenderer> Fluegel;
  engine::Handle<engine::SpriteRenderer> Kleid;
  engine::Handle<engine::SpriteRenderer> Kopfschmuck;
  engine::Handle<engine::SpriteRenderer> Halsschmuck;
  engine::Handle<engine::SpriteRenderer> Knoechelschmuck;

  // Material properties the mask and the tints go to.
  std::string Mask = "_Mask";
  std::string Color1 = "_TintColor_01";
  std::string Color2 = "_TintColor_02";
  std::string Color3 = "_TintColor_03";
  // Key piece of each part: its field name in the stored appearance.
  std::string NDP_BIT_Koerper = "Koerper";
  std::string NDP_BIT_Gesicht = "Gesicht";
  std::string NDP_BIT_Augen = "Augen";
  std::string NDP_BIT_Haare = "Haare";
  std::string NDP_BIT_Fluegel = "Fluegel";
  std::string NDP_BIT_Kleid = "Kleid";
  std::string NDP_BIT_Kopfschmuck = "Kopfschmuck";
  std::string NDP_BIT_Halsschmuck = "Halsschmuck";
  std::string NDP_BIT_Knoechelschmuck = "Knoechelschmuck";

  // Each redraws one part from the pool.
  void UpdateKoerper();
  void UpdateGesicht();
  void UpdateAugen();
  void UpdateHaare();
  void UpdateFluegel();
  void UpdateKleid();
  void UpdateKopfschmuck();
  void UpdateHalsschmuck();
  void UpdateKnoechelschmuck();

  // Applies one part's names (sprite, mask or "", material) and tints;
  // the tints go to the renderer's own material copy, never the shared one.
  void UpdateAsset(engine::SpriteRenderer* target,
                   const Triple<std::string, std::string, std::optional<std::string>>& texMask, engine::Color col1,
                   engine::Color col2, engine::Color col3);

  // Attach / detach the 45 change callbacks (nine parts, five values each).
  void BindValues();
  void UnBindValues();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void UpdatePart(const engine::Handle<engine::SpriteRenderer>& target, const std::string& part);
  template <class Fn>
  void ForEachBinding(Fn&& fn);
};
