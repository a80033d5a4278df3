#pragma once

namespace searchkit {

// The quick actions a result row offers, in the catalogue's order.
enum class QuickActions {
  chatWithJabbro,
  openMoreOptions,
  makeCall,
  sendEmail,
  expandResultMetaData,
  replyEmail,
  replyAllEmail,
  forwardEmail,
  openInNativeApp,
  // Opens the result as a row tap would; a callout's more button never offers it.
  openInSameApp,
  openInWatchorApp,
  copyURL,
  openInSafari,
  shareURL,
  sendMailToSupport,
  sendmailToTeam,
  openInTriboGroup,
  openInJabbroChannel,
};

}  // namespace searchkit
