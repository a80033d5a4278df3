/*
 * Stores reply rows for the table tests by wrapping items in a service block, parsing it, and
 * handing the parsed results and metadata to the row converter.
 */
#include "tests/search_ui/StoredRows.h"

#include <gtest/gtest.h>

#include "search_client/Model/Search/Results/ServiceBlockParser.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"

namespace searchkittest {

// The article's path and the page's host below together make up kHelpArticleAddress in the header,
// so the three must change together.
const nlohmann::json kHelpArticle{{"path", "/mail/setup.html"}, {"service_name", "quillo"}};
const nlohmann::json kHelpArticlePage{{"oD", "help.kelo.test"}};

void storeRows(const std::string& service, const std::vector<nlohmann::json>& items,
               const nlohmann::json& metaData) {
  const auto* parser = searchclient::ServiceBlockParser::forService(service);
  // A fatal assertion returns from this helper, not from the calling test, which then runs on with
  // nothing stored.
  ASSERT_TRUE(parser) << service;
  nlohmann::json block{{"results", items}};
  if (!metaData.is_null()) block["meta_data"] = metaData;
  const auto parsed = parser->parse(block, true);
  // An item the parser drops shows up here rather than as a missing row later.
  ASSERT_EQ(parsed.results.size(), items.size()) << service << " " << block.dump();
  searchkit::ResultViewModelUtil::storeServiceResultViewModel({0, 0}, {0, 0}, service, "query",
                                                              parsed.results, false, parsed.metaData);
}

std::shared_ptr<searchkit::TableViewController> resultsTable(const std::string& tab) {
  return std::make_shared<searchkit::TableViewController>(platform::ui::TableViewStyle::plain,
                                                          searchkit::IndicatorInfo{tab, tab});
}

}  // namespace searchkittest
