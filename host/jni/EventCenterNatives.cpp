// The native methods of the host's EventCenter. They run on whatever thread the host
// calls from: the Java table becomes plain copied texts here, and no engine object is
// made on that thread.

#include "HostNatives.h"
#include "JavaTable.h"
#include "engine/platform/HostBridge.h"

extern "C" JNIEXPORT void JNICALL Java_org_voidmantle_host_EventCenter_notifyListeners(JNIEnv* env, jclass,
                                                                                     jint eventId, jobject table) {
    std::optional<eng::HostTable> data = host::jni::copyJavaTable(env, table);
    eng::HostBridge::deliverEvent(eventId, data ? &*data : nullptr);
}

extern "C" JNIEXPORT void JNICALL Java_org_voidmantle_host_EventCenter_setPaymentType(JNIEnv*, jclass, jint appId,
                                                                                    jint phoneType) {
    eng::HostBridge::deliverPaymentType(appId, phoneType);
}
