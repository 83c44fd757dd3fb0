/*
 * Puts the report designer together around a single Model that the drawing surface and the
 * property grid share, and turns toolbar clicks into edits of that model. Section and group
 * commands hand a lambda over the definition to the model's change() under a caption, then move
 * the current section to match the result. Toolbar commands pass through run(), which shows an
 * ado::Error to the user; callers of open() or save() get the exception themselves. Opening,
 * creating and clearing replace the whole definition through the model's reset(). The path and the
 * has-report flag are kept here beside the model and decide whether saving asks for a name or does
 * nothing.
 */
#include "platform/report/designer/designer.h"

#include "platform/forms/error.h"
#include "platform/forms/misc.h"
#include "platform/report/designer/canvas.h"
#include "platform/report/designer/model.h"
#include "platform/report/designer/properties.h"
#include "platform/report/designer/writer.h"
#include "platform/report/error.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace report::designer {

namespace {


// For the other kinds the group number of a section is not a level, so code that renumbers or
// deletes levels must ask this first.
bool grouped(const SectionDef& s) { return s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter; }

// Takes the lowest free number, ignoring case: with Section1 and Section3 present the answer is
// Section2. The name is not reserved, so a caller needing two names must insert the first section
// before asking for the second.
QString freeSectionName(const Definition& d) {
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("Section%1").arg(n);
    bool used = false;
    for (const SectionDef& s : d.sections) used = used || s.name.compare(name, Qt::CaseInsensitive) == 0;
    if (!used) return name;
  }
}

// Renumbers group levels everywhere they are named: sections, summaries, charts.
void renumberGroups(Definition& d, const std::function<int(int)>& to) {
  // Each stored level is mapped once, from its old value, so `to` must describe the whole
  // renumbering. Swapping levels 1 and 2 in two passes would merge them.
  for (SectionDef& s : d.sections) {
    if (grouped(s)) s.group = to(s.group);
    for (ObjectDef& o : s.objects) {
      // A summary scope of 0 or less names no group level and stays as it is.
      if (o.kind == ObjectKind::Field && o.source == FieldSource::Summary && o.scope > 0) o.scope = to(o.scope);
      if (o.kind == ObjectKind::Chart) o.chart.group = to(o.chart.group);
    }
  }
}

// Group headers print outermost first, footers innermost first: puts them in that order in the
// places they hold.
void orderGroupSections(Definition& d) {
  // Headers and footers are sorted separately and written back into the indexes they came from, so
  // details and page sections between them stay put. Headers of levels 2, 1 at indexes 1 and 2
  // become 1, 2 at the same indexes.
  for (SectionKind kind : {SectionKind::GroupHeader, SectionKind::GroupFooter}) {
    QVector<int> places;
    QVector<SectionDef> sections;
    for (int i = 0; i < d.sections.size(); ++i)
      if (d.sections[i].kind == kind) places << i, sections << d.sections[i];
    // A level may have several headers or footers; the stable sort keeps their order among
    // themselves.
    std::stable_sort(sections.begin(), sections.end(), [kind](const SectionDef& a, const SectionDef& b) {
      return kind == SectionKind::GroupHeader ? a.group < b.group : a.group > b.group;
    });
    for (int i = 0; i < places.size(); ++i) d.sections[places[i]] = sections[i];
  }
}

}  // namespace

Designer::Designer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("designer"));
  // The system's own colours, whatever the window around it has (the editor's window is black).
  QPalette own;
  const QPalette system = QApplication::palette();
  // Qt lets a widget inherit from its parent the roles its palette does not set explicitly, so
  // each one is set here.
  for (int g = 0; g < QPalette::NColorGroups; ++g)
    for (int r = 0; r < QPalette::NColorRoles; ++r)
      own.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), system.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
  setPalette(own);
  // Without this a plain child widget paints no background and the parent's would show through.
  setAutoFillBackground(true);
  // The order matters: build() hands the model to its widgets and connects to it, and clear()
  // needs the actions that build() registers.
  model_ = new Model(this);
  build();
  clear();
  // The stack signals both entering and leaving the clean state, so undoing back to the saved
  // point is announced too.
  connect(model_->undoStack(), &QUndoStack::cleanChanged, this, &Designer::stateChanged);
}

Designer::~Designer() = default;

