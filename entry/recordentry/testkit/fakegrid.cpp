/*
 * Stands in for the lookup grid: SeteazaGridParametri fills the rows, a factory held by FakeGrids
 * makes the grids, and last_ and opened_ let a test reach and count them.
 */
#include "entry/recordentry/testkit/fakegrid.h"

namespace recordentry::testkit {

void FakeGrid::SeteazaGridParametri(const QString& strSQL, const QVariantList& Parametri, const QString& NumeGRid,
                                    ado::Connection* aLegatura) {
  sql = strSQL;
  params = Parametri;
  listName = NumeGRid;
  rows.clear();
  ado::RecordsetPtr rs = aLegatura->Execute(strSQL, Parametri);
  for (; !rs->EOF_(); rs->MoveNext()) {
    QString r;
    // Cells "118" and "P7" give ";118;P7", the form RecordWindow splits.
    for (int i = 0; i < rs->fields().Count(); ++i) r += QLatin1Char(';') + rs->fields()[i].toString();
    rows << r;
  }
}

bool focused(QWidget* window, QWidget* x) {
  QWidget* f = window->focusWidget();
  return f && (f == x || x->isAncestorOf(f));
}

FakeGrids::FakeGrids()
    : factory_(std::make_unique<com::ScopedFactory>(QStringLiteral("LookupPanel.dbGRidS"), [this](QObject* parent) {
        auto* g = new FakeGrid(parent);
        // Held by a QPointer, so it turns null once the grid is deleted.
        last_ = g;
        ++opened_;
        return g;
      })) {}

FakeGrids::~FakeGrids() = default;

}  // namespace recordentry::testkit
