/*
 * Picks the group's pickup variant once, at creation, and later removes course collectibles from
 * it. OnCreated draws up to twice, first against Chance and then among the weights, and each
 * outcome ends in Show or Hide switching the listed objects on or off. While enabled, the group
 * also listens for the collectible signal, whose handler works on the objects themselves and
 * leaves the recorded choice as it was.
 */
#include "courses/course_collectible_group_entity.h"

#include <cmath>
#include <string>

#include "courses/course_collectible_entity.h"
#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

bool CourseCollectibleGroupEntity::HoldsCollectible(const engine::GameObject& o) {
  for (const CourseCollectibleEntity* pickup : o.GetComponentsInChildren<CourseCollectibleEntity>(true))
    if (pickup->IsCollectible()) return true;
  return false;
}

void CourseCollectibleGroupEntity::OnCreated() {
  _Shown.reset();
  const float r = engine::Rand().Value();
  // A draw equal to Chance still shows the group; only a larger one hides it.
  if (r > Chance) {
    HideAll();
    return;
  }
  // Must come before Show, which reads the manager's count. Without a manager the handle stays
  // empty and collectibles count as allowed.
  if (engine::GameObject* o = engine::GameObject::FindWithTag(CourseEntity::TAG))
    _Manager = o->GetComponent<CourseEntity>();
  float sum = 0.f;
  for (const CourseCollectibleDataList& variant : Collectibles) sum += variant.Probability;
  // Without a positive finite total there is nothing to draw by: the group
  // shows nothing rather than dividing by it.
  if (Collectibles.empty() || !(sum > 0.f) || !std::isfinite(sum)) {
    engine::Console::Warning("CourseCollectibleGroupEntity: " + GetGameObject()->Name() +
                             (Collectibles.empty() ? " has no variants" : " has variant weights that sum to " +
                                                                              std::to_string(sum)) +
                             "; it shows nothing");
    HideAll();
    return;
  }
  // Weights of 2, 1 and 1 become 0.5, 0.25 and 0.25.
  for (CourseCollectibleDataList& variant : Collectibles) variant.Probability /= sum;
  float r2 = engine::Rand().Value();
  // With those weights a draw of 0.6 misses the first variant, drops to 0.1 and hits the second.
  // The check on _Shown keeps a later variant from replacing the first hit.
  for (std::size_t i = 0; i < Collectibles.size(); ++i) {
    const float p = Collectibles[i].Probability;
    if (!_Shown && 0.f <= r2 && r2 <= p) _Shown = i;
    r2 -= p;
  }
  // The normalised weights may add up to a hair below 1; a draw above their
  // total belongs to the last variant that can be drawn.
  if (!_Shown)
    for (std::size_t i = Collectibles.size(); i-- > 0;)
      if (Collectibles[i].Probability > 0.f) {
        _Shown = i;
        break;
      }
  for (std::size_t i = 0; i < Collectibles.size(); ++i)
    if (_Shown == i)
      Show(Collectibles[i]);
    else
      Hide(Collectibles[i]);
}

void CourseCollectibleGroupEntity::OnEnabled() {
  if (auto* signals = CS::NSSvc())
    signals->RegisterCallback(CourseManager::SIG_COLLECT_COLLECTIBLE,
                              Callback::Bind(this, &CourseCollectibleGroupEntity::OnCollectCollectible));
}

// Must name the same signal and method as OnEnabled.
void CourseCollectibleGroupEntity::OnDisabled() {
  if (auto* signals = CS::NSSvc())
    signals->UnregisterCallback(CourseManager::SIG_COLLECT_COLLECTIBLE,
                                Callback::Bind(this, &CourseCollectibleGroupEntity::OnCollectCollectible));
}

void CourseCollectibleGroupEntity::HideAll() {
  for (const CourseCollectibleDataList& variant : Collectibles) Hide(variant);
}

void CourseCollectibleGroupEntity::Show(const CourseCollectibleDataList& variant) {
  const CourseEntity* manager = _Manager.Get();
  const bool collectibleAllowed = !manager || manager->CollectedCollectibles == 0.f;
  // An object that holds a collectible stays off as a whole, along with any other pickups under
  // it.
  for (const auto& handle : variant.List)
    if (engine::GameObject* o = handle.Get()) o->SetActive(collectibleAllowed || !HoldsCollectible(*o));
}

void CourseCollectibleGroupEntity::Hide(const CourseCollectibleDataList& variant) {
  for (const auto& handle : variant.List)
    if (engine::GameObject* o = handle.Get()) o->SetActive(false);
}

// Objects already switched off are skipped before their children are searched.
void CourseCollectibleGroupEntity::OnCollectCollectible() {
  // The one just taken included: at most one course collectible per ride.
  for (const CourseCollectibleDataList& variant : Collectibles)
    for (const auto& handle : variant.List)
      if (engine::GameObject* o = handle.Get())
        if (o->ActiveSelf() && HoldsCollectible(*o)) o->SetActive(false);
}
