#pragma once
// The JVM that loaded the library, if any (see jni_entry.cpp).
#include <string>

namespace bridge {

// Calls the Java side's receiving method with `text` on the calling thread, attaching the
// thread to the JVM for the call when it is not attached. False when no JVM has loaded the
// library; true otherwise, even when the Java class or method is missing and nothing is sent.
bool send_through_jvm(const std::string& text);

}  // namespace bridge
