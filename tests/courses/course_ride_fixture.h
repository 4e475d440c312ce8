#pragma once
#include <gtest/gtest.h>

#include <string>

#include "course_test_fixture.h"
#include "courses/course_entity.h"
#include "courses/course_player_entity.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody_2d.h"
#include "scenes/course_scene.h"
#include "scenes/register_scenes.h"

namespace test {

// The ride scene of one course, loaded as the game loads it after choosing
// the course, with the controller and the creature's body at hand.
class RideTest : public CourseTest {
 protected:
  RideTest() = default;
  explicit RideTest(HeadlessHarness::Options options) : CourseTest(std::move(options)) {}

  void Load(int courseId, bool withObstacles = false) {
    scenes::RegisterAllScenes();
    cm->SetCourse(courseId);
    ASSERT_EQ(cm->CurrentCourseID(), courseId);
    engine::SceneManager::LoadScene(std::string(scenes::kCourseScene));
    h.Step();
    controller = engine::GameObject::FindWithTag(CourseEntity::TAG)->GetComponent<CourseEntity>();
    player = engine::GameObject::FindWithTag("Player")->GetComponent<CoursePlayerEntity>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(player, nullptr);
    if (!withObstacles)
      for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Obstacle")) o->SetActive(false);
  }

  // The jump button through the engine's input, as a finger on the play area.
  void Press() {
    auto& input = h.Engine().GetInput();
    input.FeedMousePosition(kPlayArea);
    input.FeedMouseButton(0, true);
  }
  void Release() { h.Engine().GetInput().FeedMouseButton(0, false); }
  // Steps until `done` holds; false after `frames` frames without it.
  template <class Done>
  bool StepUntil(Done done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
  engine::Rigidbody2D& Rig() { return *player->Rigidbody(); }

  static constexpr engine::Vector2 kPlayArea{640.f, 420.f};
  CourseEntity* controller = nullptr;
  CoursePlayerEntity* player = nullptr;
};

}  // namespace test
