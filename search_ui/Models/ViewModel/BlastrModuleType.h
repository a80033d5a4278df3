#pragma once

namespace searchkit {

// The kind of an e-mail campaign record, as the page's metadata names it in its account id ("1",
// "2", "3"). The search client has its own enumeration of the same kinds.
enum class BlastrModuleType { campaign, subscriber, list, unknown };

}  // namespace searchkit
