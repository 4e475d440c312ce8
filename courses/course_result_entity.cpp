/*
 * Runs a ride's result screen as a state machine: OnShowResult only sets the state, and OnUpdate
 * then does one state's work per frame until the buttons are shown. Start reads the ride's totals
 * from the int cache, pays them into the player record once and picks the reward; the later steps
 * only animate those numbers. The timed steps share _Timer, which the state before each one sets
 * and TimerStep runs down. The buttons go through Leave, which stores the scene name and then
 * dispatches the level change.
 */
#include "courses/course_result_entity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/e_sticker_group.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "presentation/localisation/loca.h"
#include "quests/assignment_manager.h"

namespace {
using G = GlobalDefinitions;
using CM = CourseManager;
using S = CourseResultEntity::_ECourseResultState;

// A reference that is unset or whose object is gone is skipped, so the sequence goes on without
// that element.
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* object = o.Get()) object->SetActive(shown);
}
bool Shown(const engine::Handle<engine::GameObject>& o) {
  const engine::GameObject* object = o.Get();
  return object && object->ActiveSelf();
}
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}
// Rounds down for negative values too, where a bare cast would round towards zero: -0.5 gives -1.
std::int32_t Floor(float x) { return static_cast<std::int32_t>(std::floor(x)); }

// Adds to an int of the player record; a missing pool does nothing.
void Add(INamedDataPool* pool, std::string_view key, std::int32_t amount) {
  if (!pool) return;
  pool->Set<std::int32_t>(pool->Get<std::int32_t>(key) + amount, key);
}
}  // namespace

void CourseResultEntity::OnEnabled() {
  _InternalStickerID.clear();
  if (auto* signals = CS::NSSvc())
    signals->RegisterCallback(CM::SIG_SHOW_RESULT, Callback::Bind(this, &CourseResultEntity::OnShowResult));
}

void CourseResultEntity::OnDisabled() {
  if (auto* signals = CS::NSSvc())
    signals->UnregisterCallback(CM::SIG_SHOW_RESULT, Callback::Bind(this, &CourseResultEntity::OnShowResult));
}

// The work begins at the next OnUpdate. A signal that arrives in the middle of a count-up
// therefore restarts it from Start.
void CourseResultEntity::OnShowResult() { _State = S::start; }

// The tag search runs only while the handle is empty, and its result is kept for later calls. It
// can still return null, so callers have to check.
CourseEntity* CourseResultEntity::Controller() {
  if (CourseEntity* controller = __Controller.Get()) return controller;
  if (engine::GameObject* o = engine::GameObject::FindWithTag(CourseEntity::TAG))
    __Controller = o->GetComponent<CourseEntity>();
  return __Controller.Get();
}

// Without the localisation service the bare number is shown. _LocaDict is rewritten by each call
// and holds just the latest value.
std::string CourseResultEntity::TRValue(const std::string& key, std::int64_t value) {
  _LocaDict = {{"VALUE", std::to_string(value)}};
  return CS::Loca() ? CS::Loca()->TR(key, _LocaDict) : std::to_string(value);
}

void CourseResultEntity::OnUpdate() {
  const float dt = engine::Time::DeltaTime();
  switch (_State) {
    case S::none: break;
    case S::start: Start(); break;
    case S::show_points: ShowPoints(dt); break;
    // A state of one frame between two counts: it sets the timer that ShowStars runs down and
    // reveals the containers before the first star is counted.
    case S::points_end:
      _Timer = G::COURSE_DURATION_COUNTUP_STARS;
      _State = S::show_stars;
      Show(StarsGemsItemContainer, true);
      // An empty path means that no reward was granted, so its place on the screen stays hidden.
      Show(ObjectContainer, !_CollectibleAsset.empty());
      SetText(DistanceTextLabel, TRValue("lbl:val:riding:distance", _Distance));
      break;
    case S::show_stars: ShowStars(dt); break;
    case S::stars_end:
      _Timer = G::COURSE_DURATION_SHOW_COLLECTIBLE;
      SetText(StarsCount, std::to_string(_Stars));
      // The count-up derived its gems from the stars alone; the label now takes the ride's own
      // total, which can differ.
      SetText(GemsCount, std::to_string(_Gems));
      // Without a reward the timed reveal is skipped and the buttons appear on the next update.
      _State = _CollectibleAsset.empty() ? S::collectible_end : S::show_collectible;
      break;
    case S::show_collectible: ShowCollectible(dt); break;
    case S::collectible_end: CollectibleEnd(); break;
  }
}

