#pragma once
// A developer's screen: every tuning parameter with an editable text field beside it,
// on a layer that scrolls vertically by dragging. Edits stay in the fields; nothing is
// written back.

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/TextField.h"

class Parameters;

class ParamEditorLayer : public eng::Layer, public eng::TextFieldDelegate {
public:
    static constexpr float kRowHeight = 32;
    static constexpr float kFontSize = 18;
    static constexpr float kNameX = 10;
    static constexpr float kFieldX = 280;
    static constexpr int kNumberTagBase = 1000;
    static constexpr int kTextTagBase = 2000;

    // Lists gParameters; null when it cannot be made.
    static ParamEditorLayer* create();
    // Lists the given tables (null: none).
    static ParamEditorLayer* createWith(const Parameters* parameters);

    virtual bool init();
    void onEnter() override;

    // Inserts the pair unless the tag is present.
    void addTag(int tag, const std::string& text);
    const std::map<int, std::string>& tags() const { return tags_; }
    // In creation order: the numbers first, then the texts.
    const std::vector<eng::TextField*>& fields() const { return fields_; }

    // The layer's height for that many rows, 32 (numbers + texts + 1) + 38: both headings
    // and every row fit, the last row's middle 18 above the bottom. Never shorter than
    // the window.
    static float layoutHeight(int numberCount, int textCount, float windowHeight);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch*) override {}

    void textFieldDetached(eng::TextField* field) override;

private:
    void build();
    float addHeading(const char* text, float y);
    void addRow(const std::string& name, const std::string& value, int tag, float y);

    const Parameters* parameters_ = nullptr;
    bool built_ = false;
    eng::Vec2 touchStart_;
    bool touchMoved_ = false;
    std::map<int, std::string> tags_;
    std::vector<eng::TextField*> fields_;   // children of the layer
};
