/*
 * Builds the avatar editor scene in code and registers the builder under the scene's name. Tables
 * of categories, colours and patterns feed small factories for tiles, panels and round buttons,
 * and BuildAvatarEditor stores the results in the fields of the AvatarEditorEntity. Each tile
 * carries what it stands for: a style, a colour, a material, or the category or field to edit;
 * goods also get an unlock path and a price. A second avatar, out of sight, is drawn by two
 * cameras into the textures that the screenshot component receives.
 */
#include "scenes/avatar_editor_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/avatar_appearance_entity.h"
#include "creatures/avatar_screenshot_entity.h"
#include "creatures/avatar_tex_manager.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game_state/appearance_change_tracker_entity.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "presentation/avatar/avatar_editor_button_entity.h"
#include "presentation/avatar/avatar_editor_entity.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using S = EAvatarStyle;
using C = EColors;
using M = EAppearanceMaterials;
using ACM = AppearanceColorManager;

constexpr engine::Color kBackground{0.93f, 0.88f, 0.98f, 1.f};
constexpr engine::Color kPanel{1.f, 1.f, 1.f, 0.55f};
constexpr engine::Color kTile{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kTileSelected{1.f, 0.8f, 0.3f, 1.f};
// Translucent, so the icon of a locked tile stays visible beneath the veil.
constexpr engine::Color kLocked{0.2f, 0.14f, 0.3f, 0.55f};
constexpr engine::Color kText{0.25f, 0.18f, 0.38f, 1.f};
constexpr engine::Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kGem{0.35f, 0.75f, 0.95f, 1.f};
constexpr engine::Color kRemove{0.8f, 0.25f, 0.35f, 1.f};
constexpr engine::Color kColorButton{0.95f, 0.55f, 0.75f, 1.f};
constexpr engine::Color kBackButton{0.55f, 0.5f, 0.85f, 1.f};
constexpr engine::Color kLeaveButton{0.4f, 0.78f, 0.45f, 1.f};
// Serves as the invisible hit area of the tiles and as the clear colour of the portrait cameras.
constexpr engine::Color kTransparent{0.f, 0.f, 0.f, 0.f};

// A category tile adds its part to this, giving for example "Game.Player.Appearance.Haare".
constexpr std::string_view kAppearance = "Game.Player.Appearance.";
// Prefix of the unlock paths: items add their style name, colours "Color" and their enum value,
// patterns "FarbMuster" and a number from 1.
constexpr std::string_view kClothes = "Game.Player.Clothes.";
constexpr std::string_view kBase = "Art/Avatar/gfx/base/";
constexpr std::string_view kMaskFolder = "Art/Avatar/gfx/mask/";
// Where the portrait avatar stands, out of the main camera's sight.
constexpr Vector3 kPortraitStage{1000.f, 0.f, 0.f};
// In a part's picture (288 x 384, 100 pixels a unit, pivot in the centre)
// the head sits 0.9 units above the centre.
constexpr float kHeadHeight = 0.9f;

// Prices belong to the sort of goods, not to the single item: ItemList charges this for its
// styles, ColorList and MaterialList use the two below.
constexpr std::int32_t kItemPrice = 30;
constexpr std::int32_t kColorPrice = 20;
constexpr std::int32_t kPatternPrice = 40;

// One category of the editor: its part, its item styles, the corner of the
// part pictures its icons show, and its colour fields.
struct Kind {
  // Also the key for looking up a kind, so a changed name must be changed in kInitialParts,
  // kDefaultPart, CategoryPanel and the calls in BuildAvatarEditor too.
  std::string_view part;       // field of the stored appearance
  std::string_view picture;    // picture name piece
  std::string_view nameKey;    // what the buy popup calls an item of it
  // The styles of a kind must be consecutive enum values, because ItemList counts up from this
  // one: Haare1 with a count of 10 covers Haare1 + 0 to Haare1 + 9.
  S first;
  int count;
  // In pixels as x, y, width, height, with y counted from the bottom edge: the head crop spans 194
  // to 384, the ankle crop 22 to 62.
  engine::Rect crop;           // in the part pictures
  int colorFields;             // Color1..n offered
  bool pattern;                // a material field too
  bool removable;              // a Remove item takes it off
};

constexpr engine::Rect kHeadCrop{54, 194, 180, 190};
const std::array<Kind, 8> kKinds = {{
    {"Gesicht", "head", "lbl:avatar:item:face", S::Gesicht1, 3, kHeadCrop, 1, false, false},
    {"Augen", "eyes", "lbl:avatar:item:eyes", S::Augen1, 3, {84, 246, 120, 80}, 1, false, false},
    {"Haare", "hair", "lbl:avatar:item:hair", S::Haare1, 10, kHeadCrop, 3, false, false},
    {"Kleid", "dress", "lbl:avatar:item:dress", S::Kleid1, 10, {54, 60, 180, 180}, 3, true, false},
    {"Fluegel", "wings", "lbl:avatar:item:wings", S::Fluegel1, 5, {0, 100, 288, 230}, 3, true, true},
    {"Kopfschmuck", "headJewellery", "lbl:avatar:item:headJewellery", S::Kopfschmuck1, 5, {74, 316, 140, 68}, 3,
     false, true},
    {"Halsschmuck", "neckJewellery", "lbl:avatar:item:neckJewellery", S::Halsschmuck1, 5, {100, 176, 88, 64}, 3,
     false, true},
    {"Knoechelschmuck", "ankleJewellery", "lbl:avatar:item:ankleJewellery", S::Knoechelschmuck1, 3,
     {100, 22, 88, 40}, 3, false, true},
}};
// The categories a new profile starts with; the first is chosen at once.
constexpr std::array<std::string_view, 4> kInitialParts = {"Gesicht", "Augen", "Haare", "Kleid"};
// Preselected in the full category list; the initial list preselects its first tile instead.
constexpr std::string_view kDefaultPart = "Haare";

constexpr std::array<C, 6> kSkinColors = {C::SehrHelleHaut, C::HelleHaut, C::BrauneHaut,
                                          C::HellBraun,     C::Braun,     C::DunkleHaut};
constexpr std::array<C, 9> kEyeColors = {C::Braun,  C::DunkelBraun, C::Gruen, C::HellBlau, C::Tuerkis,
                                         C::DunkelBlau, C::Lila,    C::Silber, C::Schwarz};
// The order fixes the unlock paths: the first entry is FarbMuster1, the last FarbMuster5.
// Reordering would tie existing unlocks to other patterns, so new patterns belong at the end.
constexpr std::array<M, 5> kPatterns = {M::Default, M::GradientHorizontal, M::GradientVertical, M::Rainbow,
                                        M::RainbowTips};
// Parallel to kPatterns: MaterialList uses one index for both, so the two lists must change
// together.
constexpr std::array<std::string_view, 5> kPatternPictures = {"pattern_default", "pattern_horizontal",
                                                              "pattern_vertical", "pattern_rainbow",
                                                              "pattern_rainbowTips"};

// A white disc with a soft edge, tinted by the images that show it.
const std::shared_ptr<engine::Sprite>& Disc() {
  // Drawn once on first use and then shared by the images that show it; the static pointer keeps
  // it alive across scene changes.
  static const std::shared_ptr<engine::Sprite> disc = [] {
    constexpr int kSize = 96;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = x + 0.5f - kSize / 2.f, dy = y + 0.5f - kSize / 2.f;
        // Alpha is the distance inside the rim in pixels, capped at 1: with a radius of 48, a
        // pixel 47.5 from the centre gets 0.5, and one 48 or more away gets 0.
        const float alpha = std::clamp(kSize / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        texture->SetPixel(x, y, {1, 1, 1, alpha});
      }
    texture->Apply();
    texture->SetName("disc");
    return engine::Sprite::Create(texture);
  }();
  return disc;
}

// White shapes drawn by a coverage function over a square picture.
template <class Coverage>
std::shared_ptr<engine::Sprite> Shape(const char* name, int size, Coverage coverage) {
  auto texture = engine::Texture2D::Create(size, size);
  // The function receives the offset of each pixel's centre from the middle, from -31.5 to 31.5
  // for a size of 64. Its result is clamped to 0 to 1, so a function changing by about 1 per pixel
  // yields an edge one pixel soft.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      texture->SetPixel(x, y, {1, 1, 1, std::clamp(coverage(x + 0.5f - size / 2.f, y + 0.5f - size / 2.f), 0.f, 1.f)});
  texture->Apply();
  texture->SetName(name);
  return engine::Sprite::Create(texture);
}

// A gem: a diamond with a soft edge.
const std::shared_ptr<engine::Sprite>& Gem() {
  // Coverage reaches zero where 1.2 |dx| + |dy| = 30, so the diamond extends 25 pixels to each
  // side and 30 up and down.
  static const std::shared_ptr<engine::Sprite> gem =
      Shape("gem", 64, [](float dx, float dy) { return 30.f - std::abs(dx) * 1.2f - std::abs(dy); });
  return gem;
}

// A padlock: a ring over a rounded body, for goods not for sale.
const std::shared_ptr<engine::Sprite>& Lock() {
  static const std::shared_ptr<engine::Sprite> lock = Shape("lock", 64, [](float dx, float dy) {
    const float ring = std::hypot(dx, dy - 8.f);
    // A band 10 to 17 pixels from the point (0, 8), kept only above dy 4; the -1 below that gives
    // no coverage, which leaves an arch.
    const float shackle = dy > 4.f ? std::min(ring - 10.f, 17.f - ring) : -1.f;
    // Distance to a core 36 wide and 24 high around dy -10. The 4 pixels of rounding let the body
    // reach from dy -26 to 6, so it overlaps the lower ends of the shackle and no gap shows.
    const float bx = std::max(std::abs(dx) - 18.f, 0.f), by = std::max(std::abs(dy + 10.f) - 12.f, 0.f);
    const float body = 4.f - std::hypot(bx, by);
    // The larger coverage wins, which unites the two shapes.
    return std::max(shackle, body);
  });
  return lock;
}

// A white square with rounded corners, for the tiles.
const std::shared_ptr<engine::Sprite>& RoundedTile() {
  static const std::shared_ptr<engine::Sprite> tile = [] {
    constexpr int kSize = 96;
    constexpr float kRadius = 22.f;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Clamping gives the nearest point of an inner square from 22 to 74, and alpha falls with
        // the distance to it. The middle pixel of the left edge is 21.5 away and gets 0.5; the
        // corner pixel is 21.5 away on both axes, about 30.4 in all, and gets 0.
        const float cx = std::clamp(x + 0.5f, kRadius, kSize - kRadius);
        const float cy = std::clamp(y + 0.5f, kRadius, kSize - kRadius);
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const float alpha = std::clamp(kRadius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        texture->SetPixel(x, y, {1, 1, 1, alpha});
      }
    texture->Apply();
    texture->SetName("rounded_tile");
    return engine::Sprite::Create(texture);
  }();
  return tile;
}

// ItemList builds object names and unlock paths from this name, so renaming an enum value changes
// the path its unlock is stored under. An unknown value gives an empty string.
std::string StyleName(S style) {
  if (const EnumValue* v = EnumTypeOf<S>().FindValue(static_cast<std::int64_t>(style))) return std::string(v->Name);
  return {};
}
// Pads to two digits for the picture names: 5 gives "05", 10 gives "10".
std::string Nn(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Takes no raycasts unless asked to, so decoration laid over a button lets the click through to
// it.
engine::Image* Solid(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, engine::Color color,
                     bool raycast = false) {
  auto* image = ui::Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycast);
  return image;
}

// The part of an avatar picture an icon shows, fitted into `box`.
engine::Image* PartIcon(GameObject* parent, const std::string& picture, engine::Rect crop, float box) {
  engine::Resources& assets = engine::Assets();
  std::shared_ptr<engine::Sprite> sprite;
  // The crop is cut only from a picture large enough to hold it; a missing or smaller one falls
  // back to the whole sprite or a placeholder.
  if (auto texture = engine::LoadTexture(assets, picture);
      texture && crop.x + crop.width <= texture->Width() && crop.y + crop.height <= texture->Height()) {
    sprite = engine::Sprite::Create(texture, crop);
  } else {
    sprite = engine::LoadSpriteOrPlaceholder(assets, picture);
    // Only the proportions matter from here on, so 1 x 1 makes the icon a square with sides of
    // `box`.
    crop = {0, 0, 1, 1};
  }
  // Fits the longer side: the eye crop of 120 x 80 in a box of 80 becomes 80 x 53.
  const float k = box / std::max(crop.width, crop.height);
  engine::Image* icon = Solid("Icon", parent, {0, 0}, {crop.width * k, crop.height * k}, kWhite);
  icon->SetSprite(std::move(sprite));
  return icon;
}

// A tile button with the editor's behaviour: normal and selected
// backgrounds, and for goods the lock and price overlay.
AvatarEditorButtonEntity* Tile(const std::string& name, GameObject* parent, Vector2 position, float size,
                               std::string_view unlockedPath = {}, std::int32_t price = 0) {
  GameObject* object = ui::Object(name, parent, position, {size, size})->GetGameObject();
  engine::Image* hit = object->AddComponent<engine::Image>();
  // Invisible, but it gives the button its hit area, since the backgrounds made by Solid take no
  // raycasts.
  hit->SetColor(kTransparent);
  auto* button = object->AddComponent<engine::Button>();
  auto* entity = object->AddComponent<AvatarEditorButtonEntity>();
  entity->NormalImageBG = Solid("NormalBG", object, {0, 0}, {size, size}, kTile);
  entity->NormalImageBG->SetSprite(RoundedTile());
  entity->SelectedImageBG = Solid("SelectedBG", object, {0, 0}, {size, size}, kTileSelected);
  entity->SelectedImageBG->SetSprite(RoundedTile());
  entity->SelectedImageBG->GetGameObject()->SetActive(false);
  // Without a path the tile is no goods and keeps the entity's own defaults; this holds for
  // categories, colour fields and the Remove item.
  if (!unlockedPath.empty()) {
    entity->UnlockedPath = std::string(unlockedPath);
    entity->Price = price;
  }
  // Captures a handle instead of the bare pointer, so the listener can tell when the entity is
  // gone and then does nothing.
  button->AddListener([e = engine::Handle<AvatarEditorButtonEntity>(entity)] {
    if (e) e->OnInteract();
  });
  return entity;
}

// The lock and price overlay, above the icon.
void BuyOverlay(AvatarEditorButtonEntity* entity, float size) {
  // Must be called after the icon was added: siblings in the UI are drawn in tree order, and the
  // veil has to come later to lie on top.
  GameObject* tile = entity->GetGameObject();
  engine::Image* veil = Solid("BuyInterface", tile, {0, 0}, {size, size}, kLocked);
  veil->SetSprite(RoundedTile());
  entity->BuyInterface = veil->GetGameObject();
  Solid("Lock", veil->GetGameObject(), {0, size * 0.12f}, {size * 0.42f, size * 0.42f}, kWhite)->SetSprite(Lock());
  GameObject* price = Solid("Price", veil->GetGameObject(), {0, -size * 0.32f}, {size * 0.9f, size * 0.34f},
                            kWhite)->GetGameObject();
  entity->PriceContainer = price;
  Solid("Gem", price, {-size * 0.24f, 0}, {size * 0.22f, size * 0.22f}, kGem)->SetSprite(Gem());
  entity->PriceLabel = ui::Text("PriceLabel", price, {size * 0.12f, 0}, {size * 0.5f, size * 0.34f},
                                static_cast<int>(size * 0.26f), kText);
}

GameObject* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* panel = Solid(name, parent, position, size, kPanel)->GetGameObject();
  // Inactive from the start, so the tiles added afterwards stay unseen until something activates
  // the panel.
  panel->SetActive(false);
  return panel;
}

