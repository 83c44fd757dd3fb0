#include "host/documents/documentstore.h"

#include "platform/ado/ado.h"
#include "platform/forms/convert.h"
#include "platform/forms/dates.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace documents {

QString quoted(const QString& name) {
  QString n = name;
  return QLatin1Char('[') + n.replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

namespace {

QVariant headerValue(const Document& d, HeaderField f, int ec) {
  switch (f) {
    case HeaderField::Number:
      return d.number;
    case HeaderField::Ec:
      return d.ec != 0 ? d.ec : ec;
    case HeaderField::Date:
      return d.date;
    case HeaderField::EntryDate:
      return d.entryDate.isValid() ? d.entryDate : d.date;
    case HeaderField::Deferred:
      return d.deferred.isValid() ? QVariant(d.deferred) : QVariant(QMetaType(QMetaType::QDateTime));
    case HeaderField::DueDate:
      return d.dueDate.isValid() ? QVariant(d.dueDate) : QVariant(QMetaType(QMetaType::QDateTime));
    case HeaderField::Agent:
      return d.agent.isNull() || !d.agent.isValid() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(d.agent.toInt());
    case HeaderField::AgentName:
      return d.agentName.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(d.agentName);
    case HeaderField::Invoice:
      return d.invoice.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(d.invoice.trimmed());
    case HeaderField::SupplierDocType:
      return d.supplierDocType;
    case HeaderField::SupplierDoc:
      return d.supplierDoc.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(d.supplierDoc.trimmed());
    case HeaderField::SupplierDocDate:
      return d.supplierDocDate.isValid() ? d.supplierDocDate : d.date;
    case HeaderField::Partner:
      return d.partner;
    case HeaderField::PartnerName:
      return d.partnerName;
    case HeaderField::Depot:
      return d.depot;
    case HeaderField::Series:
      return d.series == 0 ? QVariant() : QVariant(d.series);
    case HeaderField::Net:
      return d.net;
    case HeaderField::Vat:
      return d.vat;
    case HeaderField::Excise:
      return d.excise;
    case HeaderField::Taxes:
      return d.taxes;
    case HeaderField::Currency:
      return d.currency;
    case HeaderField::Rate:
      return d.rate;
    case HeaderField::Remarks:
      return d.remarks;
    case HeaderField::Validated:
      return d.validated;
    case HeaderField::BookTotal:
      return d.net;
    case HeaderField::Plus:
      return d.plus;
    case HeaderField::Minus:
      return d.minus;
    case HeaderField::Journal:
      return d.journal;
    case HeaderField::Entered:
      return QStringLiteral("D");
    case HeaderField::Quantity:
      return d.quantity;
    case HeaderField::UnitCost: {
      double cost = 0;
      for (const lines::LineRecord& r : d.lines)
        cost += (r.text == QLatin1String("R") ? -1 : 1) * r.quantity * r.price;
      return d.quantity == 0 ? 0.0 : std::round(cost / d.quantity * 10000) / 10000;
    }
  }
  return {};
}

void setHeader(Document& d, HeaderField f, const QVariant& v) {
  switch (f) {
    case HeaderField::Number:
      d.number = v.toString();
      break;
    case HeaderField::Date:
      d.date = v.toDateTime();
      break;
    case HeaderField::EntryDate:
      d.entryDate = v.toDateTime();
      break;
    case HeaderField::Deferred:
      d.deferred = v.isNull() ? QDateTime() : v.toDateTime();
      break;
    case HeaderField::DueDate:
      d.dueDate = v.isNull() ? QDateTime() : v.toDateTime();
      break;
    case HeaderField::Agent:
      d.agent = v.isNull() ? QVariant() : v;
      break;
    case HeaderField::AgentName:
      d.agentName = v.toString();
      break;
    case HeaderField::Invoice:
      d.invoice = v.toString();
      break;
    case HeaderField::SupplierDocType:
      d.supplierDocType = v.toString().trimmed();
      break;
    case HeaderField::SupplierDoc:
      d.supplierDoc = v.toString();
      break;
    case HeaderField::SupplierDocDate:
      d.supplierDocDate = v.toDateTime();
      break;
    case HeaderField::Partner:
      d.partner = v.toString();
      break;
    case HeaderField::PartnerName:
      d.partnerName = v.toString();
      break;
    case HeaderField::Depot:
      d.depot = v.toInt();
      break;
    case HeaderField::Series:
      d.series = v.toInt();
      break;
    case HeaderField::Net:
    case HeaderField::BookTotal:
      d.net = v.toDouble();
      break;
    case HeaderField::Vat:
      d.vat = v.toDouble();
      break;
    case HeaderField::Excise:
      d.excise = v.toDouble();
      break;
    case HeaderField::Taxes:
      d.taxes = v.toDouble();
      break;
    case HeaderField::Currency:
      d.currency = v.toString();
      break;
    case HeaderField::Rate:
      d.rate = v.toDouble();
      break;
    case HeaderField::Remarks:
      d.remarks = v.toString();
      break;
    case HeaderField::Validated:
      d.validated = v.toBool();
      break;
    case HeaderField::Plus:
      d.plus = v.toDouble();
      break;
    case HeaderField::Minus:
      d.minus = v.toDouble();
      break;
    case HeaderField::Quantity:
      d.quantity = v.toDouble();
      break;
    case HeaderField::Ec:
      d.ec = v.toInt();
      break;
    case HeaderField::Journal:
      d.journal = v.toString();
      break;
    case HeaderField::UnitCost:
    case HeaderField::Entered:
      break;
  }
}

QVariant lineValue(const lines::LineRecord& r, LineField f) {
  switch (f) {
    case LineField::Code:
      return r.code;
    case LineField::Name:
      return r.name;
    case LineField::Quantity:
      return r.quantity;
    case LineField::Price:
      return r.price;
    case LineField::Discount:
      return r.discount;
    case LineField::Vat:
      return r.vat;
    case LineField::Excise:
      return r.excise;
    case LineField::Customs:
      return r.customs;
    case LineField::Difference:
      return r.price - r.quantity;
    case LineField::Mark:
      return r.vat != 0;
    case LineField::Text:
      return r.text;
    case LineField::Phase:
      return r.customsCode;
    case LineField::Net:
      return std::round(r.net * 10000) / 10000;
  }
  return {};
}

void setLine(lines::LineRecord& r, LineField f, const QVariant& v) {
  switch (f) {
    case LineField::Code:
      r.code = v.toString();
      break;
    case LineField::Name:
      r.name = v.toString();
      break;
    case LineField::Quantity:
      r.quantity = v.toDouble();
      break;
    case LineField::Price:
      r.price = v.toDouble();
      break;
    case LineField::Discount:
      r.discount = v.toDouble();
      break;
    case LineField::Vat:
      r.vat = v.toDouble();
      break;
    case LineField::Excise:
      r.excise = v.toDouble();
      break;
    case LineField::Customs:
      r.customs = v.toDouble();
      break;
    case LineField::Mark:
      r.vat = v.toBool() ? 1 : 0;
      break;
    case LineField::Text:
      r.text = v.toString();
      break;
    case LineField::Phase:
      r.customsCode = v.toString();
      break;
    case LineField::Net:
      r.net = v.toDouble();
      break;
    case LineField::Difference:
      break;
  }
}

void checkText(const QString& value, int maxLength, const QString& field, int line = 0) {
  const QString where =
      line > 0 ? QStringLiteral("„%1” (linia %2)").arg(field).arg(line) : QStringLiteral("„%1”").arg(field);
  if (value.contains(QChar(0)))
    throw DocumentError(QStringLiteral("Câmpul %1 conține caracterul NUL; scrieți textul fără el.").arg(where));
  if (maxLength > 0 && value.size() > maxLength)
    throw DocumentError(
        QStringLiteral("Câmpul %1 are %2 caractere; încap cel mult %3.").arg(where).arg(value.size()).arg(maxLength));
}

constexpr int kTextLength = 255;

// A line's net value: its value as typed where the row holds one that its discount, rounded to the
// column's two decimals, agrees with; else quantity times price less the discount.
double rowNet(const QVariantMap& row) {
  const double gross = row.value("cantitatea").toDouble() * row.value("pret").toDouble();
  const double discount = row.value("discount").toDouble();
  const double computed = gross * (1 - discount / 100);
  const QVariant typed = row.value("valoare linie");
  if (!typed.isNull() && typed.isValid() && std::abs(typed.toDouble() - computed) <= std::abs(gross) * 0.00005 + 0.00005)
    return typed.toDouble();
  return computed;
}

// Money to the ban, a half away from zero on its decimal figure, as the server rounds numeric (1,005 is 1,01).
double round2(double v) { return forms::roundHalfAway(v, 2); }

// A header value the same as the one loaded: an empty text is an empty column, numbers agree to the
// columns' four decimals.
bool sameValue(const QVariant& value, const QVariant& stored) {
  if (stored.isNull() || !stored.isValid())
    return value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
  if (value.isNull() || !value.isValid()) return false;
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return std::abs(value.toDouble() - stored.toDouble()) < 0.00005;
    case QMetaType::Bool:
      return value.toBool() == stored.toBool();
    case QMetaType::QDateTime:
      return value.toDateTime() == stored.toDateTime();
    default:
      return value.toString() == stored.toString();
  }
}

// Figures a document's lines make: written when the lines changed.
bool fromLines(HeaderField f) {
  switch (f) {
    case HeaderField::Net:
    case HeaderField::Vat:
    case HeaderField::Excise:
    case HeaderField::Taxes:
    case HeaderField::BookTotal:
    case HeaderField::Plus:
    case HeaderField::Minus:
    case HeaderField::UnitCost:
      return true;
    default:
      return false;
  }
}
}  // namespace

