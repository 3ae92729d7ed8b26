/*
 * Defines the destructor out of line with the default behaviour.
 */
#include "toolkit/TGraphic.h"

TGraphic::~TGraphic() = default;
