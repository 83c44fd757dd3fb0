#pragma once
// The definition being designed, its undo history and the selection. Every change goes through
// change(): it edits a copy, the copy is checked (object names unique, group levels that exist, no
// negative size), and only then does it become the definition, as one step of the undo history.
#include "platform/report/definition.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <functional>

namespace report::designer {

// An object of the definition by its place.
struct ObjectRef {
  int section = -1;
  int object = -1;
  bool valid() const { return section >= 0 && object >= 0; }
};

class Model : public QObject {
  Q_OBJECT
public:
  explicit Model(QObject* parent = nullptr);

  // A definition to design: the history starts anew, nothing is selected, nothing is modified.
  void reset(const Definition& definition);
  const Definition& definition() const { return def_; }

  // Applies `edit` to a copy as one undo step named `what`. A copy that fails the checks (or an edit
  // that throws report::Error) changes nothing: the reason is kept in lastError() and false returned.
  bool change(const QString& what, const std::function<void(Definition&)>& edit);
  const QString& lastError() const { return error_; }
  // The reason a definition cannot be kept; empty when it can.
  static QString check(const Definition& d);

  QUndoStack* undoStack() { return &undo_; }
  bool modified() const { return !undo_.isClean(); }
  void markSaved() { undo_.setClean(); }

  // ---- selection: objects by name, and the section the next object goes into
  const QStringList& selection() const { return selection_; }
  void select(const QStringList& names);
  int currentSection() const { return section_; }
  void setCurrentSection(int index);
  ObjectRef find(const QString& name) const;
  const ObjectDef* object(const QString& name) const;
  // A name that no object of the definition has yet: prefix followed by the first free number.
  QString freeName(const QString& prefix) const;

signals:
  void changed();           // the definition changed (an edit, an undo or redo, a reset)
  void selectionChanged();  // the selection or the current section changed
  void refused(const QString& why);  // a change was refused (why: lastError())

private:
  friend class Snapshot;
  void set(const Definition& d);

  Definition def_;
  QUndoStack undo_;
  QStringList selection_;
  int section_ = -1;
  QString error_;
};

}  // namespace report::designer
