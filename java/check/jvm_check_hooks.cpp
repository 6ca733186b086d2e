// Test-only native methods of BridgeJvmCheck: an engine for the bridge to write keys into,
// a way to make the game send, and what the bridge received and reported.
#include <jni.h>

#include STATION_JNI_CHECK_HEADER

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/station_app.h"
#include "bridge/ndk_helper.h"
#include "bridge/utf16.h"
#include "engine/engine.h"
#include "engine/trace.h"

// Two levels are needed because ## pastes its operands unexpanded: the outer macro expands the
// class macro first. Were that class macro X, the method send would become X_send.
#define STATION_JNI_CAT2(a, b) a##b
#define STATION_JNI_CAT(a, b) STATION_JNI_CAT2(a, b)
#define CHECK_NATIVE(method) STATION_JNI_CAT(STATION_JNI_CHECK_CLASS, _##method)

namespace {

std::unique_ptr<eng::Engine> engine;
// Guards the two strings below, since the trace sink can run on a thread other than the one
// reading them.
std::mutex events_mutex;
std::string last_receive;
std::string last_error;

// A null string becomes an empty one. The characters from JNI need not end in a zero, so the
// length is fetched separately, and they are copied before being released.
std::string utf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  std::u16string units(chars, chars + length);
  env->ReleaseStringChars(text, chars);
  return bridge::utf8_from_utf16(units);
}

// A byte array carries the UTF-8 unchanged; JNI's own string functions use a modified form that
// differs for zero characters and those beyond 16 bits.
jbyteArray bytes(JNIEnv* env, const std::string& text) {
  jbyteArray out = env->NewByteArray(static_cast<jsize>(text.size()));
  env->SetByteArrayRegion(out, 0, static_cast<jsize>(text.size()),
                          reinterpret_cast<const jbyte*>(text.data()));
  return out;
}

// A null bundleid sends the message without parameters, which is distinct from sending an empty
// one.
void send(const std::string& name, const std::string* bundleid) {
  if (bundleid) {
    bridge::SendMessageWithParams(name, bridge::Param::Dict{{"bundleid", *bundleid}});
  } else {
    bridge::SendMessageWithParams(name);
  }
}

}  // namespace

// The sink is installed before the engine is built, so events traced during construction are
// caught too. Each field of a receive or error event must hold a string, and the last field wins.
JNIEXPORT void JNICALL CHECK_NATIVE(startEngine)(JNIEnv* env, jclass, jstring folder) {
  eng::set_trace_sink([](std::string_view ev, std::initializer_list<eng::TraceField> fields) {
    std::lock_guard lock(events_mutex);
    for (auto& f : fields) {
      if (ev == "receive") last_receive = std::get<std::string>(f.value);
      if (ev == "error") last_error = std::get<std::string>(f.value);
    }
  });
  std::string dir = utf8(env, folder);
  engine = std::make_unique<eng::Engine>(eng::Engine::Options{dir, dir, 1, nullptr});
}

// The engine goes first, while the sink can still record what it traces on the way out. The
// recorded strings are kept.
JNIEXPORT void JNICALL CHECK_NATIVE(stopEngine)(JNIEnv*, jclass) {
  engine.reset();
  eng::set_trace_sink(nullptr);
}

// Whether parameters are sent depends on the Java reference being null, not on the converted text.
JNIEXPORT void JNICALL CHECK_NATIVE(send)(JNIEnv* env, jclass, jstring name, jstring bundleid) {
  std::string id = utf8(env, bundleid);
  send(utf8(env, name), bundleid ? &id : nullptr);
}

// The name is converted in the capture, on the calling thread, because a JNIEnv is valid only on
// its own thread. Joining means the send has returned before Java continues.
JNIEXPORT void JNICALL CHECK_NATIVE(sendFromNativeThread)(JNIEnv* env, jclass, jstring name) {
  std::thread([n = utf8(env, name)] { send(n, nullptr); }).join();
}

JNIEXPORT jboolean JNICALL CHECK_NATIVE(keyBool)(JNIEnv* env, jclass, jstring key) {
  return eng::engine().store().get_bool(utf8(env, key), false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL CHECK_NATIVE(keyInt)(JNIEnv* env, jclass, jstring key) {
  return eng::engine().store().get_int(utf8(env, key), 0);
}

// The lock is held through the copy, so the sink cannot change the text halfway.
JNIEXPORT jbyteArray JNICALL CHECK_NATIVE(lastReceived)(JNIEnv* env, jclass) {
  std::lock_guard lock(events_mutex);
  return bytes(env, last_receive);
}

JNIEXPORT jboolean JNICALL CHECK_NATIVE(applicationCreated)(JNIEnv*, jclass) {
  return StationApp::current() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL CHECK_NATIVE(lastError)(JNIEnv* env, jclass) {
  std::lock_guard lock(events_mutex);
  return bytes(env, last_error);
}
