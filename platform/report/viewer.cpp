/*
 * Shows a paged report in a Qt widget: a toolbar, a group tree and one page drawn on grey. A load
 * is queued through the event loop; start() reads the data and shows the first page, then
 * continueLayout() lays out the rest in short slices until finishLoad() or fail() ends the busy
 * state. Mouse, keys and tree clicks end up in showPage(), pageClicked() or drillDown(), which
 * change the page and selection fields that the page widget reads when it paints. Signals carry a
 * useDefault flag with which a handler can replace the built-in action. Page numbers are 1-based
 * in showPage() and 0-based in page_, and positions on paper are in millimetres.
 */
#include "platform/report/viewer.h"

#include "platform/report/error.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QPointer>
#include <QAbstractButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace report {

namespace {
constexpr int kPageMargin = 12;  // pixels of grey around the page
}

// The page area: one page on grey, at the viewer's zoom.
class PageView : public QWidget {
public:
  explicit PageView(Viewer* viewer) : QWidget(viewer), viewer_(viewer) {
    setObjectName(QStringLiteral("pagina"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
  }
  // Pixels per millimetre at the current zoom. At 96 dpi, 100% gives 96 / 25.4 = 3.78 and 200%
  // gives 7.56. Painting, clicks and pagePoint() share this factor, so they must keep using it
  // together.
  double dotsPerMm() const { return logicalDpiX() / 25.4 * viewer_->zoom_ / 100.0; }
  QPointF origin() const { return QPointF(kPageMargin, kPageMargin); }
  // The widget's fixed size is the paper plus a margin on both sides, and the scroll area takes
  // its scroll range from it. It must run after a change of zoom or of page size. Without a
  // document the paper counts as 210 x 297 mm: at 96 dpi and 100% that is 793 + 24 by 1122 + 24
  // pixels.
  void relayout() {
    const auto& doc = viewer_->doc_;
    const QSizeF mm = doc ? doc->pageSize : QSizeF(210, 297);
    const double k = dotsPerMm();
    setFixedSize(int(mm.width() * k) + 2 * kPageMargin, int(mm.height() * k) + 2 * kPageMargin);
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& doc = viewer_->doc_;
    if (!doc) return;
    const double k = dotsPerMm();
    const QRectF paper(origin(), doc->pageSize * k);
    p.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
    p.fillRect(paper, Qt::white);
    renderPage(p, *doc, viewer_->page_, k, origin());
    // The selected field: a dotted frame that Enter (or a click) drills into.
    if (viewer_->selectedPage_ == viewer_->page_) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      // The selection is kept in millimetres, so it is scaled here like the page itself and stays
      // on its field when the zoom changes. A selectedPage_ of -1 equals no page and draws no
      // frame.
      const QRectF r = viewer_->selectedRect_;
      p.drawRect(QRectF(origin() + r.topLeft() * k, r.size() * k).adjusted(-1, -1, 1, 1));
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // The inverse of Viewer::pagePoint(): take off the margin, then divide by the scale. A click
    // on the grey margin gives millimetres outside the paper and is still passed on.
    const QPointF mm = (e->position() - origin()) / dotsPerMm();
    viewer_->pageClicked(e->position(), mm);
  }

private:
  Viewer* viewer_;
};

// Builds the toolbar, the splitter with tree and page area, the shortcuts and the connections.
// applyOptions() and relayout() come last because they use widgets made above them. The object
// names are how the tests find the widgets, so renaming one breaks those lookups.
Viewer::Viewer(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("bara"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto action = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
    QAction* a = toolbar_->addAction(style()->standardIcon(icon), text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  printAction_ = action("actTiparire", QStringLiteral("Tipareste"), QStyle::SP_FileIcon);
  exportAction_ = action("actExport", QStringLiteral("Exporta"), QStyle::SP_DialogSaveButton);
  refreshAction_ = action("actReimprospatare", QStringLiteral("Reimprospateaza"), QStyle::SP_BrowserReload);
  treeAction_ = action("actArbore", QStringLiteral("Arborele grupurilor"), QStyle::SP_FileDialogDetailedView);
  treeAction_->setCheckable(true);
  treeAction_->setChecked(true);
  toolbar_->addSeparator();
  firstAction_ = action("actPrima", QStringLiteral("Prima pagina"), QStyle::SP_MediaSkipBackward);
  prevAction_ = action("actAnterioara", QStringLiteral("Pagina anterioara"), QStyle::SP_MediaSeekBackward);
  nextAction_ = action("actUrmatoare", QStringLiteral("Pagina urmatoare"), QStyle::SP_MediaSeekForward);
  lastAction_ = action("actUltima", QStringLiteral("Ultima pagina"), QStyle::SP_MediaSkipForward);
  indicator_ = new QLabel(this);
  indicator_->setObjectName(QStringLiteral("lblPagina"));
  indicatorAction_ = toolbar_->addWidget(indicator_);
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("cmbZoom"));
  // The fits come first, then the percentages (data: the negative fits, or the percentage).
  zoomBox_->addItem(QStringLiteral("Latimea paginii"), -int(Fit::PageWidth));
  zoomBox_->addItem(QStringLiteral("Pagina intreaga"), -int(Fit::WholePage));
  // These percentages are repeated in the steps table of the zoom shortcuts below; change both
  // together.
  for (int z : {25, 50, 75, 100, 125, 150, 200, 300, 400}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
  zoomBox_->setCurrentIndex(zoomBox_->findData(100));
  zoomAction_ = toolbar_->addWidget(zoomBox_);
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("lblProgres"));
  progressAction_ = toolbar_->addWidget(progress_);
  box->addWidget(toolbar_);

  splitter_ = new QSplitter(this);
  tree_ = new QTreeWidget(splitter_);
  tree_->setObjectName(QStringLiteral("arbore"));
  tree_->setHeaderHidden(true);
  // The column takes the width of its contents instead of the pane's, so a long group name brings
  // a horizontal scroll bar rather than being cut.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  scroll_ = new QScrollArea(splitter_);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  view_ = new PageView(this);
  scroll_->setWidget(view_);
  // Puts the tree at index 0 and the page area at index 1. The stretch factor and the sizes below,
  // and fitGroupTree(), count on that order.
  splitter_->addWidget(tree_);
  splitter_->addWidget(scroll_);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({160, 600});
  box->addWidget(splitter_, 1);
  // Focus given to the viewer goes to the scroll area, where the event filter installed below sees
  // the keys.
  setFocusProxy(scroll_);
  // The keys move through the pages wherever the focus is in the page area.
  scroll_->installEventFilter(this);
  scroll_->viewport()->installEventFilter(this);
  view_->installEventFilter(this);

  // Keys of the toolbar's commands, named in their tooltips; they work wherever the focus is in the
  // viewer's window.
  auto keys = [](QAction* a, std::initializer_list<QKeySequence> seq) {
    a->setShortcuts(QList<QKeySequence>(seq));
    // shortcut() returns the first of the listed sequences, so the tooltip names that one.
    a->setToolTip(QStringLiteral("%1 (%2)").arg(a->text(), a->shortcut().toString(QKeySequence::NativeText)));
  };
  keys(printAction_, {QKeySequence(Qt::CTRL | Qt::Key_P)});
  keys(exportAction_, {QKeySequence(Qt::CTRL | Qt::Key_E)});
  keys(refreshAction_, {QKeySequence(Qt::Key_F5)});
  keys(firstAction_, {QKeySequence(Qt::CTRL | Qt::Key_Home)});
  keys(lastAction_, {QKeySequence(Qt::CTRL | Qt::Key_End)});
  auto* zoomIn = new QAction(QStringLiteral("Mareste"), this);
  zoomIn->setObjectName(QStringLiteral("actMareste"));
  zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  auto* zoomOut = new QAction(QStringLiteral("Micsoreaza"), this);
  zoomOut->setObjectName(QStringLiteral("actMicsoreaza"));
  zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  // These two have no toolbar button. A QAction's shortcut works only once the action belongs to a
  // widget, hence they are added to the viewer itself.
  addAction(zoomIn);
  addAction(zoomOut);
  auto step = [this](int direction) {
    // Must stay in ascending order: zooming in stops at the first larger step, zooming out keeps
    // the last smaller one. From a fitted 87% that gives 100 or 75. Past either end zoom_ stays as
    // it is, though setZoom() still ends a fit.
    static const int steps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
    int next = zoom_;
    if (direction > 0) {
      for (int z : steps)
        if (z > zoom_) { next = z; break; }
    } else {
      for (int z : steps)
        if (z < zoom_) next = z;
    }
    setZoom(next);
  };
  connect(zoomIn, &QAction::triggered, this, [step] { step(1); });
  connect(zoomOut, &QAction::triggered, this, [step] { step(-1); });
  zoomBox_->setToolTip(QStringLiteral("Marimea paginii (Ctrl++ mareste, Ctrl+- micsoreaza)"));

  connect(printAction_, &QAction::triggered, this, &Viewer::printClicked);
  connect(exportAction_, &QAction::triggered, this, &Viewer::exportClicked);
  connect(refreshAction_, &QAction::triggered, this, [this] { refresh(true); });
  connect(treeAction_, &QAction::toggled, this, [this](bool) { applyOptions(); });
  connect(firstAction_, &QAction::triggered, this, [this] { showPage(1); });
  connect(prevAction_, &QAction::triggered, this, &Viewer::showPreviousPage);
  connect(nextAction_, &QAction::triggered, this, &Viewer::showNextPage);
  connect(lastAction_, &QAction::triggered, this, [this] { showPage(pageCount()); });
  // activated comes from a choice by the user and not from setCurrentIndex(), so setZoom() and
  // setZoomFit() can move the list without calling themselves again.
  connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
    const int z = zoomBox_->itemData(i).toInt();
    // Negative data is a fit with its sign turned, which needs the fits' enum values to be above
    // zero.
    if (z < 0) setZoomFit(Fit(-z));
    else setZoom(z);
  });
  // The item holds the 0-based page of its group, and showPage() counts from 1.
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt() + 1); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, &Viewer::drillDown);
  // Enter on the group the arrows stand on drills into it as a double click does.
  tree_->installEventFilter(this);
  applyOptions();
  view_->relayout();
}

