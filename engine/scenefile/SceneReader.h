#pragma once
// Builds a node tree from a scene file: our own small XML format, read whatever the
// file's name or extension.
//
//   <scene>
//     <node tag="5000" x="240" y="0">                        exactly one root node
//       <node type="sprite" image="img/a.png" tag="111" anchorX="0" anchorY="0" z="-1"/>
//       <node type="sprite" frame="ship.png" sheet="img/ships.plist" flipX="true"/>
//       <node type="label" text="Ready" font="Arial" size="24" r="255" g="200" b="0"/>
//       <node width="100" height="40"> ... </node>
//     </node>
//   </scene>
//
// Every node:  type   node (default) | sprite | label
//              tag    integer            name    text
//              x y    position           anchorX anchorY
//              scale  both axes          scaleX scaleY
//              rotation  degrees clockwise       z  integer draw order
//              visible   true | false    opacity 0..255
//              r g b     colour 0..255 (each one given replaces that channel)
// node only:   width height   content size
// sprite only: image (an image file) or frame (a sprite frame name; `sheet` is a sheet
//              file loaded first), flipX flipY (true | false)
// label only:  text font size
//
// Children are added in file order, so among equal z they keep it. Anything else (an
// unknown element or attribute, a value that is no number, a missing root) makes the
// file bad. A missing image shows the placeholder; a missing frame leaves an empty
// sprite; both are logged.

#include <functional>
#include <string>

namespace eng {

class Node;

class SceneReader {
public:
    // The autoreleased root, or null with one log line naming the file and why.
    static Node* load(const std::string& path);
    // `source` names the text in log lines.
    static Node* loadFromString(const std::string& xml, const std::string& source);

    // Labels are TrueType labels (Label::create) unless a factory set here makes them; it
    // returns an autoreleased node like every create(), and an empty one restores the
    // default. A factory that gives null leaves a plain node in the label's place (logged),
    // so the tree keeps its shape.
    using LabelFactory = std::function<Node*(const std::string& text, const std::string& font, float size)>;
    static void setLabelFactory(LabelFactory factory);
};

} // namespace eng
