#pragma once
// A statement in SQL Server's dialect with its '?' markers and the values that go with them, in
// order. Every value a user typed or picked travels in `params`, never inside `text`.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace frame {

struct Statement {
  QString text;
  QVariantList params;

  // Appends a marker for `value` and returns it, so that conditions read naturally:
  //   where << "TipuriProduse.Cont = " + st.bind(text);
  QString bind(const QVariant& value) {
    params << value;
    return QStringLiteral("?");
  }
  // "?, ?, ?" for a list of values (an IN list).
  QString bindList(const QVariantList& values) {
    QStringList marks;
    for (const QVariant& v : values) marks << bind(v);
    return marks.join(QStringLiteral(", "));
  }
  bool isEmpty() const { return text.isEmpty(); }
};

// Joins conditions with AND ("" when there are none).
QString allOf(const QStringList& conditions);

}  // namespace frame
