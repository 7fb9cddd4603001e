// The drawing preview on the offscreen platform, driven by mouse and wheel
// events in pixels of its plot area.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/panels/bom_rect_selector.h"
#include "app/panels/dxf_canvas_panel.h"
#include "app/panels/jp_navigation_toolbar.h"
#include "app/panels/plot_area.h"
#include "app/settings_store.h"
#include "tests/support/dxf_builder.h"

using namespace ostrel;
using Mode = JpNavigationToolbar::Mode;

namespace {

// Drawing units within this are the same place; a pixel is several units
// smaller than the drawings used here.
constexpr double SAME = 1e-6;

DxfText text_at(double x, double y, double height, const char* text = "部品") {
  return testing::text_record(x, y, height, text);
}

// Compares the four bounds one by one and strictly, so a difference equal to the tolerance already
// counts as different.
bool near(const RectBounds& a, const RectBounds& b, double tolerance = SAME) {
  return std::abs(a.x_min - b.x_min) < tolerance && std::abs(a.y_min - b.y_min) < tolerance &&
         std::abs(a.x_max - b.x_max) < tolerance && std::abs(a.y_max - b.y_max) < tolerance;
}

// Text for failure messages; a missing rectangle is printed as none instead of being dereferenced.
QString dump(const std::optional<RectBounds>& b) {
  if (!b) return QStringLiteral("none");
  return QStringLiteral("(%1, %2, %3, %4)").arg(b->x_min).arg(b->y_min).arg(b->x_max).arg(b->y_max);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returning false lets the event go on to the widget, so counting does not keep it from being
  // painted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// Events go straight to the plot area in its own pixels, and expected places are worked out with
// its to_pixel and to_data. The tests thus hold for whatever size the layout gives the plot. Drags
// are built from mouse(), and results are read from the panel, from state_ and from the two
// counters.
class DxfCanvasPanelTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::ostringstream warnings_;
  std::unique_ptr<SettingsStore> settings_;
  // The panel is given references to settings_ and state_, so they are declared before it and
  // outlive it when the members are destroyed.
  std::unique_ptr<AppState> state_;
  std::unique_ptr<DxfCanvasPanel> panel_;
  // Kept here so that a test can render the same drawing a second time, and so that a header can
  // be named by a pointer into it.
  std::vector<DxfText> texts_;
  int rect_changes_ = 0;
  int ranges_selected_ = 0;

  PlotArea* ax() const { return panel_->ax; }

  // The drawing spans (0, 0) to (400, 300); the rectangle, when shown, is
  // (100, 100) to (300, 200).
  void show_drawing(bool with_rect = true) {
    // Two texts at opposite corners are enough to fix the extent of the drawing.
    texts_ = {text_at(0, 0, 10), text_at(400, 300, 10)};
    panel_->render_texts(texts_);
    // Showing a rectangle this way neither counts as a change nor fills state_->rect_bounds; the
    // drag tests depend on both.
    if (with_rect) panel_->show_bom_rect({100, 100, 300, 200});
  }

  // `button` is the one that caused the event, `held` those down at the time. A move has no
  // causing button and a release lists none as held, which is how Qt reports them. sendEvent
  // delivers at once, also for pixels outside the widget.
  void mouse(QEvent::Type type, Qt::MouseButton button, QPointF pixel,
             Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent event(type, pixel, ax()->mapToGlobal(pixel), button, held, Qt::NoModifier);
    QApplication::sendEvent(ax(), &event);
  }

  // Press, move in `steps` equal steps, release.
  void drag(Qt::MouseButton button, QPointF from, QPointF to, int steps = 3) {
    mouse(QEvent::MouseButtonPress, button, from, button);
    // The last step lands exactly on `to`; with three steps the pointer passes one third and two
    // thirds of the way.
    for (int i = 1; i <= steps; ++i) {
      mouse(QEvent::MouseMove, Qt::NoButton, from + (to - from) * i / steps, button);
    }
    mouse(QEvent::MouseButtonRelease, button, to);
  }

  // A delta of 120 is one notch and zooms in over the plot; -120 zooms out.
  void wheel(QWidget* target, QPointF pixel, int delta) {
    QWheelEvent event(pixel, target->mapToGlobal(pixel), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

  // The rectangle's corners in pixels: left, top, right, bottom.
  QRectF rect_pixels() const {
    // Needs a rectangle to be shown. Pixels count downwards and drawing units upwards, so the top
    // left corner in pixels is (x_min, y_max).
    const RectBounds b = *panel_->get_rect_bounds();
    return QRectF(ax()->to_pixel({b.x_min, b.y_max}), ax()->to_pixel({b.x_max, b.y_min}));
  }

  // The way back from pixels: the lower left corner gives both minima and the upper right corner
  // both maxima.
  RectBounds data_of(const QRectF& pixels) const {
    const QPointF low = ax()->to_data(pixels.bottomLeft());
    const QPointF high = ax()->to_data(pixels.topRight());
    return {low.x(), low.y(), high.x(), high.y()};
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    settings_ =
        std::make_unique<SettingsStore>(dir_->filePath(QStringLiteral("s.json")), warnings_);
    state_ = std::make_unique<AppState>();
    panel_ = std::make_unique<DxfCanvasPanel>(*state_, *settings_);
    panel_->resize(640, 560);
    panel_->show();
    // The plot gets its final size when the window is laid out and shown, and the pixel positions
    // used by the tests depend on that size.
    QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    // Counters are cleared and callbacks set last, so nothing that happens while the panel is set
    // up is counted.
    rect_changes_ = ranges_selected_ = 0;
    panel_->on_rect_changed = [this] { ++rect_changes_; };
    panel_->on_range_selected = [this] { ++ranges_selected_; };
  }

  // The panel goes first, since the next init() replaces the settings and the state it refers to
  // before it builds a new panel.
  void cleanup() { panel_.reset(); }

  void render_texts_builds_the_drawing() {
    // Point sizes are text height times this scale, held between 4 and 12: height 10 gives 6,
    // 3.3333 gives 2 and is raised to 4, 50 gives 30 and is cut to 12.
    state_->font_scale = 0.6;
    // The second line reaches x = -50 and y = 400, beyond every text, so the view check below
    // fails if only the texts are fitted.
    state_->segments = std::vector<Segment>{{0, 0, 200, 0}, {-50, 10, -50, 400}};
    texts_ = {
        text_at(10.004, 20.001, 10, "品番"),  // the header text: 6 points
        text_at(10.0, 20.0, 3.3333),          // at the header's place to 2 decimals; 2 -> 4
        text_at(10.01, 20.0, 50),             // one hundredth off; 30 -> 12
        text_at(80, 60, 15),                  // 9
    };
    // Shown first so that the check further down can tell that rendering removes the rectangle of
    // the previous drawing.
    panel_->show_bom_rect({0, 0, 10, 10});
    // One header is passed, yet two texts come out as headers. Places are compared to two
    // decimals: (10.004, 20.001) rounds to (10.00, 20.00), where the second text stands, while
    // 10.01 stays apart.
    panel_->render_texts(texts_, {&texts_[0]});

    const PlotContent& content = ax()->content();
    QCOMPARE(content.texts.size(), size_t{4});
    const bool headers[] = {true, true, false, false};
    const double sizes[] = {6, 4, 12, 9};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(content.texts[i].header, headers[i]);
      QVERIFY(std::abs(content.texts[i].point_size - sizes[i]) < 1e-9);
    }
    QCOMPARE(content.header_color, QColor(QStringLiteral("#D55E00")));
    QCOMPARE(content.data_color, QColor(QStringLiteral("#0072B2")));
    QCOMPARE(content.dots.size(), size_t{4});
    QCOMPARE(content.lines.size(), size_t{2});
    QVERIFY(!panel_->get_rect_bounds());

    // The view holds every dot and line, with equal scaling on both axes.
    const RectBounds view = ax()->view();
    QVERIFY2(view.x_min < -50 && view.x_max > 200 && view.y_min < 0 && view.y_max > 400,
             qPrintable(dump(view)));
    const QPointF origin = ax()->to_pixel({0, 0});
    const QPointF unit = ax()->to_pixel({1, 1}) - origin;
    // Pixel y runs downwards, so one unit to the right and up gives (s, -s) at equal scales and
    // the sum is zero; a positive x means the drawing is not mirrored.
    QVERIFY(std::abs(unit.x() + unit.y()) < 1e-9 && unit.x() > 0);

    panel_->set_show_lines(false);
    panel_->render_texts(texts_);
    QVERIFY(ax()->content().lines.empty());
    // Headers belong to one call of render_texts: called without them, no text keeps the header
    // mark from before.
    QVERIFY(std::none_of(ax()->content().texts.begin(), ax()->content().texts.end(),
                         [](const CanvasText& t) { return t.header; }));

    // A drawing without single-line texts (MTEXT only) still shows its lines.
    panel_->set_show_lines(true);
    panel_->render_texts({});
    QCOMPARE(ax()->content().lines.size(), size_t{2});
    QVERIFY(ax()->content().dots.empty());
    QVERIFY(ax()->content().texts.empty());
  }

  // The press point is an anchor on the rectangle (-1 left or top edge, 0
  // middle, 1 right or bottom edge) plus an offset in pixels; then the
  // pointer moves by (7, 5) pixels. `grabbed` is what follows the pointer.
  void hit_test_and_drag_data() {
    QTest::addColumn<int>("anchor_x");
    QTest::addColumn<double>("offset_x");
    QTest::addColumn<int>("anchor_y");
    QTest::addColumn<double>("offset_y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("grabbed");
    // Mode is carried as an int column and turned back into the enum in the test.
    const int left = Qt::LeftButton, none = int(Mode::none);
    QTest::newRow("inside moves") << 0 << 0.0 << 0 << 0.0 << left << none << "inside";
    // Ten pixels below the top edge is already out of the edge's reach, so the whole rectangle is
    // taken.
    QTest::newRow("near top inside moves") << 0 << 0.0 << -1 << 10.0 << left << none << "inside";
    QTest::newRow("on left edge") << -1 << 0.0 << 0 << 0.0 << left << none << "left";
    // These two rows enclose the reach of an edge: 7.5 pixels off still grabs it, 8.5 pixels off
    // grabs nothing.
    QTest::newRow("7.5 px outside left") << -1 << -7.5 << 0 << 0.0 << left << none << "left";
    QTest::newRow("8.5 px outside left") << -1 << -8.5 << 0 << 0.0 << left << none << "none";
    QTest::newRow("right edge from inside") << 1 << -3.0 << 0 << 0.0 << left << none << "right";
    QTest::newRow("above top edge") << 0 << 0.0 << -1 << -3.0 << left << none << "top";
    QTest::newRow("below bottom edge") << 0 << 0.0 << 1 << 3.0 << left << none << "bottom";
    // At a corner two edges are in reach, and the left or right one wins over the top or bottom
    // one. The two rows after this show the same at other corners, from inside and from outside.
    QTest::newRow("top left corner") << -1 << 2.0 << -1 << 2.0 << left << none << "left";
    QTest::newRow("bottom right corner") << 1 << 3.0 << 1 << 3.0 << left << none << "right";
    QTest::newRow("top right corner, outside") << 1 << 5.0 << -1 << -5.0 << left << none << "right";
    // Nine pixels off on both axes is out of reach of both edges and outside the rectangle.
    QTest::newRow("beyond corner reach") << 1 << 9.0 << -1 << -9.0 << left << none << "none";
    QTest::newRow("right button") << 0 << 0.0 << 0 << 0.0 << int(Qt::RightButton) << none << "none";
    // While the toolbar pans or zooms, the left button belongs to it and the rectangle must stay,
    // even with the press right on an edge.
    QTest::newRow("pan mode") << 0 << 0.0 << 0 << 0.0 << left << int(Mode::pan) << "none";
    QTest::newRow("zoom mode") << -1 << 0.0 << 0 << 0.0 << left << int(Mode::zoom) << "none";
  }

  void hit_test_and_drag() {
    QFETCH(int, anchor_x);
    QFETCH(double, offset_x);
    QFETCH(int, anchor_y);
    QFETCH(double, offset_y);
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, grabbed);
    show_drawing();
    // toggle_mode would be wrong for rows without a mode, so it is called only when one is asked
    // for.
    if (Mode(mode) != Mode::none) panel_->toolbar->toggle_mode(Mode(mode));
    const QRectF box = rect_pixels();
    const auto pick = [](int anchor, double low, double high) {
      return anchor < 0 ? low : anchor > 0 ? high : (low + high) / 2;
    };
    const QPointF press(pick(anchor_x, box.left(), box.right()) + offset_x,
                        pick(anchor_y, box.top(), box.bottom()) + offset_y);
    const QPointF move(7, 5);
    // Starts as the unchanged box, which is what "none" expects. An edge follows the pointer along
    // its own axis only, so a left edge takes the 7 pixels across and ignores the 5 down.
    QRectF expected = box;
    if (grabbed == QLatin1String("inside")) expected.translate(move);
    if (grabbed == QLatin1String("left")) expected.setLeft(box.left() + move.x());
    if (grabbed == QLatin1String("right")) expected.setRight(box.right() + move.x());
    if (grabbed == QLatin1String("top")) expected.setTop(box.top() + move.y());
    if (grabbed == QLatin1String("bottom")) expected.setBottom(box.bottom() + move.y());
    // Worked out before the drag, because panning or zooming changes what a pixel stands for in
    // drawing units.
    const RectBounds expected_bounds = data_of(expected);

    drag(Qt::MouseButton(button), press, press + move);

    QVERIFY2(near(*panel_->get_rect_bounds(), expected_bounds),
             qPrintable(dump(panel_->get_rect_bounds()) + QStringLiteral(" != ") +
                        dump(expected_bounds)));
    const bool changed = grabbed != QLatin1String("none");
    // Three moves make one notice, since a drag is announced once and not at every step. The state
    // is filled at the same time and stays empty when nothing was grabbed.
    QCOMPARE(rect_changes_, changed ? 1 : 0);
    QCOMPARE(state_->rect_bounds.has_value(), changed);
    if (changed) QVERIFY(near(*state_->rect_bounds, expected_bounds));
  }

  // An edge dragged past the opposite edge stops at the last positive size;
  // the opposite edge never moves, and the whole drag repaints once.
  void edge_stops_before_the_opposite_edge() {
    show_drawing();
    const QRectF box = rect_pixels();
    const RectBounds before = *panel_->get_rect_bounds();
    PaintCounter counter;
    ax()->installEventFilter(&counter);
    // Paints still waiting from showing the drawing are worked off before the count starts at
    // zero.
    QCoreApplication::processEvents();
    counter.paints = 0;

    const QPointF left_edge(box.left(), box.center().y());
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, left_edge, Qt::LeftButton);
    // Ten pixels short of the right edge: the last position that leaves a positive width.
    const QPointF last_kept(box.right() - 10, box.center().y());
    mouse(QEvent::MouseMove, Qt::NoButton, last_kept, Qt::LeftButton);
    // Exactly on the right edge the width would be zero, and further on negative. These three
    // moves are ignored, so the left edge stays at last_kept.
    for (double beyond : {0.0, 30.0, 80.0}) {
      mouse(QEvent::MouseMove, Qt::NoButton, QPointF(box.right() + beyond, box.center().y()),
            Qt::LeftButton);
    }
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(box.right() + 80, 0));
    QCoreApplication::processEvents();

    const RectBounds after = *panel_->get_rect_bounds();
    QCOMPARE(after.x_max, before.x_max);
    QVERIFY(std::abs(after.x_min - ax()->to_data(last_kept).x()) < SAME);
    QCOMPARE(after.y_min, before.y_min);
    QCOMPARE(after.y_max, before.y_max);
    QCOMPARE(rect_changes_, 1);
    // Four moves were sent without turning the event loop in between, so their repaint requests
    // merge into one paint.
    QCOMPARE(counter.paints, 1);

    // The bottom edge dragged up past the top, the same way.
    const QRectF narrowed = rect_pixels();
    // With a single step there is no valid position on the way, so the bottom edge keeps its old
    // place; the finished drag still gives a notice.
    drag(Qt::LeftButton, QPointF(narrowed.center().x(), narrowed.bottom()),
         QPointF(narrowed.center().x(), narrowed.top() - 40), 1);
    QCOMPARE(panel_->get_rect_bounds()->y_max, before.y_max);
    QCOMPARE(panel_->get_rect_bounds()->y_min, before.y_min);
    QCOMPARE(rect_changes_, 2);
  }

