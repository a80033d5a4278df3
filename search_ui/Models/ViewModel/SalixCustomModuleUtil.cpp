/*
 * Picks the subtitle of a salix result and notes whether it is a phone number. The choice runs in
 * two stages: first the fixed column list of the result's module, if there is one, then the
 * module's columns by the priority of their data type. Both stages take the first column that is
 * not the title, is known to the module's metadata and has a value. The metadata comes from the
 * caller or, failing that, from the section stored in SearchResultsViewModel; without it the
 * subtitle is empty.
 */
#include "search_ui/Models/ViewModel/SalixCustomModuleUtil.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"

namespace searchkit {
namespace {

using ColumnOrder = SalixCustomModuleUtil::ColumnOrder;

// Each of these lists is an order of priority, not a layout: the first column that qualifies
// becomes the whole subtitle, so reordering the names changes what the row shows.
const ColumnOrder leadsColumns = {"Company", "Email", "Phone", "Lead_Status"};
const ColumnOrder contactsColumns = {"Owner", "Account_Name", "Email", "Phone", "Mobile"};
const ColumnOrder accountsColumns = {"Owner", "Phone", "Account_Type"};
const ColumnOrder potentialsColumns = {"Potential_Name", "Potential_Owner", "Account_Name", "Stage"};
const ColumnOrder dealsColumns = {"Deal_Name", "Owner", "Closing_Date", "Stage"};
const ColumnOrder eventsColumns = {"Event_Title", "Start_DateTime", "End_DateTime", "Venue"};
const ColumnOrder callsColumns = {"Subject", "Call_Start_Time", "Owner"};
const ColumnOrder tasksColumns = {"Subject", "Status", "Owner"};
const ColumnOrder casesColumns = {"Subject", "Product_Name", "Status", "Owner"};
const ColumnOrder quotesColumns = {"Owner", "Quote_Stage", "Subject"};
const ColumnOrder purchaseOrdersColumns = {"Subject", "Status", "Vendor_Name"};
const ColumnOrder salesOrdersColumns = {"Subject", "Owner", "Account_Name", "Status"};
const ColumnOrder priceBooksColumns = {"Price_Book_Name", "Owner", "Active"};
const ColumnOrder productsColumns = {"Product_Name", "Vendor_Name", "Owner"};
const ColumnOrder vendorsColumns = {"Vendor_Name", "Email", "Phone"};
const ColumnOrder campaignsColumns = {"Campaign_Name", "Owner", "Status", "Type", "Start_Date", "End_Date"};
const ColumnOrder solutionsColumns = {"Solution_Title", "Status", "Product_Name"};
const ColumnOrder invoicesColumns = {"Account_Name", "Owner", "Subject", "Status"};
const ColumnOrder notesColumns = {"Note_Title", "Note_Content", "Owner"};

constexpr const char* kPhoneDataType = "phone";

bool isPhoneColumn(const std::string& column) { return column == "Mobile" || column == "Phone"; }

}  // namespace

// Module names are matched exactly, so a module with two spellings, such as PurchaseOrders and
// Purchase_Orders, has an entry for each with the same columns.
const std::map<std::string, ColumnOrder>& SalixCustomModuleUtil::moduleVsDataTypeOrderDictionay() {
  static const std::map<std::string, ColumnOrder> orders = {{"Leads", leadsColumns},
                                                            {"Contacts", contactsColumns},
                                                            {"Accounts", accountsColumns},
                                                            {"Potentials", potentialsColumns},
                                                            {"Deals", dealsColumns},
                                                            {"Events", eventsColumns},
                                                            {"Calls", callsColumns},
                                                            {"Tasks", tasksColumns},
                                                            {"Cases", casesColumns},
                                                            {"Quotes", quotesColumns},
                                                            {"PurchaseOrders", purchaseOrdersColumns},
                                                            {"Purchase_Orders", purchaseOrdersColumns},
                                                            {"SalesOrders", salesOrdersColumns},
                                                            {"Sales_Orders", salesOrdersColumns},
                                                            {"PriceBooks", priceBooksColumns},
                                                            {"Price_Books", priceBooksColumns},
                                                            {"Products", productsColumns},
                                                            {"Vendors", vendorsColumns},
                                                            {"Campaigns", campaignsColumns},
                                                            {"Solutions", solutionsColumns},
                                                            {"Invoices", invoicesColumns},
                                                            {"Notes", notesColumns}};
  return orders;
}

// In order of preference: when an email and a phone column both have values, the phone number is
// taken, as its type comes first. Columns of a type not listed here are never picked by
// getSubTitleByDataType.
const ColumnOrder& SalixCustomModuleUtil::customModuleDataTypes() {
  static const ColumnOrder dataTypes = {"phone",       "email", "picklist", "lookup",
                                        "ownerlookup", "text",  "currency", "autonumber"};
  return dataTypes;
}

// `salixResult` must not be null, as the module name is read from it at once. That read goes
// through this-> because the parameter of the same name has already been moved from, and so it
// relies on the member being initialized before moduleName.
SalixCustomModuleUtil::SalixCustomModuleUtil(
    std::shared_ptr<const searchclient::SalixResult> salixResult,
    std::shared_ptr<const searchclient::SalixResultsMetaData> metaData)
    : salixResult(std::move(salixResult)),
      salixMetaData(metaData ? std::move(metaData) : storedSalixMetaData()),
      moduleName(this->salixResult->getModuleName()) {}

// The fallback for a caller without metadata. It looks only at the entry for index path {0, 0},
// and gives null when the service, the entry, its section or metadata of the salix class is
// missing.
std::shared_ptr<const searchclient::SalixResultsMetaData> SalixCustomModuleUtil::storedSalixMetaData() {
  const auto& sections = SearchResultsViewModel::serviceMultiPortalSections;
  const auto service = sections.find(searchclient::KSClientServiceNameConstants::Salix);
  if (service == sections.end()) return nullptr;
  const auto portal = service->second.find(platform::ui::IndexPath{0, 0});
  if (portal == service->second.end() || !portal->second || !portal->second->serviceSections) return nullptr;
  return std::dynamic_pointer_cast<const searchclient::SalixResultsMetaData>(
      portal->second->serviceSections->searchResultsMetaData());
}

// The pointer refers into the dictionary held by salixMetaData, so it is meant for use at once and
// should not be kept across a change of that dictionary.
const searchclient::SalixModuleMetaData* SalixCustomModuleUtil::columnMap() const {
  if (!salixMetaData) return nullptr;
  const auto& modules = salixMetaData->modulesMetaData();
  const auto module = modules.find(moduleName);
  return module == modules.end() ? nullptr : &module->second;
}

SalixCustomModuleUtil::Subtitle SalixCustomModuleUtil::getSalixResultSubTitle(
    const std::string& titleFeild) const {
  const auto* columns = columnMap();
  const auto& orders = moduleVsDataTypeOrderDictionay();
  if (const auto order = orders.find(moduleName); columns && order != orders.end()) {
    for (const auto& column : order->second) {
      if (column == titleFeild || !columns->hasColumn(column)) continue;
      // For example, a Leads result titled by Company, with Email and Phone columns but a value
      // only for Phone, gives the phone number and true.
      if (auto value = salixResult->getValueFor(column)) return {std::move(value), isPhoneColumn(column)};
    }
  }
  // Reached when the module has no list or no metadata, or when none of the listed columns
  // qualifies.
  return getSubTitleByDataType(titleFeild);
}

SalixCustomModuleUtil::Subtitle SalixCustomModuleUtil::getSubTitleByDataType(
    const std::string& titleFeild) const {
  const auto* columns = columnMap();
  if (!columns) return {};
  // The types form the outer loop, so the priority of a type outweighs the position of a column;
  // the columns are scanned again for each type until one qualifies.
  for (const auto& dataType : customModuleDataTypes()) {
    // Columns of one type in the server's order.
    for (const auto& [column, columnType] : columns->searchDataTypeColums()) {
      if (columnType != dataType || column == titleFeild) continue;
      if (auto value = salixResult->getValueFor(column))
        return {std::move(value), dataType == kPhoneDataType};
    }
  }
  return {};
}

}  // namespace searchkit
