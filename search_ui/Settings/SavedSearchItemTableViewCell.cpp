/*
 * Builds and fills one row of the saved-search list. A nib factory lays out an icon holder and
 * three labels in code and hands them to the cell as weak references. The row's query and search
 * flag have to be set before setSavedSearch is called, because the name is styled from them once,
 * at the moment of filling.
 */
#include "search_ui/Settings/SavedSearchItemTableViewCell.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Settings/SearchHistoryRowStyle.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kSavedRowWidth = 375;
constexpr double kSavedRowHeight = 84;
constexpr const char* kSavedSearchImage = "searchsdk-save";

}  // namespace

SavedSearchItemTableViewCell::SavedSearchItemTableViewCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

void SavedSearchItemTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kReuseIdentifier, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<SavedSearchItemTableViewCell>();
    cell->setFrame({0, 0, kSavedRowWidth, kSavedRowHeight});
    auto icon = std::make_shared<ui::View>(ui::Rect(10, 17, 50, 50));
    // The text column starts at 70, ten past the icon's right edge (10 + 50), and ends at 70 + 290
    // = 360, 15 short of the row's width of 375.
    auto name = KSLabel::make<KSTitleLabel>({70, 8, 290, 24});
    auto time = KSLabel::make<KSSubtitleLabel>({70, 32, 290, 20});
    auto service = KSLabel::make<KSSubtitleLabel>({70, 54, 290, 20});
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(name),
          std::static_pointer_cast<ui::View>(time), std::static_pointer_cast<ui::View>(service)}) {
      cell->contentView()->addSubview(part);
    }
    // These references are weak, so the parts must already sit in the content view, which keeps
    // them alive once the factory's locals are gone.
    cell->savedSearchIV = icon;
    cell->savedSearchName = name;
    cell->savedTime = time;
    cell->serviceName = service;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void SavedSearchItemTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The nib supplies a bare view as a holder; the picture goes in here, once per loaded cell, and
  // not on each fill.
  if (const auto holder = savedSearchIV.lock()) SearchHistoryRowStyle::addIcon(*holder, kSavedSearchImage);
  setAccessoryType(ui::TableViewCellAccessoryType::none);
}

void SavedSearchItemTableViewCell::setSavedSearch(std::shared_ptr<SavedSearches> savedSearch) {
  if (!savedSearch) return;
  savedSearch_ = std::move(savedSearch);
  if (const auto label = savedSearchName.lock()) {
    // A missing name is shown as empty text.
    SearchHistoryRowStyle::showText(*label, savedSearch_->saved_search_name().value_or(""), isSearchBarActive,
                                    searchControllerQuery);
  }
  if (const auto label = savedTime.lock())
    label->setText(DateUtils::getDisaplayableDate(savedSearch_->lmtime()));
  if (const auto label = serviceName.lock()) {
    label->setText("Saved in " +
                   SearchKitUtil::getServiceDisplayName(savedSearch_->service_name().value_or("")) +
                   " search");
  }
}

}  // namespace searchkit
