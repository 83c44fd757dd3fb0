// The exchange-rate windows: the table of a range of days, the rates of one day, a new currency.
#include "platform/com/guard.h"
#include "platform/forms/numbers.h"
#include "shared/ratetable/ratetable.h"
#include "utilities/toolbox/module.h"
#include "utilities/toolbox/windows.h"

#include <QScopeGuard>

using namespace forms;
using namespace toolbox;

namespace {
constexpr quint32 kRateGreen = vbRGB(0, 255, 0);

Label* rateLabel(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h) {
  auto* x = new Label(name, caption, in);
  x->Move(l, t, w, h);
  x->setForeColor(kRateGreen);
  x->setBackColor(0);
  x->setFont(vbFont(QStringLiteral("Arial"), 9.75));
  return x;
}

ado::Connection* priza() { return Shared::Priza.data(); }

// The years the rate pickers accept: 1 January of the financial year to 31 January of the next.
void yearRange(DatePicker* d) {
  const int year = Shared::ExercitiuInCurs > 0 ? Shared::ExercitiuInCurs : Shared::DataProgram.date().year();
  d->setMinDate(QDate(year, 1, 1));
  d->setMaxDate(QDate(year + 1, 1, 31));
}

void reenableRateTable() {
  if (CursValutar* t = Single<CursValutar>::current()) t->setEnabled(true);
}
}  // namespace

// ---------------------------------------------------------------- CursValutar

CursValutar::CursValutar() {
  setObjectName(QStringLiteral("CursValutar"));
  setCaption(QStringLiteral("Curs Valutar"));
  setBorderStyle(vbFixedSingle);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(10125, 5235);
  rateLabel(QStringLiteral("lblLabels"), QStringLiteral("De La Data"), this, 2280, 150, 1000, 285);
  dpDataIn = new DatePicker(QStringLiteral("dpDataIn"), this);
  dpDataIn->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  dpDataIn->Move(3300, 120, 1500, 330);
  rateLabel(QStringLiteral("lblLabels"), QStringLiteral("La Data"), this, 5000, 150, 800, 285);
  dpDataFin = new DatePicker(QStringLiteral("dpDataFin"), this);
  dpDataFin->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  dpDataFin->Move(5850, 120, 1500, 330);
  cmdRefresh = new CommandButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Filtreaza"), this);
  cmdRefresh->Move(7600, 90, 1500, 390);
  fraGrid = new Frame(QStringLiteral("fraGrid"), QString(), this);
  fraGrid->setBorderStyle(0);
  fraGrid->Move(2280, 600, 7725, 4500);
  Grid = new FlexGrid(QStringLiteral("Grid"), fraGrid);
  Grid->Move(0, 0, 7725, 4500);
  const struct { int index; const char* caption; } buttons[] = {
      {0, "&Adauga Curs"}, {1, "&Modifica Curs"}, {2, "&Sterge Curs"}, {3, "A&dauga Moneda"}, {5, "&Evolutie Curs"},
      {6, "&Iesire"}};
  double top = 150;
  for (const auto& b : buttons) {
    auto* c = cmdAction.add(b.index, new CommandButton(QStringLiteral("cmdAction"), QString::fromUtf8(b.caption), this));
    c->Move(120, top, 1935, 480);
    top += b.index == 3 ? 1200 : 600;
  }
  cmdAction.on(&CommandButton::Click, [this](int i) { com::guard([&] { action(i); }); });
  cmdAction.on(&CommandButton::KeyDown, [this](int i, int& keyCode, int) {
    if (keyCode == vbKeyEscape) {
      keyCode = 0;
      UnloadForm();
    } else if (keyCode == vbKeyTab || keyCode == vbKeyRight) {
      if ((i == 2 || i == 3) && fraGrid->isVisible() && Grid->isEnabled()) {
        keyCode = 0;
        Grid->SetFocus();
      } else if (i == 0 || i == 1) {
        keyCode = 0;
        dpDataIn->SetFocus();
      }
    }
  });
  connect(cmdRefresh, &CommandButton::Click, this, com::guarded([this] {
    if (Filtreaza()) Grid->SetFocus();
    else dpDataFin->SetFocus();
  }));
  connect(dpDataIn, &DatePicker::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyReturn) keyCode = 0, dpDataFin->SetFocus();
  });
  connect(dpDataFin, &DatePicker::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyReturn) keyCode = 0, cmdRefresh->SetFocus();
    else if (keyCode == vbKeyLeft) keyCode = 0, dpDataIn->SetFocus();
  });
  connect(Grid, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyEscape) keyCode = 0, UnloadForm();
    else if (keyCode == vbKeyReturn || keyCode == vbKeyTab) keyCode = 0, cmdAction(1)->SetFocus();
  });
  connect(this, &Form::Activate, this, [this] { setTopmost(true); });
  connect(this, &Form::Load, this, [this] {
    newMesaje();
    placeAboveCentre(this);
    yearRange(dpDataIn);
    yearRange(dpDataFin);
    const QDate today = Shared::DataProgram.date();
    dpDataIn->setValue(QDate(today.year(), today.month(), 1));
    dpDataFin->setValue(today);
    com::guard([this] { Filtreaza(); });
  });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel && Shared::UtileCurent) Shared::UtileCurent->AnuntaIesirea();
  });
}

