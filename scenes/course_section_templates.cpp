#include "scenes/course_section_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "courses/course_collectible_entity.h"
#include "courses/course_collectible_group_entity.h"
#include "courses/course_entity.h"
#include "courses/course_obstacle_entity.h"
#include "courses/course_section_entity.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/audio/sound_manager.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;
using G = ECourseSectionGroupType;

constexpr float W = kCourseSectionWidth;
// Drawing order, back to front; the creature is drawn at 10.
constexpr int kOrderBackground = -100;
constexpr int kOrderLayer03 = -40;
constexpr int kOrderLayer02 = -30;
constexpr int kOrderGround = 0;
constexpr int kOrderObstacle = 5;
constexpr int kOrderPickup = 8;
constexpr int kOrderLayer00 = 20;

constexpr int kLayer01Sections = 12;
// The layer of the track's obstacles: they meet the creature and the ground
// but not the pickups, so a star pulled through an obstacle is not taken by
// it. Free beside "Ground" (8), the portrait layer (9) and "Pickup" (10).
constexpr int kObstacleLayer = 11;
constexpr const char* kObstacleLayerName = "Obstacle";
constexpr int kSceneryVariants = 3;
constexpr int kInterfaceSources = 3;

struct CourseLook {
  int id;
  const char* realm;  // the art's course kind: "land", "air" or "water"
  bool land;
};
constexpr CourseLook kCourses[] = {{101, "land", true},  {102, "land", true},   {201, "air", false},
                                   {202, "air", false},  {301, "water", false}, {302, "water", false}};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string Layer01Name(int i) { return "Layer01_Section" + Two(i); }

// A picture of `size` world units centred on `center`.
GameObject* Picture(GameObject* parent, const std::string& name, const std::string& art, Vector2 center, Vector2 size,
                    int order, bool flip = false) {
  auto* o = GameObject::Create(name, parent);
  o->GetTransform().SetLocalPosition({center.x, center.y, 0.f});
  auto* renderer = o->AddComponent<engine::SpriteRenderer>();
  std::shared_ptr<engine::Sprite> sprite = engine::LoadSpriteOrPlaceholder(engine::Assets(), art);
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  renderer->SetFlipX(flip);
  const Vector2 natural = sprite ? sprite->WorldSize() : Vector2{1.f, 1.f};
  o->GetTransform().SetLocalScale(
      {size.x / std::max(natural.x, 0.01f), size.y / std::max(natural.y, 0.01f), 1.f});
  return o;
}

// A section root with its descriptor and its connectors at both ends.
CourseSectionEntity* Section(const std::string& name, float width = W) {
  auto* root = GameObject::Create(name);
  auto* section = root->AddComponent<CourseSectionEntity>();
  section->ID = name;
  auto* left = GameObject::Create("LeftConnector", root);
  auto* right = GameObject::Create("RightConnector", root);
  right->GetTransform().SetLocalPosition({width, 0.f, 0.f});
  section->LeftConnector = left;
  section->RightConnector = right;
  return section;
}

// One ground collider over the whole section (no seams inside it for the
// feet to catch on), drawn in tiles; its top is at y 0.
void Ground(GameObject* root, const CourseLook& look) {
  auto* ground = GameObject::Create("Ground", root);
  ground->SetTag("Ground");
  const int groundLayer = engine::LayerMask::NameToLayer("Ground");
  if (groundLayer >= 0) ground->SetLayer(groundLayer);
  ground->GetTransform().SetLocalPosition({W / 2.f, -2.f, 0.f});
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({W, 4.f});
  const std::string art = std::string("Art/Course/Track/") + look.realm + "_ground";
  constexpr float kTile = 6.f;
  for (float x = 0.f; x < W; x += kTile)
    Picture(root, "GroundTile", art, {x + kTile / 2.f, -2.1f}, {kTile + 0.02f, 4.2f}, kOrderGround);
}

