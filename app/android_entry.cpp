// The library's entry points for the JVM that loads it (System.loadLibrary on Android): the
// bridge finds the JVM and its Java class, then the one application object is made, as the
// desktop host makes it before launching.
#include <jni.h>

#include "app/station_app.h"
#include "bridge/jvm_load.h"

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  jint version = bridge::on_jvm_load(vm);
  if (version != JNI_ERR) StationApp::create();
  return version;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
  bridge::on_jvm_unload(vm);
}
