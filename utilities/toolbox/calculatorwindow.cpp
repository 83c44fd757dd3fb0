// The calculator window and its currency picker.
#include "platform/com/guard.h"
#include "shared/ratetable/ratetable.h"
#include "utilities/toolbox/module.h"
#include "utilities/toolbox/windows.h"

using namespace forms;
using namespace toolbox;

namespace {
constexpr quint32 kCalcGrey = vbRGB(64, 64, 64);
constexpr quint32 kCalcSilver = vbRGB(192, 192, 192);

// Makes one button of the calculator. All of them get a black background and bold Arial; the
// place, size and ink vary, and the memory keys are given another background after this returns.
CommandButton* key(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h,
                   quint32 ink) {
  auto* b = new CommandButton(name, caption, in);
  b->Move(l, t, w, h);
  b->setForeColor(ink);
  b->setBackColor(0);
  b->setFont(vbFont(QStringLiteral("Arial"), 10, true));
  return b;
}
}  // namespace

// The state machine gets the regional decimal separator here, because the texts it builds and
// reads back must use the same one. The constructor then works in a fixed order: controls,
// connections, the starting rate, the two lists, and a first show().
frmCalculator::frmCalculator() : calc(forms::regional().decimalPoint) {
  setObjectName(QStringLiteral("frmCalculator"));
  setCaption(QStringLiteral("Calculator"));
  setBorderStyle(vbFixedSingle);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(4140, 5280);

  lblCurs = new Label(QStringLiteral("lblCurs"), QString(), this);
  lblCurs->Move(120, 60, 3900, 240);
  lblCurs->setForeColor(vbRGB(0, 255, 0));
  lblCurs->setBackColor(0);
  Shape1 = new Shape(QStringLiteral("Shape1"), this);
  Shape1->Move(120, 330, 3480, 450);
  Shape2 = new Shape(QStringLiteral("Shape2"), this);
  Shape2->Move(120, 840, 3480, 450);
  // The fill colours are left to show(), which lights the frame of the unit being typed.
  for (Shape* s : {Shape1, Shape2}) {
    s->setShape(4);
    s->setBorderColor(vbRGB(0, 255, 0));
    s->setFillStyle(0);
  }
  ValLei = new outside::LabelNumar(this);
  ValLei->setObjectName(QStringLiteral("ValLei"));
  ValLei->setGeometry(twipsRect(180, 380, 3360, 350));
  ValLei->setMoneda(QStringLiteral("Lei"));
  ValValuta = new outside::LabelNumar(this);
  ValValuta->setObjectName(QStringLiteral("ValValuta"));
  ValValuta->setGeometry(twipsRect(180, 890, 3360, 350));
  lblM = new Label(QStringLiteral("lblM"), QStringLiteral("M"), this);
  lblM->Move(3690, 420, 300, 300);
  lblM->setForeColor(vbRGB(128, 255, 128));
  lblM->setBackColor(vbRGB(128, 128, 128));
  lblM->setAlignment(2);

  const double top = 1440;
  cmdMPlus = key(QStringLiteral("cmdMPlus"), QStringLiteral("M+"), this, 120, top, 750, 330, kCalcSilver);
  cmdMMinus = key(QStringLiteral("cmdMMinus"), QStringLiteral("M-"), this, 900, top, 750, 330, kCalcSilver);
  cmdMR = key(QStringLiteral("cmdMR"), QStringLiteral("MR"), this, 1680, top, 750, 330, kCalcSilver);
  cmdMC = key(QStringLiteral("cmdMC"), QStringLiteral("MC"), this, 2460, top, 750, 330, kCalcSilver);
  cmdVal = key(QStringLiteral("cmdVal"), QStringLiteral("Val"), this, 3240, top, 780, 330, vbRGB(0, 255, 0));
  for (CommandButton* b : {cmdMPlus, cmdMMinus, cmdMR, cmdMC}) b->setBackColor(vbRGB(0, 0, 128));

  // Columns step by 660 and rows by 600, so a key of 600 by 540 leaves a gap of 60 both ways. A
  // double key must include that gap: "0" is 2 * 600 + 60 = 1260 wide and runs from 780 to 2040,
  // just before the decimal key at 2100.
  const double col[] = {120, 780, 1440, 2100, 2760, 3420}, row[] = {1900, 2500, 3100, 3700};
  const double w = 600, h = 540;
  const quint32 yellow = vbRGB(192, 192, 0), red = vbRGB(255, 0, 0);
  cmdUnload = key(QStringLiteral("cmdUnload"), QStringLiteral("Off"), this, col[0], row[0], w, h, red);
  CancelEntry = key(QStringLiteral("CancelEntry"), QStringLiteral("CE"), this, col[0], row[1], w, h, red);
  Cancel = key(QStringLiteral("Cancel"), QStringLiteral("C"), this, col[0], row[2], w, 2 * h + 60, red);
  // Row and column of each digit, the digit being the position in the table: 7 is {0, 1}, so its
  // key stands at left 780, top 1900.
  const int digitsAt[10][2] = {{3, 1}, {2, 1}, {2, 2}, {2, 3}, {1, 1}, {1, 2}, {1, 3}, {0, 1}, {0, 2}, {0, 3}};
  for (int d = 0; d <= 9; ++d) {
    Number.add(d, key(QStringLiteral("Number"), QString::number(d), this, col[digitsAt[d][1]], row[digitsAt[d][0]],
                      d == 0 ? 2 * w + 60 : w, h, kCalcSilver));
  }
  Decimal = key(QStringLiteral("Decimal"), QStringLiteral("."), this, col[3], row[3], w, h, kCalcSilver);
  // The first number is the index in the Operator array, not the drawing order. Index 4 must stay
  // "=", since Enter and the window's activation put the focus there, and the captions must equal
  // the constants of Calculator because a click passes the caption on as the operation.
  struct OpPlace { int index; const char* caption; int r, c; double height; } ops[] = {
      {5, "%", 0, 4, h}, {7, "+/-", 0, 5, h}, {2, "X", 1, 4, h}, {0, "/", 1, 5, h},
      {1, "+", 2, 4, 2 * h + 60}, {3, "-", 2, 5, h}, {4, "=", 3, 5, h}};
  for (const OpPlace& o : ops)
    Operator.add(o.index, key(QStringLiteral("Operator"), QString::fromLatin1(o.caption), this, col[o.c], row[o.r], w,
                              o.height, yellow));

  cmbUM = new ComboBox(QStringLiteral("cmbUM"), this);
  cmbUM->Move(120, 4500, 1800, 330);
  cmbPrecizie = new ComboBox(QStringLiteral("cmbPrecizie"), this);
  cmbPrecizie->Move(2220, 4500, 1800, 330);
  for (ComboBox* c : {cmbUM, cmbPrecizie}) {
    c->setBackColor(0);
    c->setForeColor(vbRGB(0, 255, 0));
    connect(c, &ComboBox::GotFocus, this, [c] { c->setBackColor(kCalcGrey); });
    connect(c, &ComboBox::LostFocus, this, [c] { c->setBackColor(0); });
  }

  // The calculator itself knows nothing of windows, so a refused division comes back through this
  // callback and the message is shown here.
  calc.onDivisionByZero = [] { tell(QStringLiteral("Impartire la 0 !!"), 48, 0, QStringLiteral("Eroare")); };
  // Digits answer to the mouse button and not to Click, so a digit key that only holds the focus
  // is not entered again by a key press. The keyboard's digits come through typed().
  Number.on(&CommandButton::MouseUp, [this](int d, int, int, double, double) { calc.digit(d); show(); });
  Operator.on(&CommandButton::Click, [this](int i) { calc.op(Operator(i)->Caption()); show(); });
  connect(Decimal, &CommandButton::Click, this, [this] { calc.decimalPoint(); show(); });
  connect(Cancel, &CommandButton::Click, this, [this] { calc.clear(); show(); });
  connect(CancelEntry, &CommandButton::Click, this, [this] { calc.clearEntry(); show(); });
  connect(cmdUnload, &CommandButton::Click, this, [this] { UnloadForm(); });
  connect(cmdMPlus, &CommandButton::Click, this, [this] { calc.memoryPlus(); show(); });
  connect(cmdMMinus, &CommandButton::Click, this, [this] { calc.memoryMinus(); show(); });
  connect(cmdMR, &CommandButton::Click, this, [this] { calc.memoryRecall(); show(); });
  connect(cmdMC, &CommandButton::Click, this, [this] { calc.memoryClear(); show(); });
  connect(cmdVal, &CommandButton::Click, this, com::guarded([this] { AlegeMoneda::ShowForm(this, QStringLiteral("$")); }));
  connect(cmbUM, &ComboBox::Click, this, [this] {
    // The text compared must stay the same as the item added to the list below; anything else
    // counts as typing in the currency.
    calc.setLeiMode(cmbUM->Text() == QLatin1String("Lei"));
    show();
  });
  connect(cmbPrecizie, &ComboBox::Click, this, [this] {
    // Only the first character is read, "4 zecimale" giving 4, so each item of the list has to
    // begin with its one-digit precision.
    calc.setPrecision(cmbPrecizie->Text().left(1).toInt());
    show();
  });
  // Typed characters reach the calculator from the keypad's buttons only.
  QList<CommandButton*> keypad = Number.controls();
  keypad += Operator.controls();
  keypad << Cancel << CancelEntry;
  for (CommandButton* b : keypad) {
    connect(b, &CommandButton::KeyPress, this, [this, b](int& keyAscii) { typed(keyAscii, b); });
    connect(b, &CommandButton::KeyDown, this, [this, b](int& keyCode, int) {
      // Enter means "=" whichever digit or operator has the focus: after typing 7 the focus is on
      // "7", yet Enter computes the result. Clearing keyCode keeps the key from going further. On
      // C and CE, Enter is left to the button itself.
      if (keyCode == vbKeyReturn && b != Cancel && b != CancelEntry) {
        keyCode = 0;
        calc.op(Calculator::kEquals);
        show();
        Operator(4)->SetFocus();
      } else if (keyCode == vbKeyEscape) {
        keyCode = 0;
        UnloadForm();
      }
    });
  }
  connect(this, &Form::MouseDown, this, [this](int button, int, double, double) {
    if (button == 1) MutaFereastra(this);
  });
  // The keyboard types into the calculator as soon as it opens: the focus stands on the keypad ("=").
  connect(this, &Form::Activate, this, [this, keypad] {
    setTopmost(true);
    // The focus moves only if it is not on a keypad button already, so coming back to the window
    // keeps the key last used. With no focused widget, or one that is no button, the cast gives
    // null and "=" is chosen.
    if (!keypad.contains(qobject_cast<CommandButton*>(QApplication::focusWidget()))) Operator(4)->SetFocus();
  });

  // Load: the latest rate up to the working day, EUR's where it has one, else the first currency's.
  lblCurs->setCaption(QStringLiteral("Nu este setat nici un curs valutar!!"));
  try {
    latestRate();
  } catch (const std::exception&) {
    // No rate table to read: the calculator works in lei until a currency is chosen.
  }
  lblM->hide();
  for (const char* p : {"0 zecimale", "2 zecimale", "4 zecimale", "6 zecimale"}) cmbPrecizie->AddItem(QString::fromLatin1(p));
  cmbUM->AddItem(QStringLiteral("Lei"));
  cmbUM->AddItem(QStringLiteral("Valuta"));
  cmbPrecizie->setListIndex(1);
  cmbUM->setListIndex(0);
  // Precision and unit are also set directly, to match the items just selected, so the starting
  // state does not hang on the lists raising Click.
  calc.setPrecision(2);
  calc.setLeiMode(true);
  show();
}

