/*
 * Builds and scrolls four layers of track sections. LoadPrefabs turns the course's names into
 * templates, DisplayCourseInitially places the background and the first sections, and FillSections
 * appends further ones edge to edge, drawn by GetRandomSectionFrom according to the predecessor
 * and the ride's distance and speed. During the ride the layers shift at their own speeds,
 * sections far to the left are destroyed, and the scene is moved back once the player has gone far
 * enough. Each _Placed list runs from left to right, and its last entry is where the layer grows.
 */
#include "courses/course_track.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "courses/course_entity.h"
#include "courses/course_section_entity.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "framework/cs.h"
#include "framework/i_random.h"

namespace {
// Used for log messages, indexed by layer number.
constexpr const char* kLayerNames[4] = {"Parallax00", "Parallax01", "Parallax02", "Parallax03"};

float LocalX(engine::GameObject* o) { return o ? o->GetTransform().LocalPosition().x : 0.f; }
void SetLocalX(engine::GameObject* o, float x) {
  if (!o) return;
  engine::Vector3 p = o->GetTransform().LocalPosition();
  p.x = x;
  o->GetTransform().SetLocalPosition(p);
}
void AddLocalX(engine::GameObject* o, float dx) {
  if (o) SetLocalX(o, LocalX(o) + dx);
}

// An empty prefix fits every name. The casts are needed because std::tolower is undefined for
// negative char values.
bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  if (prefix.size() > name.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}
}  // namespace

// LayerSpeed and LayerNames use the same numbering, so an index means the same layer in all three.
// Whatever is not 0 to 2 gives layer 3.
engine::GameObject* CourseTrack::LayerContainer(int layer) const {
  switch (layer) {
    case 0: return _Ride.Parallax00Container.Get();
    case 1: return _Ride.Parallax01Container.Get();
    case 2: return _Ride.Parallax02Container.Get();
    default: return _Ride.Parallax03Container.Get();
  }
}

float CourseTrack::LayerSpeed(int layer) const {
  switch (layer) {
    case 0: return _Ride.Parallax00Speed;
    case 1: return _Ride.Parallax01Speed;
    case 2: return _Ride.Parallax02Speed;
    default: return _Ride.Parallax03Speed;
  }
}

const std::vector<std::string>& CourseTrack::LayerNames(int layer) const {
  switch (layer) {
    case 0: return _Ride.Parallax00Prefabs;
    case 1: return _Ride.Parallax01Prefabs;
    case 2: return _Ride.Parallax02Prefabs;
    default: return _Ride.Parallax03Prefabs;
  }
}

// ---- loading ----

bool CourseTrack::Load(const std::string& name, CourseSectionTemplate& out, bool& hasDescriptor) {
  // There are two results: a false return means that no template was found or copied, while true
  // with hasDescriptor false means that the copy lacked the section component. LoadPrefabs logs
  // the two cases differently.
  hasDescriptor = false;
  const std::string path = "Prefabs/Courses/" + std::to_string(_Ride.CourseID) + "/" + name;
  if (!engine::SceneManager::HasTemplate(path)) return false;
  if (!_TemplateHolder.Get()) {
    engine::GameObject* holder = engine::GameObject::Create("SectionTemplates");
    // Switched off before the first copy is made under it. The copies are kept so that their
    // descriptors can be read during the draw, not to appear in the scene; Place makes the visible
    // ones from the path.
    holder->SetActive(false);
    _TemplateHolder = holder;
  }
  engine::GameObject* copy = engine::SceneManager::Instantiate(path, _TemplateHolder.Get());
  if (!copy) return false;
  out.Path = path;
  out.Section = copy->GetComponent<CourseSectionEntity>();
  hasDescriptor = out.Section.Get() != nullptr;
  if (!hasDescriptor) engine::Destroy(copy);
  return true;
}

void CourseTrack::LoadPrefabs() {
  // The field is written only after full success. A failed load leaves its Section handle as it
  // was, which DisplayCourseInitially tests before placing anything.
  auto loadOne = [&](const std::string& name, CourseSectionTemplate& field, const std::string& what) {
    CourseSectionTemplate loaded;
    bool hasDescriptor = false;
    if (!Load(name, loaded, hasDescriptor)) {
      CS::LE("CourseEntity::LoadPrefabs - " + what + " could not be loaded: " + name);
    } else if (!hasDescriptor) {
      CS::LE("CourseEntity::LoadPrefabs - " + what + " does not have CourseEntryEntity: " + name);
    } else {
      field = loaded;
    }
  };
  loadOne(_Ride.BackgroundPrefab, _BackgroundPrefab, "BackgroundPrefab");
  loadOne(_Ride.Parallax01StartingPrefab, _Parallax01StartingPrefab, "Parallax01StartingPrefab");
  for (int layer = 3; layer >= 0; --layer) {
    // A name that fails is logged and left out, and the rest of the layer's list is still used.
    Templates list;
    for (const std::string& name : LayerNames(layer)) {
      CourseSectionTemplate loaded;
      bool hasDescriptor = false;
      if (!Load(name, loaded, hasDescriptor))
        CS::LE(std::string("CourseEntity::LoadPrefabs - ") + kLayerNames[layer] + " could not be loaded: " + name);
      else if (!hasDescriptor)
        CS::LE(std::string("CourseEntity::LoadPrefabs - ") + kLayerNames[layer] +
               " does not have CourseEntryEntity: " + name);
      else
        list.push_back(std::move(loaded));
    }
    _Prefabs[layer] = std::move(list);
  }
}

