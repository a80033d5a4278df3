/*
 * Builds help-desk records from JSON, singly or from a whole response through the shared list
 * parser. A record's module number selects a row in a table, and that row names the JSON keys for
 * the title and two subtitles. The same table later gives the module's name. A number without a
 * row leaves the three lines absent.
 */
#include "search_client/Model/Search/Results/HelpaResult.h"

#include <array>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// One kind of record: its number, its name, and the JSON keys its display lines are read from.
struct Module {
  std::int64_t moduleID;
  const char* name;
  const char* titleKey;
  const char* subtitle1Key;
  const char* subtitle2Key;
};

constexpr std::array<Module, 4> kModules = {{
    {1, "tickets", "CASESUBJECT", "CONTACTNAME", "STATUS"},
    {2, "solutions", "SOLUTIONTITLE", "TOPIC_NAME", "STATUS"},
    {3, "contacts", "CONTACTNAME", "EMAIL", "PHONE"},
    {4, "accounts", "ACCOUNTNAME", "EMAIL", "PHONE"},
}};

const Module* moduleOf(std::int64_t moduleID) {
  // Iterates by reference because the address is returned; it points into the constant table and
  // stays valid.
  for (const auto& module : kModules) {
    if (module.moduleID == moduleID) return &module;
  }
  return nullptr;
}

// The member pointer picks the column: module 3 with subtitle1Key reads "EMAIL", module 1 with the
// same column "CONTACTNAME".
std::optional<std::string> titleLine(const JSONFieldReader& fields, std::int64_t moduleID,
                                     const char* Module::*key) {
  const auto* module = moduleOf(moduleID);
  // An unknown module has no key to look up, so the row must be tested before it is used.
  return module ? fields.nonEmptyText(module->*key) : std::nullopt;
}

std::int64_t createdTimeOf(const JSONFieldReader& fields) {
  // No time at all reads 0; a time that cannot be read, -1.
  if (!fields.text("CREATEDTIME")) return 0;
  // The text is known to exist here, so -1 can only mean that it gave no number.
  return fields.base10("CREATEDTIME").value_or(-1);
}

}  // namespace

SearchResultOutcome<HelpaResult> HelpaResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Checks presence alone; an id that gives no number is stored as -1.
  if (auto missing = fields.firstMissing({"entity_id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<HelpaResult>(new HelpaResult(fields));
}

SearchResultList<HelpaResult> HelpaResult::helpaResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<HelpaResult>(results, KSClientServiceNameConstants::Helpa);
}

// The title lines read moduleID_, so the class must declare it ahead of them, as members are
// initialised in declaration order. With module_id 2 the title comes from "SOLUTIONTITLE"; without
// one the id is -1, which matches no row.
HelpaResult::HelpaResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.number("entity_id").value_or(-1))),
      entID_(fields.number("entity_id").value_or(-1)),
      orgID_(fields.base10("KSOID").value_or(-1)),
      moduleID_(fields.base10("module_id").value_or(-1)),
      createdTime_(createdTimeOf(fields)),
      departmentID_(fields.base10("DEP_ID")),
      title_(titleLine(fields, moduleID_, &Module::titleKey)),
      subtitle1_(titleLine(fields, moduleID_, &Module::subtitle1Key)),
      subtitle2_(titleLine(fields, moduleID_, &Module::subtitle2Key)),
      phone_(fields.nonEmptyText("mobile_number")),
      mobile_(fields.nonEmptyText("mobile_number")),
      email_(fields.nonEmptyText("email_address")),
      mode_(fields.nonEmptyText("MODE")) {}

// Looks the name up on each call: 4 gives "accounts", and a number outside the table an empty
// text.
std::string HelpaResult::getModuleName() const {
  const auto* module = moduleOf(moduleID_);
  return module ? module->name : "";
}

}  // namespace searchclient
