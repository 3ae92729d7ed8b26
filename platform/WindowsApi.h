#pragma once

// The Windows API without the parts of windows.h the program never uses, and
// without its min and max macros, which collide with std::min and std::max.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
