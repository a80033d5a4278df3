#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"

namespace platform::ui {

class Button;
class TextFieldDelegate;

enum class KeyboardType {
  standard,
  asciiCapable,
  numbersAndPunctuation,
  url,
  numberPad,
  phonePad,
  emailAddress,
  decimalPad
};

enum class ReturnKeyType { standard, next, done, search };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };
// Whether the keyboard corrects and capitalises what is typed.
enum class TextAutocorrectionType { standard, no, yes };
enum class TextAutocapitalizationType { none, words, sentences, allCharacters };
// What the text is, for the keyboard's suggestions and the password manager.
enum class TextContentType { none, username, password, newPassword, oneTimeCode };

// A one-line text entry. It edits while it is first responder; the keyboard's typing comes in
// through replaceCharacters and pressReturn.
class TextField : public Control {
 public:
  using Control::Control;

  const std::string& text() const { return text_; }
  // Sets the text without asking the delegate or sending actions, as code does.
  void setText(std::string text) { text_ = std::move(text); }
  // Text the person typed here and has not emptied: input a screen has not yet sent.
  bool holdsTypedText() const { return typedIn_ && !text_.empty(); }
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }
  // The placeholder with its own look; none shows the plain one.
  const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    attributedPlaceholder_ = std::move(placeholder);
  }
  // The platform's keyboard-appearance value (0 default, 1 dark, 2 light); recorded only.
  std::int64_t keyboardAppearance() const { return keyboardAppearance_; }
  void setKeyboardAppearance(std::int64_t appearance) { keyboardAppearance_ = appearance; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure) { secure_ = secure; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  const std::optional<Font>& font() const { return font_; }
  void setFont(std::optional<Font> font) { font_ = std::move(font); }
  const std::optional<Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  // Recorded only: the stand-in's keyboard types exactly the text it is given.
  TextAutocorrectionType autocorrectionType() const { return autocorrectionType_; }
  void setAutocorrectionType(TextAutocorrectionType type) { autocorrectionType_ = type; }
  TextAutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
  void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalizationType_ = type; }
  TextContentType textContentType() const { return textContentType_; }
  void setTextContentType(TextContentType type) { textContentType_ = type; }
  // A view inside the field at its left edge, shown as the mode says.
  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view);
  TextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(TextFieldViewMode mode);
  // A view inside the field at its right edge, shown as the mode says.
  const std::shared_ptr<View>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view);
  TextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(TextFieldViewMode mode);
  // The clear button, a button inside the field made when a mode other than never is first set,
  // shown as the mode says. Its tap clears the field.
  TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(TextFieldViewMode mode);
  // The clear button's tap: asks the delegate, then empties the text and sends editing-changed.
  // False when the delegate refuses.
  bool clear();
  // The clear button once made; none before.
  std::shared_ptr<Button> clearButton() const;
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
  // Shown in place of the keyboard while the field edits, with the accessory view above it, both
  // at the bottom of the window.
  const std::shared_ptr<View>& inputView() const { return inputView_; }
  void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }

  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

  bool isEditing() const { return editing_; }
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  // Asks the delegate first; false when it refuses or the field is not in a window.
  bool becomeFirstResponder() override;

  // Typing: asks the delegate, changes the text and sends editing-changed. False when the range
  // is not within the text or the delegate refuses.
  bool replaceCharacters(TextRange range, const std::string& replacement);
  // The return key: the delegate's answer; sends editing-did-end-on-exit when it agrees.
  bool pressReturn();
  // The action of a keyboard toolbar's button: tells the delegate the field finished editing;
  // nothing without a delegate. The field stays first responder.
  void nextButtonAction();
  // The delete key: the last character goes, as typing an empty text over it; nothing when empty.
  virtual void deleteBackward();

  // Where the text, the placeholder, the text being edited and the clear button sit in `bounds`.
  // By default the text takes the bounds less the side views, and the clear button a square of
  // the bounds' height at the right end.
  virtual Rect textRect(Rect bounds) const;
  virtual Rect placeholderRect(Rect bounds) const { return textRect(bounds); }
  virtual Rect editingRect(Rect bounds) const { return textRect(bounds); }
  virtual Rect clearButtonRect(Rect bounds) const;

  // The edit menu's actions. By default copy and cut need text that is not secure, paste a field
  // being edited.
  static constexpr const char* kCopyAction = "copy";
  static constexpr const char* kCutAction = "cut";
  static constexpr const char* kPasteAction = "paste";
  bool canPerformAction(const std::string& action) const override;

  // A tap starts editing.
  void handleTap() override { becomeFirstResponder(); }
  void layoutSubviews() override;

 protected:
  void firstResponderStatusChanged(bool isFirstResponder) override;

 private:
  void showInputViews(bool shown);
  void replaceSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
  void placeSideViews();
  bool shows(const std::shared_ptr<View>& view, TextFieldViewMode mode) const;

  std::string text_;
  std::optional<std::string> placeholder_;
  std::optional<AttributedString> attributedPlaceholder_;
  std::int64_t keyboardAppearance_ = 0;
  bool secure_ = false;
  KeyboardType keyboardType_ = KeyboardType::standard;
  std::optional<Font> font_;
  std::optional<Color> textColor_;
  std::shared_ptr<View> inputAccessoryView_;
  std::shared_ptr<View> inputView_;
  ReturnKeyType returnKeyType_ = ReturnKeyType::standard;
  TextAutocorrectionType autocorrectionType_ = TextAutocorrectionType::standard;
  TextAutocapitalizationType autocapitalizationType_ = TextAutocapitalizationType::sentences;
  TextContentType textContentType_ = TextContentType::none;
  std::shared_ptr<View> leftView_;
  TextFieldViewMode leftViewMode_ = TextFieldViewMode::never;
  std::shared_ptr<View> rightView_;
  std::shared_ptr<View> clearButton_;
  TextFieldViewMode clearButtonMode_ = TextFieldViewMode::never;
  TextFieldViewMode rightViewMode_ = TextFieldViewMode::never;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
  bool typedIn_ = false;
};

}  // namespace platform::ui
