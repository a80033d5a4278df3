#pragma once

#include <string>

namespace searchkit {

// Starts a phone call or a new mail to what a result shows. No state. Main thread only.
class IntentActionHandler {
 public:
  IntentActionHandler() = delete;

  // Opens "telprompt:" and the number's "+", "#", "*" and digits, in their order, one debug line
  // per dropped character; an empty number only logs. A link that is no URL, or one the device
  // cannot open, shows "Unable to process your request!".
  static void makePhoneCall(const std::string& phoneNumber);
  // The mail app's compose link; an empty address only logs.
  static void sendNewMail(const std::string& emailID);

  // The steps of a new mail, each falling back on the next. The mail app: "kelomailto://compose?to="
  // and the address as one query value ("@" encoded too); without the app, the offer to install it
  // and nothing else; a link that is no URL goes on to the composer.
  static void composeInKeloQuilloApp(const std::string& emailID);
  // The in-app composer, presented from the results screen or a callout screen on top when the
  // device can send mail; else the standard mail link.
  static void composeMailInOurApp(const std::string& emailID);
  // "mailto:" and the address, with what may not stand in an address encoded; a link that is no
  // URL, or one the device cannot open, shows "Unable to process your request!".
  static void openInAppleMailApp(const std::string& emailID);

  static constexpr const char* kUnableToProcess = "Unable to process your request!";
};

}  // namespace searchkit
