#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class Animation;
class AnimationStateData;
class Skeleton;
class SkeletonEvent;
struct EventKey;

// A clip playing on the track: its time, loop flag and the clip it mixes
// from. Handed to listeners; valid while it is on the track or being
// notified about.
class TrackEntry {
 public:
  const Animation& GetAnimation() const { return *_animation; }
  const std::string& AnimationName() const;
  bool Loop() const { return _loop; }
  // Seconds since the clip started, scaled by the time scales.
  double TrackTime() const { return _trackTime; }
  // The clip time shown: track time within the pass (looping), or clamped to
  // the duration (one-shot).
  float AnimationTime() const;
  float MixDuration() const { return _mixDuration; }
  float MixTime() const { return _mixTime; }
  // The entry being mixed out under this one; none once the mix is done.
  const TrackEntry* MixingFrom() const { return _mixingFrom.get(); }
  // A one-shot clip that reached its end (it stays on the track, posed at
  // its last frame).
  bool IsComplete() const { return _completed && !_loop; }

 private:
  friend class AnimationState;
  const Animation* _animation = nullptr;
  bool _loop = false;
  double _trackTime = 0.0;
  bool _started = false;    // an update has covered time 0
  bool _completed = false;  // completion reported at least once
  float _mixDuration = 0.f;
  float _mixTime = 0.f;
  std::shared_ptr<TrackEntry> _mixingFrom;
};

// Plays clips on one track (the main track) of a skeleton: a clip by name
// with a loop flag, mixing from the clip it replaces over the duration the
// mix data gives, a time scale, and notices of events and completions.
//
// Update advances time and queues the notices the step produced (events of
// the current clip in time order, completions at the end of each pass), then
// delivers them, after the whole step. A completion is delivered only while
// its entry is still the current one: once a listener (or anything else)
// replaced the clip, the old clip's pending completion is dropped, so it can
// never trigger what belongs to the new clip. Event notices are always
// delivered. Listeners may connect and disconnect (themselves or others),
// set clips and apply the state while being notified; notices an update
// inside a listener produces are delivered after those already queued.
//
// Apply poses a skeleton from the track at once; it never notifies.
class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<AnimationStateData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  AnimationStateData& Data() { return *_data; }
  const std::shared_ptr<AnimationStateData>& SharedData() const { return _data; }

  // Multiplies every update's step; 0 freezes the track (no time passes, no
  // notices). Negative counts as 0.
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }

  // Starts the clip on the track, mixing from the current one by the mix
  // data (a clip replacing a mix in progress mixes from the newer clip only).
  // The same clip again restarts it. None, with the track unchanged, when
  // the skeleton data has no clip of that name.
  TrackEntry* SetAnimation(std::string_view name, bool loop);
  TrackEntry* SetAnimation(const Animation& animation, bool loop);
  // Empties the track: the skeleton shows its setup pose from the next Apply.
  void ClearTrack();
  // The current entry; none when the track is empty.
  TrackEntry* GetCurrent() const { return _current.get(); }
  // The current clip's name; none when the track is empty.
  std::optional<std::string_view> CurrentAnimationName() const;

  // Advances the track by delta seconds times the time scale, then delivers
  // the notices. Nothing happens for a step of 0.
  void Update(float delta);
  // Sets the skeleton to its setup pose and applies the track: the current
  // clip, cross-faded over the clip it mixes from while the mix lasts. False
  // when the track is empty (the setup pose is applied all the same).
  bool Apply(Skeleton& skeleton) const;

  // Listeners of completions (end of each pass of a looping clip, end of a
  // one-shot clip) and of events.
  Event<TrackEntry&>& Complete() { return _complete; }
  Event<TrackEntry&, const SkeletonEvent&>& EventFired() { return _event; }

 private:
  struct Notice {
    std::shared_ptr<TrackEntry> entry;
    const EventKey* key;  // none: a completion
    double trackTime;
  };
  void Collect(const std::shared_ptr<TrackEntry>& entry, double from, double to);
  void Deliver();

  std::shared_ptr<AnimationStateData> _data;
  float _timeScale = 1.f;
  std::shared_ptr<TrackEntry> _current;
  std::vector<Notice> _queue;
  bool _delivering = false;
  Event<TrackEntry&> _complete;
  Event<TrackEntry&, const SkeletonEvent&> _event;
};

}  // namespace engine
