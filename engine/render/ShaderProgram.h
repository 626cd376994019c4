#pragma once
// The shading a node draws with. The renderer compiles each kind once; a program
// object carries the kind and its settings (the alpha-test threshold).

#include "engine/base/Object.h"

namespace eng {

class ShaderProgram : public Object {
public:
    enum class Kind {
        TextureColor,   // texture times vertex colour: sprites, labels
        Color,          // vertex colour only: colour layers, draw nodes
        AlphaTest,      // texture times colour, fragments with alpha <= threshold discarded
    };

    static ShaderProgram* standard();          // shared TextureColor program
    static ShaderProgram* colorOnly();         // shared Color program
    static ShaderProgram* createAlphaTest(float threshold);

    Kind kind() const { return kind_; }
    float alphaThreshold() const { return threshold_; }
    void setAlphaThreshold(float t) { threshold_ = t; }

private:
    explicit ShaderProgram(Kind k, float threshold = 0) : kind_(k), threshold_(threshold) {}
    Kind kind_;
    float threshold_;
};

} // namespace eng
