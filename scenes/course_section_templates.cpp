#include "scenes/course_section_templates.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "courses/course_entity.h"
#include "courses/course_obstacle_entity.h"
#include "courses/course_section_entity.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/art_resources.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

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
constexpr int kOrderLayer00 = 20;

constexpr int kLayer01Sections = 12;
constexpr int kSceneryVariants = 3;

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

void Platforms(GameObject* root, const CourseLook& look, std::mt19937& rng) {
  const std::string art = std::string("Art/Course/Track/") + look.realm + "_platform";
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  // Two platforms within one jump's height; what lies under them can be
  // jumped over or ridden on top of.
  for (float x : {8.f + 2.f * unit(rng), 19.f + 2.f * unit(rng)}) {
    const float top = 2.0f + 0.4f * unit(rng);
    Solid(root, "Ground", art, {x, top - 0.3f}, {4.5f, 0.9f}, kOrderObstacle - 1);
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
  if (count > 0) {
    const std::vector<float> xs = Spots(rng, count, gap);
    if (look.land)
      LandObstacles(root, look, rng, xs);
    else
      OpenObstacles(root, look, rng, xs);
  }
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
}  // namespace

void RegisterCourseSectionTemplates() {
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
}

}  // namespace scenes
