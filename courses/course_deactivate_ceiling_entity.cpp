/*
 * Switches off each foreign collider that enters the area and gives them all back once the player
 * is grounded. OnTriggerEnter2D fills the list and OnUpdate empties it in one go, so that list is
 * the only link between the two.
 */
#include "courses/course_deactivate_ceiling_entity.h"

#include "courses/course_player_entity.h"
#include "engine/physics/collider_2d.h"

CoursePlayerEntity* CourseDeactivateCeilingEntity::FindPlayer() {
  if (!__Player.Get())
    if (engine::GameObject* o = engine::GameObject::FindWithTag("Player")) __Player = o->GetComponent<CoursePlayerEntity>();
  return __Player.Get();
}

void CourseDeactivateCeilingEntity::OnTriggerEnter2D(const engine::Collision2D& collision) {
  // Either side may be the trigger: the entering collider is the one that
  // is not this area's.
  engine::Collider2D* entering = collision.otherCollider;
  if (!entering || entering->GetGameObject() == GetGameObject()) return;
  entering->SetEnabled(false);
  _Cols.emplace_back(entering);
}

void CourseDeactivateCeilingEntity::OnUpdate() {
  if (_Cols.empty()) return;
  CoursePlayerEntity* player = FindPlayer();
  if (!player || !player->IsGrounded()) return;
  // A handle that no longer yields a collider is skipped.
  for (const auto& handle : _Cols)
    if (engine::Collider2D* c = handle.Get()) c->SetEnabled(true);
  _Cols.clear();
}
