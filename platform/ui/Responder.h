#pragma once

#include <memory>
#include <string>

namespace platform::ui {

// What views and screens share: they take part in first-responder handling, can be a nib's
// owner, and hand out shared references to themselves.
class Responder : public std::enable_shared_from_this<Responder> {
 public:
  virtual ~Responder() = default;

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder() { return false; }
  virtual bool resignFirstResponder() { return true; }
  // The edit menu's actions (MenuController): whether this responder offers `action` now, and
  // carrying it out.
  virtual bool canPerformAction(const std::string& /*action*/) const { return false; }
  virtual void performAction(const std::string& /*action*/) {}

  // Called on objects built from a storyboard scene or a nib, once their outlets are connected.
  virtual void awakeFromNib() {}

 protected:
  // Empty when this object is not held by a shared pointer.
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::static_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::static_pointer_cast<const T>(weak_from_this().lock());
  }
};

}  // namespace platform::ui