void Designer::build() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  v->addWidget(toolbar_);
  auto* h = new QHBoxLayout;
  h->setSpacing(0);
  v->addLayout(h, 1);
  toolbox_ = new QToolBar(this);
  toolbox_->setObjectName(QStringLiteral("toolbox"));
  toolbox_->setOrientation(Qt::Vertical);
  toolbox_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  h->addWidget(toolbox_);
  auto* split = new QSplitter(this);
  h->addWidget(split, 1);
  auto* scroll = new QScrollArea(split);
  scroll->setObjectName(QStringLiteral("surface"));
  // The scroll area is not set to resize its widget, so the canvas keeps its own size and scrolls
  // when it outgrows the view.
  canvas_ = new Canvas(model_, scroll);
  scroll->setWidget(canvas_);
  scroll->setBackgroundRole(QPalette::Dark);
  properties_ = new PropertyGrid(model_, split);
  properties_->setMinimumWidth(260);
  split->addWidget(scroll);
  split->addWidget(properties_);
  // Index 0 is the surface: it takes the extra width when the window grows.
  split->setStretchFactor(0, 1);

  // Registers the action under its object name in actions_, the table through which
  // setDefinition() and clear() enable and disable commands. The slot is captured by value because
  // it outlives build().
  auto add = [this](QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key,
                    std::function<void()> slot) {
    QAction* a = bar->addAction(text);
    a->setObjectName(name);
    // This context limits the key to focus within a widget the action was added to, which is why
    // the designer itself gets these actions below.
    if (!key.isEmpty()) a->setShortcut(key), a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [this, slot] { run(slot); });
    actions_.insert(name, a);
    return a;
  };
  add(toolbar_, "save", QStringLiteral("Salveaza"), QKeySequence::Save, [this] { save(); });
  add(toolbar_, "saveAs", QStringLiteral("Salveaza ca..."), QKeySequence(), [this] { saveAs(); });
  toolbar_->addSeparator();
  // The undo stack enables and disables these two actions by itself, so setDefinition() and
  // clear() must leave them out.
  QAction* undo = model_->undoStack()->createUndoAction(this, QStringLiteral("Anuleaza"));
  undo->setObjectName(QStringLiteral("undo"));
  undo->setShortcut(QKeySequence::Undo);
  undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QAction* redo = model_->undoStack()->createRedoAction(this, QStringLiteral("Reface"));
  redo->setObjectName(QStringLiteral("redo"));
  redo->setShortcut(QKeySequence::Redo);
  redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  toolbar_->addAction(undo);
  toolbar_->addAction(redo);
  actions_.insert(QStringLiteral("undo"), undo);
  actions_.insert(QStringLiteral("redo"), redo);
  // The shortcuts work wherever the focus is inside the designer (the surface, the grid).
  addActions({actions_.value(QStringLiteral("save")), undo, redo});
  toolbar_->addSeparator();

  toolbar_->addWidget(new QLabel(QStringLiteral(" Zoom "), this));
  auto* zoom = new QComboBox(this);
  zoom->setObjectName(QStringLiteral("zoom"));
  for (int z : {50, 75, 100, 150, 200, 300}) zoom->addItem(QStringLiteral("%1%").arg(z), z);
  // Index 2 is 100%, the zoom the canvas starts with. It is set before the connection, so no call
  // to the canvas results.
  zoom->setCurrentIndex(2);
  connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom](int i) { canvas_->setZoom(zoom->itemData(i).toInt()); });
  toolbar_->addWidget(zoom);
  toolbar_->addWidget(new QLabel(QStringLiteral(" Grila "), this));
  auto* grid = new QComboBox(this);
  grid->setObjectName(QStringLiteral("grid"));
  for (double g : {0.0, 0.5, 1.0, 2.0, 5.0})
    grid->addItem(g == 0 ? QStringLiteral("fara") : QString::number(g).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" mm"), g);
  // Index 2 is 1 mm, again the canvas's own starting value; the entry for 0 turns snapping off.
  grid->setCurrentIndex(2);
  connect(grid, &QComboBox::currentIndexChanged, this, [this, grid](int i) { canvas_->setGrid(grid->itemData(i).toDouble()); });
  toolbar_->addWidget(grid);
  toolbar_->addSeparator();
  // With no selection and section -1 no section is current, and a section added in this state goes
  // to the end.
  add(toolbar_, "report", QStringLiteral("Raport"), QKeySequence(), [this] {
    model_->select({});
    model_->setCurrentSection(-1);
  });
  sectionKind_ = new QComboBox(this);
  sectionKind_->setObjectName(QStringLiteral("sectionKind"));
  sectionKind_->addItems(sectionKinds());
  sectionKind_->setCurrentText(QStringLiteral("details"));
  toolbar_->addWidget(sectionKind_);
  add(toolbar_, "addSection", QStringLiteral("+ Sectiune"), QKeySequence(), [this] { addSection(); });
  add(toolbar_, "removeSection", QStringLiteral("- Sectiune"), QKeySequence(), [this] { removeSection(); });
  add(toolbar_, "sectionUp", QStringLiteral("Sectiune sus"), QKeySequence(), [this] { moveSection(-1); });
  add(toolbar_, "sectionDown", QStringLiteral("Sectiune jos"), QKeySequence(), [this] { moveSection(1); });
  toolbar_->addSeparator();
  add(toolbar_, "addGroup", QStringLiteral("+ Grup"), QKeySequence(), [this] { addGroup(); });
  add(toolbar_, "removeGroup", QStringLiteral("- Grup"), QKeySequence(), [this] { removeGroup(); });
  add(toolbar_, "groupUp", QStringLiteral("Grup spre exterior"), QKeySequence(), [this] { moveGroup(-1); });
  add(toolbar_, "groupDown", QStringLiteral("Grup spre interior"), QKeySequence(), [this] { moveGroup(1); });

  // The toolbox: the next click on a section places an object of the kind chosen.
  auto* tools = new QActionGroup(this);
  // Lets a second click on the checked tool release it, which returns the mouse to selecting.
  tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  const QList<QPair<QString, QString>> kinds = {
      {"text", "Text"}, {"field", "Camp"}, {"formula", "Formula"}, {"summary", "Total"}, {"special", "Special"},
      {"line", "Linie"}, {"box", "Chenar"}, {"picture", "Imagine"}, {"chart", "Grafic"}, {"crosstab", "Tabel incrucisat"},
      {"subreport", "Subraport"}};
  for (const auto& k : kinds) {
    QAction* a = toolbox_->addAction(k.second);
    a->setObjectName(k.first);
    a->setCheckable(true);
    tools->addAction(a);
    const QString type = k.first;
    // Changing tools switches one action off and another on. The off signal clears the canvas's
    // tool only if it is still its own, so the newly chosen tool survives whichever signal comes
    // first.
    connect(a, &QAction::toggled, this, [this, type](bool on) {
      if (on) canvas_->setTool(type);
      else if (canvas_->tool() == type) canvas_->setTool({});
    });
    actions_.insert(type, a);
  }
  // After a placement the tool is released. Only toolbox actions are checkable here, and
  // unchecking one clears the canvas's tool through the handler above.
  connect(canvas_, &Canvas::toolUsed, this, [this] {
    for (const QString& t : actions_.keys())
      if (actions_[t]->isCheckable()) actions_[t]->setChecked(false);
  });
  // A refusal of the surface (a chart without groups) shows in the property grid's place.
  connect(model_, &Model::changed, this, &Designer::stateChanged);
}

