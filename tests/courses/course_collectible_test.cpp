/*
 * Rides course 101 and checks how pickups are taken, pulled by magnets, hover and spin, and how
 * weighted groups choose which of their variants to show. Each test loads the ride first, then
 * builds its own pickups around the creature's current position and steps the simulation. Ten
 * counters, one per collect signal, tell both that the right signal went out and that no other
 * did. Magnet timers are set on the controller directly, and group tests seed the shared random
 * generator, so outcomes do not depend on the track or on chance. Cases in a loop share one ride,
 * so each removes its pickup and resets what it changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course_ride_fixture.h"
#include "courses/course_collectible_entity.h"
#include "courses/course_collectible_group_entity.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/audio/sound_manager.h"

namespace {

using CM = CourseManager;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The ride of the first land course with the track's own pickups put away,
// an interface sound source to hear the pickups on, and pickups made here
// as the section templates make them: a holder with the pickup inside, on
// the pickup layer, with a kinematic body and a trigger.
class PickupTest : public test::RideTest {
 protected:
  // Must run before any other helper, since the creature, the sound sources and the counters are
  // only there afterwards. Obstacles are left out unless asked for, as a hit would disturb the
  // ride.
  void Load101(bool withObstacles = false) {
    Load(101, withObstacles);
    HideTrackPickups();
    // The flying power-ups would cross the cases' counts.
    if (GameObject* spawner = GameObject::Find("Powerups")) spawner->SetActive(false);
    // The ride scene's own interface sound slot.
    for (GameObject* o : GameObject::FindGameObjectsWithTag(SoundManager::TAG_INTERFACE))
      if (auto* source = o->GetComponent<engine::AudioSource>()) interfaceSources.push_back(source);
    for (std::string_view signal : kSignals) Count(signal, counters[Index(signal)]);
  }

  // The track keeps building ahead of the creature: called again before
  // each stretch of riding.
  void HideTrackPickups() {
    // Works on whole groups, so a pickup made directly by a test, which has no group above it,
    // stays active. Without a track container there is nothing to hide.
    if (GameObject* track = controller->Parallax01Container.Get())
      for (auto* group : track->GetComponentsInChildren<CourseCollectibleGroupEntity>())
        group->GetGameObject()->SetActive(false);
  }

  // Plain pointers into the scene. Destroying the holder takes the pickup inside with it, so
  // neither may be used after that.
  struct Made {
    GameObject* holder;
    CourseCollectibleEntity* pickup;
  };
  // The tag decides what the pickup counts as when taken. The position is local to the parent,
  // which equals the world position only when no parent is given.
  Made MakePickup(std::string_view tag, Vector2 at, bool hover = false, bool rotate = false,
                  GameObject* parent = nullptr) {
    auto* holder = GameObject::Create(std::string(tag) + "Holder", parent);
    holder->GetTransform().SetLocalPosition({at.x, at.y, 0.f});
    auto* o = GameObject::Create(std::string(tag), holder);
    o->SetTag(std::string(tag));
    o->SetLayer(engine::LayerMask::NameToLayer(CourseCollectibleEntity::LAYER));
    o->AddComponent<engine::SpriteRenderer>();
    o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* trigger = o->AddComponent<engine::CircleCollider2D>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.3f);
    // Created inactive, so its creation runs once all values are set.
    o->SetActive(false);
    auto* pickup = o->AddComponent<CourseCollectibleEntity>();
    // Each pickup gets a clip of its own, so Playing can tell its sound from that of an earlier
    // pickup with the same tag.
    pickup->ClipOnCollect = engine::AudioClip::Create(std::string(tag) + "Clip", 1000, 1, 1000);
    pickup->Hover = hover;
    pickup->Rotate = rotate;
    o->SetActive(true);
    return {holder, pickup};
  }

  Vector3 CreaturePosition() const { return player->GetTransform().Position(); }
  // A point `dx` ahead of the creature's middle, in its path.
  Vector2 Ahead(float dx) const { return {CreaturePosition().x + dx, CreaturePosition().y}; }
  // Gives the creature 240 steps to get 1.5 past the object, far enough that any contact on the
  // way has begun. False means it did not get there.
  bool Passed(const GameObject* o) {
    return StepUntil([&] { return CreaturePosition().x > o->GetTransform().Position().x + 1.5f; }, 240);
  }

  // The order here fixes which counter belongs to which signal, as Index gives the position in
  // this list.
  static constexpr std::string_view kSignals[] = {
      CM::SIG_COLLECT_STAR,
      CM::SIG_COLLECT_GEM,
      CM::SIG_COLLECT_COLLECTIBLE,
      CM::SIG_COLLECT_POWERUP_BOOST,
      CM::SIG_COLLECT_POWERUP_ARROW,
      CM::SIG_COLLECT_POWERUP_GEM_MAGNET,
      CM::SIG_COLLECT_POWERUP_STAR_MAGNET,
      CM::SIG_COLLECT_POWERUP_HEAD_START,
      CM::SIG_COLLECT_POWERUP_LIVE,
      CM::SIG_COLLECT_POWERUP_SPRING,
  };
  // Expects a signal from the list. For any other, the empty one included, the result is one past
  // the last counter and must not be used as an index.
  static std::size_t Index(std::string_view signal) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      if (kSignals[i] == signal) return i;
    return std::size(kSignals);
  }
  int Sent(std::string_view signal) const { return counters[Index(signal)].count; }
  // Comparing this sum before and after an event shows that no unexpected signal was sent, which a
  // single counter could not.
  int SentInAll() const {
    int sum = 0;
    for (const Counter& c : counters) sum += c.count;
    return sum;
  }

  Counter counters[std::size(kSignals)];
  std::vector<engine::AudioSource*> interfaceSources;
  // Both conditions are needed: a source can still hold a clip that it has finished playing.
  bool Playing(const std::shared_ptr<engine::AudioClip>& clip) const {
    for (const engine::AudioSource* source : interfaceSources)
      if (source->Clip() == clip && source->IsPlaying()) return true;
    return false;
  }
};

// Here vanishes covers three things checked together: the pickup counts as collected, its sprite
// is off and its collider is off.
struct KindCase {
  std::string_view tag;
  std::string_view signal;  // empty: none
  bool vanishes;
};

TEST_F(PickupTest, TheCreatureRunningIntoAPickupSendsItsKindsSignalPlaysItsSoundAndStarsGemsAndTheCollectibleVanish) {
  const KindCase cases[] = {
      {"Star", CM::SIG_COLLECT_STAR, true},
      {"Gem", CM::SIG_COLLECT_GEM, true},
      {"Collectible", CM::SIG_COLLECT_COLLECTIBLE, true},
      {"Powerup_Boost", CM::SIG_COLLECT_POWERUP_BOOST, false},
      {"Powerup_Arrow", CM::SIG_COLLECT_POWERUP_ARROW, false},
      {"Powerup_GemMagnet", CM::SIG_COLLECT_POWERUP_GEM_MAGNET, false},
      {"Powerup_StarMagnet", CM::SIG_COLLECT_POWERUP_STAR_MAGNET, false},
      {"Powerup_HeadStart", CM::SIG_COLLECT_POWERUP_HEAD_START, false},
      {"Powerup_Lives", CM::SIG_COLLECT_POWERUP_LIVE, false},
      {"Powerup_Spring", CM::SIG_COLLECT_POWERUP_SPRING, false},
      {"Untagged", "", false},
  };
  Load101();
  ASSERT_FALSE(interfaceSources.empty());
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    HideTrackPickups();
    // Counters run on through all the cases, so each case compares against the values from just
    // before its pickup was made.
    const int before = SentInAll();
    // The untagged row has no signal and so no counter to look up.
    const int beforeOfKind = c.signal.empty() ? 0 : Sent(c.signal);
    const Made m = MakePickup(c.tag, Ahead(2.f));
    bool heard = false;
    ASSERT_TRUE(StepUntil([&] {
      // The sound is sampled at every step, because it may be over by the time the creature is 1.5
      // past the holder.
      heard = heard || Playing(m.pickup->ClipOnCollect);
      return CreaturePosition().x > m.holder->GetTransform().Position().x + 1.5f;
    }, 240));
    EXPECT_TRUE(heard) << "the collect sound plays on the interface slot";
    if (c.signal.empty()) {
      EXPECT_EQ(SentInAll(), before);
    } else {
      EXPECT_EQ(Sent(c.signal), beforeOfKind + 1) << "once, though the creature stays on it for a while";
      EXPECT_EQ(SentInAll(), before + 1);
    }
    EXPECT_EQ(m.pickup->IsCollected(), c.vanishes);
    EXPECT_EQ(m.pickup->GetComponent<engine::SpriteRenderer>()->Enabled(), !c.vanishes);
    EXPECT_EQ(m.pickup->GetComponent<engine::Collider2D>()->Enabled(), !c.vanishes);
    engine::Destroy(m.holder);
  }
  // The table holds one star, one gem and one collectible, and all three were taken, so each total
  // is exactly one.
  EXPECT_EQ(controller->CollectedStars, 1.f);
  EXPECT_EQ(controller->CollectedGems, 1.f);
  EXPECT_EQ(controller->CollectedCollectibles, 1.f);
  EXPECT_FALSE(Logged("No eligible AudioSource")) << "every sound found a source";
}

// A hovering pickup has a dynamic body, which meets even a frozen (static)
// creature: a contact that begins while the ride stands still is real, and
// must not count.
TEST_F(PickupTest, AContactThatStartsWhileThePauseLastsDoesNotTakeThePickup) {
  Load101();
  // Five above the creature, the star is out of reach until the pause is in force. Only then is it
  // moved onto the creature.
  const Made m = MakePickup("Star", {CreaturePosition().x, CreaturePosition().y + 5.f}, /*hover=*/true);
  h.Step();
  signals->Dispatch(CM::SIG_PAUSE_RIDING);
  h.Step();
  ASSERT_TRUE(m.pickup->IsPaused());
  m.holder->GetTransform().SetPosition(CreaturePosition());
  // The hovering body may have drifted from its holder during the first steps. Zeroing its local
  // position puts it exactly on the creature.
  m.pickup->GetTransform().SetLocalPosition({0.f, 0.f, 0.f});
  h.Step(10);
  // Without this check the test would also pass if the two bodies had simply missed each other.
  ASSERT_TRUE(m.pickup->GetComponent<engine::Collider2D>()->IsTouching(*player->GetComponent<engine::Collider2D>()))
      << "the contact is real";
  EXPECT_FALSE(m.pickup->IsCollected());
  EXPECT_EQ(Sent(CM::SIG_COLLECT_STAR), 0);
  // Removed before the resume, so that this star, still lying on the creature, cannot add to the
  // count of the one made next.
  engine::Destroy(m.holder);
  signals->Dispatch(CM::SIG_RESUME_RIDING);
  h.Step();

  // The same star meeting the creature after the pause is taken.
  HideTrackPickups();
  const Made after = MakePickup("Star", Ahead(2.f), /*hover=*/true);
  ASSERT_TRUE(Passed(after.holder));
  EXPECT_TRUE(after.pickup->IsCollected());
  EXPECT_EQ(Sent(CM::SIG_COLLECT_STAR), 1);
}