// ---- placing ----

CourseSectionEntity* CourseTrack::Place(engine::GameObject* parent, const CourseSectionTemplate& section) {
  engine::GameObject* copy = engine::SceneManager::Instantiate(section.Path, parent);
  if (!copy) return nullptr;
  // Named after the template, for the predecessor-name rule.
  const std::string& path = section.Path;
  // "Prefabs/Courses/3/Hill01" becomes "Hill01". Without a slash, rfind gives npos, npos + 1 wraps
  // to 0, and the whole path is the name.
  copy->SetName(path.substr(path.rfind('/') + 1));
  auto* entity = copy->GetComponent<CourseSectionEntity>();
  // Without its descriptor a section could be neither joined to a neighbour nor listed for
  // removal, so the copy is destroyed and null returned.
  if (!entity) engine::Destroy(copy);
  return entity;
}

void CourseTrack::DisplayCourseInitially() {
  // The background is held in _BG and not in _Placed, so filling and removal leave it alone.
  if (_BackgroundPrefab.Section.Get())
    if (CourseSectionEntity* bg = Place(_Ride.BackgroundContainer.Get(), _BackgroundPrefab))
      _BG = bg->GetGameObject();
  for (Sections& placed : _Placed) placed.clear();
  // The first sections are drawn without the rules: nothing comes before.
  auto first = [&](int layer, const CourseSectionTemplate* section) {
    if (!section || !section->Section.Get()) {
      CS::LE(std::string("CourseEntity::DisplayCourseInitially - no first section for ") + kLayerNames[layer]);
      return;
    }
    if (CourseSectionEntity* placed = Place(LayerContainer(layer), *section)) _Placed[layer].emplace_back(placed);
  };
  auto drawn = [&](int layer) -> const CourseSectionTemplate* {
    const Templates& list = _Prefabs[layer];
    if (list.empty()) return nullptr;
    IRandom* random = CS::RandSvc();
    const int n = static_cast<int>(list.size());
    const int i = random ? random->RandRange(0, n) : engine::Rand().Range(0, n);
    // The clamp keeps the index valid even if the random service should return n itself.
    return &list[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
  };
  first(0, drawn(0));
  // Layer 1 opens with its own starting section instead of a draw. If that one did not load, the
  // error is logged and FillSections begins the layer without a predecessor.
  first(1, _Parallax01StartingPrefab.Section.Get() ? &_Parallax01StartingPrefab : nullptr);
  first(2, drawn(2));
  first(3, drawn(3));
  FillSections();
}

void CourseTrack::FillSections() {
  for (int layer = 0; layer < 4; ++layer) {
    // With a target of 6 and 1 section placed, i = 0, 1 and 2 are below the shrinking bounds 5, 4
    // and 3, and i = 3 fails against 2. Three sections are added, and the other two are left to
    // later calls.
    Sections& placed = _Placed[layer];
    // The bound is taken anew after each addition: a layer short of
    // sections gets half its shortfall (rounded up) per frame.
    for (int i = 0; i < _Ride.PrefillWithHowManySections - static_cast<int>(placed.size()); ++i) {
      // The rightmost section decides what may follow and where it goes. If it has been destroyed,
      // its handle reads null and the draw runs as for an empty layer.
      const CourseSectionEntity* previous = placed.empty() ? nullptr : placed.back().Get();
      const CourseSectionTemplate* next = GetRandomSectionFrom(_Prefabs[layer], previous);
      if (!next) break;
      CourseSectionEntity* added = AddSectionEntity(LayerContainer(layer), *next, previous);
      if (!added) break;
      placed.emplace_back(added);
    }
  }
}

CourseSectionEntity* CourseTrack::AddSectionEntity(engine::GameObject* parent, const CourseSectionTemplate& section,
                                                   const CourseSectionEntity* previous) {
  CourseSectionEntity* copy = Place(parent, section);
  // Without a predecessor the section stays where its template puts it.
  if (!copy || !previous) return copy;
  const engine::Vector3 p = previous->GetTransform().LocalPosition();
  // Puts the new left connector on the previous right one. With the previous section at 100, its
  // right connector at 12 and the new left connector at -10, the new section goes to 122, and both
  // connectors meet at 112. This needs both sections in the same container, since the positions
  // are local.
  copy->GetTransform().SetLocalPosition({p.x + previous->RightConnectorX() - copy->LeftConnectorX(), p.y, p.z});
  return copy;
}

// For "Hill:Lake" and the name "lake02", the piece "Hill" fails, the search resumes after the
// colon, and "Lake" fits. An empty piece, as after a trailing colon, accepts every name.
bool CourseTrack::CheckPreviousPrefab(std::string_view list, std::string_view previousName) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = list.find(':', start);
    const std::string_view piece = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (StartsWithIgnoringCase(previousName, piece)) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

const CourseSectionTemplate* CourseTrack::GetRandomSectionFrom(const Templates& templates,
                                                               const CourseSectionEntity* previous) {
  const float d = _Ride.CurrentDistance();
  const float v = _Ride.CurrentSpeed.x;
  // With no predecessor the group is NONE and the name empty. A template that lists groups is then
  // eligible only if NONE is among them, and one that asks for a name prefix is ruled out.
  const ECourseSectionGroupType previousGroup = previous ? previous->Group : ECourseSectionGroupType::NONE;
  const std::string previousName = previous ? previous->GetGameObject()->Name() : std::string();
  std::vector<const CourseSectionTemplate*> candidates;
  float sum = 0.f;
  for (const CourseSectionTemplate& t : templates) {
    const CourseSectionEntity* s = t.Section.Get();
    if (!s) continue;
    if (s->MinimumDistance > 0 && d < static_cast<float>(s->MinimumDistance)) continue;
    if (s->MaximumDistance > 0 && d > static_cast<float>(s->MaximumDistance)) continue;
    if (s->MinimumSpeed > 0.f && v < s->MinimumSpeed) continue;
    if (s->MaximumSpeed > 0.f && v > s->MaximumSpeed) continue;
    if (!s->PreviousGroups.empty() &&
        std::find(s->PreviousGroups.begin(), s->PreviousGroups.end(), previousGroup) == s->PreviousGroups.end())
      continue;
    if (!s->PreviousPrefab.empty() && !CheckPreviousPrefab(s->PreviousPrefab, previousName)) continue;
    // The candidates point into the template list, so the returned pointer holds only while that
    // list is unchanged.
    candidates.push_back(&t);
    sum += s->Chance;
  }
  if (candidates.empty()) {
    // The course data should never lead here; the layer simply stops
    // growing until a template becomes eligible again.
    std::erase_if(_DeadEnds, [](const DeadEnd& e) { return e.hadPrevious && !e.previous.Get(); });
    // A dead end is logged once per list and predecessor, since the same search can fail again on
    // every call. hadPrevious tells a layer without a predecessor from one whose predecessor is
    // gone, as both handles read null.
    const bool known = std::any_of(_DeadEnds.begin(), _DeadEnds.end(), [&](const DeadEnd& e) {
      return e.templates == &templates && e.hadPrevious == (previous != nullptr) && e.previous.Get() == previous;
    });
    if (!known) {
      _DeadEnds.push_back({&templates, engine::Handle<CourseSectionEntity>(const_cast<CourseSectionEntity*>(previous)),
                           previous != nullptr});
      CS::LE("CourseEntity::GetRandomSectionFrom - no section may follow: " +
             (previous ? previousName : std::string("(none)")) + " of " + std::to_string(templates.size()) +
             " templates");
    }
    return nullptr;
  }
  // Each candidate takes a slice of 0 to 1 in proportion to its chance. With chances 1 and 3 the
  // share is 0.25; an r of 0.6 falls to 0.35 after the first and to -0.4 after the second, which
  // is chosen.
  float r = engine::Rand().Value();
  // If all chances are 0, this is infinite and its product with 0 is NaN. NaN fails the test
  // against 0, so the loop ends without a choice and the last candidate is returned.
  const float share = 1.f / sum;
  for (const CourseSectionTemplate* c : candidates) {
    r -= share * c->Section.Get()->Chance;
    if (r <= 0.f) return c;
  }
  // Rounding, or all chances 0.
  return candidates.back();
}

// ---- per frame ----

void CourseTrack::CheckAndRemoveFarAwaySections() {
  for (int layer = 0; layer < 4; ++layer) CheckAndRemoveFarAwaySectionsFor(LayerContainer(layer), _Placed[layer]);
}

void CourseTrack::CheckAndRemoveFarAwaySectionsFor(engine::GameObject* container, Sections& list) {
  const float px = LocalX(_Ride.ParallaxContainer.Get());
  // Read before the container is set back to 0 below, because the sections have to take over
  // exactly this offset.
  const float cx = LocalX(container);
  bool removed = false;
  for (auto it = list.begin(); it != list.end();) {
    CourseSectionEntity* s = it->Get();
    if (!s) {  // destroyed by someone else: just forget it
      it = list.erase(it);
      continue;
    }
    // The two container offsets and the section's own x add up to its place in the ride. The
    // section's origin is tested and not its right edge, so the limit must lie far enough left for
    // the whole section to be out of view.
    if (px + cx + s->GetTransform().LocalPosition().x <= _Ride.DestroyXCoordinate) {
      engine::Destroy(s->GetGameObject());
      it = list.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  // A container at -50 with a section at 80 becomes a container at 0 with the section at 30.
  // Without this step both numbers would grow with the length of the ride and lose float
  // precision.
  if (!removed || !container) return;
  // Fold the container's offset into the sections so none of them moves.
  SetLocalX(container, 0.f);
  for (const auto& h : list)
    if (CourseSectionEntity* s = h.Get()) AddLocalX(s->GetGameObject(), cx);
}

void CourseTrack::MoveParallaxContainers() {
  const float x = LocalX(_Ride.PlayerContainer.Get());
  const float dx = x - _LastPlayerX;
  _LastPlayerX = x;
  // A layer of speed 1 stands still and the player passes it. At speed 0 it moves along with the
  // player and seems fixed, and at 1.5 a player step of 2 moves it back by 1, so that it rushes
  // past faster.
  for (int layer = 0; layer < 4; ++layer) AddLocalX(LayerContainer(layer), -dx * (LayerSpeed(layer) - 1.f));
}

void CourseTrack::MoveSceneBackIntoPosition() {
  engine::GameObject* player = _Ride.PlayerContainer.Get();
  // The shift is a fixed amount and not a return to the start, so the overshoot is kept: with a
  // start of 0 and an offset of 100, a player at 103 goes to 3. Layers and marker move by the same
  // amount, which keeps the picture unchanged.
  if (!player || LocalX(player) < _OriginalPlayerX + _MovementResetOffset) return;
  AddLocalX(player, -_MovementResetOffset);
  // The marker carries the camera. Left to catch up at the next physics
  // step, it would have the frames until then drawn where the creature was
  // before the shift: a flash of track without the creature.
  AddLocalX(_Ride.PlayerPos.Get(), -_MovementResetOffset);
  for (int layer = 0; layer < 4; ++layer) AddLocalX(LayerContainer(layer), -_MovementResetOffset);
  // Otherwise the next MoveParallaxContainers would take the shift for a player step and scroll
  // the layers by it.
  _LastPlayerX = LocalX(player);
}

void CourseTrack::SetCameraSizeAndPosition() {
  engine::Camera* camera = engine::Camera::Main();
  // At set-up the scene's camera may not be enabled yet.
  if (!camera)
    if (engine::GameObject* o = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag))
      camera = o->GetComponent<engine::Camera>();
  const int w = camera ? camera->PixelWidth() : 0;
  const int h = camera ? camera->PixelHeight() : 0;
  // Without a camera, or with a height of 0, the screen is taken to be 16:9.
  CurrentAspectRatio = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.f / 9.f;
  // A blend factor, 0 at 4:3 and 1 at 21:9; 16:9 gives about 0.44. It is not limited to 1, so
  // wider screens go beyond the 21:9 values. Because of the absolute value, a screen narrower than
  // 4:3 also moves towards them: 5:4 gives about 0.08.
  const float e = std::fabs((CurrentAspectRatio - 1.3333334f) / 0.99999988f);
  CurrentCameraSize = _Ride.AR4x3CamSize + (_Ride.AR21x9CamSize - _Ride.AR4x3CamSize) * e;
  CurrentCameraYOffset = _Ride.AR4x3CamYOffset + e * (_Ride.AR21x9CamYOffset - _Ride.AR4x3CamYOffset);
  if (engine::GameObject* bg = _Ride.BackgroundContainer.Get()) {
    engine::Vector3 p = bg->GetTransform().LocalPosition();
    p.y = _Ride.BackgroundYOffset;
    bg->GetTransform().SetLocalPosition(p);
  }
  // The size, the offset and the background's height are set even without a camera; only the steps
  // below need one.
  if (!camera) return;
  camera->SetOrthographicSize(CurrentCameraSize);
  engine::Vector3 p = camera->GetTransform().LocalPosition();
  p.y = CurrentCameraYOffset;
  camera->GetTransform().SetLocalPosition(p);
}
