/*
 * Prepares texts for labels by resolving escapes, filling printf formats and redrawing the outline
 * after a change of text.
 */
#include "UI/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "UI/UtilEx.h"
#include "Utils/ConvertEscape.h"
#include "engine/label/Label.h"

std::string escapedText(const char* text) {
    std::string out;
    if (text) convertEscape(text, static_cast<unsigned>(std::strlen(text)), out);
    return out;
}

std::string formatText(const char* format, ...) {
    if (!format) return std::string();
    va_list args;
    va_start(args, format);
    // A va_list cannot be read again once vsnprintf has used it, so the second pass gets its own
    // copy.
    va_list again;
    va_copy(again, args);
    // This pass only measures: "%d gems" with 25 gives 7, so the buffer takes 8 with the
    // terminating null.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        out.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return out;
}

void setOutlinedText(eng::Label* label, const std::string& text, float width, eng::Color3B color) {
    if (!label) return;
    label->setString(text);
    UtilEx::createStroke(label, width, color);
}