// A solid box with a tag and a picture; obstacles also play the hit sound.
GameObject* Solid(GameObject* root, const std::string& tag, const std::string& art, Vector2 center, Vector2 size,
                  int order, bool flip = false) {
  GameObject* o = Picture(root, tag, art, center, size, order, flip);
  o->SetTag(tag);
  // The collider's unit box scales with the picture; a little inside it, so
  // a graze of the picture's soft edge does not count.
  const Vector2 natural = {size.x / o->GetTransform().LocalScale().x, size.y / o->GetTransform().LocalScale().y};
  o->AddComponent<engine::BoxCollider2D>()->SetSize({natural.x * 0.85f, natural.y * 0.85f});
  if (tag != "Ground") {
    const int obstacleLayer = engine::LayerMask::NameToLayer(kObstacleLayerName);
    if (obstacleLayer >= 0) o->SetLayer(obstacleLayer);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(engine::LoadAudioClip(engine::Assets(), "Audio/Effects/Obstacle_Hit"));
    o->AddComponent<CourseObstacleEntity>();
  } else {
    const int groundLayer = engine::LayerMask::NameToLayer("Ground");
    if (groundLayer >= 0) o->SetLayer(groundLayer);
  }
  return o;
}

// What a track section of layer 01 holds, decided once per template.
enum class Kind { Easy, Medium, Platforms, Hard, Rest };

Kind KindOf(int i) {
  if (i <= 4) return Kind::Easy;
  if (i <= 8) return Kind::Medium;
  if (i <= 10) return Kind::Platforms;
  if (i == 11) return Kind::Hard;
  return Kind::Rest;
}

// Obstacle positions along a section: `count` of them, at least `gap` apart
// and clear of both joins, so two sections never put obstacles too close.
std::vector<float> Spots(std::mt19937& rng, int count, float gap) {
  std::vector<float> xs;
  constexpr float kMargin = 4.f;
  const float span = W - 2.f * kMargin - gap * static_cast<float>(count - 1);
  std::uniform_real_distribution<float> slack(0.f, std::max(0.f, span));
  std::vector<float> offsets;
  for (int i = 0; i < count; ++i) offsets.push_back(slack(rng));
  std::sort(offsets.begin(), offsets.end());
  for (int i = 0; i < count; ++i) xs.push_back(kMargin + offsets[static_cast<std::size_t>(i)] + gap * i);
  return xs;
}

void LandObstacles(GameObject* root, const CourseLook& look, std::mt19937& rng, const std::vector<float>& xs) {
  const std::string art = std::string("Art/Course/Track/") + look.realm + "_obstacle";
  std::uniform_real_distribution<float> grow(0.f, 1.f);
  for (float x : xs) {
    // Knee-high at most: every obstacle is cleared by one jump.
    const float h = 0.5f + 0.15f * grow(rng);
    Solid(root, "Obstacle", art, {x, h / 2.f}, {0.8f, h}, kOrderObstacle, grow(rng) < 0.5f);
  }
}

// Air and water: things floating at a height, and things hanging from
// above that cost a heart without stopping the ride.
void OpenObstacles(GameObject* root, const CourseLook& look, std::mt19937& rng, const std::vector<float>& xs) {
  const std::string dir = std::string("Art/Course/Track/") + look.realm + "_";
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (float x : xs) {
    if (unit(rng) < 0.35f) {
      Solid(root, "TopBottomObstacle", dir + "obstacle_top", {x, 7.2f - unit(rng)}, {0.9f, 2.4f}, kOrderObstacle);
    } else {
      Solid(root, "Obstacle", dir + "obstacle", {x, 0.8f + 3.2f * unit(rng)}, {1.2f, 1.1f}, kOrderObstacle,
            unit(rng) < 0.5f);
    }
  }
}

