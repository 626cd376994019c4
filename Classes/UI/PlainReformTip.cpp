/*
 * Shows the price of turning one fighter into another, takes the payment and carries out the swap.
 * init looks up the fighter at a list position, copies its evolution condition into members and
 * has showOffer draw from them, so those members must be set first. touchReform checks the gems,
 * the fragments and the target's file before spending, then replaces the fighter in the list, the
 * registry and the save, and showResult refills the same icon layer. closed_ and done_ keep a
 * finished window from paying again, and the hangar's buttons stay off from init until touchClose
 * or a failed init.
 */
#include "UI/PlainReformTip.h"

#include <cstdio>
#include <memory>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FighterManager.h"
#include "Model/FragmentManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/NormalTip.h"
#include "UI/PlainInfoLayer.h"
#include "UI/UtilEx.h"
#include "UI/WindowShade.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

const eng::Size kBoxSize(544, 590);
// The y axis points up, so the negative y puts the centre of the box below the layer's origin.
const eng::Vec2 kBoxAt(314, -317);
constexpr int kTextZ = 9;
// Measured down from the top edge of the box: 590 - 188 puts the icons at y 402, and the names sit
// 60 lower at 342.
constexpr float kIconBelowTop = 188;
constexpr float kIconInset = 160;
constexpr float kNameBelowIcon = 60;
const eng::Size kInfoSize(381, 160);
// The info box hangs from its top edge at 590 - 290 = 300 and, being 160 high, ends at 140.
constexpr float kInfoBelowTop = 290;
const eng::Size kFragBarSize(371, 45);
const eng::Vec2 kFragIconAt(42, 82);
constexpr float kGemBelowFragIcon = 52;
const eng::Size kButtonSize(298, 62);
constexpr float kButtonY = 70;
const eng::Color3B kDarkStroke(10, 10, 10);
const eng::Color3B kBarStroke(20, 20, 20);
constexpr float kStrokeWidth = 2.4f;
const char kReformSound[] = "Sounds/sound_fighter_reform.mp3";
const char kUnitsFolder[] = "Units/";

bool chineseSizes() { return gLanguage.getLanCode() == kLangZh; }
float langSize(float chinese, float other) { return chineseSizes() ? chinese : other; }

// The hangar page may already have left the stage while the window is open; getInstance is then
// null and there are no buttons to switch.
void enableHangar(bool on) {
    if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->enableAllButton(on);
}

eng::Label* makeLabel(const std::string& text, float size, eng::Size box, eng::TextHAlign h,
                      eng::TextVAlign v = eng::TextVAlign::Center) {
    return eng::Label::create(text, gLanguage.getString("font_name"), size, box, h, v);
}

// The pattern must take exactly one int. The longest text used here, a slash with an
// eleven-character negative number, needs 13 bytes with its terminator, so it fits in 24.
std::string decimal(const char* pattern, int value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The fighter a reform makes, read and checked before anything is paid for it: its file
// must name itself as the condition does, have a class, and hold level 1.
std::unique_ptr<FighterType> loadTarget(const std::string& name) {
    // The name is joined to the folder below, so separators and ".." are refused to keep the path
    // inside it. The log gives only the length, not the rejected text.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        eng::log("Reform target of %u characters is not a file under \"Units/\"", static_cast<unsigned>(name.size()));
        return nullptr;
    }
    auto type = std::make_unique<FighterType>();
    FighterLoader loader;
    // The loader fills the object it is given here, so the type must be set before the load. The
    // object stays owned by the unique_ptr, which frees it on each failing return.
    loader.setFighterType(type.get(), 1);
    const std::string path = kUnitsFolder + name;
    if (!loader.loadFromRawFileNamed(path.c_str())) {
        eng::log("Reform target %s not loaded", path.c_str());
        return nullptr;
    }
    // A file that loads can still be unusable: a different name inside it would break the later
    // lookup by name, and without a class or a level 1 record the new fighter could not be shown
    // or started.
    if (type->name != name || type->type == kFighterClassNone || !type->getLevel(1)) {
        eng::log("Reform target %s is not a fighter that can start at level 1", path.c_str());
        return nullptr;
    }
    return type;
}