Viewer::~Viewer() = default;

// Nothing is loaded here. The document in view stays until a later load has its first page ready.
void Viewer::setReportSource(std::shared_ptr<Report> report) { report_ = std::move(report); }

void Viewer::viewReport() { load(true); }

void Viewer::refresh(bool readData) { load(readData); }

// Common to viewReport() and refresh(). It abandons a layout still under way and queues start(),
// so the caller returns before BusyStarted is emitted. The raised generation_ makes callbacks
// queued by earlier loads do nothing: of two loads in a row, only the second starts. doc_ is left
// alone, so the earlier report stays in view meanwhile.
void Viewer::load(bool readData) {
  const int generation = ++generation_;
  busy_ = true;
  errorState_.clear();
  errorOwn_ = false;
  // layout_ is built on *laying_, so it goes before the report does. finishLoad() and fail() keep
  // the same order.
  layout_.reset();
  laying_.reset();
  pending_.reset();
  // With the viewer as context object, the queued call is dropped if the viewer is destroyed
  // first.
  QTimer::singleShot(0, this, [this, generation, readData] {
    if (generation == generation_) start(generation, readData);
  });
}

// Reads the data and lays out just enough for a first page. Until doc_ is replaced after the try
// block, a failure leaves the earlier report, its page and its selection as they were.
void Viewer::start(int generation, bool readData) {
  emit BusyStarted(0);
  if (generation != generation_) return;  // a handler started another load
  try {
    if (!report_) throw Error(err::NoSuchMember, QStringLiteral("Vizualizatorul nu are un raport de afisat."));
    // A second owner keeps this report alive for the whole load, even if setReportSource() puts
    // another in report_ meanwhile.
    laying_ = report_;
    // Without this, readData() works from the rows already held, so refresh(false) lays out again
    // without running the loader.
    if (readData) laying_->discardSavedData();
    laying_->readData();
    layout_ = std::make_unique<Layout>(*laying_);
    pending_ = layout_->document();
    layout_->step(1);
  } catch (const ado::Error& e) {
    // Set before fail(), whose message box reads errorOwn_ and whose handlers may ask for the
    // state.
    errorState_ = e.SqlState;
    errorOwn_ = e.Refusal;
    fail(e.Number, e.Description);
    return;
  } catch (const std::exception& e) {
    errorState_.clear();
    errorOwn_ = false;
    // Exceptions of other kinds carry neither a number nor a server state; they are reported under
    // 440 with the state cleared.
    fail(440, QString::fromUtf8(e.what()));
    return;
  }
  // The first page shows now; the rest follows while the event loop keeps the window alive.
  doc_ = pending_;
  page_ = 0;
  // The old selection is a rectangle of the previous document and means nothing in the new one.
  selectedPage_ = -1;
  // A fit depends on the paper size, which may differ in the new report, so the zoom is worked out
  // again.
  if (fit_ != Fit::None) applyFit();
  else view_->relayout();
  // The old groups point to pages of the previous document. finishLoad() fills the tree again.
  tree_->clear();
  updateIndicator();
  emit FirstPageShown();
  if (layout_->finished()) finishLoad();
  else QTimer::singleShot(0, this, [this, generation] { continueLayout(generation); });
}