// Takes the first usable rate and stops, so the order in which readCurrency returns the rows
// decides which day wins. If nothing is found, the calculator keeps the rate it had.
void frmCalculator::latestRate() {
  ado::Connection* conn = Shared::Priza.data();
  if (!conn) return;
  QStringList codes = ratetable::currencies(conn);
  // EUR goes in front and also keeps its own place in the list; the second reading happens only
  // when the first gave no usable rate.
  if (codes.contains(QStringLiteral("EUR"))) codes = QStringList{QStringLiteral("EUR")} + codes;
  const QDate day = Shared::DataProgram.isValid() ? Shared::DataProgram.date() : QDate::currentDate();
  for (const QString& code : codes) {
    for (const ratetable::DayRate& r : ratetable::readCurrency(conn, code, {}, day, true)) {
      // NULL is tested before the conversion, and the negated comparison drops zero, negative and
      // NaN alike. With rows NULL, 0 and 4.9 the third one is taken.
      if (r.rate.isNull() || !(r.rate.toDouble() > 0)) continue;
      // The rate, the caption and the currency's name change together, so the window does not name
      // one currency while converting at the rate of another.
      calc.acceptRate(r.rate.toDouble());
      lblCurs->setCaption(QStringLiteral("Cursul este de  ") + ratetable::rateText(r.rate.toDouble()) +
                          QStringLiteral(" Lei pentru 1 ") + code + QStringLiteral(" (") + forms::dateText(r.day) +
                          QStringLiteral(")"));
      ValValuta->setMoneda(code);
      return;
    }
  }
}

