/*
 * Builds a sign-in card on a screen, words its details line from a request and closes the screen
 * again. addTo creates the views and returns them in a struct that shares them with the screen's
 * outlets. For the details line, each part is looked up by value, cleaned and cut by cardField,
 * then tested by isShown. The rounding and the delayed close wait on the main queue with weak
 * pointers, so neither keeps a view or a screen alive.
 */
#include "app/SignInRequestCard.h"

#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace keyvant {
namespace {

// A share of the card's width, so a card 350 wide gets corners of radius 35.
constexpr double kRequestCardRadiusPerWidth = 0.1;
// What a card's line holds of one place, browser or system, and the bytes that may take.
constexpr std::size_t kRequestCardFieldCharacters = 60;
// Sixty times four bytes, the longest UTF-8 form of one code point.
constexpr std::size_t kRequestCardFieldBytes = 240;
constexpr const char* kRequestCardCutMark = "\u2026";

// The person signing in elsewhere writes these: no line breaks or turns of direction reach the
// card, and no more than fits on it.
std::optional<std::string> cardField(const std::optional<std::string>& sent) {
  if (!sent) return std::nullopt;
  // Cleaned before it is cut, so that characters which are taken out do not use up the limit.
  const auto cleaned = UnicodeText::singleLine(*sent);
  const auto kept = UnicodeText::prefix(cleaned, kRequestCardFieldCharacters, kRequestCardFieldBytes);
  // A prefix as long as the whole text means nothing was cut. The mark comes on top of the limit:
  // 70 plain letters become 60 and the mark.
  return kept.size() == cleaned.size() ? cleaned : std::string(kept) + kRequestCardCutMark;
}

// The word is compared exactly, in lower case. detailsLine therefore tests a part before it
// capitalises it.
bool isShown(const std::optional<std::string>& part) { return part && !part->empty() && *part != "null"; }

}  // namespace

SignInRequestCard SignInRequestCard::addTo(platform::ui::ViewController& screen) {
  using platform::ui::Rect;
  const auto root = screen.view();
  // Leaves 20 on each side: a screen 390 wide gives a card of 350. The width is read once, here,
  // and the frames of the card and its lines are all derived from it.
  const double width = root->bounds().size.width - 40;
  SignInRequestCard card;
  card.contentView = std::make_shared<platform::ui::View>(Rect{{20, 200}, {width, 260}});
  card.contentView->setHidden(true);
  card.labelEmail = std::make_shared<platform::ui::Label>(Rect{{16, 20}, {width - 32, 40}});
  card.labelDetails = std::make_shared<platform::ui::Label>(Rect{{16, 70}, {width - 32, 60}});
  card.labelDetails->setNumberOfLines(0);
  card.buttonAllowSignin = std::make_shared<platform::ui::Button>(Rect{{16, 150}, {width - 32, 44}});
  card.buttonAllowSignin->setTitle(Localized::string("PV_MFA_verify_allow"));
  card.buttonDeny = std::make_shared<platform::ui::Button>(Rect{{16, 204}, {width - 32, 44}});
  card.buttonDeny->setTitle(Localized::string("PV_MFA_verify_deny"));
  // The casts give the list one element type; without them the braces would mix labels and buttons
  // and the loop would not compile.
  for (const auto& view : {std::static_pointer_cast<platform::ui::View>(card.labelEmail),
                           std::static_pointer_cast<platform::ui::View>(card.labelDetails),
                           std::static_pointer_cast<platform::ui::View>(card.buttonAllowSignin),
                           std::static_pointer_cast<platform::ui::View>(card.buttonDeny)}) {
    card.contentView->addSubview(view);
  }
  root->addSubview(card.contentView);
  screen.registerOutlet("contentView", card.contentView);
  screen.registerOutlet("labelEmail", card.labelEmail);
  screen.registerOutlet("labelDetails", card.labelDetails);
  screen.registerOutlet("buttonAllowSignin", card.buttonAllowSignin);
  screen.registerOutlet("buttonDeny", card.buttonDeny);
  return card;
}

std::optional<std::string> SignInRequestCard::value(const RoutingQuery::RequestDictionary& request,
                                                    const std::string& key) {
  const auto found = request.find(key);
  if (found == request.end()) return std::nullopt;
  return found->second;
}

// City "paris", browser "safari" and system "iOS" give "Paris, Safari, iOS"; with the city missing
// or "null" the line is "Safari, iOS".
std::string SignInRequestCard::detailsLine(const RoutingQuery::RequestDictionary& request) {
  std::string line;
  for (const char* key : {"city", "browser"}) {
    if (const auto part = cardField(value(request, key)); isShown(part))
      line += UnicodeText::capitalized(*part) + ", ";
  }
  if (const auto os = cardField(value(request, "os")); isShown(os)) line += *os;
  return line;
}

void SignInRequestCard::roundCardLater(const std::shared_ptr<platform::ui::View>& contentView) {
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<platform::ui::View>(contentView)] {
    const auto card = weak.lock();
    if (!card) return;
    // The width is read inside the block, not when the block is queued, so the radius follows the
    // width the card has by then.
    UIViewExtension::roundCorners(*card, RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight,
                                  kRequestCardRadiusPerWidth * card->bounds().size.width);
  });
}

// Without a presenter `closed` is dropped without being run, so work that must happen in either
// case cannot depend on it.
void SignInRequestCard::close(platform::ui::ViewController& screen, bool animated,
                              std::function<void()> closed) {
  // Asked of the screen itself, a dismissal would take only what the screen presents.
  if (const auto presenter = screen.presentingViewController())
    presenter->dismiss(animated, std::move(closed));
}

void SignInRequestCard::closeLater(const std::shared_ptr<platform::ui::ViewController>& screen) {
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<platform::ui::ViewController>(screen)] {
    // The presenter is looked up by close on this later turn, not when closeLater is called. A
    // screen released in the meantime is skipped.
    if (const auto shown = weak.lock()) close(*shown, true);
  });
}

}  // namespace keyvant
