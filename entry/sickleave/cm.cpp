#include "entry/sickleave/cm.h"

#include "platform/com/error.h"
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"
#include "shared/numericfield/numbertext.h"
#include "shared/numericfield/numericfield.h"

namespace sickleave {

namespace {
const QString kCaption = QStringLiteral("Concedii Medicale");

// The next and previous field of each certificate field (-1: the date or document, -2: the save
// button, 100 + k: option k).
struct FieldMove {
  int next, previous;
};
constexpr FieldMove kMoves[10] = {{100, -1}, {2, 106}, {3, 1}, {4, 2}, {6, 3}, {-2, 9}, {7, 4}, {8, 6}, {9, 7}, {5, 8}};
}  // namespace

CM::CM(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("CM"));
  setCaption(kCaption);
  setAttribute(Qt::WA_DeleteOnClose);
  setClientSize(9600, 6000);
  ms_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);

  auto place = [](forms::Control* c, double l, double t, double w, double h) { c->Move(l, t, w, h); };
  place(new forms::Label(QStringLiteral("lblN"), QStringLiteral("Nume:"), this), 120, 120, 800, 300);
  lblNume = new forms::Label(QStringLiteral("lblNume"), QString(), this);
  place(lblNume, 960, 120, 3000, 300);
  auto* lp = new forms::Label(QStringLiteral("lblP"), QStringLiteral("Prenume:"), this);
  place(lp, 4200, 120, 1000, 300);
  lblPrenume = new forms::Label(QStringLiteral("lblPrenume"), QString(), this);
  place(lblPrenume, 5280, 120, 3000, 300);

  const char* actions[] = {" Adauga", " Modifica", " Sterge", "  Iesire"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new forms::CommandButton(QStringLiteral("cmdAction"), QString::fromLatin1(actions[i]), this);
    place(b, 120, 600 + i * 600, 1600, 500);
    cmdAction.add(i, b);
    connect(b, &QPushButton::clicked, this, [this, i] { Action(i); });
    connect(b, &forms::CommandButton::KeyDown, this, [this, i](int& k, int) {
      using namespace forms;
      const int key = k;
      k = 0;
      if (key == vbKeyTab || key == vbKeyDown) cmdAction((i + 1) % 4)->setFocus();
      else if (key == vbKeyUp && i > 0) cmdAction(i - 1)->setFocus();
      else if (key == vbKeyReturn || key == vbKeySpace) Action(i);
      else if (key == vbKeyLeft && listShown()) Grid->setFocus();
      else if (key == vbKeyEscape) confirmLeave();
    });
  }
  Grid = new forms::FlexGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  place(Grid, 1900, 600, 7500, 4800);
  Grid->hide();
  connect(Grid, &forms::FlexGrid::DblClick, this, [this] { LoadCertificate(); });
  connect(Grid, &forms::FlexGrid::KeyDown, this, [this](int& k, int) {
    using namespace forms;
    if (k == vbKeyReturn || k == vbKeySpace) LoadCertificate();
    else if (k == vbKeyDelete) Action(2);
    else if (k == vbKeyEscape) confirmLeave();
  });
  fraAtentie = new forms::Frame(QStringLiteral("fraAtentie"), QString(), this);
  place(fraAtentie, 1900, 600, 7500, 1200);
  auto* notice = new forms::Label(QStringLiteral("lblAtentie"), QStringLiteral("NU EXISTA DOCUMENTE PENTRU FILTRUL EXISTENT"), fraAtentie);
  place(notice, 120, 400, 7200, 400);
  fraAtentie->hide();
  frmAsteapta = new forms::Frame(QStringLiteral("frmAsteapta"), QString(), this);
  place(frmAsteapta, 1900, 2000, 7500, 1200);
  place(new forms::Label(QStringLiteral("lblAsteapta"), QStringLiteral("Asteptati Va Rog !!"), frmAsteapta), 120, 400, 7200, 400);
  frmAsteapta->hide();

  // The entry panel.
  frmAdauga = new forms::Frame(QStringLiteral("frmAdauga"), QString(), this);
  place(frmAdauga, 60, 500, 9480, 5400);
  frmAdauga->hide();
  auto label = [this, &place](const char* caption, double l, double t, double w) {
    place(new forms::Label(QStringLiteral("lbl"), QString::fromLatin1(caption), frmAdauga), l, t, w, 300);
  };
  label("Document:", 120, 120, 1400);
  txt = new forms::TextBox(QStringLiteral("txt"), frmAdauga);
  place(txt, 1600, 100, 2000, 330);
  label("Data :", 3800, 120, 800);
  dta = new forms::DatePicker(QStringLiteral("dta"), frmAdauga);
  dta->setFormat(forms::DatePicker::dtpCustom);
  dta->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  place(dta, 4700, 100, 1800, 330);
  label("Pana la:", 6600, 120, 800);
  dtaSfarsit = new forms::DatePicker(QStringLiteral("dtaSfarsit"), frmAdauga);
  dtaSfarsit->setFormat(forms::DatePicker::dtpCustom);
  dtaSfarsit->setCustomFormat(QStringLiteral("dd/MMM/yy"));
  place(dtaSfarsit, 7500, 100, 1800, 330);
  label("Continuare a:", 4900, 2920, 1650);
  txtContinua = new forms::TextBox(QStringLiteral("txtContinua"), frmAdauga);
  place(txtContinua, 6600, 2900, 1700, 330);
  lblEpisod = new forms::Label(QStringLiteral("lblEpisod"), QString(), frmAdauga);
  place(lblEpisod, 5200, 3350, 4200, 1200);
  lblEpisod->setWordWrap(true);
  lblEpisod->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const struct {
    int i;
    const char* forma;
    int decimals;
    double left, top;
    const char* caption;
  } numbers[] = {{0, "Zile", 0, 1600, 600, "Zile lucratoare:"}, {1, "Lei", 2, 6600, 2100, "Media Baza Calcul:"},
                 {2, "Lei", 2, 6600, 2500, "Suma Pe Zi CM:"},    {3, "Zile", 0, 1600, 3500, "Zile Platite Firma:"},
                 {4, "Lei", 2, 3400, 3500, nullptr},             {5, "Zile", 0, 1600, 4700, "Zile  Neplatite:"},
                 {6, "Zile", 0, 1600, 3900, "Zile Platite de Stat:"}, {7, "Lei", 2, 3400, 3900, nullptr},
                 {8, "Zile", 0, 1600, 4300, "Zile CIC:"},        {9, "Lei", 2, 3400, 4300, nullptr}};
  for (const auto& n : numbers) {
    auto* f = new NumericField(frmAdauga);
    f->setObjectName(QStringLiteral("txtX%1").arg(n.i));
    f->setForma(QString::fromLatin1(n.forma));
    f->setNumarZecimale(short(n.decimals));
    f->setGeometry(int(n.left / 15), int(n.top / 15), 1700 / 15, 330 / 15);
    if (n.caption) label(n.caption, n.left == 1600 ? 120 : 4900, n.top + 20, 1450);
    txtX_.insert(n.i, f);
    const int i = n.i;
    connect(f, &NumericField::KeyDown, this, [this, i](int& k, int& s) { fieldKey(i, k, s); });
    connect(f, &NumericField::Validate, this, [this, i](bool&) { recomputeAfterField(i); });
  }
  const int kinds = int(kindCaptions().size());
  for (int k = 0; k < kinds; ++k) {
    auto* o = new forms::OptionButton(QStringLiteral("opt"), kindCaptions()[k], frmAdauga);
    place(o, 120, 1000 + k * 340, 2800, 330);  // one column, clear of the base's labels on the right
    opt.add(k, o);
    connect(o, &forms::OptionButton::Click, this, [this, k] {
      if (!settingKind_ && opt(k)->Value()) chooseKind(k);
    });
    connect(o, &forms::OptionButton::KeyDown, this, [this](int& key, int) {
      if (key == forms::vbKeyReturn) txtX(1)->txt->setFocus();
      else if (key == forms::vbKeyEscape) key = 0, SaveClick(1);
    });
  }
  const char* bases[] = {"Suma baza de calcul:", "Media baza de calcul:", "Nr luni", "Nr mediu de zile lucratoare"};
  for (int i = 0; i < 4; ++i) {
    label(bases[i], 6600 - 2500, 600 + i * 350, 2400);
    auto* l = new outside::LabelNumar(frmAdauga);
    l->setObjectName(QStringLiteral("lblX%1").arg(i));
    l->setGeometry(6600 / 15, (600 + i * 350) / 15, 1700 / 15, 20);
    lblX_.append(l);
  }
  lblX(2)->setZecimale(0);
  const char* saves[] = {" Salveaza", "Iesire Fara Salvare"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new forms::CommandButton(QStringLiteral("cmdSal"), QString::fromLatin1(saves[i]), frmAdauga);
    place(b, 5200 + i * 2000, 4700, 1900, 450);
    cmdSal.add(i, b);
    connect(b, &QPushButton::clicked, this, [this, i] { SaveClick(i); });
  }
  connect(txt, &forms::TextBox::KeyPress, this, [](int& k) {
    if (k == '\'' || k == ';' || k == ',' || k == ' ') k = 0;
  });
  connect(txtContinua, &forms::TextBox::KeyPress, this, [](int& k) {
    if (k == '\'' || k == ';' || k == ',' || k == ' ') k = 0;
  });
  connect(txtContinua, &forms::TextBox::LostFocus, this, [this] {
    if (frmAdauga->isVisible() && !txt->Locked()) readContinued();
  });
  connect(txtContinua, &forms::TextBox::KeyDown, this, [this](int& k, int) {
    using namespace forms;
    if (k == vbKeyEscape) k = 0, SaveClick(1);
    else if (k == vbKeyReturn || k == vbKeyTab) k = 0, txtX(0)->txt->setFocus();
  });
  // Focused dark grey with light text; left, the field's own colours again (never black on black).
  const quint32 back = txt->BackColor(), fore = txt->ForeColor();
  connect(txt, &forms::TextBox::GotFocus, this, [this] {
    txt->setBackColor(0x404040);
    txt->setForeColor(0x00FF00);
    txt->setSelStart(0);
    txt->setSelLength(9999);
  });
  connect(txt, &forms::TextBox::LostFocus, this, [this, back, fore] {
    txt->setBackColor(back);
    txt->setForeColor(fore);
  });
  connect(txt, &forms::TextBox::KeyDown, this, [this](int& k, int shift) {
    using namespace forms;
    if (k == vbKeyEscape) {
      k = 0;
      SaveClick(1);
    } else if ((k == vbKeyTab && shift != vbShiftMask) || k == vbKeyReturn || k == vbKeyRight || k == vbKeyDown) {
      k = 0;
      if (dta->isEnabled()) dta->setFocus();
      else txtX(0)->txt->setFocus();
    } else if (k == vbKeyTab || k == vbKeyLeft || k == vbKeyUp) {
      k = 0;
    }
  });
  // The rule of an ordinary illness follows the day the certificate starts: a day changed by the user splits again.
  // So do the last day (the episode's days of incapacity).
  connect(dta, &forms::DatePicker::Change, this, [this] {
    if (!frmAdauga->isVisible() || txt->Locked() || !dta->hasFocus()) return;
    keepLastDay();
    if (chosenKind() >= 0) chooseKind(chosenKind());
  });
  connect(dtaSfarsit, &forms::DatePicker::Change, this, [this] {
    if (frmAdauga->isVisible() && !txt->Locked() && dtaSfarsit->hasFocus()) chooseLastDay(dtaSfarsit->Value());
  });
  connect(dta, &forms::DatePicker::KeyDown, this, [this](int& k, int shift) {
    using namespace forms;
    if (k == vbKeyEscape) k = 0, SaveClick(1);
    else if (k == vbKeyTab && shift == vbShiftMask) k = 0, txt->setFocus();
    else if (k == vbKeyReturn || k == vbKeyTab) k = 0, dtaSfarsit->setFocus();
  });
  connect(dtaSfarsit, &forms::DatePicker::KeyDown, this, [this](int& k, int shift) {
    using namespace forms;
    if (k == vbKeyEscape) k = 0, SaveClick(1);
    else if (k == vbKeyTab && shift == vbShiftMask) k = 0, dta->setFocus();
    else if (k == vbKeyReturn || k == vbKeyTab) k = 0, txtContinua->setFocus();
  });
  connect(this, &forms::Form::Unload, this, [this](int&) {
    if (!told_) {
      told_ = true;
      emit closed();
    }
  });
}

