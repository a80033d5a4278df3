/*
 * Picks the cell data type for a row by its service key. A table maps each key to a builder made
 * from one template, which pairs a cell data class with the row model it accepts. A lookup finds
 * the builder, which casts the general row to that model and constructs the cell data. An unknown
 * key, a null row or a row of the wrong kind gives a null pointer, so callers have to check the
 * result.
 */
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"

#include <functional>
#include <type_traits>
#include <unordered_map>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Models/ViewModel/BillrSearchResultCellData.h"
#include "search_ui/Models/ViewModel/BlastrSearchResultCellData.h"
#include "search_ui/Models/ViewModel/BuildrSearchResultCellData.h"
#include "search_ui/Models/ViewModel/ChartrSearchResultCellData.h"
#include "search_ui/Models/ViewModel/HelpPagesSearchResultCellData.h"
#include "search_ui/Models/ViewModel/HelpaSearchResultCellData.h"
#include "search_ui/Models/ViewModel/JabbroSearchResultCellData.h"
#include "search_ui/Models/ViewModel/LedgrSearchResultCellData.h"
#include "search_ui/Models/ViewModel/LorraSearchResultCellData.h"
#include "search_ui/Models/ViewModel/QuilloSearchResultCellData.h"
#include "search_ui/Models/ViewModel/RereverovSearchResultCellData.h"
#include "search_ui/Models/ViewModel/RollaSearchResultCellData.h"
#include "search_ui/Models/ViewModel/SalixSearchResultCellData.h"
#include "search_ui/Models/ViewModel/ScriboSearchResultCellData.h"
#include "search_ui/Models/ViewModel/StaffaSearchResultCellData.h"
#include "search_ui/Models/ViewModel/TriboSearchResultCellData.h"
#include "search_ui/Models/ViewModel/VaultoSearchResultCellData.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using Random = SearchResultCellDataModal::RandomDigitSource;
using Builder = std::function<std::shared_ptr<SearchResultCellDataModal>(
    const std::string&, const std::shared_ptr<const ResultViewModel>&, const Random&)>;

// The row is never taken for another service's kind: one that is not the service's own gets no
// cell data.
template <typename CellData, typename RowModel>
Builder builder() {
  // The lambda captures nothing; both types are fixed by the template arguments, so builders with
  // different types fit the one Builder signature.
  return [](const std::string& serviceName, const std::shared_ptr<const ResultViewModel>& row,
            const Random& randomDigit) -> std::shared_ptr<SearchResultCellDataModal> {
    // The cast shares ownership with the row and also accepts classes derived from RowModel. For
    // example, a DocResultViewModel under the Salix key casts to null, which logs the warning and
    // returns no cell data.
    auto own = std::dynamic_pointer_cast<const RowModel>(row);
    if (!own) {
      SearchKitLogger::warningLog("Row of another kind for service: " + serviceName);
      return nullptr;
    }
    // Decided at compile time: a cell data class whose constructor accepts a digit source gets it,
    // and the others are built from two arguments. The branch not taken is discarded, so it need
    // not compile for that class.
    if constexpr (std::is_constructible_v<CellData, std::string, std::shared_ptr<const RowModel>, Random>) {
      return std::make_shared<CellData>(serviceName, own, randomDigit);
    } else {
      return std::make_shared<CellData>(serviceName, own);
    }
  };
}

// The table is built on the first call and shared afterwards; initialising a local static is
// thread-safe, and the map is const from then on.
const std::unordered_map<std::string, Builder>& builders() {
  using S = searchclient::KSClientServiceNameConstants;
  // A new service needs an entry here, or its rows get no cell data. Keys must differ, since a
  // repeated key would be dropped without an error.
  static const std::unordered_map<std::string, Builder> byService = {
      {S::Quillo, builder<QuilloSearchResultCellData, QuilloResultViewModel>()},
      {S::Jabbro, builder<JabbroSearchResultCellData, JabbroResultViewModel>()},
      {S::Tribo, builder<TriboSearchResultCellData, TriboResultViewModel>()},
      {S::Staffa, builder<StaffaSearchResultCellData, StaffaResultViewModel>()},
      {S::Helpa, builder<HelpaSearchResultCellData, HelpaResultViewModel>()},
      {S::Documents, builder<ScriboSearchResultCellData, DocResultViewModel>()},
      {S::Salix, builder<SalixSearchResultCellData, SalixResultViewModel>()},
      {S::Rolla, builder<RollaSearchResultCellData, ContactResultViewModel>()},
      {S::Lorra, builder<LorraSearchResultCellData, LorraResultViewModel>()},
      {S::HelpPages, builder<HelpPagesSearchResultCellData, HelpPagesResultViewModel>()},
      {S::Buildr, builder<BuildrSearchResultCellData, BuildrResultViewModal>()},
      {S::Chartr, builder<ChartrSearchResultCellData, ChartrResultViewModal>()},
      {S::Rereverov, builder<RereverovSearchResultCellData, RereverovResultViewModal>()},
      {S::Blastr, builder<BlastrSearchResultCellData, BlastrResultViewModal>()},
      {S::Ledgr, builder<LedgrSearchResultCellData, LedgrResultViewModal>()},
      {S::Billr, builder<BillrSearchResultCellData, BillrResultViewModal>()},
      {S::Vaulto, builder<VaultoSearchResultCellData, VaultoResultViewModal>()}};
  return byService;
}

}  // namespace

std::shared_ptr<SearchResultCellDataModal> SearchResultCellDataModalUtil::getSearchCellData(
    const std::string& serviceName, const std::shared_ptr<const ResultViewModel>& searchResultItem,
    const SearchResultCellDataModal::RandomDigitSource& randomDigit) {
  const auto found = builders().find(serviceName);
  // A null row is stopped here, before the builder could report it as a row of another kind.
  if (found == builders().end() || !searchResultItem) return nullptr;
  return found->second(serviceName, searchResultItem, randomDigit);
}

}  // namespace searchkit
