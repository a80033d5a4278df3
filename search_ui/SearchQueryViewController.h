#pragma once

#include "platform/ui/ViewController.h"

namespace searchkit {

// The first screen of the search, pushed on the host's navigation stack when the user opens it.
class SearchQueryViewController : public platform::ui::ViewController {};

}  // namespace searchkit
