#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "support/headless_harness.h"

using engine::GameObject;
using engine::Physics2D;
using engine::PolygonCollider2D;
using engine::Vector2;

namespace {

class PolygonCollider2DTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::SceneManager::ClearRegistrations(); }

  PolygonCollider2D* Polygon(std::vector<Vector2> points, engine::Vector3 position = {}, GameObject* parent = nullptr) {
    auto* o = GameObject::Create("Polygon", parent);
    o->GetTransform().SetLocalPosition(position);
    auto* c = o->AddComponent<PolygonCollider2D>();
    c->SetPoints(std::move(points));
    return c;
  }

  test::HeadlessHarness h;
};

// A house: a square with a roof, given in no particular order and with an
// inner point that the hull drops.
const std::vector<Vector2> kHouse{{0, 0}, {2, 2}, {2, 0}, {1, 3}, {0, 2}, {1, 1}};

TEST_F(PolygonCollider2DTest, PointQueriesFollowTheOutlineNotItsBox) {
  PolygonCollider2D* house = Polygon(kHouse, {10, 0, 0});
  EXPECT_EQ(house->Hull().size(), 5u) << "the inner point is not a corner";
  struct Case {
    Vector2 point;
    bool inside;
  } cases[] = {
      {{11, 1}, true},      // middle of the square
      {{11, 2.9f}, true},   // just under the roof's tip
      {{10.1f, 2.8f}, false},  // inside the bounds, beside the roof
      {{12.5f, 1}, false},  // beside the house
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Physics2D::OverlapPoint(c.point) == house, c.inside) << c.point.x << "," << c.point.y;
    // The taps of the recognisers: a 2D ray without a direction.
    EXPECT_EQ(Physics2D::Raycast(c.point, {0, 0}, 100).has_value(), c.inside) << c.point.x << "," << c.point.y;
  }
  const engine::Bounds2D bounds = house->GetBounds();
  EXPECT_NEAR(bounds.center.x, 11.f, 1e-5f);
  EXPECT_NEAR(bounds.extents.y, 1.5f, 1e-5f);
}

TEST_F(PolygonCollider2DTest, MirroredAndScaledParentsKeepTheShapeUsable) {
  GameObject* parent = GameObject::Create("Flipped");
  parent->GetTransform().SetLocalScale({-2, 1, 1});
  PolygonCollider2D* house = Polygon(kHouse, {}, parent);
  house->SetOffset({1, 0});
  // Offset 1 then mirrored and doubled: the square spans x -6 .. -2.
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 1}), house);
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 2.9f}), house);
  EXPECT_EQ(Physics2D::OverlapPoint({4, 1}), nullptr);
  EXPECT_NEAR(house->GetBounds().center.x, -4.f, 1e-5f);
}

TEST_F(PolygonCollider2DTest, LongAndFlatOutlinesStayQueryable) {
  // A circle of 16 corners is cut to eight spread around it: the centre and
  // every side still count.
  std::vector<Vector2> circle;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 8.f;
    circle.push_back({4 * std::cos(a), 4 * std::sin(a)});
  }
  engine::Console::Clear();
  PolygonCollider2D* round = Polygon(circle);
  EXPECT_EQ(round->Hull().size(), static_cast<size_t>(PolygonCollider2D::kMaxPoints));
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Warning, "cut to 8")) << "the cut is reported";
  for (Vector2 p : {Vector2{0, 0}, Vector2{3.5f, 0}, Vector2{-3.5f, 0}, Vector2{0, 3.5f}, Vector2{0, -3.5f}})
    EXPECT_EQ(Physics2D::OverlapPoint(p), round) << p.x << "," << p.y;

  // Points on one line have no area: a tiny square at the offset, no crash.
  engine::Destroy(round->GetGameObject());
  PolygonCollider2D* line = Polygon({{0, 0}, {1, 1}, {2, 2}}, {20, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), line);
  EXPECT_EQ(Physics2D::OverlapPoint({21, 1}), nullptr);
}

}  // namespace
