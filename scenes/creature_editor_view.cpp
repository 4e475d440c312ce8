/*
 * Builds the stable's creature editor and the creature it dresses, entirely in code. The Kind
 * constants describe the parts that can be changed, and the list, category and colour-selector
 * builders turn them into tiles carrying game-state keys, styles and prices. BuildCreatureEditor
 * stores the resulting panels in the fields of CreatureEditorEntity; they start hidden, and
 * nothing here shows one. DressStableCreature sets up the animated skeleton with its petting and
 * feeding target. AddCreaturePortraitCapture adds a camera that sees the skeleton through their
 * one shared value, kPortraitLayer.
 */
#include "scenes/creature_editor_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_appearance_entity.h"
#include "creatures/creature_screenshot_entity.h"
#include "creatures/e_appearance_materials.h"
#include "creatures/e_colors.h"
#include "creatures/e_creature_race.h"
#include "creatures/e_creature_style.h"
#include "creatures/player_animation_entity.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/anim/skin.h"
#include "engine/audio/audio_resources.h"
#include "engine/core/object.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/resources.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "framework/record.h"
#include "framework/touch_click.h"
#include "game_state/appearance_change_tracker_entity.h"
#include "presentation/creatures/creature_editor_button_entity.h"
#include "presentation/creatures/creature_editor_entity.h"
#include "presentation/creatures/give_food_entity.h"
#include "presentation/creatures/pet_entity.h"
#include "presentation/popups/signal_button_entity.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using C = EColors;
using M = EAppearanceMaterials;
using R = ECreatureRace;
using S = ECreatureStyle;
using Tile = CreatureEditorButtonEntity;

// As an image tint this leaves the sprite's own colours unchanged, which the pattern pictures
// need.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kText{0.24f, 0.14f, 0.3f, 1.f};
constexpr Color kPanel{1.f, 0.97f, 0.9f, 0.92f};
constexpr Color kTile{0.98f, 0.9f, 0.78f, 1.f};
constexpr Color kTileSelected{0.55f, 0.85f, 0.45f, 1.f};
// The partial alpha keeps the item's icon visible through the veil that Goods lays over it.
constexpr Color kLocked{0.2f, 0.16f, 0.28f, 0.55f};
constexpr Color kGem{0.45f, 0.85f, 1.f, 1.f};
constexpr Color kRemove{0.82f, 0.3f, 0.36f, 1.f};
// Item pictures are white masks; a soft blue keeps them readable on the tiles.
constexpr Color kIconTint{0.42f, 0.6f, 0.86f, 1.f};
constexpr Color kBanner{1.f, 0.93f, 0.78f, 1.f};

// Both prefixes end in a dot, so a goods name or part name is appended directly, for example
// "Game.Player.CreatureItems." + "RasseLand".
constexpr std::string_view kItems = "Game.Player.CreatureItems.";
constexpr std::string_view kAppearance = "Game.Player.CurrentCreature.Appearance.";
// The race stands beside the appearance branch, not below it, so its category tile uses this key
// whole while the parts append their segment to kAppearance.
constexpr std::string_view kRaceKey = "Game.Player.CurrentCreature.Race";
// Shared by SkinPicture and DressStableCreature, so the icons are cut from the same skeleton asset
// that the creature is drawn with.
constexpr std::string_view kSkeleton = "Skeletons/creature";
// The creature's own layer, so the portrait camera sees it without the box
// (8 is the ride's "Ground").
constexpr int kPortraitLayer = 9;
// Given to the layer only if its slot has no name yet; see DressStableCreature.
constexpr std::string_view kPortraitLayerName = "Portrait";
// Charged for races as well as for part styles; colours and patterns have their own prices below.
constexpr std::int32_t kItemPrice = 30;
constexpr std::int32_t kColorPrice = 20;
constexpr std::int32_t kPatternPrice = 40;

// Where the editor's columns stand on the 1280 x 720 canvas: the creature
// fills the left half while the camera is zoomed into the editor.
constexpr Vector2 kCategoryAt{150, 10};
// With positions as centres, the 160 wide category column spans x 70 to 230 and the 340 wide list
// spans 285 to 625, which stays inside the canvas's right edge at 640. Widening either panel means
// checking these gaps and the scrollbars beside them.
constexpr Vector2 kListAt{455, 10};

// Looks the enumerator's name up by its value. A value without an enumerator gives an empty
// string, and since ItemList uses the name as a goods key, such a tile would be left with the bare
// kItems prefix.
std::string StyleName(S style) {
  if (const EnumValue* v = EnumTypeOf<S>().FindValue(static_cast<std::int64_t>(style))) return std::string(v->Name);
  return {};
}

// One creature part the editor dresses.
struct Kind {
  // Also the suffix of the tile names, and compared with "Koerper" in CategoryGroup to find the
  // body.
  std::string_view part;      // key segment below the appearance
  std::string_view nameKey;   // localised item name
  // ItemList reaches the other styles by adding to this value, so the enumerators of a run must be
  // consecutive and in display order.
  S first;                    // first style of its run
  // Number of styles in the run, without the extra tile for "none".
  int count;
  bool removable;             // offers "none"
  S none;                     // the style standing for "none"
  // With a prefix, the goods name is the prefix plus the 1-based position in the run, as in
  // "FlankenTattooLand2".
  std::string_view goods;     // goods item prefix ("" : the style's own name)
  // At most 3, because ColorSelector has three swatches to pick from.
  int colorFields;
  // Adds the pattern tile to the part's colour selector. A part that sets this also needs a
  // MaterialList in BuildCreatureEditor.
  bool pattern;
};
// The only part with a single style, and the one whose tile never gets a price.
constexpr Kind kBody{"Koerper", "lbl:creature:item:body", S::Body1, 1, false, S::None, "", 3, true};
constexpr Kind kMane{"Maehne", "lbl:creature:item:mane", S::Maehne1, 10, false, S::None, "", 3, true};
constexpr Kind kTail{"Schweif", "lbl:creature:item:tail", S::Schweif1, 10, false, S::None, "", 3, true};
constexpr Kind kHorn{"Horn", "lbl:creature:item:horn", S::Horn1, 3, true, S::Horn_None, "", 3, false};
constexpr Kind kWings{"Fluegel", "lbl:creature:item:wings", S::Fluegel1, 5, true, S::Fluegel_None, "", 3, true};
constexpr Kind kHead{"Kopfschmuck", "lbl:creature:item:headJewellery", S::Kopfschmuck1, 5, true,
                     S::Kopfschmuck_None, "", 3, false};
