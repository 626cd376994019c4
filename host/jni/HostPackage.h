#pragma once
// Where the host application's own Java classes live. The native entry names
// (Java_org_voidmantle_host_...) spell the same package and must change with it.

namespace host::jni {

inline constexpr const char* kHostPackage = "org/voidmantle/host";

} // namespace host::jni
