#pragma once

#include <memory>
#include <string>

namespace platform::ui {

class ViewController;

// A transition from one scene to another, handed to the source's prepare before it happens.
class StoryboardSegue {
 public:
  StoryboardSegue(std::string identifier, std::shared_ptr<ViewController> source,
                  std::shared_ptr<ViewController> destination)
      : identifier_(std::move(identifier)),
        source_(std::move(source)),
        destination_(std::move(destination)) {}

  const std::string& identifier() const { return identifier_; }
  const std::shared_ptr<ViewController>& source() const { return source_; }
  const std::shared_ptr<ViewController>& destination() const { return destination_; }

 private:
  std::string identifier_;
  std::shared_ptr<ViewController> source_;
  std::shared_ptr<ViewController> destination_;
};

}  // namespace platform::ui