TEST_F(PickupTest, AfterTheEndOfTheRideNothingIsTakenPulledOrSpun) {
  Load101();
  const Vector3 c = CreaturePosition();
  const Made touching = MakePickup("Star", {c.x, c.y + 5.f}, /*hover=*/true);
  // Offsets of 4 and 3 put this star and the gem below 5 away from the creature, clear of its
  // body.
  const Made near = MakePickup("Star", {c.x + 4.f, c.y + 3.f});
  const Made spinning = MakePickup("Gem", {c.x - 4.f, c.y + 3.f}, false, /*rotate=*/true);
  signals->Dispatch(CM::SIG_RIDING_FINISHED);
  h.Step();
  ASSERT_TRUE(touching.pickup->IsDead());
  touching.holder->GetTransform().SetPosition(CreaturePosition());
  touching.pickup->GetTransform().SetLocalPosition({0.f, 0.f, 0.f});
  // Set after the end of the ride, so the timer is running and only the end itself can hold the
  // pull back.
  controller->StarMagnetTimer = 10.f;
  h.Step(90);
  EXPECT_FALSE(touching.pickup->IsCollected());
  EXPECT_EQ(SentInAll(), 0);
  EXPECT_EQ(near.pickup->Rigidbody()->Velocity(), (Vector2{0.f, 0.f})) << "no magnet pull";
  EXPECT_EQ(spinning.pickup->GetTransform().LocalEulerAngles(), (Vector3{0.f, 0.f, 0.f}));
}

