#pragma once
// Sprite frames by name, filled mostly from sprite sheets: one image holding many
// pictures plus a property list naming each picture's rectangle.
//
// Sheet file (".plist"):
//
//   <plist><dict>
//     <key>frames</key><dict>
//       <key>ship.png</key><dict>
//         <key>frame</key><string>{{x,y},{w,h}}</string>   rectangle in the image, pixels, y down
//         <key>rotated</key><false/>                       optional; true: stored turned 90 degrees
//                                                          clockwise, so it covers h x w pixels
//         <key>offset</key><string>{x,y}</string>          optional; centre of the trimmed picture
//                                                          from the centre of the untrimmed one, y up
//         <key>sourceSize</key><string>{w,h}</string>      optional; untrimmed size, default {w,h}
//       </dict>
//       ...
//     </dict>
//     <key>metadata</key><dict>                            optional
//       <key>textureFileName</key><string>ships.png</string>   beside the sheet; default: the
//     </dict>                                                  sheet's path ending in ".png"
//   </dict></plist>
//
// {w,h} of "frame" is always the upright size of the picture.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Reads a sheet once; later calls for the same path do nothing while its frames are
    // cached. A missing or malformed sheet logs one line and adds no frame at all.
    // True when the sheet's frames are in the cache.
    bool addFramesFromFile(const std::string& plistPath);
    // The same with the image given instead of named by the sheet.
    bool addFramesFromFile(const std::string& plistPath, Texture* texture);
    bool isFileLoaded(const std::string& plistPath) const { return files_.count(plistPath) != 0; }

    // Replaces a frame of the same name.
    void addFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* get(const std::string& name) const;   // null when missing
    void remove(const std::string& name);
    void removeFramesFromFile(const std::string& plistPath);
    void removeUnused();                                // frames only the cache holds
    void removeAll();
    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    struct Entry {
        Retained<SpriteFrame> frame;
        std::string file;    // the sheet it came from; empty when added by hand
    };
    void erase(std::map<std::string, Entry>::iterator it);
    bool load(const std::string& plistPath, Texture* texture);

    std::map<std::string, Entry> frames_;
    std::set<std::string> files_;    // sheets whose frames are all in the cache
};

} // namespace eng
