/*
 * Builds one menu option from a caption label and a marker image laid over its right end, and
 * passes their input on as signals without acting on it. Settings come in one at a time through
 * the setters or together through ReadProperties; either way setBackColor and applyLabelStyle turn
 * the colours into paint. The caption fixes the height, while the host chooses the width and
 * resizeEvent lays out both children again.
 */
#include "shared/choicetile/optiunemeniu.h"

#include "platform/forms/convert.h"
#include "platform/forms/keys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {
constexpr int kDesignWidth = 2745;
constexpr int kDesignHeight = 360;
constexpr int kMarkerInset = 510;  // the marker's left edge, from the control's right edge
}  // namespace

usrOptiuneMeniu::usrOptiuneMeniu(QWidget* parent)
    : QWidget(parent),
      lblOptiuneMeniu(new forms::Label(QStringLiteral("lblOptiuneMeniu"), QStringLiteral("Optiune 1"), this)),
      imgSubMenu(new forms::Image(QStringLiteral("imgSubMenu"), this)) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  lblOptiuneMeniu->setFont(forms::vbFont(QStringLiteral("Verdana"), 9.75, true));
  lblOptiuneMeniu->Move(0, 0, kDesignWidth, kDesignHeight);
  // 2235 is kDesignWidth less kMarkerInset (2745 - 510), the same place resizeEvent works out for
  // a control at its design width.
  imgSubMenu->Move(2235, 65, 480, 225);
  imgSubMenu->setBackColor(0x000000);
  imgSubMenu->setPicture(markerPicture());
  imgSubMenu->setStretch(true);
  // The caption spans the full width and paints an opaque black, so a marker beneath it would be
  // hidden.
  imgSubMenu->raise();
  setBackColor(backColor_);
  applyLabelStyle();
  // The control is exactly as high as its caption; the caption is as wide as the control.
  setFixedHeight(lblOptiuneMeniu->height());
  resize(forms::twipsToPixelsX(kDesignWidth), lblOptiuneMeniu->height());

  // The caption's mouse events go to the host unchanged (the position in twips).
  auto forward = [this](void (usrOptiuneMeniu::*signal)(int&, int&, float&, float&)) {
    // The signals take references, so each event gets its own local copies; whatever a slot writes
    // into them is dropped here and does not reach the label.
    return [this, signal](int Button, int Shift, double X, double Y) {
      int b = Button, s = Shift;
      float x = float(X), y = float(Y);
      emit(this->*signal)(b, s, x, y);
    };
  };
  connect(lblOptiuneMeniu, &forms::Label::MouseDown, this, forward(&usrOptiuneMeniu::MouseDown));
  connect(lblOptiuneMeniu, &forms::Label::MouseUp, this, forward(&usrOptiuneMeniu::MouseUp));
  connect(lblOptiuneMeniu, &forms::Label::MouseMove, this, forward(&usrOptiuneMeniu::MouseMove));
}

bool usrOptiuneMeniu::isTrue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && d != 0;
}

// The value is kept as given, not reduced to a Boolean, so AreSubMeniu() returns the same variant.
void usrOptiuneMeniu::setAreSubMeniu(const QVariant& v) {
  areSubMeniu_ = v;
  imgSubMenu->setVisible(isTrue(v));
}

void usrOptiuneMeniu::setBackColor(quint32 color) {
  backColor_ = color;
  QPalette p = palette();
  // The caption keeps its own fixed black whatever colour is set here.
  p.setColor(QPalette::Window, forms::vbColor(color));
  setPalette(p);
}

void usrOptiuneMeniu::setForeColor(quint32 color) {
  foreColor_ = color;
  applyLabelStyle();
}

void usrOptiuneMeniu::setBorderColor(quint32 color) {
  borderColor_ = color;
  applyLabelStyle();
}

// A new style sheet replaces the whole previous one, so both colours and the border are written
// out again whichever of them changed.
void usrOptiuneMeniu::applyLabelStyle() {
  lblOptiuneMeniu->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %3; }")
                                     .arg(forms::vbColor(foreColor_).name(), forms::vbColor(0x000000).name(),
                                          forms::vbColor(borderColor_).name()));
}

