/*
 * Builds the mailing list card in code and dresses it once its nib is awake. registerNib stores a
 * factory under kNibName; when run, it lays out a column with the contacts count above a row of
 * three equal counts, and hands the stacks and labels to the cell's outlets. The outlets are weak,
 * so the view tree under the content view keeps those views alive. awakeFromNib then writes the
 * key texts and adds the bordered backgrounds, so the outlets have to be filled before it runs.
 */
#include "search_ui/Callouts/BlastrListCell.h"

#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kListCardWidth = 375;
constexpr double kListCardHeight = 200;
constexpr double kListCardInset = 12;
constexpr double kListCardGap = 8;
constexpr double kListCountLineHeight = 24;
constexpr double kListCardBorderWidth = 0.4;

// A count's stack: its key over its value, both filling the stack's width.
std::shared_ptr<ui::StackView> listCountStack(ui::Rect frame, std::weak_ptr<KSLargeSubtitleLabel>& key,
                                              std::weak_ptr<KSTitleLabel>& value) {
  auto stack = std::make_shared<ui::StackView>(frame);
  stack->setAxis(ui::StackView::Axis::vertical);
  stack->setAlignment(ui::StackView::Alignment::center);
  // Centres the two lines as a block: in a row 84 high, top is (84 - 48) / 2 = 18, so the key
  // spans 18 to 42 and the value 42 to 66.
  const double top = (frame.height() - 2 * kListCountLineHeight) / 2;
  auto keyLabel =
      std::make_shared<KSLargeSubtitleLabel>(ui::Rect(0, top, frame.width(), kListCountLineHeight));
  auto valueLabel = std::make_shared<KSTitleLabel>(
      ui::Rect(0, top + kListCountLineHeight, frame.width(), kListCountLineHeight));
  valueLabel->setText(BlastrListCell::kNoCount);
  stack->addArrangedSubview(keyLabel);
  stack->addArrangedSubview(valueLabel);
  // The caller's outlets get weak references, so once this returns the labels live through the
  // stack; dropping the stack would leave both outlets empty.
  key = keyLabel;
  value = valueLabel;
  return stack;
}

}  // namespace

void BlastrListCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<BlastrListCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kListCardWidth, kListCardHeight));
    const double width = kListCardWidth - 2 * kListCardInset;
    // The two rows and the gap share the inset height: (200 - 24 - 8) / 2 = 84, which puts the
    // second row at 84 + 8 = 92.
    const double rowHeight = (kListCardHeight - 2 * kListCardInset - kListCardGap) / 2;
    auto content = std::make_shared<ui::StackView>(
        ui::Rect(kListCardInset, kListCardInset, width, kListCardHeight - 2 * kListCardInset));
    content->setAxis(ui::StackView::Axis::vertical);
    content->setSpacing(kListCardGap);
    // The contacts count across the top, the other three side by side under it.
    auto contacts =
        listCountStack(ui::Rect(0, 0, width, rowHeight), cell->contactsLabelKey, cell->contactsLabelValue);
    auto second = std::make_shared<ui::StackView>(ui::Rect(0, rowHeight + kListCardGap, width, rowHeight));
    second->setDistribution(ui::StackView::Distribution::fillEqually);
    // With a width of 375 - 24 = 351, a third is 117, so the three counts start at 0, 117 and 234.
    const double third = width / 3;
    auto campaigns =
        listCountStack(ui::Rect(0, 0, third, rowHeight), cell->CampaignsKeyLabel, cell->CampaignsValueLabel);
    auto unsubscribers = listCountStack(ui::Rect(third, 0, third, rowHeight), cell->SubscriberKeyLabel,
                                        cell->SubScriberValueLabel);
    auto bounces = listCountStack(ui::Rect(2 * third, 0, third, rowHeight), cell->BounceKeyLabel,
                                  cell->BounceValueLabel);
    for (const auto& stack : {campaigns, unsubscribers, bounces}) second->addArrangedSubview(stack);
    content->addArrangedSubview(contacts);
    content->addArrangedSubview(second);
    cell->contentView()->addSubview(content);
    cell->contentStackView = content;
    cell->contactsStackView = contacts;
    cell->secondStackView = second;
    cell->CampaignsStackView = campaigns;
    cell->UnsubScriberStackView = unsubscribers;
    cell->BouncesStackView = bounces;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

// Needs the outlets the factory fills. An empty outlet is skipped, so its key text or background
// is left out and the rest of the card is still set up.
void BlastrListCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  if (const auto key = contactsLabelKey.lock()) key->setText("Contacts");
  if (const auto key = CampaignsKeyLabel.lock()) key->setText("Campaigns");
  if (const auto key = SubscriberKeyLabel.lock()) key->setText("Unsubscribers");
  if (const auto key = BounceKeyLabel.lock()) key->setText("Bounces");
  // Not behind the contacts stack: the content stack's background already frames it.
  for (const auto* stack : {&contentStackView, &secondStackView, &CampaignsStackView, &UnsubScriberStackView,
                            &BouncesStackView}) {
    if (const auto shown = stack->lock()) pinBackgroundView(*shown);
  }
}

void BlastrListCell::pinBackgroundView(ui::StackView& stack) {
  auto background = std::make_shared<ui::View>(ui::Rect({0, 0}, stack.frame().size));
  background->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Index 0 keeps the background behind the counts. It goes in as a plain subview, not an arranged
  // one, so it takes no slot of its own beside them.
  stack.insertSubview(background, 0);
  background->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  background->layer().borderColor = ui::Color::gray();
  background->layer().borderWidth = kListCardBorderWidth;
  pin(*background, stack);
}

}  // namespace searchkit
