// What the test fixture declares: engines on temporary folders, the trace in memory.
#include "tests/support/fixture.h"

#include <cstdlib>

#include "engine/files.h"

namespace testing_support {

std::filesystem::path make_temp_dir() {
  auto dir = eng::make_temp_folder("station-test-");
  // Without a folder no test can run, so the whole test program stops here.
  if (!dir) std::abort();
  return *dir;
}

EngineTest::EngineTest() : assets_(make_temp_dir()), data_(make_temp_dir()) {
  // Set before the engine is made, so events from its construction are collected too; with engine_
  // still null they get time 0.
  eng::set_trace_sink([this](std::string_view ev, std::initializer_list<eng::TraceField> f) {
    Event e{engine_ ? engine_->director().time() : 0, std::string(ev), {}};
    for (auto& x : f) e.fields[x.name] = x.value;
    trace_.push_back(std::move(e));
  });
  engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{assets_, data_, 1, nullptr});
}

EngineTest::~EngineTest() {
  // The engine goes while the sink is still set, so its last events reach trace_; the sink is
  // cleared next because it holds this.
  engine_.reset();
  eng::set_trace_sink(nullptr);
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(assets_, ec);
  std::filesystem::remove_all(data_, ec);
}

std::vector<Event> EngineTest::events(const std::string& ev) const {
  std::vector<Event> out;
  for (auto& e : trace_)
    if (e.ev == ev) out.push_back(e);
  return out;
}

}  // namespace testing_support
