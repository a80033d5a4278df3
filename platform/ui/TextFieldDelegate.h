#pragma once

#include <string>

#include "platform/ui/TextRange.h"

namespace platform::ui {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;

  virtual bool shouldBeginEditing(TextField&) { return true; }
  virtual void didBeginEditing(TextField&) {}
  // `range` is in the field's current text; refusing keeps the text as it is.
  virtual bool shouldChangeCharacters(TextField&, TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual bool shouldReturn(TextField&) { return true; }
  // Before the field's clear control empties it; refusing keeps the text.
  virtual bool shouldClear(TextField&) { return true; }
  virtual void didEndEditing(TextField&) {}
};

}  // namespace platform::ui
