/*
 * Supplies the OAuth scope lists, one function for each list. Every list is a function-local
 * static: it is built on the first call, which C++ makes safe when threads race, and then shared
 * by reference. The references stay valid while the program runs normally, but not for code that
 * runs during static destruction. Callers that need a changed or combined list must copy first, as
 * the lists are const. Only the Salix list is computed; the others are written out in full.
 */
#include "search_client/Config/ServicesScopesConstants.h"

namespace searchclient {
namespace {

// Builds the Salix list from two fixed scopes and one READ scope for each of the 20 module names,
// 22 entries in all. The fixed two come first, so the third entry is
// "kelosalix.modules.leads.READ" and the last is "kelosalix.modules.custom.READ".
ServicesScopesConstants::ScopeList salixScopes() {
  ServicesScopesConstants::ScopeList scopes = {"kelosalix.settings.modules.READ",
                                               "kelosalix.modules.search.READ"};
  for (const char* module :
       {"leads",       "accounts",       "contacts",  "deals",    "campaigns",  "tasks",      "events",
        "calls",       "cases",          "solutions", "products", "vendors",    "pricebooks", "quotes",
        "salesorders", "purchaseorders", "invoices",  "notes",    "activities", "custom"}) {
    // The explicit std::string is needed because two C string pointers cannot be joined with +.
    scopes.push_back(std::string("kelosalix.modules.") + module + ".READ");
  }
  return scopes;
}

}  // namespace

// The scopes for the search itself; the other lists belong to single services.
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::SEARCH_SCOPES() {
  static const ScopeList scopes = {"kelosearch.searchapi.READ", "kelosearch.widgetapi.READ",
                                   "kelosearch.calloutapi.READ", "kelosearch.securesearch.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::REREVEROV_SCOPES() {
  static const ScopeList scopes = {"kelosearch.rereverovsapi.READ"};
  return scopes;
}

// Six scopes only read; "keloquillo.messages.UPDATE" is the one that also allows a change, so
// treating this list as read-only would be wrong.
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::QUILLO_SCOPES() {
  static const ScopeList scopes = {"keloquillo.accounts.READ",  "keloquillo.messages.READ",
                                   "keloquillo.search.READ",    "keloquillo.tags.READ",
                                   "keloquillo.folders.READ",   "keloquillo.settings.READ",
                                   "keloquillo.messages.UPDATE"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::ROLLA_SCOPES() {
  static const ScopeList scopes = {"kelorolla.userphoto.READ", "kelorolla.contactapi.READ",
                                   "kelorolla.photoapi.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::STAFFA_SCOPES() {
  static const ScopeList scopes = {"kelostaffa.employee.READ", "kelostaffa.forms.READ",
                                   "kelostaffa.attendance.READ"};
  return scopes;
}

// These scopes carry the prefix "kelocirclo", not the name of the function. OAuth scopes are
// case-sensitive, so the capital in "feedList" matters.
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::TRIBO_SCOPES() {
  static const ScopeList scopes = {"kelocirclo.networklist.READ", "kelocirclo.feedList.READ",
                                   "kelocirclo.blogs.READ", "kelocirclo.attachments.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::SALIX_SCOPES() {
  // The helper runs once, when this static is initialised; later calls return the finished list.
  static const ScopeList scopes = salixScopes();
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::HELPA_SCOPES() {
  static const ScopeList scopes = {"kelohelpa.basic.READ",    "kelohelpa.settings.READ",
                                   "kelohelpa.tickets.READ",  "kelohelpa.articles.READ",
                                   "kelohelpa.contacts.READ", "kelohelpa.tasks.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::LORRA_SCOPES() {
  static const ScopeList scopes = {"kelolorra.lorralist.READ", "kelolorra.document.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::JABBRO_SCOPES() {
  static const ScopeList scopes = {"KeloJabbro.Channels.READ"};
  return scopes;
}

// Mixes two prefixes: the last scope shares "kelocirclo" with the Tribo list. It also goes beyond
// reading, with a CREATE and an ALL scope.
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::BUILDR_SCOPES() {
  static const ScopeList scopes = {"KeloBuildr.meta.CREATE", "KeloBuildr.meta.READ",
                                   "kelocirclo.customapps.ALL"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::CHARTR_SCOPES() {
  static const ScopeList scopes = {"KeloChartr.metadata.READ", "KeloChartr.search.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::BLASTR_SCOPES() {
  static const ScopeList scopes = {"KeloBlastr.campaign.READ", "KeloBlastr.contact.READ",
                                   "KeloBlastr.userinfo.READ"};
  return scopes;
}

// Three ALL scopes for the service, plus a profile scope under the different prefix "IdpServer".
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::VAULTO_SCOPES() {
  static const ScopeList scopes = {"Vaulto.team.ALL", "Vaulto.workspace.ALL", "Vaulto.files.ALL",
                                   "IdpServer.profile.READ"};
  return scopes;
}

const ServicesScopesConstants::ScopeList& ServicesScopesConstants::LEDGR_SCOPES() {
  static const ScopeList scopes = {"KeloLedgr.settings.READ",    "KeloLedgr.contacts.READ",
                                   "KeloLedgr.invoices.READ",    "KeloLedgr.estimates.READ",
                                   "KeloLedgr.creditnotes.READ", "KeloLedgr.customerpayments.READ",
                                   "KeloLedgr.others.READ"};
  return scopes;
}

// Has the same seven endings in the same order as the Ledgr list, under its own prefix. The two
// lists are separate, so a change to one does not reach the other.
const ServicesScopesConstants::ScopeList& ServicesScopesConstants::BILLR_SCOPES() {
  static const ScopeList scopes = {"KeloBillr.settings.READ",    "KeloBillr.contacts.READ",
                                   "KeloBillr.invoices.READ",    "KeloBillr.estimates.READ",
                                   "KeloBillr.creditnotes.READ", "KeloBillr.customerpayments.READ",
                                   "KeloBillr.others.READ"};
  return scopes;
}

}  // namespace searchclient