void DocumentStore::check(const Document& doc) const {
  for (const HeaderColumn& h : kind_.header) {
    if (h.maxLength > 0) checkText(headerValue(doc, h.field, kind_.ec).toString(), h.maxLength, shownName(kind_, h));
    // A sheet is for, and a note hands over, some quantity of its product.
    if (h.field == HeaderField::Quantity && !(doc.quantity > 0))
      throw DocumentError(QStringLiteral("Câmpul „%1” trebuie să fie mai mare decât 0.").arg(shownName(kind_, h)));
  }
  const bool freeText = !textIsData(kind_);
  int crt = 0;
  for (const lines::LineRecord& r : doc.lines) {
    ++crt;
    if (freeText && !r.text.isEmpty()) {
      if (kind_.textTable.isEmpty())
        throw DocumentError(
            QStringLiteral("Documentul de tip %1 nu are linii de text (linia %2).").arg(kind_.name).arg(crt));
      checkText(r.text, kTextLength, QStringLiteral("Text"), crt);
      continue;
    }
    for (const LineColumn& l : kind_.lineColumns)
      if (l.maxLength > 0) checkText(lineValue(r, l.field).toString(), l.maxLength, shownName(kind_, l), crt);
    // A sale takes nothing back through a negative price: that is a storno's to do (packaging returned
    // on an invoice stays a line of negative quantity).
    if (!kind_.seriesType.isEmpty() && !kind_.storno && !r.code.isEmpty() && r.price < 0)
      throw DocumentError(QStringLiteral("Linia %1 (%2) are prețul negativ: o marfă primită înapoi se trece pe %3.")
                              .arg(crt)
                              .arg(r.code, kind_.seriesType == QLatin1String("A") ? QStringLiteral("un „Aviz storno”")
                                                                                  : QStringLiteral("o „Factura storno”")));
  }
  if (kind_.balanced && !isBalanced(doc.lines)) throw DocumentError(QStringLiteral("Inregistrare Neechilibrata !"));
}

void inTransaction(ado::Connection* c, const std::function<void()>& write) {
  c->BeginTrans();
  try {
    write();
    c->CommitTrans();
  } catch (...) {
    if (c->TransactionLevel() > 0) {
      try {
        c->RollbackTrans();
      } catch (...) {
      }
    }
    throw;
  }
}

bool isBalanced(const QList<lines::LineRecord>& lines) {
  // Debit in the price, credit in the quantity; a line may hold both, and each side counts
  // (docs/rules/stock.md, "Accounting notes").
  double debit = 0, credit = 0;
  for (const lines::LineRecord& r : lines) {
    if (!r.text.isEmpty() || r.code.trimmed().isEmpty()) continue;
    debit += r.price;
    credit += r.quantity;
  }
  return std::llround((debit - credit) * 100) == 0;
}

QVariant DocumentStore::key(const Document& doc) const {
  return kind_.identityKey ? QVariant(doc.id) : QVariant(doc.number);
}

QString DocumentStore::receiptBeyondInvoice(int id) {
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT ReceptiePesteFactura(?) AS [T]"), {id});
  return rs->EOF_() ? QString() : rs->fields()["T"].toString();
}

QString DocumentStore::serviceAbroadWithoutVat(const QString& document) {
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT ServiciiDinStrainatateFaraTva(?) AS [T]"), {document});
  return rs->EOF_() ? QString() : rs->fields()["T"].toString();
}

QString DocumentStore::nextNumber(int series) {
  if (series == 0) throw DocumentError(QStringLiteral("Alegeți seria documentului."));
  // The series row stays locked until the save ends: a second save of the series waits for it.
  ado::RecordsetPtr rs = c_->Execute(
      "SELECT [Serie], [FirstDoc], [LastDoc], [CurrentDoc] FROM [SeriiDocumente] WITH (UPDLOCK) WHERE [IdSerie] = ?",
      {series});
  if (rs->EOF_()) throw DocumentError(QStringLiteral("Seria %1 nu există.").arg(series));
  const QString prefix = rs->fields()["Serie"].toString().trimmed();
  const int first = rs->fields()["FirstDoc"].toInt();
  const int last = rs->fields()["LastDoc"].toInt();
  const QVariant current = rs->fields()["CurrentDoc"].Value();
  // How the series' documents are written: a blank after the prefix or none, zero-padded or not. The
  // highest number present is where an empty current number goes on from.
  QString separator = QStringLiteral(" ");
  int width = 0, highest = 0;
  for (rs = c_->Execute(QStringLiteral("SELECT %1 AS [Nr] FROM %2 WHERE [IdSerie] = ?")
                            .arg(quoted(kind_.keyColumn), quoted(kind_.headerTable)),
                        {series});
       !rs->EOF_(); rs->MoveNext()) {
    const QString number = rs->fields()["Nr"].toString();
    if (!number.startsWith(prefix, Qt::CaseInsensitive)) continue;
    const QString rest = number.mid(prefix.size());
    const QString digits = rest.trimmed();
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < highest) continue;
    highest = n;
    separator = rest.left(rest.indexOf(digits));
    width = digits.startsWith(QLatin1Char('0')) ? int(digits.size()) : 0;
  }
  int next = current.isNull() ? std::max(highest + 1, first) : std::max(current.toInt() + 1, first);
  // The transfers share the delivery notes' series (numbered under its text, without its id): a number
  // one of them holds is taken too.
  const QString used = QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 WHERE %2 = ?) + "
                                      "(SELECT COUNT(*) FROM [CapTransF] WHERE [IdTransfer] = ?) AS [N]")
                           .arg(quoted(kind_.headerTable), quoted(kind_.keyColumn));
  QString number;
  for (;; ++next) {
    if (next > last)
      throw DocumentError(
          QStringLiteral("Seria %1 s-a terminat: ultimul număr, %2, a fost folosit.").arg(prefix).arg(last));
    number = prefix + separator + QStringLiteral("%1").arg(next, width, 10, QLatin1Char('0'));
    // A number a document already holds (typed by hand, or of another series) is passed over.
    if (c_->Execute(used, {number, number})->fields()["N"].toInt() == 0) break;
  }
  c_->Execute("UPDATE [SeriiDocumente] SET [CurrentDoc] = ? WHERE [IdSerie] = ?", {next, series});
  return number;
}