// A creature that jumps or flies into a platform's front would be pressed
// against it for good by the speed it is given. The front is a
// "PlatformObstacle" a little ahead of the platform, so that touch stops
// the ride and pushes the creature back. It ends a little below the top: a
// creature that only clips the edge is lifted onto it.
void PlatformFront(GameObject* root, const GameObject& platform) {
  const auto* box = platform.GetComponent<engine::BoxCollider2D>();
  const engine::Transform& t = platform.GetTransform();
  const Vector2 size = {box->Size().x * t.LocalScale().x, box->Size().y * t.LocalScale().y};
  const float left = t.LocalPosition().x - size.x / 2.f;
  const float bottom = t.LocalPosition().y - size.y / 2.f - 0.05f;
  const float top = t.LocalPosition().y + size.y / 2.f - 0.12f;
  constexpr float kAhead = 0.06f, kDepth = 0.16f;
  auto* front = GameObject::Create("PlatformObstacle", root);
  front->SetTag("PlatformObstacle");
  const int obstacleLayer = engine::LayerMask::NameToLayer(kObstacleLayerName);
  if (obstacleLayer >= 0) front->SetLayer(obstacleLayer);
  front->GetTransform().SetLocalPosition({left - kAhead + kDepth / 2.f, (bottom + top) / 2.f, 0.f});
  front->AddComponent<engine::BoxCollider2D>()->SetSize({kDepth, top - bottom});
  auto* source = front->AddComponent<engine::AudioSource>();
  source->SetClip(engine::LoadAudioClip(engine::Assets(), "Audio/Effects/Obstacle_Hit"));
  front->AddComponent<CourseObstacleEntity>();
}

void Platforms(GameObject* root, const CourseLook& look, std::mt19937& rng) {
  const std::string art = std::string("Art/Course/Track/") + look.realm + "_platform";
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  // Two platforms within one jump's height; what lies under them can be
  // jumped over or ridden on top of.
  for (float x : {8.f + 2.f * unit(rng), 19.f + 2.f * unit(rng)}) {
    const float top = 2.0f + 0.4f * unit(rng);
    GameObject* platform = Solid(root, "Ground", art, {x, top - 0.3f}, {4.5f, 0.9f}, kOrderObstacle - 1);
    PlatformFront(root, *platform);
  }
}

// ---- pickups ----

enum class PickupKind { Star, Gem, Collectible };

struct PickupLook {
  std::string_view tag;
  const char* art;
  const char* sound;
  float size;  // world units across; a star is about the creature's head
  bool hover;
  bool rotate;
  engine::Color sparkle;
};

const PickupLook& LookOf(PickupKind kind) {
  static const PickupLook kStar{CourseCollectibleEntity::TAG_STAR, "Art/Course/Pickups/star", "Audio/Effects/Pickup_Star",
                                0.7f, false, true, {1.f, 0.85f, 0.2f, 1.f}};
  static const PickupLook kGem{CourseCollectibleEntity::TAG_GEM, "Art/Course/Pickups/gem", "Audio/Effects/Pickup_Gem",
                               0.65f, false, true, {1.f, 0.4f, 0.75f, 1.f}};
  // The course's prize bobs, so it stands out from the stars.
  static const PickupLook kCollectible{CourseCollectibleEntity::TAG_COLLECTIBLE, "Art/Course/Pickups/collectible",
                                       "Audio/Effects/Pickup_Collectible", 0.9f, true, false,
                                       {1.f, 1.f, 0.8f, 1.f}};
  switch (kind) {
    case PickupKind::Star: return kStar;
    case PickupKind::Gem: return kGem;
    default: return kCollectible;
  }
}

// A hovering pickup swings up to this far above and below its start.
constexpr float kHoverSwing = 0.5f;

// A short burst of sparks where the pickup was taken.
engine::ParticleSystem* Sparkle(GameObject* holder, engine::Color color) {
  auto* fx = GameObject::Create("CollectSparkle", holder)->AddComponent<engine::ParticleSystem>();
  auto& main = fx->Main();
  main.duration = 0.2f;
  main.loop = false;
  main.playOnAwake = false;
  main.startLifetime = {0.25f, 0.45f};
  main.startSpeed = {1.5f, 3.f};
  main.startSize = {0.08f, 0.16f};
  main.startColor = color;
  main.maxParticles = 16;
  // The sparks stay where the pickup was while the track moves on.
  main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  fx->Emission().rateOverTime = 0.f;
  fx->Emission().bursts = {{0.f, 10}};
  fx->Shape().shapeType = engine::ParticleSystemShapeType::Point;
  fx->SetSortingOrder(kOrderPickup + 1);
  return fx;
}

