#pragma once
// The orderly end of the program: the download time-out is saved, the serial port is
// closed (once more if it still reports open) and the program ends at once.

#include <functional>

struct Context;

// Saves and closes, then calls endProgram, which is expected not to return.
void SaveAndEnd(Context& ctx, const std::function<void()>& endProgram);
