#include "host/documents/documentstore.h"

#include "platform/ado/ado.h"

#include <QStringList>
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
      return ec;
    case HeaderField::Date:
      return d.date;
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
      return {};  // the kind's own journal: DocumentStore writes it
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
    case HeaderField::Journal:
    case HeaderField::UnitCost:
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
}  // namespace

void DocumentStore::check(const Document& doc) const {
  for (const HeaderColumn& h : kind_.header) {
    if (h.maxLength > 0) checkText(headerValue(doc, h.field, kind_.ec).toString(), h.maxLength, h.column);
    // A sheet is for, and a note hands over, some quantity of its product.
    if (h.field == HeaderField::Quantity && !(doc.quantity > 0))
      throw DocumentError(QStringLiteral("Câmpul „%1” trebuie să fie mai mare decât 0.").arg(h.column));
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
      if (l.maxLength > 0) checkText(lineValue(r, l.field).toString(), l.maxLength, l.column, crt);
  }
  if (kind_.balanced && !isBalanced(doc.lines)) throw DocumentError(QStringLiteral("Inregistrare Neechilibrata !"));
}

bool isBalanced(const QList<lines::LineRecord>& lines) {
  // Debit in the price, credit in the quantity; a line may hold both, and each side counts
  // (db/README.md, "Accounting notes").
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

QString DocumentStore::nextNumber(int series) {
  if (series == 0) throw DocumentError(QStringLiteral("Alegeți seria documentului."));
  // The series row stays locked until the save ends: a second save of the series waits for it.
  ado::RecordsetPtr rs = c_->Execute(
      "SELECT [Serie], [FirstDoc], [LastDoc], [CurrentDoc] FROM [SeriiDocumente] WITH (UPDLOCK) WHERE [IdSerie] = ?",
      {series});
  if (rs->EOF_()) throw DocumentError(QStringLiteral("Seria %1 nu există.").arg(series));
  const QString prefix = rs->fields()["Serie"].toString();
  const int first = rs->fields()["FirstDoc"].toInt();
  const int last = rs->fields()["LastDoc"].toInt();
  const QVariant current = rs->fields()["CurrentDoc"].Value();
  const int next = current.isNull() ? first : std::max(current.toInt() + 1, first);
  if (next > last)
    throw DocumentError(
        QStringLiteral("Seria %1 s-a terminat: ultimul număr, %2, a fost folosit.").arg(prefix).arg(last));
  c_->Execute("UPDATE [SeriiDocumente] SET [CurrentDoc] = ? WHERE [IdSerie] = ?", {next, series});
  return prefix + QString::number(next);
}

void DocumentStore::writeHeader(Document& doc, bool isNew) {
  QStringList cols, marks, sets;
  QVariantList values;
  for (const HeaderColumn& h : kind_.header) {
    if (kind_.identityKey && h.column == kind_.keyColumn) continue;
    cols << quoted(h.column);
    marks << QStringLiteral("?");
    sets << quoted(h.column) + QStringLiteral(" = ?");
    values << (h.field == HeaderField::Journal ? QVariant(kind_.journal) : headerValue(doc, h.field, kind_.ec));
  }
  if (isNew) {
    c_->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quoted(kind_.headerTable), cols.join(", "), marks.join(", ")),
                values);
    if (kind_.identityKey) doc.id = c_->Execute("SELECT SCOPE_IDENTITY() AS [Id]")->fields()["Id"].toInt();
  } else {
    values << key(doc);
    c_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quoted(kind_.headerTable), sets.join(", "), quoted(kind_.keyColumn)),
                values);
  }
}