// One pickup in a holder of its own: the holder is what a group shows and
// hides, and what goes away once the pickup's sparkle is over.
GameObject* Pickup(GameObject* parent, PickupKind kind, Vector2 at) {
  const PickupLook& look = LookOf(kind);
  auto* holder = GameObject::Create(std::string(look.tag) + "Holder", parent);
  holder->GetTransform().SetLocalPosition({at.x, at.y, 0.f});
  GameObject* o = Picture(holder, std::string(look.tag), look.art, {0.f, 0.f}, {look.size, look.size}, kOrderPickup);
  o->SetTag(std::string(look.tag));
  const int layer = engine::LayerMask::NameToLayer(CourseCollectibleEntity::LAYER);
  if (layer >= 0) o->SetLayer(layer);
  auto* rig = o->AddComponent<engine::Rigidbody2D>();
  // Moved only by the magnet (or, hovering, by its own push).
  rig->SetBodyType(engine::RigidbodyType2D::Kinematic);
  rig->SetFreezeRotation(true);
  auto* trigger = o->AddComponent<engine::CircleCollider2D>();
  trigger->SetIsTrigger(true);
  // The radius is in the picture's own units, which the scale stretches.
  trigger->SetRadius(0.45f * look.size / std::max(o->GetTransform().LocalScale().x, 0.0001f));
  auto* pickup = o->AddComponent<CourseCollectibleEntity>();
  pickup->ClipOnCollect = engine::LoadAudioClip(engine::Assets(), look.sound);
  pickup->ParticleSystemOnCollect = Sparkle(holder, look.sparkle);
  pickup->Hover = look.hover;
  pickup->Rotate = look.rotate;
  return holder;
}

struct PickupSpot {
  PickupKind kind;
  Vector2 at;  // from the group's origin
};
struct PickupVariant {
  float weight;
  std::vector<PickupSpot> spots;
};

// A solid of a section, as its collider lies in the section.
struct SolidBox {
  Vector2 center;
  Vector2 half;
  bool ground;
};

std::vector<SolidBox> SolidsOf(GameObject* root) {
  std::vector<SolidBox> solids;
  for (std::size_t i = 0; i < root->ChildCount(); ++i) {
    GameObject* o = root->Child(i);
    const auto* box = o->GetComponent<engine::BoxCollider2D>();
    if (!box) continue;
    const engine::Vector3 p = o->GetTransform().LocalPosition();
    const engine::Vector3 scale = o->GetTransform().LocalScale();
    solids.push_back({{p.x + box->Offset().x * scale.x, p.y + box->Offset().y * scale.y},
                      {std::abs(box->Size().x * scale.x) / 2.f, std::abs(box->Size().y * scale.y) / 2.f},
                      o->CompareTag("Ground")});
  }
  return solids;
}

// Room left around a pickup: from obstacles enough that the creature can
// take it without touching them; from the ground only a little.
constexpr float kObstacleClearance = 0.9f;
constexpr float kGroundClearance = 0.1f;

bool Clear(const std::vector<SolidBox>& solids, Vector2 at, PickupKind kind, float obstacleClearance) {
  const PickupLook& look = LookOf(kind);
  const float r = look.size / 2.f;
  const float swing = look.hover ? kHoverSwing : 0.f;
  if (at.x - r < 0.5f || at.x + r > W - 0.5f) return false;
  for (const SolidBox& b : solids) {
    const float dx = std::max(std::abs(at.x - b.center.x) - b.half.x, 0.f);
    const float dy = std::max(std::abs(at.y - b.center.y) - b.half.y - swing, 0.f);
    if (std::sqrt(dx * dx + dy * dy) < r + (b.ground ? kGroundClearance : obstacleClearance)) return false;
  }
  return true;
}

