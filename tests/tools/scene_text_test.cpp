// The text form of scene files: what it accepts and the line it names when it does not.
#include "tools/scene_text.h"

#include <gtest/gtest.h>

using namespace eng::scene;

namespace {

// Scene text is parsed from strings in memory under the made-up name "t.scene", which is the name
// the error messages must carry. Sources that should parse go through one helper that reports the
// parser's error and hands back the data, and the tests then look at the nodes, tracks and keys.
// Sources that should fail sit in a table, each beside the message expected for it.
SceneData parse_ok(const std::string& text) {
  std::string error;
  auto data = scenec::parse(text, "t.scene", error);
  EXPECT_TRUE(data) << error;
  // A failed parse is already reported above; the empty scene lets the caller go on, so callers
  // check sizes with ASSERT before they index.
  return data ? *data : SceneData{};
}

TEST(SceneText, IndentationMakesTheTree) {
  auto d = parse_ok(
      "node R\n"
      "  node A\n"
      "    node A1\n"
      "      node A11\n"
      "  node B   # back to the root's children\n"
      "\n"
      "    node B1\n");
  ASSERT_EQ(d.nodes.size(), 6u);
  std::vector<int> parents;
  for (auto& n : d.nodes) parents.push_back(n.parent);
  // Each number is the parent's index in file order, -1 for the root. B is node 4 and returns to
  // parent 0; B1 is node 5 and gets parent 4, the blank line between them changing nothing.
  EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, 2, 0, 4}));
}

TEST(SceneText, KeysWithEasingsAndDefaults) {
  auto d = parse_ok(
      "node R\n"
      "  sprite S image=a.png scale=2\n"
      "track S scale 0:1 10:2,3~ease 20:1~step 30:1~linear\n"
      "track S visible 0:yes 5:no\n"
      "track S color 0:255,0,0\n"
      "track S image 0:a.png 4:b.png\n");
  // The source sets neither a frame rate nor an anchor, so this and the next check pin the
  // defaults.
  EXPECT_EQ(d.fps, 30);
  EXPECT_EQ(d.nodes[1].anchor, (eng::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(d.nodes[1].scale_y, 2);
  ASSERT_EQ(d.tracks.size(), 4u);
  const auto& k = d.tracks[0].keys;
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[1].frame, 10u);
  EXPECT_EQ(k[1].v[1], 3);
  EXPECT_EQ(k[1].ease, Ease::InOut);
  EXPECT_EQ(k[2].ease, Ease::Step);
  EXPECT_EQ(k[2].v[1], 1);  // one number is both
  EXPECT_EQ(d.tracks[1].keys[1].v[0], 0);
  EXPECT_EQ(d.tracks[2].keys[0].v[1], 0);
  EXPECT_EQ(d.tracks[3].keys[1].image, "b.png");
}

TEST(SceneText, ErrorsNameTheSourceAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "t.scene: no nodes"},
      {"node R\nnode S\n", "t.scene:2: a second root node"},
      {"  node R\n", "t.scene:1: the root node is not indented"},
      {"node R\n\tnode S\n", "t.scene:2: indent with spaces"},
      {"node R\n  blob S\n", "t.scene:2: unknown line 'blob'"},
      {"node R\n  sprite S\n", "t.scene:2: a sprite needs image=..."},
      {"node R\n  ref S image=x\n", "t.scene:2: unknown key 'image' for a ref"},
      {"node R pos=1\n", "t.scene:1: position needs 2 numbers"},
      {"node R opacity=300\n", "t.scene:1: opacity 300 out of range 0..255"},
      {"node R color=1,2\n", "t.scene:1: a colour needs 3 numbers"},
      {"node R visible=maybe\n", "t.scene:1: bad visibility 'maybe'"},
      {"node R rot=ten\n", "t.scene:1: bad rotation 'ten'"},
      {"node R\nfps 0\n", "t.scene:2: frame rate out of range"},
      {"node R\n  fps 30\n", "t.scene:2: 'fps' lines are not indented"},
      {"node R\nanim A 10 5\n", "t.scene:2: animation \"A\" ends before it starts"},
      {"node R\nanim A 0 5\nanim A 6 9\n", "t.scene:3: a second animation \"A\""},
      {"node R\ntrack R pos 0:1,1 0:2,2\n", "t.scene:2: key frames must rise"},
      {"node R\ntrack R spin 0:1\n", "t.scene:2: unknown property 'spin'"},
      {"node R\ntrack R pos 0\n", "t.scene:2: a key is FRAME:VALUE"},
      {"node R\ntrack R rot 0:1~bounce\n", "t.scene:2: unknown easing 'bounce'"},
      {"node R\ntrack R rot 0:1\ntrack R rot 5:1\n", "t.scene:3: a second rot track"},
      {"node R\n\ntrack Ghost rot 0:1\n", "t.scene:3: track for node \"Ghost\""},
      // Past 32 bits: the same line on a processor whose long has 32 bits.
      {"node R\ntrack R rot 2147483648:1\n",
       "t.scene:2: frame 2147483648 out of range 0..2147483647"},
      {"node R\nanim A 0 4294967296\n",
       "t.scene:2: last frame 4294967296 out of range 0..2147483647"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(scenec::parse(c.text, "t.scene", error)) << c.text;
    // rfind from position 0 can match only at the start, so the table may leave off the tail of a
    // long message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\ngot: " << error;
  }
}

}  // namespace