// The two magnets are timers in seconds left, where 0 means off. Both are given in every row, so a
// magnet of the wrong kind can be tested too.
struct MagnetCase {
  const char* name;
  std::string_view tag;
  float starMagnet, gemMagnet;
  float rangeFraction;  // distance from the creature as a fraction of MagnetRange
  bool pulled;
};

TEST_F(PickupTest, AMagnetPullsItsKindWithinRangeAtTwiceTheCoursesTopSpeed) {
  const MagnetCase cases[] = {
      {"star, star magnet", "Star", 5.f, 0.f, 0.9f, true},
      {"gem, gem magnet", "Gem", 0.f, 5.f, 0.9f, true},
      {"star, gem magnet only", "Star", 0.f, 5.f, 0.5f, false},
      {"gem, star magnet only", "Gem", 5.f, 0.f, 0.5f, false},
      {"star beyond the range", "Star", 5.f, 0.f, 1.1f, false},
      {"no magnet", "Star", 0.f, 0.f, 0.5f, false},
      {"power-up under both magnets", "Powerup_Boost", 5.f, 5.f, 0.5f, false},
  };
  Load101();
  const float topSpeed = cm->CurrentCourse()->MaximumSpeed;
  ASSERT_GT(topSpeed, 0.f);
  for (const MagnetCase& c : cases) {
    SCOPED_TRACE(c.name);
    HideTrackPickups();
    const float d = c.rangeFraction * controller->MagnetRange;
    // Ahead and above, off the creature's path.
    const Made m = MakePickup(c.tag, {CreaturePosition().x + d * 0.8f, CreaturePosition().y + d * 0.6f});
    controller->StarMagnetTimer = c.starMagnet;
    controller->GemMagnetTimer = c.gemMagnet;
    // The creature rides on during these steps, which is why the rows stay a tenth of the range
    // away from its edge instead of testing right on it.
    h.Step(3);
    const Vector2 v = m.pickup->Rigidbody()->Velocity();
    if (!c.pulled) {
      EXPECT_EQ(v, (Vector2{0.f, 0.f}));
    } else {
      EXPECT_NEAR(std::hypot(v.x, v.y), 2.f * topSpeed, 1e-3f);
      const Vector3 to = CreaturePosition() - m.pickup->GetTransform().Position();
      // The dot product divided by both lengths is the cosine of the angle between velocity and
      // direction. Above 0.99 means within about 8 degrees, which allows for the creature having
      // moved since the velocity was set.
      EXPECT_GT((v.x * to.x + v.y * to.y) / (std::hypot(v.x, v.y) * std::hypot(to.x, to.y)), 0.99f)
          << "straight at the creature";
      ASSERT_TRUE(StepUntil([&] { return m.pickup->IsCollected(); }, 120)) << "it reaches the creature";
    }
    // A timer left running would pull the pickup of the next case as well.
    controller->StarMagnetTimer = controller->GemMagnetTimer = 0.f;
    engine::Destroy(m.holder);
    h.Step();
  }
}