CM::~CM() {
  if (!told_) {
    told_ = true;
    emit closed();
  }
}

int CM::message(const QString& prompt, int icon, int buttons, const QString& title) {
  if (!ms_) return buttons == 4 ? 7 : 1;
  return ms_->Mesaj(prompt, icon, buttons, title);
}

std::optional<bool> CM::monthValidated() {
  const std::optional<bool> v = isMonthValidated(Priza, Grupa, T);
  if (!v)
    message(QStringLiteral("Lipsesc parametrii de salarizare ai lunii %1 pentru grupa \"%2\" (sal_para).").arg(T).arg(Grupa), 16,
            0, kCaption);
  return v;
}

bool CM::Incarca() {
  ado::RecordsetPtr p = Priza->Execute(QStringLiteral("SELECT MaxCIC, TLL FROM sal_para WHERE Grupa = ? AND T = ?"), {Grupa, T});
  ado::RecordsetPtr an = Priza->Execute(QStringLiteral("SELECT An FROM An"));
  if (p->EOF_() || an->EOF_()) {
    message(p->EOF_() ? QStringLiteral("Lipsesc parametrii de salarizare ai lunii %1 pentru grupa \"%2\" (sal_para).").arg(T).arg(Grupa)
                      : QStringLiteral("Baza de date a societatii nu are exercitiul financiar (An)."),
            16, 0, kCaption);
    return false;
  }
  MaxCIC = p->fields()[0].toDouble();
  monthDays_ = p->fields()[1].toInt();
  const int year = an->fields()[0].toInt();
  const QDate first(year, T, 1);
  dta->setMinDate(first);
  dta->setMaxDate(first.addMonths(1).addDays(-1));
  dtaSfarsit->setMinDate(first);
  dtaSfarsit->setMaxDate(first.addMonths(1).addDays(-1));
  txt->setLocked(false);
  Show(forms::vbModeless);
  raise();
  Grid->hide();
  LoadMonthList();
  return true;
}

