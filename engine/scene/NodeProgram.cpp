/*
 * Sets the drawing program on one node or, parent first, on its whole subtree by recursion.
 */
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"

namespace eng {

void Node::setProgram(ShaderProgram* program) { program_ = program; }

void Node::setProgramRecursive(ShaderProgram* program) {
    setProgram(program);
    for (Node* c : children_) c->setProgramRecursive(program);
}

} // namespace eng
