#pragma once
// The property grid: the keys the format gives the selected object, the current section or the
// report, each with a typed editor (numbers in mm, fonts, colours in any of the format's forms,
// choices). A value that cannot be kept (a duplicate object name, a group level that does not
// exist, a negative size, a number or colour that cannot be read) is refused: the grid says why and
// shows the value that stays.
#include <QScrollArea>
#include <QString>

class QFormLayout;
class QLabel;

namespace report::designer {

class Model;

class PropertyGrid : public QScrollArea {
  Q_OBJECT
public:
  explicit PropertyGrid(Model* model, QWidget* parent = nullptr);

  // The folder that picture files are relative to (the template's folder).
  void setFolder(const QString& folder) { folder_ = folder; }

  // What the grid edits now: "object", "section" or "report".
  QString target() const;
  // The editor of a key ("rect.x", "font.size", "align", "page.orientation", "groups[1].column"),
  // named after the key; nullptr when the target has no such key.
  QWidget* editor(const QString& key) const;
  // The value an editor shows.
  QString value(const QString& key) const;
  // Sets a key of the target from its text, as its editor does; false (and error()) when refused.
  bool setValue(const QString& key, const QString& text);
  QString error() const;

private:
  void rebuild();

  Model* model_;
  QWidget* page_ = nullptr;
  QFormLayout* form_ = nullptr;
  QLabel* error_ = nullptr;
  QString folder_;
  bool rebuilding_ = false;
};

// The section kinds by their names in a definition, in the order of SectionKind.
const QStringList& sectionKinds();

}  // namespace report::designer
