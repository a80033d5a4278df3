/*
 * Groups colour getters by screen and by the part of the screen that uses them, so a call site
 * reads as a path from screen to element. The nested structs hold no data; they serve as
 * namespaces for static functions, and each call returns a colour by value. Views should therefore
 * ask again when the host's theme changes instead of expecting a stored colour to follow.
 */
#pragma once

#include "platform/ui/Color.h"

namespace searchkit {

// The colours of the framework's screens. Most follow the host's theme and navigation-bar
// configuration as they are at each read; the card colour is built once, at its first read.
struct ColorConstants {
  using Color = platform::ui::Color;

  struct ResultVC {
    struct ResultCell {
      static Color CardViewbackgroundColor();
      static Color ResultHighlightColor();
      struct ImageView {
        static Color BackgroundColor();
        static Color BorderColor();
      };
    };
    struct LongPressAlertMetaView {
      static Color BackgroundColor();
    };
    // The background prefers the current theme's bar tint, while the indicator and the two text
    // colours come from the host's theme config.
    struct TabBarView {
      static Color BackGroundColor();
      static Color SelectionIndicatorColor();
      static Color SelectedCellTextColor();
      static Color NonSelectedCellTextColor();
    };
  };

  struct SettingsVC {
    static Color TableViewbackgroundColor();
    static Color SelectedServiceTableBGColor();
  };

  struct Components {
    struct SeparatorLine {
      static Color BackgroundColor();
    };
    struct CalloutActionView {
      static Color backgrundColor();
      static Color tintColor();
    };
    struct buttonTintColor {
      static Color tintColor();
    };
    struct IconTintColor {
      static Color tintColor();
    };
    struct AlertView {
      static Color textColor();
      static Color dismissButtonColor();
      static Color tintColor();
    };
    struct ShimmerView {
      static Color BackgroundColor();
    };
    struct ClearButton {
      static Color tintColor();
    };
    struct VoiceButton {
      static Color tintColor();
    };
    struct NavigationBar {
      static Color BackgroundColor();
    };
    struct SearchBar {
      static Color backgroundColor();
      static Color resultVCSearchbarAtMensionBGCOlor();
    };
  };

  struct CalloutVC {
    struct Staffa {
      struct MetaView {
        static Color BGColor();
      };
    };
    struct HeaderView {
      static Color BackgroundColor();
    };
  };

  struct SuggestionVC {
    // Both ends derive from the one theme colour, so they need no setting of their own.
    struct Gradient {
      static Color TopColor();
      static Color BottomColor();
    };
    static Color UnSelectedStateServiceBgColor();
  };

  struct FilterVC {
    struct HeaderView {
      static Color BackgroundColor();
    };
  };
};

}  // namespace searchkit
