/*
 * Declares a small holder in which one mutex guards both pointers. Getters return shared
 * ownership, so a listener replaced meanwhile stays alive for its reader. Both pointers start
 * empty, so readers must expect null.
 */
#pragma once

#include <memory>
#include <mutex>

namespace searchclient {

class SearchClientKitDiagnosticLogCollector;
class SearchClientKitErrorListener;

// Holds the host's two listeners; safe to change while network threads read them.
class SearchClientKitEventListeners {
 public:
  void setErrorListener(std::shared_ptr<SearchClientKitErrorListener> errorListenerImpl);
  std::shared_ptr<SearchClientKitErrorListener> getErrorListener() const;
  void setDiagLogCollector(std::shared_ptr<SearchClientKitDiagnosticLogCollector> diagLogCollectorImpl);
  std::shared_ptr<SearchClientKitDiagnosticLogCollector> getDiagLogCollector() const;

 private:
  // Mutable because the const getters lock it too.
  mutable std::mutex mutex_;
  std::shared_ptr<SearchClientKitErrorListener> errorListener_;
  std::shared_ptr<SearchClientKitDiagnosticLogCollector> diagLogCollector_;
};

}  // namespace searchclient
