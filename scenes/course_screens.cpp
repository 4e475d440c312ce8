/*
 * Builds the screens around a ride as object trees in code: the pre-ride scene, the pause popup,
 * the result screen and the small reward pictures. RegisterCourseScreens hands the scene manager
 * one builder for each, and nothing is built until such a builder is called. A builder creates the
 * objects, puts them into the fields of the screen's controller or entity, and hides the parts
 * which that component is to reveal later. Taps then travel either straight to a method of the
 * component, through a handle that tolerates its destruction, or out as a signal. For a scene
 * change, the target's name is stored in the string cache before the signal goes out.
 */
#include "scenes/course_screens.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "courses/course_manager.h"
#include "courses/course_pause_entity.h"
#include "courses/course_result_entity.h"
#include "courses/start_course_controller.h"
#include "creatures/creature_appearance_entity.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/fx/particle_system.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/e_sticker_group.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "presentation/animation/ui_default_animation.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "scenes/popup_templates.h"
#include "scenes/powerups_upgrade_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using G = GlobalDefinitions;

constexpr Color kText{0.22f, 0.14f, 0.32f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kPanel{1.f, 0.95f, 0.84f, 1.f};
constexpr Color kGo{0.36f, 0.72f, 0.34f, 1.f};
constexpr Color kArrow{0.98f, 0.7f, 0.28f, 1.f};
constexpr Color kBack{0.55f, 0.47f, 0.8f, 1.f};
constexpr Color kRestart{0.3f, 0.62f, 0.86f, 1.f};
constexpr Color kEnd{0.86f, 0.4f, 0.46f, 1.f};
// The alpha counts as well as the colour: Fade takes this value as its end point, so the pause
// shade stops at 55 percent.
constexpr Color kShade{0.08f, 0.05f, 0.16f, 0.55f};
constexpr Color kGold{0.98f, 0.8f, 0.2f, 1.f};
// Background per course race, and the camera's clear colour around them.
constexpr Color kLandSky{0.7f, 0.88f, 0.62f, 1.f};
constexpr Color kAirSky{0.62f, 0.74f, 0.96f, 1.f};
constexpr Color kWaterSky{0.45f, 0.78f, 0.88f, 1.f};

// World units: the camera shows 20 units of height, as in the stable.
constexpr float kCamSize = 10.f;
// Serves both to test that the skeleton can be loaded and to name it to the animation, so the two
// cannot drift apart.
constexpr std::string_view kCreatureSkeleton = "Skeletons/creature";

std::shared_ptr<engine::Sprite> Art(std::string_view path) {
  return engine::LoadSpriteOrPlaceholder(engine::Assets(), path);
}

// One white square, tinted by each renderer.
std::shared_ptr<engine::Sprite> WhiteSquare() {
  // The static holds only a weak reference. The square lives as long as somebody else owns it, and
  // the first call after that builds a new one.
  static std::weak_ptr<engine::Sprite> shared;
  if (auto sprite = shared.lock()) return sprite;
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1.f, 1.f, 1.f, 1.f});
  texture->Apply();
  // Four pixels at 4 pixels per unit make the square one world unit wide. A quad's local scale is
  // therefore its size in world units.
  auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.f);
  shared = sprite;
  return sprite;
}

// Picture is for decoration and Panel for coloured areas. Both return the image, so the caller can
// go on to its object or change its settings.
engine::Image* Picture(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                       std::string_view art) {
  auto* image = ui::Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetSprite(Art(art));
  // An icon lies on top of its button's own image. Left out of the raycasts, it lets the tap
  // through to the button.
  image->SetRaycastTarget(false);
  return image;
}

