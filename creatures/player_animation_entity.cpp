/*
 * Plays a creature's skeleton clips in answer to the ride's and the stable's signals. A signal
 * reaches its handler through the table in SignalCallbacks, and the handler asks ClipStep for a
 * clip. ClipStep drops the completion still pending from the previous clip and may attach a new
 * one that leads on to the next clip, so a jump start runs into the rising loop by itself. The
 * pending flags and _FlagConnections share one index and must change together. Skeleton events,
 * particle effects and the pause run beside this chain and change no clip.
 */
#include "creatures/player_animation_entity.h"

#include <string>
#include <string_view>

#include "courses/course_manager.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/animation_state_data.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "game_state/global_definitions.h"

namespace {

using GD = GlobalDefinitions;

// Written into every driver's animation state, keyed by the clip names of
// the creature skeletons (not by the settings).
constexpr std::string_view kMixTable[][2] = {
    {"idle", "walk"},
    {"walk", "canter"},
    {"canter", "gallop"},
    {"jump_landing", "idle"},
    {"jump_landing", "walk"},
    {"jump_landing", "canter"},
    {"jump_landing", "gallop"},
    {"idle", "jump_start"},
    {"walk", "jump_start"},
    {"canter", "jump_start"},
    {"gallop", "jump_start"},
    {"jump_start", "jump_rising"},
    {"jump_rising", "jump_riseToIdle"},
    {"jump_riseToIdle", "jump_idle"},
    {"jump_idle", "jump_idleToFall"},
    {"jump_idleToFall", "jump_falling"},
    {"jump_falling", "jump_landing"},
    {"idle", "stable_eating"},
    {"stable_eating", "idle"},
    {"idle", "stable_excited"},
    {"stable_excited", "idle"},
};
constexpr float kMixDuration = 0.1f;

}  // namespace

// ---- The skeleton and its mix table ----

engine::SkeletonAnimation* PlayerAnimationEntity::Skel() {
  // The component is looked up again whenever the cached handle yields nothing, so a skeleton that
  // appears later is still found by the next clip step.
  if (engine::SkeletonAnimation* cached = _Skel.Get()) return cached;
  engine::SkeletonAnimation* skel = GetComponent<engine::SkeletonAnimation>();
  _Skel = skel;
  if (skel && !_MixTableWritten) WriteMixTable(*skel);
  return skel;
}

// Mixes have a direction, which is why idle and the stable clips are listed both ways. Pairs the
// skeleton refuses are gathered into a single warning, such as " idle->stable_eating
// stable_eating->idle", and the remaining pairs are still set.
void PlayerAnimationEntity::WriteMixTable(engine::SkeletonAnimation& skel) {
  engine::AnimationState* state = skel.GetAnimationState();
  if (!state) return;  // no skeleton data yet: the component reports it
  _MixTableWritten = true;
  std::string missing;
  for (const auto& pair : kMixTable)
    if (!state->Data().SetMix(pair[0], pair[1], kMixDuration))
      missing += " " + std::string(pair[0]) + "->" + std::string(pair[1]);
  // Once per driver: a skeleton without the creature clips keeps its own mixes.
  if (!missing.empty())
    engine::Console::Warning("PlayerAnimationEntity - the skeleton lacks clips for the mixes:" + missing);
}

// ---- Lifecycle ----

void PlayerAnimationEntity::OnEnabled() {
  engine::SkeletonAnimation* skel = Skel();
  // Cleared before the lookup, so a driver without a skeleton, or with one that lacks the event,
  // ignores skeleton events instead of comparing against an earlier skeleton's data.
  _FlapEventData = nullptr;
  if (skel) {
    if (const engine::SkeletonData* data = skel->GetSkeletonData()) _FlapEventData = data->FindEvent(FlapEventName);
    if (engine::AnimationState* state = skel->GetAnimationState()) {
      // Drops a connection left from an earlier enabling; with two of them each flap would be
      // dispatched twice.
      if (_EventConnection) state->EventFired().Disconnect(_EventConnection);
      _EventConnection = state->EventFired().Connect(
          [this](engine::TrackEntry& entry, const engine::SkeletonEvent& event) { OnHandleSkeletonEvents(entry, event); });
    }
  }
  // Attached even when no skeleton was found: ClipStep looks for it again on each signal and does
  // nothing until there is one.
  SignalCallbacks(true);
}

