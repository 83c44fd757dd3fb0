#pragma once
// The report designer: a toolbar (save, save as, undo, redo, zoom, grid, sections and group levels),
// the toolbox of object kinds, the design surface and the property grid, over one definition.
//
//   auto* d = new report::designer::Designer(window);
//   d->open(appPath + "/Rapoarte/FacturaA4.rpt");   // or setDefinition(def, path), newReport()
//   ... the user edits ...
//   d->save();                                        // a temporary file renamed over the template
#include "platform/report/definition.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QToolBar;

namespace ado { class Error; }

namespace report::designer {

class Canvas;
class Model;
class PropertyGrid;

class Designer : public QWidget {
  Q_OBJECT
public:
  explicit Designer(QWidget* parent = nullptr);
  ~Designer() override;

  // A definition to design, saved to `path` (empty: not saved yet).
  void setDefinition(const Definition& definition, const QString& path);
  // Reads a template file (err::FileNotFound, err::InvalidDefinition); on failure nothing changes.
  void open(const QString& path);
  // An empty report: page header, details and page footer on an A4 page.
  void newReport();
  // Nothing to design: the designer is empty until a report comes.
  void clear();
  bool hasReport() const { return hasReport_; }

  const Definition& definition() const;
  const QString& path() const { return path_; }
  bool modified() const;

  // Saves to the report's file, or asks for one when it has none. False when the user cancelled the
  // file dialog; errors (a file that cannot be written) are thrown as report::Error.
  bool save();
  // Asks for a file (starting in saveFolder()) and saves there.
  bool saveAs();
  void setSaveFolder(const QString& folder) { saveFolder_ = folder; }
  const QString& saveFolder() const { return saveFolder_; }
  // Shows the errors of the toolbar's own commands; without it they go to a plain message box.
  void onError(std::function<void(const ado::Error&)> show) { showError_ = std::move(show); }

  Model* model() const { return model_; }
  Canvas* canvas() const { return canvas_; }
  PropertyGrid* properties() const { return properties_; }
  // The toolbar's and the toolbox's actions by name: "save", "saveAs", "undo", "redo", "report",
  // "addSection", "removeSection", "sectionUp", "sectionDown", "addGroup", "removeGroup", "groupUp",
  // "groupDown", and the object kinds ("text", "field", ... "subreport") of the toolbox.
  QAction* action(const QString& name) const { return actions_.value(name); }
  // The kind of section "addSection" adds.
  QComboBox* sectionKind() const { return sectionKind_; }

signals:
  // The modified mark or the file changed: the window's caption follows them.
  void stateChanged();

private:
  void build();
  void run(const std::function<void()>& command);
  void addSection();
  void removeSection();
  void moveSection(int by);
  void addGroup();
  void removeGroup();
  void moveGroup(int by);

  Model* model_ = nullptr;
  Canvas* canvas_ = nullptr;
  PropertyGrid* properties_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QToolBar* toolbox_ = nullptr;
  QComboBox* sectionKind_ = nullptr;
  QHash<QString, QAction*> actions_;
  QString path_;
  QString saveFolder_;
  bool hasReport_ = false;
  std::function<void(const ado::Error&)> showError_;
};

}  // namespace report::designer
