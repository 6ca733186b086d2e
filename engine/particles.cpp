/*
 * Simulates and draws particles from a loaded description. Each tick ages and moves the living
 * particles, drops the expired ones, then emits new ones from a fractional debt that carries over
 * between ticks. Drawing changes nothing: it blends size, colour and opacity from each particle's
 * age. Stopping ends only the emission, so ticks must go on for the remaining particles to move
 * and expire.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/timing.h"
#include "engine/trace.h"

namespace eng {
namespace {

// FNV-1a, spelled out because std::hash may differ between standard libraries and would change the
// seed.
uint32_t seed_of(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// Seeds from file_, as the parameter has been moved from; this relies on file_ being declared
// before random_.
ParticleSystem::ParticleSystem(std::string file) : file_(std::move(file)), random_(seed_of(file_)) {
  if (auto d = load_particle_description(file_)) {
    desc_ = std::move(*d);
    emitting_ = true;
  }
  if (!desc_.texture.empty()) texture_ = engine().textures().get(desc_.texture);
}

void ParticleSystem::restart() {
  trace("particle", {{"node", trace_name()}, {"op", std::string("restart")}});
  particles_.clear();
  elapsed_ = owed_ = 0;
  emitting_ = desc_.rate > 0;
}

void ParticleSystem::stop() {
  trace("particle", {{"node", trace_name()}, {"op", std::string("stop")}});
  emitting_ = false;
}

float ParticleSystem::uniform(const ParticleDescription::Spread& s) {
  // From the raw bits, so the sequence is the same with every standard library.
  float unit = float(random_() >> 8) / float(1u << 24);
  // With value 90 and spread 10, a unit of 0.75 gives 95.
  return s.value + s.spread * (2 * unit - 1);
}

void ParticleSystem::emit_one() {
  Particle p;
  p.pos = position() + Vec2{uniform({0, desc_.area.x}), uniform({0, desc_.area.y})};
  float rad = uniform(desc_.angle) * std::numbers::pi_v<float> / 180;
  float speed = uniform(desc_.speed);
  p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
  p.lifetime = std::max(uniform(desc_.lifetime), 0.0f);
  p.start_size = std::max(uniform(desc_.start_size), 0.0f);
  p.end_size = std::max(uniform(desc_.end_size), 0.0f);
  particles_.push_back(p);
}

void ParticleSystem::tick(double dt) {
  auto fdt = float(dt);
  for (auto& p : particles_) {
    p.age += fdt;
    p.velocity = p.velocity + desc_.gravity * fdt;
    p.pos = p.pos + p.velocity * fdt;
  }
  // Runs before emission, so even a particle with zero lifetime survives until the next tick.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  elapsed_ += dt;
  // At 30 a second and a dt of 1/60, each tick adds 0.5, so every second tick emits one.
  owed_ += desc_.rate * dt;
  while (owed_ >= 1 && particles_.size() < size_t(desc_.max)) {
    emit_one();
    owed_ -= 1;
  }
  owed_ = std::min(owed_, 1.0);  // a full system does not save up a flood for later
  // A negative duration never ends the emission.
  if (desc_.duration >= 0 && elapsed_ >= desc_.duration - kTimeTolerance) emitting_ = false;
}

void ParticleSystem::draw(Canvas& canvas) const {
  if (particles_.empty()) return;
  Affine space = parent() ? parent()->to_world() : Affine{};
  float opacity = displayed_opacity() / 255.0f;
  const auto &a = desc_.start_color, &b = desc_.end_color;
  for (auto& p : particles_) {
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    float size = mix(p.start_size, p.end_size, t);
    Color3 c{uint8_t(mix(a.r, b.r, t)), uint8_t(mix(a.g, b.g, t)), uint8_t(mix(a.b, b.b, t))};
    auto alpha = uint8_t(std::clamp(mix(a.a, b.a, t) * opacity, 0.0f, 255.0f));
    Rect box{{p.pos.x - size / 2, p.pos.y - size / 2}, {size, size}};
    if (texture_)
      canvas.draw_image(*texture_, space, box, {{0, 0}, {1, 1}}, c, alpha);
    else
      canvas.fill_rect(space, box, c, alpha);
  }
}

}  // namespace eng
