/*
 * Keeps the host's callback objects in separately guarded slots, from which the code that raises
 * an event fetches the current one. The host fills a slot through its setter; a raiser calls the
 * matching getter, checks the pointer and calls the listener through its own copy. The slots share
 * no state, so replacing one listener does not affect another, and they can be filled in any
 * order. A slot holds a single listener, so setting a second replaces the first.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/foundation/Guarded.h"

namespace searchkit {

// Forward declarations are enough here, since a shared_ptr can be copied and moved while its
// target type is incomplete and carries its deleter from where it was created. Code that calls a
// listener must include that listener's own header.
class CalloutActionListener;
class FilterActionListener;
class HelpaFilterActionListener;
class JabbroFilterActionListener;
class LorraFilterActionListener;
class QuickActionListener;
class QuilloFilterActionListener;
class ResultActionListener;
class SalixFilterActionListener;
class ScriboFilterActionListener;
class SearchKitDiagnosticLogCollector;
class SearchKitErrorListener;
class SearchSettingsActionListener;
class SuggestionActionListener;
class TriboFilterActionListener;

// The host's listeners, one slot each, kept alive here. Raisers on any thread take a strong
// reference under the slot's lock and call that, so a listener replaced meanwhile finishes its call
// before it goes.
class SearchKitEventListeners {
 public:
  // The pointer is taken by value and moved on, which saves a second change of the reference
  // count. Passing null empties the slot. The replaced listener is destroyed by whoever drops the
  // last reference, which may be a raiser's thread that was still in a call.
  void setSuggestionActionListener(std::shared_ptr<SuggestionActionListener> listener) { suggestionActionListener_.set(std::move(listener)); }
  // Yields null while nothing is set, so test the result before calling it. Fetch once into a
  // local and use that: a second get between the test and the call could return another listener
  // or null. A listener can therefore still be called shortly after it was replaced.
  std::shared_ptr<SuggestionActionListener> getSuggestionActionListener() const { return suggestionActionListener_.get(); }
  void setResultActionListener(std::shared_ptr<ResultActionListener> listener) { resultActionListener_.set(std::move(listener)); }
  std::shared_ptr<ResultActionListener> getResultActionListener() const { return resultActionListener_.get(); }
  void setCalloutActionListener(std::shared_ptr<CalloutActionListener> listener) { calloutActionListener_.set(std::move(listener)); }
  std::shared_ptr<CalloutActionListener> getCalloutActionListener() const { return calloutActionListener_.get(); }
  void setSearchSettingActionListener(std::shared_ptr<SearchSettingsActionListener> listener) { searchSettingActionListener_.set(std::move(listener)); }
  std::shared_ptr<SearchSettingsActionListener> getSearchSettingActionListener() const { return searchSettingActionListener_.get(); }
  void setFilterActionListener(std::shared_ptr<FilterActionListener> listener) { filterActionListener_.set(std::move(listener)); }
  std::shared_ptr<FilterActionListener> getFilterActionListener() const { return filterActionListener_.get(); }
  void setQuilloFilterActionListener(std::shared_ptr<QuilloFilterActionListener> listener) { quilloFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<QuilloFilterActionListener> getQuilloFilterActionListener() const { return quilloFilterActionListener_.get(); }
  void setTriboFilterActionListener(std::shared_ptr<TriboFilterActionListener> listener) { triboFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<TriboFilterActionListener> getTriboFilterActionListener() const { return triboFilterActionListener_.get(); }
  void setScriboFilterActionListener(std::shared_ptr<ScriboFilterActionListener> listener) { scriboFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<ScriboFilterActionListener> getScriboFilterActionListener() const { return scriboFilterActionListener_.get(); }
  void setHelpaFilterActionListener(std::shared_ptr<HelpaFilterActionListener> listener) { helpaFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<HelpaFilterActionListener> getHelpaFilterActionListener() const { return helpaFilterActionListener_.get(); }
  void setSalixFilterActionListener(std::shared_ptr<SalixFilterActionListener> listener) { salixFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<SalixFilterActionListener> getSalixFilterActionListener() const { return salixFilterActionListener_.get(); }
  void setLorraFilterActionListener(std::shared_ptr<LorraFilterActionListener> listener) { lorraFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<LorraFilterActionListener> getLorraFilterActionListener() const { return lorraFilterActionListener_.get(); }
  void setJabbroFilterActionListener(std::shared_ptr<JabbroFilterActionListener> listener) { jabbroFilterActionListener_.set(std::move(listener)); }
  std::shared_ptr<JabbroFilterActionListener> getJabbroFilterActionListener() const { return jabbroFilterActionListener_.get(); }
  void setQuickActionListener(std::shared_ptr<QuickActionListener> listener) { quickActionListener_.set(std::move(listener)); }
  std::shared_ptr<QuickActionListener> getQuickActionListener() const { return quickActionListener_.get(); }
  // The methods that SearchClientKitErrorListenerImpl overrides have namesakes with the same
  // parameters in SearchKitErrorListener, so this one slot can serve the search client's failures
  // as well as those of the database and encryption.
  void setErrorListener(std::shared_ptr<SearchKitErrorListener> listener) { errorListener_.set(std::move(listener)); }
  std::shared_ptr<SearchKitErrorListener> getErrorListener() const { return errorListener_.get(); }
  void setDiagLogCollector(std::shared_ptr<SearchKitDiagnosticLogCollector> listener) { diagLogCollector_.set(std::move(listener)); }
  std::shared_ptr<SearchKitDiagnosticLogCollector> getDiagLogCollector() const { return diagLogCollector_.get(); }

 private:
  // Each slot has its own Guarded wrapper, so two setters called in a row are not one atomic
  // change: a raiser can see the new first listener beside the old second one. Destroying this
  // object drops its references, but a listener that a raiser still holds lives until that raiser
  // lets go.
  platform::Guarded<std::shared_ptr<SuggestionActionListener>> suggestionActionListener_;
  platform::Guarded<std::shared_ptr<ResultActionListener>> resultActionListener_;
  platform::Guarded<std::shared_ptr<CalloutActionListener>> calloutActionListener_;
  platform::Guarded<std::shared_ptr<SearchSettingsActionListener>> searchSettingActionListener_;
  platform::Guarded<std::shared_ptr<FilterActionListener>> filterActionListener_;
  platform::Guarded<std::shared_ptr<QuilloFilterActionListener>> quilloFilterActionListener_;
  platform::Guarded<std::shared_ptr<TriboFilterActionListener>> triboFilterActionListener_;
  platform::Guarded<std::shared_ptr<ScriboFilterActionListener>> scriboFilterActionListener_;
  platform::Guarded<std::shared_ptr<HelpaFilterActionListener>> helpaFilterActionListener_;
  platform::Guarded<std::shared_ptr<SalixFilterActionListener>> salixFilterActionListener_;
  platform::Guarded<std::shared_ptr<LorraFilterActionListener>> lorraFilterActionListener_;
  platform::Guarded<std::shared_ptr<JabbroFilterActionListener>> jabbroFilterActionListener_;
  platform::Guarded<std::shared_ptr<QuickActionListener>> quickActionListener_;
  platform::Guarded<std::shared_ptr<SearchKitErrorListener>> errorListener_;
  platform::Guarded<std::shared_ptr<SearchKitDiagnosticLogCollector>> diagLogCollector_;
};

}  // namespace searchkit
