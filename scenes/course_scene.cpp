#include "scenes/course_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "courses/course_collectible_entity.h"
#include "courses/course_entity.h"
#include "courses/course_hearts_entity.h"
#include "courses/course_player_entity.h"
#include "courses/course_powerup_entity.h"
#include "courses/course_powerup_indicator_entity.h"
#include "creatures/creature_appearance_entity.h"
#include "creatures/player_animation_entity.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/audio/audio_resources.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/resources.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/touch_click.h"
#include "presentation/animation/ui_default_animation.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "scenes/course_screens.h"
#include "scenes/course_section_templates.h"
#include "scenes/popup_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
constexpr engine::Color kSky{0.62f, 0.83f, 0.96f, 1.f};
constexpr engine::Color kLandBody{0.96f, 0.93f, 0.98f, 1.f};
constexpr engine::Color kAirBody{0.98f, 0.85f, 0.55f, 1.f};
constexpr engine::Color kWaterBody{0.55f, 0.85f, 0.9f, 1.f};
constexpr engine::Color kHeart{0.91f, 0.2f, 0.36f, 1.f};
constexpr engine::Color kText{0.15f, 0.15f, 0.3f, 1.f};
constexpr float kCameraHalfHeight = 6.f;
constexpr float kStartX = -6.f;
// The ground check looks this far below the feet: a tight reach keeps a
// jump from counting as ground while the creature is still low.
constexpr float kGroundCheckReach = 0.1f;

// One white unit square, tinted by each renderer.
std::shared_ptr<engine::Sprite> UnitSquare() {
  static std::weak_ptr<engine::Sprite> shared;
  if (auto sprite = shared.lock()) return sprite;
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {1.f, 1.f, 1.f, 1.f});
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.f);
  shared = sprite;
  return sprite;
}

engine::GameObject* Block(const std::string& name, engine::GameObject* parent, engine::Vector3 position,
                          engine::Vector2 size, engine::Color color, int order) {
  auto* o = engine::GameObject::Create(name, parent);
  o->GetTransform().SetLocalPosition(position);
  o->GetTransform().SetLocalScale({size.x, size.y, 1.f});
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(UnitSquare());
  renderer->SetColor(color);
  renderer->SetSortingOrder(order);
  return o;
}

constexpr std::string_view kCreatureSkeleton = "Skeletons/creature";

// One creature body: its look and its feet. Only the one of the course's
// kind stays active.
engine::GameObject* Body(const std::string& name, engine::GameObject* container, engine::Color color) {
  auto* body = engine::GameObject::Create(name, container);
  if (engine::LoadSkeletonData(engine::Assets(), kCreatureSkeleton)) {
    // The current creature with its rider, drawn from its appearance; its
    // feet stand where the body's feet touch the ground.
    auto* look = engine::GameObject::Create("Skeleton", body);
    look->GetTransform().SetLocalPosition({0.f, -0.6f, 0.f});
    look->GetTransform().SetLocalScale({0.6f, 0.6f, 1.f});
    auto* skeleton = look->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset(std::string(kCreatureSkeleton));
    // Standing until the ride's first frame picks the clip for its speed.
    skeleton->SetAnimationName("idle");
    skeleton->SetLoop(true);
    skeleton->SetSortingOrder(10);
    look->AddComponent<CreatureAppearanceEntity>();
    auto* driver = look->AddComponent<PlayerAnimationEntity>();
    driver->Idle = "idle";
    driver->Hit = "hit";
    driver->Walk = "walk";
    driver->Canter = "canter";
    driver->Gallop = "gallop";
    driver->Dash = "dash";
    driver->JumpStart = "jump_start";
    driver->JumpRise = "jump_rising";
    driver->JumpToIdle = "jump_riseToIdle";
    driver->JumpIdle = "jump_idle";
    driver->JumpToFall = "jump_idleToFall";
    driver->JumpFall = "jump_falling";
    driver->JumpLandToWalk = "jump_landing";
    driver->JumpLandToCanter = "jump_landing";
    driver->JumpLandToGallop = "jump_landing";
    driver->JumpLandToHit = "jump_landing";
  } else {
    Block("Look", body, {0.f, 0.f, 0.f}, {1.6f, 1.f}, color, 10);
    Block("Head", body, {0.9f, 0.45f, 0.f}, {0.5f, 0.5f}, color, 10);
  }
  for (float x : {-0.55f, 0.55f}) {
    auto* foot = engine::GameObject::Create("Foot", body);
    foot->SetTag("FootCollider");
    foot->GetTransform().SetLocalPosition({x, -0.5f, 0.f});
    // Round feet glide over seams where a box corner would catch.
    foot->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
  }
  return body;
}