eng::Scale9Sprite* infoBox(eng::Node* parent) {
    eng::Scale9Sprite* info = eng::Scale9Sprite::create("img/black_fillet_3px.png");
    info->setPreferredSize(kInfoSize);
    info->setAnchorPoint(eng::Vec2(0.5f, 1));
    info->setPosition(kBoxSize.width / 2, kBoxSize.height - kInfoBelowTop);
    info->setOpacity(190);
    parent->addChild(info);
    return info;
}

} // namespace

PlainReformTip* PlainReformTip::initLayer(int position) {
    auto* window = new PlainReformTip();
    if (!window->init(position)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool PlainReformTip::init(int position) {
    // Switched off before anything can fail, so each way out of init that leaves no open window
    // has to switch the hangar on again.
    enableHangar(false);
    position_ = position;
    gData.loadFighterList();
    info_ = gData.getFighterInfo(position);
    FighterType* type = info_ ? gFighterManager.findFighterType(info_->fighterId) : nullptr;
    if (!type) {
        ENG_ASSERT(false, " load fType error!");
        closed_ = true;
        enableHangar(true);
        return false;
    }
    // A fighter without an evolution condition is no error: the window closes itself before
    // building any widget and init still succeeds. The widget pointers are null in that case, so
    // callers must look at isClosed before using them.
    if (!type->evolution) {
        touchClose();
        return true;
    }

    WindowShade::addToPageWindow(this);

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/window_box.png");
    box->setPreferredSize(kBoxSize);
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(kBoxAt);
    addChild(box);
    box_ = box;
    const float w = kBoxSize.width, h = kBoxSize.height;

    // Anchored at its own top right corner, the button reaches 15 past the right edge of the box
    // and 9 above its top, at (559, 599).
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(w + 15, h + 9), this,
                                               &PlainReformTip::onClose);
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));

    eng::Sprite* title = eng::Sprite::create("img/title_under.png");
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(w / 2, h - 28);
    box->addChild(title);
    eng::Label* titleText = makeLabel(gLanguage.getString("fighter_reform"), 28, eng::Size(200, 40),
                                      eng::TextHAlign::Center);
    titleText->setPosition(title->contentSize().width / 2, title->contentSize().height / 2 + 1);
    title->addChild(titleText, kTextZ);

    tipLabel_ = makeLabel(gLanguage.getString("fighter_reform_tip"), langSize(28, 24), eng::Size(600, 40),
                          eng::TextHAlign::Center);
    tipLabel_->setPosition(w / 2, h - 100);
    tipLabel_->setColor(eng::Color3B(255, 90, 0));
    box->addChild(tipLabel_, kTextZ);
    UtilEx::createStroke(tipLabel_, kStrokeWidth, kDarkStroke);

    // Everything that differs between the offer and the result lives on this layer, so touchReform
    // can swap the contents by emptying it while the title, the tip line and the buttons stay.
    iconLayer_ = eng::Layer::create();
    iconLayer_->setAnchorPoint(eng::Vec2(0, 0));
    iconLayer_->setPosition(0, 0);
    box->addChild(iconLayer_);

    // The reference points into the fighter type, which the reform removes from the registry. The
    // values are therefore copied into members, and this has to come before showOffer, which reads
    // the price and the fragment from them.
    const EvolutionCond& cond = *type->evolution;
    gemCost_ = cond.gemCost;
    fragmentId_ = cond.fragmentId;
    fragmentCount_ = cond.fragmentCount;
    target_ = cond.target;
    // Level 1 stands if the lookup writes nothing.
    int level = 1;
    gData.getFighterLevel(type->id, level);
    showOffer(*type, level);

    int owned = 0;
    gData.getTatterNumber(fragmentId_, owned);
    const bool enough = owned >= fragmentCount_;
    reformButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kButtonSize, eng::Vec2(w / 2, kButtonY),
                                                  this, &PlainReformTip::onReform, gLanguage.getString("reform"),
                                                  eng::Color3B(20, 20, 20), 28, &reformCaption_);
    // Only the fragments decide whether the button works. A shortage of gems leaves it enabled,
    // and touchReform answers the tap with the gem tip instead. With 30 fragments needed, 29 owned
    // disables it and 30 does not.
    if (!enough) {
        eng::Scale9Sprite* disabled = eng::Scale9Sprite::create("img/buttons/bt_common_disabled.png");
        disabled->setPreferredSize(kButtonSize);
        reformButton_->setDisabledImage(disabled);
        reformButton_->setEnabled(false);
    }
    // With the menu at the origin of the box, the items' positions count directly in box
    // coordinates.
    eng::Menu* menu = eng::Menu::create({closeButton_, reformButton_});
    menu->setPosition(0, 0);
    box->addChild(menu);
    return true;
}