// Lays out for about 50 ms, then queues itself again so that clicks and repaints get their turn.
// The clock is read between steps, so a slice can overrun by one step. doc_ is the same document
// the layout is filling, so its page count grows from slice to slice.
void Viewer::continueLayout(int generation) {
  // Stops a callback of a load that has been replaced, or whose layout is gone.
  if (generation != generation_ || !layout_) return;
  QElapsedTimer t;
  t.start();
  try {
    while (!layout_->finished() && t.elapsed() < 50) layout_->step(20);
  } catch (const ado::Error& e) {
    errorState_ = e.SqlState;
    errorOwn_ = e.Refusal;
    fail(e.Number, e.Description);
    return;
  } catch (const std::exception& e) {
    errorState_.clear();
    errorOwn_ = false;
    fail(440, QString::fromUtf8(e.what()));
    return;
  }
  updateIndicator();
  if (layout_->finished()) finishLoad();
  else QTimer::singleShot(0, this, [this, generation] { continueLayout(generation); });
}

// The order matters. Dropping layout_ first lets updateIndicator() lose its "+" and showPage()
// reach the whole document. buildGroupTree() works out treeWidth_, applyOptions() shows the tree,
// and only then can fitGroupTree() size it, since it skips a hidden tree. busy_ falls before
// BusyEnded, so a handler can export at once.
void Viewer::finishLoad() {
  layout_.reset();
  laying_.reset();
  pending_.reset();
  buildGroupTree();
  applyOptions();
  fitGroupTree();
  updateIndicator();
  view_->update();
  busy_ = false;
  emit BusyEnded(0);
}

