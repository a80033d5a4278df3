/*
 * Chooses bundle image names for result rows by module, file type or icon type. Salix and Scribo
 * go through iconForKind, a lower-cased lookup in a table that is built once, while Helpa and
 * Vaulto switch on a number or an enum. What matches no entry ends in a fallback icon, so the name
 * returned is never empty. Only getIconForSalixResult goes on to load the image.
 */
#include "search_ui/Views/SearchResultsTableCells/ResultIconUtils.h"

#include <utility>
#include <vector>

#include "platform/foundation/TextMatching.h"
#include "platform/ui/Image.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"

namespace searchkit {
namespace {

using searchclient::VaultoIconType;
using KindIcons = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kUnknownIcon = "searchsdk-docs-unknown";

// The first kind equal to the lower-cased `kind` wins.
std::string iconForKind(const std::string& kind, const KindIcons& icons) {
  // Only the kind is lower-cased, so a table key with a capital letter could never match. "Deals"
  // becomes "deals" and gives searchsdk-salix-potentials; "Invoice" becomes "invoice", which is
  // not the key "invoices", and gives the unknown icon.
  const auto lowered = platform::TextMatching::lowercased(kind);
  for (const auto& [name, icon] : icons) {
    if (name == lowered) return icon;
  }
  return kUnknownIcon;
}

// Built on first use and kept for the process, so callers may hold the reference. Purchase orders,
// sales orders and price books are listed under two spellings, with and without the underscore,
// and both lead to the same picture.
const KindIcons& salixModuleIcons() {
  static const KindIcons icons = {{"leads", "searchsdk-salix-leads"},
                                  {"campaigns", "searchsdk-salix-campaigns"},
                                  {"solutions", "searchsdk-salix-solutions"},
                                  {"accounts", "searchsdk-salix-accounts"},
                                  {"contacts", "searchsdk-salix-contacts"},
                                  {"deals", "searchsdk-salix-potentials"},
                                  {"potentials", "searchsdk-salix-potentials"},
                                  {"events", "searchsdk-salix-events"},
                                  {"calls", "searchsdk-salix-calls"},
                                  {"tasks", "searchsdk-salix-tasks"},
                                  {"notes", "searchsdk-salix-notes"},
                                  {"cases", "searchsdk-salix-cases"},
                                  {"quotes", "searchsdk-salix-quotes"},
                                  {"purchase_orders", "searchsdk-salix-purchase-order"},
                                  {"purchaseorders", "searchsdk-salix-purchase-order"},
                                  {"salesorders", "searchsdk-salix-sales-order"},
                                  {"sales_orders", "searchsdk-salix-sales-order"},
                                  {"pricebooks", "searchsdk-salix-price-books"},
                                  {"price_books", "searchsdk-salix-price-books"},
                                  {"products", "searchsdk-salix-products"},
                                  {"vendors", "searchsdk-salix-vendors"},
                                  {"invoices", "searchsdk-salix-invoice"}};
  return icons;
}

// The keys are broad file types, not file name extensions: "xl" is a key but "xlsx" is not and
// gets the unknown icon. Presentations have two pictures, show for "kslides" and powerpoint for
// "power".
const KindIcons& scriboFileTypeIcons() {
  static const KindIcons icons = {
      {"kwriter", "searchsdk-docs-word"},     {"word", "searchsdk-docs-word"},
      {"ksheet", "searchsdk-docs-sheet"},     {"xl", "searchsdk-docs-sheet"},
      {"kslides", "searchsdk-docs-show"},     {"image", "searchsdk-docs-image"},
      {"video", "searchsdk-docs-video"},      {"music", "searchsdk-docs-music"},
      {"power", "searchsdk-docs-powerpoint"}, {"pdf", "searchsdk-docs-pdf"},
      {"html", "searchsdk-docs-code"},        {"zip", "searchsdk-docs-zip"},
      {"txt", "searchsdk-docs-text"},         {"explorer", "searchsdk-docs-folder"}};
  return icons;
}

}  // namespace

std::string ResultIconUtils::getIconNameForSalixResult(const SalixResultViewModel& salixResult) {
  return iconForKind(salixResult.getModuleName(), salixModuleIcons());
}

std::shared_ptr<const platform::ui::Image> ResultIconUtils::getIconForSalixResult(
    const SalixResultViewModel& salixResult) {
  return platform::ui::Image::named(getIconNameForSalixResult(salixResult), KeloSearchKit::frameworkBundle());
}

std::string ResultIconUtils::getIconNameForHelpaResult(std::int64_t helpaResultModule) {
  switch (helpaResultModule) {
    case 2:
      return "searchsdk-helpa-knowledge";
    case 3:
      return "searchsdk-helpa-contacts";
    case 4:
      return "searchsdk-helpa-accounts";
    // Takes 0, 1, negative numbers and ids above 4 alike.
    default:
      return "searchsdk-helpa-request";
  }
}

std::string ResultIconUtils::getIconNameForScriboResult(const DocResultViewModel& docResult) {
  const auto fileType = docResult.getFileExtn();
  // A missing file type skips the lookup; an empty one goes through it, matches no key and ends at
  // the same icon.
  return fileType ? iconForKind(*fileType, scriboFileTypeIcons()) : kUnknownIcon;
}

std::string ResultIconUtils::getIconNameForVaultoResult(const VaultoResultViewModal& docResult) {
  // vaultoResult has to be set, as it is dereferenced at once.
  switch (docResult.vaultoResult->getIconType()) {
    case VaultoIconType::folder:
      return "searchsdk-docs-folder";
    case VaultoIconType::zip:
      return "searchsdk-docs-zip";
    case VaultoIconType::writer:
    case VaultoIconType::docs:
      return "searchsdk-docs-word";
    case VaultoIconType::sheet:
    case VaultoIconType::spreadsheet:
      return "searchsdk-docs-sheet";
    // Unlike the Scribo table, where "kslides" has the show picture, both presentation types here
    // use the powerpoint one.
    case VaultoIconType::show:
    case VaultoIconType::presentation:
      return "searchsdk-docs-powerpoint";
    case VaultoIconType::pdf:
      return "searchsdk-docs-pdf";
    case VaultoIconType::video:
      return "searchsdk-docs-video";
    case VaultoIconType::audio:
      return "searchsdk-docs-music";
    case VaultoIconType::img:
      return "searchsdk-docs-image";
    case VaultoIconType::text:
      return "searchsdk-docs-text";
    case VaultoIconType::script:
      return "searchsdk-docs-code";
    case VaultoIconType::other:
      return kUnknownIcon;
  }
  // Reached only by a value that has no case above. With no default label, a compiler that warns
  // of unhandled enumerators points here when a type is added.
  return kUnknownIcon;
}

}  // namespace searchkit
