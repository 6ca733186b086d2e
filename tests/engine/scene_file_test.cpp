// Compiled scene files load back into the tree they describe; damaged ones are reported and
// give an empty node.
#include <gtest/gtest.h>

#include "engine/particles.h"
#include "engine/scene_format.h"
#include "engine/scene_loader.h"
#include "engine/sprite.h"
#include "tests/support/scene_fixture.h"

using namespace eng;
using testing_support::SceneTest;

namespace {

class SceneFileTest : public SceneTest {};

TEST_F(SceneFileTest, EncodedDataDecodesToTheSame) {
  for (auto* name : {"menu", "girl", "clock"}) {
    auto data = parse(name);
    std::string error;
    // Encoder and decoder meet in memory here, so a value that one writes and the other reads
    // differently shows up as unequal data.
    auto back = scene::decode(scenec::encode(data), error);
    ASSERT_TRUE(back) << name << ": " << error;
    EXPECT_EQ(*back, data) << name;
  }
}

TEST_F(SceneFileTest, LoadsTheTreeWithKindsAndProperties) {
  // The menu refers to the girl's file, so both are compiled before the load, which is expected to
  // report no error.
  compile("girl");
  compile("menu");
  auto root = load_scene_file("menu.csb");
  EXPECT_EQ(root->name(), "Menu");
  EXPECT_EQ(root->size(), (Size{960, 640}));
  // Fatal on a mismatch, since the fifth child has no name and is taken by index further down.
  ASSERT_EQ(root->children().size(), 5u);

  auto* title = dynamic_cast<Sprite*>(root->child("Title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->image(), "title.png");
  EXPECT_EQ(title->size(), (Size{40, 20}));  // from the image
  EXPECT_EQ(title->anchor(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(title->position(), (Vec2{480, 500}));
  EXPECT_FLOAT_EQ(title->scale_x(), 1.5f);
  EXPECT_FLOAT_EQ(title->rotation(), 10);
  EXPECT_EQ(title->opacity(), 200);
  EXPECT_EQ(title->color(), (Color3{255, 200, 100}));
  EXPECT_EQ(title->z_order(), 2);
  EXPECT_FLOAT_EQ(title->global_z(), 1);

  auto* bar = dynamic_cast<LoadingBar*>(root->child("Loading"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->size(), (Size{300, 20}));
  EXPECT_EQ(bar->anchor(), (Vec2{0, 0.5f}));

  auto* heart = dynamic_cast<ParticleSystem*>(root->child("Heart"));
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->file(), "particles/heart.plist");
  EXPECT_FALSE(heart->visible());

  // The referenced file's nodes sit under "Girl", which takes that file's root size.
  Node* girl = root->child("Girl");
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->position(), (Vec2{200, 150}));
  EXPECT_EQ(girl->size(), (Size{120, 240}));
  EXPECT_TRUE(dynamic_cast<Sprite*>(girl->child("Body")));
  EXPECT_TRUE(girl->child("Arm"));

  Node* unnamed = root->children()[4].get();
  EXPECT_EQ(unnamed->name(), "");
  EXPECT_FLOAT_EQ(unnamed->scale_y(), 3);
  ASSERT_TRUE(unnamed->child("Deep"));
  EXPECT_EQ(unnamed->child("Deep")->z_order(), -1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneFileTest, AReferenceCycleIsReportedAndLeftEmpty) {
  compile("loop_a");
  compile("loop_b");
  // loop_a holds B, which brings in loop_b, whose Back refers to loop_a again. The second visit
  // stops there: Back exists but has no children, and the one error names the repeated file.
  auto root = load_scene_file("loop_a.csb");
  Node* b = root->child("B");
  ASSERT_TRUE(b && b->child("Inside"));
  Node* back = b->child("Back");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->children().empty());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("loop_a.csb"), std::string::npos) << errors()[0];
  EXPECT_NE(errors()[0].find("cycle"), std::string::npos) << errors()[0];
}

TEST_F(SceneFileTest, AMissingFileIsReportedAndGivesAnEmptyNode) {
  auto root = load_scene_file("nowhere.csb");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->children().empty());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("nowhere.csb"), std::string::npos);
}

// Where the sections of an encoded file begin: header, then (tag, length, body) each.
size_t section_body(const std::vector<uint8_t>& f, const char (&tag)[4]) {
  // Skips the header, with the magic at 0 and the version at 4. The first section's tag and length
  // follow, so no body starts before 16 and 0 is free to mean "not found".
  size_t at = 8;
  while (at + 8 <= f.size()) {
    // Little-endian. The top byte needs the cast because a uint8_t is promoted to int, where 0x80
    // shifted by 24 does not fit.
    uint32_t len = f[at + 4] | f[at + 5] << 8 | f[at + 6] << 16 | uint32_t(f[at + 7]) << 24;
    if (std::equal(tag, tag + 4, f.begin() + long(at))) return at + 8;
    // Steps over tag, length and body: a section at 8 with a body of 20 bytes puts the next one at
    // 36.
    at += 8 + len;
  }
  return 0;
}

// Overwrites four bytes in place, lowest first: 5000 is 0x1388 and becomes 88 13 00 00. The vector
// is not grown, so they must exist already.
void put_u32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST_F(SceneFileTest, DamagedFilesAreReportedWithoutACrash) {
  const auto good = compile("menu");
  const size_t strings = section_body(good, scene::kStringsTag);
  const size_t nodes = section_body(good, scene::kNodesTag);
  const size_t timeline = section_body(good, scene::kTimelineTag);
  // With a section missing its offset would be 0, and nodes - 8 would wrap to a huge index.
  ASSERT_TRUE(strings && nodes && timeline);
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  // n is captured by value because the damage runs in the loop below, after cut has returned.
  auto cut = [](size_t n) { return Damage([n](auto& f) { f.resize(n); }); };
  struct Case {
    const char* what;
    Damage damage;
    const char* expected;
  };
  // Offsets count from a section's body, with its length at -4 and its tag at -8, so strings - 3
  // leaves five of the eight section header bytes. The node section opens with the count, then
  // come records of 63 bytes with the parent at 0, the name index at 4 and the kind at 8. Hence
  // nodes + 12 is the first node's kind, and nodes + 4 + 63 the second node's parent, where 3
  // points forward. The length 0xfffffff0 would wrap if added to an offset in 32 bits.
  const Case cases[] = {
      {"empty", cut(0), "cut short in header"},
      {"inside the header", cut(6), "cut short in header"},
      {"inside a section header", cut(strings - 3), "cut short in section header"},
      {"inside the strings", cut(strings + 6), "beyond the end of the file"},
      {"inside the nodes", cut(nodes + 40), "beyond the end of the file"},
      {"inside the timeline", cut(timeline + 10), "beyond the end of the file"},
      {"one byte short", cut(good.size() - 1), "beyond the end of the file"},
      {"wrong magic", [](auto& f) { f[0] = 'X'; }, "wrong magic"},
      {"wrong version", [](auto& f) { f[4] = 9; }, "unsupported version 9"},
      {"string count too large", [&](auto& f) { put_u32(f, strings, 0x7fffffff); },
       "too large for its section"},
      {"node count too large", [&](auto& f) { put_u32(f, nodes, 1000); },
       "too large for its section"},
      {"section length past the end", [&](auto& f) { put_u32(f, nodes - 4, 0xfffffff0); },
       "beyond the end of the file"},
      {"name index out of range", [&](auto& f) { put_u32(f, nodes + 8, 5000); },
       "string index out of range"},
      {"parent after its child", [&](auto& f) { put_u32(f, nodes + 4 + 63, 3); },
       "bad parent index"},
      {"unknown node kind", [&](auto& f) { f[nodes + 12] = 42; }, "unknown node kind"},
      {"frame rate of zero", [&](auto& f) { put_u32(f, timeline, 0); }, "frame rate out of range"},
      {"track count too large", [&](auto& f) { put_u32(f, timeline + 4, 100000); },
       "too large for its section"},
      {"no node section", [&](auto& f) { f[nodes - 8] = 'X'; }, "no node section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh copy, so the offsets worked out above still hold.
    auto bytes = good;
    c.damage(bytes);
    write_scene("damaged.csb", bytes);
    // Exactly one error is expected per case, so those of the case before must go first.
    trace_.clear();
    auto root = load_scene_file("damaged.csb");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->children().empty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("scene file damaged.csb: "), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(c.expected), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find("at offset"), std::string::npos) << errors()[0];
  }
}

}  // namespace
