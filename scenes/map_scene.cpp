#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/cs.h"
#include "game_state/player_manager.h"
#include "hub/map_spot_entity.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_building.h"
#include "scenes/hub_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;

constexpr engine::Color kMapBackground{0.62f, 0.84f, 0.6f, 1.f};
constexpr engine::Color kText{0.2f, 0.16f, 0.32f, 1.f};
constexpr engine::Color kLock{0.3f, 0.26f, 0.38f, 1.f};
constexpr engine::Color kGem{0.3f, 0.7f, 0.95f, 1.f};
constexpr std::string_view kPlaces = "Game.Player.PlayerStatistics.Places.";

// The map's places: scene, name key, state entry, price in gems, course id
// (riding spots), position. The ride spots keep to the top, the stable in
// the middle, where a child looks first.
constexpr std::array<MapPlace, 18> kMapPlaces = {{
    {"Thronraum", "lbl:place:thronraum", "Thronraum", 0, 0, -70, 40},
    {"Reitwesenbox", "lbl:place:reitwesenbox", "Reitwesenbox", 0, 0, 150, -10},
    {"Bluetenstall", "lbl:place:bluetenstall", "Bluetenstall", 0, 0, 330, 60},
    {"Lichtau", "lbl:place:lichtau", "Lichtau", 0, 0, -260, -60},
    {"Bluetenzimmer", "lbl:place:bluetenzimmer", "Bluetenzimmer", 0, 0, -90, -170},
    {"GrosserWald", "lbl:place:grosserwald", "GrosserWald", 0, 0, -470, 50},
    {"SchattenfelsHoehle", "lbl:place:schattenfelshoehle", "SchattenfelsHoehle", 0, 0, 520, -230},
    {"WellgrundSchmuckAtelier", "lbl:place:wellgrundschmuckatelier", "WellgrundSchmuckAtelier", 0, 0, -300, -250},
    {"Schattenfels", "lbl:place:schattenfels", "Schattenfels", 60, 0, 520, -80},
    {"Wellgrund", "lbl:place:wellgrund", "Wellgrund", 60, 0, -470, -110},
    {"Mandalahuegel", "lbl:place:mandalahuegel", "Mandalahuegel", 80, 0, 120, -230},
    {"Regenbogeninsel", "lbl:place:regenbogeninsel", "Regenbogeninsel", 120, 0, 330, -140},
    {"Dracheninsel", "lbl:place:dracheninsel", "Dracheninsel", 150, 0, 530, 70},
    {"Tierkindergarten", "lbl:place:tierkindergarten", "Tierkindergarten", 80, 0, -280, 110},
    {"Sternenblumenfeld", "lbl:place:sternenblumenfeld", "Sternenblumenfeld", 100, 0, -480, 195},
    {kStartCourseScene, "lbl:course:101:name", "Zauberwaldstrecke", 0, 101, -250, 250},
    {kStartCourseScene, "lbl:course:102:name", "Sonnenblumenstrecke", 50, 102, -40, 240},
    {kStartCourseScene, "lbl:course:201:name", "Nachthimmelstrecke", 80, 201, 170, 250},
}};
// Two more courses, each with its own state entry: air and water.
constexpr std::array<MapPlace, 2> kMoreCourses = {{
    {kStartCourseScene, "lbl:course:202:name", "Regebogenstrecke", 80, 202, 380, 250},
    {kStartCourseScene, "lbl:course:301:name", "Wasserstrecke", 80, 301, 560, 220},
}};

// A colour of its own for each place, so children tell them apart.
engine::Color PlaceColor(std::string_view state) {
  std::size_t h = std::hash<std::string_view>{}(state);
  constexpr std::array<engine::Color, 8> kColors = {{{0.95f, 0.55f, 0.75f, 1},
                                                     {0.98f, 0.72f, 0.3f, 1},
                                                     {0.55f, 0.5f, 0.85f, 1},
                                                     {0.4f, 0.7f, 0.95f, 1},
                                                     {0.45f, 0.78f, 0.5f, 1},
                                                     {0.9f, 0.45f, 0.45f, 1},
                                                     {0.6f, 0.45f, 0.8f, 1},
                                                     {0.3f, 0.75f, 0.75f, 1}}};
  return kColors[h % kColors.size()];
}