frmCalculator* frmCalculator::open() {
  frmCalculator* w = Single<frmCalculator>::open();
  w->Show(vbModeless);
  return w;
}

// Copies the calculator's state to the controls and does nothing else; opening the window is the
// work of Show(). The calculator does not announce its changes, so a handler that alters it has to
// call this afterwards.
void frmCalculator::show() {
  ValLei->setZecimale(calc.precision);
  ValValuta->setZecimale(calc.precision);
  ValLei->setValoare(calc.valLei);
  ValValuta->setValoare(calc.valValuta);
  ValLei->setActiv(calc.leiMode);
  ValValuta->setActiv(!calc.leiMode);
  Shape1->setFillColor(calc.leiMode ? kCalcGrey : 0);
  Shape2->setFillColor(calc.leiMode ? 0 : kCalcGrey);
  lblM->setVisible(calc.memoryInUse);
}

// Translates one typed character into a calculator call and moves the focus to the matching button
// where there is one to mark. The recognised branches run on to the show() at the end.
void frmCalculator::typed(int& keyAscii, QWidget*) {
  const QChar c(keyAscii);
  // Cleared before the tests, so a character the calculator does not know is swallowed as well.
  keyAscii = 0;
  if (c.isDigit()) {
    calc.digit(c.digitValue());
    Number(c.digitValue())->SetFocus();
  } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {  // the keypad's decimal key either way
    calc.decimalPoint();
  } else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('%') ||
             c == QLatin1Char('*')) {
    // The keyboard's "*" has to become the caption "X": it is what op() expects and what the loop
    // below compares to find the button to focus.
    const QString caption = c == QLatin1Char('*') ? Calculator::kTimes : QString(c);
    calc.op(caption);
    for (CommandButton* b : Operator.controls())
      if (b->Caption() == caption) b->SetFocus();
  } else if (c == QLatin1Char(8)) {
    calc.backspace();
  } else if (c == QLatin1Char('C') || c == QLatin1Char('c')) {
    // The letter clears only the current entry, like CE; the full clear is reached through the C
    // button.
    calc.clearEntry();
    CancelEntry->SetFocus();
  } else {
    // Nothing has changed, so the displays are not refreshed.
    return;
  }
  show();
}