void CursValutar::ShowForm() {
  CursValutar* w = Single<CursValutar>::open();
  w->LoadForm();
  w->Show(vbModeless);
}

bool CursValutar::Filtreaza() {
  rangeFrom = dpDataIn->Value();
  rangeTo = dpDataFin->Value();
  return AfiseazaCursuri();
}

bool CursValutar::AfiseazaCursuri() {
  const ratetable::Range range = ratetable::readRange(priza(), rangeFrom, rangeTo);
  columns = QStringList{QStringLiteral("Data")} + range.currencies;
  if (range.days.isEmpty()) {
    fraGrid->hide();
    Grid->Clear();
    return false;
  }
  fraGrid->show();
  Grid->setCols(2 + range.currencies.size());
  Grid->setFixedCols(0);
  Grid->setRows(range.days.size() + 1);
  Grid->setFixedRows(1);
  Grid->setTextMatrix(0, 0, QStringLiteral("Data"));
  Grid->setTextMatrix(0, 1, QStringLiteral("D"));
  Grid->setColWidth(0, 1100);
  Grid->setColWidth(1, 0);
  Grid->setColAlignment(0, 4);
  for (int c = 0; c < range.currencies.size(); ++c) {
    Grid->setTextMatrix(0, c + 2, range.currencies[c]);
    Grid->setColWidth(c + 2, 1400);
    Grid->setColAlignment(c + 2, 7);
  }
  for (int r = 0; r < range.days.size(); ++r) {
    const ratetable::DayRates& d = range.days[r];
    Grid->setTextMatrix(r + 1, 0, d.day.toString(QStringLiteral("dd/MM/yyyy")));
    Grid->setTextMatrix(r + 1, 1, d.day.toString(Qt::ISODate));
    for (int c = 0; c < d.rates.size(); ++c)
      Grid->setTextMatrix(r + 1, c + 2, d.rates[c].isNull() ? QString() : ratetable::rateText(d.rates[c].toDouble()));
  }
  Grid->setRow(1);
  Grid->setCol(0);
  return true;
}

