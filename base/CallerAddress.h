#pragma once

// MEAN_CALLER_ADDRESS(): the address the current function returns to, inside the
// code that called it. MEAN_NOINLINE keeps a function out of line, so that this
// address belongs to the caller of that function and not to one further up.
// GCC and Clang (also clang-cl) have the builtin; Microsoft's compiler has the
// intrinsic.
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#pragma intrinsic(_ReturnAddress)
#define MEAN_CALLER_ADDRESS() _ReturnAddress()
#define MEAN_NOINLINE __declspec(noinline)
#else
#define MEAN_CALLER_ADDRESS() __builtin_return_address(0)
#define MEAN_NOINLINE [[gnu::noinline]]
#endif
