#include "BootScene.h"

#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"

BootScene* BootScene::create() {
    auto* scene = eng::makeAutoreleased<BootScene>();
    scene->setTraceName(kTraceName);
    eng::Size win = scene->contentSize();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(0, 0, 0, 255), win.width, win.height), 0);
    // No language is loaded this early, so the text is not looked up.
    eng::Label* text = eng::Label::create(kText, "Arial", 32);
    text->setPosition(win.width / 2, win.height / 2);
    scene->addChild(text, 1, kTextTag);
    return scene;
}