// Keeps an ado::Error from travelling up through Qt's signal delivery: it goes to showError_ when
// one is set, otherwise to a message box.
void Designer::run(const std::function<void()>& command) {
  try {
    command();
  } catch (const ado::Error& e) {
    if (showError_) showError_(e);
    else QMessageBox::critical(this, e.Source, QStringLiteral("%1 %2").arg(e.Number).arg(e.Description));
  }
}

// ------------------------------------------------------------------------------------------ the report

const Definition& Designer::definition() const { return model_->definition(); }

bool Designer::modified() const { return hasReport_ && model_->modified(); }

void Designer::setDefinition(const Definition& definition, const QString& path) {
  // The path and flag are set before the reset, so a listener reached during it already sees the
  // new report. An empty path means no file yet: save() will then ask for a name.
  path_ = path;
  hasReport_ = true;
  properties_->setFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
  model_->reset(definition);
  for (QAction* a : actions_)
    if (a->objectName() != "undo" && a->objectName() != "redo") a->setEnabled(true);
  emit stateChanged();
}

void Designer::open(const QString& path) {
  // Loading comes first, so if it throws, the current report and its path are untouched. The path
  // is made absolute so that a later change of the working directory cannot redirect a save.
  const auto d = Definition::load(path);
  setDefinition(*d, QFileInfo(path).absoluteFilePath());
}

