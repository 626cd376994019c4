/*
 * Assembles a table cell from sprites at fixed places; the flag chooses between the two pictures
 * alone and the full set with a cost box and a progress frame.
 */
#include "Layers/PlainTableViewCell.h"

#include "UI/CreaterEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/sprite/Sprite.h"

namespace {
// Lifts the light and the fighter over the cost box and the frame, which are added later without a
// z of their own.
constexpr int kPictureZ = 200;
}

PlainTableViewCell* PlainTableViewCell::initPlain(bool flag) {
    auto* cell = new PlainTableViewCell();
    if (!cell->init(flag)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool PlainTableViewCell::init(bool flag) {
    eng::Sprite* light = eng::Sprite::create("img/battle_ui/plain_light_green.png");
    light->setPosition(68, 87);
    addChild(light, kPictureZ);
    eng::Sprite* fighter = eng::Sprite::create("img/plain_1.png");
    fighter->setPosition(68, 102);
    addChild(fighter, kPictureZ);
    if (flag) return true;
    eng::Sprite* cost = eng::Sprite::create("img/battle_ui/plain_spar_box.png");
    cost->setPosition(68, 34);
    addChild(cost);
    // The number is a child of the cost box, so half the box's size centres it there.
    const eng::Size c = cost->contentSize();
    CreaterEx::createAtlasText(cost, "43216", eng::Vec2(0.5f, 0.5f), eng::Vec2(c.width / 2, c.height / 2), 0.6f, 255,
                               eng::Color3B(0, 215, 215), true);
    eng::Sprite* frame = eng::Sprite::create("img/battle_ui/plain_progress_under.png");
    frame->setPosition(68, 147);
    addChild(frame);
    const eng::Size f = frame->contentSize();
    eng::Sprite* progress = eng::Sprite::create("img/battle_ui/plain_progress_blue.png");
    // Counted in the frame's own space: 5 above its centre.
    progress->setPosition(f.width / 2, f.height / 2 + 5);
    frame->addChild(progress);
    return true;
}
