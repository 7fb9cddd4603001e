/*
 * Drops user input for as long as an object of this class lives, by filtering events at the
 * application object, which sees them before the receiving widget does. Other events, such as
 * paints and timers, pass through.
 */
#include "app/input_blocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace ostrel {

// The application object must exist before the blocker is built and still exist when it is
// destroyed.
InputBlocker::InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }

InputBlocker::~InputBlocker() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      // True ends the delivery here: the event is neither passed on nor kept for later.
      return true;
    case QEvent::Close:
      event->ignore();  // a close event goes through accepted unless refused
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace ostrel
