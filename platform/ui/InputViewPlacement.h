#pragma once

#include <initializer_list>
#include <memory>

namespace platform::ui {

class View;

// Where a text input's own views go while it edits: its input view (in place of the keyboard) and
// its accessory view above that, stacked from the bottom of its window in the window's width.
class InputViewPlacement {
 public:
  // Lays the views out over the window `input` is in; nothing when it is in none. Absent views are
  // skipped; a view placed before is moved, not added twice.
  static void show(const View& input, std::initializer_list<std::shared_ptr<View>> views);
  // Takes the views out of whichever window holds them: the input may have left its window already.
  static void hide(std::initializer_list<std::shared_ptr<View>> views);
};

}  // namespace platform::ui