// Grid positions of n tiles, `columns` wide, from the top of a panel.
Vector2 Cell(int i, int columns, float pitch, float top) {
  // Centres the columns on x 0 and fills row by row downwards; the integer division gives the row.
  // With 3 columns, a pitch of 104 and a top of 240, tile 4 lands in row 1, column 1, at (0, 136).
  const float left = -(columns - 1) * pitch / 2;
  return {left + (i % columns) * pitch, top - (i / columns) * pitch};
}

GameObject* ItemList(const Kind& kind, GameObject* parent, const std::string& name) {
  GameObject* list = Panel(name, parent, {470, 20}, {330, 600});
  constexpr float kSize = 92, kPitch = 104;
  const int total = kind.count + (kind.removable ? 1 : 0);
  for (int i = 0; i < total; ++i) {
    const bool remove = kind.removable && i == 0;
    // The number of the item, counted from 1. A Remove tile takes index 0 and shifts the rest, so
    // for wings index 1 is item 1, while for hair index 0 is item 1.
    const int n = remove ? 0 : i + (kind.removable ? 0 : 1);
    const S style = remove ? S::Remove : static_cast<S>(static_cast<int>(kind.first) + n - 1);
    const std::string styleName = StyleName(style);
    // An empty path makes Tile skip the price, so taking a part off is not treated as goods.
    const std::string goods = remove ? std::string() : std::string(kClothes) + styleName;
    AvatarEditorButtonEntity* tile = Tile(styleName, list, Cell(i, 3, kPitch, 240), kSize, goods, kItemPrice);
    tile->IsSelectable = true;
    tile->Style = style;
    tile->NameTR = std::string(kind.nameKey);
    if (remove) {
      ui::Text("Icon", tile->GetGameObject(), {0, 0}, {kSize, kSize}, 56, kRemove)->SetText("\u2715");
    } else {
      // Composes the same picture name scheme as the category icons, for example
      // "Art/Avatar/gfx/base/avatar_hair_05" for the fifth hair.
      PartIcon(tile->GetGameObject(), std::string(kBase) + "avatar_" + std::string(kind.picture) + "_" + Nn(n),
               kind.crop, kSize - 12);
      BuyOverlay(tile, kSize);
    }
  }
  return list;
}