// The flying power-ups cross the screen from right to left at the height
// the creature jumps and flies at: their container rides with the camera's
// marker, in the middle of the screen and a jump above the creature running
// on the ground, so high swings want a jump and low ones can be met running.
constexpr engine::Vector3 kPowerupContainer{6.f, 1.5f, 0.f};
// Beyond the right edge of every screen shape the camera fits (half-widths
// up to 11.7 units, plus the pickup's radius); the flight ends as far
// beyond the left edge.
constexpr float kPowerupStartX = 12.5f;
constexpr float kPowerupRadius = 0.6f;
// In front of the creature, behind the nearest scenery.
constexpr int kPowerupOrder = 15;
constexpr std::string_view kPowerupArt = "Art/Course/PowerUps/";
constexpr std::string_view kHeartArt = "Art/UI/Icons/heart";
constexpr std::string_view kStarIconArt = "Art/UI/Icons/star";
constexpr std::string_view kGemIconArt = "Art/UI/Icons/gem";
constexpr std::string_view kPowerupClip = "Audio/Effects/Pickup_Powerup";
constexpr engine::Color kIndicatorBackdrop{1.f, 0.96f, 0.78f, 0.9f};

std::string PowerupArt(std::string_view name) { return std::string(kPowerupArt) + std::string(name); }

// One flying power-up, waiting inactive at the common start.
engine::GameObject* FlyingPowerup(std::string_view tag, std::string_view art, engine::GameObject* container,
                                  const std::shared_ptr<engine::AudioClip>& clip) {
  auto* o = engine::GameObject::Create(std::string(tag), container);
  o->SetTag(std::string(tag));
  const int layer = engine::LayerMask::NameToLayer(CourseCollectibleEntity::LAYER);
  if (layer >= 0) o->SetLayer(layer);
  o->GetTransform().SetLocalPosition({kPowerupStartX, 0.f, 0.f});
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), PowerupArt(art)));
  renderer->SetSortingOrder(kPowerupOrder);
  // The spawner moves it by its transform. A kinematic body meets only
  // dynamic ones, and the pickup layer lets only the creature's through.
  o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = o->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(kPowerupRadius);
  trigger->SetIsTrigger(true);
  o->AddComponent<CourseCollectibleEntity>()->ClipOnCollect = clip;
  o->SetActive(false);
  return o;
}

void BuildPowerups(engine::GameObject* playerPos) {
  auto* container = engine::GameObject::Create("Powerups", playerPos);
  container->GetTransform().SetLocalPosition(kPowerupContainer);
  auto* spawner = container->AddComponent<CoursePowerupEntity>();
  const auto clip = engine::LoadAudioClip(engine::Assets(), kPowerupClip);
  using C = CourseCollectibleEntity;
  spawner->PowerupBoost = FlyingPowerup(C::TAG_POWERUP_BOOST, "powerup_boost", container, clip);
  spawner->PowerupArrow = FlyingPowerup(C::TAG_POWERUP_ARROW, "powerup_arrow", container, clip);
  spawner->PowerupGemMagnet = FlyingPowerup(C::TAG_POWERUP_GEM_MAGNET, "powerup_magnet_gem", container, clip);
  spawner->PowerupStarMagnet = FlyingPowerup(C::TAG_POWERUP_STAR_MAGNET, "powerup_magnet_star", container, clip);
  spawner->PowerupHeadStart = FlyingPowerup(C::TAG_POWERUP_HEAD_START, "powerup_head_start", container, clip);
  spawner->PowerupLives = FlyingPowerup(C::TAG_POWERUP_LIVES, "powerup_live", container, clip);
  spawner->PowerupSpring = FlyingPowerup(C::TAG_POWERUP_SPRING, "powerup_spring", container, clip);
}

// A white disc, opaque inside and fading out over its outer fifth.
std::shared_ptr<engine::Sprite> SoftDisc() {
  static std::weak_ptr<engine::Sprite> shared;
  if (auto sprite = shared.lock()) return sprite;
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2.f - 1.f;
      const float dy = (y + 0.5f) / kSize * 2.f - 1.f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float alpha = std::clamp((1.f - r) / 0.2f, 0.f, 1.f);
      texture->SetPixel(x, y, {1.f, 1.f, 1.f, alpha});
    }
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, {0, 0, kSize, kSize}, {0.5f, 0.5f}, 100.f);
  shared = sprite;
  return sprite;
}