// ---------------------------------------------------------------- AlegeMoneda

AlegeMoneda::AlegeMoneda() {
  setObjectName(QStringLiteral("AlegeMoneda"));
  setCaption(QStringLiteral("Alege Moneda"));
  setBorderStyle(vbFixedDialog);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(3615, 4200);
  // Lets the form see keys before its controls do, so the Escape handler below works with the
  // focus in the list or in the grid.
  KeyPreview = true;
  auto* lbl = new Label(QStringLiteral("lblMoneda"), QStringLiteral("Moneda:"), this);
  lbl->Move(120, 150, 900, 285);
  lbl->setForeColor(vbRGB(0, 255, 0));
  lbl->setBackColor(0);
  cmbMoneda = new ComboBox(QStringLiteral("cmbMoneda"), this);
  cmbMoneda->Move(1080, 120, 2400, 330);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->Move(120, 600, 3360, 2880);
  // The position is the button's index, and the click handler relies on it: 0 accepts, the other
  // one closes.
  const QString captions[] = {QStringLiteral("&Accepta"), QStringLiteral("&Renunta")};
  for (int i = 0; i < 2; ++i) {
    auto* b = cmdAction.add(i, new CommandButton(QStringLiteral("cmdAction"), captions[i], this));
    b->Move(i == 0 ? 240 : 1920, 3660, 1455, 405);
  }
  cmdAction.on(&CommandButton::Click, [this](int i) {
    com::guard([&] {
      if (i == 0) accept();
      else UnloadForm();
    });
  });
  connect(Grid, &FlexGrid::DblClick, this, com::guarded([this] { accept(); }));
  connect(Grid, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
    // Enter on a row does the same as a double click; the key is cleared so that the grid does not
    // handle it too.
    if (keyCode == vbKeyReturn) {
      keyCode = 0;
      com::guard([this] { accept(); });
    }
  });
  connect(cmbMoneda, &ComboBox::Click, this, com::guarded([this] { IncarcaCursuri(); }));
  connect(cmbMoneda, &ComboBox::GotFocus, this, [this] { cmbMoneda->setBackColor(vbRGB(64, 64, 64)); });
  connect(cmbMoneda, &ComboBox::LostFocus, this, [this] { cmbMoneda->setBackColor(0); });
  connect(this, &Form::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyEscape) {
      keyCode = 0;
      UnloadForm();
    }
  });
  // The currencies and rates are read again at each activation, so changes made elsewhere in the
  // meantime show up.
  connect(this, &Form::Activate, this, [this] {
    setTopmost(true);
    com::guard([this] { Reincarca(); });
  });
  connect(this, &Form::Unload, this, [this](int& cancel) {
    // Undoes the disabling done in ShowForm. It must not happen when the unload is cancelled,
    // because the picker then stays open over its caller.
    if (!cancel && caller) caller->setEnabled(true);
  });
  connect(this, &Form::Load, this, [] { newMesaje(); });
}