// Draws an icon with its name below at the given x: 160 for the source in the offer, and 272, the
// middle of the box, for the result. Both use the colour of the list position, which the reform
// does not change.
void PlainReformTip::addFighter(const FighterType& type, int level, float x) {
    const float iconY = kBoxSize.height - kIconBelowTop;
    // genIcon can return null; the name is then shown alone.
    if (eng::Sprite* icon = FighterType::genIcon(&type, level, true)) {
        icon->setPosition(x, iconY);
        iconLayer_->addChild(icon);
    }
    eng::Label* name = makeLabel(FighterType::getFtDisplayName(type.id), 28, eng::Size(200, 40), eng::TextHAlign::Center);
    name->setPosition(x, iconY - kNameBelowIcon);
    name->setColor(UtilEx::getFighterColor(position_));
    iconLayer_->addChild(name, kTextZ);
    UtilEx::createStroke(name, kStrokeWidth, kDarkStroke);
}

// Lays out source, arrow and unknown icon in one line at x 160, 272 and 384, with the price box
// below. It needs iconLayer_, position_ and the copied condition to be set.
void PlainReformTip::showOffer(const FighterType& type, int level) {
    const float w = kBoxSize.width;
    const float iconY = kBoxSize.height - kIconBelowTop;
    addFighter(type, level, kIconInset);

    eng::Sprite* arrow = eng::Sprite::create("img/arrow_white.png");
    arrow->setPosition(w / 2, iconY);
    iconLayer_->addChild(arrow);
    eng::Sprite* unknown = eng::Sprite::create("img/icons/icon_plain_unknown.png");
    unknown->setPosition(w - kIconInset, iconY);
    iconLayer_->addChild(unknown);
    // What it becomes stays a secret until the reform; the target's number follows the source's.
    eng::Label* unknownName =
        makeLabel(FighterType::getFtDisplayName(type.id + 1), 28, eng::Size(200, 40), eng::TextHAlign::Center);
    unknownName->setPosition(w - kIconInset, iconY - kNameBelowIcon);
    unknownName->setColor(UtilEx::getFighterColor(position_));
    iconLayer_->addChild(unknownName, kTextZ);
    UtilEx::createStroke(unknownName, kStrokeWidth, kDarkStroke);

    eng::Scale9Sprite* info = infoBox(iconLayer_);
    const float iw = kInfoSize.width, ih = kInfoSize.height;
    // Read here for the colours and the count; init reads it again for the button and touchReform
    // once more before paying, so the drawn number is never what the payment relies on.
    int owned = 0;
    gData.getTatterNumber(fragmentId_, owned);
    const bool enough = owned >= fragmentCount_;

    eng::Scale9Sprite* bar =
        eng::Scale9Sprite::create(enough ? "img/green_fillet_4px.png" : "img/red_fillet_4px.png");
    bar->setPreferredSize(kFragBarSize);
    bar->setAnchorPoint(eng::Vec2(0.5f, 1));
    bar->setPosition(iw / 2, ih - 5);
    info->addChild(bar);
    fragmentBarText_ = makeLabel(gLanguage.getString(enough ? "expend_source" : "not_enough_frag"), 28,
                                 eng::Size(200, 40), eng::TextHAlign::Center);
    fragmentBarText_->setPosition(kFragBarSize.width / 2, kFragBarSize.height / 2);
    fragmentBarText_->setColor(enough ? eng::Color3B(255, 255, 255) : eng::Color3B(255, 188, 166));
    bar->addChild(fragmentBarText_, kTextZ);
    UtilEx::createStroke(fragmentBarText_, kStrokeWidth, kBarStroke);

    const char* fragIcon = FragmentManager::getFragIcon(fragmentId_);
    eng::Sprite* icon = eng::Sprite::create(fragIcon ? fragIcon : "");
    icon->setPosition(kFragIconAt);
    info->addChild(icon);
    eng::Label* fragName = makeLabel(FragmentManager::getFragName(fragmentId_), langSize(26, 22), eng::Size(200, 40),
                                     eng::TextHAlign::Left);
    fragName->setAnchorPoint(eng::Vec2(0, 1));
    fragName->setPosition(kFragIconAt + eng::Vec2(30, langSize(20, 17)));
    fragName->setColor(UtilEx::getFragColor(fragmentId_));
    info->addChild(fragName);

    // The owned count is anchored at its right edge and the needed count at its left edge 8
    // further on, so the two meet at a fixed point however many digits they have. With the Chinese
    // sizes the edges are at x 42 + 245 = 287 and 295.
    ownedText_ = CreaterEx::createAtlasText(info, decimal("%d", owned).c_str(), eng::Vec2(1, 0.5f),
                                            kFragIconAt + eng::Vec2(langSize(245, 255), 0), langSize(0.72f, 0.7f), 255,
                                            enough ? eng::Color3B(255, 255, 255) : eng::Color3B(255, 0, 0), true);
    neededText_ = CreaterEx::createAtlasText(info, decimal("/%d", fragmentCount_).c_str(), eng::Vec2(0, 0.5f),
                                             ownedText_->position() + eng::Vec2(8, 0), langSize(0.62f, 0.6f), 255,
                                             eng::Color3B(200, 200, 200), true);

    // Second row of the box: the gem icon shares the fragment icon's x of 42 and sits at y 82 - 52
    // = 30.
    const eng::Vec2 gemAt(kFragIconAt.x, kFragIconAt.y - kGemBelowFragIcon);
    CreaterEx::createGemIcon(info, gemAt, true, true);
    costText_ = CreaterEx::createAtlasText(info, UtilEx::addCommaToNumber(decimal("%d", gemCost_)).c_str(),
                                           eng::Vec2(0, 0.5f), gemAt + eng::Vec2(30, 0), 0.72f, 255,
                                           eng::Color3B(255, 255, 0), true);
}