constexpr Kind kFoot{"Fesselschmuck", "lbl:creature:item:ankleJewellery", S::Fesselschmuck1, 3, true,
                     S::Fesselschmuck_None, "", 3, false};
// The three tattoo kinds write to the same "Tattoo" key and share one "none" style; they differ in
// their run of styles and in their goods prefix.
constexpr Kind kTattooLand{"Tattoo", "lbl:creature:item:tattoo", S::TattooLand1, 3, true, S::Tattoo_None,
                           "FlankenTattooLand", 3, true};
constexpr Kind kTattooAir{"Tattoo", "lbl:creature:item:tattoo", S::TattooLuft1, 3, true, S::Tattoo_None,
                          "FlankenTattooLuft", 3, true};
constexpr Kind kTattooWater{"Tattoo", "lbl:creature:item:tattoo", S::TattooWasser1, 3, true, S::Tattoo_None,
                            "FlankenTattooWasser", 3, true};

// The order decides only where a colour stands in the grid. Tile names and goods keys come from
// the enum value, so reordering this list does not move a purchase to another colour.
constexpr std::array<C, 24> kColors = {C::Schwarz, C::Weiss, C::HelleHaut, C::BrauneHaut, C::DunkleHaut,
                                       C::SehrHelleHaut, C::HellBraun, C::Braun, C::DunkelBraun, C::BraunRot,
                                       C::Silber, C::Gold, C::Gruen, C::Rosa, C::Rot, C::Beere, C::VanilleBlond,
                                       C::Gelb, C::Apricot, C::Pink, C::Lila, C::DunkelBlau, C::Tuerkis, C::HellBlau};
// Here the position does matter: it picks the picture in MaterialList and forms the goods key
// "FarbMuster1" to "FarbMuster5". Inserting an entry in the middle would shift the keys of those
// after it.
constexpr std::array<M, 5> kPatterns = {M::Default, M::GradientHorizontal, M::GradientVertical, M::Rainbow,
                                        M::RainbowTips};

// A white square with rounded corners, for the tiles.
const std::shared_ptr<engine::Sprite>& RoundedTile() {
  // Drawn on the first call and kept for the rest of the run, so all tiles, panels and badges
  // share one texture.
  static const std::shared_ptr<engine::Sprite> tile = [] {
    constexpr int kSize = 96;
    constexpr float kRadius = 22.f;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Clamping the pixel centre to the inner square gives the nearest point of that square.
        // Along the sides only one axis differs, and in the corners both do, which is what rounds
        // them.
        const float cx = std::clamp(x + 0.5f, kRadius, kSize - kRadius);
        const float cy = std::clamp(y + 0.5f, kRadius, kSize - kRadius);
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // Alpha is the distance left to the radius, cut to 0..1, giving a one pixel soft edge.
        // Pixel (0,0) lies about 30.4 from (22,22), so 22 - 30.4 gives 0; pixel (0,48) lies 21.5
        // away and gets 0.5; pixel (1,48) lies 20.5 away and is opaque.
        texture->SetPixel(x, y, {1, 1, 1, std::clamp(kRadius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f)});
      }
    texture->Apply();
    texture->SetName("creature_editor_tile");
    return engine::Sprite::Create(texture);
  }();
  return tile;
}

// A white disc with a soft edge, tinted by the images that show it.
const std::shared_ptr<engine::Sprite>& Disc() {
  // Shared in the same way as the tile sprite; each image brings its own tint.
  static const std::shared_ptr<engine::Sprite> disc = [] {
    constexpr int kSize = 96;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = x + 0.5f - kSize / 2.f, dy = y + 0.5f - kSize / 2.f;
        // The same edge rule measured from the middle with radius 48: a corner pixel is about 67
        // away and stays clear, while the middle of a side gets roughly half alpha.
        texture->SetPixel(x, y, {1, 1, 1, std::clamp(kSize / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f)});
      }
    texture->Apply();
    texture->SetName("creature_editor_disc");
    return engine::Sprite::Create(texture);
  }();
  return disc;
}

