#pragma once
// The keyframe animations of a scene file, run on a node: each track animates the node of its
// name below that node (looked up once, when attached). A node may carry several timelines,
// also two of the same file. Stepped with its node at the file's frame rate; a clip changes
// only the tracks whose span of keys (first to last) meets its frames, so two timelines on
// disjoint parts of a tree do not fight.
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/scene_data.h"

namespace eng {

class Timeline : public Component {
 public:
  // Reads the timeline of scene file `file` and attaches it to `node`, which owns it. A
  // damaged file gives a timeline without animations (reported when one is asked for).
  static Timeline* attach(Node& node, const std::string& file);

  // Starts the animation `name` at its first frame; an unknown name is reported and nothing
  // changes. Played once, it stops on its last frame; looped, it wraps to its first.
  void play(const std::string& name, bool loop);
  // Ends the animation; the nodes keep what they show.
  void stop();
  void pause();
  // Goes on from the current frame: within the animation, or after stop() or hold() to the
  // last keyframe of the file.
  void resume();
  // Shows frame `frame` of every track and holds it there (stops what was playing).
  void hold(int frame);
  int frame() const;
  bool playing() const { return playing_; }
  const std::string& file() const { return file_; }

  void step(Node& owner, double dt) override;

 private:
  struct Target {
    const scene::Track* track;
    NodeRef node;
    uint32_t first_key, last_key;
  };
  Timeline(Node& node, std::string file, std::shared_ptr<const scene::SceneData> data);
  void show(double frame) const;
  void range_all();

  std::string file_, node_name_;
  std::shared_ptr<const scene::SceneData> data_;
  std::vector<Target> targets_;
  uint32_t first_ = 0, last_ = 0;  // the frames now played
  double frame_ = 0;
  bool playing_ = false, loop_ = false, in_clip_ = false;
};

}  // namespace eng