// Ends a load that failed. ReportError goes out before BusyEnded, and a handler that clears
// useDefault suppresses the message box. The caller sets errorState_ and errorOwn_ first; with
// errorOwn_ the box shows the text without its number.
void Viewer::fail(long number, const QString& text) {
  layout_.reset();
  laying_.reset();
  pending_.reset();
  bool useDefault = true;
  emit ReportError(text, number, useDefault);
  if (useDefault) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Raport"),
                                errorOwn_ ? text : QStringLiteral("%1 - %2").arg(number).arg(text), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so BusyEnded goes out while the message is still on screen. The box
    // deletes itself when closed.
    box->open();
  }
  updateIndicator();
  busy_ = false;
  emit BusyEnded(0);
}

// An id with no feature behind it is kept too and can be read back through option().
void Viewer::setOption(int id, bool on) {
  options_.insert(id, on);
  applyOptions();
}

bool Viewer::option(int id) const {
  static const QHash<int, bool> defaults = {{GroupTree, true},     {Toolbar, true},        {Navigation, true},
                                            {ZoomControl, true},   {RefreshButton, true},  {PageIndicator, true},
                                            {GroupTreeButton, true}, {PrintButton, true},  {DrillDown, true},
                                            {Progress, true},      {ExportButton, true}};
  // A value that was set wins, then the default above, then false for an unknown id: option(340)
  // is false until setOption(340, true).
  return options_.value(id, defaults.value(id, false));
}

