/*
 * Converts text between UTF-8 and UTF-16 and moves it in and out of Java strings. newJavaString
 * decodes UTF-8 into UTF-16 units and hands them to the VM; textOf goes the other way, copying a
 * string's units out and encoding them, after calling toString on objects that are not Strings.
 * The two converters never fail: whatever they cannot decode becomes the replacement character and
 * the scan goes on.
 */
#include "JavaText.h"

#include <cstdint>

#include "LocalRef.h"

namespace host::jni {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Writes one code point as one to four bytes, six bits in each byte after the first. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string utf16FromUtf8(const std::string& utf8) {
    std::u16string out;
    // The byte count is enough room: no sequence yields more units than it has bytes, and four
    // bytes make just two units.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t len = 0;
        // `smallest` is the lowest code point that needs this length; a lower result is an
        // overlong form and is refused. A stray continuation byte matches no lead pattern and
        // keeps `len` at 0.
        uint32_t cp = 0, smallest = 0;
        if ((lead & 0xE0) == 0xC0) { len = 2; cp = lead & 0x1F; smallest = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { len = 3; cp = lead & 0x0F; smallest = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { len = 4; cp = lead & 0x07; smallest = 0x10000; }
        bool good = len != 0 && i + len <= n;
        for (size_t k = 1; good && k < len; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) good = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!good || cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so a valid character after a broken lead survives: C3 41
            // gives U+FFFD and then "A". The overlong C0 80 gives two replacements.
            ++i;
            continue;
        }
        i += len;
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 becomes
            // F600, whose upper ten bits give D83D and lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

std::string utf8FromUtf16(const std::u16string& utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low surrogate was used up with the high one; without this step it would be read
            // again as a lone surrogate.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        appendUtf8(out, u);
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    std::u16string units = utf16FromUtf8(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    // The length is passed explicitly, so a zero character inside the text does not cut it short.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string textOf(JNIEnv* env, jobject object) {
    if (!object) return "";
    LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (!stringClass) {
        env->ExceptionClear();
        return "";
    }
    LocalRef<jstring> text;
    if (env->IsInstanceOf(object, stringClass.get())) {
        // A second local reference is taken because LocalRef deletes what it holds, and `object`
        // still belongs to the caller.
        text = LocalRef<jstring>(env, static_cast<jstring>(env->NewLocalRef(object)));
    } else {
        LocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
        jmethodID toString =
            objectClass ? env->GetMethodID(objectClass.get(), "toString", "()Ljava/lang/String;") : nullptr;
        // The method ID comes from Object, but the call is virtual and runs the object's own
        // toString.
        if (toString) text = LocalRef<jstring>(env, static_cast<jstring>(env->CallObjectMethod(object, toString)));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return "";
        }
    }
    if (!text) return "";
    const jsize length = env->GetStringLength(text.get());
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text.get(), 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

} // namespace host::jni