QDate CursValutar::selectedDay() const {
  const QString t = Grid->TextMatrix(Grid->Row(), 0);
  return QDate(t.mid(6).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
}

void CursValutar::action(int index) {
  const auto validated = [this] {
    if (!ratetable::isValidated(selectedDay(), ratetable::validationDate(priza(), Shared::IdSoc))) return false;
    tell(QStringLiteral("Acest curs a fost validat !\nNu puteti modifica un curs deja validat !"), 16, 0, Caption());
    Grid->SetFocus();
    return true;
  };
  QString mode;
  switch (index) {
    case 0:
      mode = QStringLiteral("A");
      CursValutarDetaliu::ShowForm(columns, mode);
      break;
    case 1:
      if (!fraGrid->isVisible() || validated()) return;
      mode = QStringLiteral("M");
      CursValutarDetaliu::ShowForm(columns, mode);
      break;
    case 2:
      if (!fraGrid->isVisible() || validated()) return;
      StergeCurs();
      break;
    case 3: {
      setEnabled(false);
      CereMoneda* w = Single<CereMoneda>::open();
      w->Operatie = QStringLiteral("A");
      w->LoadForm();
      w->Show(vbModeless);
      break;
    }
    case 5: {
      setEnabled(false);
      EvolutieCurs* w = Single<EvolutieCurs>::open();
      w->LoadForm();
      w->Show(vbModeless);
      break;
    }
    case 6: UnloadForm(); break;
    default: break;
  }
}

void CursValutar::StergeCurs() {
  Grid->setCol(0);
  const QString dayText = Grid->TextMatrix(Grid->Row(), 0);
  if (tell(QStringLiteral("Sunteti sigur ca doriti sa stergeti cursul valutar pentru data de ") + dayText, 32, 4, Caption()) != 6) {
    Grid->SetFocus();
    return;
  }
  try {
    switch (ratetable::deleteDay(priza(), Shared::IdSoc, selectedDay())) {
      case ratetable::DayWrite::Validated:
        tell(QStringLiteral("Acest curs a fost validat !\nNu puteti modifica un curs deja validat !"), 16, 0, Caption());
        break;
      case ratetable::DayWrite::Missing:
        tell(QStringLiteral("Cursul valutar din aceasta data a fost sters intre timp !"), 64, 0, Caption());
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    tellError(e, Caption());
  }
  AfiseazaCursuri();
}

// ---------------------------------------------------------------- CursValutarDetaliu

CursValutarDetaliu::CursValutarDetaliu() {
  setObjectName(QStringLiteral("CursValutarDetaliu"));
  setBorderStyle(vbFixedSingle);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(4350, 4200);
  auto* lbl = rateLabel(QStringLiteral("lblDescriere"), QStringLiteral("Data Curs Valutar"), this, 240, 180, 1700, 285);
  lbl->setFont(vbFont(QStringLiteral("Arial"), 9));
  DataCurs = new DatePicker(QStringLiteral("DataCurs"), this);
  DataCurs->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
  DataCurs->Move(2040, 135, 1935, 360);
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->Move(240, 660, 3840, 2700);
  txtCursValutar = new TextBox(QStringLiteral("txtCursValutar"), Grid);
  txtCursValutar->setValidator(new NumberValidator(txtCursValutar, 4));
  txtCursValutar->setBorderStyle(0);
  txtCursValutar->setAlignment(1);
  txtCursValutar->setBackColor(vbRGB(64, 64, 64));
  txtCursValutar->setForeColor(kRateGreen);
  txtCursValutar->hide();
  const QString captions[] = {QStringLiteral("Accepta"), QStringLiteral("Renunta")};
  for (int i = 0; i < 2; ++i) {
    auto* b = cmdAction.add(i, new CommandButton(QStringLiteral("cmdAction"), captions[i], this));
    b->Move(i == 0 ? 480 : 2400, 3540, 1455, 450);
  }
  cmdAction.on(&CommandButton::Click, [this](int i) {
    com::guard([&] {
      if (i == 0) {
        if (SalveazaCurs()) UnloadForm();
      } else {
        UnloadForm();
      }
    });
  });
  connect(txtCursValutar, &TextBox::KeyPress, this, [this](int& keyAscii) { filterNumberKey(txtCursValutar, keyAscii, 4); });
  connect(txtCursValutar, &TextBox::KeyDown, this, [this](int& keyCode, int shift) { editorKey(keyCode, shift); });
  connect(txtCursValutar, &TextBox::Validate, this, [this](bool& cancel) {
    if (!saving_ && !VerificaValoare()) cancel = true;
  });
  connect(DataCurs, &DatePicker::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyEscape) {
      keyCode = 0;
      UnloadForm();
    } else if (keyCode == vbKeyReturn) {
      keyCode = 0;
      bool free = mode == QLatin1String("M");
      if (!free) {
        try {
          free = DataLibera();
        } catch (const std::exception& e) {
          tellError(e, Caption());
          return;
        }
      }
      if (free) {
        Grid->setRow(1);
        MutaEditor();
      } else {
        focusNextChild();
      }
    }
  });
  connect(this, &Form::Activate, this, [this] { setTopmost(true); });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (cancel) return;
    if (CursValutar* t = Single<CursValutar>::current()) {
      t->setEnabled(true);
      com::guard([t] {
        if (t->Filtreaza()) t->Grid->SetFocus();
      });
    }
  });
}