QDateTime DocumentStore::seriesFloor(int series, const QString& number) {
  if (series == 0) return {};
  const QVariant d = c_->Execute("SELECT dbo.UltimaDataSerie(?, ?) AS [Data]",
                                 {series, number.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(number.trimmed())})
                         ->fields()["Data"]
                         .Value();
  return d.isNull() ? QDateTime() : d.toDateTime();
}

void DocumentStore::writeHeader(Document& doc, bool isNew) {
  QStringList cols, marks, sets;
  QVariantList values;
  QVariantList setValues;
  for (const HeaderColumn& h : kind_.header) {
    if (kind_.identityKey && h.column == kind_.keyColumn) continue;
    const QVariant v = h.field == HeaderField::Journal ? QVariant(kind_.journal) : headerValue(doc, h.field, kind_.ec);
    cols << quoted(h.column);
    marks << QStringLiteral("?");
    values << v;
    // A stored document keeps its kind and its journal, its totals while its lines are as loaded, and
    // every column whose value did not change.
    if (h.field == HeaderField::Ec || h.field == HeaderField::Journal || h.field == HeaderField::Entered) continue;
    if (!doc.linesEdited && fromLines(h.field)) continue;
    const QString name = h.column.toLower();
    if (doc.storedHeader.contains(name) && sameValue(v, doc.storedHeader.value(name))) continue;
    doc.storedHeader.insert(name, v);
    sets << quoted(h.column) + QStringLiteral(" = ?");
    setValues << v;
  }
  if (isNew) {
    c_->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quoted(kind_.headerTable), cols.join(", "), marks.join(", ")),
                values);
    int i = 0;
    for (const HeaderColumn& h : kind_.header)
      if (!(kind_.identityKey && h.column == kind_.keyColumn)) doc.storedHeader.insert(h.column.toLower(), values.value(i++));
    if (kind_.identityKey) doc.id = c_->Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
  } else if (!sets.isEmpty()) {
    setValues << key(doc);
    c_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quoted(kind_.headerTable), sets.join(", "), quoted(kind_.keyColumn)),
                setValues);
  }
}

QString DocumentStore::snapshot(const QVariant& k) {
  QStringList out;
  auto rows = [&](const QString& sql) {
    for (ado::RecordsetPtr rs = c_->Execute(sql, {k}); !rs->EOF_(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->fields().Count(); ++i)
        cells << (rs->fields()[i].isNull() ? QStringLiteral("\\N") : rs->fields()[i].toString());
      out << cells.join(QChar(0x1f));
    }
  };
  rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(kind_.headerTable), quoted(kind_.keyColumn)));
  rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY [Crt]").arg(quoted(kind_.linesTable), quoted(kind_.lineKeyColumn)));
  if (!kind_.textTable.isEmpty())
    rows(QStringLiteral("SELECT * FROM %1 WHERE [Document] = ? ORDER BY [Crt]").arg(quoted(kind_.textTable)));
  return out.join(QChar(0x1e));
}

bool DocumentStore::numberShared(const QString& number) {
  if (kind_.textFamily.isEmpty()) return false;
  return c_->Execute(QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE [Document] = ?").arg(quoted(kind_.textFamily)),
                     {number})
             ->fields()["N"]
             .toInt() > 0;
}

QList<QVariantMap> DocumentStore::lineRows(const Document& doc) {
  const bool freeText = !textIsData(kind_);
  const bool typedValue = hasLineField(kind_, LineField::Net);
  QList<QVariantMap> rows;
  for (int i = 0; i < doc.lines.size(); ++i) {
    const lines::LineRecord& r = doc.lines[i];
    if (freeText && !r.text.isEmpty()) {
      rows << QVariantMap{{"text", r.text}};
      continue;
    }
    const int from = doc.origin.isEmpty() ? i : doc.origin.value(i, -1);
    QVariantMap row;
    // A line keeps its stored row while it holds the same product; another product is a new line.
    if (from >= 0 && from < doc.storedRows.size()) {
      const QVariantMap& stored = doc.storedRows[from];
      QString code;
      for (const LineColumn& l : kind_.lineColumns)
        if (l.field == LineField::Code) code = stored.value(l.column.toLower()).toString();
      if (code.compare(r.code, Qt::CaseInsensitive) == 0) row = stored;
    }
    if (!row.isEmpty() && doc.untouched.value(i, false)) {
      rows << row;
      continue;
    }
    const bool fresh = row.isEmpty();
    for (const LineColumn& l : kind_.lineColumns) {
      if (l.kept && !fresh) continue;
      if (l.kept && l.field == LineField::Vat && sellsWithoutVat(kind_, c_)) {
        row.insert(l.column.toLower(), 0.0);  // a company that is no VAT payer sells without it
        continue;
      }
      if (l.kept && !l.fromProduct.isEmpty()) {
        ado::RecordsetPtr rs = c_->Execute(
            QStringLiteral("SELECT %1 AS [V] FROM [CoduriProdus] WHERE [Cod Produs] = ?").arg(quoted(l.fromProduct)), {r.code});
        if (!rs->EOF_()) row.insert(l.column.toLower(), rs->fields()["V"].Value());
        continue;
      }
      // A product that carries excise carries it on every line, on those of an editor without the column too (a
      // delivery note): its excise a unit as its documents give it on the document's day.
      if (l.kept && l.field == LineField::Excise) {
        row.insert(l.column.toLower(),
                   c_->Execute(QStringLiteral("SELECT dbo.AccizaProdus(?, ?) AS [A]"), {r.code, doc.date})->fields()["A"].Value());
        continue;
      }
      if (l.kept) continue;  // the column's default
      // A line given without its value (not from an editor) is worth its quantity times its price less
      // the discount.
      if (l.field == LineField::Net && r.net == 0)
        row.insert(l.column.toLower(), std::round(r.quantity * r.price * (1 - r.discount / 100) * 10000) / 10000);
      else
        row.insert(l.column.toLower(), lineValue(r, l.field));
    }
    // A value typed on a line whose editor does not carry it no longer holds once the line changed.
    if (!typedValue && row.contains("valoare linie")) {
      const QVariant typed = row.value("valoare linie");
      if (!typed.isNull() && rowNet(row) != typed.toDouble()) row.insert("valoare linie", QVariant());
    }
    rows << row;
  }
  return rows;
}

bool DocumentStore::linesChanged(const Document& doc, const QList<QVariantMap>& rows) const {
  int stored = 0, written = 0;
  for (const QVariantMap& row : doc.storedRows) stored += row.isEmpty() ? 0 : 1;
  const bool freeText = !textIsData(kind_);
  for (int i = 0; i < rows.size(); ++i) {
    if (freeText && !doc.lines[i].text.isEmpty()) continue;
    ++written;
    const int from = doc.origin.isEmpty() ? i : doc.origin.value(i, -1);
    if (from < 0 || from >= doc.storedRows.size() || doc.storedRows[from].isEmpty()) return true;
    const QVariantMap& before = doc.storedRows[from];
    for (auto it = rows[i].cbegin(); it != rows[i].cend(); ++it)
      if (!sameValue(it.value(), before.value(it.key()))) return true;
  }
  return written != stored;
}

