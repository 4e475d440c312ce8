// The ride controller's animation signals and movement sounds: every frame
// it tells the creature's animation driver which clip fits the motion and
// sets the movement sound on MoveSource. Kept apart from course_entity.cpp so
// the controller's steps stay readable there.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "courses/course.h"
#include "courses/course_entity.h"
#include "courses/course_manager.h"
#include "courses/course_player_entity.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "framework/cs.h"
#include "game_state/global_definitions.h"

namespace {
using G = GlobalDefinitions;

constexpr std::string_view kEffectsFolder = "Audio/Effects/";
constexpr int kLand = 0;
constexpr int kAir = 1;
constexpr int kWater = 2;

std::shared_ptr<engine::AudioClip> LoadEffect(const std::string& name) {
  if (name.empty()) return nullptr;
  return engine::LoadAudioClip(engine::Assets(), std::string(kEffectsFolder) + name);
}

using Clip = std::shared_ptr<engine::AudioClip> CourseEntity::*;

// One row of a speed table: from the controller's speed `from` on (or,
// with `below`, under it) the creature shows `signal` and sounds `clip`.
// The last row, without a speed, takes every speed the others leave.
struct SpeedRow {
  float CourseEntity::*from;
  bool below;
  std::string_view signal;  // empty: no signal
  Clip clip;                // null: no sound
};

template <std::size_t N>
const SpeedRow& RowFor(const CourseEntity& c, float v, const SpeedRow (&rows)[N]) {
  for (const SpeedRow& row : rows)
    if (!row.from || (row.below ? v < c.*row.from : v >= c.*row.from)) return row;
  return rows[N - 1];
}
}  // namespace

template <class Row>
void CourseEntity::PlayRow(const Row& row, bool loop) {
  if (!row.signal.empty()) Dispatch(row.signal);
  if (row.clip) _PlayMove(this->*row.clip, loop);
}

void CourseEntity::LoadMoveClips() {
  CourseManager* cm = CS::CM();
  const std::shared_ptr<Course> course = cm ? cm->CurrentCourse() : nullptr;
  if (!course) return;
  _AC_MoveVerySlow = LoadEffect(course->SfxId_MoveVerySlow);
  _AC_MoveSlow = LoadEffect(course->SfxId_MoveSlow);
  _AC_MoveFast = LoadEffect(course->SfxId_MoveFast);
  _AC_MoveVeryFast = LoadEffect(course->SfxId_MoveVeryFast);
  _AC_MoveHit = LoadEffect(course->SfxId_MoveHit);
  _AC_MoveDash = LoadEffect(course->SfxId_MoveDash);
  _AC_MoveBost = LoadEffect(course->SfxId_MoveBoost);
  _AC_MoveHeadstart = LoadEffect(course->SfxId_MoveHeadstart);
  _AC_JumpStart = LoadEffect(course->SfxId_JumpStart);
  _AC_JumpLand = LoadEffect(course->SfxId_JumpLand);
}

void CourseEntity::HandleAnimations() {
  switch (Gameplay) {
    case kLand:
      HandleAnimationsGameplayLand();
      break;
    case kAir:
      HandleAnimationsGameplayAir();
      break;
    case kWater:
      HandleAnimationsGameplayWater();
      break;
    default:
      engine::Console::Error("CourseEntity - HandleAnimations - Unknown Gameplay Mode: " + std::to_string(Gameplay));
      break;
  }
}

bool CourseEntity::IdleAfterTheEnd() {
  if (State != ECourseState::game_over) return false;
  Dispatch(G::SIG_IDLE);
  if (engine::AudioSource* source = MoveSource.Get()) source->Stop();
  return true;
}

void CourseEntity::HandleAnimationsGameplayLand() {
  if (IdleAfterTheEnd()) return;
  const float v = CurrentSpeed.x;
  const float vy = CurrentSpeed.y;
  const CoursePlayerEntity* player = Player();
  const bool grounded = player && player->IsGrounded();

  // A jump runs through its phases, each signalled once as it begins; phase 4
  // (falling) stays in charge until the feet touch the ground, where the jump
  // state has already gone back to none.
  if (_JumpState != EJumpState::none || Anim_State == 4) {
    if (v <= HitSpeed) {
      Dispatch(G::SIG_HIT);
      _PlayMove(_AC_MoveHit, true);
      Anim_State = -1;
      return;
    }
    switch (Anim_State) {
      case 0:
        Dispatch(G::SIG_START_JUMP);
        _PlayMove(_AC_JumpStart, false);
        Anim_State = 1;
        break;
      case 1:
        if (vy >= Anim_Speed_Limit_Rising) Anim_State = 2;
        break;
      case 2:
        if (vy <= Anim_Speed_Limit_GoToHover) {
          Dispatch(G::SIG_JUMP_RISE_TO_HOVER);
          Anim_State = 3;
        }
        break;
      case 3:
        if (vy <= Anim_Speed_Limit_Falling) {
          Dispatch(G::SIG_JUMP_HOVER_TO_FALLING);
          Anim_State = 4;
        }
        break;
      case 4:
        if (grounded) {
          if (v >= FastSpeed)
            Dispatch(G::SIG_LANDING_GALLOP);
          else if (v >= NormalSpeed)
            Dispatch(G::SIG_LANDING_CANTER);
          else
            Dispatch(G::SIG_LANDING_WALK);
          Anim_State = 5;
          _PlayMove(_AC_JumpLand, false);
        }
        break;
      default:  // 5 landed, -1 hit in the air: the ground rules take over
        break;
    }
    return;
  }
  // In the air without a jump (it has just run off an edge): the next frame's
  // jump state decides.
  if (!grounded) return;

  using E = CourseEntity;
  static constexpr SpeedRow kGround[] = {
      {&E::HeadStartSpeed, false, G::SIG_DASH, &E::_AC_MoveHeadstart},
      {&E::BoostSpeed, false, G::SIG_GALLOP, &E::_AC_MoveBost},
      {&E::FastSpeed, false, G::SIG_GALLOP, &E::_AC_MoveVeryFast},
      {&E::NormalSpeed, false, G::SIG_CANTER, &E::_AC_MoveFast},
      {&E::SlowSpeed, false, G::SIG_WALK, &E::_AC_MoveSlow},
      {&E::HitSpeed, true, G::SIG_HIT, &E::_AC_MoveHit},
      {nullptr, false, G::SIG_WALK, &E::_AC_MoveVerySlow},
  };
  PlayRow(RowFor(*this, v, kGround), true);
  Anim_State = 0;
}