void Designer::newReport() {
  Definition d;
  for (SectionKind k : {SectionKind::PageHeader, SectionKind::Details, SectionKind::PageFooter}) {
    SectionDef s;
    s.kind = k;
    // The name is chosen while the earlier sections are already in `d`, which gives Section1,
    // Section2 and Section3.
    s.name = freeSectionName(d);
    s.height = k == SectionKind::Details ? 6 : 12;
    d.sections << s;
  }
  setDefinition(d, QString());
}

void Designer::clear() {
  path_.clear();
  // From here save() and saveAs() return false at once and modified() answers false.
  hasReport_ = false;
  model_->reset(Definition());
  for (QAction* a : actions_)
    if (a->objectName() != "undo" && a->objectName() != "redo") a->setEnabled(false);
  emit stateChanged();
}

bool Designer::save() {
  if (!hasReport_) return false;
  if (path_.isEmpty()) return saveAs();
  // The qualified name is needed because the member save() hides the free function. The report is
  // marked saved after the write, so an exception leaves it modified.
  report::designer::save(model_->definition(), path_);
  model_->markSaved();
  emit stateChanged();
  return true;
}

bool Designer::saveAs() {
  if (!hasReport_) return false;
  forms::CommonDialog dlg(this);
  // Makes cancelling raise an error, which the catch below turns into a plain false; other dialog
  // errors go on to the caller.
  dlg.CancelError = true;
  dlg.Filter = QStringLiteral("Sabloane de raport (*.rpt)|*.rpt");
  dlg.InitDir = path_.isEmpty() ? saveFolder_ : QFileInfo(path_).absolutePath();
  dlg.FileName = path_.isEmpty() ? QString() : QFileInfo(path_).fileName();
  dlg.DefaultExt = QStringLiteral("rpt");
  dlg.DialogTitle = QStringLiteral("Salveaza raportul");
  dlg.Flags = forms::CommonDialog::cdlOFNOverwritePrompt;
  try {
    dlg.ShowSave();
  } catch (const forms::Error& e) {
    if (e.Number == forms::err::CancelSelected) return false;
    throw;
  }
  const QString path = QFileInfo(dlg.FileName).absoluteFilePath();
  report::designer::save(model_->definition(), path);
  // The new path is taken over only once the file is written, so a failed write leaves the report
  // tied to its former file.
  path_ = path;
  properties_->setFolder(QFileInfo(path).absolutePath());
  model_->markSaved();
  emit stateChanged();
  return true;
}

// ------------------------------------------------------------------------------------------ sections

void Designer::addSection() {
  const QString kind = sectionKind_->currentText();
  const int at = model_->currentSection() + 1;
  int index = -1;
  model_->change(QStringLiteral("Sectiune noua"), [&](Definition& d) {
    SectionDef s;
    // The index in the list of names is cast to the enum, so sectionKinds() must keep the order of
    // SectionKind.
    s.kind = SectionKind(sectionKinds().indexOf(kind));
    s.name = freeSectionName(d);
    s.group = grouped(s) ? 1 : 0;
    s.height = 6;
    // Inserts just below the current section: with section 2 current the new one gets index 3.
    // With none current, `at` is 0 and the section is appended.
    index = at <= 0 ? int(d.sections.size()) : qMin(at, int(d.sections.size()));
    d.sections.insert(index, s);
  });
  // Index stays -1 if the lambda did not run; the selection moves only when the section was
  // inserted and the model reports no error.
  if (index >= 0 && model_->lastError().isEmpty()) {
    model_->select({});
    model_->setCurrentSection(index);
  }
}

void Designer::removeSection() {
  const int s = model_->currentSection();
  if (s < 0) return;
  // The selection is dropped first because it may name objects of the section about to go.
  model_->select({});
  model_->change(QStringLiteral("Stergere sectiune"), [s](Definition& d) { d.sections.removeAt(s); });
}