void DocumentStore::totalsFromRows(Document& doc, const QList<QVariantMap>& rows) const {
  if (!hasHeaderField(kind_, HeaderField::Net) || !hasHeaderField(kind_, HeaderField::Vat)) return;
  // Net: the lines' values to the ban; VAT: of each rate's base (customs taxes and excise in), rounded
  // once (docs/rules/reports.md, "Accounting rules").
  QMap<double, double> base;
  double net = 0, excise = 0, taxes = 0;
  for (const QVariantMap& row : rows) {
    if (!row.contains("cod produs")) continue;
    const double value = rowNet(row);
    const double q = row.value("cantitatea").toDouble();
    const double lineExcise = q * row.value("accize").toDouble();
    const double customs = row.value("valoaretaxe").toDouble();
    net += round2(value);
    excise += lineExcise;
    taxes += customs;
    base[row.value("tva").toDouble()] += customs + value;
  }
  double vat = 0;
  for (auto it = base.cbegin(); it != base.cend(); ++it) vat += round2(it.value() * it.key() / 100);
  doc.net = round2(net);
  doc.vat = round2(vat);
  doc.excise = std::round(excise * 10000) / 10000;
  doc.taxes = std::round(taxes * 10000) / 10000;
}

DocumentStore::Figures DocumentStore::figures(const Document& doc) {
  // The goods lines only, each against its stored row (as a save takes them).
  Document d = doc;
  d.lines.clear();
  d.origin.clear();
  d.untouched.clear();
  for (int i = 0; i < doc.lines.size(); ++i) {
    if (doc.lines[i].code.isEmpty()) continue;
    d.lines << doc.lines[i];
    d.origin << (doc.origin.isEmpty() ? i : doc.origin.value(i, -1));
    d.untouched << doc.untouched.value(i, false);
  }
  const QList<QVariantMap> rows = lineRows(d);
  totalsFromRows(d, rows);
  Figures f{d.net, d.vat, d.excise, 0};
  for (const QVariantMap& row : rows)
    if (row.contains("cod produs"))
      f.discount += row.value("cantitatea").toDouble() * row.value("pret").toDouble() - rowNet(row);
  f.discount = round2(f.discount);
  return f;
}

void DocumentStore::writeLines(const Document& doc, const QList<QVariantMap>& rows) {
  const QVariant k = key(doc);
  c_->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(kind_.linesTable), quoted(kind_.lineKeyColumn)),
              {k});
  // Text lines are kept by number alone: those of a number another family's document holds too are
  // not this document's to rewrite.
  const bool texts = !kind_.textTable.isEmpty() && !numberShared(doc.number);
  if (texts) c_->Execute(QStringLiteral("DELETE FROM %1 WHERE [Document] = ?").arg(quoted(kind_.textTable)), {k});
  const bool freeText = !textIsData(kind_);
  int crt = 0;
  for (int i = 0; i < rows.size(); ++i) {
    ++crt;
    const lines::LineRecord& r = doc.lines[i];
    if (freeText && !r.text.isEmpty()) {
      if (!texts)
        throw DocumentError(QStringLiteral("Numărul %1 îl are și un document de alt fel: documentul nu poate avea "
                                           "linii de text (linia %2).")
                                .arg(doc.number)
                                .arg(crt));
      c_->Execute(
          QStringLiteral("INSERT INTO %1 ([Document], [Crt], [Text]) VALUES (?, ?, ?)").arg(quoted(kind_.textTable)),
          {k, crt, r.text});
      continue;
    }
    QVariantMap row = rows[i];
    row.insert(kind_.lineKeyColumn.toLower(), k);
    row.insert("crt", crt);
    QStringList cols, marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
      cols << quoted(it.key());
      marks << QStringLiteral("?");
      values << it.value();
    }
    c_->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quoted(kind_.linesTable), cols.join(", "), marks.join(", ")),
                values);
  }
}

QString DocumentStore::counterNumber() {
  // A number the counter gives that a document typed by hand already holds is passed over.
  const QString used =
      QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ?").arg(quoted(kind_.headerTable), quoted(kind_.keyColumn));
  for (;;) {
    const int n = c_->Execute("SELECT dbo.UrmatorulNumar(?) AS [Nr]", {kind_.counter})->fields()["Nr"].toInt();
    const QString number = kind_.numberPrefix + QStringLiteral("%1").arg(n, kind_.numberWidth, 10, QLatin1Char('0'));
    if (kind_.identityKey || c_->Execute(used, {number})->fields()["N"].toInt() == 0) return number;
  }
}

void DocumentStore::checkParties(const Document& doc) {
  const PartnerCatalog& cat = kind_.partners;
  if (!cat.table.isEmpty() && hasHeaderField(kind_, HeaderField::Partner)) {
    const QString field = headerCaption(kind_, HeaderField::Partner);
    if (doc.partner.trimmed().isEmpty())
      throw DocumentError(QStringLiteral("Câmpul „%1” este gol: alegeți %2 din listă.").arg(field, cat.what));
    if (c_->Execute(QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ?").arg(quoted(cat.table), quoted(cat.codeColumn)),
                    {doc.partner})
            ->fields()["N"]
            .toInt() == 0)
      throw DocumentError(QStringLiteral("Câmpul „%1”: %2 „%3” nu există.").arg(field, cat.what, doc.partner) + addedFrom(cat.table));
  }
  if (hasHeaderField(kind_, HeaderField::Depot) &&
      c_->Execute("SELECT COUNT(*) AS [N] FROM [Depozite] WHERE [Depozit] = ?", {doc.depot})->fields()["N"].toInt() == 0)
    throw DocumentError(QStringLiteral("Câmpul „Depozit”: depozitul %1 nu există.").arg(doc.depot));
}

bool DocumentStore::linksCorrected() const { return !kind_.corrects.table.isEmpty(); }

void DocumentStore::checkCorrected(const Document& doc) {
  const QString named = doc.corrected.trimmed();
  if (!linksCorrected() || named.isEmpty()) return;
  // Of the same partner, and of a kind the storno may name.
  const CorrectedCatalog& k = kind_.corrects;
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT [EC], %1 AS [Partener] FROM %2 WHERE [Document] = ? AND [EC] %3")
                                         .arg(quoted(k.partnerColumn), quoted(k.table), k.kinds),
                                     {named});
  if (rs->EOF_()) throw DocumentError(k.notFound.arg(named));
  const QString field = k.caption.chopped(1);
  if (rs->fields()["Partener"].toString().trimmed().compare(doc.partner.trimmed(), Qt::CaseInsensitive) != 0)
    throw DocumentError(QStringLiteral("Câmpul „%1”: documentul „%2” este al %3 %4, nu al %3 %5.")
                            .arg(field, named, k.partnerWhat, rs->fields()["Partener"].toString().trimmed(),
                                 doc.partner.trimmed()));
}

// A receipt's invoice: a purchase document (an invoice, a delivery note or an import) of the receipt's supplier.
void DocumentStore::checkInvoice(const Document& doc) {
  const QString named = doc.invoice.trimmed();
  if (!hasHeaderField(kind_, HeaderField::Invoice) || named.isEmpty()) return;
  ado::RecordsetPtr rs = c_->Execute(
      "SELECT [Furnizor] FROM [CapDocInt] WHERE [Document] = ? UNION ALL "
      "SELECT [Furnizor] FROM [CapDocIntE] WHERE [Document] = ? AND [EC] IN (63, 87, 89)",
      {named, named});
  if (rs->EOF_())
    throw DocumentError(
        QStringLiteral("Câmpul „Factură”: documentul de achiziție „%1” nu există. Lăsați câmpul gol până sosește factura.")
            .arg(named));
  const QString supplier = rs->fields()["Furnizor"].toString().trimmed();
  if (supplier.compare(doc.partner.trimmed(), Qt::CaseInsensitive) != 0)
    throw DocumentError(QStringLiteral("Câmpul „Factură”: documentul „%1” este al furnizorului %2, nu al furnizorului %3.")
                            .arg(named, supplier, doc.partner.trimmed()));
}

