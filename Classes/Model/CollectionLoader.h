#pragma once
// Reads the collection file ("Units/Collection", scrambled XML) into CollectionGalaxy
// pages of CollectionType sets that it hands to the progress registry. A short-lived
// object; main thread only.

#include <cstddef>
#include <string>

class CollectionType;

class CollectionLoader {
public:
    // False only when the file cannot be read, unscrambled or parsed as XML.
    bool loadFromRawFileNamed(const char* path);
    bool parseFromXml(const char* text, size_t length);

    // Kept for callers that set it; the parse does not use it.
    void setCollectionType(CollectionType* type) { type_ = type; }
    const std::string& getEncoding() const { return encoding_; }

private:
    std::string encoding_ = "UTF-8";
    CollectionType* type_ = nullptr;
};