// The base of the decorative images here. It switches the raycast target off, so that a picture
// lying over a button does not catch the click meant for the button.
engine::Image* Solid(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
  auto* image = ui::Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

// The largest picture of a skin of the creature skeleton, for the item's
// icon; the named placeholder when the skeleton or the skin is missing.
std::shared_ptr<engine::Sprite> SkinPicture(const std::string& skinName) {
  // Loaded once, on the first call. If that load fails, the null result is kept and later calls go
  // straight to the placeholder.
  static std::shared_ptr<engine::SkeletonData> data = engine::LoadSkeletonData(engine::Assets(), kSkeleton);
  if (data) {
    if (std::shared_ptr<engine::Skin> skin = data->FindSkin(skinName)) {
      // Searches for the attachment with the largest width times height that has a texture. The
      // comparison is strict, so of two equally large ones the first met stays.
      const engine::RegionAttachment* best = nullptr;
      for (const auto& [key, attachment] : skin->GetEntries())
        if (attachment && attachment->texture &&
            (!best || attachment->width * attachment->height > best->width * best->height))
          best = attachment.get();
      if (best) {
        // Only the attachment's own rectangle is cut from its texture. An empty rectangle falls
        // through to the placeholder below instead of making a sprite without area.
        const engine::RectInt r = best->DrawnRegion();
        if (r.width > 0 && r.height > 0)
          return engine::Sprite::Create(best->texture, {static_cast<float>(r.x), static_cast<float>(r.y),
                                                        static_cast<float>(r.width), static_cast<float>(r.height)});
      }
    }
  }
  return engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/Creature/icons/" + skinName);
}

// The skin a style shows, as the catalogue names it.
std::string SkinOf(S style) {
  // One instance, built with a null argument, serves all lookups, since only its name table is
  // used here. Pattern and race are fixed to Default and Land, so an icon depends on the style
  // alone.
  static const AppearanceColorManager names(nullptr);
  return names.GetAssetNamesCreature(style, M::Default, R::Land).Item2;
}

// An icon fitted into a box of `size`, keeping the picture's proportions.
engine::Image* Icon(GameObject* parent, std::shared_ptr<engine::Sprite> sprite, float size, Color tint) {
  const engine::Rect r = sprite ? sprite->TextureRect() : engine::Rect{0, 0, 1, 1};
  // Scales by the longer side: a 200 x 100 picture in a box of 76 gets k = 0.38 and becomes 76 x
  // 38. A null sprite counts as 1 x 1 and fills the box.
  const float k = size / std::max(r.width, r.height);
  engine::Image* icon = Solid("Icon", parent, {0, 0}, {r.width * k, r.height * k}, tint);
  // The size has to be read before this line, because the pointer is moved away here.
  icon->SetSprite(std::move(sprite));
  return icon;
}

// A tile button with the editor's behaviour: normal and selected
// backgrounds, and for goods the lock and price overlay.
Tile* MakeTile(const std::string& name, GameObject* parent, Vector2 position, float size) {
  // The root object carries an invisible image as the button's face, while the visible layers are
  // children. Callers add the icon next and Goods last, so that the backgrounds lie below the icon
  // and the lock veil above it.
  GameObject* object = ui::Object(name, parent, position, {size, size})->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor(kTransparent);
  auto* button = object->AddComponent<engine::Button>();
  auto* entity = object->AddComponent<Tile>();
  entity->NormalImageBG = Solid("NormalBG", object, {0, 0}, {size, size}, kTile);
  entity->NormalImageBG->SetSprite(RoundedTile());
  entity->SelectedImageBG = Solid("SelectedBG", object, {0, 0}, {size, size}, kTileSelected);
  entity->SelectedImageBG->SetSprite(RoundedTile());
  // Created after the normal background, so it covers that one once it is switched on.
  entity->SelectedImageBG->GetGameObject()->SetActive(false);
  // The listener holds a handle and tests it, so a click that arrives after the entity is gone
  // does nothing.
  button->AddListener([e = engine::Handle<Tile>(entity)] {
    if (e) e->OnInteract();
  });
  return entity;
}

// The lock and price overlay of a good, above its icon.
void Goods(Tile* tile, const std::string& item, std::int32_t price, const std::string& nameKey, float size) {
  // Call this after the icon has been added, or the veil would lie under it. A tile that never
  // comes here keeps its unlock path, price and name key unset.
  tile->UnlockedPath = std::string(kItems) + item;
  tile->Price = price;
  tile->NameTR = nameKey;
  GameObject* object = tile->GetGameObject();
  engine::Image* veil = Solid("BuyInterface", object, {0, 0}, {size, size}, kLocked);
  veil->SetSprite(RoundedTile());
  // The price badge is a child of the veil, so hiding this one object removes lock and price
  // together.
  tile->BuyInterface = veil->GetGameObject();
  // The overlay is laid out in fractions of the tile, so the same code fits sizes 68, 92 and 150.
  // At 92 the badge is about 83 x 31 and sits 29 below the centre, with the gem on its left and
  // the number on its right.
  GameObject* badge = Solid("Price", veil->GetGameObject(), {0, -size * 0.32f}, {size * 0.9f, size * 0.34f}, kWhite)
                          ->GetGameObject();
  badge->GetComponent<engine::Image>()->SetSprite(RoundedTile());
  tile->PriceContainer = badge;
  Solid("Gem", badge, {-size * 0.24f, 0}, {size * 0.18f, size * 0.18f}, kGem)->SetSprite(Disc());
  tile->PriceLabel = ui::Text("PriceLabel", badge, {size * 0.12f, 0}, {size * 0.5f, size * 0.34f},
                              static_cast<int>(size * 0.26f), kText);
}

// Panels start inactive, and their contents are built while they are hidden. The background takes
// no clicks, as it comes from Solid.
GameObject* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  engine::Image* panel = Solid(name, parent, position, size, kPanel);
  panel->SetSprite(RoundedTile());
  panel->GetGameObject()->SetActive(false);
  return panel->GetGameObject();
}

// Position of the i-th tile in a grid centred on x = 0, filled row by row downwards from `top`.
// With 3 columns, pitch 104 and top 220, tile 4 falls in column 1 of row 1, at (0, 116).
Vector2 Cell(int i, int columns, float pitch, float top) {
  const float left = -(columns - 1) * pitch / 2;
  return {left + (i % columns) * pitch, top - (i / columns) * pitch};
}