// Brings the widgets in line with the options. It can be repeated freely, and runs again when the
// tree button is toggled and when a load ends.
void Viewer::applyOptions() {
  toolbar_->setVisible(option(Toolbar));
  printAction_->setVisible(option(PrintButton));
  exportAction_->setVisible(option(ExportButton));
  refreshAction_->setVisible(option(RefreshButton));
  treeAction_->setVisible(option(GroupTreeButton));
  for (QAction* a : {firstAction_, prevAction_, nextAction_, lastAction_}) a->setVisible(option(Navigation));
  indicatorAction_->setVisible(option(PageIndicator));
  zoomAction_->setVisible(option(ZoomControl));
  progressAction_->setVisible(option(Progress));
  const bool hasGroups = doc_ && !doc_->groups.isEmpty();
  // The tree needs its option, its pressed button and at least one group, so a report without
  // groups shows just the page.
  tree_->setVisible(option(GroupTree) && treeAction_->isChecked() && hasGroups);
}

// While pages are still being laid out the count is provisional: with three so far it reads
// "Pagina 1 din 3+", and the progress label names page 4. Without a document the indicator is
// empty.
void Viewer::updateIndicator() {
  const int n = pageCount();
  const bool laying = busy_ && layout_ && !layout_->finished();
  indicator_->setText(doc_ ? QStringLiteral("Pagina %1 din %2%3").arg(page_ + 1).arg(n).arg(laying ? QStringLiteral("+") : QString())
                           : QString());
  progress_->setText(laying ? QStringLiteral("Se pregateste pagina %1 ...").arg(n + 1) : QString());
}

// Turns the flat list of groups into a tree and measures the width it would like. The list must
// hold a parent before its children, since a child looks up the item already made for its parent;
// if there is none, the group becomes a top-level one.
void Viewer::buildGroupTree() {
  tree_->clear();
  if (!doc_) return;
  QVector<QTreeWidgetItem*> made(doc_->groups.size(), nullptr);
  for (int i = 0; i < doc_->groups.size(); ++i) {
    const GroupEntry& g = doc_->groups[i];
    QTreeWidgetItem* parent = g.parent >= 0 ? made.value(g.parent) : nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, g.text);
    item->setData(0, Qt::UserRole, g.page);
    made[i] = item;
  }
  // The groups' names whole: the pane as wide as the widest (up to a third of the viewer, once it
  // shows: fitGroupTree), a scroll bar beyond that, never a name cut short.
  int widest = 0;
  for (int i = 0; i < made.size(); ++i) {
    int depth = 1;
    for (QTreeWidgetItem* p = made[i]->parent(); p; p = p->parent()) ++depth;
    // Each level costs one indentation. With an indentation of 20, a name 100 pixels wide on the
    // second level needs 2 * 20 + 100 + 8 = 148.
    widest = qMax(widest, depth * tree_->indentation() + tree_->fontMetrics().horizontalAdvance(made[i]->text(0)) + 8);
  }
  // Room for the vertical scroll bar is included, so its appearance does not cover the names.
  treeWidth_ = widest + 2 * tree_->frameWidth() + tree_->verticalScrollBar()->sizeHint().width();
}

// Widens the tree pane to treeWidth_, but to no more than a third of the room. With 900 pixels, a
// wish of 200 is granted and one of 350 becomes 300. A pane already wide enough keeps its size.
void Viewer::fitGroupTree() {
  if (!tree_->isVisibleTo(this)) return;
  const QList<int> sizes = splitter_->sizes();
  const int total = qMax(sizes.value(0) + sizes.value(1), splitter_->width() - splitter_->handleWidth());
  if (total <= 0 || treeWidth_ <= sizes.value(0)) return;
  const int pane = qMin(treeWidth_, total / 3);
  splitter_->setSizes({pane, total - pane});
}

