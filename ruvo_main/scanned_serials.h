// The serials a keyboard-wedge barcode scanner types into the station view's
// scanner box, handed to the production run's thread board by board.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class TScannedSerials {
 public:
  // On the main thread. A serial not yet taken is replaced: the operator
  // scanned again, the label of the board in hand.
  void Scan(std::string serial);
  // Ends every wait: Take then gives nothing, now and after.
  void Stop();
  // The serial scanned and not yet taken.
  std::optional<std::string> Pending() const;
  // Called on the run's thread when Take has to wait for a scan; set before the run starts.
  void OnAwaited(std::function<void()> awaited) { FAwaited = std::move(awaited); }

  // On the run's thread: the next board's serial, once scanned; nothing once stopped.
  std::optional<std::string> Take();

 private:
  mutable std::mutex FMutex;
  std::condition_variable FScanned;
  std::optional<std::string> FPending;
  bool FStopped = false;
  std::function<void()> FAwaited;
};
