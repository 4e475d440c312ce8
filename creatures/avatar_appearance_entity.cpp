/*
 * Turns the stored numbers of the avatar's parts into what their sprite renderers show. Enabling
 * draws each part once and then registers a callback per stored value; a later write runs that
 * part's update, which reads all five values again, asks the catalogue for names and tints, and
 * applies them to the renderer. Disabling walks the same table of parts to take the callbacks off
 * again.
 */
#include "creatures/avatar_appearance_entity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "creatures/appearance_color_manager.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/art_resources.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"

namespace {
// A pool key is this prefix, the part's name, a dot and a field, such as
// Game.Player.Appearance.Haare.Color1.
constexpr std::string_view kAppearanceNS = "Game.Player.Appearance.";
// These must match the field names UpdatePart reads; a value left out here would still be drawn,
// but writing it would not trigger a redraw.
constexpr std::array<std::string_view, 5> kFields = {"Asset", "MaterialConfig", "Color1", "Color2", "Color3"};

// Without a pool each value reads as 0, so the part is drawn with style, material and colours
// numbered 0.
std::int32_t ReadInt(INamedDataPool* pool, const std::string& key) {
  return pool ? pool->Get<std::int32_t>(key) : 0;
}
}  // namespace

// Values may have been written while the callbacks were off, so each part is redrawn from the pool
// before listening resumes.
void AvatarAppearanceEntity::OnEnabled() {
  UpdateKoerper();
  UpdateGesicht();
  UpdateAugen();
  UpdateHaare();
  UpdateFluegel();
  UpdateKleid();
  UpdateKopfschmuck();
  UpdateHalsschmuck();
  UpdateKnoechelschmuck();
  BindValues();
}

void AvatarAppearanceEntity::OnDisabled() { UnBindValues(); }

// One method without parameters per part, because a callback carries no hint of which key changed;
// the method itself names the part.
void AvatarAppearanceEntity::UpdateKoerper() { UpdatePart(Koerper, NDP_BIT_Koerper); }
void AvatarAppearanceEntity::UpdateGesicht() { UpdatePart(Gesicht, NDP_BIT_Gesicht); }
void AvatarAppearanceEntity::UpdateAugen() { UpdatePart(Augen, NDP_BIT_Augen); }
void AvatarAppearanceEntity::UpdateHaare() { UpdatePart(Haare, NDP_BIT_Haare); }
void AvatarAppearanceEntity::UpdateFluegel() { UpdatePart(Fluegel, NDP_BIT_Fluegel); }
void AvatarAppearanceEntity::UpdateKleid() { UpdatePart(Kleid, NDP_BIT_Kleid); }
void AvatarAppearanceEntity::UpdateKopfschmuck() { UpdatePart(Kopfschmuck, NDP_BIT_Kopfschmuck); }
void AvatarAppearanceEntity::UpdateHalsschmuck() { UpdatePart(Halsschmuck, NDP_BIT_Halsschmuck); }
void AvatarAppearanceEntity::UpdateKnoechelschmuck() { UpdatePart(Knoechelschmuck, NDP_BIT_Knoechelschmuck); }

void AvatarAppearanceEntity::UpdatePart(const engine::Handle<engine::SpriteRenderer>& target, const std::string& part) {
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  AppearanceColorManager* acm = CS::ACM();
  const std::string key = std::string(kAppearanceNS) + part + ".";
  const std::int32_t asset = ReadInt(pool, key + "Asset");
  const std::int32_t material = ReadInt(pool, key + "MaterialConfig");
  const std::int32_t c1 = ReadInt(pool, key + "Color1");
  const std::int32_t c2 = ReadInt(pool, key + "Color2");
  const std::int32_t c3 = ReadInt(pool, key + "Color3");
  if (!acm) {
    CS::LE("AvatarAppearanceEntity - no appearance catalogue; the " + part + " is not drawn");
    return;
  }
  // The stored numbers are cast unchecked; the catalogue decides what a number outside its
  // enumerations yields.
  UpdateAsset(target.Get(),
              acm->GetAssetNameAvatar(static_cast<EAvatarStyle>(asset), static_cast<EAppearanceMaterials>(material)),
              AppearanceColorManager::C(static_cast<EColors>(c1)), AppearanceColorManager::C(static_cast<EColors>(c2)),
              AppearanceColorManager::C(static_cast<EColors>(c3)));
}