QList<int> DocumentStore::checkReceipts(const Document& doc) {
  QList<int> ids;
  if (!kind_.namesReceipts) return ids;
  // The supplier stays locked until the save ends: two invoices of one supplier name and release its receipts
  // one after the other, whatever order each names them in (neither waits on a receipt the other holds). Each receipt read stays locked too, so that a receipt's own save and this one wait
  // for each other, and the second reads the invoice the first left on it.
  c_->Execute(QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK) WHERE %1 = ?")
                  .arg(quoted(kind_.partners.codeColumn), quoted(kind_.partners.table)),
              {doc.partner.trimmed()});
  for (const QString& typed : doc.receipts) {
    const QString named = typed.trimmed();
    if (named.isEmpty()) continue;
    // By its number, or by the key its window shows for a receipt without one ("NIR 144").
    ado::RecordsetPtr rs = c_->Execute(
        "SELECT [IdDocument], [Furnizor], [Factura] FROM [Cap INTRARI] WITH (UPDLOCK) WHERE [Document] = ? "
        "OR ('NIR ' + CONVERT(nvarchar(20), [IdDocument]) = ? AND COALESCE([Document], '') = '') ORDER BY [IdDocument]",
        {named, named});
    QList<int> mine;
    QString otherSupplier, otherInvoice;
    for (; !rs->EOF_(); rs->MoveNext()) {
      const QString supplier = rs->fields()["Furnizor"].toString().trimmed();
      const QString invoice = rs->fields()["Factura"].toString().trimmed();
      if (supplier.compare(doc.partner.trimmed(), Qt::CaseInsensitive) != 0)
        otherSupplier = supplier;
      else if (!invoice.isEmpty() && invoice.compare(doc.number.trimmed(), Qt::CaseInsensitive) != 0)
        otherInvoice = invoice;
      else
        mine << rs->fields()["IdDocument"].toInt();
    }
    if (mine.size() > 1)
      throw DocumentError(QStringLiteral("Câmpul „Recepții”: furnizorul are mai multe recepții cu numărul „%1” nefacturate.")
                              .arg(named));
    if (mine.isEmpty() && !otherInvoice.isEmpty())
      throw DocumentError(QStringLiteral("Câmpul „Recepții”: recepția „%1” este facturată de documentul %2.").arg(named, otherInvoice));
    if (mine.isEmpty() && !otherSupplier.isEmpty())
      throw DocumentError(QStringLiteral("Câmpul „Recepții”: recepția „%1” este a furnizorului %2, nu a furnizorului %3.")
                              .arg(named, otherSupplier, doc.partner.trimmed()));
    if (mine.isEmpty())
      throw DocumentError(QStringLiteral("Câmpul „Recepții”: recepția „%1” nu există.").arg(named));
    if (!ids.contains(mine.first())) ids << mine.first();
  }
  return ids;
}

void DocumentStore::writeReceipts(const Document& doc, const QList<int>& ids) {
  if (!kind_.namesReceipts) return;
  // Only the receipts whose invoice changes are written: a receipt's save stamps it for its note.
  QList<int> named;
  for (ado::RecordsetPtr rs = c_->Execute("SELECT [IdDocument] FROM [Cap INTRARI] WHERE [Factura] = ?", {doc.number});
       !rs->EOF_(); rs->MoveNext())
    named << rs->fields()["IdDocument"].toInt();
  for (int id : named)
    if (!ids.contains(id)) c_->Execute("UPDATE [Cap INTRARI] SET [Factura] = NULL WHERE [IdDocument] = ?", {id});
  for (int id : ids)
    if (!named.contains(id)) c_->Execute("UPDATE [Cap INTRARI] SET [Factura] = ? WHERE [IdDocument] = ?", {doc.number, id});
}

QStringList DocumentStore::openNotes(const QString& client, const QDate& until) {
  QStringList notes;
  for (ado::RecordsetPtr rs = c_->Execute(
           "SELECT N.[Document] AS [Nr] FROM [Cap_IESIRI] N WHERE N.[Client] = ? AND N.[EC] IN (5, 6) "
           "AND N.[Data Documentului] < ? AND NOT EXISTS (SELECT 1 FROM [RelatedF] R INNER JOIN [Cap_IESIRI] F "
           "ON F.[Document] = R.[DocT] WHERE R.[DocP] = N.[Document] AND F.[EC] IN (11, 12)) "
           "ORDER BY N.[Data Documentului], N.[Document]",
           {client.trimmed(), QDateTime(until.addDays(1), QTime(0, 0))});
       !rs->EOF_(); rs->MoveNext())
    notes << rs->fields()["Nr"].toString().trimmed();
  return notes;
}

QList<lines::LineRecord> DocumentStore::notesLines(const QStringList& notes) {
  QList<lines::LineRecord> out;
  for (const QString& note : notes) {
    ado::RecordsetPtr rs = c_->Execute(
        "SELECT H.[EC], L.[Cod Produs] AS [Cod], L.[Denumire Produs] AS [Den], L.[Cantitatea] AS [Q], L.[Pret], "
        "L.[Discount], L.[TVA], L.[Accize] FROM [Linii_IESIRI] L INNER JOIN [Cap_IESIRI] H ON H.[Document] = L.[Document] "
        "WHERE L.[Document] = ? ORDER BY L.[Crt]",
        {note});
    for (; !rs->EOF_(); rs->MoveNext()) {
      lines::LineRecord r;
      r.kind = 1;
      r.code = rs->fields()["Cod"].toString();
      r.name = rs->fields()["Den"].toString();
      r.quantity = (rs->fields()["EC"].toInt() == 6 ? -1 : 1) * rs->fields()["Q"].toDouble();
      r.price = rs->fields()["Pret"].toDouble();
      r.discount = rs->fields()["Discount"].toDouble();
      r.vat = rs->fields()["TVA"].toDouble();
      r.excise = rs->fields()["Accize"].toDouble();
      r.net = r.quantity * r.price * (1 - r.discount / 100);
      out << r;
    }
  }
  return out;
}

QStringList DocumentStore::checkNotes(const Document& doc) {
  QStringList notes;
  if (!kind_.namesNotes) return notes;
  // The client stays locked until the save ends: two invoices of one client's notes are checked one after the
  // other, so that no note is invoiced twice.
  c_->Execute("SELECT [Magazin] FROM [Magazine] WITH (UPDLOCK) WHERE [Magazin] = ?", {doc.partner.trimmed()});
  for (const QString& typed : doc.notes) {
    const QString named = typed.trimmed();
    if (named.isEmpty()) continue;
    ado::RecordsetPtr rs = c_->Execute(
        "SELECT [Document], [EC], [Client], [Data Documentului] AS [Data] FROM [Cap_IESIRI] WHERE [Document] = ?", {named});
    if (rs->EOF_()) throw DocumentError(QStringLiteral("Câmpul „Avize”: avizul „%1” nu există.").arg(named));
    const int ec = rs->fields()["EC"].toInt();
    if (ec != 5 && ec != 6)
      throw DocumentError(QStringLiteral("Câmpul „Avize”: documentul „%1” este %2, nu un aviz de însoțire.").arg(named, ecName(ec)));
    const QString client = rs->fields()["Client"].toString().trimmed();
    if (client.compare(doc.partner.trimmed(), Qt::CaseInsensitive) != 0)
      throw DocumentError(QStringLiteral("Câmpul „Avize”: avizul „%1” este al clientului %2, nu al clientului %3.")
                              .arg(named, client, doc.partner.trimmed()));
    const QDate day = rs->fields()["Data"].Value().toDate();
    if (day > doc.date.date())
      throw DocumentError(QStringLiteral("Câmpul „Avize”: avizul „%1” din %2 este după data facturii (%3).")
                              .arg(named, forms::dateText(day), forms::dateText(doc.date.date())));
    ado::RecordsetPtr other = c_->Execute(
        "SELECT TOP 1 R.[DocT] FROM [RelatedF] R INNER JOIN [Cap_IESIRI] F ON F.[Document] = R.[DocT] "
        "WHERE R.[DocP] = ? AND F.[EC] IN (11, 12) AND R.[DocT] <> ?",
        {named, doc.number.trimmed()});
    if (!other->EOF_())
      throw DocumentError(QStringLiteral("Câmpul „Avize”: avizul „%1” este facturat de documentul %2.")
                              .arg(named, other->fields()["DocT"].toString().trimmed()));
    const QString number = rs->fields()["Document"].toString().trimmed();
    if (!notes.contains(number)) notes << number;
  }
  if (notes.isEmpty())
    throw DocumentError(QStringLiteral("Câmpul „Avize” este gol: scrieți avizele clientului pe care le facturează."));
  return notes;
}