// A pull under way stops where it is when the pull ends: the ride pauses or
// ends, or the magnet runs out; the pickup must not fly on by itself.
TEST_F(PickupTest, AStarBeingPulledStandsStillOnceThePullStops) {
  // The end of the ride has to stay the last case, because no pull can start after it. A pause can
  // be undone, and a magnet can be set again.
  struct StopCase {
    const char* name;
    std::string_view signal;  // empty: the magnet runs out
  } cases[] = {{"pause", CM::SIG_PAUSE_RIDING}, {"magnet over", {}}, {"end of the ride", CM::SIG_RIDING_FINISHED}};
  Load101();
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    HideTrackPickups();
    const float d = 0.9f * controller->MagnetRange;
    const Made m = MakePickup("Star", {CreaturePosition().x + d * 0.8f, CreaturePosition().y + d * 0.6f});
    controller->StarMagnetTimer = 5.f;
    h.Step(3);
    // The star has to be moving first, or standing still later would prove nothing.
    ASSERT_NE(m.pickup->Rigidbody()->Velocity(), (Vector2{0.f, 0.f})) << "pulled";
    if (c.signal.empty())
      controller->StarMagnetTimer = 0.f;
    else
      signals->Dispatch(c.signal);
    // Three steps let the stop take effect before the resting place is noted. From there the
    // position must stay exactly the same for 30 more steps.
    h.Step(3);
    const Vector3 at = m.pickup->GetTransform().Position();
    h.Step(30);
    EXPECT_EQ(m.pickup->Rigidbody()->Velocity(), (Vector2{0.f, 0.f}));
    EXPECT_EQ(m.pickup->GetTransform().Position(), at);
    EXPECT_FALSE(m.pickup->IsCollected());
    if (c.signal == CM::SIG_PAUSE_RIDING) signals->Dispatch(CM::SIG_RESUME_RIDING);
    controller->StarMagnetTimer = 0.f;
    engine::Destroy(m.holder);
    h.Step();
  }
}

