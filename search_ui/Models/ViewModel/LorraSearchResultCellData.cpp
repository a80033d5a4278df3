/*
 * Fills the row of a wiki page or file from the raw result, and picks the icon from the wiki type
 * and then, for files, from the ending of the name.
 */
#include "search_ui/Models/ViewModel/LorraSearchResultCellData.h"

#include <array>
#include <string_view>

namespace searchkit {
namespace {

// A file page of the wiki.
constexpr std::int64_t kFileWikiType = 1;
// Endings compare case by case, as the wiki writes them: ".Pdf" is not a PDF here.
constexpr std::array<std::string_view, 2> kPDFEndings = {".pdf", ".PDF"};
constexpr std::array<std::string_view, 6> kImageEndings = {".png", ".PNG", ".jpg", ".JPG", ".jpeg", ".JPEG"};

// Count is deduced, so one function serves arrays of two and of six endings.
template <std::size_t Count>
bool endsWithAny(std::string_view name, const std::array<std::string_view, Count>& endings) {
  for (const auto ending : endings) {
    if (name.ends_with(ending)) return true;
  }
  return false;
}

// The name counts only for type 1: "plan.pdf" of another type keeps the wiki icon. A file with no
// name is treated as having an empty one, matches no ending and gets the unknown icon.
std::string lorraPageIcon(const searchclient::LorraResult& page) {
  if (page.getWikiType() != kFileWikiType) return "searchsdk-lorra";
  const auto name = page.getWikiName().value_or(std::string());
  if (endsWithAny(name, kPDFEndings)) return "searchsdk-docs-pdf";
  if (endsWithAny(name, kImageEndings)) return "searchsdk-docs-image";
  return "searchsdk-docs-unknown";
}

}  // namespace

LorraSearchResultCellData::LorraSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const LorraResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  const auto& page = *searchResultItem->lorraResult;
  resultTitle = page.getWikiName().value_or(std::string());
  resultSubtitle = page.getAuthorDisplayName().value_or(std::string());
  time = formatted(page.getLastModifiedTime());
  resultImageName = lorraPageIcon(page);
}

}  // namespace searchkit
