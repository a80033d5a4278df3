#pragma once

#include <string>

#include "app/MultiUserUtil/MFAModes.h"

namespace keyvant {

// The set-up image of a preferred mode; no mode shares the push image.
std::string setupImageName(MFAModes mode);

}  // namespace keyvant
