/*
 * Builds a framed note for a slot and keeps a table of the live panel per slot. create checks the
 * slot and hands over to initWith, which enters the panel in gInstances only once its contents are
 * built, so a failed init leaves the table alone. onExit and the destructor both call forget,
 * which may run twice without effect.
 */
#include "UI/PlaceholderPanel.h"

#include "Language/Language.h"
#include "UI/UtilEx.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {

PlaceholderPanel* gInstances[PlaceholderPanel::kSlotCount] = {};

const eng::Size kNoteBox(420, 160);
// Inside the stand's frame for the panels; in the free upper screen for the doors.
const eng::Vec2 kPanelNoteAt(314, -300);
constexpr float kDoorNoteBelowTop = 300;
const eng::Color3B kNoteColor(0, 215, 255);
const eng::Color3B kStrokeColor(10, 30, 40);

// Slot 0 is refused because slot_ uses 0 to mean "in no table entry"; kSlotCount is 8, so 1 to 7
// pass.
bool validSlot(int slot) { return slot >= 1 && slot < PlaceholderPanel::kSlotCount; }

} // namespace

PlaceholderPanel* PlaceholderPanel::create(int slot, const std::string& name) {
    if (!validSlot(slot)) return nullptr;
    auto* panel = new PlaceholderPanel();
    if (!panel->initWith(slot, name)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PlaceholderPanel* PlaceholderPanel::getInstance(int slot) { return validSlot(slot) ? gInstances[slot] : nullptr; }

bool PlaceholderPanel::initWith(int slot, const std::string& name) {
    if (!CropLayer::init()) return false;
    slot_ = slot;
    note_ = name + ": not built yet";
    const bool door = slot >= kCaptainScreenSlot;
    const eng::Size win = eng::Director::instance().winSize();
    // The doors are not clipped to the stand's frame.
    if (door) replacePageContainer(eng::Node::create());

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/window_box.png");
    box->setPreferredSize(kNoteBox);
    box->setPosition(door ? eng::Vec2(win.width / 2, win.height - kDoorNoteBelowTop) : kPanelNoteAt);
    getPageContainer()->addChild(box, 0, kNoteTag);
    eng::Label* label = eng::Label::create(note_, gLanguage.getString("font_name"), 28,
                                           eng::Size(kNoteBox.width - 40, kNoteBox.height - 40),
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setPosition(kNoteBox.width / 2, kNoteBox.height / 2);
    label->setColor(kNoteColor);
    box->addChild(label);
    UtilEx::createStroke(label, 2.4f, kStrokeColor);

    // With slot_ at 0 the older panel's later forget fails validSlot and leaves the entry to its
    // successor.
    if (gInstances[slot]) gInstances[slot]->slot_ = 0;   // an older one is forgotten, not removed
    gInstances[slot] = this;
    return true;
}

void PlaceholderPanel::moveOutAnimation() { removeFromParent(); }

void PlaceholderPanel::forget() {
    // The entry is cleared only if it still points here, so a late destructor cannot wipe out
    // another panel of the same slot.
    if (validSlot(slot_) && gInstances[slot_] == this) gInstances[slot_] = nullptr;
}

void PlaceholderPanel::onExit() {
    forget();
    CropLayer::onExit();
}

PlaceholderPanel::~PlaceholderPanel() { forget(); }
