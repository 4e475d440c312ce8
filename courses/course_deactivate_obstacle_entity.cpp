/*
 * Switches off the collider of a tagged obstacle that enters the area while the player is
 * invulnerable.
 */
#include "courses/course_deactivate_obstacle_entity.h"

#include "courses/course_player_entity.h"
#include "engine/physics/collider_2d.h"

void CourseDeactivateObstacleEntity::OnTriggerEnter2D(const engine::Collision2D& collision) {
  engine::Collider2D* entering = collision.otherCollider;
  if (!entering || entering->GetGameObject() == GetGameObject()) return;
  // Looked up anew each time: the creature's body may have been swapped.
  engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
  const CoursePlayerEntity* player = playerObject ? playerObject->GetComponent<CoursePlayerEntity>() : nullptr;
  if (!player || !player->Invulnerable) return;
  const engine::GameObject* o = entering->GetGameObject();
  // The tag is read from the collider's own object, not from a parent. Nothing in this class
  // switches the collider on again.
  if (o->CompareTag("Obstacle") || o->CompareTag("PlatformObstacle")) entering->SetEnabled(false);
}