void CM::LoadMonthList() {
  frmAsteapta->show();
  rs_ = Priza->Execute(
      QStringLiteral("SELECT Document, CONVERT(varchar(10), Data, 103) AS Data, SUM(ZileCM) AS [Zile CM], "
                     "SUM(SumaF + SumaS + SumaCIC) AS [Indemnizatie CM], IdSal FROM sal_CMsal "
                     "WHERE Cod = ? AND MONTH(Data) = ? GROUP BY Data, Document, IdSal ORDER BY Data, IdSal"),
      {Marca, T});
  if (rs_->EOF_()) {
    Grid->Clear();
    fraAtentie->show();
    Grid->hide();
    cmdAction(0)->setFocus();
  } else {
    Grid->setDataSource(rs_);
    const int widths[] = {1800, 1500, 1200, 1800, 0};
    for (int i = 0; i < 5; ++i) Grid->setColWidth(Grid->Cols() - 5 + i, widths[i]);
    Grid->show();
    fraAtentie->hide();
    Grid->setFocus();
    if (Grid->Rows() > 1) Grid->setRow(1);
  }
  frmAsteapta->hide();
}

QString CM::chosenKey() const { return Grid->TextMatrix(Grid->Row(), Grid->Cols() - 1); }
QString CM::chosenNumber() const { return Grid->TextMatrix(Grid->Row(), Grid->Cols() - 5); }

