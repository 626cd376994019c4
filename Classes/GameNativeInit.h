#pragma once
// The renderer's native init, which every host calls once it has a drawing surface: the
// first call sets the frame size, creates the game's application and launches it. Later
// calls (a re-created surface) change nothing. Main thread only.

class GameApplication;

// The application; null, with a log line, when a side is not positive and nothing started.
GameApplication* gameNativeInit(int width, int height);
