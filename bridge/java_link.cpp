#include "bridge/java_link.h"

#include <jansson.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "bridge/jvm.h"
#include "bridge/ndk_helper.h"
#include "engine/trace.h"

namespace bridge {
namespace {

std::mutex receiver_mutex;
std::shared_ptr<const JavaReceiver> receiver;

}  // namespace

void set_java_receiver(JavaReceiver r) {
  auto next = r ? std::make_shared<const JavaReceiver>(std::move(r)) : nullptr;
  std::lock_guard lock(receiver_mutex);
  receiver = std::move(next);
}

void deliver_to_java(const std::string& text) {
  if (send_through_jvm(text)) return;
  std::shared_ptr<const JavaReceiver> r;
  {
    std::lock_guard lock(receiver_mutex);
    r = receiver;
  }
  // Called outside the lock: the receiver may answer at once, and the answer may send again.
  if (r) (*r)(text);
}

void receive_from_java(std::string_view text) {
  eng::trace("receive", {{"text", std::string(text)}});
  json_error_t error;
  // A message is an object, so a text that is not an object or array is a parse error too.
  json_t* root = json_loadb(text.data(), text.size(), JSON_ALLOW_NUL, &error);
  if (!root) {
    std::fprintf(stderr, "error: on line %d: %s\n", error.line, error.text);
    eng::trace("error",
               {{"text", "error: on line " + std::to_string(error.line) + ": " + error.text}});
    return;
  }
  NDKHelper::HandleMessage(json_object_get(root, "calling_method_name"),
                           json_object_get(root, "calling_method_params"));
  json_decref(root);
}

}  // namespace bridge
