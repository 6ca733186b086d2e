#pragma once
// An engine with the bridge's outgoing messages collected, and helpers to read what
// the handling did from the trace.
#include <string>
#include <vector>

#include "bridge/java_link.h"
#include "tests/support/fixture.h"

namespace testing_support {

class BridgeTest : public EngineTest {
 protected:
  BridgeTest() {
    bridge::set_java_receiver([this](const std::string& text) { sent_.push_back(text); });
  }
  ~BridgeTest() override { bridge::set_java_receiver(nullptr); }

  // The "key" events as "name=value", in order.
  std::vector<std::string> written_keys() const {
    std::vector<std::string> out;
    for (auto& e : events("key")) {
      const auto& v = e.fields.at("value");
      std::string value;
      if (auto* b = std::get_if<bool>(&v)) value = *b ? "true" : "false";
      if (auto* i = std::get_if<int64_t>(&v)) value = std::to_string(*i);
      if (auto* s = std::get_if<std::string>(&v)) value = '"' + *s + '"';
      out.push_back(e.str("key") + "=" + value);
    }
    return out;
  }
  std::vector<std::string> texts(const std::string& ev) const {
    std::vector<std::string> out;
    for (auto& e : events(ev)) out.push_back(e.str("text"));
    return out;
  }
  void forget() {
    trace_.clear();
    sent_.clear();
  }

  std::vector<std::string> sent_;
};

// A message text as the Java side writes it.
inline std::string answer(const std::string& name, const std::string& bundleid) {
  return R"({"calling_method_name":")" + name + R"(","calling_method_params":{"bundleid":")" +
         bundleid + R"("}})";
}

}  // namespace testing_support
