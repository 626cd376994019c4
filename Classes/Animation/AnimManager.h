#pragma once
// The process-wide catalogue of named battle animations (gAnimManager), read from the
// scrambled package file "animations.xml" at every battle set-up and emptied when the
// loading scene leads to the station, to the next stage or back to the title.

#include <cstddef>
#include <string>

#include "engine/xml/SaxParser.h"

class AnimConfig;
struct tAnimElement;

class AnimManager : public eng::SaxDelegate {
public:
    AnimManager() = default;
    ~AnimManager() override;   // removeAllAnimations()
    AnimManager(const AnimManager&) = delete;
    AnimManager& operator=(const AnimManager&) = delete;

    // 0 when the file cannot be read, else the parser's result. The filter is kept and
    // not consulted.
    int loadFromRawFileNamed(const char* path, const char* filter);
    int parseFromXml(const char* data, size_t length, const char* filter);

    AnimConfig* getAnimation(const char* name) const;
    int getTotalAnimations() const;
    // A name already present keeps its first entry ("Animation Loaded!"); the new one is destroyed.
    void setAnimation(const char* name, AnimConfig* config);
    void removeAllAnimations();
    bool loadAnim(AnimConfig* config);
    bool loadAnimNamed(const char* name);

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

private:
    void readEntry(const char* name, const char** attrs);

    tAnimElement* table_ = nullptr;   // uthash, by name
    int parseState_ = 0;              // 0 idle, 1 before the root, 2 inside the root
    std::string filter_;
};

extern AnimManager* gAnimManager;