// The styles of one part, "none" first where the part can be taken off.
GameObject* ItemList(const Kind& kind, GameObject* parent, const std::string& name) {
  GameObject* list = Panel(name, parent, kListAt, {340, 560});
  constexpr float kSize = 92, kPitch = 104;
  // Horns, with 3 styles and removable, give 4 tiles; manes, with 10 styles and not removable,
  // give 10 tiles in 4 rows.
  const int total = kind.count + (kind.removable ? 1 : 0);
  for (int i = 0; i < total; ++i) {
    const bool remove = kind.removable && i == 0;
    // Turns the tile position into an offset in the run. For horns, tile 0 is "none" and tile 1
    // has offset 0, which is S::Horn1; for manes, tile 0 is already the first style.
    const int k = remove ? 0 : i - (kind.removable ? 1 : 0);
    const S style = remove ? S::Remove : static_cast<S>(static_cast<int>(kind.first) + k);
    Tile* tile = MakeTile(remove ? std::string(kind.part) + "_Remove" : StyleName(style), list,
                          Cell(i, 3, kPitch, 220), kSize);
    tile->IsSelectable = true;
    tile->Style = style;
    // Set on every tile of the list, not just on the removing one. The removing tile carries
    // S::Remove as its style and this value as the part's own "none".
    tile->NoStyle = kind.none;
    if (remove) {
      // "None" has no skin to picture and costs nothing, so it gets a cross and skips both the
      // icon and the goods overlay.
      ui::Text("Icon", tile->GetGameObject(), {0, 4}, {kSize, kSize}, 56, kRemove)->SetText("\u2715");
      continue;
    }
    Icon(tile->GetGameObject(), SkinPicture(SkinOf(style)), kSize - 16, kIconTint);
    // The body is every creature's own; the rest are goods.
    if (style != S::Body1) {
      // Without a prefix the goods name is the style's enum name, so renaming an enumerator also
      // changes the key under which the purchase is looked up.
      const std::string goods = kind.goods.empty() ? StyleName(style) : std::string(kind.goods) + std::to_string(k + 1);
      Goods(tile, goods, kItemPrice, std::string(kind.nameKey), kSize);
    }
  }
  return list;
}

// Three large tiles in one column at y 170, 0 and -170. Unlike the other lists they are marked
// OnlyOnInitial, and they show a glyph on a coloured disc instead of a skin picture.
GameObject* RaceList(GameObject* parent) {
  GameObject* list = Panel("Races", parent, kListAt, {340, 560});
  struct RaceTile {
    const char* name;
    const char* goods;
    R race;
    Color color;
    const char* glyph;
  };
  const RaceTile races[] = {{"Btn_RaceLand", "RasseLand", R::Land, {0.45f, 0.7f, 0.3f, 1.f}, "\u2663"},
                            {"Btn_RaceAir", "RasseLuft", R::Luft, {0.55f, 0.75f, 0.95f, 1.f}, "\u2601"},
                            {"Btn_RaceWater", "RasseWasser", R::Wasser, {0.2f, 0.5f, 0.85f, 1.f}, "\u2248"}};
  // The bound has to match the number of rows in `races`.
  for (int i = 0; i < 3; ++i) {
    Tile* tile = MakeTile(races[i].name, list, {0, 170.f - i * 170.f}, 150);
    tile->IsSelectable = true;
    tile->Race = races[i].race;
    tile->OnlyOnInitial = true;
    Solid("Badge", tile->GetGameObject(), {0, 0}, {116, 116}, races[i].color)->SetSprite(Disc());
    ui::Text("Glyph", tile->GetGameObject(), {0, 4}, {150, 150}, 80, kWhite)->SetText(races[i].glyph);
    Goods(tile, races[i].goods, kItemPrice, "lbl:creature:item:race", 150);
  }
  return list;
}

// One list serves all parts: its tiles name a colour but no part or field. The 24 colours fill 6
// rows of 4, from y 235 down to -155.
GameObject* ColorList(GameObject* parent) {
  GameObject* list = Panel("Colors", parent, kListAt, {340, 560});
  constexpr float kSize = 68, kPitch = 78;
  for (std::size_t i = 0; i < kColors.size(); ++i) {
    const int value = static_cast<int>(kColors[i]);
    Tile* tile = MakeTile("Color" + std::to_string(value), list, Cell(static_cast<int>(i), 4, kPitch, 235), kSize);
    tile->IsSelectable = true;
    tile->Color = kColors[i];
    // A white disc the button tints with its colour.
    tile->IconImage = Solid("Icon", tile->GetGameObject(), {0, 0}, {kSize - 16, kSize - 16}, kWhite);
    tile->IconImage->SetSprite(Disc());
    Goods(tile, "Color" + std::to_string(value), kColorPrice, "lbl:avatar:item:color", kSize);
  }
  return list;
}

// Built once for each part that takes a pattern, always with the same five tiles. The goods keys
// do not contain the part, so a pattern unlocked in one list has the same key in the others.
GameObject* MaterialList(const std::string& name, GameObject* parent) {
  GameObject* list = Panel(name, parent, kListAt, {340, 560});
  constexpr float kSize = 92, kPitch = 104;
  // Runs parallel to kPatterns: entry i is the picture of pattern i, so both arrays must be
  // changed together.
  static constexpr std::array<std::string_view, 5> kPictures = {"pattern_default", "pattern_horizontal",
                                                                "pattern_vertical", "pattern_rainbow",
                                                                "pattern_rainbowTips"};
  for (std::size_t i = 0; i < kPatterns.size(); ++i) {
    Tile* tile = MakeTile("Pattern" + std::to_string(i + 1), list, Cell(static_cast<int>(i), 3, kPitch, 220), kSize);
    tile->IsSelectable = true;
    tile->MaterialConfig = kPatterns[i];
    Icon(tile->GetGameObject(),
         engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/Avatar/gfx/mask/" + std::string(kPictures[i])),
         kSize - 16, kWhite);
    Goods(tile, "FarbMuster" + std::to_string(i + 1), kPatternPrice, "lbl:avatar:item:pattern", kSize);
  }
  return list;
}

