#pragma once
// Every print viewer of the reprint doubled by ProgID for a test's lifetime: each call is recorded
// with its ProgID, method, arguments (a record as "rs", a Boolean as True or False) and the record's
// columns and rows, so that a test compares what a click handed a viewer with what the user would see.
#include "platform/com/registry.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace frame::testkit {

struct ViewerCall {
  QString progId, method;
  QStringList args;
  QStringList columns;
  QList<QVariantMap> rows;  // by lower-case column name; a column without a name as "#<position>"
  // The value of a column of a row as text (numbers without trailing zeros), trimmed.
  QString cell(int row, const QString& column) const;
};

class ViewerDoubles {
public:
  ViewerDoubles();
  ~ViewerDoubles();
  ViewerDoubles(const ViewerDoubles&) = delete;
  ViewerDoubles& operator=(const ViewerDoubles&) = delete;
  const QList<ViewerCall>& calls() const;

private:
  std::vector<std::unique_ptr<com::ScopedFactory>> factories_;
};

}  // namespace frame::testkit
