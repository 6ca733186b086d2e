#pragma once
// A particle system: emits from its position into its parent's space, so a moving emitter
// leaves a trail. It starts emitting when made; a burst (a description with a duration) ends
// by itself. Its random source is its own, seeded from the description's name, so runs repeat
// and the game's own random choices are left alone.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particle_description.h"

namespace eng {

class Image;

class ParticleSystem : public Node {
 public:
  // Inert: emits nothing (a stand-in).
  ParticleSystem() = default;
  explicit ParticleSystem(std::string file);

  // Drops the living particles and emits from the beginning.
  void restart();
  // Emits no more; the living particles fade out.
  void stop();
  bool emitting() const { return emitting_; }
  size_t particle_count() const { return particles_.size(); }
  const std::string& file() const { return file_; }

  void tick(double dt) override;
  void draw(Canvas& canvas) const override;

 private:
  struct Particle {
    Vec2 pos, velocity;
    float age = 0, lifetime = 1, start_size = 0, end_size = 0;
  };
  void emit_one();
  float uniform(const ParticleDescription::Spread& s);
  const std::string& trace_name() const { return name().empty() ? file_ : name(); }

  std::string file_;
  ParticleDescription desc_;
  std::shared_ptr<const Image> texture_;  // null: squares
  bool emitting_ = false;
  double elapsed_ = 0, owed_ = 0;
  std::vector<Particle> particles_;
  std::mt19937 random_;
};

}  // namespace eng