void DocumentStore::writeNotes(const Document& doc, const QStringList& notes) {
  if (!kind_.namesNotes) return;
  c_->Execute("DELETE FROM [RelatedF] WHERE [DocT] = ?", {doc.number});
  for (const QString& note : notes) c_->Execute("INSERT INTO [RelatedF] ([DocT], [DocP]) VALUES (?, ?)", {doc.number, note});
}

void DocumentStore::writeCorrected(const Document& doc) {
  if (!linksCorrected()) return;
  const QString named = doc.corrected.trimmed();
  ado::RecordsetPtr rs =
      c_->Execute("SELECT [DocP] FROM [RelatedF] WHERE [DocT] = ? ORDER BY [IdRelatie]", {doc.number});
  QStringList stored;
  for (; !rs->EOF_(); rs->MoveNext()) stored << rs->fields()["DocP"].toString();
  if (stored == (named.isEmpty() ? QStringList() : QStringList{named})) return;
  c_->Execute("DELETE FROM [RelatedF] WHERE [DocT] = ?", {doc.number});
  if (!named.isEmpty()) c_->Execute("INSERT INTO [RelatedF] ([DocT], [DocP]) VALUES (?, ?)", {doc.number, named});
}

void checkBooksYear(ado::Connection* c, const QDateTime& day, const QString& field) {
  if (!day.isValid()) return;
  const QString refused =
      c->Execute("SELECT dbo.MesajAnDocument(?, ?) AS [Mesaj]", {day, field})->fields()["Mesaj"].Value().toString();
  if (!refused.isEmpty()) throw DocumentError(refused);
}

void DocumentStore::checkEntry(const Document& doc) {
  // The books of a company are kept by year, one schema each ("demo_2026"): a document dated in another year
  // belongs to that year's books.
  const bool dated = std::any_of(kind_.header.begin(), kind_.header.end(),
                                 [](const HeaderColumn& h) { return h.field == HeaderField::Date; });
  if (dated) checkBooksYear(c_, doc.date, QStringLiteral("Data"));
  if (!kind_.closedJournal.isEmpty()) {
    const QVariant closed =
        c_->Execute("SELECT dbo.DataInchisa(?) AS [Data]", {kind_.closedJournal})->fields()["Data"].Value();
    if (!closed.isNull() && doc.date.date() <= closed.toDate())
      throw DocumentError(QStringLiteral("Data %1 este în perioada închisă a jurnalului %2 (închis până la %3 inclusiv).")
                              .arg(forms::dateText(doc.date.date()), kind_.closedJournal,
                                   forms::dateText(closed.toDate())));
  }
  if (!kind_.registerAccounts) checkRegisterAccounts(doc);
  const CodeCatalog& cat = kind_.codes;
  if (cat.table.isEmpty()) return;
  const QString sql = QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ? AND %3 = 0")
                          .arg(quoted(cat.table), quoted(cat.codeColumn), quoted(cat.inactiveColumn));
  int crt = 0;
  for (const lines::LineRecord& r : doc.lines) {
    ++crt;
    if (!r.text.isEmpty()) continue;
    if (c_->Execute(sql, {r.code})->fields()["N"].toInt() == 0)
      throw DocumentError(QStringLiteral("%1 %2 (linia %3) nu există sau este inactiv.").arg(cat.what, r.code).arg(crt) +
                          addedFrom(cat.table));
  }
}

// A cash desk's register and a bank's register list the receipts and payments of their documents and the notes
// typed on their account. Money moves by a document, so such a note is one that opens a balance (a line on 891, or
// 456 / 1012 for the capital the partners paid in) or revalues a currency account (every line on 665, 765, 5124 or
// 5314): a line of any other note on a register's account, or on a synthetic account above it or an analytic below
// it, is refused. Such a movement is a document of its own; money carried between the cash desk and the bank goes
// through 581. The server holds the same rule (VerificaRegistreNota) for every other writer.
void DocumentStore::checkRegisterAccounts(const Document& doc) {
  QStringList accounts;
  for (const lines::LineRecord& r : doc.lines) accounts << (r.text.isEmpty() ? r.code.trimmed() : QString());
  const auto startsWithAny = [](const QString& a, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
      if (a.startsWith(QLatin1String(p))) return true;
    return false;
  };
  bool revaluation = true;
  for (const QString& a : accounts) {
    if (a.isEmpty()) continue;
    if (startsWithAny(a, {"891", "456", "1012"})) return;
    revaluation = revaluation && startsWithAny(a, {"665", "765", "5124", "5314"});
  }
  if (revaluation) return;
  struct Register {
    QString account, name;
    bool cash;
  };
  QList<Register> registers;
  for (ado::RecordsetPtr rs = c_->Execute("SELECT [Analitic] AS [Cont], [Denumire Casierie] AS [Nume], 1 AS [Casa] FROM [Casierii] "
                                          "UNION ALL SELECT [Cont], [Descriere], 0 FROM [Banci] ORDER BY [Casa] DESC, [Cont]");
       !rs->EOF_(); rs->MoveNext())
    if (const QString a = rs->fields()["Cont"].toString().trimmed(); !a.isEmpty())
      registers.append({a, rs->fields()["Nume"].toString().trimmed(), rs->fields()["Casa"].toInt() == 1});
  for (int i = 0; i < accounts.size(); ++i) {
    const QString& a = accounts[i];
    if (a.isEmpty()) continue;
    for (const Register& r : registers) {
      if (!r.account.startsWith(a) && !a.startsWith(r.account + QLatin1Char('.'))) continue;
      throw DocumentError(
          QStringLiteral("Contul %1 (linia %2) este contul %3 „%4”: registrul %5 arată numai documentele, nu și notele "
                         "contabile. O încasare sau o plată se introduce în „Incasari Diverse” sau „Plati Diverse”; banii "
                         "duși între casă și bancă trec prin 581 „Viramente interne”: o plată din %6 pe 581 și o "
                         "încasare pe 581 în %7. Soldul de deschidere al unei bănci sau case se introduce printr-o notă "
                         "cu 891 „Bilant de deschidere” (sau 456 ori 1012, pentru capitalul vărsat de asociați), pe care "
                         "registrul o citește la data ei.")
              .arg(a)
              .arg(i + 1)
              .arg(r.cash ? QStringLiteral("casieriei") : QStringLiteral("băncii"), r.name,
                   r.cash ? QStringLiteral("de casă") : QStringLiteral("de bancă"),
                   r.cash ? QStringLiteral("casă") : QStringLiteral("bancă"),
                   r.cash ? QStringLiteral("bancă") : QStringLiteral("casă")));
    }
  }
}

