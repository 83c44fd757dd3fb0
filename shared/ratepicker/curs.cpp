#include "shared/ratepicker/curs.h"

#include "platform/com/guard.h"
#include "platform/com/registry.h"
#include "platform/forms/keys.h"
#include "shared/ratepicker/clscurs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalBlocker>

using namespace forms;

namespace {
constexpr quint32 kGreen = 0x00FF00;
}

Curs::Curs(QWidget* parent)
    : Form(parent),
      dtaTrans(new MonthView(QStringLiteral("dtaTrans"), this)),
      lblCaption(new Label(QStringLiteral("Label1"), QStringLiteral("Rata Curs:"), this)),
      lblCurs(new outside::LabelNumar(this)),
      lblMotiv(new Label(QStringLiteral("lblMotiv"), QString(), this)),
      linRule(new Line(QStringLiteral("Line1"), this)) {
  setObjectName(QStringLiteral("Curs"));
  setCaption(QStringLiteral("Alegeti Data Cursului Valutar"));
  setBackColor(vbBlack);
  setBorderStyle(vbFixedDialog);
  Move(0, 0, 3360, 4095);

  dtaTrans->Move(240, 150, 2895, 2460);

  lblCaption->Move(225, 2985, 915, 225);
  lblCaption->setAlignment(2);
  lblCaption->setForeColor(kGreen);
  lblCaption->setBackColor(vbBlack);
  lblCaption->setFont(vbFont(QStringLiteral("Arial"), 9, true));

  lblCurs->setObjectName(QStringLiteral("lblCurs"));
  lblCurs->setGeometry(twipsRect(1410, 2985, 1635, 225));
  lblCurs->setZecimale(2);

  lblMotiv->Move(225, 2850, 2910, 480);
  lblMotiv->setAlignment(2);
  lblMotiv->setWordWrap(true);
  lblMotiv->setForeColor(0x00FFFF);
  lblMotiv->setBackColor(vbBlack);
  lblMotiv->setFont(vbFont(QStringLiteral("Arial"), 8, true));
  lblMotiv->hide();

  linRule->setLine(390, 2775, 2730, 2775);
  linRule->setBorderColor(0x008000);

  const QString captions[] = {QStringLiteral("&Accepta"), QStringLiteral("&Renunta")};
  const int lefts[] = {300, 1920};
  for (int i = 0; i < 2; ++i) {
    auto* b = cmdT.add(i, new CommandButton(QStringLiteral("cmdT"), captions[i], this));
    b->Move(lefts[i], 3465, 1065, 375);
    b->setForeColor(kGreen);
  }
  cmdT.on(&CommandButton::Click, [this](int index) {
    com::guard([&] {
      if (index == 0) Accept();
      else UnloadForm();
    });
  });
  cmdT.on(&CommandButton::KeyDown, [this](int index, int& KeyCode, int Shift) { buttonKey(index, KeyCode, Shift); });

  connect(dtaTrans, &MonthView::SelChange, this, [this](const QDate&, const QDate&) { com::guard([this] { ReadRate(); }); });
  dtaTrans->installEventFilter(this);
  for (QWidget* child : dtaTrans->findChildren<QWidget*>()) child->installEventFilter(this);

  connect(this, &Form::Unload, this, [this](int&) {
    closing_ = true;
    clsCurs::NotifyClosed();
  });
}

void Curs::Open() {
  LoadForm();
  {
    // The day set at loading is read once here, not again as a change of selection.
    const QSignalBlocker quiet(dtaTrans);
    dtaTrans->setValue(DataProgram);
  }
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  move(screen.center() - rect().center());
  Show(vbModeless);
  dtaTrans->setFocus();
  ReadRate();
}

void Curs::tell(const ratepicker::Failure& f) {
  if (!messages_) messages_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);
  messages_->Mesaj(f.prompt, f.icon, 0, f.title);
}

void Curs::ReadRate() {
  const QDate day = dtaTrans->Value();
  lastDay_ = day;
  lastRead_ = ratepicker::readRate(clsCurs::connection(), TipVAl, day);
  rateKnown_ = lastRead_.ok();
  lblCaption->setVisible(rateKnown_);
  lblCurs->setVisible(rateKnown_);
  lblMotiv->setVisible(!rateKnown_);
  if (rateKnown_) {
    lblCurs->setMoneda(TipVAl.trimmed().toUpper());
    lblCurs->setValoare(lastRead_.rate);
    lblMotiv->setCaption(QString());
    return;
  }
  lblMotiv->setCaption(ratepicker::reasonText(lastRead_, TipVAl, day));
  // A day without a rate is only shown; a database that fails is told as well.
  if (lastRead_.outcome == ratepicker::RateRead::Outcome::Failed)
    tell(ratepicker::failureMessage(lastRead_, TipVAl, day));
}

void Curs::Accept() {
  if (!rateKnown_) {
    tell(ratepicker::failureMessage(lastRead_, TipVAl, lastDay_));
    return;
  }
  clsCurs::NotifyRate(lblCurs->Valoare());
  UnloadForm();
}

void Curs::buttonKey(int index, int& keyCode, int shift) {
  const bool back = (keyCode == vbKeyTab && (shift & vbShiftMask)) || keyCode == vbKeyLeft;
  const bool forward = (keyCode == vbKeyTab && !(shift & vbShiftMask)) || keyCode == vbKeyRight || keyCode == vbKeyDown;
  if (keyCode == vbKeyEscape) {
    keyCode = 0;
    UnloadForm();
  } else if (keyCode == vbKeyUp) {
    keyCode = 0;
    dtaTrans->setFocus();
  } else if (forward) {
    keyCode = 0;
    if (index == 0) cmdT(1)->SetFocus();
  } else if (back) {
    keyCode = 0;
    if (index == 1) cmdT(0)->SetFocus();
  }
}

bool Curs::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && (o == dtaTrans || dtaTrans->isAncestorOf(qobject_cast<QWidget*>(o)))) {
    const auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      cmdT(0)->SetFocus();
      return true;
    }
    if (ke->key() == Qt::Key_Escape) {
      UnloadForm();
      return true;
    }
  }
  return Form::eventFilter(o, e);
}