int Viewer::pageCount() const { return doc_ ? doc_->pageCount() : 0; }

void Viewer::showPage(int number) {
  if (!doc_) return;
  // During a layout only finished pages can be shown, as the one being filled would appear half
  // empty.
  const int available = layout_ ? layout_->completePages() : doc_->pageCount();
  // Out-of-range numbers are clamped: with three pages available, asking for 12 gives page_ 2 and
  // asking for 0 gives page_ 0.
  page_ = qBound(0, number - 1, qMax(0, available - 1));
  updateIndicator();
  view_->update();
}

// page_ counts from 0 and showPage() from 1. On the third page page_ is 2, so the next is number 4
// and the previous number 2; showPage() clamps at both ends.
void Viewer::showNextPage() { showPage(page_ + 2); }
void Viewer::showPreviousPage() { showPage(page_); }

// A fixed percentage ends a fit, so resizing the window no longer changes the zoom. Values are
// held between 10 and 800.
void Viewer::setZoom(int percent) {
  fit_ = Fit::None;
  zoom_ = qBound(10, percent, 800);
  const int i = zoomBox_->findData(zoom_);
  if (i >= 0) zoomBox_->setCurrentIndex(i);
  view_->relayout();
}

void Viewer::setZoomFit(Fit fit) {
  if (fit == Fit::None) return setZoom(zoom_);
  fit_ = fit;
  zoomBox_->setCurrentIndex(zoomBox_->findData(-int(fit)));
  applyFit();
}

// Works out zoom_ from the room in the scroll area. It runs when a fit is chosen, when a report
// arrives and when the viewport is resized.
void Viewer::applyFit() {
  if (fit_ == Fit::None) return;
  const QSizeF mm = doc_ ? doc_->pageSize : QSizeF(210, 297);
  const double dotsPerMm = view_->logicalDpiX() / 25.4;
  // Leaves out both grey margins and 4 spare pixels, so the page widget stays a little smaller
  // than the viewport.
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPageMargin + 4, 2 * kPageMargin + 4);
  double scale = room.width() / (mm.width() * dotsPerMm);
  if (fit_ == Fit::WholePage) scale = qMin(scale, room.height() / (mm.height() * dotsPerMm));
  // Cutting off the fraction keeps the page inside the room. An A5 page, 148 mm wide, takes 559
  // pixels at 96 dpi; in a viewport 700 wide there is room for 672, a scale of 1.201, so the zoom
  // becomes 120.
  zoom_ = qBound(10, int(scale * 100), 800);
  view_->relayout();
}

// PageDown/PageUp and the up and down arrows scroll a page taller than the window and then go on to
// the next (previous) page; the left and right arrows turn the page; Home and End (with or without
// Ctrl) go to the first and the last page.
bool Viewer::pageKey(int key, Qt::KeyboardModifiers modifiers) {
  if (!doc_) return false;
  QScrollBar* bar = scroll_->verticalScrollBar();
  const bool ctrl = modifiers & Qt::ControlModifier;
  auto turn = [&](int number, bool toTop) {
    // At the first or last page nothing moves, but the key still counts as handled.
    if (number < 1 || number > pageCount() || number == currentPage()) return;
    showPage(number);
    bar->setValue(toTop ? bar->minimum() : bar->maximum());
  };
  Q_UNUSED(ctrl);
  switch (key) {
  case Qt::Key_Home:
    turn(1, true);
    // turn() does nothing when page 1 is already in view, so the scroll to the top is done here as
    // well.
    bar->setValue(bar->minimum());
    return true;
  case Qt::Key_End:
    turn(pageCount(), true);
    return true;
  case Qt::Key_Right:
    turn(currentPage() + 1, true);
    return true;
  case Qt::Key_Left:
    turn(currentPage() - 1, true);
    return true;
  case Qt::Key_PageDown:
  case Qt::Key_Down:
    // A page that fits has a maximum of 0, so the key turns the page at once. Otherwise it scrolls
    // first, and the scroll bar clamps the last step to the bottom, so the end of the page is seen
    // before the next press turns it.
    if (bar->value() < bar->maximum()) {
      bar->setValue(bar->value() + (key == Qt::Key_PageDown ? bar->pageStep() : bar->singleStep()));
      return true;
    }
    turn(currentPage() + 1, true);
    return true;
  case Qt::Key_PageUp:
  case Qt::Key_Up:
    if (bar->value() > bar->minimum()) {
      bar->setValue(bar->value() - (key == Qt::Key_PageUp ? bar->pageStep() : bar->singleStep()));
      return true;
    }
    // Going back lands at the bottom of the previous page, where reading upwards continues.
    turn(currentPage() - 1, false);
    return true;
  default:
    return false;
  }
}

