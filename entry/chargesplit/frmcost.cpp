#include "entry/chargesplit/frmcost.h"

#include "entry/chargesplit/linie.h"
#include "platform/com/guard.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/forms/buttons.h"
#include "platform/forms/decor.h"
#include "platform/forms/keys.h"
#include "platform/outside/messageservice.h"
#include "shared/rowmodel/linemodel.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

using namespace forms;

namespace {

constexpr quint32 kGreen = 0x00FF00;
const QString kCatI = QStringLiteral("Repartizari Venituri/Cheltuieli Cat I");
const QString kCatII = QStringLiteral("Repartizari Venituri/Cheltuieli Cat II");

// The rest compared in bani: one that rounds to 0,00 is no rest.
bool noRest(double rest) { return std::llround(rest * 100) == 0; }

}  // namespace

lines::LineWindowSpec frmCost::lineSetup(std::function<double()> amount, std::function<void(const QString&, int)> tell) {
  lines::LineWindowSpec s = lines::LineWindowSpec::goods(kLines);
  s.writeBack = [](const lines::LineControl& c, const lines::LineRecord&) {
    lines::LineRecord r;  // a fresh line of the four values
    r.code = c.CodProdus();
    r.name = c.DenumireProdus();
    r.price = c.Pret();
    return r;
  };
  s.filled = [](const lines::LineControl& c) {
    return c.Pret() != 0 && !c.DenumireProdus().isEmpty() && !c.CodProdus().isEmpty();
  };
  s.recompute = false;
  s.stock = lines::StockPolicy::None;
  s.edit.limited = false;
  s.esc = lines::EscPolicy::EndEditing;
  s.lockOnEscape = false;
  s.newLineKind = 0;
  // The sum rule, before the lines are left: all of the amount allocated (to the ban), or none of it.
  s.hooks.escapeGuard = [amount, tell](lines::LineWindow& w, int I) {
    double sum = 0;
    for (int k = 1; k <= w.store().count(); ++k) sum += w.store().read(k).price;
    const double rest = amount() - sum;
    if (noRest(rest) || rest == amount()) return true;
    tell(QStringLiteral("Repartizarea sumei este imporprie!!"), 0);
    w.line(I).FocusOn(2);
    return false;
  };
  // The only line left incomplete: the allocation is abandoned, or the user goes back to it.
  s.hooks.escapeChecks = [tell](lines::LineWindow& w, int I) {
    if (w.store().count() == 1 && !w.isLineFilled(I)) {
      tell(QString(), 1);
      return false;
    }
    return true;
  };
  return s;
}

frmCost::frmCost(QWidget* parent) : EntryWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmCost"));
  setCaption(QStringLiteral("Repartizari Venituri/Costuri"));
  setBackColor(0);
  setClientSize(7680, 4635);
  utilitiesOnF2 = false;
  connect(this, &Form::Activate, this, [this] { raise(); });  // in front of every other window when activated
  const char* heads[4] = {"Crt", "Cod Centru Cat I", "Cod Centru Cat II", "Valoare Repartizata"};
  const int lefts[4] = {150, 825, 2940, 5130};
  const int names[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    auto* z = new Label(QStringLiteral("z%1").arg(names[i]), QString::fromLatin1(heads[i]), this);
    z->setBackColor(0);
    z->setForeColor(kGreen);
    z->Move(lefts[i], 270, 2000, 255);
  }
  QList<lines::LineControl*> controls;
  for (int i = 1; i <= kLines; ++i) {
    auto* l = new Linie(i, this, this);
    l->setGeometry(twipsRect(150, 570 + 240 * (i - 1), 7110, 255));
    l->setShown(false);
    connect(l, &Linie::ApasaCodProdus, this,
            com::guarded([this, i](int, int, const QString& filter, int tip) { lookup(i, filter, tip == 0 ? 0 : 1); }));
    lineControls_ << l;
    controls << l;
  }
  const char* totals[2] = {"Valoare Repartizata:", "Ramas De Repartizat:"};
  const int tops[2] = {3930, 4290};
  for (int i = 0; i < 2; ++i) {
    auto* z = new Label(QStringLiteral("z%1").arg(6 - i), QString::fromLatin1(totals[i]), this);
    z->setBackColor(0);
    z->setForeColor(kGreen);
    z->Move(3270, tops[i], 2100, 255);
    lbl[i] = qobject_cast<QWidget*>(com::createObject(QStringLiteral("NumberCaption.LabelNumar"), this));
    lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
    lbl[i]->setGeometry(twipsRect(5430, i == 0 ? 3885 : 4290, 2085, 285));
    com::setProperty(lbl[i], "zecimale", 2);
  }
  frmTip = new Frame(QStringLiteral("frmTip"), QString(), this);
  frmTip->setGeometry(twipsRect(2730, 1260, 2445, 1275));
  cmd[0] = new CommandButton(QStringLiteral("cmd"), QStringLiteral(" Salveaza"), frmTip);
  cmd[1] = new CommandButton(QStringLiteral("cmd"), QStringLiteral("Iesire Fara Repartizare"), frmTip);
  for (int i = 0; i < 2; ++i) {
    cmd[i]->Index = i;
    cmd[i]->setGeometry(twipsRect(120, 150 + 540 * i, 2205, 465));
    connect(cmd[i], &CommandButton::Click, this, [this, i] { cmd_Click(i); });
    cmd[i]->addKeyDownHook(this, [this](int& k, int) {
      if (k != vbKeyEscape) {
        if (k == vbKeyTab || k == vbKeyLeft || k == vbKeyRight || k == vbKeyUp || k == vbKeyDown) k = 0;
        return;
      }
      k = 0;
      leaveButtons();
    });
  }
  frmTip->hide();

  store_ = std::make_unique<lines::CollectionStore>(nullptr);
  driver_ = std::make_unique<lines::LineWindow>(
      lineSetup([this] { return ValoareDoc; },
           [this](const QString& text, int kind) {
             if (kind == 0) {
               message(text, 48, 0, QStringLiteral("Suma Repartizata Gresit"), 3000, 3000);
               return;
             }
             // The only line, incomplete: abandon the allocation?
             if (message(QStringLiteral("Doriti anularea operatiei ? "), 32, 4, QStringLiteral("Anulare Operatie"), 3000,
                         3000) == outside::mb::Yes) {
               dropLines();
               UnloadForm();
             } else {
               driver_->line(driver_->current()).FocusOn(0);
             }
           }),
      controls, store_.get(), this);
}

