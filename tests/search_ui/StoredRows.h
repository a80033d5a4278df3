#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace searchkit {
class TableViewController;
}  // namespace searchkit

namespace searchkittest {

// Files a reply's block of `service` (its result items, and its "meta_data" when not null) as the
// service's stored section of the single portal, through the reply parser and the row converter,
// replacing what was stored there.
void storeRows(const std::string& service, const std::vector<nlohmann::json>& items,
               const nlohmann::json& metaData = nullptr);
// A help article's reply item, its page's metadata and the address its quick actions use.
extern const nlohmann::json kHelpArticle;
extern const nlohmann::json kHelpArticlePage;
inline constexpr const char* kHelpArticleAddress = "https://help.kelo.test/mail/setup.html?kgs=1";

// A results table of the tab `tab`; its view is not loaded.
std::shared_ptr<searchkit::TableViewController> resultsTable(const std::string& tab);

}  // namespace searchkittest