Certificate CM::fields() const {
  Certificate c;
  for (int i = 0; i < 10; ++i) c.setField(i, txtX(i)->Valoare());
  c.calendarDays = std::max<int>(0, int(dta->Value().daysTo(dtaSfarsit->Value())) + 1);
  return c;
}

LeaveRule CM::rule() const { return leaveRuleOn(Priza, episode_.continues ? episode_.initialStart : dta->Value()); }

void CM::keepLastDay() {
  const QDate least = std::min(dta->Value().addDays(std::max(0, int(txtX(0)->Valoare()) - 1)), dtaSfarsit->MaxDate());
  if (!lastDayTyped_ || dtaSfarsit->Value() < least) dtaSfarsit->setValue(least);
}

void CM::showSplit(const SplitResult& r) {
  QString text;
  if (r.rate > 0)
    text = QStringLiteral("Episod: %1 zile, %2%").arg(r.episodeDays).arg(r.rate * 100, 0, 'f', 0);
  if (r.difference > 0)
    text += QStringLiteral("\nDiferenta zilelor anterioare: %1 lei").arg(numericfield::displayText(r.difference, 2));
  lblEpisod->setCaption(text);
  if (r.ceilingWarning) message(QStringLiteral("Atentie Limita Maxima Pentru CIC a fost atinsa !!"), 16, 0, kCaption);
}

bool CM::readContinued() {
  const QString number = txtContinua->text().trimmed();
  continued_ = 0;
  episode_ = {};
  bool read = true;
  if (!number.isEmpty()) {
    ado::RecordsetPtr rs = Priza->Execute(
        QStringLiteral("SELECT TOP 1 IdSal FROM sal_CMsal WHERE Cod = ? AND Document = ? AND Data < ? AND IdSal <> ? "
                       "ORDER BY Data DESC, IdSal DESC"),
        {Marca, number, QDateTime(dta->Value(), QTime(0, 0)), loadedKey_.toInt()});
    if (rs->EOF_()) {
      message(QStringLiteral("Salariatul nu are un certificat %1 inainte de %2: continuarea nu se poate citi.")
                  .arg(number, dta->Value().toString(QStringLiteral("dd/MM/yyyy"))),
              48, 0, kCaption);
      read = false;
    } else {
      const Episode e = episodeThrough(Priza, Marca, rs->fields()[0].toInt());
      if (!e.error.isEmpty()) {
        message(e.error, 48, 0, kCaption);
        read = false;
      } else {
        continued_ = rs->fields()[0].toInt();
        episode_ = e;
        // A continuation takes the initial certificate's base and amount a day.
        txtX(1)->setValoare(e.monthlyBase);
        txtX(2)->setValoare(e.dailyRate);
      }
    }
  }
  if (chosenKind() >= 0) chooseKind(chosenKind());
  return read;
}

