#pragma once

namespace searchkit {

// One filter of a service's filter screen. Consumers tell the kinds apart by their concrete class:
// DropDownFilterModule, CheckBoxFilterModule, DateDropDownFilterModule. Each keeps its choice in
// three layers: the default (a reset returns to it), the applied one (what searches send) and the
// edited one (ticked on the screen, not yet applied).
class FilterModule {
 public:
  virtual ~FilterModule() = default;
};

// How the file-storage folder choices start again after a change of team.
enum class FilterResetMode { Default, CurrentDefaultSelection };

}  // namespace searchkit