// Unlike Picture, this leaves the raycast setting alone, so callers switch it off themselves for
// plates that are only decoration.
engine::Image* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color) {
  auto* image = ui::Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

// A coloured button with a picture (or a glyph) and, under it, a caption
// from `captionKey` (none when empty), calling `onClick`.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, Color color,
                       std::string_view icon, const std::string& captionKey, std::function<void()> onClick) {
  GameObject* object = ui::Object(name, parent, position, size)->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor(color);
  object->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  // The icon takes 70 percent of the shorter side, so it fits wide and tall buttons alike: a 260
  // by 140 button gets a 98 unit icon.
  const float side = std::min(size.x, size.y) * 0.7f;
  // The prefix alone decides how the icon is read: a path starting with "Art/" becomes a picture,
  // other non-empty text is drawn as a glyph, and an empty string adds nothing. Art stored under
  // another root would show up as its path in letters.
  if (icon.rfind("Art/", 0) == 0) {
    Picture("Icon", object, {0, captionKey.empty() ? 0.f : size.y * 0.12f}, {side, side}, icon);
  } else if (!icon.empty()) {
    // The glyph's font is 80 percent of the icon's side: the 88 unit pause button has a side of
    // 61.6 and so a font size of 49. As with a picture, it moves up by 12 percent of the height
    // only when a caption needs the room below.
    ui::Text("Icon", object, {0, captionKey.empty() ? 0.f : size.y * 0.12f}, {size.x, side}, static_cast<int>(side * 0.8f),
             kWhite)
        ->SetText(std::string(icon));
  }
  // The caption sits in the lowest part of the button. For a 230 by 200 button its centre is at
  // -66 and it is 60 high, so it ends at -96, just inside the edge at -100. The font is the
  // smaller of 40 (from the height) and 34.5 (from the width), cut to 34.
  if (!captionKey.empty()) {
    GameObject* caption = ui::Object("Caption", object, {0, -size.y * 0.33f}, {size.x, size.y * 0.3f})->GetGameObject();
    // Small enough for the longer captions of every language on one line.
    ui::LocalisedLabel(caption, captionKey, static_cast<int>(std::min(size.y * 0.2f, size.x * 0.15f)))->SetColor(kWhite);
  }
  return object;
}

// Turns a method without arguments into a click handler.
template <class T>
std::function<void()> Call(T* target, void (T::*fn)()) {
  // The handler keeps a handle instead of the raw pointer and looks the target up at each click.
  // Once the target is destroyed the click does nothing, where a raw pointer would dangle.
  return [h = engine::Handle<T>(target), fn] {
    if (T* t = h.Get()) (t->*fn)();
  };
}

// The signal is dispatched without the scene's name, so the name has to be in the string cache
// first: a listener that runs during the dispatch would otherwise read the previous one. Each
// service is skipped when it is null.
void ChangeLevel(const std::string& scene) {
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(G::SSCM_LEVEL_NAME), scene);
  if (auto* signals = CS::NSSvc()) signals->Dispatch(G::SIG_CHANGE_LEVEL);
}

// ---- pre-ride screen ----

GameObject* Background(const std::string& name, Color ground, Color hill, Color sky) {
  // World quads behind the creature: the sky, a far hill and the ground the
  // creature stands on. The UI draws above the world, so the backgrounds
  // cannot be UI images.
  GameObject* root = GameObject::Create(name);
  // Positions are local to the background's root, so the controller can show or hide a whole
  // landscape through that one object.
  auto quad = [&](const char* part, engine::Vector3 position, Vector2 size, Color color, int order) {
    GameObject* o = GameObject::Create(part, root);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalScale({size.x, size.y, 1.f});
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(WhiteSquare());
    renderer->SetColor(color);
    renderer->SetSortingOrder(order);
  };
  // With 20 units of visible height, the sky fills the view from top to bottom, and its 60 units
  // of width suffice up to an aspect of 3 to 1. The depths 5, 4, 3 and the sorting orders -30,
  // -20, -10 agree on the same back to front order.
  quad("Sky", {0, 0, 5}, {60, 20}, sky, -30);
  // The hill reaches from -6.5 to -2.5, but the ground in front covers it up to -5, so only its
  // upper 2.5 units show.
  quad("Hill", {0, -4.5f, 4}, {60, 4}, hill, -20);
  // The ground's top is at -5 and its bottom at -11, one unit below the edge of the view, so no
  // gap opens under it.
  quad("Ground", {0, -8, 3}, {60, 6}, ground, -10);
  return root;
}

// The outer object carries the position and the inner one the size. The controller gets the outer
// one, so moving it does not disturb the skeleton's scale of 3.
GameObject* CreaturePreview() {
  GameObject* creature = GameObject::Create("Creature");
  // At -6.2 the creature's origin is 1.2 units below the ground's top edge, which places it on the
  // ground and not on the horizon. Its depth of -1 is nearer to the camera than the backgrounds.
  creature->GetTransform().SetLocalPosition({0, -6.2f, -1});
  GameObject* body = GameObject::Create("Skeleton", creature);
  body->GetTransform().SetLocalScale({3.f, 3.f, 1.f});
  if (engine::LoadSkeletonData(engine::Assets(), kCreatureSkeleton)) {
    auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(std::string(kCreatureSkeleton));
    skeleton->SetAnimationName("idle");
    skeleton->SetLoop(true);
  }
  // Without the skeleton it dresses nothing, but still takes the fades.
  body->AddComponent<CreatureAppearanceEntity>();
  return creature;
}

