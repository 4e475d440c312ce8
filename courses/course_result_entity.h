#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "framework/i_loca.h"

class CourseEntity;
namespace engine {
class AudioSource;
class Image;
class Label;
class ParticleSystem;
}  // namespace engine

// The ride's result screen. On "riding.result.show" (sent once the ride has
// been scored) it credits the ride's gems and points to the player, grants
// the ride reward when the course collectible was taken (a course sticker
// now and then, else one of five foods), then shows the result in timed
// steps: distance and its points counted up, stars, star points and gems
// counted up, the reward revealed, and the buttons to ride again or go to
// the map (with the sticker-found popup when a sticker was won).
//
// Credits and the reward are paid once per ride, at the first
// "riding.result.show": another one replays the count-up without paying
// again, and neither the steps nor the buttons touch the credits.
class CourseResultEntity : public engine::Behaviour {
 public:
  enum class _ECourseResultState : std::int32_t {
    none = 0,
    start,
    show_points,
    points_end,
    show_stars,
    stars_end,
    show_collectible,
    collectible_end,
  };

  // ---- Scene references (every container hidden at the start) ----
  engine::Handle<engine::GameObject> Blocker;
  engine::Handle<engine::GameObject> MainContainer;
  engine::Handle<engine::GameObject> NewRecordContainer;
  engine::Handle<engine::GameObject> OldRecordContainer;
  engine::Handle<engine::GameObject> StarsGemsItemContainer;
  engine::Handle<engine::GameObject> PointsContainer;
  engine::Handle<engine::GameObject> ButtonContainer;
  engine::Handle<engine::GameObject> ObjectContainer;
  engine::Handle<engine::Label> DistanceTextLabel;
  engine::Handle<engine::Label> PointsCount;
  engine::Handle<engine::AudioSource> PointsAudioSource;
  engine::Handle<engine::Label> StarsCount;
  engine::Handle<engine::AudioSource> StarsAudioSource;
  engine::Handle<engine::Label> GemsCount;
  engine::Handle<engine::AudioSource> GemsAudioSource;
  engine::Handle<engine::Image> CollectibleImage;
  engine::Handle<engine::ParticleSystem> CollectibleParticleSystem;
  engine::Handle<engine::AudioSource> CollectibleAudioSource;

  static constexpr std::string_view REWARD_PREFIX = "Prefabs/Courses/Rewards/CourseReward_";
  // The five foods: record field and reward template name, in draw order.
  struct FoodReward {
    std::string_view field;
    std::string_view rewardName;
  };
  static constexpr FoodReward FOODS[5] = {{"Blaubeeren", "Blaubeere"},
                                          {"Kristallwasser", "Kristallwasser"},
                                          {"Meeresblueten", "Meeresblueten"},
                                          {"Pilze", "Pilz"},
                                          {"Glanzbirne", "Glanzbirne"}};

  // Chooses and grants the reward; its template path, or empty for none.
  std::string SelectCollectibleRewardAndReturnPrefabPath();

  // ---- Scene-bound operations (the buttons) ----
  void OnRestartCourse();
  void OnMoveOnToMap();

  void OnShowResult();

  // ---- Read by tests ----
  _ECourseResultState State() const { return _State; }
  std::int32_t CurrentPoints() const { return _CurrentPoints; }
  const std::string& CollectibleAsset() const { return _CollectibleAsset; }
  const std::string& InternalStickerID() const { return _InternalStickerID; }
  engine::GameObject* Collectible() const { return _Collectible.Get(); }
  bool Credited() const { return _Credited; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  CourseEntity* Controller();
  void Start();
  void ShowPoints(float dt);
  void ShowStars(float dt);
  void ShowCollectible(float dt);
  void CollectibleEnd();
  // Counts the step's timer down; false (and the next state) once it was 0.
  void TimerStep(float dt, _ECourseResultState next);
  std::string TRValue(const std::string& key, std::int64_t value);
  void Leave(const std::string& scene);

  engine::Handle<CourseEntity> __Controller;
  _ECourseResultState _State = _ECourseResultState::none;
  std::int32_t _CourseID = 0;
  float _Timer = 0.f;
  std::int32_t _Points = 0;
  std::int32_t _CurrentPoints = 0;
  std::int32_t _Distance = 0;
  float _CurrentDistance = 0.f;
  float _OldRecord = 0.f;
  std::int32_t _Gems = 0;
  float _CurrentGems = 0.f;
  std::int32_t _Stars = 0;
  float _CurrentStars = 0.f;
  std::string _CollectibleAsset;
  engine::Handle<engine::GameObject> _Collectible;
  LocaReplacement _LocaDict;
  std::string _InternalStickerID;
  bool _Credited = false;
  bool _Leaving = false;
};
