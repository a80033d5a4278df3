#pragma once

#include <string>
#include <vector>

namespace kanalytics {

// Tells from a crash report's text whether the crash lies in the SDK ("TallyKit") or in the
// single-sign-on framework the host links ("Passgate"); the SDK's names are tried first.
class KASelfCrashCheck {
 public:
  KASelfCrashCheck();

  const std::vector<std::string>& classNames() const { return classNames_; }
  const std::vector<std::string>& iamClassNames() const { return iamClassNames_; }

  std::string check(const std::string& crashText) const;
  // Case-sensitive substring test of each name, in list order.
  static bool checkWithClassnames(const std::vector<std::string>& names, const std::string& forString);

 private:
  const std::vector<std::string> classNames_;
  const std::vector<std::string> iamClassNames_;
};

}  // namespace kanalytics
