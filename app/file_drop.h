// Files and folders dropped on a window, handed on one list per drop.
#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace ostrel {

using DropCallback = std::function<void(const QStringList&)>;
using DropCleanup = std::function<void()>;

// Lets `widget` accept dropped files. Each drop gives one call of `callback`
// with the full local paths in the order the drag source gave them; the call
// comes from the event loop after the drop event has returned, never inside
// it, and drops are handed on in the order they arrived. A callback that
// throws does not stop later drops. The returned action turns dropping off
// again; it is harmless after the widget is gone.
DropCleanup _enable_drop(QWidget* widget, DropCallback callback);

}  // namespace ostrel
