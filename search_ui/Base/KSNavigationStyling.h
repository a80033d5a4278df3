#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

// What the kit's base screens do to the host's navigation bar, one rule each, shared by the
// plain, table and collection bases.
class KSNavigationStyling {
 public:
  // The theme's bar colour, else the host's theme colour.
  static platform::ui::Color themeBarColor();
  static std::optional<platform::ui::Color> themeButtonColor();

  // The bar's colours, translucency and title from the theme; every step skipped when the
  // screen has no navigation controller.
  static void configureNavigationbar(const platform::ui::ViewController& screen,
                                     const platform::ui::Color& barColor,
                                     const std::optional<platform::ui::Color>& buttonColor);
  // Below system 13 the bar style carries the status bar's content: black for light content.
  static void configureStatusbar(const platform::ui::ViewController& screen, bool lightStatusBar);
  // Below system 13 by the screen's flag, from 13 on the platform's own answer.
  static platform::ui::StatusBarStyle preferredStatusBarStyle(bool lightStatusBar,
                                                              platform::ui::StatusBarStyle platformStyle);
  // The shown screen gets a back item without a title when the host asks for those; before
  // start-up there is no host choice to follow.
  static void dropBackTitleIfAsked(platform::ui::ViewController& shown);
};

}  // namespace searchkit