void PlayerAnimationEntity::OnDisabled() {
  SignalCallbacks(false);
  // Reads the cached handle instead of calling Skel(), so disabling neither searches for a
  // component nor writes the mix table.
  engine::SkeletonAnimation* skel = _Skel.Get();
  if (engine::AnimationState* state = skel ? skel->GetAnimationState() : nullptr)
    if (_EventConnection) state->EventFired().Disconnect(_EventConnection);
  // Zeroed even when the skeleton is gone, so the next enabling does not use the old number on
  // another animation state.
  _EventConnection = 0;
  // A pending completion stays; the next clip step detaches it.
}

// Detaches the completion that OnDisabled leaves in place, because its handler holds a plain
// pointer to this driver.
void PlayerAnimationEntity::OnDestroyed() {
  // The skeleton may outlive the driver: nothing of it may call back here.
  RemoveCallbacks();
}

// One table serves both directions, so a signal added to it is registered and unregistered alike.
// Attaching and detaching must alternate, as OnEnabled and OnDisabled do.
void PlayerAnimationEntity::SignalCallbacks(bool attach) {
  IIHierarchicalSignalService* sig = CS::NSSvc();
  if (!sig) return;
  using P = PlayerAnimationEntity;
  struct Entry {
    std::string_view signal;
    void (P::*fn)();
  };
  // The casts choose the overload without arguments, since these handlers also exist in a form
  // that takes a track entry for use as a completion step.
  static const Entry kEntries[] = {
      {GD::SIG_START_JUMP, &P::OnJumpStart},
      {GD::SIG_JUMP_RISING, static_cast<void (P::*)()>(&P::OnJumpRise)},
      {GD::SIG_JUMP_RISE_TO_HOVER, static_cast<void (P::*)()>(&P::OnJumpToHover)},
      {GD::SIG_JUMP_HOVER, static_cast<void (P::*)()>(&P::OnJumpHover)},
      {GD::SIG_JUMP_HOVER_TO_FALLING, static_cast<void (P::*)()>(&P::OnJumpToFalling)},
      {GD::SIG_FALLING, static_cast<void (P::*)()>(&P::OnJumpFalling)},
      {GD::SIG_LANDING_WALK, &P::OnJumpLandingWalk},
      {GD::SIG_LANDING_CANTER, &P::OnJumpLandingCanter},
      {GD::SIG_LANDING_GALLOP, &P::OnJumpLandingGallop},
      {GD::SIG_LANDING_HIT, &P::OnJumpLandingHit},
      {GD::SIG_HIT, static_cast<void (P::*)()>(&P::OnHit)},
      {GD::SIG_WALK, static_cast<void (P::*)()>(&P::OnWalk)},
      {GD::SIG_CANTER, static_cast<void (P::*)()>(&P::OnCanter)},
      {GD::SIG_GALLOP, static_cast<void (P::*)()>(&P::OnGallop)},
      {GD::SIG_IDLE, &P::OnIdle},
      {GD::SIG_DASH, &P::OnDash},
      {GD::SIG_FEED, static_cast<void (P::*)()>(&P::OnFeed)},
      {GD::SIG_PET, static_cast<void (P::*)()>(&P::OnPet)},
      {GD::SIG_START_TRIPLE_JUMP_EFFECT, &P::OnStartTripleJumpEffect},
      // The gem magnet and the extra life show no aura.
      {CourseManager::SIG_COLLECT_POWERUP_ARROW, &P::OnStartPowerupEffect},
      {CourseManager::SIG_COLLECT_POWERUP_BOOST, &P::OnStartPowerupEffect},
      {CourseManager::SIG_COLLECT_POWERUP_HEAD_START, &P::OnStartPowerupEffect},
      {CourseManager::SIG_COLLECT_POWERUP_SPRING, &P::OnStartPowerupEffect},
      {CourseManager::SIG_COLLECT_POWERUP_STAR_MAGNET, &P::OnStartPowerupEffect},
      {CourseManager::SIG_POWERUP_HANDLING_FINISHED, &P::OnStopPowerupEffect},
      {CourseManager::SIG_DECREASE_HEART, &P::OnPlayLooseHeartEffect},
      {CourseManager::SIG_PAUSE_RIDING, &P::OnPauseAnimation},
      {CourseManager::SIG_RESUME_RIDING, &P::OnResumeAnimation},
      {CourseManager::SIG_RIDING_FINISHED, &P::OnPauseAnimation},
      {CourseManager::SIG_RIDING_ABORTED, &P::OnPauseAnimation},
  };
  for (const Entry& e : kEntries) {
    if (attach)
      sig->RegisterCallback(e.signal, Callback::Bind(this, e.fn));
    else
      sig->UnregisterCallback(e.signal, Callback::Bind(this, e.fn));
  }
}

