#pragma once
// usrOptiuneMeniu: one option of the host's own menus, a bordered caption on black with a small
// marker at its right end when the option opens a sub-menu. It keeps, for the host, whether it is a
// sub-menu option, its parent menu and a length, and hands the mouse and key events of its caption
// to the host, which decides what the option does.
#include "platform/forms/decor.h"

#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class usrOptiuneMeniu : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QVariant EsteSubMeniu READ EsteSubMeniu WRITE setEsteSubMeniu)
  Q_PROPERTY(QString Descriere READ Descriere WRITE setDescriere)
  Q_PROPERTY(QVariant AreSubMeniu READ AreSubMeniu WRITE setAreSubMeniu)
  Q_PROPERTY(int LungimeControl READ LungimeControl WRITE setLungimeControl)
  Q_PROPERTY(int MeniuTata READ MeniuTata WRITE setMeniuTata)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE setBorderColor)

public:
  Q_INVOKABLE explicit usrOptiuneMeniu(QWidget* parent = nullptr);

  QVariant EsteSubMeniu() const { return esteSubMeniu_; }
  void setEsteSubMeniu(const QVariant& v) { esteSubMeniu_ = v; }
  QString Descriere() const { return lblOptiuneMeniu->Caption(); }
  void setDescriere(const QString& text) { lblOptiuneMeniu->setCaption(text); }
  QVariant AreSubMeniu() const { return areSubMeniu_; }
  void setAreSubMeniu(const QVariant& v);  // shows the marker exactly when the value counts as true
  int LungimeControl() const { return lungime_; }
  void setLungimeControl(int v) { lungime_ = v; }
  int MeniuTata() const { return meniuTata_; }
  void setMeniuTata(int v) { meniuTata_ = v; }
  quint32 BackColor() const { return backColor_; }
  void setBackColor(quint32 color);
  quint32 ForeColor() const { return foreColor_; }
  void setForeColor(quint32 color);
  quint32 BorderColor() const { return borderColor_; }
  void setBorderColor(quint32 color);

  // The saved settings under their own names; a setting at its default is left out of the bag and
  // read back as the default.
  Q_INVOKABLE void ReadProperties(const QVariantMap& bag);
  Q_INVOKABLE QVariantMap WriteProperties() const;

  // A variant counts as true when its Boolean value is: a non-zero number or True; Null, empty
  // and texts that are neither numbers nor "True" count as false.
  static bool isTrue(const QVariant& v);
  // The marker picture: a hand pointing right, 49 x 23 pixels.
  static QPixmap markerPicture();

  forms::Label* const lblOptiuneMeniu;
  forms::Image* const imgSubMenu;

signals:
  void MouseDown(int& Button, int& Shift, float& X, float& Y);
  void MouseUp(int& Button, int& Shift, float& X, float& Y);
  void MouseMove(int& Button, int& Shift, float& X, float& Y);
  void KeyDown(int& KeyCode, int& Shift);

protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void applyLabelStyle();

  QVariant esteSubMeniu_ = QVariant(short(0));
  QVariant areSubMeniu_ = QVariant(short(0));
  int lungime_ = 2745;
  int meniuTata_ = 0;
  quint32 backColor_ = 0x000000;
  quint32 foreColor_ = 0x00C000;
  quint32 borderColor_ = 0x004000;
};