void DocumentStore::save(Document& doc) {
  check(doc);
  // Lines without a product or text (an empty last line) are not part of the document; where the
  // text is a line's type or currency, a line without a product is empty whatever its text.
  const bool freeText = !textIsData(kind_);
  Document out = doc;
  // A header that keeps its partner's name keeps it as the catalogue names the partner when the window left it blank
  // (the code typed and the field left without its pick list).
  const PartnerCatalog& partners = kind_.partners;
  if (hasHeaderField(kind_, HeaderField::PartnerName) && !partners.table.isEmpty() && out.partnerName.trimmed().isEmpty()) {
    ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT %1 AS [Den] FROM %2 WHERE %3 = ?")
                                           .arg(quoted(partners.nameColumn), quoted(partners.table), quoted(partners.codeColumn)),
                                       {out.partner});
    if (!rs->EOF_()) out.partnerName = rs->fields()["Den"].toString();
  }
  out.lines.clear();
  out.origin.clear();
  out.untouched.clear();
  for (int i = 0; i < doc.lines.size(); ++i) {
    const lines::LineRecord& r = doc.lines[i];
    if (!(freeText && !r.text.isEmpty()) && r.code.isEmpty()) continue;
    out.lines << r;
    out.origin << (doc.origin.isEmpty() ? i : doc.origin.value(i, -1));
    out.untouched << doc.untouched.value(i, false);
  }

  QList<QVariantMap> rows;
  inTransaction(c_, [&] {
    const bool isNew = !doc.saved;
    if (!isNew) {
      // The document stays locked until this save ends: another save of it waits, then writes whole.
      const bool validation = hasHeaderField(kind_, HeaderField::Validated);  // orders have no validation mark
      ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT %1 AS [Validat] FROM %2 WITH (UPDLOCK) WHERE %3 = ?")
                                             .arg(validation ? QStringLiteral("[Validat]") : QStringLiteral("0"),
                                                  quoted(kind_.headerTable), quoted(kind_.keyColumn)),
                                         {key(doc)});
      if (rs->EOF_()) throw DocumentError(QStringLiteral("Documentul %1 nu mai există.").arg(key(doc).toString()));
      if (rs->fields()["Validat"].Value().toBool())
        throw DocumentError(
            QStringLiteral("Documentul %1 este validat: se poate doar vizualiza.").arg(key(doc).toString()));
      // Saved by someone else since it was opened here: nothing of either is merged.
      if (!doc.snapshot.isEmpty() && snapshot(key(doc)) != doc.snapshot)
        throw DocumentError(QStringLiteral("Documentul %1 a fost modificat de alt utilizator după ce l-ați deschis: "
                                           "modificările nu au fost salvate. Redeschideți documentul.")
                                .arg(doc.number.isEmpty() ? key(doc).toString() : doc.number));
    }
    checkParties(out);
    partnerTerms(out);
    checkEntry(out);
    checkCorrected(out);
    checkInvoice(out);
    const QList<int> receipts = checkReceipts(out);
    const QStringList notes = checkNotes(out);
    if (kind_.namesNotes) {
      // The invoice's lines are its notes' own, at their prices: it clears exactly what the notes put on 418.
      out.lines = notesLines(notes);
      out.origin = QList<int>(out.lines.size(), -1);
      out.untouched = QList<bool>(out.lines.size(), false);
      out.notes = notes;
    }
    if (isNew && !kind_.counter.isEmpty()) {
      out.number = counterNumber();
    } else if (isNew && !kind_.seriesType.isEmpty()) {
      out.number = nextNumber(doc.series);
    } else if (isNew && !kind_.identityKey && out.number.trimmed().isEmpty()) {
      throw DocumentError(QStringLiteral("Scrieți numărul documentului."));
    } else if (isNew && !kind_.identityKey &&
               c_->Execute(QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ?")
                               .arg(quoted(kind_.headerTable), quoted(kind_.keyColumn)),
                           {out.number})
                       ->fields()["N"]
                       .toInt() > 0) {
      // A typed key (a list's code, a sheet's product) another document holds: opened, not overwritten.
      throw DocumentError(QStringLiteral("Documentul %1 există deja: deschideți-l pentru a-l modifica.").arg(out.number));
    }
    if (!kind_.seriesType.isEmpty() && out.date.isValid()) {
      // Numbers follow their dates within a series (the server holds the same for every writer).
      const QDateTime floor = seriesFloor(doc.series, out.number);
      if (floor.isValid() && out.date.date() < floor.date())
        throw DocumentError(QStringLiteral("Data %1 este înaintea documentului anterior al seriei, din %2: numerele unei serii "
                                           "urmează datele (Codul fiscal, art. 319 (20) a) și b)). Data nu poate fi înainte de %2.")
                                .arg(forms::dateText(out.date.date()), forms::dateText(floor.date())));
    }
    // A document without a line is not a document: it is not written, and the number it took goes
    // back with the transaction.
    bool goods = false;
    for (const lines::LineRecord& r : out.lines) goods = goods || !r.code.isEmpty();
    if (!goods) throw DocumentError(QStringLiteral("Documentul nu are nicio linie: scrieți cel puțin un produs."));
    rows = lineRows(out);
    out.linesEdited = isNew || linesChanged(out, rows);
    if (out.linesEdited) totalsFromRows(out, rows);
    writeHeader(out, isNew);
    if (afterHeader) afterHeader();
    writeLines(out, rows);
    writeCorrected(out);
    if (linksCorrected() && !out.corrected.trimmed().isEmpty()) {
      // What the storno takes back against what its document sold, refused naming the line (the server holds
      // the same for every writer when the transaction commits).
      try {
        c_->Execute(QStringLiteral("SELECT dbo.%1(?)").arg(kind_.corrects.check), {out.number});
      } catch (const ado::Error& e) {
        if (e.SqlState == QLatin1String("P0001")) throw DocumentError(e.Description);
        throw;
      }
    }
    writeReceipts(out, receipts);
    writeNotes(out, notes);
    out.snapshot = snapshot(key(out));
  });
  doc.number = out.number;
  doc.id = out.id;
  doc.partnerName = out.partnerName;
  if (kind_.namesNotes) {
    doc.lines = out.lines;
    doc.notes = out.notes;
  }
  doc.dueDate = out.dueDate;
  doc.agent = out.agent;
  doc.agentName = out.agentName;
  doc.saved = true;
  doc.snapshot = out.snapshot;
  doc.storedHeader = out.storedHeader;
  // The rows just written are what the next save writes over, each against its line (an empty line
  // that was not written against none).
  doc.storedRows.clear();
  for (int i = 0, j = 0; i < doc.lines.size(); ++i) {
    const lines::LineRecord& r = doc.lines[i];
    const bool written = (!textIsData(kind_) && !r.text.isEmpty()) || !r.code.isEmpty();
    const QVariantMap row = written && j < rows.size() ? rows[j++] : QVariantMap();
    doc.storedRows << (row.contains("text") && row.size() == 1 ? QVariantMap() : row);
  }
  doc.origin.clear();
  doc.untouched = QList<bool>(doc.lines.size(), false);
  doc.linesEdited = false;
  doc.net = out.net;
  doc.vat = out.vat;
  doc.excise = out.excise;
  doc.taxes = out.taxes;
  if (doc.ec == 0) doc.ec = kind_.ec;
  if (doc.journal.isEmpty()) doc.journal = kind_.journal;
}

