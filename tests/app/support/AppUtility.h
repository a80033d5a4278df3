#pragma once

#include <memory>

#include "app/PVUtil.h"
#include "platform/foundation/Data.h"

namespace apptest {

// The shared utility with the app's build installed, as the app's start-up leaves it; tests of the
// app library that run without an AppDelegate start from here, and again after a reset.
std::shared_ptr<keyvant::PVUtil> appUtility();

// A real PNG image of one red pixel, for a photo that must decode.
platform::Data onePixelPNG();

}  // namespace apptest