int CM::chosenKind() const {
  for (int k = 0; k < int(kindCaptions().size()); ++k)
    if (opt(k)->Value()) return k;
  return -1;
}

void CM::putFields(const Certificate& c, bool splitOnly) {
  for (int i = 0; i < 10; ++i) {
    if (splitOnly && i < 3) continue;
    txtX(i)->setValoare(c.field(i));
  }
}

void CM::chooseKind(int kind) {
  settingKind_ = true;
  opt(kind)->setValue(true);
  settingKind_ = false;
  keepLastDay();
  Certificate c = fields();
  const SplitResult r = splitLeaveDays(c, kind, MaxCIC, W_, rule(), episode_);
  putFields(c, true);
  showSplit(r);
}

void CM::chooseLastDay(const QDate& day) {
  if (dtaSfarsit->Value() != day) dtaSfarsit->setValue(day);
  lastDayTyped_ = true;
  if (chosenKind() >= 0) chooseKind(chosenKind());
}

void CM::recomputeAfterField(int i) {
  if (i > 2) return;
  if (i == 0) keepLastDay();
  Certificate c = fields();
  const SplitResult r = sickleave::recomputeAfterField(c, i, chosenKind(), MaxCIC, W_, rule(), episode_);
  for (int f = 1; f <= 2; ++f) txtX(f)->setValoare(c.field(f));
  if (chosenKind() >= 0) {
    putFields(c, true);
    showSplit(r);
  }
}

void CM::fieldKey(int i, int& k, int shift) {
  using namespace forms;
  if (k == vbKeyEscape) {
    k = 0;
    SaveClick(1);
    return;
  }
  const bool shiftTab = k == vbKeyTab && shift == vbShiftMask;
  int to = 0;
  bool move = false;
  if (!shiftTab && (k == vbKeyReturn || k == vbKeyTab || k == vbKeyRight || k == vbKeyDown)) to = kMoves[i].next, move = true;
  else if (shiftTab || k == vbKeyLeft || k == vbKeyUp) to = kMoves[i].previous, move = true;
  if (!move) return;
  k = 0;
  if (to == -1) {
    if (dta->isEnabled()) dta->setFocus();
    else txt->setFocus();
  } else if (to == -2) {
    cmdSal(0)->setFocus();
  } else if (to >= 100) {
    opt(to - 100)->setFocus();
  } else {
    txtX(to)->txt->setFocus();
  }
  recomputeAfterField(i);
}

bool CM::computeBase() {
  const LeaveBase b = computeLeaveBase(Priza, Marca, Grupa, T);
  if (!b.error.isEmpty()) {
    message(b.error, 16, 0, kCaption);
    return false;
  }
  W_ = b.averageDays;
  if (b.found == 0 && b.monthsAsked > 0) {
    // No pay in the months before (a new hire's first month, a January without last year's books): the base is
    // the one the law gives, typed; the amount a day is it over the month's working days.
    W_ = monthDays_;
    message(QStringLiteral("Salariatul cu marca %1 nu are salarii in lunile %2 dinaintea lunii %3 (sal_sal). Tastati media "
                           "bazei de calcul: venitul primei luni de asigurare sau baza din adeverinta angajatorului anterior.")
                .arg(Marca, b.missing)
                .arg(T),
            48, 0, kCaption);
  } else if (!b.missing.isEmpty())
    message(QStringLiteral("Lipsesc salariile lunilor %1 din baza de calcul (sal_sal): media este a celor %2 luni gasite. "
                           "Verificati media si suma pe zi.")
                .arg(b.missing)
                .arg(b.found),
            48, 0, kCaption);
  lblX(0)->setValoare(b.grossSum);
  lblX(1)->setValoare(b.monthlyAverage);
  lblX(2)->setValoare(b.monthsAsked);
  lblX(3)->setValoare(W_);
  txtX(1)->setValoare(b.monthlyBase);
  txtX(2)->setValoare(b.dailyRate);
  return true;
}

void CM::lockPanel(bool on) {
  txt->setLocked(on);
  dta->setEnabled(!on);
  dtaSfarsit->setEnabled(!on);
  txtContinua->setLocked(on);
  for (int i = 0; i < 10; ++i) txtX(i)->setLocked(on);
  for (int k = 0; k < int(kindCaptions().size()); ++k) opt(k)->setEnabled(!on);
}

bool CM::monthOpen() {
  const std::optional<bool> v = monthValidated();
  if (v && *v) {
    message(QStringLiteral("Perioada Validata Operatiune Imposibila !"), 64, 0, QStringLiteral("Date Validate"));
    cmdAction(2)->setFocus();
  }
  return v && !*v;
}

