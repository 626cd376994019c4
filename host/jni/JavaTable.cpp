/*
 * Copies Java hashtables into plain text tables and builds a Java one from a payment request,
 * finding classes and methods by name through JNI. Both copying functions fetch values with `get`
 * and turn them into text with textOf; one follows the table's own key enumeration, the other a
 * list of names from the caller. Copying is lenient: a value that cannot be fetched is skipped and
 * the rest kept. Building is strict: one failed entry discards the whole table. Calls to Java
 * methods are followed by dropException, because JNI permits very few calls while an exception is
 * pending.
 */
#include "JavaTable.h"

#include "JavaEnv.h"
#include "JavaText.h"
#include "LocalRef.h"
#include "engine/base/Log.h"

namespace host::jni {

namespace {

constexpr const char* kGetSig = "(Ljava/lang/Object;)Ljava/lang/Object;";

// A failed lookup leaves NoSuchMethodError pending; it is cleared here, so callers only have to
// test for null.
jmethodID tableGet(JNIEnv* env, jclass tableClass) {
    jmethodID get = env->GetMethodID(tableClass, "get", kGetSig);
    if (!get) dropException(env, "Hashtable.get lookup", true);
    return get;
}

} // namespace

std::optional<eng::HostTable> copyJavaTable(JNIEnv* env, jobject table) {
    if (!table) return std::nullopt;
    eng::HostTable out;
    LocalRef<jclass> tableClass(env, env->FindClass("java/util/Hashtable"));
    LocalRef<jclass> enumClass(env, env->FindClass("java/util/Enumeration"));
    if (!tableClass || !enumClass) {
        dropException(env, "Hashtable lookup", true);
        return out;
    }
    jmethodID get = tableGet(env, tableClass.get());
    // Each lookup runs only if the one before it succeeded, so none is made with an exception
    // pending, and testing `next` alone covers all four.
    jmethodID keys = get ? env->GetMethodID(tableClass.get(), "keys", "()Ljava/util/Enumeration;") : nullptr;
    jmethodID hasMore = keys ? env->GetMethodID(enumClass.get(), "hasMoreElements", "()Z") : nullptr;
    jmethodID next = hasMore ? env->GetMethodID(enumClass.get(), "nextElement", "()Ljava/lang/Object;") : nullptr;
    if (!next) {
        dropException(env, "Hashtable method lookup", true);
        return out;
    }
    LocalRef<jobject> keyList(env, env->CallObjectMethod(table, keys));
    if (dropException(env, "Hashtable.keys", false) || !keyList) return out;
    while (true) {
        jboolean more = env->CallBooleanMethod(keyList.get(), hasMore);
        // The exception is tested first because the returned value means nothing after a throw. A
        // throw here or in nextElement ends the walk, and the entries copied so far are still
        // returned.
        if (dropException(env, "Enumeration.hasMoreElements", false) || !more) break;
        LocalRef<jobject> key(env, env->CallObjectMethod(keyList.get(), next));
        if (dropException(env, "Enumeration.nextElement", false)) break;
        if (!key) continue;
        LocalRef<jobject> value(env, env->CallObjectMethod(table, get, key.get()));
        if (dropException(env, "Hashtable.get", false) || !value) continue;
        // Entries are keyed by text, so distinct Java keys with equal text, such as the String "1"
        // and the Integer 1, share one entry and the later one wins.
        out[textOf(env, key.get())] = textOf(env, value.get());
    }
    return out;
}

eng::HostTable copyJavaTableKeys(JNIEnv* env, jobject table, std::initializer_list<const char*> keys) {
    eng::HostTable out;
    // A null table gives an empty result here, where copyJavaTable gives nullopt.
    if (!table) return out;
    LocalRef<jclass> tableClass(env, env->FindClass("java/util/Hashtable"));
    if (!tableClass) {
        dropException(env, "Hashtable lookup", true);
        return out;
    }
    jmethodID get = tableGet(env, tableClass.get());
    if (!get) return out;
    for (const char* key : keys) {
        LocalRef<jstring> javaKey(env, newJavaString(env, key));
        if (!javaKey) {
            dropException(env, "making a key", false);
            continue;
        }
        LocalRef<jobject> value(env, env->CallObjectMethod(table, get, javaKey.get()));
        // A key the table lacks gets no entry at all, so the caller can tell it from one whose
        // text is empty.
        if (dropException(env, "Hashtable.get", false) || !value) continue;
        out[key] = textOf(env, value.get());
    }
    return out;
}

jobject newJavaTable(JNIEnv* env, const eng::PaymentRequest& request) {
    LocalRef<jclass> tableClass(env, env->FindClass("java/util/Hashtable"));
    LocalRef<jclass> integerClass(env, env->FindClass("java/lang/Integer"));
    jmethodID make = tableClass ? env->GetMethodID(tableClass.get(), "<init>", "()V") : nullptr;
    jmethodID put = make ? env->GetMethodID(tableClass.get(), "put",
                                            "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                         : nullptr;
    jmethodID box = integerClass ? env->GetStaticMethodID(integerClass.get(), "valueOf", "(I)Ljava/lang/Integer;")
                                 : nullptr;
    // `put` is non-null only when the table class and its constructor were found too, and `box`
    // only when Integer was, so these two tests cover every lookup.
    if (!put || !box) {
        dropException(env, "Hashtable or Integer lookup", true);
        eng::log("jni: cannot make a Java table for the payment request");
        return nullptr;
    }
    LocalRef<jobject> table(env, env->NewObject(tableClass.get(), make));
    if (dropException(env, "new Hashtable", false) || !table) {
        eng::log("jni: cannot make a Java table for the payment request");
        return nullptr;
    }
    auto putPair = [&](const std::string& key, jobject value) {
        LocalRef<jstring> javaKey(env, newJavaString(env, key));
        if (!javaKey || !value) return false;
        // Hashtable.put returns the value it replaced; holding that in a LocalRef frees it instead
        // of leaving one reference behind per repeated key.
        LocalRef<jobject> previous(env, env->CallObjectMethod(table.get(), put, javaKey.get(), value));
        return !dropException(env, "Hashtable.put", false);
    };
    bool complete = true;
    for (const auto& [key, text] : request.texts) {
        LocalRef<jstring> value(env, newJavaString(env, text));
        // putPair stands on the left of && so that it runs even after a failure; results of true,
        // false, true leave `complete` false.
        complete = putPair(key, value.get()) && complete;
    }
    // Integers go in after texts, so a key present in both ends up holding the Integer.
    for (const auto& [key, number] : request.integers) {
        LocalRef<jobject> value(env, env->CallStaticObjectMethod(integerClass.get(), box, static_cast<jint>(number)));
        dropException(env, "Integer.valueOf", false);
        complete = putPair(key, value.get()) && complete;
    }
    if (!complete) {
        dropException(env, "filling the payment table", false);
        eng::log("jni: the payment request could not be copied whole; not sent");
        return nullptr;
    }
    // Without release() the LocalRef would delete the reference on return and the caller would get
    // a dead one.
    return table.release();
}

} // namespace host::jni