// The unlock path uses the enum value, not the position in the list, so a colour offered in
// several lists, such as Braun for skin and for eyes, shares one unlock, and reordering a list
// does no harm.
template <std::size_t N>
GameObject* ColorList(const std::string& name, GameObject* parent, const std::array<C, N>& colors) {
  GameObject* list = Panel(name, parent, {470, 20}, {330, 600});
  constexpr float kSize = 68, kPitch = 78;
  for (std::size_t i = 0; i < N; ++i) {
    const int value = static_cast<int>(colors[i]);
    AvatarEditorButtonEntity* tile = Tile("Color" + std::to_string(value), list, Cell(static_cast<int>(i), 4, kPitch, 250),
                                          kSize, std::string(kClothes) + "Color" + std::to_string(value), kColorPrice);
    tile->IsSelectable = true;
    tile->Color = colors[i];
    tile->NameTR = "lbl:avatar:item:color";
    // A white disc the button tints with its colour.
    tile->IconImage = Solid("Icon", tile->GetGameObject(), {0, 0}, {kSize - 16, kSize - 16}, kWhite);
    tile->IconImage->SetSprite(Disc());
    BuyOverlay(tile, kSize);
  }
  return list;
}

// Called once for dresses and once for wings with the same unlock paths, so a pattern unlocked for
// one is unlocked for the other too.
GameObject* MaterialList(const std::string& name, GameObject* parent) {
  GameObject* list = Panel(name, parent, {470, 20}, {330, 600});
  constexpr float kSize = 92, kPitch = 104;
  for (std::size_t i = 0; i < kPatterns.size(); ++i) {
    AvatarEditorButtonEntity* tile =
        Tile("Pattern" + std::to_string(i + 1), list, Cell(static_cast<int>(i), 3, kPitch, 240), kSize,
             std::string(kClothes) + "FarbMuster" + std::to_string(i + 1), kPatternPrice);
    tile->IsSelectable = true;
    tile->MaterialConfig = kPatterns[i];
    tile->NameTR = "lbl:avatar:item:pattern";
    engine::Image* icon = Solid("Icon", tile->GetGameObject(), {0, 0}, {kSize - 16, kSize - 16}, kWhite);
    icon->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), std::string(kMaskFolder) +
                                                                          std::string(kPatternPictures[i])));
    BuyOverlay(tile, kSize);
  }
  return list;
}

