#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class Responder;
class View;

// A named set of views built in code by a factory the app registers (NibRegistry), connected to
// an owner. On a pad, "<name>~ipad" is preferred when it exists.
class Nib {
 public:
  // Builds the top-level views and connects the owner's outlets and actions; the owner may be none.
  using Factory = std::function<std::vector<std::shared_ptr<View>>(const std::shared_ptr<Responder>& owner)>;

  // Absent when no nib of that name is registered.
  static std::optional<Nib> named(const std::string& name);

  const std::string& name() const { return name_; }
  // Every view made hears awakeFromNib once all are built.
  std::vector<std::shared_ptr<View>> instantiate(const std::shared_ptr<Responder>& owner = nullptr) const;

 private:
  explicit Nib(std::string name) : name_(std::move(name)) {}

  std::string name_;
};

}  // namespace platform::ui
