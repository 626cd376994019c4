#pragma once
// Texts across the boundary: UTF-8 on our side, UTF-16 on Java's. We convert ourselves
// rather than through the VM's "modified UTF-8", which mangles characters outside the
// basic plane and is undefined for some valid UTF-8 input.

#include <jni.h>

#include <string>

namespace host::jni {

// A new local reference, or null when the VM could not make it.
jstring newJavaString(JNIEnv* env, const std::string& utf8);

// A String's text; any other object's toString(); empty for null or a failing toString.
// Never leaves an exception pending.
std::string textOf(JNIEnv* env, jobject object);

// Malformed input becomes U+FFFD, one per bad byte or lone surrogate.
std::u16string utf16FromUtf8(const std::string& utf8);
std::string utf8FromUtf16(const std::u16string& utf16);

} // namespace host::jni
