#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Callouts/CallOutResult.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// A label over its value, one row of a record callout or person card. A value of a known kind
// (phone, mail, web, HR profile, group link) becomes a link by the row's label; the row is
// refilled whenever a table hands it a record, and only the latest record's link answers a tap.
// Main thread only.
class KeyValueTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "KeyValueTableViewCell";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<platform::ui::View> contentVIew;
  std::weak_ptr<KSLargeSubtitleLabel> dataLabel;
  std::weak_ptr<KSTitleLabel> dataValue;
  // The HR record key the "Reporting to" row opens.
  std::optional<std::string> peoplePKId;

  const std::optional<DataLabelAndValue>& keyValue() const { return keyValue_; }
  // Fills the row and picks its link; clearing changes nothing.
  void setKeyValue(std::optional<DataLabelAndValue> keyValue);

  using LinkAction = void (KeyValueTableViewCell::*)();
  // The value in the kit's theme colour, taking touches (queued), and a tap running `selector`.
  virtual void makeValueAsLink(LinkAction selector);
  // The record's value opened as a URL by the system; nothing when it is none.
  virtual void openURLLink();
  virtual void openStaffaProfile();
  // The three below act on the value label's text; nothing without text.
  virtual void makePhoneCall();
  virtual void openLink();
  virtual void email();
  // The shared edit menu over the pressed view, which becomes first responder.
  void handleLongPressGesture(platform::ui::GestureRecognizer& recognizer);

  void awakeFromNib() override;

 private:
  std::weak_ptr<KeyValueTableViewCell> weakSelf() { return sharedAs<KeyValueTableViewCell>(); }
  // Back to a plain value: no tap, the plain colour, touches only for copying.
  void clearLink();

  std::optional<DataLabelAndValue> keyValue_;
  // The link's tap, removed at the next fill, so a reused row never runs an earlier row's action.
  std::shared_ptr<platform::ui::TapGestureRecognizer> linkTap_;
  // Counts fills, so that a queued link style lands only on the fill that asked for it.
  std::uint64_t fills_ = 0;
  bool copyable_ = false;
};

}  // namespace searchkit
