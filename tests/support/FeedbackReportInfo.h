#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace keyvanttest {

// The "feedinfo" part of a feedback report as the phone sends it, its text `report`.
inline nlohmann::json feedbackReportInfo(const std::string& report, int attachmentCount) {
  return {{"deviceinfo", {{"model", "phone"}}},
          {"feedinfo",
           {{"screenname", "S"},
            {"sessionstarttime", 1},
            {"attachmentcount", attachmentCount},
            {"happendat", 2},
            {"wifistatus", "1"},
            {"orientation", "portrait"},
            {"batterystatus", 0},
            {"report", report},
            {"type", 1},
            {"source", 0}}}};
}

}  // namespace keyvanttest
