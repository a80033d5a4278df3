/*
 * Checks the store entities end to end: rows are built through each class's make, saved through a
 * stack, and read back through a second stack on the same file. A table pairs each insert with the
 * attribute values expected afterwards, and one test walks it against the model so that neither an
 * attribute nor a listed value goes unchecked. Cases of the same entity are matched to fetched
 * rows by position, so their order in the table matters. Two smaller tests cover the classes and
 * accessors of fetched rows, and the starting state of a Portal, which needs no store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpPageServices.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/KeloSearchKitModel.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/SalixModules.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserAccounts.h"
#include "search_ui/DataStore/UserApps.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using platform::objectstore::ManagedObject;
using platform::objectstore::ManagedObjectContext;
using platform::objectstore::Value;
using searchkit::CoreDataStack;

using Expected = std::map<std::string, Value>;
// Owner of nearly all rows here. The second test adds a row of another user, 2002, to show that a
// fetch request does not filter by owner.
constexpr std::int64_t kUser = 1001;

// Both helpers fix the type before the value becomes a Value: whole numbers go in as 64-bit
// integers and text as std::string. Expectations are compared with stored values directly, so a
// plain int or a char pointer should not decide what a Value holds.
Value i(std::int64_t value) { return value; }
Value t(const char* text) { return std::string(text); }

// One row of the table. The entity name serves three purposes: it looks up the model's
// description, it is the fetch request, and it counts how many cases of that entity have been
// checked. It must therefore be spelled as in the model.
struct EntityCase {
  const char* entity;
  // Inserts one row through the entity's initialiser.
  std::function<std::shared_ptr<ManagedObject>(ManagedObjectContext&)> insert;
  // Every attribute the row holds; the others stay absent.
  Expected values;
};

// One row per initialiser, as another stack reads it back from the file: each argument in its
// attribute, the absent optionals absent, and the initialisers' own rules (-1 for no organisation,
// an `isDefault` not kept, the blank of the derived names).
const EntityCase kEntities[] = {
    {"UserAccounts",
     [](auto& c) {
       // The fourth and fifth arguments are the display name and the first name. Here the display
       // name is given and the first name is not, so first_name is missing from the expected
       // values and must read back absent.
       return searchkit::UserAccounts::make(kUser, "a@kelo.test", 55, "Asha", std::nullopt, "Rao", "F", "IN",
                                            std::nullopt, "en", c);
     },
     {{"kuid", i(kUser)},
      {"email", t("a@kelo.test")},
      {"koid", i(55)},
      {"display_name", t("Asha")},
      {"last_name", t("Rao")},
      {"gender", t("F")},
      {"country", t("IN")},
      {"language", t("en")}}},
    {"UserAccounts",
     [](auto& c) {
       // Empty text and no value are different things. The empty email and gender come back as
       // empty text, while the optionals passed as nullopt come back absent. The organisation is
       // the exception: nullopt for koid is stored as -1.
       return searchkit::UserAccounts::make(kUser, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            "", std::nullopt, std::nullopt, std::nullopt, c);
     },
     {{"kuid", i(kUser)}, {"email", t("")}, {"koid", i(-1)}, {"gender", t("")}}},
    {"UserApps",
     [](auto& c) { return searchkit::UserApps::make("quillos", "Mail", true, false, kUser, c); },
     {{"service_name", t("quillos")},
      {"display_name", t("Mail")},
      {"is_supported", true},
      {"is_enabled", false},
      {"account_kuid", i(kUser)}}},
    {"QuilloAccounts",
     [](auto& c) {
       // The account id does not fit in 32 bits, so a narrower column or conversion anywhere on
       // the way would change it. The negative account type shows that the sign is kept.
       return searchkit::QuilloAccounts::make(9'000'000'001, 2, -3, "Work", "w@kelo.test", true, kUser, c);
     },
     {{"account_id", i(9'000'000'001)},
      {"display_order", i(2)},
      {"account_type", i(-3)},
      {"display_name", t("Work")},
      {"email_address", t("w@kelo.test")},
      {"is_default", true},
      {"account_kuid", i(kUser)}}},
    {"QuilloAcntFolders",
     [](auto& c) { return searchkit::QuilloAcntFolders::make(4, "Inbox", 9, c); },
     {{"folder_id", i(4)}, {"folder_name", t("Inbox")}, {"account_id", i(9)}}},
    {"QuilloAcntTags",
     [](auto& c) { return searchkit::QuilloAcntTags::make(5, "Urgent", 9, "#ff0000", c); },
     {{"tag_id", i(5)}, {"tag_name", t("Urgent")}, {"account_id", i(9)}, {"tag_color", t("#ff0000")}}},
    {"SalixModules",
     [](auto& c) { return searchkit::SalixModules::make(6, "Leads", "leads", "Leads shown", kUser, c); },
     {{"module_id", i(6)},
      {"module_name", t("Leads")},
      {"module_query_name", t("leads")},
      {"module_display_name", t("Leads shown")},
      {"account_kuid", i(kUser)}}},
    {"TriboPortals",
     [](auto& c) { return searchkit::TriboPortals::make(7, 1, "Net", true, kUser, c); },
     {{"portal_id", i(7)},
      {"display_order", i(1)},
      {"portal_name", t("Net")},
      {"is_default", true},
      {"account_kuid", i(kUser)}}},
    {"RereverovOrgs",
     [](auto& c) { return searchkit::RereverovOrgs::make(8, 0, "Org", kUser, c); },
     {{"rereverov_org_id", i(8)},
      {"display_order", i(0)},
      {"rereverov_org_name", t("Org")},
      {"account_kuid", i(kUser)}}},
    {"RereverovModules",
     [](auto& c) { return searchkit::RereverovModules::make(8, 3, 80, "Rev", kUser, c); },
     {{"rereverov_org_id", i(8)},
      {"display_order", i(3)},
      {"rereverov_id", i(80)},
      {"rereverov_name", t("Rev")},
      {"account_kuid", i(kUser)}}},
    {"HelpaPortals",
     [](auto& c) { return searchkit::HelpaPortals::make(10, 0, "Desk", false, kUser, c); },
     {{"portal_id", i(10)},
      {"display_order", i(0)},
      {"portal_name", t("Desk")},
      {"is_default", false},
      {"account_kuid", i(kUser)}}},
    {"HelpaDepartments",
     [](auto& c) { return searchkit::HelpaDepartments::make(11, "Support", true, 10, c); },
     {{"dept_id", i(11)}, {"dept_name", t("Support")}, {"is_default", true}, {"portal_id", i(10)}}},
    {"HelpaModules",
     [](auto& c) { return searchkit::HelpaModules::make(-32768, "Tickets", 10, c); },
     {{"module_id", i(-32768)}, {"module_name", t("Tickets")}, {"portal_id", i(10)}}},
    {"UserLorras",
     [](auto& c) { return searchkit::UserLorras::make(12, 1, 1, "Wiki", false, kUser, c); },
     {{"lorra_id", i(12)},
      {"display_order", i(1)},
      {"lorra_type", i(1)},
      {"lorra_name", t("Wiki")},
      {"is_default", false},
      {"account_kuid", i(kUser)}}},
    {"ChartrWorkspaces",
     [](auto& c) { return searchkit::ChartrWorkspaces::make(13, 2, "Reports", 1, true, kUser, c); },
     {{"workspace_id", i(13)},
      {"display_order", i(2)},
      {"workspace_name", t("Reports")},
      {"workspace_type", i(1)},
      {"is_default", true},
      {"account_kuid", i(kUser)}}},
    {"HelpPageServices",
     [](auto& c) { return searchkit::HelpPageServices::make("kdesk", "Desk", c); },
     {{"service_key", t("kdesk")}, {"service_name", t("Desk")}}},
    {"StaffaDepartments",
     [](auto& c) { return searchkit::StaffaDepartments::make(kUser, 14, "People", c); },
     {{"account_kuid", i(kUser)}, {"department_id", i(14)}, {"department_name", t("People")}}},
    {"BlastrModules",
     [](auto& c) { return searchkit::BlastrModules::make(15, 0, "Campaigns", true, kUser, c); },
     {{"module_id", i(15)},
      {"display_order", i(0)},
      {"module_name", t("Campaigns")},
      {"account_kuid", i(kUser)}}},
    {"LedgrOrgs",
     [](auto& c) { return searchkit::LedgrOrgs::make(16, 1, "Books", true, kUser, c); },
     {{"org_id", i(16)}, {"display_order", i(1)}, {"org_name", t("Books")}, {"account_kuid", i(kUser)}}},
    {"LedgrOrgModules",
     [](auto& c) { return searchkit::LedgrOrgModules::make(16, 2, 160, "Invoices", true, kUser, c); },
     {{"org_id", i(16)},
      {"display_order", i(2)},
      {"module_id", i(160)},
      {"module_name", t("Invoices")},
      {"account_kuid", i(kUser)}}},
    {"VaultoTeams",
     [](auto& c) { return searchkit::VaultoTeams::make("t-1", 0, "Team", true, 1, kUser, c); },
     {{"team_id", t("t-1")},
      {"display_order", i(0)},
      {"team_name", t("Team")},
      {"isdefault", true},
      {"edition", i(1)},
      {"account_kuid", i(kUser)}}},
    {"VaultoFolders",
     [](auto& c) { return searchkit::VaultoFolders::make("f-1", 3, "Plans", "t-1", kUser, c); },
     {{"folder_id", t("f-1")},
      {"display_order", i(3)},
      {"folder_name", t("Plans")},
      {"team_id", t("t-1")},
      {"account_kuid", i(kUser)}}},
    {"BillrOrgs",
     [](auto& c) { return searchkit::BillrOrgs::make(17, 0, "Bills", false, kUser, c); },
     {{"org_id", i(17)}, {"display_order", i(0)}, {"org_name", t("Bills")}, {"account_kuid", i(kUser)}}},
    {"BillrOrgModules",
     [](auto& c) { return searchkit::BillrOrgModules::make(17, 1, 170, "Estimates", false, kUser, c); },
     {{"org_id", i(17)},
      {"display_order", i(1)},
      {"module_id", i(170)},
      {"module_name", t("Estimates")},
      {"account_kuid", i(kUser)}}},
    {"UserContacts",
     [](auto& c) {
       // The derived names join both parts with one blank even when a part is empty. With "Ravi"
       // and an empty last name, first_last_name becomes "Ravi " with a trailing blank and
       // last_first_name becomes " Ravi" with a leading one. The empty last name itself is stored
       // as empty text, not left absent.
       return searchkit::UserContacts::make(18, "r@kelo.test", "Ravi", "", "rk", 30000, kUser, c);
     },
     {{"contact_kuid", i(18)},
      {"email_address", t("r@kelo.test")},
      {"first_name", t("Ravi")},
      {"last_name", t("")},
      {"nick_name", t("rk")},
      {"usage_count", i(30000)},
      {"first_last_name", t("Ravi ")},
      {"last_first_name", t(" Ravi")},
      {"account_kuid", i(kUser)}}},
    {"SavedSearches",
     [](auto& c) {
       // The portal comes after the context in the argument list and is text, "10", unlike the
       // integer portal_id of the Helpa entities. The next case passes nullopt there and expects
       // the attribute to be absent. The lmtime value needs more than 32 bits.
       return searchkit::SavedSearches::make("Mine", "helpa", "{}", 1'700'000'000'000, kUser, c,
                                             std::string("10"));
     },
     {{"saved_search_name", t("Mine")},
      {"service_name", t("helpa")},
      {"query_state_json", t("{}")},
      {"lmtime", i(1'700'000'000'000)},
      {"account_kuid", i(kUser)},
      {"portal_id", t("10")}}},
    {"SavedSearches",
     [](auto& c) { return searchkit::SavedSearches::make("All", "all", "{}", 1, kUser, c, std::nullopt); },
     {{"saved_search_name", t("All")},
      {"service_name", t("all")},
      {"query_state_json", t("{}")},
      {"lmtime", i(1)},
      {"account_kuid", i(kUser)}}},
    {"SearchHistory",
     [](auto& c) {
       // A search with a mentioned contact keeps both the id and the name. The case after this one
       // passes -1 and no name: the -1 is stored as it is, while the name stays absent. These two
       // cases are the rows that the first test waits for in the file.
       return searchkit::SearchHistory::make(18, std::string("Ravi"), 4, "plans", "all", 1'700'000'000'001,
                                             kUser, c);
     },
     {{"mention_kuid", i(18)},
      {"mention_contact_name", t("Ravi")},
      {"result_count", i(4)},
      {"search_query", t("plans")},
      {"search_type", t("all")},
      {"timestamp", i(1'700'000'000'001)},
      {"account_kuid", i(kUser)}}},
    {"SearchHistory",
     [](auto& c) { return searchkit::SearchHistory::make(-1, std::nullopt, 0, "q", "all", 2, kUser, c); },
     {{"mention_kuid", i(-1)},
      {"result_count", i(0)},
      {"search_query", t("q")},
      {"search_type", t("all")},
      {"timestamp", i(2)},
      {"account_kuid", i(kUser)}}},
};

// Adds only a way to open stacks to the shared fixture. Tests open one to write and another to
// read, so what they check has been through the file and not just through one context's memory.
class StoreEntitiesTest : public SearchKitFixture {
 protected:
  // Each call makes a new stack for the same model name, with a main context of its own. The call
  // to value() assumes that opening succeeds, so it suits only tests where the store can be
  // opened.
  static CoreDataStack stack() { return CoreDataStack::make(CoreDataStack::kModelName).value(); }
};

// Runs in two halves: all cases are inserted on one private child and saved through the main
// context, then a stack opened afterwards reads them back. The comparison goes both ways, from the
// model's attributes to the expected values and from the expected values to the model.
TEST_F(StoreEntitiesTest, EachInitialiserKeepsItsArgumentsThroughTheFile) {
  const auto writer = stack();
  // The rows go in through a child, so this test covers the longer way to the file: child, then
  // main context, then store. Work on the child is wrapped in performAndWait, which returns only
  // when the block is done, so all inserts precede the save.
  const auto child = writer.generatePrivateContext();
  child->performAndWait([&] {
    for (const auto& item : kEntities) ASSERT_TRUE(item.insert(*child)) << item.entity;
  });
  // The save is not finished when this call returns, which is why the test pumps before it reads
  // anything.
  writer.saveConcurrentContext(child);
  // Waits for two things: the writer's main context has nothing left to save, and a newly opened
  // stack finds both SearchHistory rows. The second condition is needed because the first may also
  // hold before the child's changes have reached the main context. A failed count is taken as 0,
  // meaning not yet. The 2 is the number of SearchHistory cases in the table and must change with
  // them.
  ASSERT_TRUE(pumpUntil([&] {
    return !writer.context()->hasChanges() &&
           stack().context()->count(searchkit::SearchHistory::fetchRequest()).value_or(0) == 2;
  }));

  // Opened only after the wait, so its context holds none of the writer's objects and the values
  // it returns come from the store.
  const auto reader = stack();
  const auto model = searchkit::keloSearchKitModel().value();
  // Number of cases handled so far for each entity, which is also the row that the next case of
  // that entity is compared with.
  std::map<std::string, std::size_t> seen;
  for (const auto& item : kEntities) {
    // The request names an entity and no order, so the comparison depends on rows coming back in
    // the order they were inserted. A new case for an entity already in the table must be placed
    // with that in mind.
    const auto rows = reader.context()->fetch({item.entity}).value();
    // A name not seen before starts at 0 and the increment comes after the read. The first
    // UserAccounts case is thus checked against row 0 and the second against row 1.
    const auto index = seen[item.entity]++;
    // Stops the test before rows[index] would read past the end when a row did not arrive.
    ASSERT_LT(index, rows.size()) << item.entity;
    const auto& row = rows[index];
    // Goes through the model's attributes and not the expected ones, so an attribute that a case
    // leaves out is checked too: it must equal an empty Value. For the second UserAccounts case
    // this covers display_name, language and the other optionals.
    for (const auto& attribute : model.entity(item.entity)->attributes) {
      const auto expected = item.values.find(attribute.name);
      EXPECT_EQ(row->value(attribute.name), expected == item.values.end() ? Value() : expected->second)
          << item.entity << "." << attribute.name;
    }
    // The loop above never looks at an expected name that the model lacks, so a misspelled key
    // would pass unnoticed. This loop turns it into a failure that names the key.
    for (const auto& [name, value] : item.values) {
      EXPECT_TRUE(std::any_of(model.entity(item.entity)->attributes.begin(),
                              model.entity(item.entity)->attributes.end(),
                              [&name](const auto& attribute) { return attribute.name == name; }))
          << item.entity << " has no " << name;
    }
  }
  // Counts the model's entities that at least one case named. Entities with two cases, such as
  // SavedSearches, count once, so the 29 cases give 26. A new entity needs a case in the table and
  // a higher number here.
  std::size_t entities = 0;
  for (const auto& entity : model.entities) entities += seen.contains(entity.name) ? 1 : 0;
  EXPECT_EQ(entities, 26U) << "every entity has a case";
}

// Rows come back as their entity's class, whoever's they are, and read through its accessors.
TEST_F(StoreEntitiesTest, FetchedRowsAreTheirClassesAndTheRequestTakesEveryUser) {
  // This test inserts straight into the main context and saves with saveContext, without a child.
  // It does not pump afterwards, so it relies on the rows being in the file when saveContext
  // returns.
  const auto on = stack();
  auto& context = *on.context();
  // The reverse of the table's first case: no display name, but a first name. Together the two
  // cases would show a mix-up of these neighbouring arguments.
  searchkit::UserAccounts::make(kUser, "a@kelo.test", std::nullopt, std::nullopt, "Asha", "Rao", "F",
                                std::nullopt, std::nullopt, std::nullopt, context);
  searchkit::QuilloAccounts::make(1, 0, 0, "Work", "w@kelo.test", true, kUser, context);
  // Belongs to user 2002. The fetch below must return it beside the row of user 1001, so callers
  // who want one user's accounts have to narrow the request themselves.
  searchkit::QuilloAccounts::make(2, 0, 0, "Home", "h@kelo.test", false, 2002, context);
  on.saveContext();

  const auto again = stack();
  const auto accounts = again.context()->fetch(searchkit::QuilloAccounts::fetchRequest()).value();
  ASSERT_EQ(accounts.size(), 2U);
  // A fetch returns rows typed as the base class. The cast succeeds only if the store built the
  // row as QuilloAccounts, and a null result stops the test before the accessors are used.
  const auto first = std::dynamic_pointer_cast<searchkit::QuilloAccounts>(accounts[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->display_name(), "Work");
  EXPECT_TRUE(first->is_default());
  EXPECT_EQ(accounts[1]->int64Value("account_kuid"), 2002);
  const auto user = std::dynamic_pointer_cast<searchkit::UserAccounts>(
      again.context()->fetch(searchkit::UserAccounts::fetchRequest()).value().at(0));
  ASSERT_TRUE(user);
  // The account was made without an organisation, and the accessor gives -1 for it, whereas the
  // missing display name below comes back as nullopt.
  EXPECT_EQ(user->koid(), -1);
  EXPECT_EQ(user->first_name(), "Asha");
  EXPECT_EQ(user->display_name(), std::nullopt);
}

TEST_F(StoreEntitiesTest, ANewPortalHasNoSectionSortsByRelevanceAndIsNotSearched) {
  // The arguments are the name, the id as text, the index path and the service. The path {0, 2}
  // has its row in second place, hence the 2 expected below.
  searchkit::Portal portal("Desk", "10", {0, 2}, "helpa");
  EXPECT_EQ(portal.serviceName(), "helpa");
  EXPECT_EQ(portal.pName(), "Desk");
  EXPECT_EQ(portal.pID(), "10");
  EXPECT_EQ(portal.setIndexPath().row, 2);
  // The section stays unset although an index path was given: it is not filled from the path's
  // first number, 0.
  EXPECT_EQ(portal.tableViewSection, std::nullopt);
  EXPECT_EQ(portal.sortBy, searchkit::SortByType::relavance);
  EXPECT_FALSE(portal.isSearched);
}

}  // namespace
}  // namespace searchkittest
