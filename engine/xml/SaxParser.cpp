/*
 * Checks an XML document in full and then replays it to a SaxDelegate as start, text and end
 * calls. Both public entries end in parseNamed, which has tinyxml2 build the whole tree and walks
 * it with EventVisitor only if that succeeded. Failures are logged and left in lastError_, with
 * the resolved path in front when the data came from a file.
 */
#include "engine/xml/SaxParser.h"

#include <climits>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {

// Replays a parsed document as delegate events.
class EventVisitor : public tinyxml2::XMLVisitor {
public:
    explicit EventVisitor(SaxDelegate* d) : delegate_(d) {}

    // The array is rebuilt for each element, and its strings belong to the document that
    // parseNamed destroys on return, so a delegate must copy what it wants to keep.
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* first) override {
        attrs_.clear();
        for (const tinyxml2::XMLAttribute* a = first; a; a = a->Next()) {
            attrs_.push_back(a->Name());
            attrs_.push_back(a->Value());
        }
        // Added even when there are no attributes, so a delegate can loop until it meets null.
        attrs_.push_back(nullptr);
        delegate_->startElement(element.Name(), attrs_.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        delegate_->endElement(element.Name());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        size_t length = std::strlen(value);
        // A text node longer than INT_MAX is delivered in pieces to fit the int length.
        while (length > 0) {
            int piece = length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
            delegate_->textHandler(value, piece);
            value += piece;
            length -= static_cast<size_t>(piece);
        }
        return true;
    }

private:
    SaxDelegate* delegate_;
    std::vector<const char*> attrs_;
};

// tinyxml2's long text repeats the id and the line; keep only its detail part.
std::string errorDetail(const tinyxml2::XMLDocument& doc) {
    const char* full = doc.ErrorStr();
    if (!full) return "";
    // Searching from this mark skips any earlier ": " in the text. From "Line number=3: name=item"
    // the result is "name=item".
    const char* at = std::strstr(full, "Line number=");
    if (!at) return "";
    const char* colon = std::strstr(at, ": ");
    return colon ? std::string(colon + 2) : std::string();
}

} // namespace

bool SaxParser::parse(const char* data, size_t length) { return parseNamed(data, length, ""); }

bool SaxParser::parseFile(const std::string& path) {
    std::string full = FileSystem::instance().fullPath(path);
    if (full.empty()) {
        lastError_ = path + ": file not found";
        log("SaxParser: %s", lastError_.c_str());
        return false;
    }
    auto data = FileSystem::instance().readFile(full);
    if (!data) {
        lastError_ = full + ": cannot read";
        log("SaxParser: %s", lastError_.c_str());
        return false;
    }
    // The bytes stay owned by data, which outlives the call.
    return parseNamed(reinterpret_cast<const char*>(data->data()), data->size(), full);
}

bool SaxParser::parseNamed(const char* data, size_t length, const std::string& source) {
    // Cleared first, so a success does not leave an older error behind.
    lastError_.clear();
    std::string prefix = source.empty() ? std::string() : source + ": ";
    if (!data || length == 0) {
        lastError_ = prefix + "line 0: empty document";
        log("SaxParser: %s", lastError_.c_str());
        return false;
    }
    // The first argument turns on entity decoding; the second keeps the spacing inside text as
    // written.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(data, length) != tinyxml2::XML_SUCCESS) {
        lastError_ = prefix + "line " + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorName();
        std::string detail = errorDetail(doc);
        if (!detail.empty()) lastError_ += " (" + detail + ")";
        log("SaxParser: %s", lastError_.c_str());
        return false;
    }
    // Without a delegate the call still reports whether the XML is well formed. The visitor holds
    // its own copy of the pointer, so a setDelegate made during the replay takes effect at the
    // next parse.
    if (delegate_) {
        EventVisitor visitor(delegate_);
        doc.Accept(&visitor);
    }
    return true;
}

} // namespace eng
