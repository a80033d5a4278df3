#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {
class Image;
}

namespace searchkit {

class DocResultViewModel;
class SalixResultViewModel;
class VaultoResultViewModal;

// The bundle icon of a row for services whose records come in many kinds. Every kind it does
// not know gets "searchsdk-docs-unknown" (Helpa: the request icon).
class ResultIconUtils {
 public:
  // By module name in any letter case; custom modules are unknown.
  static std::string getIconNameForSalixResult(const SalixResultViewModel& salixResult);
  // The image of that name from the framework's bundle; none when the bundle lacks it.
  static std::shared_ptr<const platform::ui::Image> getIconForSalixResult(
      const SalixResultViewModel& salixResult);
  // 2 solutions, 3 contacts, 4 accounts; any other id a request.
  static std::string getIconNameForHelpaResult(std::int64_t helpaResultModule);
  // By file type in any letter case.
  static std::string getIconNameForScriboResult(const DocResultViewModel& docResult);
  static std::string getIconNameForVaultoResult(const VaultoResultViewModal& docResult);
};

}  // namespace searchkit
