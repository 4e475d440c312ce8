/*
 * Builds the stable scene: a strip of boxes in world space, each with a wall and a creature, and a
 * canvas with the box view, the pet game view and the creature editor above it. The strip moves
 * sideways before a fixed camera, so changing the box means moving the strip. Two pictures are
 * drawn pixel by pixel on first use and then shared. BuildStable creates the objects first and
 * binds them to StableBoxUIEntity at the end; button clicks go to that controller through a
 * checked handle.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "creatures/e_creature_race.h"
#include "creatures/stable/stable_box_entity.h"
#include "creatures/stable/stable_box_ui_entity.h"
#include "creatures/stable/stable_entity.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "game_state/global_definitions.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "presentation/popups/signal_button_entity.h"
#include "scenes/creature_editor_view.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_building.h"
#include "scenes/popup_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kSky{0.74f, 0.86f, 0.96f, 1.f};
constexpr Color kText{0.24f, 0.14f, 0.3f, 1.f};
constexpr Color kBanner{1.f, 0.93f, 0.78f, 1.f};
constexpr Color kArrow{0.98f, 0.72f, 0.3f, 1.f};
constexpr Color kCreate{0.42f, 0.72f, 0.36f, 1.f};
constexpr Color kBuy{0.93f, 0.66f, 0.2f, 1.f};
constexpr Color kEdit{0.55f, 0.45f, 0.85f, 1.f};
constexpr Color kPlay{0.3f, 0.66f, 0.82f, 1.f};
constexpr Color kRelease{0.82f, 0.42f, 0.48f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

// World units: the camera shows 20 units of height; each box fills the
// screen's width, so one box is seen at a time.
constexpr float kCamSize = 10.f;
// A view 20 units high is about 35.6 wide at 16:9, just under one step. A view wider than 1.8 : 1
// would show part of the next box.
constexpr int kBoxStep = 36;

// ---- stand-in art, drawn here until the stable's pictures exist ----

Color Mix(Color a, Color b, float t) {
  // The result is always opaque, whatever alpha the inputs have. t is not clamped: 0 gives a, 1
  // gives b, and the 0.3 used for the creature's shade keeps 70% of the coat colour.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

// The wooden back wall of a box with straw on the floor, 36 x 20 units.
std::shared_ptr<engine::Sprite> BoxWall() {
  static std::shared_ptr<engine::Sprite> sprite;
  // One sprite serves all boxes and later visits to the scene, so a change to its pixels would
  // show in every box.
  if (sprite) return sprite;
  // At the 10 pixels per unit given to Sprite::Create this makes 36 x 20 units: one kBoxStep wide
  // and as high as the camera's view.
  constexpr int w = 360, h = 200;
  auto tex = engine::Texture2D::Create(w, h);
  const Color plankA{0.71f, 0.5f, 0.32f, 1.f}, plankB{0.66f, 0.45f, 0.28f, 1.f};
  const Color seam{0.42f, 0.27f, 0.16f, 1.f}, beam{0.5f, 0.32f, 0.2f, 1.f};
  const Color straw{0.95f, 0.82f, 0.42f, 1.f}, strawDark{0.84f, 0.68f, 0.3f, 1.f};
  // Row 0 is the bottom. Later tests overwrite earlier ones, from plank to seam, knot, beam and
  // straw, so their order decides what is seen.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Twelve planks of 30 pixels in two alternating browns. Each plank has five cells 40 high,
      // and the knot test below is true in exactly one: for plank 1, 7 + 3 = 10 divides by 5, so
      // its knot is in cell 3, at y 139 to 141. A knot in cell 0 disappears under the straw.
      Color c = (x / 30) % 2 ? plankA : plankB;
      if (x % 30 == 0) c = seam;
      // A knot here and there.
      if (((x / 30) * 7 + y / 40) % 5 == 0 && std::abs(x % 30 - 15) < 3 && std::abs(y % 40 - 20) < 2) c = seam;
      // The top 18 rows are the beam, with a seam as its lower edge at y 182.
      if (y >= h - 18) c = (y == h - 18) ? seam : beam;
      // The two waves add up to at most 7, so the straw's edge stays between 47 and 61. Rows from
      // 62 up skip the sines; higher waves would need a higher limit.
      if (y < 62) {
        // Straw: a light floor with darker strands, higher towards the wall.
        const int top = 54 + static_cast<int>(4 * std::sin(x * 0.21f) + 3 * std::sin(x * 0.07f));
        // Two of every eleven neighbouring pixels in a row are dark, and the pattern shifts from
        // row to row, which gives slanting strands.
        if (y < top) c = ((x * 13 + y * 7) % 11 < 2) ? strawDark : straw;
      }
      tex->SetPixel(x, y, c);
    }
  }
  tex->Apply();
  // The centre pivot puts the wall's middle on the box's own position.
  sprite = engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 10.f);
  return sprite;
}

// A friendly creature shape in the new creature's colours (light blue
// coat, white mane and tail, a golden horn), 12 x 9 units, standing on the
// bottom edge. The drawn creature comes with the creature renderer.
std::shared_ptr<engine::Sprite> CreatureStandIn() {
  static std::shared_ptr<engine::Sprite> sprite;
  if (sprite) return sprite;
  constexpr int w = 240, h = 180;
  auto tex = engine::Texture2D::Create(w, h);
  const Color coat = AppearanceColorManager::C(EColors::HellBlau);
  const Color shade = Mix(coat, {0.2f, 0.3f, 0.5f, 1.f}, 0.3f);
  const Color mane = AppearanceColorManager::C(EColors::Weiss);
  const Color horn = AppearanceColorManager::C(EColors::Gold);
  const Color outline{0.22f, 0.3f, 0.46f, 1.f};
  // The usual ellipse test: each distance is divided by its radius, and a sum of squares up to 1
  // is inside, edge included. Both radii must be above 0.
  auto inEllipse = [](float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.f;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      Color c{0, 0, 0, 0};
      // Each call paints over the earlier ones, so the calls run from back to front; moving one
      // changes which part hides which.
      auto paint = [&c](bool inside, Color col) {
        if (inside) c = col;
      };
      // Far legs, tail, body, neck, head, near legs, mane, horn, eye.
      paint((fx >= 88 && fx < 102 && fy >= 6 && fy < 70) || (fx >= 158 && fx < 172 && fy >= 6 && fy < 70), shade);
      // The cut at x 56 trims the tail's right side; the body, painted next, covers what reaches
      // beyond its own left edge at 46.
      paint(inEllipse(fx, fy, 42, 96, 20, 38) && fx < 56, mane);
      paint(inEllipse(fx, fy, 118, 84, 72, 38), coat);
      paint(inEllipse(fx, fy, 168, 112, 22, 40), coat);
      paint(inEllipse(fx, fy, 190, 138, 30, 22), coat);
      paint((fx >= 68 && fx < 82 && fy >= 2 && fy < 66) || (fx >= 140 && fx < 154 && fy >= 2 && fy < 66), coat);
      paint(inEllipse(fx, fy, 150, 126, 9, 30) && fx < 158, mane);
      // The allowed distance from x 196 shrinks with height, from about 6 pixels at row 156 to
      // under 1 at row 177, which makes a narrow triangle.
      paint(fy >= 156 && fy < 178 && std::abs(fx - 196) < (178 - fy) * 0.28f, horn);
      paint(inEllipse(fx, fy, 200, 142, 4.5f, 5.5f), outline);
      // Hooves.
      if (c.a > 0 && fy < 8 && ((fx >= 68 && fx < 102) || (fx >= 140 && fx < 172))) c = outline;
      tex->SetPixel(x, y, c);
    }
  }
  // A one-pixel outline around the shape, so it stands out from the straw.
  auto filled = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && tex->GetPixel(x, y).a > 0; };
  // The edge is collected first and painted afterwards. Painted at once, each new outline pixel
  // would count as filled for the next test and the outline would spread. Only the four direct
  // neighbours count, and places outside the picture are taken as empty.
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!filled(x, y) && (filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1)))
        edge.emplace_back(x, y);
  for (auto [x, y] : edge) tex->SetPixel(x, y, outline);
  tex->Apply();
  // 240 x 180 pixels at 20 per unit give the 12 x 9 units. The pivot in the middle of the bottom
  // edge puts the feet at the object's position.
  sprite = engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.f}, 20.f);
  return sprite;
}

// ---- UI ----

// A button of `color` with a centred caption (localised when `key` starts
// with "lbl:", else the text itself) calling `onClick`.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
                       const std::string& caption, int fontSize, std::function<void()> onClick) {
  GameObject* object = ui::Object(name, parent, position, size)->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor(color);
  object->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  GameObject* text = ui::FullScreen("Caption", object)->GetGameObject();
  engine::Label* label = nullptr;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "lbl:stable:edit" is localised, while an arrow glyph is shown as it is.
  if (caption.rfind("lbl:", 0) == 0) {
    label = ui::LocalisedLabel(text, caption, fontSize);
  } else {
    label = text->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The caption covers the whole button, so it lets the pointer through to the image and button
    // beneath.
    label->SetRaycastTarget(false);
    label->SetText(caption);
  }
  label->SetColor(kWhite);
  return object;
}

// A round-cornerless race badge beside the name.
GameObject* RaceIcon(const std::string& name, GameObject* parent, Color color, const std::string& glyph) {
  GameObject* icon = ui::Object(name, parent, {0, 0}, {64, 64})->GetGameObject();
  icon->AddComponent<engine::Image>()->SetColor(color);
  // The name row controls its children's width and height, so the icon's size there comes from
  // these preferred values, not from the rect above.
  auto* element = icon->AddComponent<engine::LayoutElement>();
  element->SetPreferredWidth(64);
  element->SetPreferredHeight(64);
  engine::Label* label = ui::Text("Glyph", icon, {0, 0}, {64, 64}, 40, kWhite);
  label->SetText(glyph);
  return icon;
}

// One full-screen group per view, so the controller can change the visibility and input of a whole
// view through a single component.
engine::CanvasGroup* Panel(const std::string& name, GameObject* parent) {
  return ui::FullScreen(name, parent)->GetGameObject()->AddComponent<engine::CanvasGroup>();
}

void BuildStable() {
  // First, so that its update routes the pointer before the others run.
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Created before the scene's other sound behaviours, as in the profile scene, so that the sound
  // slots are refilled first.
  GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  engine::Camera* camera = ui::BackgroundCamera(kSky);
  // The orthographic size is half the view's height: 10 gives the 20 units the wall is drawn for.
  camera->SetOrthographicSize(kCamSize);
  camera->GetTransform().SetLocalPosition({0, 0, -10});

  // The strip: box n in the middle of its step, the strip moved so the
  // current box is in front of the camera.
  GameObject* stripObject = GameObject::Create("Stable");
  auto* strip = stripObject->AddComponent<StableEntity>();
  strip->BoundStepping = kBoxStep;
  GameObject* left = GameObject::Create("UpperLeftBounds", stripObject);
  // The upper left corner of box 1, which is centred on the strip's origin: 18 to the left and 10
  // up.
  left->GetTransform().SetLocalPosition({-kBoxStep / 2.f, kCamSize, 0});
  GameObject* right = GameObject::Create("LowerRightBounds", stripObject);
  right->GetTransform().SetLocalPosition({0, -kCamSize, 0});
  strip->UpperLeftBounds = engine::Handle<GameObject>(left);
  strip->LowerRightBounds = engine::Handle<GameObject>(right);
  // Starts at box 1. TargetX is asked only after the step and both bounds are set.
  stripObject->GetTransform().SetLocalPosition({strip->TargetX(1), 0, 0});

  std::vector<engine::Handle<StableBoxEntity>> boxes;
  for (int n = 1; n <= GlobalDefinitions::MAX_STABLE_BOXES; ++n) {
    GameObject* boxObject = GameObject::Create("Box" + std::to_string(n), stripObject);
    // The two half steps cancel, so box n is centred at 36 * (n - 1): box 1 at 0, box 2 at 36, box
    // 3 at 72.
    boxObject->GetTransform().SetLocalPosition({-kBoxStep / 2.f + kBoxStep * (n - 1) + kBoxStep / 2.f, 0, 0});
    auto* wall = GameObject::Create("Wall", boxObject)->AddComponent<engine::SpriteRenderer>();
    wall->SetSprite(BoxWall());
    GameObject* creature = GameObject::Create("Creature", boxObject);
    // The feet stand 4.6 units above the wall's lower edge, 46 of its pixels, just below the
    // straw's back edge, which is never under 47. z -1 is nearer to the camera at -10 than the
    // wall at 0, so the creature is drawn in front.
    creature->GetTransform().SetLocalPosition({0, -5.4f, -1});
    // The drawn shape is used only when DressStableCreature returns false.
    if (!DressStableCreature(creature)) creature->AddComponent<engine::SpriteRenderer>()->SetSprite(CreatureStandIn());
    auto* box = boxObject->AddComponent<StableBoxEntity>();
    box->BoxID = n;
    box->Creature = engine::Handle<GameObject>(creature);
    // Added in rising BoxID order, so box n is at index n - 1.
    boxes.emplace_back(box);
  }

  GameObject* screen = GameObject::Create("StableScreen");
  GameObject* canvas = ui::Canvas("Canvas", screen);
  // Added first, bound below; enabled after the whole tree is built.
  auto* controller = screen->AddComponent<StableBoxUIEntity>();
  const engine::Handle<StableBoxUIEntity> ctl(controller);
  // Turns a controller method into a click handler. It captures by value, so it outlives this
  // function, and it looks the controller up at each click and does nothing if that is gone.
  auto call = [ctl](void (StableBoxUIEntity::*fn)()) {
    return [ctl, fn] {
      if (StableBoxUIEntity* c = ctl.Get()) (c->*fn)();
    };
  };

  // The box view.
  engine::CanvasGroup* boxUI = Panel("BoxUI", canvas);
  GameObject* boxPanel = boxUI->GetGameObject();
  // The way back to the map, from the box view only.
  hub::BackToMapButton(boxPanel);
  GameObject* banner = ui::Object("Img_NameBanner", boxPanel, {0, 290}, {620, 104})->GetGameObject();
  banner->AddComponent<engine::Image>()->SetColor(kBanner);
  // A sibling of the banner at the same place, created later so that it lies over it; the two can
  // be hidden separately.
  auto* nameContainer = ui::Object("NameContainer", boxPanel, {0, 290}, {560, 80});
  auto* row = nameContainer->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  row->SetSpacing(18);
  row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
  row->SetChildControlWidth(true);
  row->SetChildControlHeight(true);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  // Fits the row to its contents, so name and icon are centred together. A name 200 wide with one
  // icon shown takes 200 + 18 + 64 = 282.
  auto* fit = nameContainer->GetGameObject()->AddComponent<engine::ContentSizeFitter>();
  fit->SetHorizontalFit(engine::FitMode::PreferredSize);
  engine::Label* name = ui::Text("Lbl_Name", nameContainer->GetGameObject(), {0, 0}, {400, 80}, 52, kText);
  auto* nameElement = name->GetGameObject()->AddComponent<engine::LayoutElement>();
  // Only the height is fixed; the width is left to the text, so long and short names take the room
  // they need.
  nameElement->SetPreferredHeight(80);
  GameObject* land = RaceIcon("LandIcon", nameContainer->GetGameObject(), {0.45f, 0.7f, 0.3f, 1.f}, "\u2663");
  GameObject* air = RaceIcon("AirIcon", nameContainer->GetGameObject(), {0.55f, 0.75f, 0.95f, 1.f}, "\u2601");
  GameObject* water = RaceIcon("WaterIcon", nameContainer->GetGameObject(), {0.2f, 0.5f, 0.85f, 1.f}, "\u2248");

  GameObject* previous = MakeButton("Btn_PreviousBox", boxPanel, {-560, 0}, {110, 140}, kArrow, "\u25C0", 64,
                                    call(&StableBoxUIEntity::OnPreviousBox));
  GameObject* next = MakeButton("Btn_NextBox", boxPanel, {560, 0}, {110, 140}, kArrow, "\u25B6", 64,
                                call(&StableBoxUIEntity::OnNextBox));
  // Create and buy share the same spot, so only one should be shown at a time; with both active,
  // buy lies on top.
  GameObject* create = MakeButton("Btn_CreateCreature", boxPanel, {0, -60}, {360, 120}, kCreate, "lbl:stable:create",
                                  40, call(&StableBoxUIEntity::OnCreateCreature));
  GameObject* buy = MakeButton("Btn_BuyStableBox", boxPanel, {0, -60}, {360, 150}, kBuy, "lbl:stable:buy", 38,
                               call(&StableBoxUIEntity::OnBuyStableBox));
  // Lifts the caption to make room for the price and gem at y -32. The name must match the child
  // that MakeButton creates.
  buy->FindChild("Caption")->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 28});
  engine::Label* price = ui::Text("Lbl_BoxPrice", buy, {-20, -32}, {200, 60}, 44, kWhite);
  engine::Label* gem = ui::Text("Gem", buy, {70, -32}, {60, 60}, 44, {0.75f, 0.95f, 1.f, 1.f});
  gem->SetText("\u25C6");
  // The three lower buttons are 280 wide and 330 apart, which leaves gaps of 50.
  GameObject* edit = MakeButton("Btn_EditCreature", boxPanel, {-330, -290}, {280, 100}, kEdit, "lbl:stable:edit", 36,
                                call(&StableBoxUIEntity::OnEditCreature));
  GameObject* play = MakeButton("Btn_InteractWithCreature", boxPanel, {0, -290}, {280, 100}, kPlay, "lbl:stable:play",
                                36, call(&StableBoxUIEntity::OnInteractWithCreature));
  GameObject* release = MakeButton("Btn_ReleaseCreature", boxPanel, {330, -290}, {280, 100}, kRelease,
                                   "lbl:stable:release", 36, call(&StableBoxUIEntity::OnReleaseCreature));

  // The pet game view: its targets and food come with the pet game.
  engine::CanvasGroup* petUI = Panel("PetGameUI", canvas);
  // Belongs to the pet game's panel, so it appears and disappears with that view.
  MakeButton("Btn_ClosePetGame", petUI->GetGameObject(), {560, 290}, {110, 110}, kRelease, "\u2715", 56,
             call(&StableBoxUIEntity::OnCloseInteractWithCreature));
  engine::CanvasGroup* mainBar = Panel("MainBar", canvas);

  // The editor view.
  engine::CanvasGroup* editorUI = Panel("EditorUI", canvas);
  BuildCreatureEditor(editorUI->GetGameObject());
  AddCreaturePortraitCapture(screen);

  // Over everything else, so no tap reaches a button while things move.
  GameObject* blocker = ui::FullScreen("UIBlocker", canvas)->GetGameObject();
  // Alpha 0 keeps it unseen, yet an image still takes the pointer while its object is active.
  blocker->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  blocker->SetActive(false);

  // Empties the local vector, so boxes must not be used after this line.
  controller->Entities = std::move(boxes);
  controller->StableController = engine::Handle<StableEntity>(strip);
  controller->Img_NameBanner = engine::Handle<GameObject>(banner);
  controller->Lbl_Name = engine::Handle<engine::Label>(name);
  controller->LandIcon = engine::Handle<GameObject>(land);
  controller->AirIcon = engine::Handle<GameObject>(air);
  controller->WaterIcon = engine::Handle<GameObject>(water);
  controller->NameContainer = engine::Handle<engine::RectTransform>(nameContainer);
  controller->Btn_BuyStableBox = engine::Handle<GameObject>(buy);
  controller->Lbl_BoxPrice = engine::Handle<engine::Label>(price);
  controller->Btn_CreateCreature = engine::Handle<GameObject>(create);
  controller->Btn_EditCreature = engine::Handle<GameObject>(edit);
  controller->Btn_ReleaseCreature = engine::Handle<GameObject>(release);
  controller->Btn_InteractWithCreature = engine::Handle<GameObject>(play);
  controller->Btn_PreviousBox = engine::Handle<GameObject>(previous);
  controller->Btn_NextBox = engine::Handle<GameObject>(next);
  controller->UIBlocker = engine::Handle<GameObject>(blocker);
  controller->BoxUI = engine::Handle<engine::CanvasGroup>(boxUI);
  controller->PetGameUI = engine::Handle<engine::CanvasGroup>(petUI);
  controller->MainBar = engine::Handle<engine::CanvasGroup>(mainBar);
  controller->EditorUI = engine::Handle<engine::CanvasGroup>(editorUI);

  // Every game scene carries the same nine popups.
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}
}  // namespace

// Only stores the builder. The popup template it instantiates must be registered before the scene
// is loaded.
void RegisterStableScene() { engine::SceneManager::RegisterScene(std::string(kStableScene), BuildStable); }

}  // namespace scenes
