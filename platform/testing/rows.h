#pragma once

#include <QString>
#include <QVariantList>

namespace ado { class Connection; }

namespace testing_db {

// How `rows` writes a result: numbers with `precision` digits in `numberFormat` ('f' decimals, 'g' significant
// digits), dates in `dateFormat` (empty: as the field's text), a null as `nullText`; fields joined by a blank,
// rows by `rowSeparator`.
struct RowsFormat {
  char numberFormat = 'f';
  int precision = 2;
  QString dateFormat = {};
  QString nullText = {};
  QString rowSeparator = QStringLiteral(" | ");
};

// The rows of a query as one text, for comparing a result with the rows a user sees.
QString rows(ado::Connection* c, const QString& sql, const QVariantList& params = {}, const RowsFormat& format = {});

}  // namespace testing_db