// The world objects come first because the controller on the canvas is given references to them.
// The canvas follows with its texts and buttons, and the separate popups come last.
void BuildPreRide() {
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  engine::Camera* camera = ui::BackgroundCamera(kLandSky);
  // The orthographic size is half the visible height, so 10 shows y from -10 to 10. The quads in
  // Background are measured for this; a larger value would uncover their edges.
  camera->SetOrthographicSize(kCamSize);
  camera->GetTransform().SetLocalPosition({0, 0, -10});

  GameObject* land = Background("LandBackground", {0.45f, 0.72f, 0.33f, 1}, {0.56f, 0.8f, 0.46f, 1}, kLandSky);
  GameObject* air = Background("AirBackground", {0.93f, 0.95f, 1.f, 1}, {0.8f, 0.86f, 0.98f, 1}, kAirSky);
  GameObject* water = Background("WaterBackground", {0.93f, 0.84f, 0.6f, 1}, {0.3f, 0.62f, 0.8f, 1}, kWaterSky);
  GameObject* creature = CreaturePreview();

  GameObject* canvas = ui::Canvas("StartCourseScreen", nullptr, 10);
  canvas->AddComponent<engine::CanvasGroup>();
  auto* screen = canvas->AddComponent<StartCourseController>();
  screen->Creature = creature;
  screen->LandBackground = land;
  screen->AirBackground = air;
  screen->WaterBackground = water;
  screen->AnimationTime = 0.25f;
  // The same name as kCourseScene in scenes/course_scene.h, written out here. Renaming the ride
  // scene means changing both.
  screen->SceneName = "Course";

  Panel("Banner", canvas, {0, 290}, {760, 120}, kPanel)->SetRaycastTarget(false);
  screen->CourseName = ui::Text("CourseName", canvas, {0, 308}, {740, 64}, 50, kText);
  screen->LastRecord = ui::Text("LastRecord", canvas, {0, 256}, {740, 40}, 30, kText);

  // The three race icons below lie on exactly the same spot in this container, so they can only be
  // told apart by which one is active.
  GameObject* indicators = ui::Object("IndicatorLayoutContainer", canvas, {0, 168}, {80, 80})->GetGameObject();
  screen->IndicatorLayoutContainer = indicators;
  screen->LandIndicator = Picture("LandIndicator", indicators, {0, 0}, {72, 72}, "Art/UI/Icons/race_land")->GetGameObject();
  screen->AirIndicator = Picture("AirIndicator", indicators, {0, 0}, {72, 72}, "Art/UI/Icons/race_air")->GetGameObject();
  screen->WaterIndicator =
      Picture("WaterIndicator", indicators, {0, 0}, {72, 72}, "Art/UI/Icons/race_water")->GetGameObject();
  Panel("NamePlate", canvas, {0, 100}, {420, 64}, {1, 1, 1, 0.85f})->SetRaycastTarget(false);
  screen->CreatureName = ui::Text("CreatureName", canvas, {0, 100}, {400, 60}, 42, kText);

  screen->LeftBtn = MakeButton("Btn_PreviousCreature", canvas, {-460, -40}, {140, 140}, kArrow,
                               "Art/UI/Buttons/button_previous", "", Call(screen, &StartCourseController::OnLeft));
  screen->RightBtn = MakeButton("Btn_NextCreature", canvas, {460, -40}, {140, 140}, kArrow,
                                "Art/UI/Buttons/button_next", "", Call(screen, &StartCourseController::OnRight));
  screen->StartCourseBtn = MakeButton("Btn_StartRiding", canvas, {440, -270}, {260, 140}, kGo,
                                      "Art/UI/Buttons/button_play", "btn:ride",
                                      Call(screen, &StartCourseController::OnStartRiding));
  screen->BackBtn =
      MakeButton("Btn_Back", canvas, {-540, -280}, {140, 120}, kBack, "Art/UI/Buttons/button_back", "", [] {
        ChangeLevel("Map");
      });
  // The button only sends the signal and knows nothing of the screen that answers it.
  screen->ShowPowerupsBtn = MakeButton("Btn_Powerups", canvas, {-360, -280}, {140, 120}, kGold, "\u2605", "", [] {
    if (auto* signals = CS::NSSvc()) signals->Dispatch(G::SIG_OPEN_POPUP_POWERUPS);
  });
  engine::Label* none = ui::Text("NoCreatureText", canvas, {0, 0}, {820, 200}, 44, kText);
  none->SetWrap(true);
  none->GetGameObject()->SetActive(false);
  screen->NoCreatureText = none;
  // These four start hidden and are the controller's to show. The back button is left out on
  // purpose of the list, so there is a way to the map even while no creature can be ridden.
  for (GameObject* o : {screen->LeftBtn.Get(), screen->RightBtn.Get(), screen->StartCourseBtn.Get(),
                        screen->ShowPowerupsBtn.Get()})
    o->SetActive(false);

  // Over everything of this screen while the creature changes.
  auto* blocker = ui::FullScreen("Inputblocker", canvas)->GetGameObject()->AddComponent<engine::Image>();
  // Fully transparent, yet still a raycast target: while active it catches taps without changing
  // the picture.
  blocker->SetColor({0, 0, 0, 0});
  blocker->GetGameObject()->SetActive(false);
  screen->Inputblocker = blocker;

  // Both templates are looked up by name, so they must be registered before this scene is built.
  engine::SceneManager::Instantiate(kPowerupsUpgradeScreenTemplate);
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}

