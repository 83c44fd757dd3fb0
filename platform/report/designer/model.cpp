/*
 * Holds the definition being designed and turns an edit into an undo step. change() runs the edit
 * on a copy, passes it through check() and pushes a Snapshot; the push itself calls redo(), which
 * lands in set(), so a first edit, an undo and a redo share one path. set() trims the selection
 * and the current section to what still exists before it emits changed(), because listeners look
 * the selected objects up by name. reset() goes round the history and starts a new one.
 */
#include "platform/report/designer/model.h"

#include "platform/report/error.h"

#include <QSet>
#include <QUndoCommand>

namespace report::designer {

// One step of the history: the definition before and after it.
class Snapshot : public QUndoCommand {
public:
  Snapshot(Model* m, Definition before, Definition after, const QString& text)
      : QUndoCommand(text), m_(m), before_(std::move(before)), after_(std::move(after)) {}
  void undo() override { m_->set(before_); }
  void redo() override { m_->set(after_); }

private:
  Model* m_;
  Definition before_, after_;
};

Model::Model(QObject* parent) : QObject(parent) {}

void Model::reset(const Definition& definition) {
  // Clearing the stack also leaves it clean, so modified() is false afterwards.
  undo_.clear();
  def_ = definition;
  selection_.clear();
  section_ = def_.sections.isEmpty() ? -1 : 0;
  error_.clear();
  emit changed();
  emit selectionChanged();
}

void Model::set(const Definition& d) {
  def_ = d;
  // What the step took away is no longer selected.
  QStringList kept;
  for (const QString& n : selection_)
    if (find(n).valid()) kept << n;
  // section_ is compared before it is corrected below, so a section that vanished counts as a loss
  // too.
  const bool lost = kept.size() != selection_.size() || section_ >= def_.sections.size();
  selection_ = kept;
  // With section_ 4 and three sections left it becomes 2; with none left it becomes -1.
  if (section_ >= def_.sections.size()) section_ = int(def_.sections.size()) - 1;
  emit changed();
  if (lost) emit selectionChanged();
}

bool Model::change(const QString& what, const std::function<void(Definition&)>& edit) {
  Definition copy = def_;
  try {
    edit(copy);
  } catch (const Error& e) {
    error_ = e.Description;
    emit refused(error_);
    return false;
  }
  // A passing check also empties the error of an earlier refusal.
  error_ = check(copy);
  if (!error_.isEmpty()) {
    emit refused(error_);
    return false;
  }
  // QUndoStack::push() calls redo() at once, which installs the copy; def_ is still the old state
  // when the Snapshot takes it.
  undo_.push(new Snapshot(this, def_, copy, what));
  return true;
}

QString Model::check(const Definition& d) {
  QSet<QString> names, sections;
  const int levels = int(d.groups.size());
  for (const SectionDef& s : d.sections) {
    if (s.name.trimmed().isEmpty()) return QStringLiteral("Sectiunea trebuie sa aiba un nume.");
    // Names are compared in lower case because find() ignores case too.
    if (sections.contains(s.name.toLower()))
      return QStringLiteral("Exista deja o sectiune cu numele \"%1\".").arg(s.name);
    sections.insert(s.name.toLower());
    if (s.height < 0) return QStringLiteral("Inaltimea sectiunii \"%1\" nu poate fi negativa.").arg(s.name);
    if ((s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) && (s.group < 1 || s.group > levels))
      return QStringLiteral("Grupul %1 nu exista (raportul are %2 niveluri de grupare).").arg(s.group).arg(levels);
    for (const ObjectDef& o : s.objects) {
      if (o.name.trimmed().isEmpty()) return QStringLiteral("Obiectul trebuie sa aiba un nume.");
      if (names.contains(o.name.toLower())) return QStringLiteral("Exista deja un obiect cu numele \"%1\".").arg(o.name);
      names.insert(o.name.toLower());
      if (o.rect.width() < 0 || o.rect.height() < 0)
        return QStringLiteral("Dimensiunile obiectului \"%1\" nu pot fi negative.").arg(o.name);
      // Only the upper bound matters here: a scope of -1 or 0 names no group level.
      if (o.kind == ObjectKind::Field && o.source == FieldSource::Summary && o.scope > levels)
        return QStringLiteral("Grupul %1 nu exista (raportul are %2 niveluri de grupare).").arg(o.scope).arg(levels);
      if (o.kind == ObjectKind::Chart && (o.chart.group < 1 || o.chart.group > levels))
        return QStringLiteral("Grupul %1 nu exista (raportul are %2 niveluri de grupare).").arg(o.chart.group).arg(levels);
      if (o.kind == ObjectKind::Subreport && !d.subreports.contains(o.subreport))
        return QStringLiteral("Subraportul \"%1\" nu exista.").arg(o.subreport);
    }
  }
  return {};
}

void Model::select(const QStringList& names) {
  QStringList kept;
  // Unknown names are dropped, and the spelling kept is the definition's, not the caller's.
  for (const QString& n : names)
    if (find(n).valid() && !kept.contains(n, Qt::CaseInsensitive)) kept << object(n)->name;
  if (kept == selection_) return;
  selection_ = kept;
  if (!kept.isEmpty()) section_ = find(kept.first()).section;
  emit selectionChanged();
}

void Model::setCurrentSection(int index) {
  // -1 is accepted: it means no section, which the property grid reads as the report itself.
  if (index == section_ || index < -1 || index >= def_.sections.size()) return;
  section_ = index;
  emit selectionChanged();
}

ObjectRef Model::find(const QString& name) const {
  for (int s = 0; s < def_.sections.size(); ++s)
    for (int o = 0; o < def_.sections[s].objects.size(); ++o)
      if (def_.sections[s].objects[o].name.compare(name, Qt::CaseInsensitive) == 0) return {s, o};
  return {};
}

const ObjectDef* Model::object(const QString& name) const {
  const ObjectRef r = find(name);
  return r.valid() ? &def_.sections[r.section].objects[r.object] : nullptr;
}

QString Model::freeName(const QString& prefix) const {
  for (int n = 1;; ++n) {
    const QString name = prefix + QString::number(n);
    if (!find(name).valid()) return name;
  }
}

}  // namespace report::designer