// ---- Clip steps ----

bool& PlayerAnimationEntity::Flag(Pending pending) {
  switch (pending) {
    case kJumpRise:
      return JumpRiseFlag;
    case kToWalk:
      return ToWalkFlag;
    case kToCanter:
      return ToCanterFlag;
    case kToGallop:
      return ToGallopFlag;
    case kToHit:
      return ToHitFlag;
    case kToRiseToIdle:
      return ToRiseToIdleFlag;
    case kToFalling:
      return ToFallingFlag;
    // kCount stands for no pending step and has no flag of its own. Callers keep it out:
    // RemoveCallbacks loops below it, and ClipStep tests for it before asking for a flag.
    case kToPetFeed:
    case kCount:
      break;
  }
  return ToPetFeedFlag;
}

// Each set flag adds 1. ClipStep clears the old step before it attaches another, so it leaves 0 or
// 1: 1 after the jump start begins, 0 once the rising loop has taken over.
int PlayerAnimationEntity::PendingCompletions() const {
  return JumpRiseFlag + ToWalkFlag + ToCanterFlag + ToGallopFlag + ToHitFlag + ToRiseToIdleFlag + ToFallingFlag +
         ToPetFeedFlag;
}

// False without a skeleton. The handlers then go on to ClipStep, which returns for the same
// reason.
bool PlayerAnimationEntity::IsCurrent(const std::string& clip) {
  engine::SkeletonAnimation* skel = Skel();
  return skel && skel->AnimationName() == clip;
}

// Often runs inside the very completion it disconnects, because a finished clip calls a step that
// calls ClipStep. It works on the cached handle, so it also does its bookkeeping when the skeleton
// no longer exists.
void PlayerAnimationEntity::RemoveCallbacks() {
  engine::SkeletonAnimation* skel = _Skel.Get();
  engine::AnimationState* state = skel ? skel->GetAnimationState() : nullptr;
  for (int i = 0; i < kCount; ++i) {
    bool& flag = Flag(static_cast<Pending>(i));
    if (!flag) continue;
    // Flag and connection number are cleared whether or not there is a state to disconnect from;
    // otherwise a vanished skeleton would leave a step marked as pending.
    flag = false;
    if (state) state->Complete().Disconnect(_FlagConnections[i]);
    _FlagConnections[i] = 0;
  }
}

// Every clip change passes through here. Looping clips pass kCount and no step and run until
// another signal; one-shot clips name the step that follows their end.
void PlayerAnimationEntity::ClipStep(const std::string& clip, bool loop, Pending pending, Step step,
                                     const char* line) {
  engine::SkeletonAnimation* skel = Skel();
  if (!skel) return;
  // The same clip goes on: not restarted, its loop flag and pending step kept.
  if (clip == skel->AnimationName()) return;
  // The completion signal belongs to the animation state, not to one clip. A step left attached
  // would fire at the end of the next clip, so a jump start cut short by a canter would later
  // throw the creature into the rising loop.
  RemoveCallbacks();
  skel->SetLoop(loop);
  skel->SetAnimationName(clip);
  if (pending != kCount && step) {
    if (engine::AnimationState* state = skel->GetAnimationState()) {
      _FlagConnections[pending] = state->Complete().Connect([this, step](engine::TrackEntry& e) { (this->*step)(e); });
      // Set only together with a real connection, so RemoveCallbacks has a number to disconnect
      // for each raised flag.
      Flag(pending) = true;
    }
  }
  // Reached only on a real change of clip, so running signals repeated for the current clip do not
  // fill the log.
  engine::Console::Log(std::string(line) + std::to_string(engine::Time::GameTime()));
}

// The rising loop follows at the clip's end. If the ride signals the rise earlier, ClipStep
// detaches this completion and the loop starts at once.
void PlayerAnimationEntity::OnJumpStart() {
  ClipStep(JumpStart, false, kJumpRise, static_cast<Step>(&PlayerAnimationEntity::OnJumpRise), "Anim: JumpStart ");
}
// The signal and the completion both end here. When both arrive, the second finds the clip already
// current and changes nothing.
void PlayerAnimationEntity::PlayJumpRise() { ClipStep(JumpRise, true, kCount, nullptr, "Anim: JumpRise "); }
void PlayerAnimationEntity::OnJumpRise() { PlayJumpRise(); }
void PlayerAnimationEntity::OnJumpRise(engine::TrackEntry&) { PlayJumpRise(); }

