/*
 * Turns answers from the Java side into stored keys, and native parameter values into JSON text
 * for the way out. HandleMessage picks a handler by name, reads "bundleid" as an integer and
 * writes through the running engine's store. Outgoing values pass through GetJsonFromObject and
 * SendMessageWithParams to deliver_to_java. A banner answer uses both directions, as it is
 * followed by "hideAd".
 */
#include "bridge/ndk_helper.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "bridge/java_link.h"
#include "bridge/leading_int.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "keys/keys.h"

namespace bridge {
namespace {

// The view borrows the bytes of the JSON value, so it must not outlive it. The explicit length
// keeps zero characters inside the text.
std::string_view text_of(json_t* string) {
  return {json_string_value(string), json_string_length(string)};
}

// The integer in the answer's "bundleid", or nothing when there is none. The Java side
// sends it as a JSON string; any other JSON value is a broken answer.
std::optional<int> bundle_number(std::string_view message, json_t* params) {
  // jansson returns null here for null or non-object params too, so an answer without parameters
  // ends as quietly as one without the key.
  json_t* id = json_object_get(params, "bundleid");
  if (!id) return std::nullopt;
  if (!json_is_string(id)) {
    eng::report_error("message \"" + std::string(message) +
                      "\" from the Java side: \"bundleid\" is not a JSON string; ignored");
    return std::nullopt;
  }
  return leading_int(text_of(id));
}

// Writes the keys of an answer, which may come from another thread at any moment of the
// library's life, the engine's teardown included. False when no game runs to take them.
bool write_keys(const std::function<void(eng::Store&)>& write) {
  if (eng::Engine::with_current([&](eng::Engine& e) { write(e.store()); })) return true;
  eng::report_error("message from the Java side while no game is running; dropped");
  return false;
}

// Codes 0 and 5 switch the loaded flag on and off, and a code in the table marks its own video as
// viewed: 12 sets video12Viewed. Any other code writes nothing.
void rewarded_video_answer(int code) {
  static constexpr std::pair<int, const char*> kWatched[] = {
      {10, keys::video10Viewed}, {11, keys::video11Viewed}, {12, keys::video12Viewed},
      {13, keys::video13Viewed}, {20, keys::video20Viewed}, {21, keys::video21Viewed},
      {22, keys::video22Viewed}, {23, keys::video23Viewed}, {30, keys::video30Viewed},
      {31, keys::video31Viewed}, {32, keys::video32Viewed}, {33, keys::video33Viewed},
  };
  write_keys([code](eng::Store& store) {
    if (code == 0) store.set_bool(keys::unityAdLoaded, true);
    if (code == 5) store.set_bool(keys::unityAdLoaded, false);
    for (auto& [watched, key] : kWatched) {
      if (code == watched) store.set_bool(key, true);
    }
  });
}

void banner_answer(int height) {
  bool written = write_keys([height](eng::Store& store) {
    store.set_int(keys::adData, height);
    store.set_bool(keys::scaleY, true);
  });
  // The banner stays hidden until a scene has made room for it.
  if (written) SendMessageWithParams("hideAd");
}

json_t* json_text(const std::string& text) {
  json_t* j = json_stringn(text.data(), text.size());
  if (!j) eng::report_error("message to the Java side: a parameter text is not UTF-8; left out");
  return j;
}

}  // namespace

void NDKHelper::HandleMessage(json_t* name, json_t* params) {
  if (!name) return;
  if (!json_is_string(name)) {
    eng::report_error("message from the Java side: \"calling_method_name\" is not a string");
    return;
  }
  std::string_view n = text_of(name);
  // A name that matches neither branch is ignored without a report.
  if (n == "returnFromUnity") {
    if (auto code = bundle_number(n, params)) rewarded_video_answer(*code);
  } else if (n == "returnFromBanner") {
    if (auto height = bundle_number(n, params)) banner_answer(*height);
  }
}

json_t* NDKHelper::GetJsonFromObject(const Param& value) {
  if (auto* s = value.string()) return json_text(*s);
  if (auto* list = value.list()) {
    json_t* array = json_array();
    for (auto& element : *list) {
      // An element without a JSON form is skipped, not replaced by null, so later elements move
      // up: "a", a number, "b" becomes ["a","b"]. The array takes over the new reference.
      if (json_t* j = GetJsonFromObject(element)) json_array_append_new(array, j);
    }
    return array;
  }
  if (auto* dict = value.dict()) {
    json_t* object = json_object();
    for (auto& [key, element] : *dict) {
      json_t* j = GetJsonFromObject(element);
      if (!j) continue;
      // The object takes over j even when the call fails, so a rejected key needs no release here.
      if (json_object_setn_new(object, key.data(), key.size(), j) != 0)
        eng::report_error("message to the Java side: a parameter name is not UTF-8; left out");
    }
    return object;
  }
  // Null and numbers end up here; the callers then leave the value out.
  return nullptr;
}

void SendMessageWithParams(const std::string& name, const Param& params) {
  if (name.empty()) return;
  json_t* name_value = json_stringn(name.data(), name.size());
  if (!name_value) {
    eng::report_error("message to the Java side: the name is not UTF-8; not sent");
    return;
  }
  json_t* message = json_object();
  json_object_set_new(message, "calling_method_name", name_value);
  if (json_t* p = NDKHelper::GetJsonFromObject(params))
    json_object_set_new(message, "calling_method_params", p);
  // Escaping to ASCII lets the JVM path pass the text to NewStringUTF. The default parameters give
  // {"calling_method_name":"hideAd"} for that name.
  char* dumped = json_dumps(message, JSON_COMPACT | JSON_ENSURE_ASCII);
  json_decref(message);
  std::string text = dumped;
  // json_dumps returns a malloc'd buffer that the caller owns; text already holds a copy.
  std::free(dumped);
  eng::trace("send", {{"text", text}});
  deliver_to_java(text);
}

}  // namespace bridge
