/*
 * Records what the search kit reports about filters, as strings in call order, so that a test can
 * compare a whole vector with the one it expects. One recorder keeps the chip, Apply and Reset
 * calls by service name; the other implements six per-service interfaces at once and writes them
 * all to a single list. Entries pile up until a test clears them.
 */
#pragma once

#include <string>
#include <vector>

#include "search_ui/Listeners/FilterActionListener.h"
#include "search_ui/Listeners/HelpaFilterActionListener.h"
#include "search_ui/Listeners/LorraFilterActionListener.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/Listeners/SalixFilterActionListener.h"
#include "search_ui/Listeners/ScriboFilterActionListener.h"
#include "search_ui/Listeners/TriboFilterActionListener.h"

namespace searchkittest {

// The host's filter listener: the chip's taps, Apply and Reset, each with its service.
class RecordingFilterListener : public searchkit::FilterActionListener {
 public:
  // The three events go to separate lists, so order is kept within each kind but not between, say,
  // a tap and a reset.
  void didTapFilterIcon(const std::string& serviceName) override { taps.push_back(serviceName); }
  void didTapApplyFilter(const std::string& serviceName) override { applies.push_back(serviceName); }
  void didTapResetFilter(const std::string& serviceName) override { resets.push_back(serviceName); }
  std::vector<std::string> taps;
  std::vector<std::string> applies;
  std::vector<std::string> resets;
};

// Every per-service filter listener the filter screen tells, each call kept as "slot.call".
class RecordingOptionListener : public searchkit::QuilloFilterActionListener,
                                public searchkit::HelpaFilterActionListener,
                                public searchkit::SalixFilterActionListener,
                                public searchkit::LorraFilterActionListener,
                                public searchkit::ScriboFilterActionListener,
                                public searchkit::TriboFilterActionListener {
 public:
  // Shared by all six interfaces, which keeps the order between them. Comparing the whole list
  // catches an extra call as well as a missing one.
  std::vector<std::string> calls;

  // The prefix names the interface that was called, not the selected service: a "Modules" choice
  // in "tribo" is expected as "helpa.didChangeHelpaModule".
  void didChangeQuilloAccount() override { calls.push_back("quillo.didChangeQuilloAccount"); }
  void didChangeFolder() override { calls.push_back("quillo.didChangeFolder"); }
  void didSearchAndSelectFolder() override { calls.push_back("quillo.didSearchAndSelectFolder"); }
  void didChangeTag() override { calls.push_back("quillo.didChangeTag"); }
  void didSelectSearchWithAttachment() override { calls.push_back("quillo.didSelectSearchWithAttachment"); }
  void didSelectSearchWithReply() override { calls.push_back("quillo.didSelectSearchWithReply"); }
  void didSelectSearchWithFlag() override { calls.push_back("quillo.didSelectSearchWithFlag"); }
  void didChangeHelpaPortal() override { calls.push_back("helpa.didChangeHelpaPortal"); }
  void didChangeHelpaDepartment() override { calls.push_back("helpa.didChangeHelpaDepartment"); }
  void didChangeHelpaModule() override { calls.push_back("helpa.didChangeHelpaModule"); }
  void didChangeSalixModule() override { calls.push_back("salix.didChangeSalixModule"); }
  void didChangeLorraType() override { calls.push_back("lorra.didChangeLorraType"); }
  // The spelling has to match the interface for the override to hold, and the tests compare the
  // recorded string letter for letter.
  void didChnageLorraPortal() override { calls.push_back("lorra.didChnageLorraPortal"); }
  void didChangeOwnershipType() override { calls.push_back("scribo.didChangeOwnershipType"); }
  void didChangeFileType() override { calls.push_back("scribo.didChangeFileType"); }
  void didChangeTriboPortal() override { calls.push_back("tribo.didChangeTriboPortal"); }
  // Several slots share these names; the date events and search-in choices say only what they are.
  void didChangeSearchInOption() override { calls.push_back("didChangeSearchInOption"); }
  // One override answers for all bases that declare this signature, so the entry cannot tell which
  // slot was called.
  void didSelectDateRangeOptions() override { calls.push_back("didSelectDateRangeOptions"); }
  void didSelectCustomDateRangeOption() override { calls.push_back("didSelectCustomDateRangeOption"); }
  // The one call with an argument, kept after a space: "sorttime" is recorded as
  // "didChangeSortByOption sorttime".
  void didChangeSortByOption(const std::string& name) override {
    calls.push_back("didChangeSortByOption " + name);
  }
};

}  // namespace searchkittest