void CourseResultEntity::Start() {
  _Timer = G::COURSE_DURATION_COUNTUP_DISTANCE;
  _State = S::show_points;
  // The count-up starts from nothing each time it is shown.
  _CurrentPoints = 0;
  _CurrentDistance = 0.f;
  _CurrentStars = 0.f;
  _CurrentGems = 0.f;
  SimpleIntCacheManager* ints = CS::SICM();
  auto read = [ints](std::string_view key) { return ints ? ints->Get(std::string(key)) : -1; };
  _Points = read(AssignmentManager::SICM_COURSE_POINTS);
  _Distance = read(AssignmentManager::SICM_COURSE_DISTANCE);
  _Gems = read(AssignmentManager::SICM_COURSE_GEMS);
  _Stars = read(AssignmentManager::SICM_COURSE_STARS);
  _CourseID = read(AssignmentManager::SICM_COURSE_ID);
  CourseEntity* controller = Controller();
  // Without a controller the record counts as 0, so ShowPoints swaps in the new-record container
  // on its first call.
  _OldRecord = controller ? controller->OldRecord() : 0.f;

  // This class sets the flag once and does not clear it. A repeated result signal thus skips both
  // the payment and a new draw, while _CollectibleAsset still names the first reward for the
  // replay.
  if (!_Credited) {
    _Credited = true;
    // A missing key reads -1: it must never take gems or points away.
    const std::int32_t gems = std::max(0, _Gems);
    const std::int32_t points = std::max(0, _Points);
    INamedDataPool* pool = CS::NamedDataPoolSvc();
    // The order matters to listeners: whoever reacts to the last of these four writes, the
    // player's points, finds the ride's gems and both statistics already stored.
    Add(pool, G::NS_GEMS, gems);
    Add(pool, G::NS_STAT_GEMS, gems);
    Add(pool, G::NS_STAT_POINTS, points);
    // The level-up behaviour of the scene hears this change.
    Add(pool, G::NS_POINTS, points);
    _CollectibleAsset = SelectCollectibleRewardAndReturnPrefabPath();
  } else {
    // Shown again: the sticker was announced the first time.
    _InternalStickerID.clear();
  }

  Show(PointsContainer, true);
  // Both record containers are put back to their first state, so that a replay can make the swap
  // in ShowPoints again.
  Show(OldRecordContainer, true);
  Show(NewRecordContainer, false);
  Show(Blocker, true);
  Show(MainContainer, true);
}

// The state changes only on the call after the timer has reached 0, so each step is drawn once
// with t at exactly 1 and ends on its full value. With 0.03 left and a dt of 0.05 the timer
// becomes 0 now; the next frame draws the end value and then moves on.
void CourseResultEntity::TimerStep(float dt, S next) {
  if (_Timer > 0.f)
    _Timer = std::max(0.f, _Timer - dt);
  else
    _State = next;
}

void CourseResultEntity::ShowPoints(float dt) {
  // t runs from 0 to 1 as the timer runs down. With half the time left and a distance of 200, d is
  // 100.
  const float t = 1.f - _Timer / G::COURSE_DURATION_COUNTUP_DISTANCE;
  const float d = t * static_cast<float>(_Distance);
  // Adds only the whole points reached since the last frame. The differences of floors sum to the
  // floor of the full product, so no rounding error builds up. At a rate of 0.5, going from 3 to 5
  // metres would add 2 - 1 = 1.
  _CurrentPoints += Floor(d * G::POINT_PER_METER_DISTANCE) - Floor(_CurrentDistance * G::POINT_PER_METER_DISTANCE);
  _CurrentDistance = d;
  SetText(DistanceTextLabel, TRValue("lbl:val:riding:distance", Floor(_CurrentDistance)));
  SetText(PointsCount, TRValue("lbl:val:points", _CurrentPoints));
  // The sound is started again whenever it has run out, which keeps it going for the whole count.
  if (engine::AudioSource* audio = PointsAudioSource.Get(); audio && !audio->IsPlaying() &&
                                                             audio->GetGameObject()->ActiveInHierarchy())
    audio->Play();
  // Equalling the old record already counts as a new one. The visibility test makes the swap
  // happen once per showing.
  if (_CurrentDistance >= _OldRecord && Shown(OldRecordContainer)) {
    Show(OldRecordContainer, false);
    Show(NewRecordContainer, true);
  }
  TimerStep(dt, S::points_end);
}

