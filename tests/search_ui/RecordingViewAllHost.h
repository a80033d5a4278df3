#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "search_ui/Listeners/ResultActionListener.h"

namespace searchkittest {

// Both ends of a view-all tap, in the order they are told.
struct ViewAllTaps {
  std::vector<std::string> heard;
};

// The host's result listener, writing each view-all tap down as "host <service> <position>".
class RecordingViewAllHost : public searchkit::ResultActionListener {
 public:
  explicit RecordingViewAllHost(std::shared_ptr<ViewAllTaps> taps) : taps_(std::move(taps)) {}
  void didTapViewAll(const std::string& serviceName, std::int64_t sectionPosition) override {
    taps_->heard.push_back("host " + serviceName + " " + std::to_string(sectionPosition));
  }
  void didTapActionMenuIcon() override {}
  void didSelectNewSearch() override {}
  void didSelectSaveSearch() override {}
  void didSelectSearchSettings() override {}
  void didSaveSearch(const std::string&, bool) override {}
  void onResultOpen(const std::string&, std::int64_t) override {}
  void onResultOpenInDeeplinkedApp(const std::string&, std::int64_t) override {}
  void onLongPress(const std::string&, std::int64_t) override {}
  void onResultPagination(const std::string&, std::int64_t) override {}

 private:
  std::shared_ptr<ViewAllTaps> taps_;
};

}  // namespace searchkittest
