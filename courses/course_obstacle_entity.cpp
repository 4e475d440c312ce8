/*
 * Plays the object's own audio source on contact with anything tagged Player; other collisions are
 * ignored.
 */
#include "courses/course_obstacle_entity.h"

#include "engine/audio/audio_source.h"

void CourseObstacleEntity::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}
