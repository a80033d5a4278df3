#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchkit {

// The person card's bar of round action buttons (call, mail, chat, support mail, Tribo group,
// Jabbro channel), one per component, each a square as high as the bar. Main thread only.
class CallOutActionView : public platform::ui::View {
 public:
  explicit CallOutActionView(platform::ui::Rect frame = {});

  std::shared_ptr<platform::ui::StackView> quickActionStack;
  // The cards set it to 0; the bar's layout does not read it.
  double topPadding = 5;
  // The person's name, for the chat button.
  std::string empName;
  // One per button, in order: the label is the card field, the value what the button acts on.
  std::vector<DataLabelAndValue> quickActionComponents;
  double stackViewSpacing = 10;
  double stackviewInsetLeftConst = 20;
  double stackviewInsetRightConst = 20;
  // The bar's width as `setUpQuickActions` computed it: 0 without buttons.
  double quickActionWidth = 0;

  // Each acts on its own component's value; the button exists only when that component does.
  virtual void didPressedOn_Call();
  virtual void didPressedOn_Email();
  // A chat id that is no decimal number starts no chat.
  virtual void didPressedOn_Chat();
  virtual void didPressedOn_SupportMail();
  // A value that is no URL shows "Invalid URL".
  virtual void didPressedOn_TriboGroup();
  virtual void didPressedOn_JabbroChannel();
  // The button of one component, chosen by its key alone; a key of no action gets a bare button.
  virtual std::shared_ptr<platform::ui::Button> createquickActionComponent(const std::string& forKey,
                                                                           const std::string& value);
  // Adds a button per component to the stack, centres the stack and computes `quickActionWidth`.
  virtual void setUpQuickActions();

  void awakeFromNib() override;
  void layoutSubviews() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  static constexpr const char* kInvalidURLMessage = "Invalid URL";

 private:
  std::optional<std::string> componentValue(const std::string& label) const;
  void openGroupURL(const std::string& label, void (*opener)(const platform::URL&));
};

}  // namespace searchkit
