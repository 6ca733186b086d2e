// The JNI side of the bridge: the native method of the Java class AndroidNDKHelper, and the
// calls of its static RecieveCppMessage. The header written by `javac -h` declares the
// native method, so a class or package name that does not match fails the build.
#include <jni.h>

#include STATION_JNI_HEADER

#include <atomic>

#include "bridge/java_link.h"
#include "bridge/jvm.h"
#include "bridge/jvm_load.h"
#include "bridge/utf16.h"
#include "engine/trace.h"

#define STATION_JNI_CAT2(a, b) a##b
#define STATION_JNI_CAT(a, b) STATION_JNI_CAT2(a, b)
#define STATION_JNI_NATIVE(method) STATION_JNI_CAT(STATION_JNI_CLASS, _##method)

namespace {

std::atomic<JavaVM*> loaded_vm{nullptr};
// A global reference, found while loading: threads attached later only see the system
// class loader, which does not know the application's classes.
std::atomic<jclass> helper_class{nullptr};

// Real UTF-8, not the JVM's modified UTF-8 (which splits characters beyond the BMP in two
// and writes U+0000 as two bytes).
std::string utf8_of(JNIEnv* env, jstring text) {
  jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    env->ExceptionClear();
    eng::report_error("bridge: cannot read a Java string (out of memory)");
    return {};
  }
  std::u16string units(chars, chars + length);
  env->ReleaseStringChars(text, chars);
  return bridge::utf8_from_utf16(units);
}

std::string describe(JNIEnv* env, jthrowable thrown) {
  std::string out = "an exception";
  jclass type = env->GetObjectClass(thrown);
  jmethodID to_string = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  if (to_string) {
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, to_string));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (text) {
      out = utf8_of(env, text);
      env->DeleteLocalRef(text);
    }
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(type);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// The calling thread's environment; a thread that was not attached is attached for as long
// as this lives.
class ThreadEnv {
 public:
  explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
    void* env = nullptr;
    jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
      attached_ = vm->AttachCurrentThread(&env, nullptr) == JNI_OK;
      if (!attached_) env = nullptr;
    } else if (state != JNI_OK) {
      env = nullptr;
    }
    env_ = static_cast<JNIEnv*>(env);
  }
  ~ThreadEnv() {
    if (attached_) vm_->DetachCurrentThread();
  }
  ThreadEnv(const ThreadEnv&) = delete;
  ThreadEnv& operator=(const ThreadEnv&) = delete;
  JNIEnv* get() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

}  // namespace

namespace bridge {

bool send_through_jvm(const std::string& text) {
  JavaVM* vm = loaded_vm.load();
  if (!vm) return false;
  jclass helper = helper_class.load();
  if (!helper) return true;
  ThreadEnv thread(vm);
  JNIEnv* env = thread.get();
  if (!env) {
    eng::report_error("bridge: this thread cannot be attached to the JVM; message dropped");
    return true;
  }
  jmethodID receive = env->GetStaticMethodID(helper, "RecieveCppMessage", "(Ljava/lang/String;)V");
  if (!receive) {
    env->ExceptionClear();
    return true;
  }
  // The text is ASCII only (every other character is escaped), which modified UTF-8
  // encodes the same way.
  jstring jtext = env->NewStringUTF(text.c_str());
  if (!jtext) {
    env->ExceptionClear();
    eng::report_error("bridge: cannot make a Java string (out of memory); message dropped");
    return true;
  }
  env->CallStaticVoidMethod(helper, receive, jtext);
  if (jthrowable thrown = env->ExceptionOccurred()) {
    env->ExceptionClear();
    eng::report_error("bridge: the Java side's RecieveCppMessage threw " + describe(env, thrown));
    env->DeleteLocalRef(thrown);
  }
  env->DeleteLocalRef(jtext);
  return true;
}

jint on_jvm_load(JavaVM* vm) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto* jni = static_cast<JNIEnv*>(env);
  if (jclass local = jni->FindClass(STATION_JAVA_CLASS)) {
    helper_class = static_cast<jclass>(jni->NewGlobalRef(local));
    jni->DeleteLocalRef(local);
  } else {
    jni->ExceptionClear();
  }
  loaded_vm = vm;
  return JNI_VERSION_1_6;
}

void on_jvm_unload(JavaVM* vm) {
  loaded_vm = nullptr;
  void* env = nullptr;
  jclass helper = helper_class.exchange(nullptr);
  if (helper && vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK)
    static_cast<JNIEnv*>(env)->DeleteGlobalRef(helper);
}

}  // namespace bridge

JNIEXPORT void JNICALL STATION_JNI_NATIVE(CPPNativeCallHandler)(JNIEnv* env, jclass, jstring text) {
  if (!text) {
    eng::report_error("CPPNativeCallHandler: the Java side passed null instead of a text");
    return;
  }
  bridge::receive_from_java(utf8_of(env, text));
}
