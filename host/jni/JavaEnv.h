#pragma once
// Native code's access to the Java virtual machine: the VM kept at library load, the
// calling thread's environment, and the one way pending Java exceptions are dropped.

#include <jni.h>

namespace host::jni {

void setJavaVm(JavaVM* vm);
JavaVM* javaVm();

// The calling thread's environment. A thread the VM does not know is attached as a
// daemon and detached when it ends. Null when no VM is kept or attaching failed.
// Note: class lookups from such a thread see only the system class loader.
JNIEnv* currentEnv();

// Drops a pending exception; true when there was one. A missing class or method is an
// expected answer from an older host and goes unlogged (`quiet`); anything a host
// method throws is logged with what we were doing.
bool dropException(JNIEnv* env, const char* during, bool quiet);

} // namespace host::jni
