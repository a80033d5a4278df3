#pragma once

#include <cstdint>

#include "search_ui/Listeners/ActionContext.h"

namespace searchkit {

// The host hears the quick actions of a contact; called on the raiser's thread.
class QuickActionListener {
 public:
  virtual ~QuickActionListener() = default;
  virtual void onPhoneCallAction(ActionContext context) = 0;
  virtual void onSendMailAction(ActionContext context) = 0;
  virtual void onChatAction(ActionContext context) = 0;
};

}  // namespace searchkit
