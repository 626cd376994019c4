/*
 * Drives a text field through typing, deleting, attaching and detaching, and checks both its text
 * and what it tells the outside. The keyboard hooks and the delegate write to the one journal
 * inherited from the fixture, so comparing that journal as a whole also proves the order of the
 * calls between them. Each test adds its fields to the running scene, which the base teardown
 * ends.
 */
#include "UiFixture.h"
#include "engine/label/Label.h"
#include "engine/ui/TextField.h"

using namespace eng;
using namespace uitest;

namespace {

class NoteDelegate : public TextFieldDelegate {
public:
    explicit NoteDelegate(Journal& j) : journal(j) {}
    void textFieldAttached(TextField* f) override { journal.push_back("attached:" + f->placeholder()); }
    // Resetting the scale shows that the callback gets a field it may still change: a test sets 2
    // while attached and finds 1 after detaching.
    void textFieldDetached(TextField* f) override {
        journal.push_back("detached:" + f->placeholder());
        f->setScale(1);
    }
    // Refuses only a text that is exactly "!"; all other input passes.
    bool textFieldShouldInsert(TextField*, const std::string& text) override { return text != "!"; }
    Journal& journal;
};

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TextField::setKeyboardHooks({[this] { journal.push_back("keyboard up"); },
                                     [this] { journal.push_back("keyboard down"); }});
    }
    void TearDown() override {
        // The scene ends while the hooks are still set, so a field left attached, as b is in one
        // test, can still send the keyboard down. Only then are the hooks cleared, because they
        // capture this fixture.
        UiTest::TearDown();
        TextField::setKeyboardHooks({});
        EXPECT_EQ(TextField::attachedField(), nullptr);
    }
    TextField* addField(const std::string& placeholder) {
        TextField* f = TextField::create(placeholder, "Helvetica", 18);
        f->setDelegate(&delegate);
        scene->addChild(f);
        return f;
    }
    NoteDelegate delegate{journal};
};

TEST_F(TextFieldTest, TypingAndDeletingChangeTheTextAndThePlaceholderFillsTheGap) {
    TextField* f = addField("name");
    EXPECT_TRUE(f->showsPlaceholder());
    EXPECT_EQ(f->label()->string(), "name");
    Size placeholderSize = f->contentSize();
    EXPECT_GT(placeholderSize.width, 0);

    f->insertText("ab");
    f->insertText("ü");
    EXPECT_EQ(f->string(), "abü");
    EXPECT_EQ(f->label()->string(), "abü");
    EXPECT_EQ(f->contentSize(), f->label()->contentSize());
    f->deleteBackward();   // the whole two-byte character
    EXPECT_EQ(f->string(), "ab");
    f->deleteBackward();
    f->deleteBackward();
    f->deleteBackward();   // nothing left to delete
    EXPECT_EQ(f->string(), "");
    EXPECT_EQ(f->label()->string(), "name");
    EXPECT_EQ(f->contentSize(), placeholderSize);

    f->insertText("!");    // the delegate turns it down
    EXPECT_EQ(f->string(), "");
    f->setMaxLength(3);
    // The limit counts characters, not bytes: of these four, the first three stay, which are nine
    // bytes in UTF-8.
    f->insertText("漢字かな");
    EXPECT_EQ(f->string(), "漢字か");
    f->insertText("x");
    EXPECT_EQ(f->string(), "漢字か");
    // A line break ends the text here too, so "two" is dropped.
    f->setString("one\ntwo");
    EXPECT_EQ(f->string(), "one");
}

TEST_F(TextFieldTest, AttachAndDetachAreNoticedOnce) {
    TextField* f = addField("a");
    EXPECT_TRUE(f->attachKeyboard());
    f->setScale(2);
    EXPECT_FALSE(f->attachKeyboard());
    EXPECT_TRUE(f->isAttached());
    EXPECT_EQ(TextField::attachedField(), f);
    EXPECT_TRUE(f->detachKeyboard());
    EXPECT_FALSE(f->detachKeyboard());
    EXPECT_FLOAT_EQ(f->scale(), 1);
    EXPECT_EQ(journal, (Journal{"keyboard up", "attached:a", "keyboard down", "detached:a"}));
}

TEST_F(TextFieldTest, OneFieldHoldsTheKeyboardAtATime) {
    TextField* a = addField("a");
    TextField* b = addField("b");
    a->attachKeyboard();
    b->attachKeyboard();
    EXPECT_FALSE(a->isAttached());
    EXPECT_TRUE(b->isAttached());
    EXPECT_EQ(journal, (Journal{"keyboard up", "attached:a", "keyboard down", "detached:a", "keyboard up",
                                "attached:b"}));
    // The host's typing goes to the attached field only.
    TextField::hostInsertText("hi");
    TextField::hostDeleteBackward();
    EXPECT_EQ(b->string(), "h");
    EXPECT_EQ(a->string(), "");
}

TEST_F(TextFieldTest, ReturnAndLeavingTheStageDetach) {
    TextField* f = addField("a");
    f->attachKeyboard();
    // The line break acts as return: "ok" goes in, the field detaches, and the rest is discarded.
    f->insertText("ok\nignored");
    EXPECT_EQ(f->string(), "ok");
    EXPECT_FALSE(f->isAttached());

    f->attachKeyboard();
    // Cleared so that the comparison below sees only what the removal causes.
    journal.clear();
    f->removeFromParent();
    EXPECT_EQ(journal, (Journal{"keyboard down", "detached:a"}));
    EXPECT_EQ(TextField::attachedField(), nullptr);
    TextField::hostInsertText("lost");   // no field attached: nothing happens
}

} // namespace
