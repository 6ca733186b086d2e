/*
 * Checks a node's boxes and point conversions, the search by name, opacity and draw order. Trees
 * are built by hand: add() takes the child's unique_ptr and returns a plain pointer, which the
 * tests use while the parent lives. Only the missing-name case needs the engine fixture, to read
 * back the reported errors.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "tests/support/fixture.h"

using namespace eng;

namespace {

std::unique_ptr<Node> box(Size s, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
  auto n = std::make_unique<Node>();
  n->set_size(s);
  n->set_position(pos);
  n->set_anchor(anchor);
  return n;
}

TEST(Bounds, BoxesOfTransformedContent) {
  struct Case {
    const char* what;
    float sx, sy, rotation;
    Rect expected;
  };
  // With the centre as anchor the box turns about (100, 200): a quarter turn makes 20 by 40 into
  // 40 by 20, so its origin is (100 - 20, 200 - 10) = (80, 190). A flip gives the plain box again,
  // its size still positive.
  const Case cases[] = {
      {"plain", 1, 1, 0, {{90, 180}, {20, 40}}},
      {"scaled", 2, 0.5f, 0, {{80, 190}, {40, 20}}},
      {"quarter turn", 1, 1, 90, {{80, 190}, {40, 20}}},
      {"flipped", -1, 1, 0, {{90, 180}, {20, 40}}},
  };
  for (auto& c : cases) {
    auto n = box({20, 40}, {100, 200});
    n->set_scale(c.sx, c.sy);
    n->set_rotation(c.rotation);
    Rect r = n->bounds();
    EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.what;
    EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3) << c.what;
    EXPECT_NEAR(r.size.w, c.expected.size.w, 1e-3) << c.what;
    EXPECT_NEAR(r.size.h, c.expected.size.h, 1e-3) << c.what;
  }
}

TEST(Bounds, ScaleZeroAcceptsNothingNotEvenItsOwnPosition) {
  for (auto [sx, sy] : {std::pair{0.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}}) {
    auto n = box({20, 40}, {100, 200});
    n->set_scale(sx, sy);
    Rect r = n->bounds();
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.origin, (Vec2{100, 200}));
    EXPECT_FALSE(r.contains({100, 200}));
    // The other box spans -500 to 500 on both axes and so surrounds (100, 200), yet an empty box
    // meets nothing.
    EXPECT_FALSE(r.intersects(box({1000, 1000}, {0, 0})->bounds()));
  }
}

TEST(Bounds, LayerShrunkForTheBannerConvertsTouchesAndBoxes) {
  // A banner squeezes the layer towards the bottom edge: anchor (0, 0), scale y 0.86.
  Layer layer;
  layer.set_anchor({0, 0});
  layer.set_scale_y(0.86f);
  Node* child = layer.add(box({100, 100}, {480, 320}));
  Rect world = child->world_bounds();
  EXPECT_NEAR(world.origin.x, 430, 1e-3);
  // The child spans 270 to 370 in the layer, so its lower edge lands at 270 * 0.86 = 232.2.
  EXPECT_NEAR(world.origin.y, 270 * 0.86, 1e-3);
  EXPECT_NEAR(world.size.h, 86, 1e-3);
  Vec2 local = layer.to_local({480, 320 * 0.86f});
  EXPECT_NEAR(local.x, 480, 1e-3);
  EXPECT_NEAR(local.y, 320, 1e-3);
  // 600 * 0.86 - 250 = 266 in the world is about 309 in the layer, inside the child's 270 to 370.
  EXPECT_TRUE(child->bounds().contains(layer.to_local({480, 600 * 0.86f - 250})));
  // Back from the child's own space to design space.
  Vec2 corner = child->to_world_point({0, 0});
  EXPECT_NEAR(corner.y, 270 * 0.86, 1e-3);
}

TEST(Tree, LookupByNameBreadthFirst) {
  Node root;
  Node* a = root.add(std::make_unique<Node>());
  a->set_name("a");
  Node* deep = a->add(std::make_unique<Node>());
  deep->set_name("x");
  Node* b = root.add(std::make_unique<Node>());
  b->set_name("b");
  Node* shallow = b->add(std::make_unique<Node>());
  shallow->set_name("x");
  Node* deeper = deep->add(std::make_unique<Node>());
  deeper->set_name("y");
  EXPECT_EQ(root.child("a"), a);
  EXPECT_EQ(root.child("x"), nullptr);
  EXPECT_EQ(root.find("x"), deep);  // equally deep: the earlier child's wins
  EXPECT_EQ(root.find("y"), deeper);
  EXPECT_EQ(b->find("x"), shallow);
}

TEST(Tree, OpacityCascadesAndDrawOrderFollowsZ) {
  Node root;
  root.set_opacity(128);
  Node* c = root.add(std::make_unique<Node>(), 2);
  c->set_opacity(128);
  // 128 * 128 / 255 is about 64.25, kept as 64.
  EXPECT_EQ(c->displayed_opacity(), 64);
  Node* back = root.add(std::make_unique<Node>(), -1);
  Node* mid = root.add(std::make_unique<Node>(), 2);
  auto order = Director::draw_order(&root);
  ASSERT_EQ(order.size(), 4u);
  // A negative z draws before the parent itself; children of equal z keep the order they were
  // added in.
  EXPECT_EQ(order[0], back);
  EXPECT_EQ(order[1], &root);
  EXPECT_EQ(order[2], c);
  EXPECT_EQ(order[3], mid);
  // The global z outranks the local -1, moving the node from first to last.
  back->set_global_z(5);
  EXPECT_EQ(Director::draw_order(&root).back(), back);
}

class LookupTest : public testing_support::EngineTest {};

TEST_F(LookupTest, AMissingNodeIsReportedAndReplacedByAStandIn) {
  Node root;
  root.set_name("root");
  Node* s = root.lookup("nothing");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->visible());
  EXPECT_EQ(root.lookup("nothing"), s);  // reported once, then found
  auto errors = events("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].str("text").find("\"nothing\""), std::string::npos);
}

}  // namespace
