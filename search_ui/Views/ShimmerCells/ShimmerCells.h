#pragma once

#include <memory>

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TraitCollection.h"

namespace platform::ui {
class Label;
class StackView;
}  // namespace platform::ui

namespace searchkit {

// A placeholder result row while results load: a circle and two bars.
class ShimmerTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "ShimmerTableViewCell";

  ShimmerTableViewCell();
  static void registerNib();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::View> resultImageView;
  std::weak_ptr<platform::ui::LayoutConstraint> subtitleWidth;
  std::weak_ptr<platform::ui::LayoutConstraint> titleWidth;
  std::shared_ptr<platform::ui::View> subtitle;
  std::shared_ptr<platform::ui::View> titleView;
  std::shared_ptr<platform::ui::StackView> resultContainerStackView;
  std::weak_ptr<platform::ui::LayoutConstraint> leadingContraint;
};

// Two placeholder rows, under a header placeholder or under a plain inset.
class SectionLoadMoreShimmerCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SectionLoadMoreShimmerCell";

  SectionLoadMoreShimmerCell();
  static void registerNib();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::View> sectionPaddingView;
  std::shared_ptr<platform::ui::View> headerView;
  std::shared_ptr<platform::ui::StackView> HeaderContainerView;
  std::shared_ptr<platform::ui::View> WithOutHeaderViewTopInsect;
  std::shared_ptr<platform::ui::View> row1ImageView;
  std::weak_ptr<platform::ui::LayoutConstraint> row1SubTitleWidth;
  std::shared_ptr<platform::ui::View> row1SubtitleView;
  std::shared_ptr<platform::ui::View> row1TitleView;
  std::weak_ptr<platform::ui::LayoutConstraint> row1TitleWidth;
  std::shared_ptr<platform::ui::StackView> row1ResultContainerView;
  std::shared_ptr<platform::ui::View> row2ImageView;
  std::weak_ptr<platform::ui::LayoutConstraint> row2SubtitleWidth;
  std::weak_ptr<platform::ui::LayoutConstraint> row2TitleWidth;
  std::shared_ptr<platform::ui::View> row2TitleView;
  std::shared_ptr<platform::ui::View> row2SubtitleView;
  std::shared_ptr<platform::ui::StackView> row2ResultContainerView;
};

// A placeholder section header: a title bar over the strip between sections.
class ShimmerHeaderCell : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "ShimmerHeaderCell";

  ShimmerHeaderCell();
  static void registerNib();

  void awakeFromNib() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
  // The strip's shadow along its top edge, in the colours of the current appearance.
  virtual void setInnerShadow();

  std::shared_ptr<platform::ui::View> headerTitle;
  std::shared_ptr<platform::ui::View> headerSectionPadding;

 private:
  void setInnerShadowLater();
};

// A plain row holding one thin grey line.
class SeparatorLineCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SeparatorLineCell";

  SeparatorLineCell();
  static void registerNib();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::View> separatorLine;
};

// A collection section's title.
class SectionHeaderCollectionReusableView : public platform::ui::CollectionReusableView {
 public:
  static constexpr const char* kNibName = "SectionHeaderCollectionReusableView";

  SectionHeaderCollectionReusableView();
  static void registerNib();

  std::shared_ptr<platform::ui::Label> titleLabel;
};

}  // namespace searchkit
