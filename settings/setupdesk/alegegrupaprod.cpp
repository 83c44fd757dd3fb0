// The account and group picker.
#include "settings/setupdesk/alegegrupaprod.h"

#include "platform/com/guard.h"
#include "settings/setupdesk/catalogs.h"
#include "settings/setupdesk/fereastra.h"
#include "settings/setupdesk/setupdesk.h"

namespace setupdesk {

using namespace forms;

namespace {

// The QPointer turns null by itself when the window is destroyed, so current() gives null and not
// a dangling pointer.
QPointer<AlegeGrupaProd>& instanceAlege() {
  static QPointer<AlegeGrupaProd> w;
  return w;
}

}  // namespace

// Purposes are compared exactly, and one that matches no test falls through to the chart of
// accounts. Each condition holds a single `?`, for the one parameter LoadPickList adds. The names
// in the last list are plain field names without table prefix or brackets, because NarrowPickList
// puts the brackets on.
ListaAlegere listaPentru(const QString& scop) {
  if (scop == u"Grupe produs")
    return {"SELECT GrupeProdus.[Grupa Produs], GrupeProdus.Descriere FROM GrupeProdus", "GrupeProdus.[Grupa Produs] LIKE ?",
            "ORDER BY GrupeProdus.[Grupa Produs]", {"Grupa produs", "Descriere"}, {3000, 4000}, {"Grupa Produs", "Descriere"}};
  if (scop == u"Clasa Cont")
    return {"SELECT zContaGrupa.Grupa, zContaGrupa.Descriere FROM zContaGrupa", "zContaGrupa.Grupa LIKE ?",
            "ORDER BY zContaGrupa.Grupa", {"Clasa cont", "Descriere"}, {3000, 4000}, {"Grupa", "Descriere"}};
  if (scop == u"Subclasa Cont")
    return {"SELECT zContaSubGrupa.SubGrupa, zContaSubGrupa.Descriere FROM zContaSubGrupa", "zContaSubGrupa.SubGrupa LIKE ?",
            "ORDER BY zContaSubGrupa.SubGrupa", {"Subclasa cont", "Descriere"}, {3000, 4000}, {"SubGrupa", "Descriere"}};
  if (scop == u"Centre de productie")
    return {"SELECT Cod, Denumire FROM yC1", "Cod LIKE ?", "ORDER BY Cod", {"Cod", "Denumire"}, {3000, 4000}, {"Cod", "Denumire"}};
  // Cat is displayed but left out of the filter columns, so typing while it is selected filters by
  // Denumire, the last one listed.
  if (scop == u"Grupe Centre")
    return {"SELECT Cod, Denumire, CASE WHEN Tip = 0 THEN 'I' ELSE 'II' END AS Cat FROM yC1", "Cod LIKE ?", "ORDER BY Cod",
            {"Cod", "Descriere", " Cat"}, {2500, 3500, 500}, {"Cod", "Denumire"}};
  // These purposes get a narrower number column and a wider title, 2500 + 4500 against 3000 +
  // 4000; the total stays 7000.
  static const QStringList lat{"Conturi curente la banci",
                               "Conturi CASA",
                               "Conturi de clienti",
                               "Conturi de furnizori",
                               "Alegeti contul pentru > Alte Documente Iesire <",
                               "Alegeti contul pentru > Alte Documente Intrare <"};
  return {"SELECT zConta_Plan.Cont, zConta_Plan.[Titlu Cont] FROM zConta_Plan", "zConta_Plan.Cont LIKE ?",
          "ORDER BY zConta_Plan.Cont", {"Cont", "Descriere"},
          lat.contains(scop) ? QVector<int>{2500, 4500} : QVector<int>{3000, 4000}, {"Cont", "Titlu Cont"}};
}

AlegeGrupaProd::AlegeGrupaProd(QWidget* parent) : Form(parent) {
  fereastraComponentei(this, QStringLiteral("AlegeGrupaProd"), 7455, 3840);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->setFixedRows(1);
  Grid->setFixedCols(0);
  Grid->Move(0, 0, 7410, 3240);
  auto* linie = new Line(QStringLiteral("Line1"), this);
  linie->setBorderColor(0x00008000);
  linie->setLine(0, 3240, 7455, 3240);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Accepta"), this));
  cmdAction(0)->Move(90, 3360, 1290, 375);
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("Renunta"), this));
  cmdAction(1)->Move(6090, 3360, 1290, 375);
  connect(cmdAction(0), &CommandButton::Click, this, com::guarded([this] { AcceptPick(true); }));
  connect(cmdAction(1), &CommandButton::Click, this, [this] { AcceptPick(false); });
  connect(Grid, &FlexGrid::DblClick, this, com::guarded([this] { AcceptPick(true); }));
  connect(Grid, &FlexGrid::KeyDown, this, com::guarded([this](int& KeyCode, int Shift) {
            if (KeyCode == vbKeyReturn) {
              // KeyCode comes by reference; zeroing it marks the key as used, and this is done
              // before AcceptPick unloads the form.
              KeyCode = 0;
              AcceptPick(true);
            } else if (Shift == vbCtrlMask && KeyCode == 'S') {
              KeyCode = 0;
              AcceptPick(true);
            } else if (Shift == vbCtrlMask && KeyCode == 'R') {
              KeyCode = 0;
              AcceptPick(false);
            }
          }));
  // Typed characters go to the quick filter and are then swallowed, so the grid does not act on
  // them too.
  connect(Grid, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    NarrowPickList(KeyAscii);
    KeyAscii = 0;
  });
}

