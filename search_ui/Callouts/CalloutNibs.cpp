/*
 * Gathers the nib registrations of the callouts' cells and headers in one call, to be made before
 * a callout table asks for one of those cells by its class name.
 */
#include "search_ui/Callouts/CalloutNibs.h"

#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/AttachmentsTableViewCell.h"
#include "search_ui/Callouts/BlastrListCell.h"
#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/CardViewCell.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/NewCalloutWebView.h"
#include "search_ui/Callouts/QuilloCalloutMetaDataTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutBussinessCardCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Callouts/StaffaCalloutCellWithAction.h"
#include "search_ui/Callouts/TriboCommentCell.h"
#include "search_ui/Callouts/TriboCommentsTableViewCell.h"
#include "search_ui/Callouts/newQuilloCalloutMetaDataCell.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {

// Each class registers itself through its own static `registerNib`, so neither nib names nor
// identifiers are repeated here. A new callout cell with a nib needs its include above and a line
// in this list; nothing here discovers it, and leaving it out shows only when a table asks for
// that cell.
void registerCalloutNibs() {
  CalloutVCMetaDataCell::registerNib();
  CalloutWebViewCell::registerNib();
  NewCalloutWebView::registerNib();
  KeyValueTableViewCell::registerNib();
  SalixCalloutHeaderCell::registerNib();
  SalixCalloutBussinessCardCell::registerNib();
  SeparatorLineCell::registerNib();
  AttachmentCell::registerNib();
  AttachmentsTableViewCell::registerNib();
  BlastrListCell::registerNib();
  CardViewCell::registerNib();
  newQuilloCalloutMetaDataCell::registerNib();
  QuilloCalloutMetaDataTableViewCell::registerNib();
  StaffaCalloutCellWithAction::registerNib();
  TriboCommentCell::registerNib();
  TriboCommentsTableViewCell::registerNib();
}

}  // namespace searchkit
