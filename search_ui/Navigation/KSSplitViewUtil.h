#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace searchkit {

class KSSplitViewUtil {
 public:
  // On a pad, with both columns showing, the split screen around `fromVC` shows `msg` in the
  // no-preview screen as its detail; anywhere else nothing happens.
  static void ShowDetailVC(const std::shared_ptr<platform::ui::ViewController>& fromVC,
                           const std::string& msg);
};

}  // namespace searchkit