void DocumentStore::partnerTerms(Document& doc) {
  const bool due = hasHeaderField(kind_, HeaderField::DueDate) && !doc.dueDate.isValid();
  const bool agent = hasHeaderField(kind_, HeaderField::Agent) && (doc.agent.isNull() || !doc.agent.isValid());
  if ((!due && !agent) || kind_.partners.table.isEmpty()) return;
  ado::RecordsetPtr p = c_->Execute(QStringLiteral("SELECT P.[Termen De Plata] AS [Termen], P.[Agent] AS [Ag], A.[Denumire Agent] AS [Den] "
                                                   "FROM %1 P LEFT OUTER JOIN [Agenti] A ON A.[Agent] = P.[Agent] WHERE P.%2 = ?")
                                        .arg(quoted(kind_.partners.table), quoted(kind_.partners.codeColumn)),
                                    {doc.partner.trimmed()});
  if (p->EOF_()) return;
  if (due) doc.dueDate = doc.date.addDays(std::max(0, p->fields()["Termen"].toInt()));
  if (agent && !p->fields()["Ag"].Value().isNull()) {
    doc.agent = p->fields()["Ag"].toInt();
    doc.agentName = p->fields()["Den"].toString();
  }
}

Document DocumentStore::load(const QString& numberOrId) {
  // Kinds keyed by the database are opened by their number as the user knows it (the note's number,
  // the receipt's document number); the key itself is taken too where no number matches it.
  QVariant k = kind_.identityKey ? QVariant(numberOrId.toInt()) : QVariant(numberOrId);
  if (kind_.identityKey && hasHeaderField(kind_, HeaderField::Number)) {
    QString numberColumn;
    for (const HeaderColumn& h : kind_.header)
      if (h.field == HeaderField::Number) numberColumn = h.column;
    QString where = QStringLiteral("%1 = ?").arg(quoted(numberColumn));
    QVariantList params{numberOrId};
    for (const HeaderColumn& h : kind_.header)
      if (h.field == HeaderField::Journal) {
        where += QStringLiteral(" AND %1 = ?").arg(quoted(h.column));
        params << kind_.journal;
      }
    ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT %1 AS [K] FROM %2 WHERE %3 ORDER BY %1 DESC")
                                           .arg(quoted(kind_.keyColumn), quoted(kind_.headerTable), where),
                                       params);
    if (!rs->EOF_()) k = rs->fields()["K"].Value();
  }
  QStringList cols;
  for (const HeaderColumn& h : kind_.header) cols << quoted(h.column);
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(cols.join(", "), quoted(kind_.headerTable), quoted(kind_.keyColumn)),
                                     {k});
  if (rs->EOF_()) throw DocumentError(QStringLiteral("Documentul %1 nu există.").arg(numberOrId));
  Document d;
  for (const HeaderColumn& h : kind_.header) {
    const QVariant v = rs->fields()[h.column].Value();
    setHeader(d, h.field, v);
    d.storedHeader.insert(h.column.toLower(), v);
  }
  // A receipt's entry into the depot at its own day and hour follows it when it moves (the window shows the one
  // day); an entry written apart stays.
  if (d.entryDate == d.date) d.entryDate = QDateTime();
  if (kind_.identityKey)
    d.id = k.toInt();
  else
    d.number = rs->fields()[kind_.keyColumn].toString();
  // A document of another kind is not opened under this one: a save would make it this kind.
  if (hasHeaderField(kind_, HeaderField::Ec) && d.ec != kind_.ec)
    throw DocumentError(QStringLiteral("Documentul %1 este %2 (EC %3), nu %4: deschideți-l din meniul lui.")
                            .arg(numberOrId, ecName(d.ec))
                            .arg(d.ec)
                            .arg(kind_.name));
  if (hasHeaderField(kind_, HeaderField::Journal) && d.journal.compare(kind_.journal, Qt::CaseInsensitive) != 0)
    throw DocumentError(QStringLiteral("Documentul %1 este o înregistrare a jurnalului %2; „%3” deschide doar "
                                       "înregistrările jurnalului %4.")
                            .arg(numberOrId, d.journal, kind_.name, kind_.journal));
  d.saved = true;
  d.linesEdited = false;
  d.snapshot = snapshot(k);
  if (linksCorrected()) {
    ado::RecordsetPtr linked =
        c_->Execute("SELECT TOP 1 [DocP] FROM [RelatedF] WHERE [DocT] = ? ORDER BY [IdRelatie]", {d.number});
    if (!linked->EOF_()) d.corrected = linked->fields()["DocP"].toString();
  }

  if (kind_.namesNotes)
    for (ado::RecordsetPtr r = c_->Execute(
             "SELECT R.[DocP] AS [Nr] FROM [RelatedF] R INNER JOIN [Cap_IESIRI] N ON N.[Document] = R.[DocP] "
             "WHERE R.[DocT] = ? AND N.[EC] IN (5, 6) ORDER BY R.[IdRelatie]",
             {d.number});
         !r->EOF_(); r->MoveNext())
      d.notes << r->fields()["Nr"].toString().trimmed();
  if (kind_.namesReceipts)
    for (ado::RecordsetPtr r = c_->Execute(
             "SELECT COALESCE(NULLIF(RTRIM([Document]), ''), 'NIR ' + CONVERT(nvarchar(20), [IdDocument])) AS [Nr] "
             "FROM [Cap INTRARI] WHERE [Factura] = ? ORDER BY [IdDocument]",
             {d.number});
         !r->EOF_(); r->MoveNext())
      d.receipts << r->fields()["Nr"].toString();

  QMap<int, lines::LineRecord> byCrt;
  QMap<int, QVariantMap> rowByCrt;
  for (rs = c_->Execute(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY [Crt]")
                            .arg(quoted(kind_.linesTable), quoted(kind_.lineKeyColumn)),
                        {k});
       !rs->EOF_(); rs->MoveNext()) {
    QVariantMap row;
    for (int i = 0; i < rs->fields().Count(); ++i) row.insert(rs->fields()[i].Name().toLower(), rs->fields()[i].Value());
    const int crt = row.take("crt").toInt();
    row.remove(kind_.lineKeyColumn.toLower());
    lines::LineRecord r;
    for (const LineColumn& l : kind_.lineColumns) setLine(r, l.field, row.value(l.column.toLower()));
    // The discount that gives back the value as typed, to full precision.
    if (hasLineField(kind_, LineField::Net)) {
      const double gross = r.quantity * r.price;
      r.net = rowNet(row);
      if (gross != 0 && r.net != gross * (1 - r.discount / 100)) r.discount = (gross - r.net) * 100 / gross;
    }
    r.kind = 1;
    byCrt.insert(crt, r);
    rowByCrt.insert(crt, row);
  }
  if (!kind_.textTable.isEmpty() && !numberShared(d.number))
    for (rs = c_->Execute(
             QStringLiteral("SELECT [Crt], [Text] FROM %1 WHERE [Document] = ?").arg(quoted(kind_.textTable)), {k});
         !rs->EOF_(); rs->MoveNext()) {
      lines::LineRecord r;
      r.text = rs->fields()["Text"].toString();
      r.kind = 100;
      byCrt.insert(rs->fields()["Crt"].toInt(), r);
    }
  const CodeCatalog& cat = kind_.codes;
  const QString nameSql = cat.table.isEmpty() ? QString()
                                              : QStringLiteral("SELECT %1 AS [Nume] FROM %2 WHERE %3 = ?")
                                                    .arg(quoted(cat.nameColumn), quoted(cat.table), quoted(cat.codeColumn));
  int key = 0;
  for (auto it = byCrt.cbegin(); it != byCrt.cend(); ++it) {
    lines::LineRecord r = it.value();
    r.key = ++key;
    if (!nameSql.isEmpty() && r.text.isEmpty()) {
      rs = c_->Execute(nameSql, {r.code});
      if (!rs->EOF_()) r.name = rs->fields()["Nume"].toString();
    }
    d.lines << r;
    d.storedRows << rowByCrt.value(it.key());
    d.untouched << false;
  }
  return d;
}

}  // namespace documents
