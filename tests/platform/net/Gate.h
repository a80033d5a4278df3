#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace nettest {

// Holds a server handler until the test lets it go; shared so the handler may outlive the test body.
class Gate {
 public:
  static std::shared_ptr<Gate> make() { return std::make_shared<Gate>(); }

  void open();
  // Waits until opened or `limit` has passed; true when opened.
  bool waitOpen(std::chrono::milliseconds limit);
  // Marks that a handler has reached the gate.
  void arrive();
  bool arrived() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  bool arrived_ = false;
};

// Opens the gate when the test ends, whichever way it ends, so no handler waits on.
class GateOpener {
 public:
  explicit GateOpener(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  ~GateOpener() { gate_->open(); }
  GateOpener(const GateOpener&) = delete;
  GateOpener& operator=(const GateOpener&) = delete;

 private:
  std::shared_ptr<Gate> gate_;
};

}  // namespace nettest
