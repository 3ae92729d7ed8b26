#pragma once

#include <cstdint>

// What the last press of the button read and computed; nothing else uses them.
extern std::int32_t ValueA;
extern std::int32_t ValueB;
extern std::int32_t ValueC;
extern std::int32_t ValueD;
extern double MeanValue;