// Reports the group as its path of names, outermost first, with the path's length as the level: a
// group inside another has level 2. Unless a handler clears useDefault, the group's first page is
// shown.
void Viewer::drillDown(QTreeWidgetItem* item) {
  if (!item || !option(DrillDown)) return;
  QStringList path;
  for (QTreeWidgetItem* i = item; i; i = i->parent()) path.prepend(i->text(0));
  bool useDefault = true;
  emit DrillDownRequested(path, int(path.size()), useDefault);
  if (useDefault) showPage(item->data(0, Qt::UserRole).toInt() + 1);
}

bool Viewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_) {
    // The tree keeps its own keys (arrows, Home/End through the groups); Enter drills, Esc goes back.
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && tree_->currentItem()) {
        drillDown(tree_->currentItem());
        return true;
      }
      if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
        emit EscapePressed();
        return true;
      }
    }
    // Returning here keeps the tree's other keys away from the page handling below, so Home moves
    // through the groups and not through the pages.
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
      emit EscapePressed();
      return true;
    }
    // Must come before pageKey(), which ignores modifiers and would take Ctrl+Down as a plain
    // Down.
    if (fieldKey(k->key(), k->modifiers())) return true;
    if (pageKey(k->key(), k->modifiers())) return true;
  } else if (event->type() == QEvent::Resize && watched == scroll_->viewport()) {
    // Keeps the page fitted as the window or the splitter changes the room; with a fixed
    // percentage it does nothing.
    applyFit();
  }
  return QWidget::eventFilter(watched, event);
}

// Ctrl+Down and Ctrl+Up select the next (previous) field of the report in reading order, turning
// the page at its ends; Enter on the selected field drills into it as a click on it does.
bool Viewer::fieldKey(int key, Qt::KeyboardModifiers modifiers) {
  if (!doc_ || page_ >= doc_->pageCount()) return false;
  // The Enter key of the numeric pad arrives with KeypadModifier, so that one modifier is allowed.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & ~Qt::KeypadModifier)) {
    // A selection on another page is not in view, so Enter does not act on it.
    if (selectedPage_ != page_) return false;
    const QPointF mm = selectedRect_.center();
    pageClicked(pagePoint(mm), mm);
    return true;
  }
  if (modifiers != Qt::ControlModifier || (key != Qt::Key_Down && key != Qt::Key_Up)) return false;
  const int step = key == Qt::Key_Down ? 1 : -1;
  auto fields = [this](int page) {
    QVector<QRectF> out;
    for (const Item& item : doc_->pages[page].items)
      if (item.isField() && !item.isHidden() && !item.rect.isEmpty()) out << item.rect;
    std::stable_sort(out.begin(), out.end(), [](const QRectF& a, const QRectF& b) {
      if (qAbs(a.top() - b.top()) > 0.5) return a.top() < b.top();
      return a.left() < b.left();
    });
    return out;
  };
  QVector<QRectF> here = fields(page_);
  // The selected field is found again by its rectangle. With none on this page, Ctrl+Down starts
  // at the first field and Ctrl+Up at the last.
  int at = selectedPage_ == page_ ? int(here.indexOf(selectedRect_)) : -1;
  int next = at < 0 ? (step > 0 ? 0 : int(here.size()) - 1) : at + step;
  int page = page_;
  // Also passes over pages without fields: there next is 0 with a size of 0, or -1, so the loop
  // goes on to the following page.
  while (next < 0 || next >= here.size()) {
    page += step;
    if (page < 0 || page >= pageCount()) return true;  // no field further on: the selection stays
    here = fields(page);
    next = step > 0 ? 0 : int(here.size()) - 1;
  }
  if (page != page_) showPage(page + 1);
  selectedPage_ = page;
  selectedRect_ = here[next];
  const QPoint centre = pagePoint(selectedRect_.center());
  // Scrolls just far enough to bring the field into view, with a vertical margin that grows with
  // the field's height at this zoom.
  scroll_->ensureVisible(centre.x(), centre.y(), 50, int(selectedRect_.height() * view_->dotsPerMm()) + 20);
  view_->update();
  return true;
}

