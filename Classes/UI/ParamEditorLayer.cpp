#include "UI/ParamEditorLayer.h"

#include <algorithm>
#include <cstdio>

#include "Model/Parameters.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"

namespace {

const char* const kFont = "Helvetica";
const eng::Color3B kHeadingColor(255, 0, 0);
constexpr float kTopMargin = 20;   // from the top down to the first heading's middle
constexpr float kMargins = 38;     // that, and 18 kept below the last row's middle

} // namespace

ParamEditorLayer* ParamEditorLayer::create() { return createWith(gParameters); }

ParamEditorLayer* ParamEditorLayer::createWith(const Parameters* parameters) {
    auto* layer = new ParamEditorLayer();
    layer->parameters_ = parameters;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ParamEditorLayer::init() {
    setSwallowsTouches(true);
    return true;
}

float ParamEditorLayer::layoutHeight(int numberCount, int textCount, float windowHeight) {
    // Under the first heading come n number rows, the text heading and t text rows, each
    // 32 below the one before, so the last row's middle is 20 + 32 (n + t + 1) below the
    // top. A height of 32 (n + t + 1) + 38 keeps it 18 above the layer's bottom; without
    // the text heading's row, 32 (n + t) + 38, it would sit at -14, cut off below.
    float steps = static_cast<float>(numberCount + textCount + 1);
    return std::max(steps * kRowHeight + kMargins, windowHeight);
}

void ParamEditorLayer::onEnter() {
    eng::Layer::onEnter();
    setTouchEnabled(true);
    if (!built_) build();
}

void ParamEditorLayer::build() {
    built_ = true;
    static const std::map<std::string, float> kNoNumbers;
    static const std::map<std::string, std::string> kNoTexts;
    const auto& numbers = parameters_ ? parameters_->floatTable() : kNoNumbers;
    const auto& texts = parameters_ ? parameters_->stringTable() : kNoTexts;

    eng::Size window = eng::Director::instance().winSize();
    float height = layoutHeight(static_cast<int>(numbers.size()), static_cast<int>(texts.size()), window.height);
    setContentSize(eng::Size(contentSize().width, height));

    float y = addHeading("数值类型数据", height - kTopMargin);
    int tag = kNumberTagBase;
    for (const auto& entry : numbers) {
        char value[64];
        std::snprintf(value, sizeof value, "%f", static_cast<double>(entry.second));
        addRow(entry.first, value, tag++, y);
        y -= kRowHeight;
    }
    y = addHeading("字符类型数据", y);
    tag = kTextTagBase;
    for (const auto& entry : texts) {
        addRow(entry.first, entry.second, tag++, y);
        y -= kRowHeight;
    }
}

// The heading at y; gives the y of the row below it.
float ParamEditorLayer::addHeading(const char* text, float y) {
    eng::Label* heading = eng::Label::create(text, kFont, kFontSize);
    heading->setColor(kHeadingColor);
    heading->setAnchorPoint(eng::Vec2(0, 0.5f));
    heading->setPosition(kNameX, y);
    addChild(heading);
    return y - kRowHeight;
}

void ParamEditorLayer::addRow(const std::string& name, const std::string& value, int tag, float y) {
    eng::Label* label = eng::Label::create(name, kFont, kFontSize);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(kNameX, y);
    addChild(label);

    eng::TextField* field = eng::TextField::create("", kFont, kFontSize);
    field->setString(value);
    field->setAnchorPoint(eng::Vec2(0, 0.5f));
    field->setPosition(kFieldX, y);
    field->setTag(tag);
    field->setDelegate(this);
    addChild(field);
    fields_.push_back(field);
}

void ParamEditorLayer::addTag(int tag, const std::string& text) { tags_.emplace(tag, text); }

bool ParamEditorLayer::onTouchBegan(eng::Touch* touch) {
    touchStart_ = touch->location();
    touchMoved_ = false;
    return true;
}

void ParamEditorLayer::onTouchMoved(eng::Touch* touch) {
    touchMoved_ = true;
    setPositionY(position().y + touch->delta().y);
}

void ParamEditorLayer::onTouchEnded(eng::Touch* touch) {
    if (touchMoved_) return;
    eng::Vec2 local = convertToNodeSpace(touch->location());
    for (eng::TextField* field : fields_) {
        if (field->boundingBox().contains(local)) {
            field->attachKeyboard();
            field->setScale(2);
            return;
        }
    }
}

void ParamEditorLayer::textFieldDetached(eng::TextField* field) {
    if (field) field->setScale(1);
}
