/*
 * Advances one track of clips, reports the events and completions each step passes, and poses a
 * skeleton from the result. SetAnimation makes a new entry that may hold the replaced one as its
 * mix source. Update moves the times, lets Collect queue notices for the span just covered, then
 * has Deliver call the listeners. Apply only reads the track, so it can run any number of times
 * between updates. Entries are shared between the track, the mix and the queue, which keeps a
 * replaced entry alive until its last notice is out.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animation_state_data.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"

namespace engine {

namespace {

// A huge step (a long stall at a high time scale) reports at most this many
// passes of a looping clip: the latest ones.
constexpr long long kMaxPassesPerUpdate = 1000;

// Moves every bone and slot colour toward its setup value by `weight`: the
// first half of a cross-fade (Animation::MixMode::AddOverSetup is the other).
void FadeToSetup(Skeleton& skeleton, float weight) {
  // Leaves setup + (value - setup) * (1 - weight), the old clip's share of the cross-fade; at
  // weight 1 only the setup value remains.
  for (Bone& bone : skeleton.Bones()) {
    const BoneData& s = *bone.data;
    bone.x += (s.x - bone.x) * weight;
    bone.y += (s.y - bone.y) * weight;
    bone.rotation += (s.rotation - bone.rotation) * weight;
    bone.scaleX += (s.scaleX - bone.scaleX) * weight;
    bone.scaleY += (s.scaleY - bone.scaleY) * weight;
  }
  for (Slot& slot : skeleton.Slots()) {
    const Color c = slot.GetColor(), s = slot.Data().color;
    slot.SetColor({c.r + (s.r - c.r) * weight, c.g + (s.g - c.g) * weight, c.b + (s.b - c.b) * weight,
                   c.a + (s.a - c.a) * weight});
  }
}

}  // namespace

const std::string& TrackEntry::AnimationName() const { return _animation->Name(); }

float TrackEntry::AnimationTime() const {
  const float duration = _animation->Duration();
  // Avoids fmod with a zero divisor, which gives NaN.
  if (duration <= 0.f) return 0.f;
  // With a duration of 2, track time 5 shows clip time 1, and exactly 4 shows 0, the start of the
  // next pass. A one-shot clip would show 2 for both.
  if (_loop) return static_cast<float>(std::fmod(_trackTime, static_cast<double>(duration)));
  return static_cast<float>(std::min(_trackTime, static_cast<double>(duration)));
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : _data(std::move(data)) {}

TrackEntry* AnimationState::SetAnimation(std::string_view name, bool loop) {
  const Animation* animation = _data->GetSkeletonData().FindAnimation(name);
  return animation ? SetAnimation(*animation, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(const Animation& animation, bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  // Only the address is kept, so the clip has to outlive the entry.
  entry->_animation = &animation;
  entry->_loop = loop;
  if (_current) {
    const float mix = _data->GetMix(*_current->_animation, animation);
    if (mix > 0.f) {
      // Cuts the chain so that at most two clips are ever blended. Without it, quick successive
      // changes would keep every earlier entry alive. With a mix of 0 the new entry gets no source
      // and the change is immediate.
      _current->_mixingFrom.reset();
      entry->_mixingFrom = _current;
      entry->_mixDuration = mix;
    }
  }
  _current = std::move(entry);
  return _current.get();
}

// Completions still queued are dropped in Deliver, since their entry is no longer the current one.
void AnimationState::ClearTrack() { _current.reset(); }

std::optional<std::string_view> AnimationState::CurrentAnimationName() const {
  if (!_current) return std::nullopt;
  return std::string_view(_current->AnimationName());
}

void AnimationState::Update(float delta) {
  const double step = static_cast<double>(delta) * _timeScale;
  // Written as a negation so that a NaN step is rejected too.
  if (!(step > 0.0) || !_current) return;
  const std::shared_ptr<TrackEntry> entry = _current;
  if (entry->_mixingFrom) {
    // The outgoing clip keeps moving while it fades, but it is not passed to Collect, so it
    // produces no further notices.
    entry->_mixingFrom->_trackTime += step;
    entry->_mixTime += static_cast<float>(step);
    if (entry->_mixTime >= entry->_mixDuration) entry->_mixingFrom.reset();
  }
  const double from = entry->_trackTime;
  entry->_trackTime += step;
  Collect(entry, from, entry->_trackTime);
  // Set after Collect, which reads it to decide whether time 0 counts, and before Deliver, where a
  // listener's nested update would otherwise collect time 0 again.
  entry->_started = true;
  Deliver();
}

void AnimationState::Collect(const std::shared_ptr<TrackEntry>& entry, double from, double to) {
  const Animation& animation = *entry->_animation;
  const std::vector<EventKey>& events = animation.Events();
  const double duration = animation.Duration();
  // The first step of a clip covers its time 0 too.
  const bool first = !entry->_started;
  // The span excludes its start and includes its end, so steps 0 to 0.5 and 0.5 to 1 report a key
  // at 0.5 once, in the first.
  auto covered = [&](double t) { return (first ? t >= from : t > from) && t <= to; };
  auto complete = [&] {
    _queue.push_back({entry, nullptr, to});
    entry->_completed = true;
  };

  // A clip without length has no passes to count: its keys at time 0 fire on the first step and it
  // completes once, even when looping.
  if (duration <= 0.0) {
    if (first)
      for (const EventKey& key : events)
        if (key.time <= 0.f) _queue.push_back({entry, &key, 0.0});
    if (!entry->_completed) complete();
    return;
  }
  if (!entry->_loop) {
    for (const EventKey& key : events)
      if (key.time <= duration && covered(key.time)) _queue.push_back({entry, &key, key.time});
    // Track time goes on growing past the end, so the flag is what limits a one-shot clip to one
    // completion.
    if (!entry->_completed && to >= duration) complete();
    return;
  }
  const long long lastPass = static_cast<long long>(std::floor(to / duration));
  // With duration 2 and a step from 3 to 6.5, passes 1 to 3 are visited. A key at 0.5 fires at 4.5
  // and 6.5, its 2.5 being already covered, and completions are queued for 4 and 6.
  long long pass = first ? 0 : static_cast<long long>(std::floor(from / duration));
  pass = std::max(pass, lastPass - kMaxPassesPerUpdate);
  for (; pass <= lastPass; ++pass) {
    const double start = static_cast<double>(pass) * duration;
    for (const EventKey& key : events) {
      if (key.time > duration) break;  // keys are sorted; later ones never fire
      const double t = start + key.time;
      if (t > to) break;
      if (covered(t)) _queue.push_back({entry, &key, t});
    }
    const double end = start + duration;
    // Queued after the pass's own keys, so a key at the clip's very end is reported before the
    // completion, and a key at time 0 of the next pass after it.
    if (end > from && end <= to) {
      _queue.push_back({entry, nullptr, end});
      entry->_completed = true;
    }
  }
}

void AnimationState::Deliver() {
  if (_delivering) return;  // the outer delivery reaches the new notices
  _delivering = true;
  // A destructor does the cleanup, so the queue and the flag are reset even when a listener
  // throws.
  struct Done {
    AnimationState& state;
    ~Done() {
      state._queue.clear();
      state._delivering = false;
    }
  } done{*this};
  // By index: listeners may append (an update inside a listener).
  for (std::size_t i = 0; i < _queue.size(); ++i) {
    // Copied because a listener may append to the queue and move its storage; the copy also keeps
    // the entry alive during the call.
    const Notice notice = _queue[i];
    if (!notice.key) {
      // Entries are compared, not clips, so restarting the same clip also drops the old
      // completion.
      if (notice.entry == _current) _complete.Invoke(*notice.entry);
    } else {
      _event.Invoke(*notice.entry, SkeletonEvent(*notice.key, notice.trackTime));
    }
  }
}

bool AnimationState::Apply(Skeleton& skeleton) const {
  // Starting from setup makes the pose depend on the track alone, and returns whatever the clips
  // do not key to its setup value.
  skeleton.SetBonesToSetupPose();
  skeleton.SetSlotsToSetupPose();
  if (!_current) return false;
  const TrackEntry& entry = *_current;
  if (const TrackEntry* from = entry._mixingFrom.get(); from && entry._mixDuration > 0.f) {
    const float weight = std::clamp(entry._mixTime / entry._mixDuration, 0.f, 1.f);
    // The order matters: the old clip is applied in full, then faded, and only then is the new one
    // added, or the fade would weaken both. At 0.1 of a 0.4 second mix the weight is 0.25.
    // Attachments of the new clip are applied last and win.
    from->_animation->Apply(skeleton, from->AnimationTime(), 1.f, Animation::MixMode::Replace);
    FadeToSetup(skeleton, weight);
    entry._animation->Apply(skeleton, entry.AnimationTime(), weight, Animation::MixMode::AddOverSetup);
  } else {
    entry._animation->Apply(skeleton, entry.AnimationTime(), 1.f, Animation::MixMode::Replace);
  }
  return true;
}

}  // namespace engine
