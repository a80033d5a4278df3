#pragma once

namespace platform::ui {
class View;
}  // namespace platform::ui

namespace searchkit {

// Asks the table a row sits in to measure its rows again, as a row that changed height must.
// Main thread.
class EnclosingTable {
 public:
  // The nearest table around `row` runs its row heights again, animating the change.
  static void remeasureRowsAround(platform::ui::View& row);
  // The same, with `rerunning` set meanwhile, so that a height asked during that run does not
  // start another.
  static void remeasureRowsAround(platform::ui::View& row, bool& rerunning);
};

}  // namespace searchkit
