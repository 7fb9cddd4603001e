// Keeps a window live but inert while it waits for work on another thread:
// paints and timers go on, user input is dropped rather than queued.
#pragma once

#include <QObject>

namespace ostrel {

class InputBlocker : public QObject {
 public:
  // From construction to destruction, clicks, keys, the wheel, drops and
  // close requests to every window of the application are dropped.
  InputBlocker();
  ~InputBlocker() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ostrel
