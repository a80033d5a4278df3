#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KALogScreenStyle.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
}

namespace kanalytics {

// The log files of the logs folder, one row each; a row opens the file's viewer. Main thread only,
// but for the file's reading.
class KASystemLogListViewController : public platform::ui::ViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "bsLogListViewCell";

  const std::filesystem::path& logsDirPath() const { return logsDirPath_; }
  void setLogsDirPath(std::filesystem::path path) { logsDirPath_ = std::move(path); }
  std::uint64_t logEncoding() const { return logEncoding_; }
  void setLogEncoding(std::uint64_t encoding) { logEncoding_ = encoding; }
  const std::vector<std::string>& logInfo() const { return logInfo_; }
  const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

  // The folder's names, leaving out ".DS_Store"; none when it cannot be read.
  std::vector<std::string> getFilesList() const;
  // The file's text read with the log encoding; empty when it is missing or does not decode.
  std::string getLogs(const std::string& fileName) const;

  void viewDidLoad() override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  // Reads the file on a global queue, then pushes its viewer on the main queue.
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void applyStyles();

  KALogScreenStyle style_;
  std::filesystem::path logsDirPath_;
  std::uint64_t logEncoding_ = 0;
  std::vector<std::string> logInfo_;
  std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace kanalytics