void CursValutarDetaliu::ShowForm(QStringList& argMonede, QString& argStareActuala) {
  CursValutarDetaliu* w = Single<CursValutarDetaliu>::open();
  w->currencies = argMonede.mid(1);
  w->mode = argStareActuala;
  w->setCaption(QStringLiteral("Curs Valutar - ") +
                (w->mode == QLatin1String("A") ? QStringLiteral("Adaugare") : QStringLiteral("Modificare")));
  CursValutar* table = Single<CursValutar>::current();
  if (table) table->setEnabled(false);
  w->LoadForm();
  yearRange(w->DataCurs);
  w->DataCurs->setValue(Shared::DataProgram.date());
  placeAboveCentre(w);
  newMesaje();

  FlexGrid* g = w->Grid;
  g->setCols(2);
  g->setFixedCols(0);
  g->setRows(w->currencies.size() + 1);
  g->setFixedRows(1);
  g->setTextMatrix(0, 0, QStringLiteral("Moneda"));
  g->setTextMatrix(0, 1, QStringLiteral("Valoare Curs"));
  g->setColWidth(0, 2000);
  g->setColWidth(1, 1500);
  g->setColAlignment(0, 1);
  g->setColAlignment(1, 7);
  const bool change = w->mode != QLatin1String("A") && table;
  for (int i = 0; i < w->currencies.size(); ++i) {
    g->setTextMatrix(i + 1, 0, w->currencies[i]);
    QString rate = QStringLiteral("0");
    if (change) rate = table->Grid->TextMatrix(table->Grid->Row(), i + 2);
    g->setTextMatrix(i + 1, 1, rate.isEmpty() ? QStringLiteral("0") : rate);
  }
  if (change) w->DataCurs->setValue(table->selectedDay());
  w->DataCurs->setEnabled(!change);
  g->setRow(1);
  g->setCol(1);
  w->Show(vbModeless);
  w->MutaEditor();
  if (w->DataCurs->isEnabled()) w->DataCurs->SetFocus();
}

void CursValutarDetaliu::MutaEditor() {
  Grid->setCol(1);
  const QRect cell = Grid->visualRect(Grid->model()->index(Grid->Row(), 1));
  txtCursValutar->setGeometry(cell.translated(Grid->viewport()->pos()));
  txtCursValutar->setText(editableNumber(Grid->TextMatrix(Grid->Row(), 1), 4));
  txtCursValutar->show();
  txtCursValutar->raise();
  if (isVisible()) {
    txtCursValutar->SetFocus();
    txtCursValutar->selectAll();
  }
}

bool CursValutarDetaliu::VerificaValoare() {
  const QString t = txtCursValutar->Text();
  QString refusal;
  if (t.trimmed().isEmpty()) refusal = QStringLiteral("Valoare obligatorie !");
  const std::optional<double> rate = ratetable::parseRate(t);
  if (refusal.isEmpty() && !rate)
    refusal = QStringLiteral("Cursul se scrie cu cifre, virgula zecimala si cel mult 4 zecimale !");
  if (!refusal.isEmpty()) {
    tell(refusal, 64, 0, Caption());
    txtCursValutar->SetFocus();
    txtCursValutar->selectAll();
    return false;
  }
  Grid->setTextMatrix(Grid->Row(), 1, ratetable::rateText(*rate));
  return true;
}