// Plays the transition once and then the hover loop. A falling signal in between replaces the clip
// and drops the step to hover.
void PlayerAnimationEntity::PlayJumpToHover() {
  ClipStep(JumpToIdle, false, kToRiseToIdle, static_cast<Step>(&PlayerAnimationEntity::OnJumpHover),
           "Anim: JumpToIdle ");
}
void PlayerAnimationEntity::OnJumpToHover() { PlayJumpToHover(); }
void PlayerAnimationEntity::OnJumpToHover(engine::TrackEntry&) { PlayJumpToHover(); }
void PlayerAnimationEntity::PlayJumpHover() { ClipStep(JumpIdle, true, kCount, nullptr, "Anim: JumpIdle "); }
void PlayerAnimationEntity::OnJumpHover() { PlayJumpHover(); }
void PlayerAnimationEntity::OnJumpHover(engine::TrackEntry&) { PlayJumpHover(); }

// The falling loop follows by itself at the end, or earlier on its own signal. A landing signal
// before that cancels it.
void PlayerAnimationEntity::PlayJumpToFalling() {
  ClipStep(JumpToFall, false, kToFalling, static_cast<Step>(&PlayerAnimationEntity::OnJumpFalling),
           "Anim: JumpToFall ");
}
void PlayerAnimationEntity::OnJumpToFalling() { PlayJumpToFalling(); }
void PlayerAnimationEntity::OnJumpToFalling(engine::TrackEntry&) { PlayJumpToFalling(); }
void PlayerAnimationEntity::PlayJumpFalling() { ClipStep(JumpFall, true, kCount, nullptr, "Anim: JumpFall "); }
void PlayerAnimationEntity::OnJumpFalling() { PlayJumpFalling(); }
void PlayerAnimationEntity::OnJumpFalling(engine::TrackEntry&) { PlayJumpFalling(); }

// The step type takes a track entry, so the completion calls the OnWalk overload without the
// landing check. The other landings work the same way.
void PlayerAnimationEntity::OnJumpLandingWalk() {
  ClipStep(JumpLandToWalk, false, kToWalk, static_cast<Step>(&PlayerAnimationEntity::OnWalk), "Anim: JumpLand ");
}
void PlayerAnimationEntity::OnJumpLandingCanter() {
  ClipStep(JumpLandToCanter, false, kToCanter, static_cast<Step>(&PlayerAnimationEntity::OnCanter),
           "Anim: JumpLand ");
}
void PlayerAnimationEntity::OnJumpLandingGallop() {
  ClipStep(JumpLandToGallop, false, kToGallop, static_cast<Step>(&PlayerAnimationEntity::OnGallop),
           "Anim: JumpLand ");
}
void PlayerAnimationEntity::OnJumpLandingHit() {
  ClipStep(JumpLandToHit, false, kToHit, static_cast<Step>(&PlayerAnimationEntity::OnHit), "Anim: JumpLand ");
}

// The ride keeps sending its running signal through a landing: the landing
// plays to its end, and its completion starts the loop.
void PlayerAnimationEntity::OnHit() {
  if (!IsCurrent(JumpLandToHit)) PlayHit();
}
// At the completion the landing is still the current clip. The check in the signal's overload
// would refuse the change here and leave the creature in its last landing pose.
void PlayerAnimationEntity::OnHit(engine::TrackEntry&) { PlayHit(); }
void PlayerAnimationEntity::PlayHit() { ClipStep(Hit, true, kCount, nullptr, "Anim: Hit "); }
void PlayerAnimationEntity::OnWalk() {
  if (!IsCurrent(JumpLandToWalk)) PlayWalk();
}
void PlayerAnimationEntity::OnWalk(engine::TrackEntry&) { PlayWalk(); }
void PlayerAnimationEntity::PlayWalk() { ClipStep(Walk, true, kCount, nullptr, "Anim: Walk "); }
// The landing is recognised by clip name. If two landings share one clip, either holds the canter
// back; if the walk landing has its own, a canter signal cuts it short and ClipStep drops the
// pending walk.
void PlayerAnimationEntity::OnCanter() {
  if (!IsCurrent(JumpLandToCanter)) PlayCanter();
}
void PlayerAnimationEntity::OnCanter(engine::TrackEntry&) { PlayCanter(); }
void PlayerAnimationEntity::PlayCanter() { ClipStep(Canter, true, kCount, nullptr, "Anim: Canter "); }
void PlayerAnimationEntity::OnGallop() {
  if (!IsCurrent(JumpLandToGallop)) PlayGallop();
}
void PlayerAnimationEntity::OnGallop(engine::TrackEntry&) { PlayGallop(); }
void PlayerAnimationEntity::PlayGallop() { ClipStep(Gallop, true, kCount, nullptr, "Anim: Gallop "); }

