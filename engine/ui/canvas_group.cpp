/*
 * Folds the groups met while climbing from an object through its parents into one alpha or one
 * yes/no answer; each query walks afresh, so a changed flag or parent counts at the next call.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace engine {
namespace {
// Calls fn for each group that counts for `object`, nearest first.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn fn) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    o->ForEachComponent<CanvasGroup>([&](CanvasGroup* group) {
      if (!group->IsActiveAndEnabled()) return;
      fn(*group);
      // Read after the enabled check, so a disabled group can't cut off the parents. The climb
      // ends only once this object's other groups have been visited too.
      stop = stop || group->IgnoreParentGroups();
    });
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.f, 1.f); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.f;
  // Alpha 0.5 here under a parent's 0.5 gives 0.25.
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts(); });
  return allowed;
}

}  // namespace engine