// Only the creature's layer reaches the pickups: a hovering (dynamic) star
// that overlaps the ground, an obstacle or another pickup stays.
TEST_F(PickupTest, OnlyTheCreatureTakesAPickup) {
  Load101(/*withObstacles=*/true);
  std::vector<GameObject*> obstacles = GameObject::FindGameObjectsWithTag("Obstacle");
  ASSERT_FALSE(obstacles.empty());
  GameObject* obstacle = obstacles.back();
  const Vector3 o = obstacle->GetTransform().Position();
  const Made onObstacle = MakePickup("Star", {o.x, o.y}, true);
  // With a radius of 0.3, a centre at y -0.2 leaves most of the gem below ground level, so it
  // overlaps the ground from the start.
  const Made inGround = MakePickup("Gem", {o.x + 3.f, -0.2f}, true);
  const Made first = MakePickup("Star", {o.x + 6.f, 3.f}, true);
  // Only 0.1 above the other star, while each has a radius of 0.3, so the two overlap.
  const Made second = MakePickup("Star", {o.x + 6.f, 3.1f}, true);
  h.Step(20);
  for (const Made* m : {&onObstacle, &inGround, &first, &second}) EXPECT_FALSE(m->pickup->IsCollected());
  EXPECT_EQ(SentInAll(), 0);
}

TEST_F(PickupTest, AHoveringPickupBobsAroundItsStartHeightAndNeverFalls) {
  Load101();
  const float startY = 3.f;
  const Made m = MakePickup("Collectible", {CreaturePosition().x + 3.f, startY}, /*hover=*/true);
  // MakePickup gave it a kinematic body. Hovering has turned it into a dynamic one, which gravity
  // pulls down.
  ASSERT_EQ(m.pickup->Rigidbody()->BodyType(), engine::RigidbodyType2D::Dynamic);
  // Mass times gravity is the pickup's own weight, so this force alone would just cancel the fall.
  EXPECT_FLOAT_EQ(m.pickup->UpForce(), m.pickup->Rigidbody()->Mass() * std::abs(engine::Physics2D::Gravity().y));
  // Both extremes begin at the start height, so low can only go down from there and high only up.
  float low = startY, high = startY;
  bool roseFirst = false;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    h.Step();
    const float y = m.pickup->GetTransform().Position().y;
    // Only the first ten frames count, so a later rise after a fall cannot pass for the first one.
    if (frame < 10 && y > startY) roseFirst = true;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_TRUE(roseFirst);
  EXPECT_FALSE(m.pickup->Direction()) << "the first rise is done";
  // The bobbing must be wide enough to be seen, more than 0.25 up, yet stay within 0.8 of the
  // start on both sides over all 600 frames.
  EXPECT_GT(high, startY + 0.25f);
  EXPECT_LT(low, startY) << "it falls back below its start and is pushed up again";
  EXPECT_GT(low, startY - 0.8f);
  EXPECT_LT(high, startY + 0.8f);
}

