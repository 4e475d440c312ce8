/*
 * Drives the 2D physics world through a headless harness and checks which contact events come out,
 * how bodies move and what the spatial queries return; a last test does the same for rays against
 * 3D boxes. Tests build objects with the fixture's helpers, advance time in fixed steps, then
 * compare the shared event log as text. A recorder component on an object turns callbacks into log
 * lines, and taking the log empties it, so each comparison covers only what happened since the
 * previous one. Event order matters in these comparisons, while query tests mostly need no step at
 * all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "support/headless_harness.h"

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

// Writes every physics event it receives as
// "<receiver>: <kind> <own collider's object> / <other collider's object> (<other body's object>)".
class Recorder : public engine::Behaviour, public engine::CollisionHandler2D, public engine::TriggerHandler2D {
 public:
  // Not owned: points at the fixture's log and has to be set before the first event arrives,
  // because Write dereferences it unconditionally.
  std::vector<std::string>* log = nullptr;
  // Optional hook for reacting in the middle of event delivery; it runs for collision enters and
  // trigger enters alike, and not for exits.
  std::function<void(Recorder&, const Collision2D&)> onEnter;

  void OnCollisionEnter2D(const Collision2D& c) override { Write("enter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Write("exit", c); }
  void OnTriggerEnter2D(const Collision2D& c) override { Write("trigger enter", c); }
  void OnTriggerExit2D(const Collision2D& c) override { Write("trigger exit", c); }

 private:
  // A null object is written as "none", which is how an exit whose other side has been destroyed
  // can still be logged.
  void Write(const std::string& kind, const Collision2D& c) {
    auto name = [](const GameObject* o) { return o ? o->Name() : std::string("none"); };
    log->push_back(GetGameObject()->Name() + ": " + kind + " " + name(c.collider->GetGameObject()) + " / " +
                   name(c.otherCollider ? c.otherCollider->GetGameObject() : nullptr) + " (" + name(c.gameObject) +
                   ")");
    // The substring test matches both "enter" and "trigger enter". The hook runs after the line is
    // logged, so whatever it causes shows up later in the log than the event that caused it.
    if (kind.find("enter") != std::string::npos && onEnter) onEnter(*this, c);
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  // Scene registrations outlive a single test, so they are dropped here to keep a scene such as
  // "Drop" from reaching the next one.
  void TearDown() override { engine::SceneManager::ClearRegistrations(); }

  // Only objects passed through here write to the log, so a test chooses which receivers its
  // expected lists contain. The recorder is returned so that a test can install onEnter.
  Recorder* Record(GameObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // A static box: a collider without a body.
  GameObject* Box(const std::string& name, Vector3 position, Vector2 size, GameObject* parent = nullptr) {
    auto* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(position);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  // Adds no collider; callers attach one, or leave it to a child object. Rotation is frozen so
  // that a box stays upright and its resting height can be worked out from its half height.
  GameObject* Body(const std::string& name, Vector3 position, RigidbodyType2D type, GameObject* parent = nullptr) {
    auto* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(position);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetFreezeRotation(true);
    return o;
  }
  // Simulated time is n times kStep, so 50 steps make one second.
  void Steps(int n) { h.Step(n, kStep); }
  // Hands over the events since the last call and empties the log, so an enter that was already
  // checked can't turn up again in a later comparison.
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }

  test::HeadlessHarness h;
  std::vector<std::string> log;
};

TEST_F(Physics2DTest, FallingBodyLandsOnStaticBoxOnceAndLeavesWhenLifted) {
  Record(Box("Ground", {0, 0, 0}, {10, 1}));
  GameObject* ball = Body("Ball", {0, 3, 0}, RigidbodyType2D::Dynamic);
  ball->AddComponent<BoxCollider2D>();
  Record(ball);

  // The ball's bottom starts at 2.5 and the ground's top is at 0.5; 0.2 seconds is too short to
  // fall those two units.
  Steps(10);
  EXPECT_LT(ball->GetTransform().Position().y, 3.f) << "gravity pulls it down";
  EXPECT_TRUE(Take().empty()) << "still falling";

  Steps(100);
  // Resting on the ground's top (0.5) with its half height (0.5), within
  // the shapes' skin.
  EXPECT_NEAR(ball->GetTransform().Position().y, 1.f, 0.03f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->Velocity().y, 0.f, 0.01f);
  // One enter per side after two more seconds, although the ball rests there for many steps: a
  // lasting contact doesn't repeat its enter.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Ground: enter Ground / Ball (Ball)", "Ball: enter Ball / Ground (Ground)"}));

  ball->GetComponent<Rigidbody2D>()->SetPosition({0, 5});
  Steps(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Ground: exit Ground / Ball (Ball)", "Ball: exit Ball / Ground (Ground)"}));
  EXPECT_NEAR(ball->GetTransform().Position().y, 5.f, 0.01f) << "the transform follows the moved body";
}

TEST_F(Physics2DTest, TriggerOnChildReportsToColliderObjectAndBodyObject) {
  GameObject* gate = Box("Gate", {5, 0, 0}, {1, 1});
  GameObject* rider = Body("Rider", {0, 0, 0}, RigidbodyType2D::Dynamic);
  // Without gravity the rider stays exactly where the test puts it, so the overlaps depend on the
  // assigned positions alone.
  rider->GetComponent<Rigidbody2D>()->SetGravityScale(0.f);
  GameObject* sensor = GameObject::Create("Sensor", rider);
  sensor->GetTransform().SetLocalPosition({0, 1, 0});
  sensor->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  Record(sensor);
  Record(rider);
  Record(gate);

  Steps(1);
  EXPECT_TRUE(Take().empty());
  // The body's transform is moved by code: the body and its child sensor follow.
  rider->GetTransform().SetLocalPosition({5, -1, 0});
  // The sensor sits one unit above the rider, so a rider at (5, -1) brings it to (5, 0), right on
  // the gate.
  Steps(1);
  // The rider has no collider of its own, yet it hears the event as the owner of the body; its
  // line still names Sensor as the collider. The gate in turn sees Sensor as the other collider
  // and Rider as the other body.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gate: trigger enter Gate / Sensor (Rider)",
                                              "Sensor: trigger enter Sensor / Gate (Gate)",
                                              "Rider: trigger enter Sensor / Gate (Gate)"}));
  rider->GetTransform().SetLocalPosition({9, -1, 0});
  Steps(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Gate: trigger exit Gate / Sensor (Rider)",
                                              "Sensor: trigger exit Sensor / Gate (Gate)",
                                              "Rider: trigger exit Sensor / Gate (Gate)"}));
  EXPECT_EQ(sensor->GetComponent<Collider2D>()->AttachedRigidbody(), rider->GetComponent<Rigidbody2D>());
}

TEST_F(Physics2DTest, ColliderDisabledByAnEventGetsNoLaterEventOfThatBatch) {
  Record(Box("Left", {-0.5f, 0, 0}, {1, 1}));
  Record(Box("Right", {0.5f, 0, 0}, {1, 1}));
  GameObject* probe = Body("Probe", {0, 5, 0}, RigidbodyType2D::Dynamic);
  probe->GetComponent<Rigidbody2D>()->SetGravityScale(0.f);
  auto* own = probe->AddComponent<BoxCollider2D>();
  own->SetIsTrigger(true);
  Recorder* recorder = Record(probe);
  // Limits the switch-off to the first enter. The hook stays installed, so without this flag it
  // would disable the collider again when the overlaps begin anew at the end.
  bool disableOnce = true;
  recorder->onEnter = [&](Recorder&, const Collision2D& c) {
    if (disableOnce) c.collider->SetEnabled(false);
    disableOnce = false;
  };
  Steps(1);

  // Lands across both boxes at once: two begins in one batch.
  probe->GetTransform().SetLocalPosition({0, 0, 0});
  // The probe now spans x -0.5 to 0.5, while Left covers -1 to 0 and Right 0 to 1, so it overlaps
  // both.
  Steps(1);
  const auto events = Take();
  // An assertion that stops the test, since the lines below index three entries.
  ASSERT_EQ(events.size(), 3u) << ::testing::PrintToString(events);
  // Whichever box came first hears the enter and, once the probe's collider
  // is off, the exit; the probe hears one enter; the other box hears nothing.
  const std::string first = events[0].substr(0, events[0].find(':'));
  // The order of the two boxes is not fixed by the test, so the receiver's name is cut from the
  // text before the first colon and the expectations are built from it.
  const std::string second = first == "Left" ? "Right" : "Left";
  EXPECT_EQ(events[0], first + ": trigger enter " + first + " / Probe (Probe)");
  EXPECT_EQ(events[1], "Probe: trigger enter Probe / " + first + " (" + first + ")");
  EXPECT_EQ(events[2], first + ": trigger exit " + first + " / Probe (Probe)");
  for (const auto& e : events) EXPECT_EQ(e.find(second + ":"), std::string::npos) << e;

  Steps(3);
  EXPECT_TRUE(Take().empty());
  // Enabled again while overlapping: both begins come anew.
  own->SetEnabled(true);
  Steps(1);
  // Two overlaps with two receivers each give four lines.
  EXPECT_EQ(Take().size(), 4u);
}

TEST_F(Physics2DTest, DestroyedColliderEndsItsContactsForTheOtherSideOnly) {
  Record(Box("Pad", {0, 0, 0}, {4, 1}));
  GameObject* crate = Body("Crate", {0, 1, 0}, RigidbodyType2D::Dynamic);
  crate->AddComponent<BoxCollider2D>();
  Record(crate);
  // The crate starts with its bottom at 0.5, level with the pad's top, so the contact begins
  // within these steps and logs one enter per side.
  Steps(20);
  ASSERT_EQ(Take().size(), 2u);
  engine::Destroy(crate);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr) << "gone for queries at once";
  Steps(2);
  // The crate's recorder went with the crate, so only the pad reports, and both names of the other
  // side come out as "none".
  EXPECT_EQ(Take(), (std::vector<std::string>{"Pad: exit Pad / none (none)"}));
}

TEST_F(Physics2DTest, SwitchingBodyTypeKeepsOrDropsVelocity) {
  struct Case {
    RigidbodyType2D from, to;
    Vector2 expected;
  };
  const Case cases[] = {
      {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, {3, 1}},
      {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, {3, 1}},
      {RigidbodyType2D::Dynamic, RigidbodyType2D::Static, {0, 0}},
  };
  // With no gravity, the velocity set below is the only source of motion.
  Physics2D::SetGravity({0, 0});
  int i = 0;
  for (const Case& c : cases) {
    // Bodies start ten units apart, and each travels at most 3 * 7 * 0.02 = 0.42, so they never
    // meet.
    GameObject* o = Body("Body" + std::to_string(i), {i * 10.f, 0, 0}, c.from);
    o->AddComponent<BoxCollider2D>();
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({3, 1});
    Steps(2);
    rb->SetBodyType(c.to);
    EXPECT_EQ(rb->Velocity(), c.expected) << i;
    const float x = o->GetTransform().Position().x;
    Steps(5);
    // At 3 units per second, five steps cover 3 * 5 * 0.02 = 0.3; the static case expects no
    // movement.
    EXPECT_NEAR(o->GetTransform().Position().x - x, c.expected.x * 5 * kStep, 1e-3f) << i << ": it goes on moving";
    ++i;
  }
  // A static body that becomes dynamic again starts at rest.
  auto* parked = GameObject::Find("Body2")->GetComponent<Rigidbody2D>();
  // Body2 comes from the third case, which left it static with its velocity dropped.
  parked->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_EQ(parked->Velocity(), (Vector2{0, 0}));
}

TEST_F(Physics2DTest, ShiftingTheSceneBackKeepsEveryContact) {
  // As the ride does: the body and the track's container are moved back by
  // the same amount in one frame; the background is not.
  GameObject* track = GameObject::Create("Track");
  // The tiles lie edge to edge, four units wide. Ground1 spans x 2 to 6, so the rider at x 5, one
  // unit wide, stands on that tile alone.
  for (int i = 0; i < 5; ++i) Box("Ground" + std::to_string(i), {i * 4.f, 0, 0}, {4, 1}, track);
  // Placed where the rider starts. The rider only drops from 1.2 to about 1.0, so it keeps
  // overlapping the pickup once it has settled.
  GameObject* pickup = Box("Pickup", {5, 1.2f, 0}, {1, 1}, track);
  pickup->GetComponent<Collider2D>()->SetIsTrigger(true);
  Box("Backdrop", {100, 100, 0}, {1, 1});
  GameObject* player = GameObject::Create("PlayerContainer");
  GameObject* rider = Body("Rider", {5, 1.2f, 0}, RigidbodyType2D::Dynamic, player);
  rider->AddComponent<BoxCollider2D>();
  Record(rider);
  Steps(60);
  const auto settled = Take();
  ASSERT_EQ(settled.size(), 2u) << ::testing::PrintToString(settled);  // the ground and the pickup
  auto* riderCollider = rider->GetComponent<Collider2D>();
  auto* ground = GameObject::Find("Ground1")->GetComponent<Collider2D>();
  ASSERT_TRUE(riderCollider->IsTouching(*ground));
  const Vector3 before = rider->GetTransform().Position();

  for (int shift = 0; shift < 3; ++shift) {
    // Both containers move before the next step runs. A step in between would see the rider 80
    // units away from the track and end its contacts.
    for (GameObject* o : {track, player}) {
      Vector3 p = o->GetTransform().LocalPosition();
      p.x -= 80.f;
      o->GetTransform().SetLocalPosition(p);
    }
    Steps(5);
  }
  EXPECT_TRUE(Take().empty()) << "no contact ended or began";
  EXPECT_TRUE(riderCollider->IsTouching(*ground));
  EXPECT_TRUE(riderCollider->IsTouching(*pickup->GetComponent<Collider2D>()));
  EXPECT_NEAR(rider->GetTransform().Position().x, before.x - 240.f, 0.01f);
  EXPECT_NEAR(rider->GetTransform().Position().y, before.y, 0.01f);
  // After three shifts of 80, Ground1 spans x -238 to -234, and the point at -235 lies inside it.
  EXPECT_EQ(Physics2D::OverlapPoint({5 - 240.f, 0}), ground) << "queries see the shifted track";
}

TEST_F(Physics2DTest, RaycastAllKeepsToTheLayerMask) {
  engine::LayerMask::SetLayerName(8, "Ground");
  const int groundLayer = engine::LayerMask::NameToLayer("Ground");
  ASSERT_EQ(groundLayer, 8);
  Box("Near", {2, 0, 0}, {1, 1});
  Box("Middle", {4, 0, 0}, {1, 1})->SetLayer(groundLayer);
  Box("Far", {6, 0, 0}, {1, 1})->SetLayer(groundLayer);
  GameObject* zone = Box("Zone", {8, 0, 0}, {1, 1});
  zone->SetLayer(groundLayer);
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);

  auto names = [](const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    // Keeps three characters of the printed distance, so 3.500000 becomes "3.5". This cuts rather
    // than rounds, and it suits distances below 10 only.
    for (const auto& hit : hits) out.push_back(hit.collider->GetGameObject()->Name() + "@" + std::to_string(hit.distance).substr(0, 3));
    return out;
  };
  struct Case {
    const char* what;
    Vector2 origin, direction;
    float distance;
    std::uint32_t mask;
    std::vector<std::string> expected;
  };
  const std::uint32_t ground = engine::LayerMask::GetMask({"Ground"});
  const std::uint32_t everything = engine::LayerMask::kEverything;
  // The boxes are one unit wide, so their near faces lie at x 1.5, 3.5, 5.5 and 7.5. From inside
  // Middle at x 4, Far is 5.5 - 4 = 1.5 away; going backwards from x 7, Far's right face at 6.5
  // gives 0.5. The direction {2, 0} yields the same distances as {1, 0}, so its length doesn't
  // scale them.
  const std::vector<Case> cases = {
      {"ground layer only", {0, 0}, {1, 0}, 100, ground, {"Middle@3.5", "Far@5.5", "Zone@7.5"}},
      {"default layer only", {0, 0}, {1, 0}, 100, engine::LayerMask::GetMask({"Default"}), {"Near@1.5"}},
      {"both, nearest first", {0, 0}, {2, 0}, 100, everything, {"Near@1.5", "Middle@3.5", "Far@5.5", "Zone@7.5"}},
      {"cut short by distance", {0, 0}, {1, 0}, 4, everything, {"Near@1.5", "Middle@3.5"}},
      {"origin inside counts at 0", {4, 0}, {1, 0}, 100, ground, {"Middle@0.0", "Far@1.5", "Zone@3.5"}},
      {"zero direction tests the origin", {6, 0}, {0, 0}, 100, everything, {"Far@0.0"}},
      {"backwards", {7, 0}, {-1, 0}, 100, ground, {"Far@0.5", "Middle@2.5"}},
      {"missing everything", {0, 5}, {1, 0}, 100, everything, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names(Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask)), c.expected) << c.what;

  // Zone is the only trigger, so it alone drops out of the result. The setting is then put back to
  // the value the table above relied on.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 100, ground)), (std::vector<std::string>{"Middle@3.5", "Far@5.5"}));
  Physics2D::SetQueriesHitTriggers(true);
  auto first = Physics2D::Raycast({0, 0}, {1, 0}, 100, ground);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->collider->GetGameObject()->Name(), "Middle");
  EXPECT_NEAR(first->point.x, 3.5f, 1e-4f);
  // The normal points back towards the ray's origin, out of the face that was hit.
  EXPECT_NEAR(first->normal.x, -1.f, 1e-4f);
}

TEST_F(Physics2DTest, QueriesSeeDisabledAndDestroyedCollidersGoneAtOnce) {
  GameObject* a = Box("A", {0, 0, 0}, {1, 1});
  GameObject* b = Box("B", {3, 0, 0}, {1, 1});
  auto* circle = GameObject::Create("C");
  circle->GetTransform().SetLocalPosition({6, 0, 0});
  circle->AddComponent<engine::CircleCollider2D>()->SetRadius(1.f);
  EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 0}), circle->GetComponent<Collider2D>());
  // The query box is given by its full size: centred on 1.5 and four wide, it spans x -0.5 to 3.5.
  // That covers A and B and stops short of the circle, which begins at 5.
  EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {4, 0.5f}, 0).size(), 2u);

  a->GetComponent<Collider2D>()->SetEnabled(false);
  engine::Destroy(b);
  // No step has run since the changes, so queries must reflect them without waiting for the
  // simulation.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
  EXPECT_TRUE(Physics2D::OverlapBoxAll({1.5f, 0}, {4, 0.5f}, 0).empty());
  a->GetComponent<Collider2D>()->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a->GetComponent<Collider2D>());
}

TEST_F(Physics2DTest, IgnoredPairsAndLayerMatrixLetBodiesFallThrough) {
  GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1});
  GameObject* ghost = Body("Ghost", {-2, 2, 0}, RigidbodyType2D::Dynamic);
  ghost->AddComponent<BoxCollider2D>();
  GameObject* stone = Body("Stone", {2, 2, 0}, RigidbodyType2D::Dynamic);
  stone->AddComponent<BoxCollider2D>();
  stone->SetLayer(9);
  // Two separate ways to let a body through: Ghost is exempted as a single collider pair, Stone
  // through its layer 9 against the floor's layer 0.
  Physics2D::IgnoreCollision(ghost->GetComponent<Collider2D>(), floor->GetComponent<Collider2D>());
  Physics2D::IgnoreLayerCollision(9, 0);
  // Asked with the arguments swapped, as is the layer check below, because the order of a pair
  // must not matter.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor->GetComponent<Collider2D>(), ghost->GetComponent<Collider2D>()));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 9));
  Steps(60);
  EXPECT_LT(ghost->GetTransform().Position().y, -2.f);
  EXPECT_LT(stone->GetTransform().Position().y, -2.f);

  // Allowed again: a body resting on the floor once more touches it.
  Physics2D::IgnoreLayerCollision(9, 0, false);
  stone->GetComponent<Rigidbody2D>()->SetPosition({2, 1.5f});
  // The stone is still carrying the speed of its long fall; clearing it lets it drop the last half
  // unit onto the floor from rest.
  stone->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  Steps(30);
  EXPECT_NEAR(stone->GetTransform().Position().y, 1.f, 0.03f);
}

TEST_F(Physics2DTest, GravityIsKeptAcrossSceneLoadsAndEachLoadStartsAnEmptyWorld) {
  // The builder runs on each load, so every load places a fresh crate at height 10.
  engine::SceneManager::RegisterScene("Drop", [] {
    auto* o = GameObject::Create("Crate");
    o->GetTransform().SetLocalPosition({0, 10, 0});
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
  });
  Physics2D::SetGravity({0, -2});
  ASSERT_TRUE(engine::SceneManager::LoadScene("Drop"));
  Steps(50);  // one second: falls g t^2 / 2 = 1
  // The tolerance leaves room for stepwise integration: adding speed before moving in each of the
  // 50 steps would give a fall of 1.02 rather than 1.
  EXPECT_NEAR(GameObject::Find("Crate")->GetTransform().Position().y, 9.f, 0.05f);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Drop"));
  EXPECT_EQ(Physics2D::Gravity(), (Vector2{0, -2}));
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 10}).size(), 1u) << "only the new scene's crate";
}

TEST_F(Physics2DTest, BoxColliderRaycastFromTheCameraHitsTheNearestBox) {
  auto* front = GameObject::Create("Front");
  front->GetTransform().SetLocalPosition({1, 1, 0});
  front->AddComponent<engine::BoxCollider>();
  auto* back = GameObject::Create("Back");
  back->GetTransform().SetLocalPosition({1, 1, 5});
  // Scaled to three units wide, this box spans x -0.5 to 2.5 while the front one spans 0.5 to 1.5.
  // The ray at x 2.2 therefore meets only this one.
  back->GetTransform().SetLocalScale({3, 3, 1});
  back->AddComponent<engine::BoxCollider>();

  auto hit = engine::Physics::Raycast({1.2f, 0.8f, -10}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetGameObject(), front);
  // The front box's near face is at z -0.5, which is 9.5 from the origin at -10. The same figure
  // explains why a ray of length 5 finds nothing.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  EXPECT_EQ(engine::Physics::RaycastAll({2.2f, 1, -10}, {0, 0, 1}, 100).size(), 1u) << "only the wider box there";
  EXPECT_FALSE(engine::Physics::Raycast({1, 1, -10}, {0, 0, 1}, 5).has_value()) << "too short";
  EXPECT_FALSE(engine::Physics::Raycast({1, 1, -10}, {0, 0, 0}, 100).has_value()) << "no direction";
  front->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(engine::Physics::Raycast({1, 1, -10}, {0, 0, 1}, 100)->collider->GetGameObject(), back);
}

}  // namespace
