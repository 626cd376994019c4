#pragma once
// Reads a giant file ("Units/<name>", scrambled XML) into a GiantType: the root's
// attributes, its first child's elements as parts and its second child's as guns. A
// file whose indexes (textures, parents, gun parts) point nowhere is refused whole.

#include <cstddef>

struct GiantType;

class GiantLoader {
public:
    void setGiantType(GiantType* type) { type_ = type; }

    // Reads the package file, unscrambles it and parses it. False (logged) when it cannot
    // be read or parsed, or its indexes are bad; the type is then left empty.
    bool loadFromRawFileNamed(const char* path);
    bool parseFromXml(const char* data, size_t length);

private:
    bool checkIndexes() const;

    GiantType* type_ = nullptr;
};