// A group at `origin` with these variants, when every spot of every variant
// is clear of the section's solids; false (nothing built) otherwise.
bool PickupGroup(GameObject* root, const std::vector<SolidBox>& solids, Vector2 origin,
                 const std::vector<PickupVariant>& variants, float chance,
                 float obstacleClearance = kObstacleClearance) {
  for (const PickupVariant& v : variants)
    for (const PickupSpot& spot : v.spots)
      if (!Clear(solids, origin + spot.at, spot.kind, obstacleClearance)) return false;
  auto* o = GameObject::Create("Pickups", root);
  o->GetTransform().SetLocalPosition({origin.x, origin.y, 0.f});
  auto* group = o->AddComponent<CourseCollectibleGroupEntity>();
  group->Chance = chance;
  for (const PickupVariant& v : variants) {
    CourseCollectibleDataList list;
    list.Probability = v.weight;
    for (const PickupSpot& spot : v.spots) list.List.emplace_back(Pickup(o, spot.kind, spot.at));
    group->Collectibles.push_back(std::move(list));
  }
  return true;
}

// The common variants of a line of `n` stars along `offsets`: stars only
// (most often), a gem in the middle, and now and then the course's prize
// there instead.
std::vector<PickupVariant> LineVariants(const std::vector<Vector2>& offsets) {
  const std::size_t middle = offsets.size() / 2;
  auto line = [&](std::optional<PickupKind> center) {
    PickupVariant v{0.f, {}};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      if (i == middle && center) {
        Vector2 at = offsets[i];
        // The prize bobs: a little higher, so its low swing stays clear.
        if (*center == PickupKind::Collectible) at.y += 0.3f;
        v.spots.push_back({*center, at});
      } else {
        v.spots.push_back({PickupKind::Star, offsets[i]});
      }
    }
    return v;
  };
  PickupVariant stars = line(std::nullopt);
  stars.weight = 6.f;
  PickupVariant gem = line(PickupKind::Gem);
  gem.weight = 2.f;
  PickupVariant prize = line(PickupKind::Collectible);
  prize.weight = 0.6f;
  return {stars, gem, prize};
}

std::vector<Vector2> Row(int n, float spacing, float wave = 0.f) {
  std::vector<Vector2> offsets;
  for (int i = 0; i < n; ++i) {
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
    offsets.push_back({spacing * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.f),
                       wave * std::sin(t * 3.14159265f)});
  }
  return offsets;
}

// Stars in the path of a jump over an obstacle: up from the take-off,
// highest over the obstacle, down to the landing.
std::vector<Vector2> JumpArc() {
  std::vector<Vector2> offsets;
  for (float dx : {-2.f, -1.f, 0.f, 1.f, 2.f}) offsets.push_back({dx, 1.4f * (1.f - (dx / 2.4f) * (dx / 2.4f))});
  return offsets;
}

