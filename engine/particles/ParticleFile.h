#pragma once
// Reads particle files: our own property list of emitter settings (ParticleConfig).
//
//   <plist><dict>
//     <key>capacity</key><integer>120</integer>          required, at least 1
//     <key>duration</key><real>0.5</real>                seconds of emission; -1 (default) forever
//     <key>rate</key><real>240</real>                    per second; default capacity / life
//     <key>life</key><real>0.8</real>  <key>lifeVar</key><real>0.2</real>
//     <key>speed</key><real>60</real>  <key>speedVar</key><real>10</real>
//     <key>heading</key><real>0</real> <key>headingVar</key><real>180</real>   0 up, clockwise
//     <key>gravity</key><string>{0,-30}</string>
//     <key>radialAccel</key> <key>radialAccelVar</key>                      outward positive
//     <key>tangentialAccel</key> <key>tangentialAccelVar</key>              clockwise positive
//     <key>startSize</key> <key>startSizeVar</key> <key>endSize</key> <key>endSizeVar</key>
//                                                        diameters; endSize -1 keeps the start size
//     <key>startSpin</key> <key>startSpinVar</key> <key>endSpin</key> <key>endSpinVar</key>
//     <key>startColor</key><string>{1,0.8,0.2,1}</string>  r,g,b,a in 0..1; also startColorVar,
//                                                        endColor, endColorVar
//     <key>spawnArea</key><string>{8,4}</string>         half-extents of the start box
//     <key>texture</key><string>spark.png</string>       beside the file (else a package path)
//     <key>blendSource</key><string>srcAlpha</string>    zero one srcColor oneMinusSrcColor
//     <key>blendDestination</key><string>one</string>    srcAlpha oneMinusSrcAlpha dstAlpha
//                                                        oneMinusDstAlpha dstColor oneMinusDstColor
//     <key>position</key><string>grouped</string>        free (default), relative, grouped
//     <key>emitter</key><string>gravity</string>         the only kind there is
//   </dict></plist>
//
// Numbers are <real> or <integer>. Every key but capacity is optional; an unknown key,
// a value of the wrong kind or a value out of range makes the whole file bad.

#include <optional>
#include <string>

#include "engine/particles/ParticleConfig.h"

namespace eng {

// Missing or bad: one log line naming the file and why, and nullopt.
std::optional<ParticleConfig> loadParticleFile(const std::string& path);

// The text of a particle file; the texture name is kept as written.
std::optional<ParticleConfig> parseParticleFile(const std::string& text, std::string* error);

} // namespace eng