// The buttons that choose a colour field (and the pattern) of a part.
GameObject* ColorSelector(const std::string& name, const Kind& kind, GameObject* parent) {
  // Stands at the same place as the category groups, so one of these panels takes the place of a
  // category column rather than standing beside it.
  GameObject* panel = Panel(name, parent, kCategoryAt, {160, 560});
  constexpr float kSize = 110, kPitch = 128;
  int row = 0;
  // Sample colours that tell the three fields apart; they do not show the creature's current
  // colours.
  const Color swatches[] = {AppearanceColorManager::C(C::HellBlau), AppearanceColorManager::C(C::Weiss),
                            AppearanceColorManager::C(C::Gruen)};
  // `row` moves along with the field and keeps its value after the loop. Three fields land at y
  // 200, 72 and -56, which leaves -184 for the pattern tile.
  for (int field = 1; field <= kind.colorFields; ++field, ++row) {
    Tile* tile = MakeTile("ColorField" + std::to_string(field), panel, {0, 200 - row * kPitch}, kSize);
    tile->IsSelectable = true;
    tile->IsDefault = field == 1;
    tile->IsSecondaryDefault = field == 1;
    // Only the last key segment is given here; the category tiles hold the path of the part
    // itself.
    tile->AppearanceColorPath = "Color" + std::to_string(field);
    Solid("Swatch", tile->GetGameObject(), {0, 0}, {kSize - 30, kSize - 30}, swatches[field - 1])->SetSprite(Disc());
    ui::Text("Number", tile->GetGameObject(), {0, 2}, {kSize, kSize}, 44, kText)->SetText(std::to_string(field));
  }
  if (kind.pattern) {
    Tile* tile = MakeTile("Pattern", panel, {0, 200 - row * kPitch}, kSize);
    tile->IsSelectable = true;
    tile->AppearanceMaterialPath = "MaterialConfig";
    Icon(tile->GetGameObject(),
         engine::LoadSpriteOrPlaceholder(engine::Assets(), "Art/Avatar/gfx/mask/pattern_rainbow"), kSize - 20, kWhite);
  }
  return panel;
}

// One column of category buttons; the first one opens by itself.
GameObject* CategoryGroup(const std::string& name, GameObject* parent, const std::vector<const Kind*>& kinds,
                          bool initial, bool withRace) {
  GameObject* panel = Panel(name, parent, kCategoryAt, {160, 640});
  const int count = static_cast<int>(kinds.size()) + (withRace ? 1 : 0);
  // The pitch shrinks so that long columns still fit into 600 units. Six buttons get pitch 100 and
  // size 86; the eight of the air group with head jewellery get 75 and 61. Up to five buttons keep
  // the full 120.
  const float pitch = std::min(120.f, 600.f / count), size = pitch - 14;
  // Centres the column on y = 0: six buttons at pitch 100 run from 250 down to -250.
  const float top = (count - 1) * pitch / 2;
  int i = 0;
  if (withRace) {
    // The race tile takes the first row and the default mark, so the parts start one row lower, at
    // i = 1.
    Tile* tile = MakeTile("Category_Race", panel, {0, top}, size);
    tile->IsSelectable = true;
    tile->IsDefault = true;
    tile->AppearanceAssetPath = std::string(kRaceKey);
    ui::Text("Glyph", tile->GetGameObject(), {0, 4}, {size, size}, static_cast<int>(size * 0.55f), kText)
        ->SetText("\u2663\u2601\u2248");
    ++i;
  }
  for (const Kind* kind : kinds) {
    Tile* tile = MakeTile("Category_" + std::string(kind->part), panel, {0, top - i * pitch}, size);
    tile->IsSelectable = true;
    tile->IsDefault = initial && !withRace && i == 0;
    // Every group built here contains the body, so each has exactly one secondary default.
    tile->IsSecondaryDefault = kind->part == "Koerper";
    tile->AppearanceAssetPath = std::string(kAppearance) + std::string(kind->part);
    // Each category starts with its first colour field, matching the field that ColorSelector
    // marks as default.
    tile->AppearanceColorPath = "Color1";
    tile->AppearanceMaterialPath = "MaterialConfig";
    // The second style of a run shows the part best; horns, head jewellery
    // and the body by their first.
    const bool first = kind->first == S::Horn1 || kind->first == S::Kopfschmuck1 || kind->first == S::Body1;
    // Adding 1 assumes at least two styles in the run; the body has only one and is therefore
    // among the exceptions above.
    const S shown = first ? kind->first : static_cast<S>(static_cast<int>(kind->first) + 1);
    Icon(tile->GetGameObject(), SkinPicture(SkinOf(shown)), size - 16, kIconTint);
    ++i;
  }
  return panel;
}