void CourseResultEntity::ShowStars(float dt) {
  const float t = 1.f - _Timer / G::COURSE_DURATION_COUNTUP_STARS;
  const float s = t * static_cast<float>(_Stars);
  // Continues from the points that ShowPoints left, which is why both steps add differences
  // instead of assigning a total.
  _CurrentPoints += Floor(s * G::POINTS_PER_STAR) - Floor(_CurrentStars * G::POINTS_PER_STAR);
  // Whole gems gained in this frame. At a rate of 0.25, going from 7 to 9 stars would give
  // floor(2.25) - floor(1.75) = 1.
  const std::int32_t gemStep = Floor(s * G::GEMS_PER_STAR) - Floor(_CurrentStars * G::GEMS_PER_STAR);
  _CurrentGems += static_cast<float>(gemStep);
  _CurrentStars = s;
  SetText(StarsCount, std::to_string(Floor(_CurrentStars)));
  SetText(GemsCount, std::to_string(Floor(_CurrentGems)));
  SetText(PointsCount, TRValue("lbl:val:points", _CurrentPoints));
  if (gemStep != 0)
    if (engine::AudioSource* audio = GemsAudioSource.Get(); audio && audio->GetGameObject()->ActiveInHierarchy()) {
      // Stopping first lets every new gem restart the sound, unlike the star sound below, which is
      // left to play out.
      audio->Stop();
      audio->Play();
    }
  if (engine::AudioSource* audio = StarsAudioSource.Get(); audio && !audio->IsPlaying() &&
                                                            audio->GetGameObject()->ActiveInHierarchy())
    audio->Play();
  TimerStep(dt, S::stars_end);
}

void CourseResultEntity::ShowCollectible(float dt) {
  // The first half shrinks the placeholder, the second grows the reward in its place. At t = 0.25
  // the placeholder has scale 0.5, at t = 0.5 it is gone, and at t = 0.75 the reward has scale
  // 0.5.
  const float t = 1.f - _Timer / G::COURSE_DURATION_SHOW_COLLECTIBLE;
  engine::Image* image = CollectibleImage.Get();
  if (t <= 0.5f && image) {
    const float scale = (0.5f - t) * 2.f;
    image->GetGameObject()->GetTransform().SetLocalScale({scale, scale, scale});
  }
  if (t >= 0.5f) {
    // The swap happens once: afterwards the placeholder is destroyed and its handle reads null,
    // even if no reward could be created.
    if (image && !_Collectible.Get()) {
      engine::GameObject* imageObject = image->GetGameObject();
      engine::GameObject* parent = imageObject->Parent();
      // A reward without a template leaves the placeholder's place empty;
      // the screen still goes on to its buttons.
      if (engine::SceneManager::HasTemplate(_CollectibleAsset)) {
        if (engine::GameObject* reward = engine::SceneManager::Instantiate(_CollectibleAsset, parent)) {
          // The reward is only on display here, so a button that its template brings along is
          // switched off.
          if (auto* button = reward->GetComponent<engine::Button>()) button->SetEnabled(false);
          engine::Transform& to = reward->GetTransform();
          const engine::Transform& from = imageObject->GetTransform();
          to.SetLocalPosition(from.LocalPosition());
          to.SetLocalEulerAngles(from.LocalEulerAngles());
          // The growing branch first runs on a later frame; at its template's scale the reward
          // would flash up in full size until then.
          to.SetLocalScale({0.f, 0.f, 0.f});
          auto* toRect = reward->GetComponent<engine::RectTransform>();
          auto* fromRect = imageObject->GetComponent<engine::RectTransform>();
          if (toRect && fromRect) toRect->SetAnchoredPosition(fromRect->AnchoredPosition());
          _Collectible = reward;
        }
      }
      if (engine::ParticleSystem* fx = CollectibleParticleSystem.Get()) fx->Play();
      if (engine::AudioSource* audio = CollectibleAudioSource.Get(); audio && audio->GetGameObject()->ActiveInHierarchy())
        audio->Play();
      // This comes after the copying, because the reward takes its parent, position and rotation
      // from the placeholder.
      engine::Destroy(imageObject);
      // The full points, the collectible's included.
      SetText(PointsCount, TRValue("lbl:val:points", _Points));
    } else if (engine::GameObject* reward = _Collectible.Get()) {
      const float scale = 2.f * t - 1.f;
      reward->GetTransform().SetLocalScale({scale, scale, scale});
    }
  }
  TimerStep(dt, S::collectible_end);
}

