#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// One of the maker's other apps in the launcher list, with image addresses derived from its name.
class PVApps {
 public:
  PVApps() = default;
  // From an app object of the accounts server's launcher reply; never fails. A missing text
  // becomes empty, the optional ones included.
  explicit PVApps(const nlohmann::json& json);

  std::optional<std::string> app_name;
  std::optional<std::string> display_name;
  std::string type;
  std::optional<std::string> appDescription;
  std::string logoImagePath;
  // The app's URL scheme.
  std::string redirectScheme;
  std::string bigImageURL;
  std::string lineDrawingSmallImageURL;
  std::string lineDrawingBigImageURL;
  std::string lineDrawingDetailImageURL;
  std::string defaultImage;
  std::string smallImageURL;
  std::string defaultImagePath;
  std::string shortTitle;
  std::string longTitle;

  // The display name, else the app name, without the maker's name and dashes, in title case
  // ("kelo-helpa" shows as "Helpa").
  std::string displayName() const;

  static std::shared_ptr<PVApps> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
