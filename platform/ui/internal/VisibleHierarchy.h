#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class TextField;
class View;
class Window;

// What a person can see of a window: layers back to front (the root screen, each presented
// screen's container, overlays), and in each the views that are neither hidden nor transparent.
class VisibleHierarchy {
 public:
  // A view a person can see: shown (not hidden, not transparent) with every view above it.
  static bool isShown(const View& view);
  // The window's subviews, back to front.
  static std::vector<std::shared_ptr<View>> layers(const Window& window);
  // Visits `root` and the views inside it, depth first in subview order, leaving out hidden ones
  // (with what is inside them) when `shownOnly`; a visit that answers false stops the walk.
  // False when stopped.
  static bool walk(const std::shared_ptr<View>& root,
                   const std::function<bool(const std::shared_ptr<View>&)>& visit, bool shownOnly = true);
  // What a text field shows: its text (masked when secure), else its placeholder.
  static std::string shownText(const TextField& field);
};

}  // namespace platform::ui
