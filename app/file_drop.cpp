/*
 * Turns drag and drop on a widget into calls of a callback that run outside Qt's drop event. An
 * event filter accepts drags that carry at least one local path, stores a drop's paths in a queue
 * and posts a call to itself, which drains the queue from the event loop. The receiver is a child
 * of the widget, so it lives no longer than the widget does.
 */
#include "app/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <deque>

namespace ostrel {
namespace {

QStringList local_paths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.append(url.toLocalFile());
  }
  return paths;
}

// Receives the drag and drop events of the widget and queues each drop; the
// queue is emptied by a queued call, outside the drop event.
class DropReceiver : public QObject {
 public:
  DropReceiver(QWidget* widget, DropCallback callback)
      : QObject(widget), callback_(std::move(callback)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Returning false lets the event go on to the widget, so a drag without local files is
        // treated as if there were no filter.
        if (local_paths(drag->mimeData()).isEmpty()) return false;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList paths = local_paths(drop->mimeData());
        if (paths.isEmpty()) return false;
        drop->acceptProposedAction();
        queue_.push_back(std::move(paths));
        QMetaObject::invokeMethod(this, &DropReceiver::hand_on, Qt::QueuedConnection);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  void hand_on() {
    // One call may empty the queue for several drops; the calls posted for the others then find
    // nothing to do.
    while (!queue_.empty()) {
      // The list leaves the queue before the callback runs. If the callback opens a nested event
      // loop, a hand_on run there goes on with the next drop and does not repeat this one.
      const QStringList paths = std::move(queue_.front());
      queue_.pop_front();
      try {
        callback_(paths);
      } catch (...) {
        // The window reports its own failures; dropping keeps working.
      }
    }
  }

  DropCallback callback_;
  std::deque<QStringList> queue_;
};

}  // namespace

DropCleanup _enable_drop(QWidget* widget, DropCallback callback) {
  auto* receiver = new DropReceiver(widget, std::move(callback));
  widget->installEventFilter(receiver);
  widget->setAcceptDrops(true);
  // Both pointers turn null when the widget is destroyed, as it takes its child receiver along;
  // the action then does nothing. Deleting the receiver also removes its event filter.
  return [widget = QPointer<QWidget>(widget), receiver = QPointer<DropReceiver>(receiver)] {
    if (widget) widget->setAcceptDrops(false);
    delete receiver.data();
  };
}

}  // namespace ostrel
