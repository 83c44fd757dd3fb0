#include "viewers/formdesigner/preview.h"

#include "platform/report/report.h"
#include "viewers/common/records.h"
#include "viewers/common/samples.h"
#include "viewers/common/templates.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

namespace formdesigner {

namespace {

using report::Definition;
using report::RowSourcePtr;

// The columns a definition reads: by table (-1: wherever the engine finds them, else the details
// table), and how many columns the fields bound by position need.
struct Needs {
  QMap<int, QStringList> columns;
  int positions = 0;
  void add(int table, const QString& column) {
    if (!column.isEmpty() && !columns[table].contains(column, Qt::CaseInsensitive)) columns[table] << column;
  }
};

Needs needsOf(const Definition& d) {
  Needs n;
  const int details = d.detailTable;
  for (const report::GroupDef& g : d.groups) {
    n.add(details, g.column);
    n.positions = qMax(n.positions, g.columnIndex + 1);
  }
  for (const report::SectionDef& s : d.sections)
    for (const report::ObjectDef& o : s.objects) {
      if (o.kind == report::ObjectKind::Field && o.source == report::FieldSource::Column) {
        n.add(o.table, o.column);
        n.positions = qMax(n.positions, o.columnIndex + 1);
      } else if (o.kind == report::ObjectKind::Field && o.source == report::FieldSource::Summary) {
        n.add(o.table >= 0 ? o.table : details, o.column);
      } else if (o.kind == report::ObjectKind::Chart) {
        n.add(details, o.chart.column);
      } else if (o.kind == report::ObjectKind::Crosstab) {
        for (const QString& c : {o.crosstab.rows, o.crosstab.columns, o.crosstab.column}) n.add(details, c);
      } else if (o.kind == report::ObjectKind::Subreport) {
        for (const auto& link : o.links) n.add(details, link.first);
      }
    }
  return n;
}

// The template's sample document, table by table (0-based).
QMap<int, RowSourcePtr> samplesFor(const QString& fileName) {
  using namespace viewers;
  namespace s = viewers::samples;
  const QString f = fileName.toLower();
  auto is = [&f](const QString& name) { return f == name.toLower(); };
  QMap<int, RowSourcePtr> t;
  if (is(tpl::InvoiceA4) || is(tpl::InvoiceA5) || is(tpl::InvoicePackaging) || is(tpl::InvoiceReceipt)) {
    t[0] = report::fromRecordset(*s::invoiceHeader());
    t[1] = report::fromRecordset(*s::invoiceLines(3));
    if (is(tpl::InvoiceReceipt)) t[2] = report::fromRecordset(*s::invoiceReceipt());
  } else if (is(tpl::DeliveryA4) || is(tpl::DeliveryA5)) {
    t[0] = report::fromRecordset(*s::deliveryHeader());
    t[1] = report::fromRecordset(*s::deliveryLines(3));
  } else if (is(tpl::Sheet) || is(tpl::SheetConsumption)) {
    t[0] = records::recordRows(*s::filled(records::TechnicalSheet, s::technicalSheetRows(4)), records::TechnicalSheet);
  }
  return t;
}

// A table with further columns, each showing its own name on every row.
RowSourcePtr widened(const RowSourcePtr& rows, const QStringList& more) {
  QStringList columns;
  for (int c = 0; rows && c < rows->columnCount(); ++c) columns << rows->columnName(c);
  columns << more;
  auto out = std::make_shared<report::MemoryRows>(columns);
  const long count = rows ? qMax(1L, rows->rowCount()) : 1;
  for (long r = 0; r < count; ++r) {
    QVariantList row;
    for (int c = 0; rows && c < rows->columnCount(); ++c) row << (r < rows->rowCount() ? rows->value(r, c) : QVariant());
    for (const QString& m : more) row << m;
    out->append(row);
  }
  return out;
}

void bind(report::Report& rpt, const Definition& d, QMap<int, RowSourcePtr> tables) {
  const Needs n = needsOf(d);
  int count = qMax(int(d.tables.size()), d.detailTable + 1);
  for (auto it = n.columns.begin(); it != n.columns.end(); ++it) count = qMax(count, it.key() + 1);
  for (auto it = tables.begin(); it != tables.end(); ++it) count = qMax(count, it.key() + 1);
  auto has = [&tables](int t, const QString& c) { return tables.value(t) && tables.value(t)->indexOf(c) >= 0; };
  QMap<int, QStringList> missing;
  for (auto it = n.columns.begin(); it != n.columns.end(); ++it)
    for (const QString& c : it.value()) {
      if (it.key() >= 0) {
        if (!has(it.key(), c)) missing[it.key()] << c;
        continue;
      }
      bool found = false;
      for (int t = 0; t < count; ++t) found = found || has(t, c);
      if (!found && !missing[d.detailTable].contains(c, Qt::CaseInsensitive)) missing[d.detailTable] << c;
    }
  // Fields bound by position read the details table's columns in order.
  const RowSourcePtr details = tables.value(d.detailTable);
  for (int p = details ? details->columnCount() + missing.value(d.detailTable).size() : missing.value(d.detailTable).size();
       p < n.positions; ++p)
    missing[d.detailTable] << QStringLiteral("Coloana%1").arg(p + 1);
  for (int t = 0; t < count; ++t) {
    RowSourcePtr rows = tables.value(t);
    if (!rows || !missing.value(t).isEmpty()) rows = widened(rows, missing.value(t));
    rpt.setDataSource(rows, t + 1);
  }
  for (const report::SectionDef& s : d.sections)
    for (const report::ObjectDef& o : s.objects)
      if (o.kind == report::ObjectKind::Subreport && d.subreports.contains(o.subreport))
        bind(rpt.subreport(o.name), *d.subreports.value(o.subreport), {});
}

}  // namespace

void bindSample(report::Report& report, const QString& fileName) {
  bind(report, report.definition(), samplesFor(QFileInfo(fileName).fileName()));
}

}  // namespace formdesigner
