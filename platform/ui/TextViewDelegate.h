#pragma once

#include "platform/ui/ScrollViewDelegate.h"

namespace platform::ui {

class TextView;

// Told of a text view's editing, and, as its scroll view's delegate, of its scrolling.
class TextViewDelegate : public ScrollViewDelegate {
 public:
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual void textViewDidEndEditing(TextView&) {}
  // The user changed the text (typing or insertText); text set by code is not told.
  virtual void textViewDidChange(TextView&) {}
};

}  // namespace platform::ui
