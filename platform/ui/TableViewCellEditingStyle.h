#pragma once

namespace platform::ui {

// The control a row shows in edit mode: none, delete (a "-" that asks for confirmation) or insert ("+").
enum class TableViewCellEditingStyle { none, delete_, insert };

}  // namespace platform::ui