void AvatarAppearanceEntity::UpdateAsset(engine::SpriteRenderer* target,
                                         const Triple<std::string, std::string, std::optional<std::string>>& texMask,
                                         engine::Color col1, engine::Color col2, engine::Color col3) {
  // A part the scene did not wire is skipped rather than taking the avatar down.
  if (!target) return;
  engine::Resources& assets = engine::Assets();
  // An empty sprite path marks a style without art. The whole object is switched off, and the
  // renderer keeps its old sprite and material.
  if (texMask.Item1.empty()) {
    target->GetGameObject()->SetActive(false);
  } else {
    // An earlier style without art may have switched the object off.
    target->GetGameObject()->SetActive(true);
    std::shared_ptr<engine::Material> material = texMask.Item3 ? engine::LoadMaterial(assets, *texMask.Item3) : nullptr;
    // Without its material file the part is still tinted by its own mask.
    if (!material) material = engine::Material::Create(std::string(engine::Material::kMaskTintShader));
    // The shared material is assigned before GetMaterial is asked for the renderer's own copy, so
    // the tints below land in a copy of the new material, not of the previous one.
    target->SetSharedMaterial(std::move(material));
    target->SetSprite(engine::LoadSpriteOrPlaceholder(assets, texMask.Item1));
    const std::shared_ptr<engine::Material>& own = target->GetMaterial();
    own->SetColor(Color1, col1);
    own->SetColor(Color2, col2);
    own->SetColor(Color3, col3);
    // With no mask path, or a mask that fails to load, the property keeps what the material
    // brought along.
    if (!texMask.Item2.empty()) {
      if (std::shared_ptr<engine::Texture2D> mask = engine::LoadTexture(assets, texMask.Item2))
        own->SetTexture(Mask, std::move(mask));
    }
  }
  // Runs after the assignments, when this renderer no longer holds the art it has just replaced.
  engine::UnloadUnusedArt(assets);
}

// Calls fn once per part and field with the signal name and the part's update, for example
// data.Game.Player.Appearance.Haare.Color1 with UpdateHaare. Binding and unbinding share it so
// that both cover the same pairs.
template <class Fn>
void AvatarAppearanceEntity::ForEachBinding(Fn&& fn) {
  using Update = void (AvatarAppearanceEntity::*)();
  // The key pieces are read on each pass, so they must not change between binding and unbinding;
  // otherwise the names would differ and the old callbacks would stay registered.
  const std::pair<const std::string*, Update> parts[] = {
      {&NDP_BIT_Koerper, &AvatarAppearanceEntity::UpdateKoerper},
      {&NDP_BIT_Gesicht, &AvatarAppearanceEntity::UpdateGesicht},
      {&NDP_BIT_Augen, &AvatarAppearanceEntity::UpdateAugen},
      {&NDP_BIT_Haare, &AvatarAppearanceEntity::UpdateHaare},
      {&NDP_BIT_Fluegel, &AvatarAppearanceEntity::UpdateFluegel},
      {&NDP_BIT_Kleid, &AvatarAppearanceEntity::UpdateKleid},
      {&NDP_BIT_Kopfschmuck, &AvatarAppearanceEntity::UpdateKopfschmuck},
      {&NDP_BIT_Halsschmuck, &AvatarAppearanceEntity::UpdateHalsschmuck},
      {&NDP_BIT_Knoechelschmuck, &AvatarAppearanceEntity::UpdateKnoechelschmuck},
  };
  for (const auto& [part, update] : parts)
    for (std::string_view field : kFields)
      fn("data." + std::string(kAppearanceNS) + *part + "." + std::string(field), Callback::Bind(this, update));
}

void AvatarAppearanceEntity::BindValues() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  // Without the signal service the parts keep the state drawn on enabling and do not follow later
  // writes.
  if (!signals) return;
  ForEachBinding([signals](const std::string& ns, const Callback& cb) { signals->RegisterCallback(ns, cb); });
}

void AvatarAppearanceEntity::UnBindValues() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  ForEachBinding([signals](const std::string& ns, const Callback& cb) { signals->UnregisterCallback(ns, cb); });
}