  void wheel_zooms_about_the_pointer() {
    show_drawing(false);
    // Off the middle on purpose, so that a zoom about the centre of the view would move the point
    // under the pointer and fail.
    const QPointF pointer(ax()->width() * 0.3, ax()->height() * 0.6);
    const QPointF under = ax()->to_data(pointer);
    const RectBounds start = ax()->view();

    for (int i = 0; i < 3; ++i) wheel(ax(), pointer, 120);
    const RectBounds zoomed = ax()->view();
    // Each notch divides the visible width by 1.2, so three of them divide it by 1.728, and
    // multiplying that back must give the width at the start.
    QVERIFY(std::abs((zoomed.x_max - zoomed.x_min) * std::pow(1.2, 3) -
                     (start.x_max - start.x_min)) < SAME);
    const QPointF still = ax()->to_data(pointer);
    QVERIFY(std::abs(still.x() - under.x()) < SAME && std::abs(still.y() - under.y()) < SAME);

    for (int i = 0; i < 3; ++i) wheel(ax(), pointer, -120);
    QVERIFY2(near(ax()->view(), start), qPrintable(dump(ax()->view()) + dump(start)));

    // Over the toolbar or the figure's border nothing zooms.
    wheel(panel_->toolbar, QPointF(5, 5), 120);
    wheel(panel_->fig, QPointF(1, 1), 120);
    QVERIFY(near(ax()->view(), start));
  }

