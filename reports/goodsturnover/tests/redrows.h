#pragma once
// The stock balance's figures printed red, by the product of their row, as a laid-out report shows them.
#include "platform/report/document.h"

#include <QColor>
#include <QMap>
#include <QStringList>

inline QMap<QString, QStringList> redFields(const report::Document& doc) {
  QMap<long, QString> productOfRow;
  for (const report::Item* i : doc.itemsOf("Produs")) productOfRow[i->row] = i->text;
  QMap<QString, QStringList> red;
  for (const QString field :
       {"Produs", "SICant", "IntrariCant", "IesiriCant", "SFCant", "SIVal", "IntrariVal", "IesiriVal", "SFVal"})
    for (const report::Item* i : doc.itemsOf(field))
      if (QColor(i->color) == QColor(Qt::red)) red[productOfRow.value(i->row)] << field;
  return red;
}