// The buttons that choose a colour field (and the pattern) of a category.
GameObject* ColorSelector(const Kind& kind, GameObject* parent) {
  GameObject* panel = Panel(std::string(kind.part) + "ColorSelector", parent, {-520, 20}, {200, 600});
  constexpr float kSize = 110, kPitch = 130;
  // Outlives the loop so that the pattern tile follows the last colour: after three colours it is
  // 3, which puts the tile at y 220 - 390 = -170.
  int row = 0;
  for (int field = 1; field <= kind.colorFields; ++field, ++row) {
    AvatarEditorButtonEntity* tile = Tile("Color" + std::to_string(field), panel, {0, 220 - row * kPitch}, kSize);
    tile->IsSelectable = true;
    tile->IsDefault = field == 1;
    // Names only the field, "Color1" and so on; the full path to the part is carried by the
    // category tile in AppearanceAssetPath.
    tile->AppearanceColorPath = "Color" + std::to_string(field);
    Solid("Swatch", tile->GetGameObject(), {0, 0}, {kSize - 30, kSize - 30}, kColorButton)
        ->SetSprite(Disc());
    ui::Text("Number", tile->GetGameObject(), {0, 0}, {kSize, kSize}, 48, kWhite)->SetText(std::to_string(field));
  }
  if (kind.pattern) {
    AvatarEditorButtonEntity* tile = Tile("Pattern", panel, {0, 220 - row * kPitch}, kSize);
    tile->IsSelectable = true;
    tile->AppearanceMaterialPath = "MaterialConfig";
    Solid("Icon", tile->GetGameObject(), {0, 0}, {kSize - 20, kSize - 20}, kWhite)
        ->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), std::string(kMaskFolder) + "pattern_rainbow"));
  }
  return panel;
}