// A round button that sends one of the editor's signals.
GameObject* SignalButton(const std::string& name, GameObject* parent, Vector2 position, Color color,
                         const std::string& symbol, std::string_view signal) {
  // Unlike the panels, these buttons start active. The visible disc itself is the button's face
  // here, so it is added directly and not through Solid, which would switch its raycast target
  // off.
  GameObject* object = ui::Object(name, parent, position, {110, 110})->GetGameObject();
  engine::Image* face = object->AddComponent<engine::Image>();
  face->SetColor(color);
  face->SetSprite(Disc());
  auto* button = object->AddComponent<engine::Button>();
  auto* sig = object->AddComponent<SignalButtonEntity>();
  // The signal name is stored on the entity, and the listener only forwards the click, guarded by
  // a handle as in MakeTile.
  sig->SignalNS = std::string(signal);
  button->AddListener([s = engine::Handle<SignalButtonEntity>(sig)] {
    if (s) s->OnInteract();
  });
  ui::Text("Symbol", object, {0, 4}, {110, 110}, 60, kWhite)->SetText(symbol);
  return object;
}

// A narrow track for one of the two columns. Nothing here ties it to a list; the editor receives
// the bar through its fields.
engine::Scrollbar* SideScrollbar(const std::string& name, GameObject* parent, Vector2 position) {
  GameObject* track = ui::Object(name, parent, position, {6, 520})->GetGameObject();
  auto* bar = track->AddComponent<engine::Scrollbar>();
  bar->SetDirection(engine::SliderDirection::BottomToTop);
  bar->SetSize(1.f);
  return bar;
}

// One of the three race marks in the name row. The row controls its children's width and height,
// so the 64 x 64 has to be stated as a preferred size as well.
GameObject* RaceBadge(const std::string& name, GameObject* parent, Color color, const std::string& glyph) {
  engine::Image* badge = Solid(name, parent, {0, 0}, {64, 64}, color);
  badge->SetSprite(Disc());
  auto* element = badge->GetGameObject()->AddComponent<engine::LayoutElement>();
  element->SetPreferredWidth(64);
  element->SetPreferredHeight(64);
  ui::Text("Glyph", badge->GetGameObject(), {0, 2}, {64, 64}, 40, kWhite)->SetText(glyph);
  return badge->GetGameObject();
}
}  // namespace

