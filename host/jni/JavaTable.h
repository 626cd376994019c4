#pragma once
// Java's java.util.Hashtable to and from our plain texts. Nothing made here is an
// engine object, so these are safe on the host's threads.

#include <jni.h>

#include <initializer_list>
#include <optional>

#include "engine/platform/HostBridge.h"

namespace host::jni {

// Every entry, keys and values as texts. Nothing for a null table; an empty table when
// the table cannot be read. Leaves no exception pending.
std::optional<eng::HostTable> copyJavaTable(JNIEnv* env, jobject table);

// Only the given keys, each when the table holds it.
eng::HostTable copyJavaTableKeys(JNIEnv* env, jobject table, std::initializer_list<const char*> keys);

// A new local Hashtable: texts as Strings, integers as Integers. Null (and a log line)
// when it cannot be made.
jobject newJavaTable(JNIEnv* env, const eng::PaymentRequest& request);

} // namespace host::jni
