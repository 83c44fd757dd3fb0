// The rate evolution chart.
#include "platform/com/guard.h"
#include "shared/ratetable/ratetable.h"
#include "utilities/toolbox/module.h"
#include "utilities/toolbox/windows.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

using namespace forms;
using namespace toolbox;

namespace {
// The order matters: DeseneazaGrafic takes the month from the list position, January at 0, and
// treats position 12 as the whole year.
const char* const kMonths[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",    "Iulie",
                               "August",   "Septembrie", "Octombrie", "Noiembrie", "Decembrie", "Toate Perioadele"};

ComboBox* chartList(const QString& name, QWidget* in, double l, double w) {
  auto* c = new ComboBox(name, in);
  c->Move(l, 120, w, 330);
  c->setBackColor(0);
  c->setForeColor(vbRGB(0, 255, 0));
  // The list is its own context object, so the connection ends together with it.
  QObject::connect(c, &ComboBox::GotFocus, c, [c] { c->setBackColor(vbRGB(64, 64, 64)); });
  QObject::connect(c, &ComboBox::LostFocus, c, [c] { c->setBackColor(0); });
  return c;
}

Label* chartLabel(const QString& caption, QWidget* in, double l) {
  auto* x = new Label(QStringLiteral("lblFiltru"), caption, in);
  x->Move(l, 150, 700, 285);
  x->setForeColor(vbRGB(0, 255, 0));
  x->setBackColor(0);
  return x;
}
}  // namespace