// Opens the picker as if it were modal: the window itself is modeless, but the caller stays
// disabled until the picker unloads. The list and the grid are filled before the window is shown.
void AlegeMoneda::ShowForm(Form* argForm, const QString& argMoneda) {
  AlegeMoneda* w = Single<AlegeMoneda>::open();
  w->caller = argForm;
  if (argForm) argForm->setEnabled(false);
  w->LoadForm();
  w->Reincarca();
  // Only a listed currency can be chosen: "$" or an unknown code opens on the first one.
  const QString wanted = argMoneda.trimmed();
  // Position 0 is the fallback when no item matches. Case is ignored, so "eur" finds "EUR".
  int at = 0;
  for (int i = 0; i < w->cmbMoneda->ListCount(); ++i)
    if (w->cmbMoneda->List(i).compare(wanted, Qt::CaseInsensitive) == 0) at = i;
  if (w->cmbMoneda->ListCount() > 0) w->cmbMoneda->setListIndex(at);
  // Called directly so that the grid fits the selected currency even if setting the index raises
  // no Click.
  w->IncarcaCursuri();
  w->Show(vbModeless);
}

// Refills the list and keeps the choice by its text, since its position may shift: if a new
// currency lands before EUR, EUR is found again one place lower. A currency that has gone gives
// way to the first one.
void AlegeMoneda::Reincarca() {
  const QString chosen = cmbMoneda->Text();
  {
    // Without the blocker, selecting an item could trigger a read of the rates through Click. It
    // ends with the braces, before the one read that is wanted.
    const QSignalBlocker quiet(cmbMoneda);
    cmbMoneda->Clear();
    for (const QString& c : ratetable::currencies(Shared::Priza.data())) cmbMoneda->AddItem(c);
    int at = 0;
    for (int i = 0; i < cmbMoneda->ListCount(); ++i)
      if (cmbMoneda->List(i) == chosen) at = i;
    if (cmbMoneda->ListCount() > 0) cmbMoneda->setListIndex(at);
  }
  IncarcaCursuri();
}

