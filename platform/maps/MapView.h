#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/maps/Annotation.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Image;
}

namespace platform::maps {

class MapView;

// A pin's view: made for an annotation, kept for reuse under its identifier.
class AnnotationView : public ui::View {
 public:
  AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);

  const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
  void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  bool canShowCallout() const { return canShowCallout_; }
  void setCanShowCallout(bool show) { canShowCallout_ = show; }
  const std::shared_ptr<const ui::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const ui::Image> image) { image_ = std::move(image); }

 private:
  std::shared_ptr<Annotation> annotation_;
  std::string reuseIdentifier_;
  std::shared_ptr<const ui::Image> image_;
  bool canShowCallout_ = false;
};

// The part of the map on show: its centre and how far it reaches.
struct CoordinateRegion {
  LocationCoordinate2D center;
  double latitudinalMeters = 0;
  double longitudinalMeters = 0;

  bool operator==(const CoordinateRegion&) const = default;
};

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  // The view of a pin; none gives the map's plain pin.
  virtual std::shared_ptr<AnnotationView> viewFor(MapView& mapView, const std::shared_ptr<Annotation>& annotation) = 0;
  virtual void didSelect(MapView& /*mapView*/, AnnotationView& /*view*/) {}
};

// A map without tiles: it keeps its annotations, their views and the region.
class MapView : public ui::View {
 public:
  using ui::View::View;

  std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // In the order added.
  const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
  void addAnnotation(const std::shared_ptr<Annotation>& annotation);
  void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
  // The pin's view, made through the delegate when the pin first shows.
  std::shared_ptr<AnnotationView> viewFor(const std::shared_ptr<Annotation>& annotation);
  // A view that no pin shows any more, kept under that identifier.
  std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const std::string& identifier);
  // Tells the delegate with the pin's view; nothing for an annotation not on the map.
  void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
  const std::vector<std::shared_ptr<Annotation>>& selectedAnnotations() const { return selected_; }

  const CoordinateRegion& region() const { return region_; }
  void setRegion(const CoordinateRegion& region, bool animated);

 private:
  std::weak_ptr<MapViewDelegate> delegate_;
  std::vector<std::shared_ptr<Annotation>> annotations_;
  std::map<const Annotation*, std::shared_ptr<AnnotationView>> views_;
  std::multimap<std::string, std::shared_ptr<AnnotationView>> reusable_;
  std::vector<std::shared_ptr<Annotation>> selected_;
  CoordinateRegion region_;
};

}  // namespace platform::maps