GameObject* CategoryPanel(const std::string& name, GameObject* parent, bool initial) {
  GameObject* panel = Panel(name, parent, {-520, 0}, {200, 700});
  // Points into the constant table, so the pointers stay valid. The order comes from kKinds, not
  // from kInitialParts; reordering the latter changes nothing on screen.
  std::vector<const Kind*> kinds;
  for (const Kind& kind : kKinds)
    if (!initial || std::find(kInitialParts.begin(), kInitialParts.end(), kind.part) != kInitialParts.end())
      kinds.push_back(&kind);
  // Fewer categories get larger tiles, and the column is centred on y 0: four at a pitch of 150
  // start at 225, all eight at a pitch of 84 start at 294.
  const float pitch = initial ? 150.f : 84.f, size = initial ? 132.f : 76.f;
  const float top = (kinds.size() - 1) * pitch / 2;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Kind& kind = *kinds[i];
    AvatarEditorButtonEntity* tile = Tile(std::string(kind.part), panel, {0, top - i * pitch}, size);
    tile->IsSelectable = true;
    tile->IsDefault = initial ? i == 0 : kind.part == kDefaultPart;
    tile->AppearanceAssetPath = std::string(kAppearance) + std::string(kind.part);
    // The item whose picture stands for the category. The number must stay within the kind's count
    // to show something the editor offers.
    const int representative = kind.part == "Kopfschmuck" ? 5 : kind.part == "Fluegel" || kind.part == "Haare" ? 2 : 1;
    PartIcon(tile->GetGameObject(),
             std::string(kBase) + "avatar_" + std::string(kind.picture) + "_" + Nn(representative), kind.crop,
             size - 14);
  }
  return panel;
}

