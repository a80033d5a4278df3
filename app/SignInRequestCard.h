#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RoutingQuery.h"

namespace platform::ui {
class Button;
class Label;
class View;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

// The card of a pending sign-in that the approval and other-options screens show: the account
// line, the attempt's details and two buttons, registered as the outlets "contentView",
// "labelEmail", "labelDetails", "buttonAllowSignin" and "buttonDeny".
struct SignInRequestCard {
  std::shared_ptr<platform::ui::View> contentView;
  std::shared_ptr<platform::ui::Label> labelEmail;
  std::shared_ptr<platform::ui::Label> labelDetails;
  std::shared_ptr<platform::ui::Button> buttonAllowSignin;
  std::shared_ptr<platform::ui::Button> buttonDeny;

  // Hidden until the screen has loaded.
  static SignInRequestCard addTo(platform::ui::ViewController& screen);

  // A request's text member; absent when missing.
  static std::optional<std::string> value(const RoutingQuery::RequestDictionary& request, const std::string& key);
  // "City, Browser, os": city and browser capitalised word by word, the system as sent; a part
  // that is missing, empty or "null" goes with its ", ". Each part loses its control and
  // direction characters and is cut, with "…", to what a card shows.
  static std::string detailsLine(const RoutingQuery::RequestDictionary& request);
  // Rounds the card's corners but the top-left one on the next turn of the main queue, when its
  // width is final.
  static void roundCardLater(const std::shared_ptr<platform::ui::View>& contentView);
  // Closes the card's screen with whatever it still shows over itself (an alert, a scanner on its
  // way out), then runs `closed`; nothing when the screen is not presented.
  static void close(platform::ui::ViewController& screen, bool animated, std::function<void()> closed = {});
  // The same, animated, on the next turn of the main queue, so that a screen still being presented
  // is on screen when it goes.
  static void closeLater(const std::shared_ptr<platform::ui::ViewController>& screen);
};

}  // namespace keyvant
