#pragma once
// What start-up has to tell the player, before any scene runs and often before the
// language is loaded: the texts wait here and are shown in one message box on the first
// scene that runs, whichever it is. Should that scene go before the player has answered
// the box, the next scene shows it again. Main thread only.

#include <string>

class NormalTip;

class StartupNotice {
public:
    // Above everything a scene puts up, the achievement toast (99999) included.
    static constexpr int kZOrder = 100000;

    // Adds the language text of `key` to the box, "%s" in it filled with `argument`; the
    // text is looked up when the box is shown. Each text is a line of its own.
    static void post(const char* key, const std::string& argument = "");
    // Texts posted and not yet answered by the player.
    static bool pending();
    // The box while it is shown; null otherwise.
    static NormalTip* shownTip();
    // Forgets everything posted (tests).
    static void reset();
};