// The first rules of the air and the water: a hit, the button held (up),
// a fast fall. True when one of them held.
bool CourseEntity::HitRiseOrFall(bool loop) {
  if (CurrentSpeed.x <= HitSpeed) {
    Dispatch(G::SIG_HIT);
    _PlayMove(_AC_MoveHit, loop);
  } else if (_MouseButtonDown) {
    Dispatch(G::SIG_JUMP_RISING);
    _PlayMove(_AC_JumpStart, loop);
  } else if (CurrentSpeed.y <= Anim_Speed_Limit_Falling) {
    Dispatch(G::SIG_FALLING);
    _PlayMove(_AC_JumpLand, loop);
  } else {
    return false;
  }
  return true;
}

// In the air the sounds are single strokes: the wing beats (OnPlayFlap) give
// the rhythm of the flight.
void CourseEntity::HandleAnimationsGameplayAir() {
  if (IdleAfterTheEnd()) return;
  if (HitRiseOrFall(false)) return;
  // Gaits without a sound of their own: the wing beats give the flight's.
  using E = CourseEntity;
  static constexpr SpeedRow kGaits[] = {
      {&E::HeadStartSpeed, false, G::SIG_DASH, nullptr}, {&E::DashSpeed, false, G::SIG_GALLOP, nullptr},
      {&E::FastSpeed, false, G::SIG_GALLOP, nullptr},     {&E::NormalSpeed, false, G::SIG_CANTER, nullptr},
      {nullptr, false, G::SIG_WALK, nullptr},
  };
  PlayRow(RowFor(*this, CurrentSpeed.x, kGaits), false);
}

void CourseEntity::OnPlayFlap() {
  using E = CourseEntity;
  static constexpr SpeedRow kBeats[] = {
      {&E::HeadStartSpeed, false, {}, &E::_AC_MoveHeadstart}, {&E::DashSpeed, false, {}, &E::_AC_MoveDash},
      {&E::FastSpeed, false, {}, &E::_AC_MoveVeryFast},       {&E::NormalSpeed, false, {}, &E::_AC_MoveFast},
      {&E::SlowSpeed, false, {}, &E::_AC_MoveSlow},           {&E::HitSpeed, true, {}, &E::_AC_MoveHit},
      {nullptr, false, {}, &E::_AC_MoveVerySlow},
  };
  PlayRow(RowFor(*this, CurrentSpeed.x, kBeats), false);
}

void CourseEntity::HandleAnimationsGameplayWater() {
  if (IdleAfterTheEnd()) return;
  if (HitRiseOrFall(true)) return;
  using E = CourseEntity;
  static constexpr SpeedRow kStrokes[] = {
      {&E::HeadStartSpeed, false, G::SIG_DASH, &E::_AC_MoveHeadstart},
      {&E::DashSpeed, false, G::SIG_GALLOP, &E::_AC_MoveDash},
      {&E::FastSpeed, false, G::SIG_GALLOP, &E::_AC_MoveVeryFast},
      {&E::NormalSpeed, false, G::SIG_CANTER, &E::_AC_MoveFast},
      {&E::SlowSpeed, false, G::SIG_WALK, &E::_AC_MoveSlow},
      {nullptr, false, G::SIG_WALK, &E::_AC_MoveVerySlow},
  };
  PlayRow(RowFor(*this, CurrentSpeed.x, kStrokes), true);
}

void CourseEntity::_PlayMove(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  engine::AudioSource* source = MoveSource.Get();
  if (!clip || !source) return;
  if (source->IsPlaying()) {
    const std::shared_ptr<engine::AudioClip>& playing = source->Clip();
    // A jump or landing sound is never cut off; a sound already playing
    // goes on without a restart.
    if (playing && (playing == _AC_JumpLand || playing == _AC_JumpStart || playing == clip)) return;
  }
  source->SetClip(clip);
  source->SetLoop(loop);
  source->Play();
  engine::Console::Log("Playing: " + clip->Name());
}