engine::Image* HudPicture(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                          std::shared_ptr<engine::Sprite> sprite) {
  auto* image = ui::Object(name, parent, {0.f, 0.f}, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetSprite(std::move(sprite));
  // Taps pass through to the play area, where every tap is a jump.
  image->SetRaycastTarget(false);
  return image;
}

// Below the distance in the middle of the top, clear of the hearts, the
// pause button and the counters, and above the creature's jumps.
void BuildPowerupIndicator(engine::GameObject* hud) {
  auto* root = ui::Object("PowerupIndicator", hud, {0.f, 196.f}, {128.f, 128.f})->GetGameObject();
  auto* indicator = root->AddComponent<CoursePowerupIndicatorEntity>();
  engine::Image* backdrop = HudPicture("BG", root, {128.f, 128.f}, SoftDisc());
  backdrop->SetColor(kIndicatorBackdrop);
  auto* blink = backdrop->GetGameObject()->AddComponent<UIDefaultAnimation>();
  blink->UseFadeInOut = false;
  blink->FadeInOutOnEnable = false;
  // Two blinks in the last second.
  blink->FadeInOutAnimationTime = 0.25f;
  indicator->BG = backdrop->GetGameObject();
  auto icon = [root](const std::string& name, std::string_view art) {
    return HudPicture(name, root, {100.f, 100.f}, engine::LoadSpriteOrPlaceholder(engine::Assets(), PowerupArt(art)))
        ->GetGameObject();
  };
  indicator->Headstart = icon("Headstart", "powerup_head_start");
  indicator->Boost = icon("Boost", "powerup_boost");
  indicator->Dash = icon("Dash", "powerup_arrow");
  indicator->Magnet = icon("Magnet", "powerup_magnet_star");
  indicator->Spring = icon("Spring", "powerup_spring");
}

void BuildCourse() {
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();

  // The controller first: its set-up switches the bodies of the other kinds
  // off before the creature's body collects its feet.
  auto* controllerObject = engine::GameObject::Create("CourseController");
  controllerObject->SetTag(CourseEntity::TAG);
  auto* touch = controllerObject->AddComponent<TouchClick>();
  // The whole play area is the jump button; the UI above it still wins.
  touch->TargetColliders = false;
  auto* controller = controllerObject->AddComponent<CourseEntity>();
  controller->MoveSource = controllerObject->AddComponent<engine::AudioSource>();

  auto* playerPos = engine::GameObject::Create("PlayerPos");
  playerPos->GetTransform().SetLocalPosition({kStartX, 0.f, 0.f});
  // The camera rides with the marker: along with the creature, and up only
  // with the ground it stands on.
  auto* camera = ui::BackgroundCamera(kSky);
  camera->GetGameObject()->SetParent(playerPos);
  camera->GetGameObject()->GetTransform().SetLocalPosition({6.f, 2.5f, -10.f});
  camera->SetOrthographicSize(kCameraHalfHeight);

  // The track builds itself ahead of the creature from the course's
  // section templates.
  // Sets the ride's layers too, which the flying power-ups use.
  BuildCourseTrack(*controller, playerPos);
  BuildPowerups(playerPos);

  auto* hud = ui::Canvas("Hud", nullptr, 10);
  auto* heartsObject = ui::Object("Hearts", hud, {-480.f, 300.f}, {300.f, 60.f})->GetGameObject();
  auto* hearts = heartsObject->AddComponent<CourseHeartsEntity>();
  const std::shared_ptr<engine::Sprite> heartArt = engine::LoadSprite(engine::Assets(), std::string(kHeartArt));
  for (int i = 0; i < 5; ++i) {
    auto* heart = ui::Object("Heart" + std::to_string(i + 1), heartsObject, {-120.f + 60.f * i, 0.f}, {52.f, 52.f});
    auto* image = heart->GetGameObject()->AddComponent<engine::Image>();
    // The picture in its own colours; a plain red square without it.
    image->SetSprite(heartArt);
    image->SetColor(heartArt ? engine::Color{1.f, 1.f, 1.f, 1.f} : kHeart);
    image->SetRaycastTarget(false);
    hearts->Hearts.emplace_back(image);
  }
  controller->DistanceLabel = ui::Text("Distance", hud, {0.f, 300.f}, {300.f, 60.f}, 44, kText);
  // Each count beside the picture of what it counts, from 0, so a child
  // sees what the number means before the first pickup.
  auto counter = [hud](const std::string& name, std::string_view art, float x) {
    engine::Image* icon =
        HudPicture(name + "Icon", hud, {52.f, 52.f}, engine::LoadSpriteOrPlaceholder(engine::Assets(), std::string(art)));
    icon->GetGameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, 300.f});
    engine::Label* label = ui::Text(name, hud, {x + 70.f, 300.f}, {90.f, 60.f}, 40, kText);
    label->SetText("0");
    return label;
  };
  controller->StarsLabel = counter("Stars", kStarIconArt, 330.f);
  controller->GemsLabel = counter("Gems", kGemIconArt, 490.f);
  BuildPowerupIndicator(hud);

  auto* container = engine::GameObject::Create("PlayerContainer");
  container->SetTag("Player");
  container->GetTransform().SetLocalPosition({kStartX, 0.62f, 0.f});
  auto* rig = container->AddComponent<engine::Rigidbody2D>();
  rig->SetFreezeRotation(true);
  container->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 1.f});
  auto* player = container->AddComponent<CoursePlayerEntity>();
  player->HeartsEntity = hearts;
  player->GroundCheckRayDepth = kGroundCheckReach;

  controller->PlayerContainer = container;
  controller->PlayerPos = playerPos;
  controller->PlayerLand = Body("PlayerLand", container, kLandBody);
  controller->PlayerAir = Body("PlayerAir", container, kAirBody);
  controller->PlayerWater = Body("PlayerWater", container, kWaterBody);
  controller->DashDistance = 12.f;

  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
  engine::SceneManager::Instantiate(kCoursePauseTemplate);
  engine::SceneManager::Instantiate(kCourseResultTemplate);
}
}  // namespace

void RegisterCourseScene() {
  engine::SceneManager::RegisterScene(std::string(kCourseScene), BuildCourse);
  RegisterCourseSectionTemplates();
}

}  // namespace scenes