void CursValutarDetaliu::editorKey(int& keyCode, int) {
  const int rows = Grid->Rows();
  if (keyCode == vbKeyReturn || keyCode == vbKeyDown) {
    keyCode = 0;
    if (!VerificaValoare()) return;
    if (Grid->Row() < rows - 1) {
      Grid->setRow(Grid->Row() + 1);
      MutaEditor();
    } else {
      saving_ = true;
      cmdAction(0)->SetFocus();
      saving_ = false;
    }
  } else if (keyCode == vbKeyUp) {
    keyCode = 0;
    if (!VerificaValoare()) return;
    if (Grid->Row() > 1) Grid->setRow(Grid->Row() - 1);
    MutaEditor();
  } else if (keyCode == vbKeyRight && txtCursValutar->cursorPosition() >= txtCursValutar->Text().size()) {
    keyCode = 0;
    if (VerificaValoare()) {
      saving_ = true;
      cmdAction(0)->SetFocus();
      saving_ = false;
    }
  } else if (keyCode == vbKeyLeft && (txtCursValutar->cursorPosition() == 0 || txtCursValutar->selectionStart() == 0)) {
    if (DataCurs->isEnabled()) {
      keyCode = 0;
      if (VerificaValoare()) DataCurs->SetFocus();
    }
  } else if (keyCode == vbKeyEscape) {
    keyCode = 0;
    saving_ = true;
    UnloadForm();
  }
}

bool CursValutarDetaliu::DataLibera() { return !ratetable::hasDay(priza(), DataCurs->Value()); }

bool CursValutarDetaliu::SalveazaCurs() {
  // The grid's drawing waits while the save walks its cells, and resumes on every path.
  Grid->setUpdatesEnabled(false);
  const auto resume = qScopeGuard([this] { Grid->setUpdatesEnabled(true); });
  if (txtCursValutar->isVisible() && !VerificaValoare()) return false;
  QVector<double> rates;
  for (int r = 1; r < Grid->Rows(); ++r) {
    rates << ratetable::parseRate(Grid->TextMatrix(r, 1)).value_or(0);
  }
  const QDate day = DataCurs->Value();
  try {
    const QDateTime validation = ratetable::validationDate(priza(), Shared::IdSoc);
    const ratetable::DayWrite w = mode == QLatin1String("A")
                                      ? ratetable::addDay(priza(), Shared::IdSoc, day, currencies, rates)
                                      : ratetable::changeDay(priza(), Shared::IdSoc, day, currencies, rates);
    switch (w) {
      case ratetable::DayWrite::Done: return true;
      case ratetable::DayWrite::Validated:
        if (mode != QLatin1String("A")) {  // validated since the rate table let the change open
          tell(QStringLiteral("Acest curs a fost validat !\nNu puteti modifica un curs deja validat !"), 16, 0, Caption());
          return false;
        }
        tell(QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \n"
                            "Data ultimei validari : %1\nData document introdus : %2\nAlegeti alta data !")
                 .arg(validation.toString(QStringLiteral("dd/MM/yyyy")), day.toString(QStringLiteral("dd/MM/yyyy"))),
             48, 0, QStringLiteral("DATA GRESITA"));
        if (DataCurs->isEnabled()) DataCurs->SetFocus();
        return false;
      case ratetable::DayWrite::Exists:
        tell(QStringLiteral("Exista curs valutar la aceasta data!"), 64, 0, Caption());
        DataCurs->SetFocus();
        return false;
      case ratetable::DayWrite::Missing:
        tell(QStringLiteral("Cursul valutar din aceasta data a fost sters intre timp !"), 64, 0, Caption());
        return false;
    }
  } catch (const std::exception& e) {
    tellError(e, Caption());
  }
  return false;
}

// ---------------------------------------------------------------- CereMoneda

