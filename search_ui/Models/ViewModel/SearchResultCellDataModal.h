#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/StackView.h"
#include "search_client/Model/Search/Results/BuildrAppCategory.h"

namespace searchkit {

class ResultViewModel;

// What one result row shows: its texts, one picture (bundle image, initials, a user's photo or a
// photo address) and the extra rows of some services. Every decision about a service's row is
// taken once, when the data is built; the cell only draws it.
class SearchResultCellDataModal {
 public:
  // A uniformly drawn digit 0 to 9, which picks an initials colour.
  using RandomDigitSource = std::function<int()>;
  static RandomDigitSource systemRandomDigits();

  // A bare row of the service: nothing but the service key and the row view model.
  SearchResultCellDataModal(std::string serviceName, std::shared_ptr<const ResultViewModel> searchResultItem)
      : serviceName(std::move(serviceName)), searchResultItem(std::move(searchResultItem)) {}
  virtual ~SearchResultCellDataModal() = default;

  std::optional<std::string> resultImageName;
  // Person-like records without an id get -1, which loads like any other id.
  std::optional<std::int64_t> contactImageKUID;
  std::optional<std::string> ImageURL;
  // Help pages and employees align their row at the top.
  platform::ui::StackView::Alignment cellAlignment = platform::ui::StackView::Alignment::center;
  std::optional<std::string> textIconForResult;
  bool hasAttachment = false;
  std::optional<std::string> resultTitle;
  std::optional<std::string> resultSubtitle;
  // A short label of its own: the record's kind or amount.
  std::optional<std::string> moduleName;
  // Right of the subtitle: a time, or the module of a customer-relationship record.
  std::optional<std::string> time;
  // Kept with the row; no view shows it.
  std::optional<std::string> resultModule;
  bool ismailUnread = false;
  std::string serviceName;
  std::shared_ptr<const ResultViewModel> searchResultItem;
  std::optional<std::string> mobileNumber;
  std::optional<std::string> extensionNumber;
  std::optional<std::string> departmentName;
  // True puts a phone icon before the subtitle.
  std::optional<bool> isSubTitleContainsPhoneNumber;
  // Fourth row: the text after "in".
  std::optional<std::string> helpPageService;
  std::optional<platform::ui::Color> textIconForResultColor;
  std::optional<searchclient::BuildrAppCategory> buildrCategory;
  std::optional<std::string> fourthRowExtension;
  std::optional<std::string> fourthRowMobile;

 protected:
  // Initials in a colour drawn anew for each row built; `fallbackImageName` when they are empty.
  void setInitials(const std::string& text, const RandomDigitSource& randomDigit,
                   const std::optional<std::string>& fallbackImageName);
  static std::string formatted(std::int64_t milliseconds);
};

}  // namespace searchkit
