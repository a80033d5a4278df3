/*
 * Prepares what a suggestion row displays: the trimmed search text, the part of it to match
 * against contacts, the highlighted label text and the photo address. The functions keep no state
 * of their own; typed reads the text shared through SearchResultsViewModel.
 */
#include "search_ui/Suggestions/SuggestionTerm.h"

#include "platform/ui/Label.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultHighlighter.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/URLCache.h"

namespace searchkit {
namespace {

constexpr const char* kBlanks = " \t\n\r\v\f";

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement is not itself replaced. The from
  // text must not be empty.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string SuggestionTerm::typed() {
  const auto& text = SearchResultsViewModel::QueryVC::suggestionPageSearchText;
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string SuggestionTerm::contactTerm(const std::string& term) {
  // The leading "@" is tested first, so "@ann @bob" gives "ann bob" and "@ann@" gives "ann". Of
  // the rest, "ann@" stays whole, "hi @ann" becomes "hi ann" and "a@b" is unchanged.
  if (!term.empty() && term.front() == '@') return replacedAll(term, "@", "");
  if (!term.empty() && term.back() == '@') return term;
  return replacedAll(term, " @", " ");
}

void SuggestionTerm::show(platform::ui::Label& label, const std::string& text, const std::string& term) {
  if (term.empty()) return label.setText(text);
  // A term word that makes no pattern marks nothing, and the row shows no text for it.
  label.setText(std::nullopt);
  label.setAttributedText(
      ResultHighlighter::genAutosuggestHighlightedString(term, text, label.font(), text.size()));
}

std::string SuggestionTerm::photoURL(std::int64_t kuid) {
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  const auto urls = config ? config->searchKitURLConfig() : nullptr;
  // Without a host config or its URL config, the client library's default host is used.
  const std::string host = urls ? urls->rollaServerHost : searchclient::KSAPIClient::RollaAPI::ApiHost;
  return URLCache::getTransformedURL(host) + "/file/download?ID=" + std::to_string(kuid) + "&fs=thumb&t=user";
}

}  // namespace searchkit