CereMoneda::CereMoneda() {
  setObjectName(QStringLiteral("CereMoneda"));
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(3300, 1515);
  lblLabel = rateLabel(QStringLiteral("lblLabels"), QStringLiteral("Introduceti numele monedei dorite"), this, 120, 90, 3060, 285);
  Shape14 = new Shape(QStringLiteral("Shape14"), this);
  Shape14->setShape(4);
  Shape14->setBorderColor(vbRGB(0, 128, 0));
  Shape14->Move(120, 420, 3060, 390);
  txtMoneda = new TextBox(QStringLiteral("txtMoneda"), this);
  txtMoneda->setBorderStyle(0);
  txtMoneda->setBackColor(0);
  txtMoneda->setForeColor(kRateGreen);
  txtMoneda->setFont(vbFont(QStringLiteral("Arial"), 9, true));
  txtMoneda->Move(210, 465, 2880, 300);
  const QString captions[] = {QStringLiteral("&Accepta"), QStringLiteral("&Renunta")};
  for (int i = 0; i < 2; ++i) {
    auto* b = cmdAction.add(i, new CommandButton(QStringLiteral("cmdAction"), captions[i], this));
    b->Move(i == 0 ? 240 : 1800, 960, 1260, 420);
  }
  cmdAction.on(&CommandButton::Click, [this](int i) {
    com::guard([&] {
      if (i == 0) accept();
      else UnloadForm();
    });
  });
  cmdAction.on(&CommandButton::KeyDown, [this](int i, int& keyCode, int) {
    if (keyCode == vbKeyReturn) return;
    const int k = keyCode;
    keyCode = 0;
    if (k == vbKeyEscape) UnloadForm();
    else if (i == 0 && (k == vbKeyTab || k == vbKeyRight)) cmdAction(1)->SetFocus();
    else if (i == 1 && k == vbKeyLeft) cmdAction(0)->SetFocus();
    else if ((i == 0 && k == vbKeyLeft) || k == vbKeyUp) txtMoneda->SetFocus();
  });
  connect(txtMoneda, &TextBox::KeyDown, this, [this](int& keyCode, int) {
    const int k = keyCode;
    if (k == vbKeyReturn || k == vbKeyTab || k == vbKeyDown) keyCode = 0, cmdAction(0)->SetFocus();
    else if (k == vbKeyRight && txtMoneda->cursorPosition() >= txtMoneda->Text().size()) keyCode = 0, cmdAction(0)->SetFocus();
    else if (k == vbKeyEscape) keyCode = 0, UnloadForm();
    else if (k == vbKeyLeft || k == vbKeyUp || k == vbKeyHome || k == vbKeyEnd) keyCode = 0;
  });
  connect(txtMoneda, &TextBox::GotFocus, this, [this] {
    txtMoneda->setBackColor(vbRGB(64, 64, 64));
    Shape14->setFillColor(vbRGB(64, 64, 64));
  });
  connect(txtMoneda, &TextBox::LostFocus, this, [this] {
    txtMoneda->setBackColor(0);
    Shape14->setFillColor(0);
  });
  connect(this, &Form::Activate, this, [this] { setTopmost(true); });
  connect(this, &Form::Load, this, [this] {
    placeAboveCentre(this);
    newMesaje();
  });
  connect(this, &Form::Unload, this, [](int& cancel) {
    if (!cancel) reenableRateTable();
  });
}

void CereMoneda::accept() {
  if (Operatie != QLatin1String("A")) return;
  const QString code = txtMoneda->Text();
  if (code.trimmed().isEmpty()) {
    tell(QStringLiteral("Nume Obligatoriu"), 64, 0, Caption());
    txtMoneda->SetFocus();
    return;
  }
  try {
    const ratetable::CurrencyResult r = ratetable::addCurrency(priza(), code);
    if (r.outcome == ratetable::CurrencyAdd::Refused) {
      tell(r.reason, 64, 0, Caption());
      txtMoneda->SetFocus();
      return;
    }
    if (r.outcome == ratetable::CurrencyAdd::Exists) {
      tell(QStringLiteral("Moneda deja existenta ! Alegeti alta moneda !"), 64, 0, Caption());
      txtMoneda->SetFocus();
      return;
    }
  } catch (const std::exception& e) {
    tellError(e, Caption());
    return;
  }
  if (CursValutar* t = Single<CursValutar>::current()) com::guard([t] { t->Filtreaza(); });
  UnloadForm();
}
