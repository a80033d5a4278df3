#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace searchkit {

class KSSubtitleLabel;

// One chip of the services strip: the service's round icon over its name, drawn selected when it
// stands for the selected service. Main queue only.
class ServiceSuggestionCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ServiceSuggestionCollectionViewCell";
  static constexpr double kIconSide = 50;

  ServiceSuggestionCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> image;
  std::shared_ptr<KSSubtitleLabel> label;
  // The key of the service the chip stands for.
  std::string serviceName;

  void awakeFromNib() override;
  void prepareForReuse() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
  // Draws the chip for the current selection.
  void configureCell();

 private:
  void clearDrawing();
  bool isDarkAppearance() const;
  void drawUnselected(const std::shared_ptr<const platform::ui::Image>& icon);
  void drawSelected(const std::shared_ptr<const platform::ui::Image>& icon);
};

}  // namespace searchkit
