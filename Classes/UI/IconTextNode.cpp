// Skeleton: to be built.
#include "UI/IconTextNode.h"

IconTextNode* IconTextNode::create(const std::string&, const std::string&, const eng::Color3B*, eng::Size) {
    return nullptr;
}
bool IconTextNode::init(const std::string&, const std::string&, const eng::Color3B*, eng::Size) { return false; }
bool IconTextNode::initWithSpriteFrame(const std::string&, const std::string&, const eng::Color3B*, eng::Size) {
    return false;
}