// A padlock: a rounded body and a shackle above it.
const std::shared_ptr<engine::Sprite>& Padlock() {
  // Drawn once, on the first call; the static then keeps the sprite, so all spots share one
  // texture.
  static const std::shared_ptr<engine::Sprite> lock = [] {
    constexpr int kSize = 64;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Samples the middle of the pixel, which keeps the shape symmetric about x = 32: pixel 31
        // gives 31.5 and pixel 32 gives 32.5.
        const float px = x + 0.5f, py = y + 0.5f;
        // Body: y 4..36 (from the bottom), x 10..54.
        const bool body = px > 10 && px < 54 && py > 4 && py < 36;
        // Distance from (32, 36), the middle of the body's top edge. Radii from 11 to 19 make an
        // arch 8 pixels thick, and py >= 34 keeps its upper half, starting two pixels inside the
        // body so that no gap shows between the two.
        const float r = std::hypot(px - 32.f, py - 36.f);
        const bool shackle = py >= 34 && r > 11.f && r < 19.f;
        // White everywhere, with the shape in the alpha channel alone, so that the image using the
        // sprite decides its colour.
        texture->SetPixel(x, y, {1, 1, 1, body || shackle ? 1.f : 0.f});
      }
    texture->Apply();
    texture->SetName("hub_padlock");
    return engine::Sprite::Create(texture);
  }();
  return lock;
}

// A gem: a diamond.
const std::shared_ptr<engine::Sprite>& Gem() {
  static const std::shared_ptr<engine::Sprite> gem = [] {
    constexpr int kSize = 48;
    auto texture = engine::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Diamond distance: 0 in the centre and 1 on the outline, which lies 20 pixels to the side
        // and 23 pixels up or down. Pixel (24, 24) gives 0.5 / 20 + 0.5 / 23, about 0.047.
        const float d = std::fabs(x + 0.5f - 24.f) / 20.f + std::fabs(y + 0.5f - 24.f) / 23.f;
        // Softens the edge: alpha is 1 up to d = 0.95, 0.5 at d = 0.975 and 0 from d = 1 on, a
        // ramp about one pixel wide.
        texture->SetPixel(x, y, {1, 1, 1, std::clamp((1.f - d) * 20.f, 0.f, 1.f)});
      }
    texture->Apply();
    texture->SetName("hub_gem");
    return engine::Sprite::Create(texture);
  }();
  return gem;
}

void BuildSpot(GameObject* canvas, const MapPlace& place) {
  const std::string state(place.state);
  GameObject* spot = ui::Object("Spot_" + state, canvas, {place.x, place.y}, {110, 110})->GetGameObject();
  auto* image = spot->AddComponent<engine::Image>();
  image->SetSprite(hub::Disc());
  image->SetColor({1, 1, 1, 1});
  // The place's own colour inside a white ring.
  auto* inner = ui::Object("Face", spot, {0, 0}, {92, 92})->GetGameObject()->AddComponent<engine::Image>();
  inner->SetSprite(hub::Disc());
  inner->SetColor(PlaceColor(place.state));
  // The face is left out of hit testing, so a press on it goes to the spot's own disc, which sits
  // on the object with the button. The lock and price images below are treated the same way.
  inner->SetRaycastTarget(false);
  if (place.courseID != 0) {
    engine::Label* mark = ui::Text("RideMark", spot, {0, 2}, {92, 92}, 52, {1, 1, 1, 1});
    mark->SetText("\u2605");
  }
  hub::LocaText("Name", spot, {0, -74}, {280, 36}, std::string(place.nameTR), 22, kText);

  // The course id alone decides the kind of spot. Both kinds are held through the base pointer, so
  // the common fields are filled in one place below.
  MapSpotEntity* entity = place.courseID != 0 ? spot->AddComponent<MapSpotRidingEntity>()
                                              : spot->AddComponent<MapSpotEntity>();
  // Reaches the riding field through the base pointer. For a plain place the cast gives null and
  // nothing is set.
  if (auto* riding = dynamic_cast<MapSpotRidingEntity*>(entity)) riding->CourseID = place.courseID;
  spot->SetActive(false);  // enabled once its fields are set
  entity->SceneName = std::string(place.scene);
  entity->NameTR = std::string(place.nameTR);
  entity->Hover = true;
  // For Wellgrund this gives "Game.Player.PlayerStatistics.Places.Wellgrund.Unlocked". The state
  // name is thus part of a data key, and changing it in the table points the spot at another
  // entry.
  entity->ActiveNamespace = std::string(kPlaces) + state + ".Unlocked";
  entity->Price = place.price;

  GameObject* lock = ui::Object("Lock", spot, {34, 34}, {48, 48})->GetGameObject();
  auto* lockImage = lock->AddComponent<engine::Image>();
  lockImage->SetSprite(Padlock());
  lockImage->SetColor(kLock);
  lockImage->SetRaycastTarget(false);
  entity->InactiveIndicator = lock;

  GameObject* price = ui::Object("Price", spot, {0, 34}, {120, 44})->GetGameObject();
  auto* priceBack = price->AddComponent<engine::Image>();
  priceBack->SetSprite(hub::RoundedBox({120, 44}));
  priceBack->SetColor({1, 1, 1, 0.95f});
  priceBack->SetRaycastTarget(false);
  auto* gem = ui::Object("Gem", price, {-34, 0}, {32, 32})->GetGameObject()->AddComponent<engine::Image>();
  gem->SetSprite(Gem());
  gem->SetColor(kGem);
  gem->SetRaycastTarget(false);
  entity->PriceLabel = ui::Text("PriceText", price, {14, 0}, {70, 44}, 28, kText);
  entity->InactivePriceIndicator = price;

  // The listener holds a handle instead of a raw pointer and tests it on each press, so a press
  // does nothing once the entity is gone.
  spot->AddComponent<engine::Button>()->AddListener([s = engine::Handle<MapSpotEntity>(entity)] {
    if (s) s->OnSwitchToScene();
  });
  // Comes after the indicators and the price label as well, because those entity fields also have
  // to be set before the spot is enabled.
  spot->SetActive(true);
}

