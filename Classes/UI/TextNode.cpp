// Skeleton: to be built.
#include "UI/TextNode.h"

TextNode* TextNode::create(const std::string&, const eng::Color3B*, eng::Size) { return nullptr; }
bool TextNode::init(const std::string&, const eng::Color3B*, eng::Size) { return false; }