// A key missing from the bag resets its setting to the default, so an empty bag resets them all.
// LungimeControl is only stored; it does not resize the control.
void usrOptiuneMeniu::ReadProperties(const QVariantMap& bag) {
  esteSubMeniu_ = bag.value(QStringLiteral("EsteSubMeniu"), QVariant(short(0)));
  setDescriere(bag.value(QStringLiteral("Descriere"), QStringLiteral("Optiune 1")).toString());
  areSubMeniu_ = bag.value(QStringLiteral("AreSubMeniu"), QVariant(short(0)));
  lungime_ = bag.value(QStringLiteral("LungimeControl"), kDesignWidth).toInt();
  meniuTata_ = bag.value(QStringLiteral("MeniuTata"), 0).toInt();
  // The constructor leaves the marker showing although areSubMeniu_ starts at 0; this call brings
  // the two into line.
  imgSubMenu->setVisible(isTrue(areSubMeniu_));
  setBackColor(bag.value(QStringLiteral("BackColor"), 0u).toUInt());
  // Both colours are assigned directly, so the style sheet is built once, below, and not once per
  // setter.
  foreColor_ = bag.value(QStringLiteral("ForeColor"), 0xC000u).toUInt();
  borderColor_ = bag.value(QStringLiteral("BorderColor"), 0x4000u).toUInt();
  applyLabelStyle();
}

// The defaults here must equal those in ReadProperties: a value left out as a default here would
// otherwise load as a different one.
QVariantMap usrOptiuneMeniu::WriteProperties() const {
  QVariantMap bag;
  auto put = [&bag](const char* name, const QVariant& value, const QVariant& def) {
    if (value != def) bag.insert(QString::fromLatin1(name), value);
  };
  put("EsteSubMeniu", esteSubMeniu_, QVariant(short(0)));
  put("Descriere", Descriere(), QStringLiteral("Optiune 1"));
  put("AreSubMeniu", areSubMeniu_, QVariant(short(0)));
  put("LungimeControl", lungime_, kDesignWidth);
  put("MeniuTata", meniuTata_, 0);
  put("BackColor", backColor_, 0u);
  put("ForeColor", foreColor_, 0xC000u);
  put("BorderColor", borderColor_, 0x4000u);
  return bag;
}

void usrOptiuneMeniu::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  lblOptiuneMeniu->resize(width(), lblOptiuneMeniu->height());
  // Twips are needed here, hence the conversion from pixels. The marker is 480 wide, so an inset
  // of 510 leaves 30 twips free at its right.
  imgSubMenu->setLeft(forms::pixelsToTwipsX(width()) - kMarkerInset);
}

void usrOptiuneMeniu::keyPressEvent(QKeyEvent* e) {
  int code = forms::vbKeyCode(e);
  int shift = forms::vbShift(e->modifiers());
  emit KeyDown(code, shift);
  // Accepting the key stops Qt from offering it to the parent widget as well.
  e->accept();
}

QPixmap usrOptiuneMeniu::markerPicture() {
  // 49 by 23 has almost the same proportions as the 480 by 225 box the marker is stretched into,
  // about 2.13 to 1.
  QPixmap pm(49, 23);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 192, 0), 1.5));
  p.setBrush(QColor(0, 128, 0));
  QPainterPath hand;
  hand.addRoundedRect(QRectF(4, 7, 18, 13), 3, 3);    // the fist
  hand.addRoundedRect(QRectF(18, 7, 27, 5), 2.5, 2.5); // the pointing finger
  hand.addRoundedRect(QRectF(1, 9, 5, 9), 2, 2);      // the cuff
  // The three shapes overlap; simplified() merges them into one outline, without which their inner
  // edges would be drawn across the hand.
  p.drawPath(hand.simplified());
  p.setPen(QPen(QColor(0, 64, 0), 1));
  for (int y : {13, 16}) p.drawLine(QPointF(10, y), QPointF(21, y));  // the folded fingers
  return pm;
}