AlegeGrupaProd* AlegeGrupaProd::current() { return instanceAlege().data(); }

QString AlegeGrupaProd::Alege(const QString& scop, const QString& valoare, TextBox* camp, std::function<void(const QString&)> dupa) {
  AlegeGrupaProd* w = fereastraNoua(instanceAlege(), QStringLiteral("AlegeGrupaProd"));
  // The fields must be filled before LoadPickList, which reads the purpose and the filter from
  // them.
  w->strCaption = scop;
  w->Valoare = valoare;
  w->camp_ = camp;
  w->dupa_ = std::move(dupa);
  w->LoadPickList();
  QString alegerea;
  // The choice is caught by signal in a local, so the window is not read after it has unloaded.
  // Capturing the local by reference relies on the modal Show returning only once the window has
  // closed.
  QObject::connect(w, &AlegeGrupaProd::ales, [&alegerea](const QString& a) { alegerea = a; });
  w->Show(vbModal);
  return alegerea;
}

void AlegeGrupaProd::LoadPickList() {
  setCaption(strCaption);
  const ListaAlegere l = listaPentru(strCaption);
  coloane_ = l.coloane;
  tastat_.clear();
  QString sql = l.interogare;
  QVariantList params;
  // An empty filter lists everything; "/" stands for any characters.
  if (!Valoare.trimmed().isEmpty()) {
    sql += QStringLiteral(" WHERE ") + l.conditie;
    // Only "/" widens the search: "41/" becomes "41%" and finds 411, while "41" finds just 41. The
    // blank test trims, but the pattern keeps its blanks.
    params << QString(Valoare).replace(u'/', u'%');
  }
  sql += u' ' + l.ordine;
  try {
    rs = stare().conexiune->Execute(sql, params);
  } catch (const ado::Error& e) {
    Mesaj(e.Description, 16, 0, strCaption);
    // A failed query leaves no recordset, so the code below treats it like an empty list:
    // accepting is disabled and only Renunta remains.
    rs.reset();
  }
  Grid->setDataSource(rs);
  for (int c = 0; c < Grid->Cols(); ++c) {
    if (c < l.antet.size()) Grid->setTextMatrix(0, c, l.antet[c]);
    Grid->setColAlignment(c, 1);
    // A column beyond the given widths gets width 0 and is hidden.
    Grid->setColWidth(c, l.latimi.value(c, 0));
  }
  const bool gol = !rs || rs->RecordCount() == 0;
  cmdAction(0)->setEnabled(!gol);
  Grid->setEnabled(!gol);
  if (!gol) {
    // Row 0 is the fixed header, so the first record is row 1. Starting in column 0 makes the
    // quick filter search the code first.
    Grid->setRow(1);
    Grid->setCol(0);
  }
}

// Every way of closing through the buttons, double click or keys ends here. The choice is cleared
// first, so a refusal, an empty list or a header row emits an empty string. The code is read from
// column 0, whichever column was selected.
void AlegeGrupaProd::AcceptPick(bool accepta) {
  alegerea_.clear();
  if (accepta && rs && rs->RecordCount() > 0 && Grid->Row() >= 1) {
    Grid->setCol(0);
    alegerea_ = Grid->TextMatrix(Grid->Row(), 0);
    if (!alegerea_.isEmpty()) {
      if (camp_) {
        camp_->setText(alegerea_);
        // Lowered after setText, so that the text written by the picker does not count as an edit
        // still to be confirmed.
        camp_->DataChanged = false;
      }
      if (dupa_) dupa_(alegerea_);
    }
  }
  // A centre group counts as confirmed once the picker closed on it, chosen or not.
  if (strCaption == u"Grupe Centre" && camp_) camp_->DataChanged = false;
  // Emitted before the unload, because Alege takes its return value from this signal.
  emit ales(alegerea_);
  UnloadForm();
}

void AlegeGrupaProd::NarrowPickList(int KeyAscii) {
  // No rows normally means nothing to narrow, but with a filter set the rows are merely hidden, so
  // the key is still handled.
  if (!rs || (rs->RecordCount() == 0 && rs->Filter().isEmpty())) return;
  if (KeyAscii == vbKeyReturn || KeyAscii == vbKeyEscape) return;
  tastat_ += QChar(KeyAscii);
  setCaption(strCaption + QStringLiteral(" - ") + tastat_);
  const int col = qBound(0, Grid->Col(), int(coloane_.size()) - 1);
  bool gasit = false;
  if (KeyAscii >= 32 && !coloane_.isEmpty()) {
    // Each key lengthens the prefix: 4 then 1 on Cont gives "[Cont] LIKE '4*'" and then "[Cont]
    // LIKE '41*'". Quotes are doubled so that a typed one does not end the literal.
    rs->setFilter(QStringLiteral("[%1] LIKE '%2*'").arg(coloane_[col], QString(tastat_).replace(u'\'', QStringLiteral("''"))));
    Grid->Refresh();
    gasit = rs->RecordCount() > 0;
  }
  // With no match the whole prefix is dropped and the full list returns; the failing key is not
  // tried alone, so the next one starts a new prefix. Control characters such as Backspace skip
  // the filter above and also end here, which makes them a reset.
  if (!gasit) {
    rs->setFilter(QString());
    Grid->Refresh();
    tastat_.clear();
    setCaption(strCaption);
  }
  Grid->setFocus();
}

}  // namespace setupdesk
