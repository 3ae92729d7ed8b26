#pragma once

// The moment a probe's window is on the screen: printed once the event loop is
// back from the paint (so the backing store has been flushed) and, on X, once
// the server has answered a round trip (so it has taken the pixels). Every
// probe of a run marks its first paint this way, so they compare fairly.
void PrintPaintedMoment();

// Returns once the window system has taken what the program sent it: on X, a
// round trip to the server; elsewhere at once.
void WaitForWindowSystem();
