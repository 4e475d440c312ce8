#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

class CourseEntity;
class CourseSectionEntity;

// A section template as loaded for the ride: its resource path, and its
// descriptor, read from one copy kept switched off.
struct CourseSectionTemplate {
  std::string Path;
  engine::Handle<CourseSectionEntity> Section;
};

// The ride's track builder, owned by the ride controller: four layers of
// sections (00 nearest ... 03 farthest, 01 starting with its own start
// section) joined at their connectors, topped up ahead of the creature and
// destroyed behind it; the layers move at their parallax factors; the scene
// is shifted back whenever the creature has run far enough from its start,
// so that coordinates stay small; and the camera is sized once for the
// screen's aspect ratio. It reads the controller's course values, containers
// and tunables.
class CourseTrack {
 public:
  using Sections = std::vector<engine::Handle<CourseSectionEntity>>;
  using Templates = std::vector<CourseSectionTemplate>;

  explicit CourseTrack(CourseEntity& ride) : _Ride(ride) {}

  // ---- set-up ----
  void LoadPrefabs();
  void DisplayCourseInitially();
  void SetCameraSizeAndPosition();
  // The creature's start x, from which the shift back is measured.
  void SetPlayerStart(float x) { _OriginalPlayerX = _LastPlayerX = x; }

  // ---- every running frame, in this order ----
  void MoveParallaxContainers();
  void MoveSceneBackIntoPosition();
  void CheckAndRemoveFarAwaySections();
  void FillSections();

  void CheckAndRemoveFarAwaySectionsFor(engine::GameObject* container, Sections& list);
  // Places a copy of `section` so that its left connector meets the right
  // connector of `previous` (at the template's own position without one).
  CourseSectionEntity* AddSectionEntity(engine::GameObject* parent, const CourseSectionTemplate& section,
                                        const CourseSectionEntity* previous);
  // A weighted draw among the templates that may follow `previous` now;
  // none (and an error, once per dead end) when no template may.
  const CourseSectionTemplate* GetRandomSectionFrom(const Templates& templates, const CourseSectionEntity* previous);
  static bool CheckPreviousPrefab(std::string_view list, std::string_view previousName);

  // ---- state, for the other ride behaviours and tests ----
  const CourseSectionTemplate& BackgroundTemplate() const { return _BackgroundPrefab; }
  const CourseSectionTemplate& Parallax01StartingTemplate() const { return _Parallax01StartingPrefab; }
  // Layer 0 ... 3.
  const Templates& LayerTemplates(int layer) const { return _Prefabs[layer]; }
  const Sections& LayerSections(int layer) const { return _Placed[layer]; }
  engine::GameObject* Background() const { return _BG.Get(); }
  float MovementResetOffset() const { return _MovementResetOffset; }
  void SetMovementResetOffset(float offset) { _MovementResetOffset = offset; }
  float CurrentAspectRatio = 0.f;
  float CurrentCameraSize = 0.f;
  float CurrentCameraYOffset = 0.f;

 private:
  engine::GameObject* LayerContainer(int layer) const;
  float LayerSpeed(int layer) const;
  const std::vector<std::string>& LayerNames(int layer) const;
  // Loads folder + name: a switched-off copy for its descriptor. False when
  // there is no such template (`hasDescriptor` tells the other failure).
  bool Load(const std::string& name, CourseSectionTemplate& out, bool& hasDescriptor);
  CourseSectionEntity* Place(engine::GameObject* parent, const CourseSectionTemplate& section);

  CourseEntity& _Ride;
  // Parent of the loaded copies; never active, so they neither draw nor
  // collide.
  engine::Handle<engine::GameObject> _TemplateHolder;
  CourseSectionTemplate _BackgroundPrefab;
  CourseSectionTemplate _Parallax01StartingPrefab;
  std::array<Templates, 4> _Prefabs;
  engine::Handle<engine::GameObject> _BG;
  std::array<Sections, 4> _Placed;
  // Dead ends already reported (a template list and the predecessor that
  // nothing in it may follow), so each is logged once, not every frame.
  struct DeadEnd {
    const Templates* templates;
    engine::Handle<CourseSectionEntity> previous;
    bool hadPrevious;
  };
  std::vector<DeadEnd> _DeadEnds;
  float _MovementResetOffset = 80.f;
  float _OriginalPlayerX = -6.f;
  float _LastPlayerX = -6.f;
};