// ---- pause popup ----

UIDefaultAnimation* Fade(GameObject* o, Color to) {
  auto* animation = o->AddComponent<UIDefaultAnimation>();
  animation->UseFadeInOut = true;
  animation->FadeInOutAnimationTime = 0.3f;
  // The start is the target colour with zero alpha, so only the opacity changes. Starting from
  // another colour would tint the shade on its way in.
  animation->FadeFrom = {to.r, to.g, to.b, 0.f};
  animation->FadeTo = to;
  return animation;
}

// The counterpart of Fade for the popup's panel. It takes the same 0.3 seconds, so shade and panel
// can arrive together.
UIDefaultAnimation* Scale(GameObject* o) {
  auto* animation = o->AddComponent<UIDefaultAnimation>();
  // Switched off explicitly so that this component only scales; the panel keeps its own colour
  // throughout.
  animation->UseFadeInOut = false;
  animation->UseScaleInOut = true;
  animation->ScaleInOutAnimationTime = 0.3f;
  animation->ScaleFrom = {0.f, 0.f, 1.f};
  // Depth stays at 1 from start to end; only width and height grow from nothing.
  animation->ScaleTo = {1.f, 1.f, 1.f};
  return animation;
}

// The root stays active with just the pause button showing. The entity on it gets the shade, the
// panel and the countdown through its fields and can bring them up when needed.
GameObject* BuildPausePopup() {
  GameObject* root = ui::Canvas("CoursePause", nullptr, kCoursePauseSortingOrder);
  auto* pause = root->AddComponent<CoursePauseEntity>();

  // At the top, between the hearts and the distance: away from the play
  // area, where every tap is a jump.
  GameObject* button = MakeButton("Btn_Pause", root, {-230, 300}, {88, 88}, kBack, "II", "", [h = engine::Handle<CoursePauseEntity>(pause)] {
    // Whether pausing is allowed is asked at the moment of the tap, not when the button is built.
    // The button then only announces the pause by signal; it does not open the popup itself.
    if (CoursePauseEntity* p = h.Get(); p && p->CanPause()) {
      if (auto* signals = CS::NSSvc()) signals->Dispatch(CourseManager::SIG_PAUSE_RIDING);
    }
  });
  pause->PauseButton = button;

  GameObject* blocker = ui::FullScreen("Blocker", root)->GetGameObject();
  blocker->AddComponent<engine::Image>()->SetColor(kShade);
  pause->Blocker = Fade(blocker, kShade);

  // Three buttons 230 wide, centred at -250, 0 and 250, leave gaps of 20 between them and take up
  // 730 of the panel's 800 units.
  GameObject* container = Panel("Container", root, {0, 0}, {800, 420}, kPanel)->GetGameObject();
  pause->Container = Scale(container);
  GameObject* title = ui::Object("Title", container, {0, 140}, {680, 80})->GetGameObject();
  ui::LocalisedLabel(title, "lbl:pause", 56)->SetColor(kText);
  MakeButton("Btn_Resume", container, {-250, -50}, {230, 200}, kGo, "Art/UI/Buttons/button_play", "btn:resume",
             Call(pause, &CoursePauseEntity::OnResumeRiding));
  MakeButton("Btn_Restart", container, {0, -50}, {230, 200}, kRestart, "\u21BB", "btn:restart",
             Call(pause, &CoursePauseEntity::OnRestartCourse));
  MakeButton("Btn_End", container, {250, -50}, {230, 200}, kEnd, "Art/UI/Buttons/button_close", "btn:end",
             Call(pause, &CoursePauseEntity::OnMoveToMap));

  // A child of the root and not of the panel, so the countdown can still be seen after the panel
  // has been hidden.
  engine::Label* countdown = ui::Text("Countdown", root, {0, 40}, {400, 300}, 220, kWhite);
  pause->Countdown = countdown;
  countdown->GetGameObject()->SetActive(false);
  // Hidden only after the whole tree is wired, so the popup begins closed.
  blocker->SetActive(false);
  container->SetActive(false);
  return root;
}

