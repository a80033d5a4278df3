#pragma once

#include <string>

namespace searchkit {

// Starts a phone call or a new mail to what a result shows. Main thread only.
class IntentActionHandler {
 public:
  // Opens "telprompt:" and the number's "+", "#", "*" and digits, in their order; an empty number
  // only logs. A link the phone cannot open shows "Unable to process your request!".
  static void makePhoneCall(const std::string& phoneNumber);
  // Opens the mail app's "kelomailto://compose?" link with "to=" and the address (percent-encoded
  // as a host is); without the mail app, the offer to install it. An empty address only logs.
  static void sendNewMail(const std::string& emailID);

  static constexpr const char* kUnableToProcess = "Unable to process your request!";
};

}  // namespace searchkit
