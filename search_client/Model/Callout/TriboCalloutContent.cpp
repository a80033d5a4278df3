/*
 * Rewrites the HTML of a post or comment by plain text replacement, in a fixed sequence where
 * later steps rely on earlier ones. It parses no tags, so a link has to be written the way the
 * targets below spell it.
 */
#include "search_client/Model/Callout/TriboCalloutContent.h"

#include <utility>

#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Utils/TextReplacement.h"
#include "search_client/Utils/WhitespaceCondenser.h"

namespace searchclient {

std::string TriboCalloutContent::formateTriboCalloutContent(const std::string& text) {
  using TriboAPI = APIRequestParamConstants::TriboAPI;
  // This must come before the rewrites: an image source "/tribo/viewFile.do" becomes
  // "/circlo/viewFileApi.do" here, which the last rewrite then matches and prefixes with the host.
  auto content = TextReplacement::replacingOccurrences(text, "tribo/viewFile.do", "circlo/viewFileApi.do");
  content = WhitespaceCondenser::condenseWhitespace(content);
  const auto host = URLCache::getTransformedURL(TriboAPI::ApiHost);
  const std::string olderHost = std::string(TriboAPI::ApiScheme) + "://" + TriboAPI::OlderApiHost;
  // In this order: each works on the text the ones before it left.
  const std::pair<std::string, std::string> rewrites[] = {
      {"<a href=\"/portal/", "<a href=\"" + host + "/portal/"},
      {"<img src=\"/Image.do", "<img src=\"" + host + "/ImageApi.do"},
      {"<img src=\"" + olderHost + "/Image.do", "<img src=\"" + host + "/ImageApi.do"},
      {"img src=\"/tribo/viewTempFile.do", "img src=\"" + host + "/circlo/viewFileApi.do"},
      {"<img src=\"/circlo/viewFileApi.do", "<img src=\"" + host + "/circlo/viewFileApi.do"},
  };
  for (const auto& [target, replacement] : rewrites) {
    content = TextReplacement::replacingOccurrences(content, target, replacement);
  }
  return content;
}

}  // namespace searchclient