// ---- result screen ----

engine::AudioSource* Sound(const std::string& name, GameObject* parent, std::string_view clip) {
  auto* source = GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
  source->SetClip(engine::LoadAudioClip(engine::Assets(), clip));
  // The clip must not sound as soon as its container becomes active; the result entity holds the
  // source and decides when it plays.
  source->SetPlayOnAwake(false);
  return source;
}

// The parts are nested by the steps in which they can appear: the main panel holds the points, the
// headings, the counts and the buttons, and the counts in turn hold the found object.
GameObject* BuildResultScreen() {
  GameObject* root = ui::Canvas("CourseResult", nullptr, kCourseResultSortingOrder);
  auto* result = root->AddComponent<CourseResultEntity>();

  GameObject* blocker = ui::FullScreen("Blocker", root)->GetGameObject();
  blocker->AddComponent<engine::Image>()->SetColor(kShade);
  result->Blocker = blocker;

  // Below the ride's distance counter, which stays readable under the shade.
  GameObject* main = Panel("MainContainer", root, {0, -10}, {860, 580}, kPanel)->GetGameObject();
  result->MainContainer = main;

  GameObject* points = ui::Object("PointsContainer", main, {0, 130}, {800, 160})->GetGameObject();
  result->PointsContainer = points;
  result->DistanceTextLabel = ui::Text("DistanceText", points, {0, 40}, {780, 70}, 56, kText);
  result->PointsCount = ui::Text("PointsCount", points, {0, -32}, {780, 56}, 40, kText);
  result->PointsAudioSource = Sound("PointsAudio", points, "Audio/Effects/UI_Tap");

  // This heading and the new record plate share the position 240, so just one of them can be shown
  // at a time.
  GameObject* oldRecord = ui::Object("OldRecordContainer", main, {0, 240}, {600, 60})->GetGameObject();
  ui::LocalisedLabel(ui::Object("Text", oldRecord, {0, 0}, {600, 60})->GetGameObject(), "lbl:result:title", 40)
      ->SetColor(kText);
  result->OldRecordContainer = oldRecord;
  GameObject* newRecord = Panel("NewRecordContainer", main, {0, 240}, {440, 64}, kGold)->GetGameObject();
  newRecord->GetComponent<engine::Image>()->SetRaycastTarget(false);
  ui::LocalisedLabel(ui::Object("Text", newRecord, {0, 0}, {440, 64})->GetGameObject(), "lbl:new:record", 42)
      ->SetColor(kText);
  result->NewRecordContainer = newRecord;

  GameObject* counts = ui::Object("StarsGemsItemContainer", main, {0, -20}, {800, 140})->GetGameObject();
  result->StarsGemsItemContainer = counts;
  Picture("StarIcon", counts, {-300, 0}, {96, 96}, "Art/UI/Icons/star");
  result->StarsCount = ui::Text("StarsCount", counts, {-170, 0}, {140, 90}, 64, kText);
  Picture("GemIcon", counts, {-20, 0}, {96, 96}, "Art/UI/Icons/gem");
  result->GemsCount = ui::Text("GemsCount", counts, {110, 0}, {140, 90}, 64, kText);
  result->StarsAudioSource = Sound("StarsAudio", counts, "Audio/Effects/Pickup_Star");
  result->GemsAudioSource = Sound("GemsAudio", counts, "Audio/Effects/Pickup_Gem");

  // Placed inside the counts, to the right of the gems, so it is visible only while the counts are
  // visible too.
  GameObject* object = ui::Object("ObjectContainer", counts, {290, 0}, {140, 140})->GetGameObject();
  result->ObjectContainer = object;
  // This general picture is what shows until the entity puts another sprite into the image.
  result->CollectibleImage = Picture("CollectibleImage", object, {0, 0}, {120, 120}, "Art/Course/Pickups/collectible");
  auto* fx = GameObject::Create("CollectibleParticles", object)->AddComponent<engine::ParticleSystem>();
  fx->Main().startLifetime = {0.4f, 0.8f};
  fx->Main().startSpeed = {2.f, 4.f};
  fx->Main().startSize = {0.2f, 0.4f};
  fx->Main().startColor = kGold;
  // Without looping, the sparks come as one passing shower for the found object and do not run on
  // behind the results.
  fx->Main().loop = false;
  fx->Emission().rateOverTime = 40;
  result->CollectibleParticleSystem = fx;
  result->CollectibleAudioSource = Sound("CollectibleAudio", object, "Audio/Effects/Sticker_Found");

  GameObject* buttons = ui::Object("ButtonContainer", main, {0, -190}, {800, 160})->GetGameObject();
  result->ButtonContainer = buttons;
  MakeButton("Btn_RideAgain", buttons, {-170, 0}, {260, 150}, kRestart, "\u21BB", "btn:ride:again",
             Call(result, &CourseResultEntity::OnRestartCourse));
  MakeButton("Btn_ToMap", buttons, {170, 0}, {260, 150}, kGo, "Art/UI/Buttons/button_next", "btn:map",
             Call(result, &CourseResultEntity::OnMoveOnToMap));

  // Each part is switched off by itself, not just the panel, so activating the panel alone shows
  // it empty. The found object needs the panel, the counts and its own flag switched on. The root
  // stays active to keep its entity running.
  for (GameObject* o : {blocker, main, points, oldRecord, newRecord, counts, object, buttons}) o->SetActive(false);
  return root;
}