// Returns the editor component, which lives on a new full-screen object under `editorPanel`. Each
// call also creates one more tracker object without a parent.
CreatureEditorEntity* BuildCreatureEditor(GameObject* editorPanel) {
  // Counts the looks changed between the stable's manipulation allow and
  // forbid for the quests; it lives beside the panel, which comes and goes.
  GameObject::Create("AppearanceChangeTracker")->AddComponent<AppearanceChangeTrackerEntity>();
  GameObject* root = ui::FullScreen("CreatureEditor", editorPanel)->GetGameObject();
  auto* editor = root->AddComponent<CreatureEditorEntity>();
  // Captured by the rename listener in place of the raw pointer, so that the listener can tell
  // when the editor is gone.
  const engine::Handle<CreatureEditorEntity> self(editor);

  // The name banner over the creature, with the rename button.
  Solid("NameBanner", root, {-190, 300}, {560, 96}, kBanner)->SetSprite(RoundedTile());
  // The row fits its width to its contents, the name plus the race badges that are active, and
  // keeps them centred whatever the name's length.
  auto* nameContainer = ui::Object("NameContainer", root, {-200, 300}, {520, 80});
  auto* row = nameContainer->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  row->SetSpacing(16);
  row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row->SetChildControlWidth(true);
  row->SetChildControlHeight(true);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  nameContainer->GetGameObject()->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
      engine::FitMode::PreferredSize);
  engine::Label* name = ui::Text("Editor_Name", nameContainer->GetGameObject(), {0, 0}, {360, 80}, 48, kText);
  // Only the height is fixed here; no preferred width is given, so the row can follow the length
  // of the name.
  name->GetGameObject()->AddComponent<engine::LayoutElement>()->SetPreferredHeight(80);
  editor->NameLabel = name;
  editor->LandIcon = RaceBadge("Editor_LandIcon", nameContainer->GetGameObject(), {0.45f, 0.7f, 0.3f, 1.f}, "\u2663");
  editor->AirIcon = RaceBadge("Editor_AirIcon", nameContainer->GetGameObject(), {0.55f, 0.75f, 0.95f, 1.f}, "\u2601");
  editor->WaterIcon = RaceBadge("Editor_WaterIcon", nameContainer->GetGameObject(), {0.2f, 0.5f, 0.85f, 1.f}, "\u2248");
  editor->NameContainer = nameContainer;
  GameObject* rename = ui::Object("Btn_Rename", root, {-520, 300}, {84, 84})->GetGameObject();
  rename->AddComponent<engine::Image>()->SetColor({0.98f, 0.72f, 0.3f, 1.f});
  rename->GetComponent<engine::Image>()->SetSprite(Disc());
  rename->AddComponent<engine::Button>()->AddListener([self] {
    if (self) self->OnChangeName();
  });
  ui::Text("Symbol", rename, {0, 2}, {84, 84}, 48, kWhite)->SetText("\u270E");

  // Category groups: while the race is still open, with the race choice and
  // the initial horn and wing lists; afterwards all parts, head jewellery
  // only without a horn (it sits where the horn grows).
  const std::vector<const Kind*> initialLand{&kBody, &kTattooLand, &kMane, &kTail, &kHorn};
  // Wings are listed only in the air groups, here and below. The initial groups leave out both
  // kinds of jewellery.
  const std::vector<const Kind*> initialAir{&kBody, &kTattooAir, &kMane, &kTail, &kHorn, &kWings};
  const std::vector<const Kind*> initialWater{&kBody, &kTattooWater, &kMane, &kTail, &kHorn};
  // The two flags are the initial state and the race tile. The initial groups pass both as true,
  // the later ones both as false.
  editor->Category_Initial_Land = CategoryGroup("Category_Initial_Land", root, initialLand, true, true);
  editor->Category_Initial_Air = CategoryGroup("Category_Initial_Air", root, initialAir, true, true);
  editor->Category_Initial_Water = CategoryGroup("Category_Initial_Water", root, initialWater, true, true);
  editor->Category_Land =
      CategoryGroup("Category_Land", root, {&kBody, &kTattooLand, &kMane, &kTail, &kHorn, &kFoot}, false, false);
  editor->Category_Air = CategoryGroup("Category_Air", root,
                                       {&kBody, &kTattooAir, &kMane, &kTail, &kHorn, &kWings, &kFoot}, false, false);
  editor->Category_Water =
      CategoryGroup("Category_Water", root, {&kBody, &kTattooWater, &kMane, &kTail, &kHorn, &kFoot}, false, false);
  // These differ from the three groups above by the head jewellery alone. The horn category stays,
  // so that a horn can still be chosen.
  editor->Category_Land_NoHorn = CategoryGroup(
      "Category_Land_NoHorn", root, {&kBody, &kTattooLand, &kMane, &kTail, &kHorn, &kHead, &kFoot}, false, false);
  editor->Category_Air_NoHorn =
      CategoryGroup("Category_Air_NoHorn", root,
                    {&kBody, &kTattooAir, &kMane, &kTail, &kHorn, &kWings, &kHead, &kFoot}, false, false);
  editor->Category_Water_NoHorn = CategoryGroup(
      "Category_Water_NoHorn", root, {&kBody, &kTattooWater, &kMane, &kTail, &kHorn, &kHead, &kFoot}, false, false);

  // All lists share one position, so they are meant to be shown one at a time.
  editor->Races = RaceList(root);
  editor->Bodies = ItemList(kBody, root, "Bodies");
  editor->TattoosLand = ItemList(kTattooLand, root, "TattoosLand");
  editor->TattoosAir = ItemList(kTattooAir, root, "TattoosAir");
  editor->TattoosWater = ItemList(kTattooWater, root, "TattoosWater");
  editor->Tails = ItemList(kTail, root, "Tails");
  editor->Manes = ItemList(kMane, root, "Manes");
  editor->Horns = ItemList(kHorn, root, "Horns");
  // The same tiles as in Horns, but as separate objects, so the editor can treat the initial list
  // on its own. The wings are doubled in the same way.
  editor->HornsInitial = ItemList(kHorn, root, "HornsInitial");
  editor->Wings = ItemList(kWings, root, "Wings");
  editor->WingsInitial = ItemList(kWings, root, "WingsInitial");
  editor->HeadJewelleries = ItemList(kHead, root, "HeadJewelleries");
  editor->FootJewelleries = ItemList(kFoot, root, "FootJewelleries");

  // One selector for each Kind, because the number of fields, the pattern tile and the panel name
  // depend on the part.
  editor->BodyColorSelector = ColorSelector("BodyColorSelector", kBody, root);
  editor->TattooLandColorSelector = ColorSelector("TattooLandColorSelector", kTattooLand, root);
  editor->TattooAirColorSelector = ColorSelector("TattooAirColorSelector", kTattooAir, root);
  editor->TattooWaterColorSelector = ColorSelector("TattooWaterColorSelector", kTattooWater, root);
  editor->TailColorSelector = ColorSelector("TailColorSelector", kTail, root);
  editor->ManeColorSelector = ColorSelector("ManeColorSelector", kMane, root);
  editor->HornColorSelector = ColorSelector("HornColorSelector", kHorn, root);
  editor->WingColorSelector = ColorSelector("WingColorSelector", kWings, root);
  editor->HeadJewelleryColorSelector = ColorSelector("HeadJewelleryColorSelector", kHead, root);
  editor->FootJewelleryColorSelector = ColorSelector("FootJewelleryColorSelector", kFoot, root);
  editor->MaterialsBody = MaterialList("MaterialsBody", root);
  // One pattern list serves the tattoos of all three races, whereas their style lists and colour
  // selectors are separate.
  editor->MaterialsTattoo = MaterialList("MaterialsTattoo", root);
  editor->MaterialsTail = MaterialList("MaterialsTail", root);
  editor->MaterialsMane = MaterialList("MaterialsMane", root);
  editor->MaterialsWings = MaterialList("MaterialsWings", root);
  editor->Colors = ColorList(root);
  // The bars stand just right of their columns, which end at x 230 and 625.
  editor->LeftScrollbar = SideScrollbar("LeftScrollbar", root, {240, 10});
  editor->RightScrollbar = SideScrollbar("RightScrollbar", root, {632, 10});

  editor->ColorButton = SignalButton("Btn_ColorMode", root, {-40, -300}, {0.85f, 0.45f, 0.7f, 1.f}, "\u273F",
                                     AppearanceColorManager::SIG_EDITOR_COLOR_MODE);
  // Shares its position with the colour button. Both are created active, so showing just one of
  // them is left to the users of these two fields.
  editor->BackButton = SignalButton("Btn_EditorBack", root, {-40, -300}, {0.98f, 0.72f, 0.3f, 1.f}, "\u21A9",
                                    AppearanceColorManager::SIG_EDITOR_BACK);
  editor->LeaveEditorButton = SignalButton("Btn_LeaveEditor", root, {-560, -300}, {0.42f, 0.72f, 0.36f, 1.f},
                                           "\u2714", AppearanceColorManager::SIG_EDITOR_LEAVE);
  return editor;
}

