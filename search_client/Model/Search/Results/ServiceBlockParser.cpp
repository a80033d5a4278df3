/*
 * Turns one service's block of a search reply into results and metadata, choosing the parse
 * functions by service key. A constant table pairs each key with an item parser and, where the
 * service has one, a metadata parser. A caller gets the table entry from forService and calls
 * parse on it, which passes the parts of the block to the stored functions. Two function templates
 * give every service the same signatures, so one table can hold them although the result and
 * metadata classes differ. The entries are shared and keep no state from one reply to the next.
 */
#include "search_client/Model/Search/Results/ServiceBlockParser.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/ChartrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpaResultsMetaData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LorraResultsMetaData.h"
#include "search_client/Model/Search/MetaData/QuilloResultsMetaData.h"
#include "search_client/Model/Search/MetaData/RereverovResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_client/Model/Search/Results/BillrResult.h"
#include "search_client/Model/Search/Results/BlastrResult.h"
#include "search_client/Model/Search/Results/BuildrResult.h"
#include "search_client/Model/Search/Results/ChartrResult.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/JabbroResult.h"
#include "search_client/Model/Search/Results/LedgrResult.h"
#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_client/Model/Search/Results/RereverovResult.h"
#include "search_client/Model/Search/Results/RollaResult.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_client/Model/Search/Results/ScriboResult.h"
#include "search_client/Model/Search/Results/SearchResultJSONKeys.h"
#include "search_client/Model/Search/Results/StaffaResult.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_client/Model/Search/Results/VaultoResult.h"

namespace searchclient {
namespace {

// Adapts a service's typed list parser to the ItemParser signature. ParseEntry is a template
// argument, so each instantiation is a plain function whose address can stand in the constexpr
// table. Pointers to Record must convert to pointers to SearchResult.
template <typename Record, SearchResultList<Record> (*ParseEntry)(const nlohmann::json&)>
SearchResultList<SearchResult> itemsOf(const nlohmann::json& items) {
  auto parsed = ParseEntry(items);
  // A vector of pointers to Record does not convert to a vector of base pointers, so the results
  // are rebuilt from an iterator range, one pointer at a time. Order is kept, and the records
  // themselves are shared, not copied.
  return {{parsed.results.begin(), parsed.results.end()}, std::move(parsed.failedResults)};
}

// Gives the static fromDictionary of a metadata class the MetaDataParser signature by returning
// the base pointer. Services without such a class have nullptr in the table instead of an
// instantiation.
template <typename MetaData>
std::shared_ptr<SearchResultsMetaData> metaDataOf(const nlohmann::json& metaData) {
  return MetaData::fromDictionary(metaData);
}

using K = KSClientServiceNameConstants;

// In the order in which a reply's service keys are compared.
constexpr std::array<ServiceBlockParser, 17> kParsers = {{
    {K::Quillo, &itemsOf<QuilloResult, &QuilloResult::quilloResultsFromResponse>,
     &metaDataOf<QuilloResultsMetaData>, SearchResultJSONKeys::QuilloResultsMetaData::MailAccount},
    {K::Jabbro, &itemsOf<JabbroResult, &JabbroResult::jabbroResultsFromResponse>,
     &metaDataOf<JabbroResultsMetaData>},
    {K::Tribo, &itemsOf<TriboResult, &TriboResult::triboResultsFromResponse>,
     &metaDataOf<TriboResultsMetaData>},
    {K::Rolla, &itemsOf<RollaResult, &RollaResult::rollaResultsFromResponse>, nullptr},
    {K::Staffa, &itemsOf<StaffaResult, &StaffaResult::staffaResultsFromResponse>, nullptr},
    {K::Documents, &itemsOf<ScriboResult, &ScriboResult::scriboResultsFromResponse>, nullptr},
    {K::Helpa, &itemsOf<HelpaResult, &HelpaResult::helpaResultsFromResponse>,
     &metaDataOf<HelpaResultsMetaData>},
    {K::Salix, &itemsOf<SalixResult, &SalixResult::salixResultsFromResponse>,
     &metaDataOf<SalixResultsMetaData>},
    {K::Lorra, &itemsOf<LorraResult, &LorraResult::lorraResultsFromResponse>,
     &metaDataOf<LorraResultsMetaData>},
    {K::HelpPages, &itemsOf<HelpPagesResult, &HelpPagesResult::helpPageResultsFromResponse>,
     &metaDataOf<HelpPageResultsMetaData>},
    {K::Buildr, &itemsOf<BuildrResult, &BuildrResult::buildrResultsFromResponse>, nullptr},
    {K::Chartr, &itemsOf<ChartrResult, &ChartrResult::chartrResultsFromResponse>,
     &metaDataOf<ChartrResultsMetaData>},
    {K::Rereverov, &itemsOf<RereverovResult, &RereverovResult::rereverovResultsFromResponse>,
     &metaDataOf<RereverovResultsMetaData>},
    {K::Blastr, &itemsOf<BlastrResult, &BlastrResult::blastrResultsFromResponse>,
     &metaDataOf<BlastrResultsMetaData>},
    {K::Ledgr, &itemsOf<LedgrResult, &LedgrResult::ledgrResultsFromResponse>,
     &metaDataOf<LedgrResultsMetaData>},
    {K::Billr, &itemsOf<BillrResult, &BillrResult::billrResultsFromResponse>,
     &metaDataOf<BillrResultsMetaData>},
    {K::Vaulto, &itemsOf<VaultoResult, &VaultoResult::vaultoResultsFromResponse>, nullptr},
}};

// An empty array passes, so its items still go to the service's parser. One entry of another kind
// rejects the whole list: [{}, 3] gives false.
bool isListOfObjects(const nlohmann::json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_object(); });
}

}  // namespace

// Compares keys exactly, upper and lower case included, and takes the first match in table order.
// The pointer leads into the static table, so it stays valid and the caller must not delete it.
const ServiceBlockParser* ServiceBlockParser::forService(std::string_view serviceKey) {
  const auto parser = std::find_if(kParsers.begin(), kParsers.end(), [&](const auto& candidate) {
    return candidate.serviceKey() == serviceKey;
  });
  return parser == kParsers.end() ? nullptr : &*parser;
}

// Metadata and items are read independently of each other, so a block with unusable metadata still
// yields its results, and the other way round.
ServiceBlockParser::Parsed ServiceBlockParser::parse(const nlohmann::json& block, bool readMetaData) const {
  Parsed parsed;
  const JSONFieldReader fields(block);
  // The second test guards the call below, since metaData_ is null for services such as Rolla and
  // Vaulto.
  if (readMetaData && metaData_) {
    const auto* metaData = fields.object(SearchResultJSONKeys::SearchResultMetaData);
    // Only the Quillo entry names a member, so there the metadata is taken from one level deeper.
    // If this lookup gives null, the next line skips the parser and parsed.metaData stays empty.
    if (metaData && metaDataMember_) metaData = JSONFieldReader(*metaData).object(metaDataMember_);
    if (metaData) parsed.metaData = metaData_(*metaData);
  }
  const auto items = block.find(SearchResultJSONKeys::SearchResults);
  // The comparison with end() has to come first, because an end iterator must not be dereferenced.
  // When either test fails, both result vectors stay empty.
  if (items != block.end() && isListOfObjects(*items)) {
    auto list = items_(*items);
    parsed.results = std::move(list.results);
    parsed.failedResults = std::move(list.failedResults);
  }
  return parsed;
}

}  // namespace searchclient