QWidget* Viewer::pageWidget() const { return view_; }

// Millimetres on the page to a pixel of the page widget; mousePressEvent() goes the other way.
QPoint Viewer::pagePoint(QPointF mm) const { return (view_->origin() + mm * view_->dotsPerMm()).toPoint(); }

// Writes the document in view without a dialog, the format chosen from the path. While a load runs
// it throws, since doc_ may still lack pages.
void Viewer::exportTo(const QString& path) {
  if (!doc_ || busy_) throw Error(err::ExportFailed, QStringLiteral("Nu exista un raport afisat de exportat."));
  exportDocument(*doc_, path, format::forPath(path));
}

void Viewer::printClicked() {
  bool useDefault = true;
  emit PrintButtonClicked(useDefault);
  // The event goes out even during a load, but the built-in printing waits for a report and for
  // the load to end.
  if (!useDefault || !report_ || busy_) return;
  try {
    report_->printOut(true, 1, true, 0, 0, this);
  } catch (const ado::Error& e) {
    bool show = true;
    emit ReportError(e.Description, e.Number, show);
    if (show) QMessageBox::warning(this, QStringLiteral("Raport"), QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description));
  }
}

// Tells the user where the export went; an empty path brings no message.
void Viewer::showExported(const QString& path) {
  if (path.isEmpty()) return;
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Raport"),
                              QStringLiteral("Exportat: %1").arg(QDir::toNativeSeparators(path)), QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("msgExportat"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
  // The message takes the keyboard, also once the export's dialog has given it back to the window it closed over:
  // Return closes it, and the viewer's keys come after it.
  const auto take = [box = QPointer<QMessageBox>(box)] {
    // The box deletes itself on closing, perhaps before the queued call runs. QPointer then reads
    // as null.
    if (!box || !box->isVisible()) return;
    box->raise();
    box->activateWindow();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->setFocus();
  };
  take();
  QTimer::singleShot(0, box, take);
}

void Viewer::exportClicked() {
  bool useDefault = true;
  emit ExportButtonClicked(useDefault);
  if (!useDefault || !report_ || busy_) return;
  try {
    // Exports through the report and its options dialog, unlike exportTo(), which writes the
    // document in view directly.
    showExported(report_->exportReport(true, this));
  } catch (const ado::Error& e) {
    bool show = true;
    emit ReportError(e.Description, e.Number, show);
    if (show) QMessageBox::warning(this, QStringLiteral("Raport"), QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description));
  }
}

// Common end of a mouse click and of Enter on the selected field. A click on an empty spot leaves
// the selection alone but still emits FieldClicked, with an empty info.
void Viewer::pageClicked(QPointF pixel, QPointF mm) {
  if (!doc_) return;
  const ClickInfo info = doc_->hitTest(page_, mm);
  if (info.hit > 0) {
    // The clicked field becomes the selected one.
    for (const Item& item : doc_->pages[page_].items)
      if (item.isField() && !item.isHidden() && item.rect.contains(mm)) {
        // The first visible field in the page's item order that contains the point is taken, so
        // that Enter and Ctrl+Down go on from the clicked field.
        selectedPage_ = page_;
        selectedRect_ = item.rect;
        view_->update();
        break;
      }
  }
  bool useDefault = true;
  emit FieldClicked(pixel.x(), pixel.y(), info, useDefault);
}

}  // namespace report
