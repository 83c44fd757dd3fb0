/*
 * Enters or changes one piecework row: a date, a quantity and the codes of an order, an employee
 * and an operation. The constructor builds the controls and the key table, whose lookups answer
 * through picked; ModificaDocumente fills the fields from a saved row. A DataChanged mark means a
 * code is not yet confirmed by a lookup or a loaded row, and Salveaza refuses to write while one
 * is set. It then tests the date against the validated period, and writes the row and recomputes
 * the pay in one transaction. validated_ and loadedDate_ carry the saved row's state from loading
 * to saving.
 */
#include "entry/salaco/salaco.h"

#include "shared/numericfield/numericfield.h"

namespace piecework {

// picked reads these columns by position, so the two must change together: Id is cell 1 and goes
// into the field, Cod and Denumire are cells 2 and 3.
const char* const kOrders =
    "SELECT CONVERT(varchar(10), DataDoc, 103) AS [Data Document], Id AS [Numar Document], Cod, Denumire FROM pC "
    "WHERE Id LIKE ? ORDER BY Id";
const char* const kEmployees = "SELECT Cod, Nume, Prenume FROM Sal_Pers WHERE Cod LIKE ? ORDER BY Nume, Prenume";
const char* const kNorms = "SELECT Cod, Descriere FROM sal_acordcod WHERE Cod LIKE ? ORDER BY Cod, Descriere";

namespace {
constexpr int kComanda = 0, kMarca = 1, kOperatie = 2;
// value labels: product code and name, surname and first name, norm description
constexpr int zCod = 31, zDenumire = 0, zNume = 1, zPrenume = 3, zDescriere = 4;
}  // namespace

Salaco::Salaco(QWidget* parent)
    : entry::EntryWindow(parent), dta(new forms::DatePicker(QStringLiteral("dta"), this)), txtX(new NumericField(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  escapeQuestion = QStringLiteral("Doriti anularea operatie curente ?");
  utilitiesOnF2 = false;
  newItems = false;
  refused = QStringLiteral("';,");
  setObjectName(QStringLiteral("Salaco"));
  setCaption(QStringLiteral("Salrii Acord"));
  setBorderStyle(forms::vbFixedSingle);
  setClientSize(7200, 4300);
  setBackColor(0);
  const char* captions[] = {"Data Documentului:", "Cantitatea:", "Comanda:", "Marca:", "Operatie:"};
  const double labelPos[][2] = {{120, 200}, {3840, 200}, {120, 700}, {120, 1700}, {120, 2700}};
  for (int i = 0; i < 5; ++i) {
    auto* l = new forms::Label(QStringLiteral("y"), QString::fromUtf8(captions[i]), this);
    l->setForeColor(0xFFFFFF);
    l->Move(labelPos[i][0], labelPos[i][1], 1600, 300);
    y.add(i, l);
  }
  // Rows with value true start blank and are filled in at run time; the others are fixed captions.
  // The index of a value row must match its z constant above.
  const struct {
    int index;
    const char* caption;
    double left, top, width;
    bool value;
  } zs[] = {{10, "Produs:", 120, 1200, 1600, false}, {31, "", 1800, 1200, 1500, true}, {0, "", 3360, 1200, 3720, true},
            {2, "Salariat:", 120, 2200, 1600, false}, {1, "", 1800, 2200, 2600, true}, {3, "", 4460, 2200, 2620, true},
            {5, "Descriere:", 120, 3200, 1600, false}, {4, "", 1800, 3200, 5280, true}};
  for (const auto& s : zs) {
    auto* l = new forms::Label(QStringLiteral("z"), QString::fromUtf8(s.caption), this);
    l->setForeColor(s.value ? 0x00FFFF : 0xFFFFFF);
    if (s.value) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    l->Move(s.left, s.top, s.width, 300);
    z.add(s.index, l);
  }
  dta->setFormat(forms::DatePicker::dtpCustom);
  dta->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  dta->Move(1800, 160, 1800, 330);
  txtX->setObjectName(QStringLiteral("txtX"));
  txtX->setNumarZecimale(2);
  // setGeometry takes pixels while Move takes twips, hence the division by 15: 5400 twips are 360
  // pixels.
  txtX->setGeometry(5400 / 15, 160 / 15, 1680 / 15, 330 / 15);
  const double boxTop[] = {660, 1660, 2660};
  const double boxWidth[] = {2400, 1500, 2400};
  for (int i = 0; i < 3; ++i) {
    auto* t = new forms::TextBox(QStringLiteral("txt"), this);
    t->Move(1800, boxTop[i], boxWidth[i], 330);
    t->setForeColor(0x00FF00);
    t->setBackColor(0);
    t->setBorderStyle(1);  // an empty field shows where it is on the black form
    t->setBorderColor(0x008000);
    txt.add(i, t);
  }
  watchText(txt(kComanda), 0, {z(zCod), z(zDenumire)});
  watchText(txt(kMarca), 0, {z(zNume), z(zPrenume)});
  watchText(txt(kOperatie), 0, {z(zDescriere)});
  const char* buttons[] = {"Salveaza", "Renunta"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new forms::CommandButton(QStringLiteral("cmdApi"), QString::fromUtf8(buttons[i]), this);
    b->Move(i == 0 ? 3600 : 5400, 3700, 1680, 450);
    cmdApi.add(i, b);
  }
  connect(cmdApi(0), &QPushButton::clicked, this, [this] { Salveaza(); });
  connect(cmdApi(1), &QPushButton::clicked, this, [this] { UnloadForm(); });

  auto lookup = [this](const char* sql, int field, const char* list) {
    // The text is read when the lookup runs, not when the table is built.
    return [this, sql, field, list] {
      openList(QString::fromLatin1(sql), {entry::likePattern(txt(field)->text())}, QString::fromLatin1(list));
    };
  };
  using entry::FieldKind;
  using entry::to;
  // The list names here are the keys picked tests for, so both must change together. The last
  // entry leads back to the operation field, so forward moves circle between it and the two
  // buttons.
  moves = {
      {.field = dta, .kind = FieldKind::Date, .next = to(txtX->txt)},
      {.field = txtX, .kind = FieldKind::Number, .next = to(txt(kComanda)), .previous = to(dta)},
      {.field = txt(kComanda), .next = to(txt(kMarca)), .previous = to(txtX->txt),
       .lookup = lookup(kOrders, kComanda, "Selectare Comanda Produs")},
      {.field = txt(kMarca), .next = to(txt(kOperatie)), .previous = to(txt(kComanda)),
       .lookup = lookup(kEmployees, kMarca, "Salariati")},
      {.field = txt(kOperatie), .next = to(cmdApi(0)), .previous = to(txt(kMarca)),
       .lookup = lookup(kNorms, kOperatie, "Coduri Norme Productie")},
      {.field = cmdApi(0), .kind = FieldKind::Button, .next = to(cmdApi(1)), .previous = to(txt(kOperatie))},
      {.field = cmdApi(1), .kind = FieldKind::Button, .next = to(txt(kOperatie)), .previous = to(cmdApi(0))},
  };
}

void Salaco::load() {
  adopt(*this);
  limitDates(dta);
  dta->setValue(DataProgram.date());
  // Marked until a lookup confirms them, so an untouched field cannot be saved.
  for (int i = 0; i < 3; ++i) txt(i)->DataChanged = true;
}

void Salaco::picked(const QString& listName, const QStringList& cells) {
  // The text goes first, because setting it empties the labels, and the mark is cleared last,
  // since a change of text can set it again. An order row "05/03/2024", "118", "P7", "Ax" puts 118
  // in the field and P7 and Ax in its labels.
  auto put = [&](int field, const QList<std::pair<int, int>>& labels, int textCell) {
    txt(field)->setText(cells.value(textCell));  // empties the field's labels
    for (const auto& [label, cell] : labels) z(label)->setCaption(cells.value(cell));
    txt(field)->DataChanged = false;
  };
  if (listName == QLatin1String("Selectare Comanda Produs")) {
    put(kComanda, {{zCod, 2}, {zDenumire, 3}}, 1);
    txt(kMarca)->setFocus();
  } else if (listName == QLatin1String("Salariati")) {
    put(kMarca, {{zNume, 1}, {zPrenume, 2}}, 0);
    txt(kOperatie)->setFocus();
  } else if (listName == QLatin1String("Coduri Norme Productie")) {
    put(kOperatie, {{zDescriere, 1}}, 0);
    cmdApi(0)->setFocus();
  }
}

void Salaco::lockRecord(bool on) {
  dta->setEnabled(!on);
  txtX->setLocked(on);
  for (int i = 0; i < 3; ++i) txt(i)->setLocked(on);
}

// False means the row no longer exists and the window has been unloaded.
bool Salaco::ModificaDocumente() {
  ado::RecordsetPtr rs = connection->Execute(
      QStringLiteral("SELECT Data, Comanda, Marca, Cod, Cant, V FROM sal_acord WHERE Ida = ?"), {IdDocument});
  if (rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"));
    UnloadForm();
    return false;
  }
  // Kept apart from the picker, because Salveaza must judge the date the row was saved with even
  // after the user changes it.
  loadedDate_ = rs->fields()[0].Value().toDate();
  dta->setValue(loadedDate_);
  txt(kComanda)->setText(rs->fields()[1].toString());
  txt(kMarca)->setText(rs->fields()[2].toString());
  txt(kOperatie)->setText(rs->fields()[3].toString());
  txtX->setValoare(rs->fields()[4].toDouble());
  validated_ = rs->fields()[5].toInt() != 0;
  // Used after the fields are filled, as setting their text empties the labels. A code with no row
  // leaves its labels blank.
  auto label = [this](const char* sql, const QString& key, QList<std::pair<int, int>> labels) {
    ado::RecordsetPtr r = connection->Execute(QString::fromLatin1(sql), {key});
    for (const auto& [l, col] : labels) z(l)->setCaption(r->EOF_() ? QString() : r->fields()[col].toString());
  };
  label("SELECT Cod, Denumire FROM pC WHERE Id = ?", txt(kComanda)->text(), {{zCod, 0}, {zDenumire, 1}});
  label("SELECT Nume, Prenume FROM Sal_Pers WHERE Cod = ?", txt(kMarca)->text(), {{zNume, 0}, {zPrenume, 1}});
  label("SELECT Descriere FROM sal_acordcod WHERE Cod = ?", txt(kOperatie)->text(), {{zDescriere, 0}});
  // Saved codes count as confirmed, so they can be saved again without a lookup.
  for (int i = 0; i < 3; ++i) txt(i)->DataChanged = false;
  dta->setFocus();
  if (validated_) {
    message(QStringLiteral("Acest document nu se poate modifica!!"), 64, 0, QStringLiteral("Inregistrare Validata"));
    lockRecord(true);  // what cannot be written cannot be typed either
    // The picker focused above is now disabled, so the focus goes to the save button, which for a
    // validated row just closes the window.
    cmdApi(0)->setFocus();
  }
  return true;
}

// The year is not passed; Salveaza accepts only days of financialYear for the record it writes.
// Called inside the save's transaction, so pay and record are committed or dropped together.
void Salaco::recomputeMonth(const QString& marca, int luna) {
  connection->Execute(QStringLiteral("SELECT sal_modi(?, ?)"), {marca, luna});
}

// True means a row was written, whether the window then stays open or unloads. False leaves the
// window open for correction, except for a validated row, which closes it unwritten.
bool Salaco::Salveaza() {
  if (validated_) {
    UnloadForm();
    return false;
  }
  QList<entry::SaveCheck> checks = entry::columnChecks(
      {{txt(kComanda), QStringLiteral("Comanda"), 20}, {txt(kMarca), QStringLiteral("Marca"), 10},
       {txt(kOperatie), QStringLiteral("Operatie"), 30}});
  for (int i = 0; i < 3; ++i)
    checks.append({[this, i] { return txt(i)->DataChanged; }, entry::says(QStringLiteral("Introduceti un cod corect !!")),
                   entry::to(txt(i))});
  // The field has two decimals, so 0.01 is the least quantity accepted; zero and negatives fail.
  checks.append({[this] { return txtX->Valoare() < 0.01; }, entry::says(QStringLiteral("Introduceti o cantitate corecta!!")),
                 entry::to(txtX)});
  if (!runChecks(checks)) return false;

  std::optional<QDateTime> validation;
  try {
    validation = entry::validationDate(connection, IdSoc, QStringLiteral("Sal"));
  } catch (const std::exception& e) {
    message(entry::errorText(e), 16, 0, QStringLiteral("EROARE!"));
    return false;
  }
  // A missing company row is refused rather than read as "nothing validated", which would open
  // every date.
  if (!validation) {
    message(QStringLiteral("Societatea cu numarul %1 nu exista in lista societatilor; data validarii salariilor nu poate fi "
                           "citita.").arg(IdSoc),
            16, 0, QStringLiteral("DATA GRESITA"));
    return false;
  }
  // Payroll is validated by whole days: the date's day, whatever its time.
  const QDate validatedThrough = validation->isValid() ? validation->date() : QDate(1900, 1, 1);
  const QDate day = dta->Value();
  // The books are kept by year: a record of another year's month belongs to that year's payroll.
  if (day.year() != financialYear) {
    message(QStringLiteral("Data %1 nu este in anul %2 al societatii: lucrul in acord al altui an se introduce in anul lui.")
                .arg(day.toString(QStringLiteral("dd/MM/yyyy")))
                .arg(financialYear),
            48, 0, QStringLiteral("DATA GRESITA"));
    dta->setFocus();
    return false;
  }
  // A record of a validated period stays there: it is neither re-dated nor changed.
  const QDate checked = Incarcata && loadedDate_.isValid() && loadedDate_ <= validatedThrough ? loadedDate_ : day;
  // With validation through 31/03, a row loaded as 15/03 and re-dated 05/04 is checked as 15/03
  // and refused; one loaded as 10/04 and re-dated 20/03 is checked as 20/03 and refused too. The
  // day 31/03 itself is closed, 01/04 is open.
  if (checked <= validatedThrough) {
    message(entry::closedDateMessage(*validation, QDateTime(checked, QTime(0, 0))), 48, 0, QStringLiteral("DATA GRESITA"));
    dta->setFocus();
    return false;
  }
  const QDateTime when(day, QTime(0, 0));
  const bool ok = saveInTransaction([&] {
    // A second closing date is tested inside the transaction, just before the write; null lets the
    // row through.
    const QVariant closed = connection->Execute(QStringLiteral("SELECT DataInchisa('Sal')"))->fields()[0].Value();
    if (!closed.isNull() && day <= closed.toDate())
      throw entry::Refusal{entry::closedDateMessage(closed.toDateTime(), when), 48, QStringLiteral("DATA GRESITA")};
    // The order follows the markers of both statements below; the update adds IdDocument for its
    // last one.
    const QVariantList values{when, txtX->Valoare(), txt(kComanda)->text(), txt(kMarca)->text(), txt(kOperatie)->text()};
    // The months whose pay the record is part of: the employee's month of the record as saved, and, for a
    // record changed, the one it was in before.
    QList<std::pair<QString, int>> months{{txt(kMarca)->text(), day.month()}};
    if (!Incarcata) {
      connection->Execute(QStringLiteral("INSERT INTO sal_acord (Data, Cant, Comanda, Marca, Cod) VALUES (?, ?, ?, ?, ?)"), values);
    } else {
      // UPDLOCK keeps other writers off the row until the transaction ends, so the old month read
      // here is still the one the update replaces. No row means deleted or validated; the update
      // then touches nothing and the refusal below follows.
      ado::RecordsetPtr was =
          connection->Execute(QStringLiteral("SELECT Marca, Data FROM sal_acord WITH (UPDLOCK) WHERE Ida = ? AND V = 0"), {IdDocument});
      if (!was->EOF_()) months.append({was->fields()[0].toString(), was->fields()[1].Value().toDate().month()});
      long affected = 0;
      connection->Execute(QStringLiteral("UPDATE sal_acord SET Data = ?, Cant = ?, Comanda = ?, Marca = ?, Cod = ? "
                                    "WHERE Ida = ? AND V = 0"),
                     values + QVariantList{IdDocument}, &affected);
      if (affected == 0) {
        // The condition V = 0 misses a validated row as well as a deleted one, so a second read
        // without it picks the message. The throw comes before any pay is recomputed.
        const bool gone = connection->Execute(QStringLiteral("SELECT 1 FROM sal_acord WHERE Ida = ?"), {IdDocument})->EOF_();
        throw gone ? entry::Refusal{QStringLiteral("Acest document a fost sters!!"), 16, QStringLiteral("Inregistrare Stearsa")}
                   : entry::Refusal{QStringLiteral("Acest document nu se poate modifica!!"), 64,
                                    QStringLiteral("Inregistrare Validata")};
      }
    }
    // The pay rows of those months made again in the same transaction (the piecework of a piece-rate employee
    // is the month's realised salary), so the next payroll shows the record.
    if (months.size() == 2 && months[1] == months[0]) months.removeLast();
    // A row of employee 41 moved from March to April gives (41, 4) and (41, 3), and both are
    // recomputed; an edit within April gives the same pair twice and runs once. A change of
    // employee recomputes both employees.
    for (const auto& [marca, luna] : months) recomputeMonth(marca, luna);
  });
  if (!ok) return false;
  if (askAnother()) {
    // Back to a new record: with Incarcata still set, the next save would update the old row
    // instead of inserting one.
    Incarcata = false;
    IdDocument.clear();
    loadedDate_ = QDate();
    clearFields(this);  // the value labels empty with their fields; the quantity 0, typed again for every record
    // Marked again after clearing, so each code must be chosen anew for the next record.
    for (int i = 0; i < 3; ++i) txt(i)->DataChanged = true;
    dta->setFocus();
  } else {
    UnloadForm();
  }
  return true;
}

}  // namespace piecework
