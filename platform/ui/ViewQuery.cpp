/*
 * Builds the readable form of a query: a word for its kind, then the value in quotes. Kind::any
 * adds no word, so a query for Save reads just "Save".
 */
#include "platform/ui/ViewQuery.h"

namespace platform::ui {

std::string ViewQuery::description() const {
  const char* kindName = "";
  switch (kind) {
    case Kind::accessibilityIdentifier:
      kindName = "identifier ";
      break;
    case Kind::outlet:
      kindName = "outlet ";
      break;
    case Kind::title:
      kindName = "title ";
      break;
    case Kind::text:
      kindName = "text ";
      break;
    case Kind::image:
      kindName = "image ";
      break;
    case Kind::any:
      break;
  }
  return kindName + ("\"" + value + "\"");
}

}  // namespace platform::ui
