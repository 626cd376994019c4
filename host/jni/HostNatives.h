#pragma once
// The JNI declarations javac writes for the host's classes with native methods. Our
// definitions see them, so a native whose Java side changed shape fails to compile.

#include <org_voidmantle_host_EventCenter.h>
#include <org_voidmantle_host_VoidmantleRenderer.h>
