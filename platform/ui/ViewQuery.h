#pragma once

#include <string>

namespace platform::ui {

// How a person names a view on the screen: by accessibility identifier, by a screen's outlet
// name, by a button's title, by the text a label or field shows (a field's placeholder counts),
// or by the name of the picture an untitled button shows. "Any" tries them in that order.
struct ViewQuery {
  enum class Kind { accessibilityIdentifier, outlet, title, text, image, any };

  Kind kind = Kind::any;
  std::string value;

  static ViewQuery identifier(std::string value) { return {Kind::accessibilityIdentifier, std::move(value)}; }
  static ViewQuery outlet(std::string value) { return {Kind::outlet, std::move(value)}; }
  static ViewQuery title(std::string value) { return {Kind::title, std::move(value)}; }
  static ViewQuery text(std::string value) { return {Kind::text, std::move(value)}; }
  static ViewQuery image(std::string value) { return {Kind::image, std::move(value)}; }
  static ViewQuery any(std::string value) { return {Kind::any, std::move(value)}; }

  // For failure messages, e.g. `title "Sign in"`.
  std::string description() const;
};

}  // namespace platform::ui