// Shows the rates of the selected currency. With no currency or no rates, the grid is hidden and
// the accept button disabled; the old cells stay in the hidden grid, which is why accept() checks
// that it is visible.
void AlegeMoneda::IncarcaCursuri() {
  const QString code = cmbMoneda->Text();
  const QVector<ratetable::DayRate> rows =
      code.isEmpty() ? QVector<ratetable::DayRate>{} : ratetable::readCurrency(Shared::Priza.data(), code, {}, {}, true);
  Grid->setVisible(!rows.isEmpty());
  cmdAction(0)->setEnabled(!rows.isEmpty());
  if (rows.isEmpty()) return;
  Grid->setCols(2);
  Grid->setFixedCols(0);
  // One more row for the heading: rate i stands in row i + 1, so three rates need four rows.
  Grid->setRows(rows.size() + 1);
  Grid->setFixedRows(1);
  Grid->setTextMatrix(0, 0, QStringLiteral("Data"));
  Grid->setTextMatrix(0, 1, code);
  Grid->setColAlignment(0, 4);
  Grid->setColAlignment(1, 7);
  Grid->setColWidth(0, 1100);
  Grid->setColWidth(1, 1800);
  for (int i = 0; i < rows.size(); ++i) {
    Grid->setTextMatrix(i + 1, 0, rows[i].day.toString(QStringLiteral("dd/MM/yyyy")));
    // A NULL rate leaves an empty cell, which accept() then answers with its message.
    Grid->setTextMatrix(i + 1, 1, rows[i].rate.isNull() ? QString() : ratetable::rateText(rows[i].rate.toDouble()));
  }
  // Row 1 exists here because the empty case has already returned; the first rate is thus
  // preselected.
  Grid->setRow(1);
  Grid->setCol(0);
  // ShowForm fills the grid while the window is still hidden, when there is no point in moving the
  // focus.
  if (isVisible()) Grid->SetFocus();
}

// Takes the rate from the text of the selected cell, so parseRate has to understand what rateText
// writes. Row 0 is the heading and cannot be accepted.
void AlegeMoneda::accept() {
  if (!Grid->isVisible() || Grid->Row() < 1) return;
  const QString day = Grid->TextMatrix(Grid->Row(), 0);
  const std::optional<double> rate = ratetable::parseRate(Grid->TextMatrix(Grid->Row(), 1));
  frmCalculator* calc = Single<frmCalculator>::current();
  // The picker stays open after the message, so another day can be chosen.
  if (!rate || *rate <= 0) {
    tell(QStringLiteral("Nu exista curs valutar %1 in ziua aleasa (%2) !").arg(cmbMoneda->Text(), day), 64, 0, Caption());
    return;
  }
  // The calculator may have been closed by now; the picker then just unloads.
  if (calc) {
    calc->calc.acceptRate(*rate);
    calc->lblCurs->setCaption(QStringLiteral("Cursul este de  ") + ratetable::rateText(*rate) + QStringLiteral(" Lei") +
                              QStringLiteral(" pentru 1 ") + cmbMoneda->Text());
    calc->ValValuta->setMoneda(cmbMoneda->Text());
    // Only the currency display is passed on, since a new rate leaves the amount in lei as it is.
    calc->ValValuta->setValoare(calc->calc.valValuta);
  }
  UnloadForm();
}
