#pragma once

namespace platform::ui {

enum class UserInterfaceStyle { unspecified, light, dark };
enum class UserInterfaceIdiom { phone, pad };

// The environment a screen is shown in; dynamic colours resolve against it.
struct TraitCollection {
  UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::light;
  UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::phone;

  bool operator==(const TraitCollection&) const = default;
};

}  // namespace platform::ui