void CourseResultEntity::CollectibleEnd() {
  // Set before the early returns below, so that the popup cannot be opened again on the next
  // frame.
  _State = S::none;
  Show(ButtonContainer, true);
  // The id is empty for a food, for no reward and for a replay; those end with the buttons alone.
  if (_InternalStickerID.empty()) return;
  auto* strings = CS::SSCM();
  if (!strings) return;
  strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR("lbl:sticker:found:title"));
  // The sticker's own title is translated first and then put into the translated sentence as its
  // VALUE.
  strings->AddSet(std::string(G::SSCM_POPUP_TEXT),
                  CS::Loca() ? CS::Loca()->TR("lbl:val:sticker:found:text",
                                              {{"VALUE", CS::TR(std::string(Sticker::TITLE_KEY_PREFIX) + _InternalStickerID)}})
                             : std::string());
  strings->AddSet(std::string(G::SSCM_POPUP_STICKER_ID), _InternalStickerID);
  if (auto* signals = CS::NSSvc()) signals->Dispatch(G::SIG_OPEN_POPUP_STICKER_FOUND);
}

// Grants at once: the sticker is unlocked or the food counted before the path is returned, well
// ahead of the reveal. A second call would grant a second reward; Start calls it only behind
// _Credited.
std::string CourseResultEntity::SelectCollectibleRewardAndReturnPrefabPath() {
  CourseEntity* controller = Controller();
  if (!controller || controller->CollectedCollectibles <= 0.f) return {};
  StickerManager* stickers = CS::STM();
  const std::string id = stickers ? stickers->GetRandomAvailableSticker(EStickerGroup::COURSE) : std::string();
  const float r = engine::Rand().Value();
  // An empty id, as when there is no sticker manager, leads to a food whatever r is. The test also
  // guards the use of stickers below.
  if (r <= G::COURSE_PROBABILITY_STICKER && !id.empty()) {
    stickers->Unlock(id);
    // The popup gets the internal number, while the template path is built from the id itself.
    _InternalStickerID = std::to_string(stickers->GetInternalID(id));
    return std::string(REWARD_PREFIX) + id;
  }
  // The bound 5 is the length of FOODS and must change with it. Record field and template name can
  // differ, as with Pilze and Pilz, so neither can stand in for the other.
  const FoodReward& food = FOODS[engine::Rand().Range(0, 5)];
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  Add(pool, "Game.Player.Food." + std::string(food.field), 1);
  Add(pool, "Game.Player.PlayerStatistics.Food." + std::string(food.field), 1);
  return std::string(REWARD_PREFIX) + std::string(food.rewardName);
}

// The scene name is stored before the dispatch, so a handler that runs at once finds it.
void CourseResultEntity::Leave(const std::string& scene) {
  if (auto* strings = CS::SSCM()) strings->AddSet(std::string(G::SSCM_LEVEL_NAME), scene);
  if (auto* signals = CS::NSSvc()) signals->Dispatch(G::SIG_CHANGE_LEVEL);
}

void CourseResultEntity::OnRestartCourse() {
  // One way out per result: a second tap, or a tap on the other button,
  // must not choose again while the scene change runs.
  if (_Leaving) return;
  _Leaving = true;
  // The scoring chose no course; the same one is ridden again.
  if (CourseManager* courses = CS::CM()) courses->SetCourse(_CourseID);
  Leave("Course");
}

void CourseResultEntity::OnMoveOnToMap() {
  if (_Leaving) return;
  _Leaving = true;
  Leave("Map");
}
