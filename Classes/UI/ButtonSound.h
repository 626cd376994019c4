#pragma once
// The click of the game's buttons. Effects are played only while their volume is above 0,
// so a muted game does not even start a voice.

constexpr const char* kButtonTapSound = "Sounds/sound_bt_touch_down.mp3";
constexpr const char* kButtonCloseSound = "Sounds/sound_bt_touch_down_2.mp3";   // closing a panel

void playButtonSound(const char* path = kButtonTapSound);
