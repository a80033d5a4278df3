#pragma once

namespace platform::ui {
class NavigationBar;
class Toolbar;
}  // namespace platform::ui

namespace kanalytics {

class KATheme;

// The navigation theme on a screen's navigation bar and its bottom bar alike: translucency, title
// attributes, and tints, which follow the navigation-bar appearance proxy where the theme gives
// none. Main thread only.
class KABarTheming {
 public:
  static void apply(const KATheme& theme, platform::ui::NavigationBar* bar, platform::ui::Toolbar& toolbar);
};

}  // namespace kanalytics
