// A reference list of the accounts server (languages, time zones, countries) as the profile form
// keeps it.
#include <nlohmann/json.hpp>

#include "app/PVEditProfileViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = nlohmann::json::parse(data, data + size, nullptr, false);
  if (list.is_discarded()) return 0;
  keyvant::PVEditProfileViewController::geoEntries(list);
  return 0;
}