frmCost::~frmCost() {
  // The window's lines go before the driver that they report to.
  qDeleteAll(lineControls_);
  lineControls_.clear();
}

void frmCost::start(ColLiniiS* lines, bool handedIn) {
  lines_ = lines;
  store_->setCollection(lines);
  driver_->state.viewOnly = m_Vizualizeaza;
  driver_->state.NrLiniiDoc = 0;
  // One fifth of the free width, one third of the free height.
  if (QScreen* s = screen()) {
    const QRect free = s->availableGeometry();
    move(free.width() / 5 - width() / 5, free.height() / 3 - height() / 3);
  }
  com::setProperty(lbl[0], "Valoare", 0.0);
  com::setProperty(lbl[1], "Valoare", ValoareDoc);
  if (handedIn) {
    IncarcaDoc();
    return;
  }
  LinieDoc(1)->setShown(true);
  LinieDoc(1)->PuneLinie(QString(), QString(), 0, 1);
  driver_->setCurrent(1);
  LinieDoc(1)->FocusOn(0);
}

void frmCost::IncarcaDoc() {
  const int n = std::min(lines_->Count(), kLines);
  for (int i = 1; i <= n; ++i) {
    driver_->setCurrent(i);
    LinieDoc(i)->setShown(true);
    driver_->draw(i, i, i);
  }
  if (m_Vizualizeaza)
    for (Linie* l : lineControls_) l->Vizual();
  driver_->setCurrent(1);
  showTotals();
  LinieDoc(1)->FocusOn(0);
}

bool frmCost::Salvat(int index) const { return driver_->isLineFilled(index); }

double frmCost::allocated() const { return com::getProperty(lbl[0], "Valoare").toDouble(); }
double frmCost::rest() const { return com::getProperty(lbl[1], "Valoare").toDouble(); }

void frmCost::showTotals() {
  double sum = 0;
  for (int k = 1; k <= lines_->Count(); ++k) sum += lines_->at(k)->Pret();
  com::setProperty(lbl[0], "Valoare", sum);
  com::setProperty(lbl[1], "Valoare", ValoareDoc - sum);
}

void frmCost::lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) {
  int shift = Shift;
  driver_->handleLineKey(index, KeyCode, shift, field, SusJos);
  showTotals();
}

bool frmCost::ask(const QString& question) {
  return message(question, 32, 4, Caption(), 3000, 3000) == outside::mb::Yes;
}

void frmCost::tell(const QString& text) { message(text, 48, 0, Caption(), 3000, 3000); }

// The lines add up: they are locked and the exit buttons take the focus.
bool frmCost::escapeGoesOn() {
  driver_->lock();
  frmTip->show();
  frmTip->raise();
  cmd[0]->setFocus();
  return false;
}

void frmCost::leaveButtons() {
  driver_->unlock();
  frmTip->hide();
  LinieDoc(IndexLinie())->FocusOn(0);
}

void frmCost::cmd_Click(int index) {
  if (index == 1) dropLines();
  UnloadForm();
}

// ---------------------------------------------------------------- the centre lookup

void frmCost::lookup(int index, const QString& filter, int tip) {
  if (!isEnabled()) {
    if (grid()) com::invoke(grid(), QStringLiteral("FocuseazaButon"));
    return;
  }
  driver_->setCurrent(index);
  driver_->updateTotals(index);
  showTotals();
  openList(QStringLiteral("SELECT c.CodC AS [Cod Centru], c.Denumire AS [Denumire Centru], g.Cod AS [Grupa Centru] "
                          "FROM yC2 c INNER JOIN yC1 g ON g.Cod = c.Cod WHERE c.CodC LIKE ? AND g.Tip = ? "
                          "ORDER BY g.Cod, c.CodC"),
           {filter, tip}, tip == 0 ? kCatI : kCatII);
}

void frmCost::picked(const QString& list, const QStringList& cells) {
  const int i = IndexLinie();
  Linie* l = LinieDoc(i);
  const int n = l->Count();
  const bool second = list == kCatII;
  lines::LineRecord r;
  r.key = n;
  r.code = second ? l->Cod() : cells.value(0);
  r.name = second ? cells.value(0) : l->Denumire();
  r.price = 0;  // a new centre clears the amount
  store_->set(n, r);
  l->PuneLinie(r.code, r.name, 0, n);
  l->FocusOn(second ? 2 : 1);
  if (QObject* g = grid()) com::invoke(g, QStringLiteral("FaUnload"));
}

void frmCost::newItem(const QString&) { openSettings(QStringLiteral("Subgrupe Centre")); }

void frmCost::backToWork() {
  setEnabled(true);
  LinieDoc(IndexLinie())->FocusOn(0);
}
