#pragma once

namespace searchkit {

// How the date sheet picks: one day, or a from-day and a to-day.
enum class DateRequiredType { SpecificDate, CustomRange };

}  // namespace searchkit