// The track moves back now and then to keep the numbers small; a hovering
// pickup on it is moved with it and keeps bobbing where it was put.
TEST_F(PickupTest, AHoveringPickupOnTheTrackKeepsItsPlaceThroughTheShiftsBack) {
  Load101();
  // A short offset makes the track shift back several times within the eight seconds of frames
  // ridden below.
  controller->Track().SetMovementResetOffset(10.f);
  GameObject* track = controller->Parallax01Container.Get();
  ASSERT_NE(track, nullptr);
  const float startY = 4.f;
  // The pickup becomes a child of the track, so its place has to be given in the track's
  // coordinates: 40 further along than the creature is now.
  const Vector3 local = track->GetTransform().InverseTransformPoint(CreaturePosition());
  const Made m = MakePickup("Collectible", {local.x + 40.f, startY}, /*hover=*/true, false, track);
  const float offsetX = m.holder->GetTransform().Position().x - CreaturePosition().x;
  int shifts = 0;
  float lastX = CreaturePosition().x;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    h.Step();
    // The creature rides forward, so a drop of more than 5 within one frame can only be a shift
    // back. Normal movement and small pushes stay below that.
    if (CreaturePosition().x < lastX - 5.f) ++shifts;
    lastX = CreaturePosition().x;
    const float y = m.pickup->GetTransform().Position().y;
    ASSERT_GT(y, startY - 0.8f) << "frame " << frame;
    ASSERT_LT(y, startY + 0.8f) << "frame " << frame;
    // Its place along the track, as seen from its holder.
    ASSERT_NEAR(m.pickup->GetTransform().LocalPosition().x, 0.f, 1e-3f) << "frame " << frame;
  }
  // More than one shift is required, so an error that builds up from shift to shift would have a
  // chance to show.
  EXPECT_GE(shifts, 2);
  EXPECT_LT(m.holder->GetTransform().Position().x - CreaturePosition().x, offsetX) << "the creature came closer";
}

TEST_F(PickupTest, TheSpinWaitsItsRandomDelayThenTurnsWithoutTheQuaternionsYEverReachingOne) {
  Load101();
  // Placed behind and above the creature, so it is not taken while it spins.
  const Made m = MakePickup("Star", {CreaturePosition().x - 3.f, 4.f}, false, /*rotate=*/true);
  const float delay = m.pickup->TimeDiff();
  ASSERT_GE(delay, 0.f);
  ASSERT_LE(delay, 1.f);
  // For a turn about the y axis, this component is the sine of half the angle: 0 at rest, about
  // 0.71 at 90 degrees and 1 at 180.
  auto y = [&] { return engine::Quaternion::Euler(m.pickup->GetTransform().LocalEulerAngles()).y; };
  float waited = 0.f;
  // Steps only while the next one still ends before the delay. For a delay of 0.12 it waits to
  // 0.05 and 0.10 and stops, as 0.15 would be too late. The two steps after the loop then reach
  // 0.20, past the delay.
  while (waited + 0.05f < delay) {
    h.Step(1, 0.05f);
    waited += 0.05f;
    ASSERT_EQ(y(), 0.f) << "still waiting after " << waited << " s";
  }
  h.Step(2, 0.05f);
  // Long frames: a step of 0.3 s would carry y past 1.
  float previous = y(), highest = previous;
  int wraps = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // Short and long frames take turns, so the wrap is met from different distances and not at one
    // regular spot.
    h.Step(1, frame % 2 ? 0.15f : 0.05f);
    const float now = y();
    ASSERT_LT(now, 1.f);
    ASSERT_GE(now, -1.f);
    // Between wraps y only rises, so any fall from one frame to the next counts as a wrap.
    if (now < previous) {
      ++wraps;
      EXPECT_LT(now, -0.5f) << "a wrap goes back to about -1";
    }
    highest = std::max(highest, now);
    previous = now;
  }
  EXPECT_GT(wraps, 1);
  // A y of 0.6 is a turn of about 74 degrees, so a spin that wrapped far too early would fail
  // here.
  EXPECT_GT(highest, 0.6f) << "it turns up towards edge-on before the wrap";
}

// ---- groups ----

