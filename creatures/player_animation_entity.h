#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
class SkeletonEvent;
class TrackEntry;
struct EventData;
}  // namespace engine

// Animates the riding creature (and its rider) on this object's skeleton
// from signals only: the "creature." motion and care signals start their
// clips, the one-shot clips of a jump chain into their loops, the end of a
// feeding or petting clip is reported with "creature.feed.done", the
// skeleton's wing-beat event becomes "riding.audio.play.flap", three
// particle effects follow "riding." signals, and the ride's pause and end
// freeze the creature.
//
// The senders repeat a signal on many frames: a signal for the clip that
// already plays changes nothing (one name comparison). At most one
// completion step is pending at any time; every clip change first detaches
// it.
class PlayerAnimationEntity : public engine::Behaviour {
 public:
  // ---- Set per scene object: the clip of each role ----
  std::string Idle;
  std::string Hit;
  std::string Walk;
  std::string Canter;
  std::string Gallop;
  std::string Dash;
  std::string JumpStart;
  std::string JumpRise;
  std::string JumpToIdle;
  std::string JumpIdle;
  std::string JumpToFall;
  std::string JumpFall;
  std::string JumpLandToHit;
  std::string JumpLandToWalk;
  std::string JumpLandToCanter;
  std::string JumpLandToGallop;
  std::string Feed;
  std::string Pet;
  engine::Handle<engine::ParticleSystem> TripleJumpEffect;
  engine::Handle<engine::ParticleSystem> PowerupActiveEffect;
  engine::Handle<engine::ParticleSystem> HeartLostEffect;
  std::string FlapEventName = "flapping";

  // The skeleton component; the first read fetches it and writes the mix
  // table into its animation state's mix data.
  engine::SkeletonAnimation* Skel();

  // Signal callbacks and, with a track entry, completion steps.
  void OnJumpStart();
  void OnJumpRise();
  void OnJumpRise(engine::TrackEntry& entry);
  void OnJumpToHover();
  void OnJumpToHover(engine::TrackEntry& entry);
  void OnJumpHover();
  void OnJumpHover(engine::TrackEntry& entry);
  void OnJumpToFalling();
  void OnJumpToFalling(engine::TrackEntry& entry);
  void OnJumpFalling();
  void OnJumpFalling(engine::TrackEntry& entry);
  void OnJumpLandingWalk();
  void OnJumpLandingCanter();
  void OnJumpLandingGallop();
  void OnJumpLandingHit();
  // The running loops and the hit loop wait while their landing plays.
  void OnHit();
  void OnHit(engine::TrackEntry& entry);
  void OnWalk();
  void OnWalk(engine::TrackEntry& entry);
  void OnCanter();
  void OnCanter(engine::TrackEntry& entry);
  void OnGallop();
  void OnGallop(engine::TrackEntry& entry);
  void OnIdle();
  void OnDash();
  void OnFeed();
  void OnFeed(engine::TrackEntry& entry);
  void OnPet();
  void OnPet(engine::TrackEntry& entry);
  // Completion of the feeding and petting clips.
  void OnPetFeedEnd(engine::TrackEntry& entry);
  // Detaches the pending completion step, if any.
  void RemoveCallbacks();
  void OnHandleSkeletonEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& event);
  void OnStartTripleJumpEffect();
  void OnStartPowerupEffect();
  void OnStopPowerupEffect();
  void OnPlayLooseHeartEffect();
  void OnPauseAnimation();
  void OnResumeAnimation();

  // How many completion steps are pending (0 or 1); for tests.
  int PendingCompletions() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  enum Pending { kJumpRise, kToWalk, kToCanter, kToGallop, kToHit, kToRiseToIdle, kToFalling, kToPetFeed, kCount };
  using Step = void (PlayerAnimationEntity::*)(engine::TrackEntry&);
  // Starts `clip` unless it already plays; `pending` (with `step`) is the
  // completion that follows it, kCount for none.
  void ClipStep(const std::string& clip, bool loop, Pending pending, Step step, const char* line);
  bool IsCurrent(const std::string& clip);
  // The clip steps both forms of an operation share.
  void PlayJumpRise();
  void PlayJumpToHover();
  void PlayJumpHover();
  void PlayJumpToFalling();
  void PlayJumpFalling();
  void PlayHit();
  void PlayWalk();
  void PlayCanter();
  void PlayGallop();
  void PlayFeed();
  void PlayPet();
  void WriteMixTable(engine::SkeletonAnimation& skel);
  void SignalCallbacks(bool attach);

  const engine::EventData* _FlapEventData = nullptr;
  engine::Handle<engine::SkeletonAnimation> _Skel;
  bool _MixTableWritten = false;
  // The pending-completion flags, in the order RemoveCallbacks tests them.
  bool JumpRiseFlag = false;
  bool ToWalkFlag = false;
  bool ToCanterFlag = false;
  bool ToGallopFlag = false;
  bool ToHitFlag = false;
  bool ToRiseToIdleFlag = false;
  bool ToFallingFlag = false;
  bool ToPetFeedFlag = false;
  bool& Flag(Pending pending);
  // Each flag's connection to the animation state's completion notice.
  engine::Event<engine::TrackEntry&>::Id _FlagConnections[kCount] = {};
  engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Id _EventConnection = 0;
};
