/*
 * Checks that the search kit's bundle ships its information list and its pictures, and that
 * pictures meant to tell things apart really differ. The loading test asks for pictures by name or
 * by service and requires only that something comes back. The two tests after it also compare the
 * image bytes, through a map from bytes to the first name that had them. The hand-written lists
 * drive everything here, so a new picture or service is covered only once it is added to them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Resources.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Utils/ImageExtensions.h"

namespace {

using services = searchclient::KSClientServiceNameConstants;

// Shared by the loading test and the byte comparison. A service left out of this list is skipped
// by both without any failure.
constexpr const char* kEveryService[] = {
    services::All,      services::Quillo, services::Jabbro, services::Tribo,     services::Rolla,
    services::Staffa,   services::Documents, services::Helpa, services::HelpPages, services::Salix,
    services::Lorra,    services::Buildr, services::Chartr, services::Blastr,    services::Ledgr,
    services::Billr,    services::Rereverov, services::Vaulto};

}  // namespace

// Looks for the file on disk instead of asking the bundle for it, and prints the directory on
// failure to show where the search took place.
TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(searchkit::resourcesDirectory() / "Info.plist")) << searchkit::resourcesDirectory();
}

// Every picture the kit's rows, buttons and sheets name, by where it is named: each must load
// from the kit's bundle, or its row or button shows nothing.
TEST(Resources, EveryPictureTheKitNamesLoadsFromItsBundle) {
  struct Group {
    // Used only in the failure message; it has no part in the lookup.
    const char* where;
    std::vector<const char*> images;
  };
  // The grouping does not affect the result, because every name is looked up in the same bundle.
  // Names are written out whole so that each can be compared directly with the file it stands for.
  const std::vector<Group> groups = {
      {"customer-relationship module icons",
       {"searchsdk-salix-accounts", "searchsdk-salix-calls", "searchsdk-salix-campaigns",
        "searchsdk-salix-cases", "searchsdk-salix-contacts", "searchsdk-salix-events",
        "searchsdk-salix-invoice", "searchsdk-salix-leads", "searchsdk-salix-notes",
        "searchsdk-salix-potentials", "searchsdk-salix-price-books", "searchsdk-salix-products",
        "searchsdk-salix-purchase-order", "searchsdk-salix-quotes", "searchsdk-salix-sales-order",
        "searchsdk-salix-solutions", "searchsdk-salix-tasks", "searchsdk-salix-vendors"}},
      {"file icons",
       {"searchsdk-docs-code", "searchsdk-docs-folder", "searchsdk-docs-image", "searchsdk-docs-music",
        "searchsdk-docs-pdf", "searchsdk-docs-powerpoint", "searchsdk-docs-sheet", "searchsdk-docs-show",
        "searchsdk-docs-text", "searchsdk-docs-unknown", "searchsdk-docs-video", "searchsdk-docs-word",
        "searchsdk-docs-zip", "searchsdk-docs-shared", "searchsdk-docs-group-shared"}},
      {"chart, campaign and chat icons",
       {"searchsdk-chartr-chart", "searchsdk-chartr-dashboard", "searchsdk-chartr-pivot",
        "searchsdk-chartr-query-table", "searchsdk-chartr-summary", "searchsdk-chartr-table",
        "searchsdk-chartr-tabular", "searchsdk-blastr-campaign", "searchsdk-blastr-contacts",
        "searchsdk-blastr-list", "searchsdk-jabbro-bot", "searchsdk-jabbro-external-channel",
        "searchsdk-jabbro-group", "searchsdk-jabbro-org-channel", "searchsdk-jabbro-personal-channel",
        "searchsdk-jabbro-team-channel"}},
      {"other result icons",
       {"searchsdk-mail-read", "searchsdk-mail-unread", "searchsdk-intranet-tools", "searchsdk-department",
        "searchsdk-extn", "searchsdk-mobile", "searchsdk-lorra", "searchsdk-buildr-customapp",
        "searchsdk-helpa-accounts", "searchsdk-helpa-contacts", "searchsdk-helpa-knowledge",
        "searchsdk-helpa-request", "searchsdk-attachment", "searchsdk-nouser-image"}},
      {"error views", {"searchsdk-no-results", "searchsdk-no-internet", "searchsdk-unknown-error"}},
      {"more-options sheet",
       {"more-options-orisearch", "more-options-save", "more-options-search", "searchsdk-search-settings"}},
      {"query and results bars",
       {"searchsdk-back", "searchsdk-close", "searchsdk-mic", "searchsdk-filter", "searchsdk-filter-up",
        "searchsdk-filter-down", "searchsdk-sort", "searchsdk-more"}},
      {"callout buttons and quick actions",
       {"searchsdk-send-mail", "searchsdk-start-call", "searchsdk-start-chat", "searchsdk-copy",
        "searchsdk-reply-mail", "searchsdk-replyall-mail", "searchsdk-forward-mail", "searchsdk-safari",
        "searchsdk-eye", "searchsdk-service-tribo-colored", "searchsdk-service-jabbro-colored",
        "searchsdk-service-helpa-colored"}},
      {"settings and suggestions",
       {"searchsdk-history", "searchsdk-save", "searchsdk-delete", "searchsdk-selection",
        "searchsdk-service-order", "searchsdk-download-data", "searchsdk-sync", "searchsdk-service-watchr",
        "spotlight-saved-search"}},
  };
  const auto bundle = searchkit::KeloSearchKit::frameworkBundle();
  for (const auto& group : groups) {
    for (const auto* name : group.images) {
      // An expectation and not an assertion, so one run reports all the missing pictures instead
      // of stopping at the first.
      EXPECT_TRUE(platform::ui::Image::named(name, bundle)) << group.where << ": " << name;
    }
  }
  // Only the number of frames is checked here; their content is not compared.
  EXPECT_EQ(searchkit::createImageArray(4, "searchsdk-loader").size(), 4U) << "the loader's four frames";

  // Every service's coloured icon, as the icon table names it.
  for (const auto* service : kEveryService) {
    // This goes through the kit's service table instead of a literal name, so a failure can mean
    // either a service the table does not cover or a picture that does not load.
    EXPECT_TRUE(searchkit::ServiceIconUtils::getServiceIcon(service)) << service;
  }
}

// The All tab's section headers and the service chips tell the services apart by their icons alone.
TEST(Resources, NoTwoServicesShareTheirIconsBytes) {
  // The whole byte content is the key, so only exact copies collide. Two pictures that look alike
  // but differ in one byte count as different.
  std::map<std::vector<std::uint8_t>, std::string> seen;
  for (const auto* service : kEveryService) {
    const auto icon = searchkit::ServiceIconUtils::getServiceIcon(service);
    // The icon is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(icon) << service;
    // emplace leaves an existing entry alone and returns it with added set to false. If Billr's
    // icon had the bytes of Ledgr's, first->second would still be Ledgr, which comes earlier in
    // the list, and the message would name both.
    const auto [first, added] = seen.emplace(icon->data(), service);
    EXPECT_TRUE(added) << service << " shows the picture of " << first->second;
  }
}

// A row tells the kind of its record by its icon alone, the results screen its error by its
// picture and the more-options sheet its actions by theirs: within each family no two members show
// the same picture.
TEST(Resources, NoTwoKindsOfAFamilyShareTheirIconsBytes) {
  // Each picture's name is its family's prefix and its kind.
  const std::map<std::string, std::vector<std::string>> families = {
      {"searchsdk-salix-",
       {"accounts", "calls", "campaigns", "cases", "contacts", "events", "invoice", "leads", "notes",
        "potentials", "price-books", "products", "purchase-order", "quotes", "sales-order", "solutions",
        "tasks", "vendors"}},
      {"searchsdk-docs-",
       {"code", "folder", "image", "music", "pdf", "powerpoint", "sheet", "show", "text", "unknown", "video",
        "word", "zip"}},
      {"searchsdk-chartr-", {"chart", "dashboard", "pivot", "query-table", "summary", "table", "tabular"}},
      {"searchsdk-jabbro-",
       {"bot", "external-channel", "group", "org-channel", "personal-channel", "team-channel"}},
      {"searchsdk-blastr-", {"campaign", "contacts", "list"}},
      {"searchsdk-", {"no-results", "unknown-error", "no-internet"}},
      {"", {"more-options-orisearch", "more-options-save", "more-options-search", "searchsdk-search-settings"}},
  };
  const auto bundle = searchkit::KeloSearchKit::frameworkBundle();
  for (const auto& [prefix, kinds] : families) {
    // Made anew for each family: a picture may recur in two families, but not within one.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const auto& kind : kinds) {
      // For example, "searchsdk-docs-" and "pdf" give "searchsdk-docs-pdf". The more-options names
      // have no common beginning, so that family lists them whole.
      const auto name = prefix + kind;
      const auto icon = platform::ui::Image::named(name, bundle);
      // A missing picture ends the whole test, so the families after it are not compared in that
      // run.
      ASSERT_TRUE(icon) << name;
      const auto [first, added] = seen.emplace(icon->data(), name);
      EXPECT_TRUE(added) << name << " shows the picture of " << first->second;
    }
  }
}