class PickupGroupTest : public PickupTest {
 protected:
  // A group of the given variant weights, each variant one star holder (and
  // a collectible holder when asked), built inactive; Create seeds the
  // engine's random numbers and activates it, so its two draws are known.
  struct Group {
    GameObject* root;
    CourseCollectibleGroupEntity* entity;
    std::vector<GameObject*> stars;
    std::vector<GameObject*> collectibles;
  };
  // Variant i has its star at x 2i and its collectible at 2i + 1, so the pickups do not overlap.
  // Call Create afterwards, since the group is returned inactive and has not drawn yet.
  Group Build(const std::string& name, Vector2 at, std::vector<float> weights, float chance,
              bool withCollectible = false) {
    Group g;
    g.root = GameObject::Create(name);
    g.root->GetTransform().SetLocalPosition({at.x, at.y, 0.f});
    // Switched off before the component is added, so the group cannot draw before its chance and
    // variants are filled in.
    g.root->SetActive(false);
    g.entity = g.root->AddComponent<CourseCollectibleGroupEntity>();
    g.entity->Chance = chance;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      CourseCollectibleDataList list;
      list.Probability = weights[i];
      GameObject* star = MakePickup("Star", {static_cast<float>(i) * 2.f, 0.f}, false, false, g.root).holder;
      list.List.emplace_back(star);
      g.stars.push_back(star);
      if (withCollectible) {
        GameObject* prize = MakePickup("Collectible", {static_cast<float>(i) * 2.f + 1.f, 0.f}, false, false,
                                       g.root).holder;
        list.List.emplace_back(prize);
        g.collectibles.push_back(prize);
      }
      // The list is moved away here, so the holders are noted in g.stars and g.collectibles
      // beforehand for the checks.
      g.entity->Collectibles.push_back(std::move(list));
    }
    return g;
  }
  void Create(Group& g, std::uint32_t seed) {
    // Nothing may draw from the shared generator between seeding and activation, or the group
    // would no longer get the two numbers its seed was picked for.
    engine::Rand().Seed(seed);
    g.root->SetActive(true);
  }

  // The first seed whose two draws fall in the given windows.
  static std::uint32_t SeedFor(float rLow, float rHigh, float r2Low, float r2High) {
    // Tries seeds in turn, with both window ends included. This relies on a fresh Random giving
    // the same sequence as the shared generator seeded alike. A window of width 0.005 is met by
    // roughly one seed in 200, so the limit leaves ample room.
    for (std::uint32_t seed = 1; seed < 2000000; ++seed) {
      engine::Random random(seed);
      const float r = random.Value();
      const float r2 = random.Value();
      if (rLow <= r && r <= rHigh && r2Low <= r2 && r2 <= r2High) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
  }
  static std::vector<bool> Shown(const std::vector<GameObject*>& objects) {
    std::vector<bool> shown;
    // Looks at each object's own active flag, which is what the group switches, regardless of its
    // parents.
    for (const GameObject* o : objects) shown.push_back(o->ActiveSelf());
    return shown;
  }
};

// The first window is for the draw compared with the chance, the second for the draw that picks
// the variant. An empty shown means that no variant may appear.
struct DrawCase {
  const char* name;
  std::vector<float> weights;
  float chance;
  float rLow, rHigh, r2Low, r2High;
  std::optional<std::size_t> shown;
};

TEST_F(PickupGroupTest, TheChanceDecidesWhetherAndTheNormalisedWeightsWhichVariantShows) {
  // Weights 2 and 6 add up to 8, giving shares of 0.25 and 0.75. A second draw of up to 0.25 picks
  // variant 0 and anything above it variant 1. In the last row variant 0 has no share, so even
  // draws near 0 must pass on to variant 1.
  const DrawCase cases[] = {
      {"2:6, draw just at the first's share", {2.f, 6.f}, 1.f, 0.f, 1.f, 0.245f, 0.25f, 0},
      {"2:6, draw just past it", {2.f, 6.f}, 1.f, 0.f, 1.f, 0.2500001f, 0.26f, 1},
      {"2:6, the highest draws", {2.f, 6.f}, 1.f, 0.f, 1.f, 0.999f, 1.f, 1},
      {"chance 1 with the highest first draw", {2.f, 6.f}, 1.f, 0.999f, 1.f, 0.f, 0.2f, 0},
      {"chance 0", {1.f}, 0.f, 0.f, 1.f, 0.f, 1.f, std::nullopt},
      {"first draw above the chance", {1.f, 1.f}, 0.5f, 0.5001f, 1.f, 0.f, 1.f, std::nullopt},
      {"first draw at most the chance", {1.f, 1.f}, 0.5f, 0.f, 0.5f, 0.6f, 1.f, 1},
      {"a weight of 0 is never drawn", {0.f, 3.f, 0.f}, 1.f, 0.f, 1.f, 0.f, 0.01f, 1},
  };
  Load101();
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t seed = SeedFor(c.rLow, c.rHigh, c.r2Low, c.r2High);
    // Behind the creature and well above it, so no star is taken while the cases run.
    Group g = Build(c.name, {CreaturePosition().x - 10.f, 5.f}, c.weights, c.chance);
    Create(g, seed);
    EXPECT_EQ(g.entity->ShownVariant(), c.shown);
    // Compares all variants, so a second one left visible fails as surely as a wrong choice.
    std::vector<bool> expected(c.weights.size(), false);
    if (c.shown) expected[*c.shown] = true;
    EXPECT_EQ(Shown(g.stars), expected);
    engine::Destroy(g.root);
  }
  // The stored weights are the normalised ones.
  Group g = Build("normalised", {CreaturePosition().x - 10.f, 5.f}, {2.f, 6.f}, 1.f);
  // Any seed would do, as the division by the sum does not depend on the draws.
  Create(g, 1);
  EXPECT_FLOAT_EQ(g.entity->Collectibles[0].Probability, 0.25f);
  EXPECT_FLOAT_EQ(g.entity->Collectibles[1].Probability, 0.75f);
}

