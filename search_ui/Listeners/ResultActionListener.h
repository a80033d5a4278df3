/*
 * A stateless set of callbacks from the results list to the host. All but the destructor are pure
 * virtual, so an implementation must define each one, if only with an empty body, before it can be
 * instantiated.
 */
#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears the results list's taps; called on the raiser's thread.
class ResultActionListener {
 public:
  virtual ~ResultActionListener() = default;
  virtual void didTapViewAll(const std::string& serviceName, std::int64_t sectionPosition) = 0;
  virtual void didTapActionMenuIcon() = 0;
  virtual void didSelectNewSearch() = 0;
  virtual void didSelectSaveSearch() = 0;
  virtual void didSelectSearchSettings() = 0;
  // The name arrives by reference, so an implementation that needs it after returning should keep
  // a copy.
  virtual void didSaveSearch(const std::string& serviceName, bool containsFilters) = 0;
  virtual void onResultOpen(const std::string& serviceName, std::int64_t resultPosition) = 0;
  virtual void onResultOpenInDeeplinkedApp(const std::string& serviceName, std::int64_t context) = 0;
  virtual void onLongPress(const std::string& serviceName, std::int64_t resultPosition) = 0;
  virtual void onResultPagination(const std::string& serviceName, std::int64_t pageIndex) = 0;
};

}  // namespace searchkit