// Where the creature can reach: along the ground, in jump arcs over the
// obstacles and on platforms (land); at flying heights in the open stretches
// between the obstacles (air and water).
void Pickups(GameObject* root, const CourseLook& look, std::mt19937& rng, const std::vector<float>& obstacleXs) {
  const std::vector<SolidBox> solids = SolidsOf(root);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  // The open stretches between the obstacles (and the section's ends).
  std::vector<std::pair<float, float>> spans;
  float from = 1.f;
  for (float x : obstacleXs) {
    spans.push_back({from, x - 1.5f});
    from = x + 1.5f;
  }
  spans.push_back({from, W - 1.f});
  constexpr float kSpacing = 0.9f;
  constexpr float kRowChance = 0.8f;
  if (look.land) {
    for (float x : obstacleXs)
      PickupGroup(root, solids, {x, 1.0f}, LineVariants(JumpArc()), kRowChance, 0.4f);
    for (const SolidBox& b : solids)
      if (b.ground && b.center.y > 0.f) {
        // A platform: a row on top for the creature that jumps up.
        const int n = std::max(2, static_cast<int>((b.half.x * 2.f - 0.6f) / kSpacing));
        PickupGroup(root, solids, {b.center.x, b.center.y + b.half.y + 0.7f}, LineVariants(Row(n, kSpacing)),
                    kRowChance);
      }
    for (const auto& [a, b] : spans) {
      const float length = b - a;
      if (length < 4.f) continue;
      const int n = std::min(6, static_cast<int>(length / kSpacing) - 1);
      if (n < 3) continue;
      PickupGroup(root, solids, {(a + b) / 2.f, 0.8f}, LineVariants(Row(n, kSpacing)), kRowChance);
    }
    return;
  }
  for (const auto& [a, b] : spans) {
    const float length = b - a;
    if (length < 4.f) continue;
    const int n = std::min(7, static_cast<int>(length / kSpacing) - 1);
    if (n < 3) continue;
    // Flying heights, tried from a random one on; some lines curve up.
    const float heights[] = {1.6f, 2.6f, 3.6f, 4.4f};
    const std::size_t first = static_cast<std::size_t>(unit(rng) * 4.f) % 4;
    const float wave = unit(rng) < 0.4f ? 0.8f : 0.f;
    for (std::size_t k = 0; k < 4; ++k)
      if (PickupGroup(root, solids, {(a + b) / 2.f, heights[(first + k) % 4]}, LineVariants(Row(n, kSpacing, wave)),
                      kRowChance))
        break;
  }
}

GameObject* BuildLayer01(const CourseLook& look, int i) {
  CourseSectionEntity* s = Section(Layer01Name(i));
  GameObject* root = s->GetGameObject();
  Ground(root, look);
  std::mt19937 rng(static_cast<std::uint32_t>(look.id * 100 + i));
  const Kind kind = KindOf(i);
  s->Group = kind == Kind::Platforms ? G::PLATFORMS : G::GROUND;
  int count = 0;
  float gap = 10.f;
  switch (kind) {
    case Kind::Easy:
      count = 1 + i % 2;
      s->Chance = 1.5f;
      break;
    case Kind::Medium:
      count = 2 + i % 2;
      s->MinimumDistance = 80;
      break;
    case Kind::Platforms:
      count = 1 + i % 2;
      gap = 11.f;
      s->MinimumDistance = 40;
      // Never two platform sections in a row.
      s->PreviousGroups = {G::GROUND};
      Platforms(root, look, rng);
      break;
    case Kind::Hard:
      count = 3;
      gap = 8.f;
      s->MinimumDistance = 200;
      break;
    case Kind::Rest:
      // A breather after the busiest sections.
      s->PreviousPrefab = Layer01Name(6) + ":" + Layer01Name(7) + ":" + Layer01Name(8) + ":" + Layer01Name(11);
      s->Chance = 3.f;
      break;
  }
  std::vector<float> xs;
  if (count > 0) {
    xs = Spots(rng, count, gap);
    if (look.land)
      LandObstacles(root, look, rng, xs);
    else
      OpenObstacles(root, look, rng, xs);
  }
  Pickups(root, look, rng, xs);
  if (kind != Kind::Rest) {
    // No section follows itself, so the same stretch never shows twice in
    // a row.
    std::string others = "Layer01_Start";
    for (int j = 1; j <= kLayer01Sections; ++j)
      if (j != i) others += ":" + Layer01Name(j);
    s->PreviousPrefab = others;
  }
  return root;
}

GameObject* BuildStart(const CourseLook& look) {
  CourseSectionEntity* s = Section("Layer01_Start");
  s->Group = G::GROUND;
  // The creature starts on it: flat and free, a little run-up before the
  // first obstacle; it reaches back behind the start too.
  s->GetGameObject()->GetTransform().SetLocalPosition({-16.f, 0.f, 0.f});
  Ground(s->GetGameObject(), look);
  return s->GetGameObject();
}

