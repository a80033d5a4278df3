#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"

namespace platform::ui {
class StackView;
}

namespace searchkit {

// A placeholder result row while results load.
class ShimmerTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "ShimmerTableViewCell";

  ShimmerTableViewCell();
  static void registerNib();

  std::shared_ptr<platform::ui::View> resultImageView;
  std::shared_ptr<platform::ui::View> titleView;
  std::shared_ptr<platform::ui::View> subtitle;
};

// Two placeholder rows, under a header placeholder or under a plain inset.
class SectionLoadMoreShimmerCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SectionLoadMoreShimmerCell";

  SectionLoadMoreShimmerCell();
  static void registerNib();

  std::shared_ptr<platform::ui::View> headerView;
  std::shared_ptr<platform::ui::StackView> HeaderContainerView;
  std::shared_ptr<platform::ui::View> WithOutHeaderViewTopInsect;
  std::shared_ptr<platform::ui::View> row1ImageView;
  std::shared_ptr<platform::ui::View> row1TitleView;
  std::shared_ptr<platform::ui::View> row1SubtitleView;
  std::shared_ptr<platform::ui::View> row2ImageView;
  std::shared_ptr<platform::ui::View> row2TitleView;
  std::shared_ptr<platform::ui::View> row2SubtitleView;
};

// A placeholder section header.
class ShimmerHeaderCell : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "ShimmerHeaderCell";

  ShimmerHeaderCell();
  static void registerNib();

  std::shared_ptr<platform::ui::View> headerTitle;
};

}  // namespace searchkit