// Builds the skeleton and the touch target under `creature` and returns whether the skeleton data
// could be loaded. The objects are created in either case, so false tells the caller that there is
// no skeleton to draw, not that nothing was added.
bool DressStableCreature(GameObject* creature) {
  // Drawn by the renderer from the box's record; the skeleton stands on the
  // object's origin and is scaled to fill the box.
  const bool drawn = engine::LoadSkeletonData(engine::Assets(), kSkeleton) != nullptr;
  GameObject* body = GameObject::Create("Skeleton", creature);
  // A name already given to the layer is left alone, which also makes repeated calls harmless to
  // it.
  if (engine::LayerMask::LayerToName(kPortraitLayer).empty())
    engine::LayerMask::SetLayerName(kPortraitLayer, std::string(kPortraitLayerName));
  // Only the skeleton's object is put on this layer; the touch target and its particles are not,
  // so they are not part of what the portrait camera is set to see.
  body->SetLayer(kPortraitLayer);
  // The scale sits on the skeleton's object alone. The touch target is a sibling below `creature`,
  // so its outline is given in the creature's units, without this factor.
  body->GetTransform().SetLocalScale({3.2f, 3.2f, 1.f});
  auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
  skeleton->SetSkeletonDataAsset(std::string(kSkeleton));
  // The same animation the driver below uses as its idle, so the creature starts in its resting
  // loop.
  skeleton->SetAnimationName("idle");
  skeleton->SetLoop(true);
  body->AddComponent<CreatureAppearanceEntity>();
  auto* driver = body->AddComponent<PlayerAnimationEntity>();
  driver->Idle = "idle";
  driver->Feed = "stable_eating";
  driver->Pet = "stable_excited";

  // The pet game's targets, on the creature's outline (head to the right).
  GameObject* target = GameObject::Create("PetTarget", creature);
  auto* outline = target->AddComponent<engine::PolygonCollider2D>();
  outline->SetPoints({{-5.5f, 0.f}, {4.5f, 0.f}, {6.5f, 3.5f}, {6.5f, 8.5f}, {4.f, 9.5f}, {-5.f, 7.f}, {-6.f, 4.f}});
  // Starts disabled, so the outline takes no touches until it is enabled from elsewhere.
  outline->SetEnabled(false);
  target->AddComponent<TouchClick>();
  // Sets up one particle effect on the target; the two uses differ in colour, rate and radius.
  // Capturing by reference is fine because it is only called inside this function.
  auto sparkle = [&](const char* name, Color color, float rate, float radius) {
    auto* fx = GameObject::Create(name, target)->AddComponent<engine::ParticleSystem>();
    // Raised to the creature's body and moved to z -2, nearer to the camera than the skeleton.
    fx->GetGameObject()->GetTransform().SetLocalPosition({0, 6, -2});
    fx->Main().startLifetime = {0.6f, 1.1f};
    fx->Main().startSpeed = {0.8f, 2.f};
    fx->Main().startSize = {0.35f, 0.6f};
    fx->Main().startColor = color;
    // Particles already emitted stay where they are in the world when their emitter is moved.
    fx->Main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    fx->Emission().rateOverTime = rate;
    fx->Shape().radius = radius;
    fx->VelocityOverLifetime().y = 1.2f;
    return fx;
  };
  // Wide and sparse against narrow and dense: the hearts spread over radius 4 with about 10 alive
  // at once (12 per second, 0.85 seconds on average), the fondle effect over 0.4 with about 20.
  engine::ParticleSystem* hearts = sparkle("Effect_Hearts", {1.f, 0.45f, 0.62f, 1.f}, 12, 4.f);
  engine::ParticleSystem* fondle = sparkle("Effect_Fondle", {1.f, 0.95f, 0.55f, 1.f}, 24, 0.4f);
  auto* pet = target->AddComponent<PetEntity>();
  pet->PetSFX = engine::LoadAudioClip(engine::Assets(), "Audio/Effects/pet_stroke");
  pet->Effect_Hearts = hearts;
  pet->Effect_Fondle = fondle;
  auto* food = target->AddComponent<GiveFoodEntity>();
  food->EatSFX = engine::LoadAudioClip(engine::Assets(), "Audio/Effects/eat");
  // No drinking sound has been made yet; a missing clip is skipped.
  food->DrinkSFX = engine::LoadAudioClip(engine::Assets(), "Audio/Effects/drink");
  // Petting and feeding share this one hearts effect, so a change to it shows in both.
  food->Effect_Hearts = hearts;
  return drawn;
}

// Adds a second camera below `parent` that draws into a texture, and hands that texture to the
// screenshot entity. The camera moves along with `parent`.
void AddCreaturePortraitCapture(GameObject* parent) {
  GameObject* object = GameObject::Create("CreaturePortrait", parent);
  auto* camera = GameObject::Create("PortraitCamera", object)->AddComponent<engine::Camera>();
  // In front of the box that stands before the main camera, framing the
  // creature alone.
  camera->GetGameObject()->GetTransform().SetLocalPosition({0, -0.6f, -10});
  // Half the visible height, so the view is 11.6 units high and, at 512 x 384, about 15.5 wide. A
  // texture of other proportions would change how much fits at the sides.
  camera->SetOrthographicSize(5.8f);
  // With a clear background, the texture stays transparent around the creature.
  camera->SetBackgroundColor(kTransparent);
  camera->SetDepth(-10.f);
  // The mask is a bit field, so layer 9 becomes 1 << 9 = 512; passing the plain layer number would
  // select other layers.
  camera->SetCullingMask(1u << kPortraitLayer);
  auto target = engine::RenderTexture::Create(512, 384);
  // Camera and entity hold the same texture, so what the camera renders is what the entity finds
  // in FullRT.
  camera->SetTargetTexture(target);
  object->AddComponent<CreatureScreenshotEntity>()->FullRT = target;
}

}  // namespace scenes
