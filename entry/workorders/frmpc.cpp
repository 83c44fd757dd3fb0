#include "entry/workorders/frmpc.h"

#include "shared/numericfield/numbertext.h"
#include "shared/numericfield/numericfield.h"

namespace workorders {

const char* const kProductsByCode =
    "SELECT [Cod Produs], [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] IN (SELECT Cod FROM pFT) "
    "AND [Cod Produs] LIKE ? ORDER BY [Cod Produs]";
const char* const kProductsByName =
    "SELECT [Cod Produs], [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] IN (SELECT Cod FROM pFT) "
    "AND [Denumire Produs] LIKE ? ORDER BY [Cod Produs]";
// A client order whose partner has no name is found by the pattern of an empty name.
const char* const kClientOrders =
    "SELECT CONVERT(varchar(10), CC.Data, 103) AS Data, CC.Document, CC.Tert, CC.Denumire "
    "FROM CC INNER JOIN CL ON CL.Document = CC.Document AND CL.Cod = ? "
    "LEFT JOIN productiegrcom(?) AS P ON P.cod = CL.Cod AND P.idsup = CL.Document "
    "WHERE CC.Ec = 161 AND ISNULL(CC.Denumire, '') LIKE ? "
    "GROUP BY CC.Data, CC.Document, CC.Tert, CC.Denumire "
    "HAVING SUM(CL.Cantitate) - ISNULL(AVG(P.Cantitate), 0) > 0 "
    "ORDER BY CC.Denumire, CC.Data, CC.Document";

namespace {
constexpr int kCod = 0, kDenumire = 1, kIntocmit = 2, kComanda = 3;
}

frmPc::frmPc(QWidget* parent) : entry::EntryWindow(parent), txtX(new NumericField(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  escapeQuestion = QStringLiteral("Doriti anularea operatie curente ?");
  utilitiesOnF2 = false;
  newItems = false;
  refused = QStringLiteral("';,");
  setObjectName(QStringLiteral("frmPc"));
  setCaption(QStringLiteral("Comenzi Productie"));
  setBorderStyle(forms::vbFixedSingle);
  setClientSize(7800, 2900);
  setBackColor(0);
  const char* captions[] = {"Data Documentului:", "Data Limita:", "Cod Produs:", "Denumire Produs:",
                            "Cantitatea:", "Intocmit:", "Comanda:"};
  const double labelPos[][2] = {{120, 200}, {3960, 200}, {120, 700}, {3960, 700}, {120, 1200}, {3960, 1200}, {120, 1700}};
  for (int i = 0; i < 7; ++i) {
    auto* l = new forms::Label(QStringLiteral("y"), QString::fromUtf8(captions[i]), this);
    l->setForeColor(0xFFFFFF);
    l->Move(labelPos[i][0], labelPos[i][1], 1600, 300);
    y.add(i, l);
  }
  for (int i = 0; i < 2; ++i) {
    auto* d = new forms::DatePicker(QStringLiteral("dta"), this);
    d->setFormat(forms::DatePicker::dtpCustom);
    d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    d->Move(i == 0 ? 1800 : 5640, 160, 1800, 330);
    dta.add(i, d);
  }
  const double boxPos[][3] = {{1800, 660, 1900}, {5640, 660, 2040}, {5640, 1160, 2040}, {1800, 1660, 5880}};
  for (int i = 0; i < 4; ++i) {
    auto* t = new forms::TextBox(QStringLiteral("txt"), this);
    t->Move(boxPos[i][0], boxPos[i][1], boxPos[i][2], 330);
    t->setForeColor(0x00FF00);
    t->setBackColor(0);
    t->setBorderStyle(1);  // an empty field shows where it is on the black form
    t->setBorderColor(0x008000);
    txt.add(i, t);
    watchText(t);
  }
  txtX->setObjectName(QStringLiteral("txtX"));
  txtX->setNumarZecimale(2);
  txtX->setGeometry(1800 / 15, 1160 / 15, 1900 / 15, 330 / 15);
  const char* buttons[] = {"Salveaza", "Renunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new forms::CommandButton(QStringLiteral("cmdApi"), QString::fromUtf8(buttons[i]), this);
    b->Move(i == 0 ? 4200 : 6000, 2250, 1680, 450);
    cmdApi.add(i, b);
  }
  connect(cmdApi(0), &QPushButton::clicked, this, [this] { Salveaza(); });
  connect(cmdApi(1), &QPushButton::clicked, this, [this] { UnloadForm(); });

  using entry::FieldKind;
  using entry::to;
  auto lookupProduct = [this](const char* sql, int field) {
    return [this, sql, field] {
      openList(QString::fromLatin1(sql), {entry::likePattern(txt(field)->text())}, QStringLiteral("Comanda Produs"));
    };
  };
  moves = {
      {.field = dta(0), .kind = FieldKind::Date, .next = to(dta(1))},
      {.field = dta(1), .kind = FieldKind::Date, .next = to(txt(kCod))},
      {.field = txt(kCod), .next = to(txt(kDenumire)), .previous = to(dta(1)),
       .lookup = lookupProduct(kProductsByCode, kCod)},
      {.field = txt(kDenumire), .next = to(txtX->txt), .previous = to(txt(kCod)),
       .lookup = lookupProduct(kProductsByName, kDenumire)},
      {.field = txtX, .kind = FieldKind::Number, .next = to(txt(kIntocmit)), .previous = to(txt(kDenumire))},
      {.field = txt(kIntocmit), .next = to(txt(kComanda)), .previous = to(txtX->txt)},
      {.field = txt(kComanda), .next = to(cmdApi(0)), .previous = to(txt(kIntocmit)),
       .lookup = [this] {
         openList(QString::fromLatin1(kClientOrders),
                  {txt(kCod)->text(), txt(kCod)->text(), entry::likePattern(txt(kComanda)->text())},
                  QStringLiteral("Comenzi"));
       },
       .lookupOnEnterOnly = true},
      {.field = cmdApi(0), .kind = FieldKind::Button, .next = to(cmdApi(1)), .previous = to(txt(kComanda))},
      {.field = cmdApi(1), .kind = FieldKind::Button, .next = to(txt(kComanda)), .previous = to(cmdApi(0))},
  };
}

void frmPc::load() {
  adopt(*this);
  for (int i = 0; i < 2; ++i) {
    limitDates(dta(i));
    dta(i)->setValue(DataProgram.date());
  }
  for (int i = 0; i < 4; ++i) txt(i)->DataChanged = true;
}

QString frmPc::ValText(double m_Valoare) { return numericfield::plainText(m_Valoare); }

void frmPc::picked(const QString& listName, const QStringList& cells) {
  if (listName == QLatin1String("Comanda Produs")) {
    txt(kCod)->setText(cells.value(0));
    txt(kDenumire)->setText(cells.value(1));
    txt(kCod)->DataChanged = false;
    txt(kDenumire)->DataChanged = false;
    txtX->txt->setFocus();
  } else if (listName == QLatin1String("Comenzi")) {
    txt(kComanda)->setText(cells.value(1));
    txt(kComanda)->DataChanged = false;
    cmdApi(0)->setFocus();
  }
}

bool frmPc::ModificaDocumente() {
  ado::RecordsetPtr rs = connection->Execute(
      QStringLiteral("SELECT DataDoc, DataLimita, Cod, Denumire, Intocmit, Cantitate, IdSup FROM pC WHERE Id = ?"), {IdDocument});
  if (rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"));
    UnloadForm();
    return false;
  }
  dta(0)->setValue(rs->fields()[0].Value().toDate());
  dta(1)->setValue(rs->fields()[1].Value().toDate());
  txt(kCod)->setText(rs->fields()[2].toString());
  txt(kDenumire)->setText(rs->fields()[3].toString());
  txt(kIntocmit)->setText(rs->fields()[4].toString());
  txtX->setValoare(rs->fields()[5].toDouble());
  txt(kComanda)->setText(rs->fields()[6].toString());
  dta(0)->setEnabled(false);
  txt(kCod)->setLocked(true);
  txt(kDenumire)->setLocked(true);
  for (int i : {kCod, kDenumire, kComanda}) txt(i)->DataChanged = false;
  dta(1)->setFocus();
  return true;
}

bool frmPc::Salveaza() {
  using entry::says;
  const auto wrongCode = says(QStringLiteral("Introduceti un cod corect !!"));
  const QList<entry::SaveCheck> checks =
      QList<entry::SaveCheck>{
          {[this] { return dta(0)->Value() > dta(1)->Value(); }, says(QStringLiteral("Introduceti o data corecta !!")),
           [this]() -> QWidget* { return dta(0)->isEnabled() ? static_cast<QWidget*>(dta(0)) : dta(1); }},
          {[this] { return txt(kCod)->DataChanged || txt(kDenumire)->DataChanged; }, wrongCode, entry::to(txt(kCod))},
          {[this] { return txtX->Valoare() < 0.01; }, says(QStringLiteral("Introduceti o cantitate corecta!!")),
           entry::to(txtX)},
          // An order typed but not chosen is refused like the product.
          {[this] { return txt(kComanda)->DataChanged && !txt(kComanda)->text().trimmed().isEmpty(); }, wrongCode,
           entry::to(txt(kComanda))},
      } +
      entry::columnChecks({{txt(kCod), QStringLiteral("Cod Produs"), 20},
                           {txt(kDenumire), QStringLiteral("Denumire Produs"), 50},
                           {txt(kIntocmit), QStringLiteral("Intocmit"), 30},
                           {txt(kComanda), QStringLiteral("Comanda"), 20}});
  if (!runChecks(checks)) return false;
  if (txt(kComanda)->DataChanged) txt(kComanda)->setText(QString());
  const QDateTime doc(dta(0)->Value(), QTime(0, 0)), limita(dta(1)->Value(), QTime(0, 0));
  const bool ok = saveInTransaction([&] {
    if (Incarcata) {
      long affected = 0;
      connection->Execute(QStringLiteral("UPDATE pC SET Cod = ?, DataDoc = ?, DataLimita = ?, Cantitate = ?, Denumire = ?, "
                                    "Intocmit = ?, IdSup = ? WHERE Id = ?"),
                     {txt(kCod)->text(), doc, limita, txtX->Valoare(), txt(kDenumire)->text(), txt(kIntocmit)->text(),
                      txt(kComanda)->text(), IdDocument},
                     &affected);
      if (affected == 0)
        throw entry::Refusal{QStringLiteral("Acest document a fost sters!!"), 16, QStringLiteral("Inregistrare Stearsa")};
      return;
    }
    using namespace ado;
    Command cmd;
    cmd.ActiveConnection = connection;
    cmd.CommandType = adCmdStoredProc;
    cmd.CommandText = QStringLiteral("pCC");
    cmd.Append(cmd.CreateParameter(QStringLiteral("DataDoc"), adDBTimeStamp, adParamInput, 0, doc));
    cmd.Append(cmd.CreateParameter(QStringLiteral("DataLimita"), adDBTimeStamp, adParamInput, 0, limita));
    cmd.Append(cmd.CreateParameter(QStringLiteral("Cod"), adVarWChar, adParamInput, 50, txt(kCod)->text()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("Denumire"), adVarWChar, adParamInput, 50, txt(kDenumire)->text()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("Cantitate"), adDouble, adParamInput, 0, txtX->Valoare()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("Intocmit"), adVarWChar, adParamInput, 50, txt(kIntocmit)->text()));
    cmd.Append(cmd.CreateParameter(QStringLiteral("IdSup"), adVarWChar, adParamInput, 50, txt(kComanda)->text()));
    cmd.Execute();
  });
  if (!ok) return false;
  if (askAnother()) {
    emptyForNew();
  } else {
    UnloadForm();
  }
  return true;
}

void frmPc::emptyForNew() {
  Incarcata = false;
  IdDocument.clear();
  clearFields(this);
  for (int i = 0; i < 4; ++i) txt(i)->DataChanged = true;
  dta(0)->setEnabled(true);
  dta(0)->setFocus();
}

}  // namespace workorders