EvolutieCurs::EvolutieCurs() {
  setObjectName(QStringLiteral("EvolutieCurs"));
  setCaption(QStringLiteral("Evolutie Curs"));
  setBorderStyle(vbFixedDialog);
  setShowInTaskbar(false);
  setBackColor(0);
  setClientSize(11670, 6225);
  chartLabel(QStringLiteral("Anul :"), this, 120);
  cmbAn = chartList(QStringLiteral("cmbAn"), this, 840, 1100);
  chartLabel(QStringLiteral("Luna :"), this, 2100);
  cmbLuna = chartList(QStringLiteral("cmbLuna"), this, 2820, 2000);
  chartLabel(QStringLiteral("Moneda :"), this, 5000);
  cmbMoneda = chartList(QStringLiteral("cmbMoneda"), this, 5800, 1200);
  // The index is the action: the click handler draws on 1 and closes on anything else.
  cmdAction.add(1, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral("  Actualizare &Grafic"), this))
      ->Move(7300, 90, 2400, 420);
  cmdAction.add(0, new CommandButton(QStringLiteral("cmdAction"), QStringLiteral(" &Iesire"), this))
      ->Move(10080, 5640, 1455, 450);

  chart = new QChart;
  chart->legend()->hide();
  MSChart1 = new QChartView(chart, this);
  MSChart1->setObjectName(QStringLiteral("MSChart1"));
  MSChart1->setGeometry(twipsRect(120, 660, 7800, 4860));
  Grid = new FlexGrid(QStringLiteral("Grid"), this);
  Grid->Move(8040, 660, 3500, 4860);
  // The frame covers exactly the area of the chart and the grid (120 + 11420 = 8040 + 3500), so
  // either the message or the drawing can be shown there, not both.
  fraMesaj = new Frame(QStringLiteral("fraMesaj"), QString(), this);
  fraMesaj->setBorderStyle(0);
  fraMesaj->setBackColor(0);
  fraMesaj->Move(120, 660, 11420, 4860);
  lblMesaj1 = new Label(QStringLiteral("lblMesaj1"),
                        QStringLiteral("ALEGETI ANUL - LUNA - MONEDA PENTRU CARE DORITI SA VIZUALIZATI EVOLUTIA CURSULUI"), fraMesaj);
  lblMesaj2 = new Label(QStringLiteral("lblMesaj2"),
                        QStringLiteral("PENTRU ANUL SI LUNA ALESE NU S-AU GASIT VALORI ALE CURSULUI IN BAZA DE DATE ! "
                                       "ALEGETI ALTE VALORI !"),
                        fraMesaj);
  for (Label* l : {lblMesaj1, lblMesaj2}) {
    l->Move(600, 1800, 10200, 900);
    l->setAlignment(2);
    l->setWordWrap(true);
    l->setForeColor(vbRGB(255, 0, 0));
    l->setBackColor(0);
    l->setFont(vbFont(QStringLiteral("Arial"), 12, true));
  }

  cmdAction.on(&CommandButton::Click, [this](int i) {
    com::guard([&] {
      if (i == 1) actualizare();
      else UnloadForm();
    });
  });
  cmdAction.on(&CommandButton::KeyDown, [this](int, int& keyCode, int) {
    // Clearing keyCode keeps the arrow from its usual effect on a button. Down leads into the
    // grid, but only once a chart has been drawn, as the grid is hidden until then.
    if (keyCode == vbKeyEscape) keyCode = 0, UnloadForm();
    else if (keyCode == vbKeyRight) keyCode = 0;
    else if (keyCode == vbKeyDown) {
      keyCode = 0;
      if (MSChart1->isVisible()) Grid->SetFocus();
    }
  });
  for (ComboBox* c : {cmbAn, cmbLuna, cmbMoneda}) {
    connect(c, &ComboBox::KeyDown, this, [this, c](int& keyCode, int) {
      // Enter goes on to the next control. Up on the first item and Down on the last are
      // swallowed, so the key has no effect at the ends: in the month list, Down at position 12 is
      // dropped. The test with <= also covers a list with nothing selected.
      if (keyCode == vbKeyReturn) keyCode = 0, focusNextChild();
      else if (keyCode == vbKeyEscape) keyCode = 0, UnloadForm();
      else if ((keyCode == vbKeyUp && c->ListIndex() <= 0) || (keyCode == vbKeyDown && c->ListIndex() >= c->ListCount() - 1))
        keyCode = 0;
      else if (keyCode == vbKeyLeft && c == cmbAn)
        keyCode = 0;
    });
  }
  connect(Grid, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == vbKeyEscape) keyCode = 0, UnloadForm();
  });
  connect(this, &Form::Activate, this, [this] { setTopmost(true); });
  connect(this, &Form::Load, this, [this] {
    placeAboveCentre(this);
    Grid->setCols(2);
    Grid->setFixedCols(0);
    Grid->setRows(1);
    Grid->setFixedRows(1);
    Grid->setTextMatrix(0, 0, QStringLiteral("Zi"));
    Grid->setTextMatrix(0, 1, QStringLiteral("Curs valutar"));
    Grid->setColWidth(0, 500);
    Grid->setColWidth(1, 1800);
    Grid->setColAlignment(0, 7);
    Grid->setColAlignment(1, 7);
    // The window opens with the request to choose a period; nothing is drawn until the update
    // button is pressed.
    MSChart1->hide();
    Grid->hide();
    fraMesaj->show();
    lblMesaj1->show();
    lblMesaj2->hide();
    com::guard([this] { IncarcaFiltre(); });
    newMesaje();
  });
  connect(this, &Form::Unload, this, [](int& cancel) {
    // The rates window, if there is one, becomes usable again only when this one really closes.
    if (!cancel)
      if (CursValutar* t = Single<CursValutar>::current()) t->setEnabled(true);
  });
}

void EvolutieCurs::IncarcaFiltre() {
  cmbLuna->Clear();
  for (const char* m : kMonths) cmbLuna->AddItem(QString::fromLatin1(m));
  cmbLuna->setListIndex(0);
  cmbMoneda->Clear();
  for (const QString& c : ratetable::currencies(Shared::Priza.data())) cmbMoneda->AddItem(c);
  if (cmbMoneda->ListCount() > 0) cmbMoneda->setListIndex(0);
  cmbAn->Clear();
  QVector<int> years = ratetable::years(Shared::Priza.data());
  // With no rates at all, the year comes from the An table, or from the working date if that is
  // empty too. The list therefore has at least one year and selecting position 0 below is valid.
  if (years.isEmpty()) {
    ado::RecordsetPtr an = Shared::Priza->Execute(QStringLiteral("SELECT An FROM An"));
    years << (an->EOF_() ? Shared::DataProgram.date().year() : an->fields().Item(0).toInt());
  }
  for (int y : years) cmbAn->AddItem(QString::number(y));
  cmbAn->setListIndex(0);
}