void BuildMap() {
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  ui::BackgroundCamera(kMapBackground);
  GameObject* canvas = ui::Canvas("Canvas", GameObject::Create("MapScreen"));
  // Soft land shapes behind the spots: a lake and two hills.
  auto blob = [canvas](const char* name, Vector2 at, Vector2 size, engine::Color color) {
    auto* image = ui::Object(name, canvas, at, size)->GetGameObject()->AddComponent<engine::Image>();
    image->SetSprite(hub::Disc());
    image->SetColor(color);
    // The shapes are much larger than the spots and only decorate, so they must not catch presses.
    image->SetRaycastTarget(false);
  };
  // The shapes are created before the spots on the same canvas, which keeps them at the back.
  blob("Lake", {420, -170}, {520, 300}, {0.55f, 0.78f, 0.95f, 1});
  blob("Hill", {-420, 120}, {620, 360}, {0.52f, 0.76f, 0.5f, 1});
  blob("Meadow", {0, 250}, {1300, 260}, {0.7f, 0.88f, 0.62f, 1});
  for (const MapPlace& place : kMapPlaces) BuildSpot(canvas, place);
  for (const MapPlace& place : kMoreCourses) BuildSpot(canvas, place);
  // The player's avatar, at the bottom-left corner: the way to dress it.
  engine::RectTransform* corner = ui::Object("BottomLeft", canvas, {0, 0}, {0, 0});
  // Both anchors at (0, 0) pin this empty object to the canvas corner. The button inside it is 120
  // wide and centred at 80, so it keeps a margin of 20 units whatever the screen's shape.
  corner->SetAnchors({0.f, 0.f}, {0.f, 0.f});
  // Built with an empty handler, because the real action needs the scene switcher, which can only
  // be added once the button object exists.
  GameObject* avatar = hub::CallButton("Btn_AvatarEditor", corner->GetGameObject(), {80, 80}, {120, 120},
                                       {0.95f, 0.55f, 0.75f, 1.f}, "\u2740", 64, [] {}, true);
  auto* switcher = avatar->AddComponent<SwitchSceneEntity>();
  avatar->GetComponent<engine::Button>()->AddListener([s = engine::Handle<SwitchSceneEntity>(switcher)] {
    if (s) s->OnSwitchScene(std::string(kAvatarEditorScene));
  });
  // The template also contains the level-up controller, so points earned can become levels while
  // the map is open.
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}

// A place whose own scene comes with the quests: its name on its colour and
// the way back to the map.
void BuildPlaceStandIn(const MapPlace& place) {
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  const engine::Color c = PlaceColor(place.state);
  // Mixes the place's colour with white: each channel goes from the range 0 to 1 into 0.55 to 1,
  // so 0.3 becomes 0.685. The background stays light enough for the dark name text.
  ui::BackgroundCamera({0.55f + c.r * 0.45f, 0.55f + c.g * 0.45f, 0.55f + c.b * 0.45f, 1.f});
  GameObject* canvas = ui::Canvas("Canvas", GameObject::Create("PlaceScreen"));
  hub::LocaText("PlaceName", canvas, {0, 40}, {1000, 120}, std::string(place.nameTR), 80, kText);
  hub::BackToMapButton(canvas);
  // The quest giver waits in the throne room. Until the dialogs exist, the
  // first visit counts as the opening dialog heard, so the places it opens
  // open.
  if (place.state == "Thronraum")
    if (PlayerManager* players = CS::PM(); players && !CS::DM() && players->OverrideStartInitialDialog())
      players->OverrideInitialDialogDone();
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}
}  // namespace

void RegisterMapScene() {
  engine::SceneManager::RegisterScene(std::string(kMapScene), BuildMap);
  for (const MapPlace& place : kMapPlaces) {
    // Course rows share one start scene and are not places of their own. The stable's scene is
    // left out even if it has not been registered yet.
    if (place.courseID != 0 || place.scene == kStableScene) continue;
    if (engine::SceneManager::HasScene(place.scene)) continue;  // a real scene is there already
    // The row is copied into the builder, which runs later, when the scene is loaded, and then
    // needs nothing from this loop.
    engine::SceneManager::RegisterScene(std::string(place.scene), [place] { BuildPlaceStandIn(place); });
  }
}

}  // namespace scenes
