/*
 * Builds the callout requests for Blastr rows, sends them and turns the answers into labelled
 * rows. A screen makes its parameters with `subscriberOrList` or `campaign`, hands them to
 * `fetch`, and then passes the fields to `rows` or lays them out itself. The functions share no
 * state; an answer is tied to its request by the user remembered in the callback.
 */
#include "search_ui/Callouts/BlastrCalloutRequest.h"

#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Callout/CalloutError.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/BlastrCallout.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"

namespace searchkit {
namespace {

using BlastrBuilder = searchclient::CalloutRequestParams::BlastrCalloutRequestParamsBuilder;
using BlastrModuleNames = searchclient::KSAPIClient::BlastrModules;

constexpr const char* kCampaignVersion = "1";
constexpr const char* kNoRowModelTitle = "List Information";

}  // namespace

std::shared_ptr<const searchclient::CalloutRequestParams> BlastrCalloutRequest::subscriberOrList(
    const BlastrResultViewModal& row) {
  BlastrBuilder builder;
  // Whatever is not a subscriber is asked for as a list, so a campaign row has to go through
  // `campaign` instead.
  if (row.moduleType() == BlastrModuleType::subscriber) {
    builder.setcampaignsModule(BlastrModuleNames::Contacts).setEmailID(row.getContactEmailID().value_or(""));
  } else {
    builder.setcampaignsModule(BlastrModuleNames::Lists).setListKey(row.getListKey());
  }
  return builder.build();
}

std::shared_ptr<const searchclient::CalloutRequestParams> BlastrCalloutRequest::campaign(
    const BlastrResultViewModal& row) {
  BlastrBuilder builder;
  builder.setcampaignsModule(BlastrModuleNames::Campaigns)
      .setCampaignDetailKey(row.getCampaignKey())
      .setcampaignDetailType(row.getCampaignDetailType())
      .setCampaignDetailVersion(kCampaignVersion);
  return builder.build();
}

void BlastrCalloutRequest::fetch(std::shared_ptr<const searchclient::CalloutRequestParams> params,
                                 Reply reply) {
  // The user is read while the callback is being made, before the request leaves, so the later
  // check compares against whoever asked.
  searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI()->fetchCalloutData(
      std::move(params), [reply = std::move(reply), user = RequestUser::current()](
                             std::shared_ptr<searchclient::CalloutResponse> response,
                             std::optional<searchclient::CalloutError> error) {
        // On the main queue, shown to the user it was asked for alone: after a switch or a sign-out
        // it is dropped.
        performUIUpdatesOnMain([reply, user, response, error] {
          if (!user.isStillCurrent()) return;
          // The error and null tests come before the response is dereferenced. The pointer refers
          // to the response's own data, which is why the block captures `response` as well.
          const auto* record =
              error || !response ? nullptr : dynamic_cast<const searchclient::BlastrCallout*>(&response->getCalloutData());
          if (!record) return reply(std::nullopt);
          reply(record->calloutFeilds);
        });
      });
}

std::string BlastrCalloutRequest::screenTitle(const BlastrResultViewModal* row) {
  return row ? row->getTitle() : kNoRowModelTitle;
}

std::vector<DataLabelAndValue> BlastrCalloutRequest::rows(
    const Fields& fields, const Labels& labels,
    const std::function<std::string(Property, const std::string&)>& shown) {
  std::vector<DataLabelAndValue> made;
  // Walking the labels instead of the map gives the rows the caller's order and leaves out fields
  // that have no label. With labels for Subject_A and Reply_To and a record holding Reply_To
  // alone, one row comes out.
  for (const auto& [property, label] : labels) {
    const auto text = fields.find(property);
    if (text == fields.end()) continue;
    made.push_back({label, shown ? shown(property, text->second) : text->second});
  }
  return made;
}

}  // namespace searchkit
