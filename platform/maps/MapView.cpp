/*
 * Keeps a map's annotations, one view for each, and a pool of views to use again. `viewFor` makes
 * a view on first need, asking the delegate first; removal moves the view to the pool, from which
 * `dequeueReusableAnnotationView` hands it out.
 */
#include "platform/maps/MapView.h"

#include <algorithm>

namespace platform::maps {

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : ui::View(ui::Rect{0, 0, 30, 30}), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) {
  if (!annotation || std::ranges::find(annotations_, annotation) != annotations_.end()) return;
  // Must precede `viewFor`, which answers null for an annotation not in the list.
  annotations_.push_back(annotation);
  viewFor(annotation);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) {
  std::erase(annotations_, annotation);
  std::erase(selected_, annotation);
  const auto found = views_.find(annotation.get());
  if (found == views_.end()) return;
  // This copy keeps the view alive once its map entry is gone.
  auto view = found->second;
  views_.erase(found);
  view->removeFromSuperview();
  reusable_.emplace(view->reuseIdentifier(), std::move(view));
}

std::shared_ptr<AnnotationView> MapView::viewFor(const std::shared_ptr<Annotation>& annotation) {
  if (std::ranges::find(annotations_, annotation) == annotations_.end()) return nullptr;
  if (const auto found = views_.find(annotation.get()); found != views_.end()) return found->second;
  auto view = delegate() ? delegate()->viewFor(*this, annotation) : nullptr;
  // Without a delegate, or when it answers null, a plain view stands in.
  if (!view) view = std::make_shared<AnnotationView>(annotation, "");
  addSubview(view);
  views_[annotation.get()] = view;
  return view;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const std::string& identifier) {
  const auto found = reusable_.find(identifier);
  if (found == reusable_.end()) return nullptr;
  auto view = found->second;
  // Taken out of the pool so that one view is not handed out for two annotations.
  reusable_.erase(found);
  return view;
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool /*animated*/) {
  const auto view = viewFor(annotation);
  // An annotation not on the map leaves the present selection as it is, and the delegate hears
  // nothing.
  if (!view) return;
  // Replaces the whole selection, so one annotation is selected at a time here.
  selected_ = {annotation};
  if (const auto listener = delegate()) listener->didSelect(*this, *view);
}

void MapView::setRegion(const CoordinateRegion& region, bool /*animated*/) { region_ = region; }

}  // namespace platform::maps