  void middle_button_pans() {
    show_drawing();
    const QPointF a(200, 200), b(260, 150);
    // The drawing point under the pointer at the press has to be under it again at b, 60 pixels
    // further right and 50 higher up.
    const QPointF grabbed = ax()->to_data(a);
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton, a, Qt::MiddleButton);
    mouse(QEvent::MouseMove, Qt::NoButton, (a + b) / 2, Qt::MiddleButton);
    mouse(QEvent::MouseMove, Qt::NoButton, b, Qt::MiddleButton);
    const QPointF now = ax()->to_data(b);
    QVERIFY(std::abs(now.x() - grabbed.x()) < SAME && std::abs(now.y() - grabbed.y()) < SAME);
    const RectBounds panned = ax()->view();

    // A position outside the plot leaves the view as it was, though the button is still held.
    mouse(QEvent::MouseMove, Qt::NoButton, QPointF(-20, 30), Qt::MiddleButton);
    QVERIFY(near(ax()->view(), panned));
    mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, QPointF(-20, 30));
    // The button is up again, so a plain move must no longer drag the drawing.
    mouse(QEvent::MouseMove, Qt::NoButton, QPointF(100, 100));
    QVERIFY(near(ax()->view(), panned));
    QVERIFY(near(*panel_->get_rect_bounds(), {100, 100, 300, 200}));
    QCOMPARE(rect_changes_, 0);
  }

  void rubber_band_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    // Three directions over the same pixels, (120, 100) to (300, 260), so one expected rectangle
    // serves them all.
    QTest::newRow("upper left to lower right") << QPointF(120, 100) << QPointF(300, 260);
    QTest::newRow("lower right to upper left") << QPointF(300, 260) << QPointF(120, 100);
    QTest::newRow("lower left to upper right") << QPointF(120, 260) << QPointF(300, 100);
  }

  void rubber_band() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    show_drawing();
    // Zoom mode is on beforehand to show that a range selection ends it; otherwise the next left
    // drag would zoom instead of drawing the band.
    panel_->toolbar->toggle_mode(Mode::zoom);
    panel_->start_range_select();
    QCOMPARE(panel_->toolbar->mode(), Mode::none);
    QVERIFY(!panel_->toolbar->action_zoom->isChecked());
    QVERIFY(!panel_->get_rect_bounds());
    QVERIFY(panel_->range_select_active());

    // Other buttons and a band without width leave the selection pending.
    drag(Qt::RightButton, from, to);
    drag(Qt::LeftButton, from, QPointF(from.x(), to.y()));
    QVERIFY(panel_->range_select_active());
    QVERIFY(!panel_->get_rect_bounds());

    drag(Qt::LeftButton, from, to);
    // Lower left and upper right corner in pixels become the minima and the maxima, whichever
    // corner the drag began at.
    const QPointF a = ax()->to_data(QPointF(120, 260)), b = ax()->to_data(QPointF(300, 100));
    const RectBounds expected{a.x(), a.y(), b.x(), b.y()};
    QVERIFY2(near(*panel_->get_rect_bounds(), expected),
             qPrintable(dump(panel_->get_rect_bounds())));
    QVERIFY(near(*state_->rect_bounds, expected));
    QVERIFY(!panel_->range_select_active());
    QCOMPARE(ranges_selected_, 1);

    // The band is gone: the next left drag inside moves the new rectangle.
    drag(Qt::LeftButton, QPointF(200, 180), QPointF(210, 180));
    QCOMPARE(ranges_selected_, 1);
    // This one notice comes from the move. Drawing the band is reported through on_range_selected
    // and does not count as a change of the rectangle.
    QCOMPARE(rect_changes_, 1);
  }

  // The fitted view leaves room to grab every edge of a rectangle that
  // reaches beyond the drawing; on a large sheet a small one is zoomed to,
  // and ホーム gives back the whole drawing with it.
  void the_rectangle_can_be_grabbed_and_found() {
    show_drawing(false);
    // Reaches 60 units past the right end of the drawing and 30 above its top, so a view fitted to
    // the texts alone would cut it off.
    panel_->show_bom_rect({300, 200, 460, 330});
    const QRectF box = rect_pixels();
    // Room equal to the selector's own grabbing distance is asked for on all four sides, so an
    // edge can be caught from outside too.
    const double room = BomRectSelector::EDGE_TOL;
    QVERIFY2(box.left() >= room && box.top() >= room && box.right() <= ax()->width() - room &&
                 box.bottom() <= ax()->height() - room,
             qPrintable(dump(data_of(box))));
    // The view fitted to drawing and rectangle together becomes the home view, so there is nothing
    // to go back to.
    QVERIFY(!panel_->toolbar->action_home->isEnabled());

    texts_ = {text_at(0, 0, 10), text_at(100000, 80000, 10)};
    panel_->render_texts(texts_);
    const RectBounds whole = ax()->view();
    // 200 units wide on a sheet of 100000, a fifth of one percent: about a pixel on screen unless
    // the view zooms to it.
    panel_->show_bom_rect({50, 50, 250, 90});
    // A quarter of the view on its longer side, all of it in sight.
    const QRectF found = rect_pixels();
    // One pixel is allowed for rounding.
    QVERIFY2(found.width() >= ax()->width() / 4.0 - 1, qPrintable(dump(ax()->view())));
    QVERIFY(QRectF(ax()->rect()).contains(found));
    panel_->toolbar->action_home->trigger();
    const RectBounds home = ax()->view();
    // Home must hold the whole sheet without growing much: less than 1.2 times the width of the
    // view before the rectangle was shown.
    QVERIFY2(home.x_min <= 0 && home.y_min <= 0 && home.x_max >= 100000 && home.y_max >= 80000 &&
                 home.x_max - home.x_min < 1.2 * (whole.x_max - whole.x_min),
             qPrintable(dump(home)));
  }

  void render_texts_ends_a_pending_range_selection() {
    show_drawing();
    panel_->start_range_select();
    panel_->render_texts(texts_);
    QVERIFY(!panel_->range_select_active());
    // Had the selection survived rendering, this drag would have drawn a new rectangle and filled
    // the state.
    drag(Qt::LeftButton, QPointF(100, 100), QPointF(200, 200));
    QVERIFY(!panel_->get_rect_bounds());
    QVERIFY(!state_->rect_bounds);
  }

  void toolbar_items() {
    QStringList items, tips;
    for (QAction* action : panel_->toolbar->actions()) {
      // Separators become "|" in the list of items and are left out of the tool tips, hence eight
      // items and six tips.
      items.append(action->isSeparator() ? QStringLiteral("|") : action->text());
      if (!action->isSeparator()) tips.append(action->toolTip());
    }
    QCOMPARE(items, QStringList({"ホーム", "戻る", "進む", "|", "移動", "拡大", "|", "保存"}));
    QCOMPARE(tips, QStringList({"初期表示に戻す", "前の表示に戻る", "次の表示に進む",
                                "左クリックで移動、右クリックでズーム", "矩形で拡大範囲を指定",
                                "図面画像を保存"}));
  }

  // Only the toolbar's own pan and zoom enter the view history; ホーム gives
  // the whole drawing back after any change of view.
  void view_history() {
    show_drawing();
    JpNavigationToolbar& toolbar = *panel_->toolbar;
    const RectBounds fitted = ax()->view();
    QVERIFY(!toolbar.action_home->isEnabled());
    // The wheel makes ホーム available although its view does not enter the history.
    wheel(ax(), QPointF(200, 200), 120);
    QVERIFY(toolbar.action_home->isEnabled());
    toolbar.action_home->trigger();
    QVERIFY(near(ax()->view(), fitted));
    QVERIFY(!toolbar.action_home->isEnabled());
    drag(Qt::MiddleButton, QPointF(200, 200), QPointF(150, 230));
    QVERIFY(toolbar.action_home->isEnabled());
    toolbar.action_home->trigger();
    QVERIFY(near(ax()->view(), fitted));

    wheel(ax(), QPointF(200, 200), 120);
    const RectBounds wheeled = ax()->view();
    toolbar.action_pan->trigger();
    QCOMPARE(toolbar.mode(), Mode::pan);
    drag(Qt::LeftButton, QPointF(200, 200), QPointF(150, 230));
    const RectBounds panned = ax()->view();
    QVERIFY(!near(panned, wheeled));
    QVERIFY(near(*panel_->get_rect_bounds(), {100, 100, 300, 200}));
    // Back leads to the view the pan started from, including the wheel step before it, and not to
    // the fitted view.
    toolbar.back();
    QVERIFY(near(ax()->view(), wheeled));
    toolbar.forward();
    QVERIFY(near(ax()->view(), panned));

    toolbar.action_zoom->trigger();
    QCOMPARE(toolbar.mode(), Mode::zoom);
    QVERIFY(!toolbar.action_pan->isChecked());
    const QRectF dragged(QPointF(100, 120), QPointF(220, 200));
    // Taken before the drag, since the zoom changes the mapping from pixels to drawing units.
    const RectBounds asked = data_of(dragged);
    drag(Qt::LeftButton, dragged.topLeft(), dragged.bottomRight());
    const RectBounds zoomed = ax()->view();
    // The dragged range is shown whole, filling one axis.
    QVERIFY(zoomed.x_min <= asked.x_min + SAME && zoomed.x_max >= asked.x_max - SAME);
    QVERIFY(zoomed.y_min <= asked.y_min + SAME && zoomed.y_max >= asked.y_max - SAME);
    // Both axes share one scale and the dragged box seldom has the plot's proportions, so one axis
    // matches the range exactly and the other shows more.
    QVERIFY(std::abs(zoomed.x_max - zoomed.x_min - (asked.x_max - asked.x_min)) < SAME ||
            std::abs(zoomed.y_max - zoomed.y_min - (asked.y_max - asked.y_min)) < SAME);

    // The wheel step comes after the zoom and is not recorded: back goes to the panned view, and
    // forward returns to the zoomed view as the drag left it.
    wheel(ax(), QPointF(50, 50), -120);
    toolbar.back();
    QVERIFY(near(ax()->view(), panned));
    toolbar.forward();
    QVERIFY(near(ax()->view(), zoomed));
    QVERIFY(!toolbar.action_forward->isEnabled());
    toolbar.home();
    QVERIFY(near(ax()->view(), fitted));
    // home() also empties the history, so back is not offered afterwards.
    QVERIFY(!toolbar.action_back->isEnabled());

    wheel(ax(), QPointF(50, 50), -120);
    // Rendering fits the view anew and makes it the home view, whatever the wheel did before.
    panel_->render_texts(texts_);
    QVERIFY(near(ax()->view(), fitted));
    QVERIFY(!toolbar.action_home->isEnabled());
  }

  // Zooming and panning stop short of losing the drawing: far out, deep in,
  // or dragged off to one side, its middle stays in sight.
  void the_view_is_clamped() {
    show_drawing(false);
    const RectBounds home = ax()->home();
    const QPointF centre = ax()->to_pixel({200, 150});
    // Sixty notches would widen the view about 56000 times, far past the limit of 100 times the
    // home width, so the limit is surely reached.
    for (int i = 0; i < 60; ++i) wheel(ax(), centre, -120);
    RectBounds view = ax()->view();
    QVERIFY(view.x_max - view.x_min <= 100.0 * (home.x_max - home.x_min) * (1 + SAME));
    // From the widest view down to a millionth of the home height is a factor of 1e8. Two hundred
    // notches at 1.2 each go well beyond that and run into the lower limit.
    for (int i = 0; i < 200; ++i) wheel(ax(), centre, 120);
    view = ax()->view();
    QVERIFY(view.y_max - view.y_min >= (home.y_max - home.y_min) * 1e-6 * (1 - SAME));
    QVERIFY(view.x_max > view.x_min);

    panel_->toolbar->home();
    // Each drag pulls the drawing 490 pixels to the left. The middle of the view may follow up to
    // the right end of the home view and no further.
    for (int i = 0; i < 20; ++i) drag(Qt::MiddleButton, QPointF(500, 300), QPointF(10, 300), 1);
    view = ax()->view();
    QVERIFY2((view.x_min + view.x_max) / 2 <= home.x_max + SAME, qPrintable(dump(view)));
  }

  void save_figure_as_image() {
    show_drawing();
    JpNavigationToolbar& toolbar = *panel_->toolbar;
    QString asked_path = dir_->filePath(QStringLiteral("view"));
    QStringList failures;
    // Replaces the file dialog. The path is captured by reference, so assigning asked_path below
    // changes the answer for the second save.
    toolbar.choose_image_path = [&](QWidget*) { return asked_path; };
    toolbar.report_save_failure = [&](QWidget*, const QString& path, const QString& reason) {
      failures.append(path);
      failures.append(reason);
    };

    toolbar.action_save->trigger();
    // The chosen path has no extension and .png is added to it. The picture has the size of the
    // whole figure, not of the plot area alone.
    const QImage saved(asked_path + QStringLiteral(".png"));
    QCOMPARE(saved.size(), panel_->fig->size());
    QVERIFY(failures.isEmpty());

    // The folder "missing" does not exist, so writing fails; two entries in `failures`, path and
    // reason, mean one report.
    asked_path = dir_->filePath(QStringLiteral("missing/view.png"));
    toolbar.action_save->trigger();
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures[0], asked_path);
    QCOMPARE(failures[1], QStringLiteral("フォルダが見つかりません"));
    // The first picture is the only file: the failed save left nothing behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({"view.png"}));
  }
};

QTEST_MAIN(DxfCanvasPanelTest)
#include "dxf_canvas_panel_test.moc"
