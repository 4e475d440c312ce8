/*
 * Keeps a row of heart images whose alpha is the record of how many hearts are left: no counter is
 * stored, so BrightHearts recounts the images each time. SetHearts decides how many are visible,
 * and the heart signals, bound while the behaviour is enabled, dim from the back and relight from
 * the front. Hiding and dimming are separate, so an image counts only when it is both active and
 * bright.
 */
#include "courses/course_hearts_entity.h"

#include <algorithm>

#include "courses/course_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

void CourseHeartsEntity::OnEnabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->RegisterCallback(CourseManager::SIG_DECREASE_HEART, Callback::Bind(this, &CourseHeartsEntity::LoseHeart));
    signals->RegisterCallback(CourseManager::SIG_COLLECT_POWERUP_LIVE,
                              Callback::Bind(this, &CourseHeartsEntity::GainHeart));
  }
}

void CourseHeartsEntity::OnDisabled() {
  if (auto* signals = CS::NSSvc()) {
    signals->UnregisterCallback(CourseManager::SIG_DECREASE_HEART,
                                Callback::Bind(this, &CourseHeartsEntity::LoseHeart));
    signals->UnregisterCallback(CourseManager::SIG_COLLECT_POWERUP_LIVE,
                                Callback::Bind(this, &CourseHeartsEntity::GainHeart));
  }
}

void CourseHeartsEntity::SetHearts(std::int32_t hearts) {
  _MaxHearts = hearts;
  for (auto& heart : Hearts)
    if (engine::Image* image = heart.Get()) image->GetGameObject()->SetActive(false);
  // With 3 images, 5 shows 3 and -1 shows 0, while _MaxHearts keeps the value as given.
  const std::size_t shown = static_cast<std::size_t>(std::clamp<std::int64_t>(hearts, 0, Hearts.size()));
  for (std::size_t i = 0; i < shown; ++i)
    if (engine::Image* image = Hearts[i].Get()) image->GetGameObject()->SetActive(true);
}

bool CourseHeartsEntity::IsBright(const engine::Image* heart) const {
  return heart && heart->GetGameObject()->ActiveSelf() && heart->GetColor().a > DeacitvatedAlpha;
}

std::int32_t CourseHeartsEntity::BrightHearts() const {
  std::int32_t bright = 0;
  for (const auto& heart : Hearts) bright += IsBright(heart.Get()) ? 1 : 0;
  return bright;
}

void CourseHeartsEntity::LoseHeart() {
  engine::Image* last = nullptr;
  for (const auto& heart : Hearts)
    if (IsBright(heart.Get())) last = heart.Get();
  // Nothing bright left: the ride has already ended, and ends once.
  if (!last) return;
  engine::Color color = last->GetColor();
  color.a = DeacitvatedAlpha;
  last->SetColor(color);
  // The dimmed alpha equals DeacitvatedAlpha and IsBright needs strictly more, so the heart just
  // lost is already out of this count.
  if (BrightHearts() == 0 && CS::NSSvc()) CS::NSSvc()->Dispatch(CourseManager::SIG_RIDING_FINISHED);
}

void CourseHeartsEntity::GainHeart() {
  // With 3 shown and 1 bright, n is min(3, 2) = 2: the first heart is rewritten at full alpha and
  // the second lights up.
  const std::int32_t n = std::min(_MaxHearts, BrightHearts() + 1);
  std::int32_t lit = 0;
  for (const auto& heart : Hearts) {
    if (lit >= n) break;
    engine::Image* image = heart.Get();
    if (!image || !image->GetGameObject()->ActiveSelf()) continue;
    engine::Color color = image->GetColor();
    color.a = 1.f;
    image->SetColor(color);
    ++lit;
  }
}
