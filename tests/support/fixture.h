#pragma once
// A fresh engine per test, on its own temporary folders, with the trace collected in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/trace.h"

namespace testing_support {

struct Event {
  double t;
  std::string ev;
  std::map<std::string, eng::TraceValue> fields;
  std::string str(const std::string& k) const {
    auto it = fields.find(k);
    return it == fields.end() ? "" : std::get<std::string>(it->second);
  }
};

std::filesystem::path make_temp_dir();

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  eng::Engine& engine() { return *engine_; }
  eng::Director& director() { return engine_->director(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) director().step();
  }
  void seconds(double s) { steps(static_cast<int>(s * 30 + 0.5)); }
  std::vector<Event> events(const std::string& ev) const;
  // Asset root used by the engine; tests may write files into it.
  std::filesystem::path assets_;
  std::filesystem::path data_;
  std::vector<Event> trace_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testing_support