// Scenery of layers 00, 02 and 03: the layer's picture in tiles across the
// section. The variants look alike for now; the course data may weigh them
// once they differ.
GameObject* BuildScenery(const CourseLook& look, int layer, int variant) {
  CourseSectionEntity* s = Section("Layer" + Two(layer) + "_Section" + Two(variant));
  GameObject* root = s->GetGameObject();
  const std::string art = std::string("Art/Course/Parallax/") + look.realm + "_layer_" + Two(layer);
  // Tile width and height and the bottom edge of each layer.
  float tile = 10.f, height = 5.f, bottom = -1.f;
  int order = kOrderLayer02;
  if (layer == 0) {
    tile = 7.5f, height = 2.4f, bottom = -4.8f, order = kOrderLayer00;
  } else if (layer == 3) {
    tile = 15.f, height = 7.5f, bottom = -0.5f, order = kOrderLayer03;
  }
  // Tiles of one picture that repeats seamlessly (the section is a whole
  // number of tiles wide), so neighbouring sections join without a step.
  for (float x = 0.f; x < W - 0.01f; x += tile)
    Picture(root, "Scenery", art, {x + tile / 2.f, bottom + height / 2.f}, {tile + 0.05f, height}, order);
  // The first scenery stands behind the start as well.
  root->GetTransform().SetLocalPosition({-30.f, 0.f, 0.f});
  return root;
}

GameObject* BuildBackground(const CourseLook& look) {
  CourseSectionEntity* s = Section("Background");
  Picture(s->GetGameObject(), "Sky", std::string("Art/Course/Parallax/") + look.realm + "_background", {0.f, 0.f},
          {34.f, 19.f}, kOrderBackground);
  return s->GetGameObject();
}

void SetUpTrackLayers() {
  if (engine::LayerMask::LayerToName(kObstacleLayer).empty())
    engine::LayerMask::SetLayerName(kObstacleLayer, kObstacleLayerName);
  CourseCollectibleEntity::SetUpPickupLayer();
}
}  // namespace

void RegisterCourseSectionTemplates() {
  // Named before any template is built.
  SetUpTrackLayers();
  for (const CourseLook& look : kCourses) {
    const std::string folder = "Prefabs/Courses/" + std::to_string(look.id) + "/";
    engine::SceneManager::RegisterTemplate(folder + "Background", [look] { return BuildBackground(look); });
    engine::SceneManager::RegisterTemplate(folder + "Layer01_Start", [look] { return BuildStart(look); });
    for (int i = 1; i <= kLayer01Sections; ++i)
      engine::SceneManager::RegisterTemplate(folder + Layer01Name(i), [look, i] { return BuildLayer01(look, i); });
    for (int layer : {0, 2, 3})
      for (int v = 1; v <= kSceneryVariants; ++v)
        engine::SceneManager::RegisterTemplate(folder + "Layer" + Two(layer) + "_Section" + Two(v),
                                               [look, layer, v] { return BuildScenery(look, layer, v); });
  }
}

void BuildCourseTrack(CourseEntity& controller, GameObject* follow) {
  // The layer matrix belongs to the running engine: set anew for each ride.
  SetUpTrackLayers();
  auto* parallax = GameObject::Create("ParallaxContainer");
  controller.ParallaxContainer = parallax;
  // Far to near; each draws by its own sorting order anyway.
  controller.Parallax03Container = GameObject::Create("Parallax03Container", parallax);
  controller.Parallax02Container = GameObject::Create("Parallax02Container", parallax);
  controller.Parallax01Container = GameObject::Create("Parallax01Container", parallax);
  controller.Parallax00Container = GameObject::Create("Parallax00Container", parallax);
  // The sky rides with the camera's marker, centred where the camera looks.
  auto* background = GameObject::Create("BackgroundContainer", follow);
  background->GetTransform().SetLocalPosition({6.f, 0.f, 0.f});
  controller.BackgroundContainer = background;
  // The ride's interface sound slot, where the pickups' sounds play: a few
  // sources, so pickups taken close together do not cut each other off.
  auto* sounds = GameObject::Create("InterfaceSounds", parallax);
  for (int i = 0; i < kInterfaceSources; ++i) {
    auto* o = GameObject::Create("InterfaceSound", sounds);
    o->SetTag(std::string(SoundManager::TAG_INTERFACE));
    o->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
  }
}

}  // namespace scenes