// Draws the chosen period and fills the grid, or returns false if the period has no rows. The old
// drawing is removed first, so in that case the chart is left empty and actualizare() hides it.
bool EvolutieCurs::DeseneazaGrafic() {
  chart->removeAllSeries();
  // removeAxis hands the axis back to the caller, so it has to be deleted here; removeAllSeries
  // deletes the series itself.
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    delete a;
  }
  const int month = cmbLuna->ListIndex() == 12 ? kWholeYear : cmbLuna->ListIndex() + 1;
  shown = readChart(Shared::Priza.data(), cmbMoneda->Text(), cmbAn->Text().toInt(), month);
  CursMinim = shown.axisMin;
  CursMaxim = shown.axisMax;
  if (!shown.found) return false;

  // Sized by the grid's own rows and not by those of the chart: in the yearly view the chart is
  // padded up to twelve months, the grid is not. The extra row is the heading.
  Grid->setRows(shown.grid.size() + 1);
  for (int r = 0; r < shown.grid.size(); ++r) {
    Grid->setTextMatrix(r + 1, 0, shown.grid[r].first);
    Grid->setTextMatrix(r + 1, 1, shown.grid[r].second);
  }
  // One series: the rows with a rate, joined and marked; a row without one has no point.
  auto* series = new QLineSeries;
  series->setPointsVisible(true);
  // The day axis writes at most twelve labels, evenly spaced, so each stays readable.
  auto* x = new QCategoryAxis;
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Half a place of margin on each side keeps the end points off the border: twelve rows give -0.5
  // to 11.5.
  x->setRange(-0.5, shown.rows.size() - 0.5);
  QStringList labels;
  for (int i = 0; i < shown.rows.size(); ++i) {
    if (labelShown(i, int(shown.rows.size()))) {
      // The axis keeps one category per text: a label met again is told apart by a trailing blank.
      QString label = shown.rows[i].label;
      while (labels.contains(label)) label += QLatin1Char(' ');
      labels << label;
      x->append(label, i);
    }
    // The point stands at the row's position, the same one its label uses, and not at the day
    // number: rates for days 3 and 5 alone are drawn at 0 and 1.
    if (shown.rows[i].value) series->append(i, *shown.rows[i].value);
  }
  // The series and the axis must both belong to the chart before attachAxis can join them; the
  // chart owns them from then on.
  chart->addSeries(series);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  // The value axis at a round step around the period's lowest and highest rate.
  const ValueAxis r = roundAxis(CursMinim, CursMaxim);
  auto* y = new QValueAxis;
  y->setRange(r.lo, r.hi);
  // The count comes from the same step as the bounds, so each tick falls on a round value: 4.85 to
  // 5.05 with 5 ticks is one every 0.05.
  y->setTickCount(r.ticks);
  // Only %1 is replaced, so 2 decimals give the format "%.2f".
  y->setLabelFormat(QStringLiteral("%.%1f").arg(r.decimals));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  return true;
}

// Switches the window between its two states, the drawing or the message that nothing was found,
// setting each control both ways because the previous state may have been either.
void EvolutieCurs::actualizare() {
  if (DeseneazaGrafic()) {
    fraMesaj->hide();
    lblMesaj1->hide();
    lblMesaj2->hide();
    MSChart1->show();
    Grid->show();
    // The chart is only looked at; disabled, it takes neither clicks nor the focus.
    MSChart1->setEnabled(false);
    // Comes after Show, since a hidden grid cannot take the focus.
    Grid->SetFocus();
  } else {
    MSChart1->hide();
    Grid->hide();
    fraMesaj->show();
    lblMesaj1->hide();
    lblMesaj2->show();
    cmbAn->SetFocus();
  }
}