// Expects iconLayer_ to have been emptied, since it adds the fighter and a new info box in the
// offer's place. The level is fixed at 1, where every reformed fighter starts.
void PlainReformTip::showResult(const FighterType& type) {
    addFighter(type, 1, kBoxSize.width / 2);
    eng::Scale9Sprite* info = infoBox(iconLayer_);
    const std::string key = "fighter_description_" + std::to_string(type.id);
    // The key is built from the number, so fighter 12 looks up "fighter_description_12". A
    // language without that entry leaves the info box empty.
    if (const LangString* text = gLanguage[key.c_str()]) {
        eng::Label* description = makeLabel(text->value, langSize(26, 22), eng::Size(350, 150), eng::TextHAlign::Left,
                                            eng::TextVAlign::Top);
        description->setAnchorPoint(eng::Vec2(0, 1));
        description->setPosition(17, kInfoSize.height - 16);
        description->setColor(eng::Color3B(199, 199, 199));
        info->addChild(description, kTextZ);
    }
}

void PlainReformTip::touchReform() {
    // After a successful reform position_ refers to the new fighter while the price members still
    // hold the old condition, so a second run must not get past this point.
    if (closed_ || done_) return;
    FighterType* type = info_ ? gFighterManager.findFighterType(info_->fighterId) : nullptr;
    if (!type) {
        ENG_ASSERT(false, " load fType error!");
        return;
    }

    // Everything is checked before anything is paid.
    int gems = 0;
    gData.getGem(gems);
    // Gems are checked first, so a player short of both gems and fragments sees only the gem tip.
    if (gems < gemCost_) {
        UtilEx::showNotEnoughGemTip();
        return;
    }
    int owned = 0;
    gData.getTatterNumber(fragmentId_, owned);
    if (owned < fragmentCount_) {
        if (eng::Scene* scene = eng::Director::instance().runningScene()) {
            if (NormalTip* tip = NormalTip::initLayer(gLanguage.getString("not_enough_frag"), false, NormalTip::Action(),
                                                      NormalTip::Action()))
                scene->addChild(tip, UtilEx::kNotEnoughGemTipZ, kNotEnoughFragTipTag);
        }
        return;
    }
    // Loading comes before the payment because a missing or unusable file must cost nothing. The
    // new type is held locally until the registry takes it over, so an early return simply frees
    // it.
    std::unique_ptr<FighterType> reformed = loadTarget(target_);
    if (!reformed) {
        ENG_ASSERT(false, " load fType error!");
        return;
    }

    if (gDataManager.spendGem(gemCost_, true) != DataManager::kDone) return;   // the save refused: nothing paid
    if (gDataManager.spendTatter(fragmentId_, fragmentCount_, true) != DataManager::kDone)
        eng::log("PlainReformTip: the gems were paid but the fragments could not be saved");

    // Removing the children ends the offer's labels, so the four pointers to them are cleared at
    // once and the getters return null from here on.
    iconLayer_->removeAllChildren();
    fragmentBarText_ = nullptr;
    ownedText_ = nullptr;
    neededText_ = nullptr;
    costText_ = nullptr;
    reformCaption_->setString(gLanguage.getString("ok"));
    tipLabel_->setString(gLanguage.getString("reform_completed"));
    tipLabel_->setColor(eng::Color3B(255, 255, 0));
    UtilEx::createStroke(tipLabel_, kStrokeWidth, kDarkStroke);
    // The same button now closes the window, matching its new "ok" caption.
    reformButton_->setCallback(this, &PlainReformTip::onClose);
    done_ = true;

    // These are copies because both sources go away below: the old type is freed and the new one
    // is moved into the registry, yet the names are still needed for the event.
    const std::string oldName = type->name;
    const std::string newName = reformed->name;
    const int newId = reformed->id;
    if (!gData.reloadFighterList(oldName, newName, newId))
        eng::log("PlainReformTip: the reformed list entry of %s was not saved", oldName.c_str());
    // The replaced type is freed: nothing on the station holds it once the hangar shows
    // the new one.
    gFighterManager.takeFighterType(oldName.c_str()).reset();
    type = nullptr;
    gFighterManager.addFighterType(std::move(reformed), FighterManager::Origin::Player);
    // The list was reloaded under the new name, so the entry fetched in init is looked up again
    // and not reused.
    info_ = gData.getFighterInfo(position_);
    FighterType* now = info_ ? gFighterManager.findFighterType(info_->fighterId) : nullptr;
    ENG_ASSERT(now, " load fType error!");
    if (!gData.unlockFighter(newId, 1)) eng::log("PlainReformTip: level 1 of fighter %d was not saved", newId);

    if (now) showResult(*now);
    // Posted only after the list, the registry and the level hold the new fighter, so an observer
    // that looks it up finds the finished state.
    eng::NotificationCenter::instance().post(PlainInfoLayer::kReformedNotification, eng::IntValue::create(1));
    // The event carries the old name first and the new one second. Both pointers are valid only
    // until this method returns, so a listener that keeps a name must copy it.
    const char* names[2] = {oldName.c_str(), newName.c_str()};
    gEventDispatcher.dispatchEvent(kEventFighterReform, names);
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    playButtonSound(kReformSound);
}

void PlainReformTip::touchClose() {
    closed_ = true;
    // Leaving the parent can drop the last reference to the window; this one keeps the object
    // alive until the method has ended.
    eng::Retained<PlainReformTip> keep(this);
    removeFromParent();
    enableHangar(true);
    playButtonSound(kButtonTapSound);
}