// ---- rewards ----

GameObject* Reward(const std::string& name, std::string_view art) {
  // Built without a parent, as the root of its template; it belongs under a canvas to be drawn.
  GameObject* o = ui::Object(name, nullptr, {0, 0}, {120, 120})->GetGameObject();
  o->AddComponent<engine::Image>()->SetSprite(Art(art));
  // Rewards are the album's and the inventory's pictures; here they are
  // only looked at.
  o->AddComponent<engine::Button>();
  return o;
}

// The reward name is a lookup key that becomes part of the template's name, not a text for the
// player, so it must match the reward's name letter for letter.
struct FoodArt {
  std::string_view rewardName, art;
};
constexpr FoodArt kFoodArt[] = {{"Blaubeere", "Art/Items/item_55"},
                                {"Pilz", "Art/Items/item_56"},
                                {"Kristallwasser", "Art/Items/item_57"},
                                {"Glanzbirne", "Art/Items/item_58"},
                                {"Meeresblueten", "Art/Items/item_59"}};
}  // namespace

// Must run before the pre-ride scene or one of the templates is asked for by name.
void RegisterCourseScreens() {
  engine::SceneManager::RegisterScene(std::string(kPreRideScene), BuildPreRide);
  engine::SceneManager::RegisterTemplate(std::string(kCoursePauseTemplate), BuildPausePopup);
  engine::SceneManager::RegisterTemplate(std::string(kCourseResultTemplate), BuildResultScreen);
  const std::string prefix(CourseResultEntity::REWARD_PREFIX);
  for (const FoodArt& food : kFoodArt) {
    // The builder runs long after this loop, so it captures strings of its own. For "Pilz" the
    // template is the prefix plus "Pilz", and the object it makes is called "CourseReward_Pilz".
    const std::string name(food.rewardName);
    const std::string art(food.art);
    engine::SceneManager::RegisterTemplate(prefix + name, [name, art] { return Reward("CourseReward_" + name, art); });
  }
  // The catalogue alone; no service is needed for it.
  const StickerManager catalogue(nullptr, nullptr, nullptr, nullptr);
  // Probes the ids from 1 to 999. Gaps in the numbering return null and are skipped, and so are
  // stickers of other groups; a course sticker with an id above 999 would get no template.
  for (std::int32_t id = 1; id <= 999; ++id) {
    const Sticker* sticker = catalogue.GetSticker(id);
    if (!sticker || sticker->Group != EStickerGroup::COURSE) continue;
    // Copied out because the catalogue is local and ends with this function, while the builder
    // below can be called much later.
    const std::string external = sticker->ExternalID;
    const std::string art = sticker->ImagePath();
    // Stickers and foods share one prefix, so an external id must not equal a food's reward name.
    engine::SceneManager::RegisterTemplate(prefix + external,
                                           [external, art] { return Reward("CourseReward_" + external, art); });
  }
}

}  // namespace scenes