// The button knows only the signal name it gives to its SignalButtonEntity, not the editor; the
// names used below come from AppearanceColorManager.
engine::Button* RoundButton(const std::string& name, GameObject* parent, Vector2 position, engine::Color color,
                            const std::string& symbol, std::string_view signal) {
  GameObject* object = ui::Object(name, parent, position, {110, 110})->GetGameObject();
  engine::Image* face = object->AddComponent<engine::Image>();
  face->SetColor(color);
  face->SetSprite(Disc());
  auto* button = object->AddComponent<engine::Button>();
  auto* sig = object->AddComponent<SignalButtonEntity>();
  sig->SignalNS = std::string(signal);
  button->AddListener([s = engine::Handle<SignalButtonEntity>(sig)] {
    if (s) s->OnInteract();
  });
  ui::Text("Symbol", object, {0, 4}, {110, 110}, 60, kWhite)->SetText(symbol);
  return button;
}

engine::Scrollbar* SideScrollbar(const std::string& name, GameObject* parent, Vector2 position) {
  GameObject* track = ui::Object(name, parent, position, {8, 560})->GetGameObject();
  auto* bar = track->AddComponent<engine::Scrollbar>();
  bar->SetDirection(engine::SliderDirection::BottomToTop);
  // A size of 1 stands for a view that shows all of its content, so the bar starts with nothing to
  // scroll.
  bar->SetSize(1.f);
  return bar;
}

// The nine parts of one avatar, back to front, under `parent`.
AvatarAppearanceEntity* Avatar(const std::string& name, GameObject* parent, Vector3 position, float scale) {
  GameObject* root = GameObject::Create(name, parent);
  root->GetTransform().SetLocalPosition(position);
  root->GetTransform().SetLocalScale({scale, scale, 1.f});
  auto* avatar = root->AddComponent<AvatarAppearanceEntity>();
  int order = 0;
  // Each call takes the next sorting order, so the sequence of the assignments below decides what
  // covers what: Fluegel gets 0 and lies at the back, Kopfschmuck gets 8 and lies in front.
  auto part = [&](const char* partName) {
    auto* renderer = GameObject::Create(partName, root)->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(order++);
    return renderer;
  };
  avatar->Fluegel = part("Fluegel");
  avatar->Koerper = part("Koerper");
  avatar->Knoechelschmuck = part("Knoechelschmuck");
  avatar->Kleid = part("Kleid");
  avatar->Halsschmuck = part("Halsschmuck");
  avatar->Gesicht = part("Gesicht");
  avatar->Augen = part("Augen");
  avatar->Haare = part("Haare");
  avatar->Kopfschmuck = part("Kopfschmuck");
  return avatar;
}

