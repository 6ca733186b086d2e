#pragma once
// The library's load and unload by a JVM, called from its JNI entry points (see
// app/android_entry.cpp): the JVM and the Java class are found once.
#include <jni.h>

namespace bridge {

// The JNI version the library needs, or JNI_ERR.
jint on_jvm_load(JavaVM* vm);
void on_jvm_unload(JavaVM* vm);

}  // namespace bridge
