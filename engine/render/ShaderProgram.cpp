/*
 * Hands out shading programs: two shared ones, built on first use and marked static through
 * makeShared, and a new autoreleased one per alpha-test call, so each such call gets its own
 * threshold.
 */
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace {
ShaderProgram* makeShared(ShaderProgram* p) {
    p->makeStatic();
    return p;
}
} // namespace

ShaderProgram* ShaderProgram::standard() {
    static ShaderProgram* shared = makeShared(new ShaderProgram(Kind::TextureColor));
    return shared;
}

ShaderProgram* ShaderProgram::colorOnly() {
    static ShaderProgram* shared = makeShared(new ShaderProgram(Kind::Color));
    return shared;
}

ShaderProgram* ShaderProgram::createAlphaTest(float threshold) {
    auto* p = new ShaderProgram(Kind::AlphaTest, threshold);
    p->autorelease();
    return p;
}

} // namespace eng