void CM::Action(int index) {
  switch (index) {
    case 0: {
      if (!monthOpen()) return;
      if (!computeBase()) return;
      frmAdauga->show();
      txt->clear();
      txtContinua->clear();
      continued_ = 0;
      episode_ = {};
      lastDayTyped_ = false;
      txtX(0)->setValoare(0);
      txtX(5)->setValoare(0);  // a new certificate's unpaid days are its own
      chooseKind(0);
      txt->setFocus();
      break;
    }
    case 1:
      if (listShown()) {
        LoadCertificate();
      } else {
        message(QStringLiteral("Nu este nimic de modificat ! "), 48, 0, kCaption);
        cmdAction(2)->setFocus();
      }
      break;
    case 2: {
      if (!listShown()) {
        message(QStringLiteral("Nu este nimic de sters ! "), 48, 0, kCaption);
        cmdAction(2)->setFocus();
        return;
      }
      if (!monthOpen()) return;
      if (message(QStringLiteral("Sunteti sigur ca doriti stergere inregistrarii \r\n - %1").arg(chosenNumber()), 32, 4, kCaption) != 6) {
        cmdAction(2)->setFocus();
        return;
      }
      // The certificate goes with the month's totals and pay row brought up to date, all or nothing.
      const QString key = chosenKey();
      try {
        Priza->BeginTrans();
        lockMonth();
        ado::RecordsetPtr next = Priza->Execute(
            QStringLiteral("SELECT TOP 1 Document, CONVERT(varchar(10), Data, 103) FROM sal_CMsal WHERE Continua = ?"), {key.toInt()});
        if (!next->EOF_()) {
          Priza->RollbackTrans();
          message(QStringLiteral("Certificatul este continuat de certificatul %1 din %2: stergeti intai continuarea.")
                      .arg(next->fields()[0].toString(), next->fields()[1].toString()),
                  48, 0, kCaption);
          cmdAction(2)->setFocus();
          return;
        }
        Priza->Execute(QStringLiteral("DELETE FROM sal_CMsal WHERE IdSal = ?"), {key.toInt()});
        writeMonth();
        Priza->CommitTrans();
      } catch (const ado::Error& e) {
        if (Priza->TransactionLevel() > 0) Priza->RollbackTrans();
        message(e.shown(), 16, 0, QStringLiteral("EROARE!"));
      }
      LoadMonthList();
      break;
    }
    case 3:
      confirmLeave();
      break;
  }
}

void CM::confirmLeave() {
  if (message(QStringLiteral("Doriti sa parasiti aceasta forma ? "), 32, 4, kCaption) == 6) UnloadForm();
}

void CM::LoadCertificate() {
  if (!listShown()) return;
  loadedKey_ = chosenKey();
  frmAdauga->show();
  repaint();
  setEnabled(false);
  ado::RecordsetPtr rs = Priza->Execute(QStringLiteral("SELECT * FROM sal_CMsal WHERE IdSal = ?"), {loadedKey_.toInt()});
  if (rs->EOF_()) {
    message(QStringLiteral("Acest document a fost sters !"), 64, 0, QStringLiteral("Document Sters"));
    frmAdauga->hide();
    setEnabled(true);
    chooseKind(0);
    txt->clear();
    txtX(0)->setValoare(0);
    LoadMonthList();
    return;
  }
  if (!computeBase()) {
    frmAdauga->hide();
    setEnabled(true);
    return;
  }
  auto f = [&](const char* name) { return rs->fields()[QString::fromLatin1(name)].toDouble(); };
  settingKind_ = true;
  opt(std::clamp(rs->fields()[QStringLiteral("Tip")].toInt(), 0, int(kindCaptions().size()) - 1))->setValue(true);
  settingKind_ = false;
  txt->setText(rs->fields()[QStringLiteral("Document")].toString());
  dta->setValue(rs->fields()[QStringLiteral("Data")].Value().toDate());
  const ado::Field last = rs->fields()[QStringLiteral("DataSfarsit")];
  dtaSfarsit->setValue(last.isNull() ? dta->Value().addDays(std::max(0, rs->fields()[QStringLiteral("ZileCM")].toInt() - 1))
                                      : last.Value().toDate());
  lastDayTyped_ = true;
  continued_ = rs->fields()[QStringLiteral("Continua")].toInt();
  episode_ = {};
  txtContinua->clear();
  if (continued_ > 0) {
    episode_ = episodeThrough(Priza, Marca, continued_);
    ado::RecordsetPtr d = Priza->Execute(QStringLiteral("SELECT Document FROM sal_CMsal WHERE IdSal = ?"), {continued_});
    if (!d->EOF_()) txtContinua->setText(d->fields()[0].toString());
  }
  const char* columns[] = {"ZileCM", "MediaBaza", "SumaZi", "PlatiteFirma", "SumaF", "Neplatite", "PlatiteStat", "SumaS", "ZileCIC", "SumaCIC"};
  for (int i = 0; i < 10; ++i) txtX(i)->setValoare(f(columns[i]));
  // The month is validated for the employee's work group: shown, locked.
  const std::optional<bool> v = isMonthValidated(Priza, Grupa, T);
  if (v.value_or(false)) {
    message(QStringLiteral("Acest document nu se poate modifica !"), 64, 0, QStringLiteral("Perioada Validata"));
    lockPanel(true);
  }
  loaded_ = true;
  setEnabled(true);
  txt->setFocus();
}

