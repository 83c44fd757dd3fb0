#include "entry/ledgerentry/multelinii.h"

#include "editors/template/linecontrol.h"

#include "platform/ado/ado.h"

#include <stdexcept>

Linii& MulteLinii::Add(const QString& cont, const QString& denum) {
  Linii l;
  l.Crt = Count() + 1;
  l.Cont = cont;
  l.Denum = denum;
  items_.push_back(l);
  return items_.back();
}

void MulteLinii::Insert(int index) {
  items_.insert(index - 1, Linii{});
  renumber(index);
}

void MulteLinii::Remove(int index) {
  if (index < 1 || index > Count()) return;
  items_.removeAt(index - 1);
  renumber(index);
}

void MulteLinii::renumber(int from) {
  for (int k = from; k <= Count(); ++k) {
    Item(k).Crt = k;
    Item(k).Schimbat = true;
  }
}

bool MulteLinii::Changed() const {
  for (const Linii& l : items_)
    if (l.Schimbat) return true;
  return false;
}

lines::LineRecord MulteLiniiStore::read(int position) const {
  const Linii& l = lines_->Item(position);
  lines::LineRecord r;
  r.key = l.Crt;
  r.code = l.Cont;
  r.name = l.Denum;
  return r;
}

void MulteLiniiStore::set(int position, const lines::LineRecord& r) {
  Linii& l = lines_->Item(position);
  l.Crt = r.key;
  l.Cont = r.code;
  l.Denum = r.name;
}

void MulteLiniiStore::update(int position, const lines::LineRecord& r) {
  Linii& l = lines_->Item(position);
  if (l.Cont != r.code || l.Denum != r.name) l.Schimbat = true;
  l.Cont = r.code;
  l.Denum = r.name;
}

void MulteLiniiStore::append(const lines::LineRecord& r) {
  Linii& l = lines_->Add(r.code, r.name);
  if (r.key > 0) l.Crt = r.key;
}

namespace predefined {

lines::LineWindowSpec lineSetup() {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(kLines);
  s.writeBack = [](const lines::LineControl& c, const lines::LineRecord& old) {
    lines::LineRecord r;
    r.key = old.key;
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    return r;
  };
  s.filled = [](const lines::LineControl& c) { return !c.CodProdus().isEmpty() && !c.DenumireProdus().isEmpty(); };
  s.recompute = false;
  s.stock = lines::StockPolicy::None;
  s.edit.limited = false;
  s.esc = lines::EscPolicy::EndEditing;
  s.lockOnEscape = false;
  s.newLineKind = 0;
  return s;
}

QString load(ado::Connection* c, int number, MulteLinii& lines) {
  lines.Clear();
  ado::RecordsetPtr head = c->Execute(QStringLiteral("SELECT Descriere FROM zConta_IDef WHERE IdInregistrare = ?"), {number});
  const QString description = head->EOF_() ? QString() : head->fields()[0].Value().toString();
  ado::RecordsetPtr rs = c->Execute(
      QStringLiteral("SELECT * FROM zConta_LiniiDef WITH (ROWLOCK, XLOCK) WHERE CrtInreg = ? ORDER BY Crt"), {number});
  for (; !rs->EOF_(); rs->MoveNext()) {
    Linii& l = lines.Add(rs->fields()[QStringLiteral("Cont")].Value().toString(),
                         rs->fields()[QStringLiteral("Denum")].Value().toString());
    l.Crt = rs->fields()[QStringLiteral("Crt")].Value().toInt();
  }
  return description;
}

int save(ado::Connection* c, int number, const QString& description, const MulteLinii& lines) {
  if (description.trimmed().isEmpty()) throw std::invalid_argument("Introduceti descrierea inregistrarii!!");
  c->BeginTrans();
  try {
    c->Execute(QStringLiteral("SELECT * FROM zConta_IDef WITH (TABLOCKX)"));
    if (number <= 0) {
      number = c->Execute(QStringLiteral("SELECT ISNULL(MAX(IdInregistrare), 0) + 1 FROM zConta_IDef"))->fields()[0].Value().toInt();
    } else {
      c->Execute(QStringLiteral("DELETE FROM zConta_IDef WHERE IdInregistrare = ?"), {number});
      c->Execute(QStringLiteral("DELETE FROM zConta_LiniiDef WHERE CrtInreg = ?"), {number});
    }
    c->Execute(QStringLiteral("INSERT INTO zConta_IDef (IdInregistrare, Descriere) VALUES (?, ?)"), {number, description});
    for (int j = 1; j <= lines.Count(); ++j)
      c->Execute(QStringLiteral("INSERT INTO zConta_LiniiDef (CrtInreg, Crt, Cont, Denum) VALUES (?, ?, ?, ?)"),
                 {number, lines.Item(j).Crt, lines.Item(j).Cont, lines.Item(j).Denum});
    c->CommitTrans();
  } catch (...) {
    c->RollbackTrans();
    throw;
  }
  return number;
}

void remove(ado::Connection* c, int number) {
  c->BeginTrans();
  try {
    c->Execute(QStringLiteral("DELETE FROM zConta_IDef WHERE IdInregistrare = ?"), {number});
    c->Execute(QStringLiteral("DELETE FROM zConta_LiniiDef WHERE CrtInreg = ?"), {number});
    c->CommitTrans();
  } catch (...) {
    c->RollbackTrans();
    throw;
  }
}

}  // namespace predefined