void DocumentStore::writeLines(const Document& doc) {
  const QVariant k = key(doc);
  c_->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(kind_.linesTable), quoted(kind_.lineKeyColumn)),
              {k});
  if (!kind_.textTable.isEmpty())
    c_->Execute(QStringLiteral("DELETE FROM %1 WHERE [Document] = ?").arg(quoted(kind_.textTable)), {k});
  QStringList cols{quoted(kind_.lineKeyColumn), "[Crt]"}, marks{"?", "?"};
  for (const LineColumn& l : kind_.lineColumns) {
    cols << quoted(l.column);
    marks << "?";
  }
  const QString insertLine = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(quoted(kind_.linesTable), cols.join(", "), marks.join(", "));
  const bool freeText = !textIsData(kind_);
  int crt = 0;
  for (const lines::LineRecord& r : doc.lines) {
    ++crt;
    if (freeText && !r.text.isEmpty()) {
      c_->Execute(
          QStringLiteral("INSERT INTO %1 ([Document], [Crt], [Text]) VALUES (?, ?, ?)").arg(quoted(kind_.textTable)),
          {k, crt, r.text});
      continue;
    }
    QVariantList values{k, crt};
    for (const LineColumn& l : kind_.lineColumns) values << lineValue(r, l.field);
    c_->Execute(insertLine, values);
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

void DocumentStore::checkEntry(const Document& doc) {
  if (!kind_.closedJournal.isEmpty()) {
    const QVariant closed =
        c_->Execute("SELECT dbo.DataInchisa(?) AS [Data]", {kind_.closedJournal})->fields()["Data"].Value();
    if (!closed.isNull() && doc.date.date() <= closed.toDate())
      throw DocumentError(QStringLiteral("Data %1 este în perioada închisă a jurnalului %2 (închis până la %3 inclusiv).")
                              .arg(doc.date.date().toString(QStringLiteral("dd.MM.yyyy")), kind_.closedJournal,
                                   closed.toDate().toString(QStringLiteral("dd.MM.yyyy"))));
  }
  const CodeCatalog& cat = kind_.codes;
  if (cat.table.isEmpty()) return;
  const QString sql = QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE %2 = ? AND %3 = 0")
                          .arg(quoted(cat.table), quoted(cat.codeColumn), quoted(cat.inactiveColumn));
  int crt = 0;
  for (const lines::LineRecord& r : doc.lines) {
    ++crt;
    if (!r.text.isEmpty()) continue;
    if (c_->Execute(sql, {r.code})->fields()["N"].toInt() == 0)
      throw DocumentError(QStringLiteral("%1 %2 (linia %3) nu există sau este inactiv.").arg(cat.what, r.code).arg(crt));
  }
}

void DocumentStore::save(Document& doc) {
  check(doc);
  // Lines without a product or text (an empty last line) are not part of the document; where the
  // text is a line's type or currency, a line without a product is empty whatever its text.
  const bool freeText = !textIsData(kind_);
  Document out = doc;
  out.lines.clear();
  for (const lines::LineRecord& r : doc.lines)
    if ((freeText && !r.text.isEmpty()) || !r.code.isEmpty()) out.lines << r;
  c_->BeginTrans();
  try {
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
    }
    checkEntry(out);
    if (isNew && !kind_.counter.isEmpty()) {
      out.number = counterNumber();
    } else if (isNew && kind_.seriesNumbered) {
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
    writeHeader(out, isNew);
    if (afterHeader) afterHeader();
    writeLines(out);
    c_->CommitTrans();
  } catch (...) {
    if (c_->TransactionLevel() > 0) {
      try {
        c_->RollbackTrans();
      } catch (...) {
      }
    }
    throw;
  }
  doc.number = out.number;
  doc.id = out.id;
  doc.saved = true;
}

Document DocumentStore::load(const QString& numberOrId) {
  const QVariant k = kind_.identityKey ? QVariant(numberOrId.toInt()) : QVariant(numberOrId);
  QStringList cols;
  for (const HeaderColumn& h : kind_.header) cols << quoted(h.column);
  ado::RecordsetPtr rs = c_->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(cols.join(", "), quoted(kind_.headerTable), quoted(kind_.keyColumn)),
                                     {k});
  if (rs->EOF_()) throw DocumentError(QStringLiteral("Documentul %1 nu există.").arg(numberOrId));
  Document d;
  for (const HeaderColumn& h : kind_.header) setHeader(d, h.field, rs->fields()[h.column].Value());
  if (kind_.identityKey)
    d.id = k.toInt();
  else
    d.number = numberOrId;
  d.saved = true;

  QMap<int, lines::LineRecord> byCrt;
  QStringList lineCols{"[Crt]"};
  for (const LineColumn& l : kind_.lineColumns) lineCols << quoted(l.column);
  for (rs = c_->Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY [Crt]")
                            .arg(lineCols.join(", "), quoted(kind_.linesTable), quoted(kind_.lineKeyColumn)),
                        {k});
       !rs->EOF_(); rs->MoveNext()) {
    lines::LineRecord r;
    for (const LineColumn& l : kind_.lineColumns) setLine(r, l.field, rs->fields()[l.column].Value());
    r.kind = 1;
    byCrt.insert(rs->fields()["Crt"].toInt(), r);
  }
  if (!kind_.textTable.isEmpty())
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
  for (lines::LineRecord r : byCrt) {
    r.key = ++key;
    if (!nameSql.isEmpty() && r.text.isEmpty()) {
      rs = c_->Execute(nameSql, {r.code});
      if (!rs->EOF_()) r.name = rs->fields()["Nume"].toString();
    }
    d.lines << r;
  }
  return d;
}

}  // namespace documents
