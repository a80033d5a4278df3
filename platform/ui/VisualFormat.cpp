/*
 * Turns a line of layout text into constraints between neighbouring views.
 * VisualFormat::constraints hands the format to a Reader, which moves one position through the
 * text, remembers the last view and the pending space, and appends constraints as it meets views
 * and bars. The reading is all or nothing: a fault drops whatever was built so far. For
 * "H:|-[v0(44)]-8-[v1]|" the results are, in order, v0 width = 44, v0 leading = superview leading
 * + 20, v1 leading = v0 trailing + 8, superview trailing = v1 trailing + 0.
 */
#include "platform/ui/VisualFormat.h"

#include <cctype>
#include <optional>

#include "platform/foundation/Console.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

// The defaults describe items that touch: exactly 0 points apart, at required priority. read()
// falls back on them when no "-" came before a view or bar.
struct Predicate {
  LayoutRelation relation = LayoutRelation::equal;
  double constant = 0;
  double priority = LayoutConstraint::kRequiredPriority;
};

// Reads the format left to right; any fault ends the reading.
class Reader {
 public:
  Reader(const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views)
      : text_(format), views_(views) {}

  std::optional<std::vector<std::shared_ptr<LayoutConstraint>>> read() {
    // Only these three attributes depend on the axis; the rest of the reader is the same for rows
    // and columns.
    if (take("V:")) {
      leading_ = LayoutAttribute::top;
      trailing_ = LayoutAttribute::bottom;
      size_ = LayoutAttribute::height;
    } else {
      take("H:");
    }
    bool afterSuperview = take("|");
    std::shared_ptr<View> previous;
    std::optional<Predicate> space;
    while (at_ < text_.size()) {
      if (take("-")) {
        space = readSpace(afterSuperview);
        if (!space) return std::nullopt;
      } else if (take("|")) {
        // A closing bar needs a view before it, because the superview is found through that view;
        // "|-|" fails here.
        if (!previous) return std::nullopt;
        auto gap = space.value_or(Predicate{});
        auto superview = previous->superview();
        if (!superview) return std::nullopt;
        // The superview goes first so that a positive gap is an inset: with 20, its trailing edge
        // lies 20 beyond the view's.
        add(superview, trailing_, previous, trailing_, gap);
        space.reset();
        if (at_ != text_.size()) return std::nullopt;
        break;
      } else if (take("[")) {
        auto view = readView();
        if (!view) return std::nullopt;
        const auto gap = space.value_or(Predicate{});
        if (previous) {
          add(view, leading_, previous, trailing_, gap);
        } else if (afterSuperview) {
          // The superview comes from the view itself, so the view must already be in a hierarchy
          // when the format is read.
          auto superview = view->superview();
          if (!superview) return std::nullopt;
          add(view, leading_, superview, leading_, gap);
        }
        previous = view;
        afterSuperview = false;
        space.reset();
      } else {
        return std::nullopt;
      }
    }
    // A space still pending has no item after it, as in "[a]-", so the format is incomplete.
    if (space) return std::nullopt;
    return constraints_;
  }

 private:
  bool take(const std::string& token) {
    // A token longer than the text that is left simply does not match, and at_ moves only on a
    // match.
    if (text_.compare(at_, token.size(), token) != 0) return false;
    at_ += token.size();
    return true;
  }

  std::optional<double> readNumber() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.'))
      ++at_;
    if (start == at_) return std::nullopt;
    // A run such as "." passes the scan but holds no number; stod throws for it, and the throw
    // becomes a failed read.
    try {
      return std::stod(text_.substr(start, at_ - start));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // "N", "==N", ">=N" or "<=N", then "@priority" when given.
  std::optional<Predicate> readPredicate() {
    Predicate predicate;
    if (take(">=")) {
      predicate.relation = LayoutRelation::greaterThanOrEqual;
    } else if (take("<=")) {
      predicate.relation = LayoutRelation::lessThanOrEqual;
    } else {
      // The "==" is optional, so the result is ignored; equal is already the default.
      take("==");
    }
    const auto constant = readNumber();
    if (!constant) return std::nullopt;
    predicate.constant = *constant;
    if (take("@")) {
      const auto priority = readNumber();
      if (!priority) return std::nullopt;
      predicate.priority = *priority;
    }
    return predicate;
  }

  // After a "-": "N-", "(predicate)-" or the standard space.
  std::optional<Predicate> readSpace(bool fromSuperview) {
    if (take("(")) {
      auto predicate = readPredicate();
      if (!predicate || !take(")") || !take("-")) return std::nullopt;
      return predicate;
    }
    // A digit here means "N-". Without one nothing more is consumed, and the next item follows
    // directly.
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      auto constant = readNumber();
      if (!constant || !take("-")) return std::nullopt;
      return Predicate{LayoutRelation::equal, *constant, LayoutConstraint::kRequiredPriority};
    }
    // The bar is only looked at, not taken, so read() still meets it. "|-[a]" and "[a]-|" give 20,
    // "[a]-[b]" gives 8.
    const bool toSuperview = fromSuperview || (at_ < text_.size() && text_[at_] == '|');
    return Predicate{LayoutRelation::equal,
                     toSuperview ? VisualFormat::kStandardSuperviewSpacing : VisualFormat::kStandardSpacing,
                     LayoutConstraint::kRequiredPriority};
  }

  // After a "[": the name, an optional "(predicate)" for its size, and "]".
  std::shared_ptr<View> readView() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
      ++at_;
    const auto found = views_.find(text_.substr(start, at_ - start));
    if (found == views_.end() || !found->second) return nullptr;
    const auto& view = found->second;
    if (take("(")) {
      const auto predicate = readPredicate();
      if (!predicate || !take(")")) return nullptr;
      // The size constraint has no second view, so its constant is the size itself: "(>=44)" in a
      // row means a width of at least 44. If the "]" is then missing, the whole reading fails and
      // this constraint goes with it.
      constraints_.push_back(std::make_shared<LayoutConstraint>(view, size_, predicate->relation,
                                                                std::weak_ptr<View>(), LayoutAttribute::none,
                                                                1.0, predicate->constant));
      constraints_.back()->setPriority(predicate->priority);
    }
    if (!take("]")) return nullptr;
    return view;
  }

  // first.attribute (relation) second.attribute + gap
  void add(const std::shared_ptr<View>& first, LayoutAttribute firstAttribute,
           const std::shared_ptr<View>& second, LayoutAttribute secondAttribute, const Predicate& gap) {
    constraints_.push_back(std::make_shared<LayoutConstraint>(first, firstAttribute, gap.relation, second,
                                                              secondAttribute, 1.0, gap.constant));
    constraints_.back()->setPriority(gap.priority);
  }

  // Both are references, so a Reader must not outlive the arguments it was made from;
  // constraints() uses it within one expression.
  const std::string& text_;
  const std::map<std::string, std::shared_ptr<View>>& views_;
  std::size_t at_ = 0;
  LayoutAttribute leading_ = LayoutAttribute::leading;
  LayoutAttribute trailing_ = LayoutAttribute::trailing;
  LayoutAttribute size_ = LayoutAttribute::width;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
};

}  // namespace

std::vector<std::shared_ptr<LayoutConstraint>> VisualFormat::constraints(
    const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views) {
  auto read = Reader(format, views).read();
  if (!read) {
    Console::log("Unable to read the visual format \"" + format + "\"");
    return {};
  }
  return *read;
}

}  // namespace platform::ui
