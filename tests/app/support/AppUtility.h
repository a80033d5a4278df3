#pragma once

#include <memory>

#include "app/ChangesUnderWay.h"
#include "app/PVUtil.h"
#include "platform/foundation/Data.h"

namespace apptest {

// The shared utility with the app's build installed, as the app's start-up leaves it; tests of the
// app library that run without an AppDelegate start from here, and again after a reset.
std::shared_ptr<keyvant::PVUtil> appUtility();

// The change of `key` begun now among the app's changes under way, as a control begins it before
// it sends; none when one of that key runs.
std::shared_ptr<keyvant::ChangesUnderWay::Change> beginChange(const keyvant::ChangesUnderWay::Key& key);

// A real PNG image of one red pixel, for a photo that must decode.
platform::Data onePixelPNG();

}  // namespace apptest