// Has no landing check, unlike the running clips: idle replaces a landing at once and cancels the
// step that waited for its end. OnDash does the same.
void PlayerAnimationEntity::OnIdle() { ClipStep(Idle, true, kCount, nullptr, "Anim: Idle "); }
void PlayerAnimationEntity::OnDash() { ClipStep(Dash, true, kCount, nullptr, "Anim: Dash "); }

// A second feed signal during the clip neither restarts it nor attaches another completion, so one
// feeding reports one end.
void PlayerAnimationEntity::OnFeed() {
  if (!IsCurrent(Feed)) PlayFeed();
}
void PlayerAnimationEntity::OnFeed(engine::TrackEntry&) { PlayFeed(); }
void PlayerAnimationEntity::PlayFeed() {
  ClipStep(Feed, false, kToPetFeed, &PlayerAnimationEntity::OnPetFeedEnd, "Anim: Feed ");
}
void PlayerAnimationEntity::OnPet() {
  if (!IsCurrent(Pet)) PlayPet();
}
void PlayerAnimationEntity::OnPet(engine::TrackEntry&) { PlayPet(); }
// Feeding and petting share one pending slot. Petting that interrupts a feeding detaches the
// feeding's completion, so the done signal comes once, at the end of the petting.
void PlayerAnimationEntity::PlayPet() {
  ClipStep(Pet, false, kToPetFeed, &PlayerAnimationEntity::OnPetFeedEnd, "Anim: Pet ");
}

void PlayerAnimationEntity::OnPetFeedEnd(engine::TrackEntry&) {
  // The pet game hears the end before the idle clip starts.
  if (IIHierarchicalSignalService* sig = CS::NSSvc()) sig->Dispatch(GD::SIG_FEED_DONE);
  // Comes after the dispatch, so idle also replaces a clip that a listener starts within it. The
  // change detaches this completion as well.
  OnIdle();
}

// ---- Events, effects and pause ----

void PlayerAnimationEntity::OnHandleSkeletonEvents(engine::TrackEntry&, const engine::SkeletonEvent& event) {
  // Events are matched by the address of their data, found by name in OnEnabled, so no names are
  // compared while a clip plays. Without a flap event everything is ignored.
  if (!_FlapEventData || &event.Data() != _FlapEventData) return;
  if (IIHierarchicalSignalService* sig = CS::NSSvc()) sig->Dispatch(CourseManager::SIG_COURSE_PLAY_FLAP);
}

void PlayerAnimationEntity::OnStartTripleJumpEffect() {
  // An effect that is not set is skipped; the other effect handlers test their handles in the same
  // way.
  if (engine::ParticleSystem* p = TripleJumpEffect.Get()) p->Play(true);
}
void PlayerAnimationEntity::OnStartPowerupEffect() {
  if (engine::ParticleSystem* p = PowerupActiveEffect.Get()) p->Play();
}
// Five power-ups share this one aura, so the finish signal stops it whichever of them started it.
void PlayerAnimationEntity::OnStopPowerupEffect() {
  if (engine::ParticleSystem* p = PowerupActiveEffect.Get()) p->Stop();
}
void PlayerAnimationEntity::OnPlayLooseHeartEffect() {
  if (engine::ParticleSystem* p = HeartLostEffect.Get()) p->Play();
}

// A time scale of 0 freezes the clip where it stands and keeps its pending step. Clips changed
// meanwhile stay frozen too. The end and the abort of a ride also lead here, and only the resume
// signal sets the scale back to 1.
void PlayerAnimationEntity::OnPauseAnimation() {
  if (engine::SkeletonAnimation* skel = Skel()) skel->SetTimeScale(0.f);
}
void PlayerAnimationEntity::OnResumeAnimation() {
  if (engine::SkeletonAnimation* skel = Skel()) skel->SetTimeScale(1.f);
}