// A camera drawing the portrait stage into a render target of its own.
std::shared_ptr<engine::RenderTexture> PortraitCamera(const std::string& name, Vector3 at, float halfHeight, int width,
                                                      int height) {
  GameObject* object = GameObject::Create(name);
  object->GetTransform().SetLocalPosition(at);
  auto* camera = object->AddComponent<engine::Camera>();
  auto target = engine::RenderTexture::Create(width, height);
  camera->SetTargetTexture(target);
  // Half of the visible height in world units; the width follows from the proportions of the
  // target.
  camera->SetOrthographicSize(halfHeight);
  camera->SetBackgroundColor(kTransparent);
  // Below the usual depths, so the portraits are drawn before cameras with a higher depth.
  camera->SetDepth(-10.f);
  return target;
}

// Creates the objects in a deliberate order: event system, audio and background camera, the two
// avatars with the portrait cameras, the editor object, then the canvas whose panels and buttons
// are stored in the editor's fields, and the popups at the end.
void BuildAvatarEditor() {
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  ui::BackgroundCamera(kBackground);

  // The avatar the player dresses, in the zoomable container.
  GameObject* parallax = GameObject::Create("ParallaxContainer");
  parallax->GetTransform().SetLocalPosition({-0.9f, -0.2f, 0.f});
  Avatar("Avatar", parallax, {0, 0, 0}, 2.2f);

  // The portraits' avatar, out of sight, always seen whole and upright
  // whatever the zoom of the other one.
  GameObject* stage = GameObject::Create("PortraitStage");
  stage->GetTransform().SetLocalPosition(kPortraitStage);
  Avatar("PortraitAvatar", stage, {0, 0, 0}, 1.f);
  // Half a height of 2.0 shows 4 units, enough for the 3.84 units of a 384 pixel picture on this
  // avatar of scale 1.
  auto fullRT = PortraitCamera("FullPortraitCamera", kPortraitStage, 2.0f, AvatarTexManager::FULL_WIDTH,
                               AvatarTexManager::FULL_HEIGHT);
  // Centred on the head, 0.85 shows the stretch from 0.05 to 1.75 units above the middle of the
  // picture.
  auto thumbRT = PortraitCamera("ThumbPortraitCamera", kPortraitStage + Vector3{0, kHeadHeight, 0}, 0.85f,
                                AvatarTexManager::THUMB_SIZE, AvatarTexManager::THUMB_SIZE);

  // The editor goes before its panels in the tree, so it empties the
  // selection before their buttons are first enabled.
  GameObject* editorObject = GameObject::Create("AvatarEditor");
  editorObject->AddComponent<SwitchSceneEntity>();
  auto* capture = editorObject->AddComponent<AvatarScreenshotEntity>();
  // The same targets the two cameras draw into, so the capture component works on the portrait
  // avatar and not on the zoomed one.
  capture->FullRT = fullRT;
  capture->ThumbRT = thumbRT;
  auto* editor = editorObject->AddComponent<AvatarEditorEntity>();
  editor->ParallaxContainer = parallax;
  // Multiplies with the avatar's own scale of 2.2: the head then lies 0.9 x 2.2 x 1.7 = 3.37 units
  // above the container's origin and the ankles 1.5 x 2.2 x 1.7 = 5.61 below it, so the two moves
  // depend on both scales.
  editor->ZoomTo = {1.7f, 1.7f, 1.f};
  // The head (0.9 units above the picture's centre) and the ankles (1.5
  // below), zoomed 1.7 times, brought near the middle of the view.
  editor->DeltaMoveHead = {0.f, -2.9f, 0.f};
  editor->DeltaMoveAnkle = {0.f, 4.9f, 0.f};
  editor->BackSceneName = std::string(kMapScene);

  // Counts the visit's real look changes for the quests.
  GameObject::Create("AppearanceChangeTracker")->AddComponent<AppearanceChangeTrackerEntity>();

  GameObject* canvas = ui::Canvas("Canvas", nullptr);
  engine::Label* name = ui::Text("NameLabel", canvas, {-90, 318}, {600, 70}, 44, kText);
  editor->NameLabel = name;

  // The part must be one of the names in kKinds, as the result of the search is dereferenced as it
  // is.
  auto kind = [](std::string_view part) -> const Kind& {
    return *std::find_if(kKinds.begin(), kKinds.end(), [part](const Kind& k) { return k.part == part; });
  };
  editor->Category_Initial = CategoryPanel("Category_Initial", canvas, true);
  editor->Category_Default = CategoryPanel("Category_Default", canvas, false);
  editor->Faces = ItemList(kind("Gesicht"), canvas, "Faces");
  editor->Eyes = ItemList(kind("Augen"), canvas, "Eyes");
  // A second panel with the same eye items and unlock paths as Eyes, kept in a field of its own.
  editor->EyesInitial = ItemList(kind("Augen"), canvas, "EyesInitial");
  editor->Hairs = ItemList(kind("Haare"), canvas, "Hairs");
  editor->Dresses = ItemList(kind("Kleid"), canvas, "Dresses");
  editor->Wings = ItemList(kind("Fluegel"), canvas, "Wings");
  editor->HeadJewelleries = ItemList(kind("Kopfschmuck"), canvas, "HeadJewelleries");
  editor->NeckJewelleries = ItemList(kind("Halsschmuck"), canvas, "NeckJewelleries");
  editor->AnkleJewelleries = ItemList(kind("Knoechelschmuck"), canvas, "AnkleJewelleries");
  editor->FaceColorSelector = ColorSelector(kind("Gesicht"), canvas);
  editor->EyeColorSelector = ColorSelector(kind("Augen"), canvas);
  editor->HairColorSelector = ColorSelector(kind("Haare"), canvas);
  editor->DressColorSelector = ColorSelector(kind("Kleid"), canvas);
  editor->WingColorSelector = ColorSelector(kind("Fluegel"), canvas);
  editor->HeadJewelleryColorSelector = ColorSelector(kind("Kopfschmuck"), canvas);
  editor->NeckJewelleryColorSelector = ColorSelector(kind("Halsschmuck"), canvas);
  editor->AnkleJewelleryColorSelector = ColorSelector(kind("Knoechelschmuck"), canvas);
  std::array<C, 24> all{};
  // Offers the colour values 1 to 24 and leaves out 0; the cast relies on EColors having a colour
  // at each of these numbers.
  for (int i = 0; i < 24; ++i) all[i] = static_cast<C>(i + 1);
  editor->Colors = ColorList("Colors", canvas, all);
  editor->SkinColors = ColorList("SkinColors", canvas, kSkinColors);
  editor->EyeColors = ColorList("EyeColors", canvas, kEyeColors);
  // Only Kleid and Fluegel have `pattern` set in kKinds, so only they need a material list;
  // another kind with a pattern would need its own here.
  editor->DressMaterials = MaterialList("DressMaterials", canvas);
  editor->WingMaterials = MaterialList("WingMaterials", canvas);
  editor->LeftScrollbar = SideScrollbar("LeftScrollbar", canvas, {-410, 0});
  editor->RightScrollbar = SideScrollbar("RightScrollbar", canvas, {630, 20});

  editor->ColorButton = RoundButton("ColorButton", canvas, {170, -290}, kWhite, "", ACM::SIG_EDITOR_COLOR_MODE)
                            ->GetGameObject();
  // Paint drops on a white palette: the colours of the part.
  const std::array<std::pair<Vector2, C>, 4> drops = {
      {{{-22, 18}, C::Rot}, {{20, 22}, C::Gelb}, {{-20, -22}, C::HellBlau}, {{22, -18}, C::Gruen}}};
  // The button has no symbol, so the drops are its face; they take no raycasts, and a click on a
  // drop still reaches the button.
  for (const auto& [at, color] : drops)
    Solid("Drop", editor->ColorButton.Get(), at, {36, 36}, ACM::C(color))->SetSprite(Disc());
  // Occupies the same spot as ColorButton, (170, -290), and being created later would cover it if
  // both were active.
  editor->BackButton = RoundButton("BackButton", canvas, {170, -290}, kBackButton, "\u21a9",
                                   ACM::SIG_EDITOR_BACK)->GetGameObject();
  editor->LeaveEditorButton = RoundButton("LeaveEditorButton", canvas, {300, -290}, kLeaveButton, "\u2714",
                                          ACM::SIG_EDITOR_LEAVE)->GetGameObject();

  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}

}  // namespace

// Only stores the builder under the scene's name; no object is created until the scene manager
// runs it, so this must be called before the first switch to the scene.
void RegisterAvatarEditorScene() {
  engine::SceneManager::RegisterScene(std::string(kAvatarEditorScene), BuildAvatarEditor);
}

}  // namespace scenes
