// Skeleton: to be built.
#include "UI/Text2Node.h"

Text2Node* Text2Node::create(const std::string&, const eng::Color3B*, const std::string&, const eng::Color3B*,
                             eng::Size) {
    return nullptr;
}
bool Text2Node::init(const std::string&, const eng::Color3B*, const std::string&, const eng::Color3B*, eng::Size) {
    return false;
}