void Designer::moveSection(int by) {
  const int s = model_->currentSection(), to = s + by;
  // At the top or bottom there is no neighbour to swap with, and nothing happens.
  if (s < 0 || to < 0 || to >= model_->definition().sections.size()) return;
  if (model_->change(QStringLiteral("Mutare sectiune"), [s, to](Definition& d) { d.sections.swapItemsAt(s, to); }))
    model_->setCurrentSection(to);
}

// ------------------------------------------------------------------------------------------ group levels

void Designer::addGroup() {
  model_->change(QStringLiteral("Grup nou"), [](Definition& d) {
    GroupDef g;
    // Levels count from 1 outside to the number of groups inside, so the new group is the
    // innermost: with two groups it becomes level 3.
    const int level = int(d.groups.size()) + 1;
    g.column = QStringLiteral("Grup%1").arg(level);
    d.groups << g;
    // The new innermost level: its header just above the details, its footer just below them.
    int first = -1, last = -1;
    for (int i = 0; i < d.sections.size(); ++i)
      if (d.sections[i].kind == SectionKind::Details) last = i, first = first < 0 ? i : first;
    // Without details the last section stands in for them. In an empty report both become -1, and
    // the header lands at 0 and the footer at 1.
    if (first < 0) first = last = int(d.sections.size()) - 1;
    SectionDef header, footer;
    header.kind = SectionKind::GroupHeader;
    footer.kind = SectionKind::GroupFooter;
    header.group = footer.group = level;
    header.height = footer.height = 6;
    header.name = freeSectionName(d);
    d.sections.insert(qMax(0, first), header);
    // Asked for after the header is inserted; earlier, both would get the same name.
    footer.name = freeSectionName(d);
    // One step for the header that pushed everything down, one to get past the details: with
    // details at 1, the header takes 1, the details move to 2 and the footer goes to 3.
    d.sections.insert(last + 2, footer);
  });
}

void Designer::removeGroup() {
  const Definition& cur = model_->definition();
  if (cur.groups.isEmpty()) return;
  const int s = model_->currentSection();
  // Read before the current section is reset below: a current group header or footer picks its own
  // level, anything else the innermost one.
  const int level = s >= 0 && grouped(cur.sections[s]) ? cur.sections[s].group : int(cur.groups.size());
  model_->select({});
  model_->setCurrentSection(-1);
  model_->change(QStringLiteral("Stergere grup"), [level](Definition& d) {
    // Takes out every header and footer of the level, then the group itself, whose list index is
    // one less than its level.
    d.sections.erase(std::remove_if(d.sections.begin(), d.sections.end(),
                                    [level](const SectionDef& x) { return grouped(x) && x.group == level; }),
                     d.sections.end());
    d.groups.removeAt(level - 1);
    // What covered the level now covers the level around it.
    renumberGroups(d, [level](int g) { return g >= level ? qMax(g == level ? level - 1 : g - 1, 0) : g; });
    // Removing level 1 of 3 maps 1 to 0, 2 to 1 and 3 to 2. A summary's scope may stay at 0, but a
    // chart is raised back to group 1.
    for (SectionDef& x : d.sections)
      for (ObjectDef& o : x.objects)
        if (o.kind == ObjectKind::Chart && o.chart.group < 1) o.chart.group = 1;
  });
}

void Designer::moveGroup(int by) {
  const Definition& cur = model_->definition();
  const int s = model_->currentSection();
  if (s < 0 || !grouped(cur.sections[s])) return;
  const int a = cur.sections[s].group, b = a + by;
  if (b < 1 || b > cur.groups.size()) return;
  // Remembered because the reordering can give this section another index.
  const QString name = cur.sections[s].name;
  const bool ok = model_->change(QStringLiteral("Ordinea grupurilor"), [a, b](Definition& d) {
    // The group list, the levels that refer to it and the order of the sections change in one step
    // of the model, so they stay in agreement.
    d.groups.swapItemsAt(a - 1, b - 1);
    renumberGroups(d, [a, b](int g) { return g == a ? b : g == b ? a : g; });
    orderGroupSections(d);
  });
  if (!ok) return;
  // Moving level 2 outwards where the headers stand at indexes 1 and 2 puts its header at 1, so
  // the section is found again by name and stays current for the next move.
  for (int i = 0; i < model_->definition().sections.size(); ++i)
    if (model_->definition().sections[i].name == name) model_->setCurrentSection(i);
}

}  // namespace report::designer