void CM::lockMonth() {
  Priza->Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("sal_CMsal/%1/%2").arg(Marca).arg(T)});
  // And the employee's episodes: a continuation saved in one month waits for a change of the certificate it
  // continues in another (the month's lock first, then this one, in every writer).
  Priza->Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("sal_CMsal/%1").arg(Marca)});
}

void CM::writeMonth() {
  // The kinds whose indemnities owe no CASS, and those that are no taxable income, by the rules of leave.h.
  QStringList withoutCass, untaxedKinds;
  for (int kind = 0; kind < kindCaptions().size(); ++kind) {
    if (!owesCass(kind)) withoutCass << QString::number(kind);
    if (untaxed(kind)) untaxedKinds << QString::number(kind);
  }
  ado::RecordsetPtr s = Priza->Execute(
      QStringLiteral("SELECT ISNULL(SUM(ZileCM - ZileCIC), 0), ISNULL(SUM(ZileCIC), 0), ISNULL(SUM(SumaS), 0), "
                     "ISNULL(SUM(SumaF), 0), ISNULL(SUM(SumaCIC), 0), "
                     "ISNULL(SUM(CASE WHEN Tip IN (%1) THEN SumaF + SumaS + SumaCIC ELSE 0 END), 0), "
                     "ISNULL(SUM(CASE WHEN Tip IN (%2) THEN SumaF + SumaS + SumaCIC ELSE 0 END), 0) "
                     "FROM sal_CMsal WHERE Cod = ? AND MONTH(Data) = ?")
          .arg(withoutCass.join(QStringLiteral(", ")), untaxedKinds.join(QStringLiteral(", "))),
      {Marca, T});
  QVariantList sums;
  for (int i = 0; i < 7; ++i) sums << s->fields()[i].toDouble();
  long affected = 0;
  Priza->Execute(QStringLiteral("UPDATE sal_sal SET ZileCm = ?, ZileCIC = ?, INDCMS = ?, INDCMF = ?, INDCIC = ?, INDCMFaraCASS = ?, "
                                "INDCMNeimpozabil = ? WHERE Cod = ? AND T = ?"),
                 sums + QVariantList{Marca, T}, &affected);
  if (affected == 0)
    Priza->Execute(QStringLiteral("INSERT INTO sal_sal (Cod, T, GrupaMunca, ZileCm, ZileCIC, INDCMS, INDCMF, INDCIC, INDCMFaraCASS, "
                                  "INDCMNeimpozabil) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{Marca, T, Grupa} + sums);
  ado::Command cmd;
  cmd.ActiveConnection = Priza;
  cmd.CommandType = ado::adCmdStoredProc;
  cmd.CommandText = QStringLiteral("sal_modi");
  cmd.Append(cmd.CreateParameter(QStringLiteral("Cod"), ado::adVarWChar, ado::adParamInput, 50, Marca));
  cmd.Append(cmd.CreateParameter(QStringLiteral("t"), ado::adInteger, ado::adParamInput, 0, int(T)));
  cmd.Execute();
}

void CM::SaveClick(int index) {
  if (index == 0 && !txt->Locked()) {
    const Certificate c = fields();
    // A part of no working day is the month's part of a certificate that goes on into the next month (from a
    // Saturday before a holiday at the month's end): its days of incapacity count in the episode.
    const QDate last = dtaSfarsit->Value();
    const bool toMonthEnd = last.isValid() && last.day() == last.daysInMonth();
    if (c.workingDays < (toMonthEnd ? 0 : 1) || (monthDays_ > 0 && c.workingDays > monthDays_)) {
      message(c.workingDays < 1 ? QStringLiteral("Campul Zile lucratoare trebuie sa fie cel putin 1 (0 numai pentru partea unui "
                                                 "certificat care se termina in ultima zi a lunii si continua in luna urmatoare).")
                                : QStringLiteral("Campul Zile lucratoare (%1) depaseste zilele lucratoare ale lunii (%2).")
                                      .arg(c.workingDays)
                                      .arg(monthDays_),
              48, 0, QStringLiteral("Date Gresite"));
      txtX(0)->txt->setFocus();
      return;
    }
    if (c.workingDays > c.calendarDays) {
      message(QStringLiteral("Certificatul de la %1 pana la %2 are %3 zile: mai putine decat zilele lucratoare (%4).")
                  .arg(dta->Value().toString(QStringLiteral("dd/MM/yyyy")), dtaSfarsit->Value().toString(QStringLiteral("dd/MM/yyyy")))
                  .arg(std::max(0, c.calendarDays))
                  .arg(c.workingDays),
              48, 0, QStringLiteral("Date Gresite"));
      dtaSfarsit->setFocus();
      return;
    }
    if (continued_ > 0 && episode_.lastDay.isValid() && episode_.lastDay.addDays(1) != dta->Value()) {
      message(QStringLiteral("Continuarea incepe a doua zi dupa certificatul continuat, care se termina la %1.")
                  .arg(episode_.lastDay.toString(QStringLiteral("dd/MM/yyyy"))),
              48, 0, QStringLiteral("Date Gresite"));
      dta->setFocus();
      return;
    }
    if (c.employerDays + c.unpaidDays + c.fundDays + c.childCareDays != c.workingDays) {
      message(QStringLiteral("Atentie numarul zilelor de CM este inegal !!"), 16, 0, kCaption);
      return;
    }
    const QString document = txt->text().trimmed();
    if (document.contains(QChar(0)) || document.size() > 50) {
      message(document.contains(QChar(0)) ? QStringLiteral("Campul Document contine un caracter nepermis (NUL).")
                                           : QStringLiteral("Campul Document are %1 caractere; cel mult 50 sunt permise.").arg(document.size()),
              48, 0, QStringLiteral("Date Gresite"));
      txt->setFocus();
      return;
    }
    const QVariant continues = continued_ > 0 ? QVariant(continued_) : QVariant();
    const QVariantList values{Marca, document, QDateTime(dta->Value(), QTime(0, 0)), chosenKind(), c.monthlyBase, c.dailyRate,
                              c.workingDays, c.unpaidDays, c.employerDays, c.fundDays, c.childCareDays, c.employerAmount,
                              c.fundAmount, c.childCareAmount, QDateTime(dtaSfarsit->Value(), QTime(0, 0)), continues};
    QString failure;
    try {
      Priza->BeginTrans();
      lockMonth();
      if (isMonthValidated(Priza, Grupa, T).value_or(false)) {
        failure = QStringLiteral("Perioada Validata Operatiune Imposibila !");
      } else if (continued_ > 0 &&
                 Priza->Execute(QStringLiteral("SELECT 1 FROM sal_CMsal WHERE IdSal = ? AND Cod = ?"), {continued_, Marca})->EOF_()) {
        failure = QStringLiteral("Certificatul continuat a fost sters !");
      } else if (loaded_) {
        long affected = 0;
        Priza->Execute(QStringLiteral("UPDATE sal_CMsal SET Cod = ?, Document = ?, Data = ?, Tip = ?, MediaBaza = ?, SumaZi = ?, "
                                      "ZileCM = ?, Neplatite = ?, PlatiteFirma = ?, PlatiteStat = ?, ZileCIC = ?, SumaF = ?, "
                                      "SumaS = ?, SumaCIC = ?, DataSfarsit = ?, Continua = ? WHERE IdSal = ?"),
                       values + QVariantList{loadedKey_.toInt()}, &affected);
        if (affected == 0) failure = QStringLiteral("Acest document a fost sters !");
      } else {
        Priza->Execute(QStringLiteral("INSERT INTO sal_CMsal (Cod, Document, Data, Tip, MediaBaza, SumaZi, ZileCM, Neplatite, "
                                      "PlatiteFirma, PlatiteStat, ZileCIC, SumaF, SumaS, SumaCIC, DataSfarsit, Continua) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       values);
      }
      if (failure.isEmpty()) {
        writeMonth();
        Priza->CommitTrans();
      } else {
        Priza->RollbackTrans();
        message(failure, 64, 0, kCaption);
        return;
      }
    } catch (const ado::Error& e) {
      if (Priza->TransactionLevel() > 0) Priza->RollbackTrans();
      message(e.shown(), 16, 0, QStringLiteral("EROARE!"));
      return;  // nothing written; the panel stays open with what was typed
    }
  }
  closePanel();
}

void CM::closePanel() {
  loaded_ = false;
  loadedKey_.clear();
  continued_ = 0;
  episode_ = {};
  lblEpisod->setCaption(QString());
  lockPanel(false);
  frmAdauga->hide();
  LoadMonthList();
}

}  // namespace sickleave