TEST_F(PickupGroupTest, AGroupWithoutVariantsOrWithWeightsSummingToZeroSaysSoAndShowsNothing) {
  struct Case {
    const char* name;
    std::vector<float> weights;
  };
  // The sums are 0 for no variants, 0 for two zero weights and -1 for 1 and -2. A chance of 1
  // rules out the first draw as the reason for showing nothing.
  const Case cases[] = {{"NoVariantsGroup", {}}, {"ZeroWeightsGroup", {0.f, 0.f}}, {"NegativeSumGroup", {1.f, -2.f}}};
  Load101();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the warning found below comes from this group and not from an
    // earlier message.
    engine::Console::Clear();
    Group g = Build(c.name, {CreaturePosition().x - 10.f, 5.f}, c.weights, 1.f);
    Create(g, 7);
    EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Warning, c.name));
    EXPECT_EQ(g.entity->ShownVariant(), std::nullopt);
    EXPECT_EQ(Shown(g.stars), std::vector<bool>(c.weights.size(), false));
    // Dividing by a sum of zero would leave infinite or undefined weights behind.
    for (const CourseCollectibleDataList& v : g.entity->Collectibles) EXPECT_TRUE(std::isfinite(v.Probability));
    engine::Destroy(g.root);
  }
}

TEST_F(PickupGroupTest, OnceTheRidesCollectibleIsTakenNoGroupShowsAnotherOne) {
  Load101();
  // One in the creature's path, one further on already on the track.
  Group taken = Build("Taken", Ahead(2.f), {1.f}, 1.f, /*withCollectible=*/true);
  Create(taken, 3);
  Group onTrack = Build("OnTrack", Ahead(12.f), {1.f}, 1.f, true);
  Create(onTrack, 3);
  ASSERT_EQ(Shown(taken.collectibles), std::vector<bool>{true});
  ASSERT_EQ(Shown(onTrack.collectibles), std::vector<bool>{true});

  ASSERT_TRUE(StepUntil([&] { return Sent(CM::SIG_COLLECT_COLLECTIBLE) > 0; }, 240));
  // One more step lets the groups react to the signal before their collectibles are read.
  h.Step();
  EXPECT_EQ(controller->CollectedCollectibles, 1.f);
  EXPECT_EQ(Shown(taken.collectibles), std::vector<bool>{false}) << "the one just taken too";
  EXPECT_EQ(Shown(onTrack.collectibles), std::vector<bool>{false});
  EXPECT_EQ(Shown(onTrack.stars), std::vector<bool>{true}) << "the rest of the variant stays";

  // Built after the collectible was taken, so this group has to find that out when it is created
  // and not from the signal.
  Group later = Build("Later", Ahead(20.f), {1.f, 1.f}, 1.f, true);
  Create(later, 3);
  ASSERT_TRUE(later.entity->ShownVariant());
  // With two equal weights either variant may come up, so the index is read from the group instead
  // of being assumed.
  const std::size_t shown = *later.entity->ShownVariant();
  EXPECT_TRUE(later.stars[shown]->ActiveSelf());
  EXPECT_FALSE(later.collectibles[shown]->ActiveSelf());
  EXPECT_EQ(Sent(CM::SIG_COLLECT_COLLECTIBLE), 1);
}

}  // namespace
