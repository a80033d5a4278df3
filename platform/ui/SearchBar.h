#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Button;
class SearchBarDelegate;
class SearchController;
class TextField;

// A search field with a cancel button and, below it, a row of scope buttons. A person types into
// its field and taps its buttons; the delegate and the owning search controller hear of it. Main
// thread only.
class SearchBar : public View, public TextFieldDelegate {
 public:
  static constexpr double kFieldRowHeight = 56;
  static constexpr double kScopeRowHeight = 44;
  static constexpr const char* kCancelTitle = "Cancel";

  // A bar with its field, as the platform makes one; use this rather than the constructor.
  static std::shared_ptr<SearchBar> make(Rect frame = {});
  explicit SearchBar(Rect frame = {}) : View(frame) {}

  // The field the bar types into; its clear button shows while it edits.
  const std::shared_ptr<TextField>& searchTextField() const { return field_; }
  const std::string& text() const;
  // As code sets it: neither the delegate nor the controller hears of it.
  void setText(std::string text);
  std::optional<std::string> placeholder() const;
  void setPlaceholder(std::optional<std::string> placeholder);
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }

  const std::vector<std::string>& scopeButtonTitles() const { return scopeTitles_; }
  void setScopeButtonTitles(std::vector<std::string> titles);
  // 0 until set; as code sets it, the delegate is not told.
  int selectedScopeButtonIndex() const { return selectedScope_; }
  void setSelectedScopeButtonIndex(int index);
  bool showsScopeBar() const { return showsScopeBar_; }
  void setShowsScopeBar(bool shows);
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool shows);
  // The bar's height with its scope row, when it has scopes.
  double fullHeight() const;

  std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

  // A person's taps on a scope button and on the cancel button.
  void tapScopeButton(int index);
  void tapCancelButton();

  void layoutSubviews() override;

  // As its field's delegate, the bar turns the field's events into its own.
  bool shouldBeginEditing(TextField&) override;
  void didBeginEditing(TextField&) override;
  void didEndEditing(TextField&) override;
  bool shouldReturn(TextField&) override;

 private:
  friend class SearchController;

  void setUp();
  void textChanged();
  void showRows();

  std::shared_ptr<TextField> field_;
  std::shared_ptr<Button> cancelButton_;
  std::vector<std::shared_ptr<Button>> scopeButtons_;
  std::vector<std::string> scopeTitles_;
  int selectedScope_ = 0;
  bool showsScopeBar_ = false;
  bool showsCancel_ = false;
  std::optional<Color> barTintColor_;
  std::weak_ptr<SearchBarDelegate> delegate_;
  std::weak_ptr<SearchController> controller_;
};

}  // namespace platform::ui
