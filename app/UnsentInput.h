#pragma once

namespace keyvant {

// A form that can hold what the person entered and has not sent yet: whoever closes it for them
// says that it is lost.
class UnsentInput {
 public:
  virtual ~UnsentInput() = default;

  virtual bool holdsUnsentInput() const = 0;
};

}  // namespace keyvant
