#include "platform/testing/rows.h"

#include "platform/ado/ado.h"

#include <QDateTime>
#include <QStringList>

namespace testing_db {

QString rows(ado::Connection* c, const QString& sql, const QVariantList& params, const RowsFormat& format) {
  ado::RecordsetPtr rs = c->Execute(sql, params);
  QStringList out;
  for (; !rs->EOF_(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->fields().Count(); ++i) {
      const QVariant v = rs->fields()[i].Value();
      const int t = v.userType();
      if (v.isNull())
        f << format.nullText;
      else if (t == QMetaType::Double || t == QMetaType::Float)
        f << QString::number(v.toDouble(), format.numberFormat, format.precision);
      else if ((t == QMetaType::QDateTime || t == QMetaType::QDate) && !format.dateFormat.isEmpty())
        f << v.toDate().toString(format.dateFormat);
      else
        f << v.toString();
    }
    out << f.join(u' ');
  }
  return out.join(format.rowSeparator);
}

}  // namespace testing_db
