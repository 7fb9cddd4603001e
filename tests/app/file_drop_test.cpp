// Dropped files reach the callback from the event loop, one call per drop,
// in the order of the drops, never inside the drop event itself.
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include "app/file_drop.h"

using namespace ostrel;

// Builds drag-enter and drop events by hand and sends them straight to a widget set up by
// _enable_drop, so no real drag is needed. The path-list overload of drop turns paths into file
// URLs and hands them to the other overload, which reports acceptance. Sending is synchronous
// while the callback is deferred, so a test must let the event loop run before it counts calls.
class FileDropTest : public QObject {
  Q_OBJECT

 private:
  // Drags the data onto the widget and drops it there, as a drag from the
  // file manager does; reports whether the widget took the drop.
  static bool drop(QWidget& target, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // A widget that ignores the drag enter gets no drop event, so false covers a refusal at either
    // stage.
    if (!enter.isAccepted()) return false;
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
  }

  static bool drop(QWidget& target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    return drop(target, data);
  }

 private slots:
  void each_drop_is_one_later_call_in_order() {
    QWidget window;
    QList<QStringList> calls;
    const DropCleanup cleanup =
        _enable_drop(&window, [&](const QStringList& paths) { calls.append(paths); });
    QVERIFY(window.acceptDrops());

    QVERIFY(drop(window, {"/d/a.dxf", "/d/folder", "/d/c.dxf"}));
    QVERIFY(drop(window, {"/e/z.dxf"}));
    QVERIFY2(calls.isEmpty(), "the callback must not run inside the drop event");

    // Spins the event loop until both deferred calls have arrived or the wait times out.
    QTRY_COMPARE(calls.size(), 2);
    QCOMPARE(calls[0], QStringList({"/d/a.dxf", "/d/folder", "/d/c.dxf"}));
    QCOMPARE(calls[1], QStringList({"/e/z.dxf"}));
    cleanup();
  }

  void a_failing_callback_does_not_stop_later_drops() {
    QWidget window;
    int calls = 0;
    const DropCleanup cleanup = _enable_drop(&window, [&](const QStringList&) {
      ++calls;
      throw std::runtime_error("broken");
    });
    QVERIFY(drop(window, {"/a.dxf"}));
    QVERIFY(drop(window, {"/b.dxf"}));
    // The count rises before the throw, so it reaches 2 only if the first exception does not cost
    // the second drop its call.
    QTRY_COMPARE(calls, 2);
    cleanup();
  }

  void cleanup_turns_dropping_off_and_discards_pending_drops() {
    QWidget window;
    int calls = 0;
    const DropCleanup cleanup = _enable_drop(&window, [&](const QStringList&) { ++calls; });
    QVERIFY(drop(window, {"/a.dxf"}));
    cleanup();
    QVERIFY(!window.acceptDrops());
    QVERIFY(!drop(window, {"/b.dxf"}));
    // Gives a leftover call its chance to run, so a count of 0 means discarded rather than merely
    // late.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
  }

  void cleanup_after_the_window_is_gone_is_harmless() {
    auto* window = new QWidget;
    const DropCleanup cleanup = _enable_drop(window, [](const QStringList&) {});
    delete window;
    cleanup();
  }

  void a_drop_without_local_files_is_refused() {
    QWidget window;
    int calls = 0;
    const DropCleanup cleanup = _enable_drop(&window, [&](const QStringList&) { ++calls; });
    QMimeData data;
    // Text without URLs leaves no path to deliver.
    data.setText(QStringLiteral("just text"));
    QVERIFY(!drop(window, data));
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    cleanup();
  }
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
