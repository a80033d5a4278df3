#pragma once

namespace searchkit {

// The app an employee card opens its person in.
enum class StaffaOpenInAppTypes { Staffa };

}  // namespace searchkit
