/*
 * Shows one modal message box and turns the button pressed into a numeric code. Mesaj notes the
 * active window and the focused field, builds the box from the style and button codes, runs it,
 * and hands the focus back before it works out the answer.
 */
#include "platform/outside/messageservice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace outside {

MessageService::MessageService(QObject* parent) : QObject(parent) {}

int MessageService::Mesaj(const QString& Prompt, int Stil, int Butoane, const QString& Titlu, int X, int Y) {
  // The window and field the user was in get the keyboard back when the box closes.
  const QPointer<QWidget> window = QApplication::activeWindow();
  // exec() runs an event loop in which either widget may be destroyed; a QPointer then reads as
  // null instead of dangling.
  const QPointer<QWidget> field = QApplication::focusWidget();
  QMessageBox box(window);
  box.setWindowTitle(Titlu);
  QString text = Prompt;
  text.replace("\r\n", "\n");
  box.setText(text);
  // Only these bits pick the icon, so a style of 36 (32 + 4) still shows the question mark.
  switch (Stil & 0x70) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  if ((Butoane & 0x0f) == mb::YesNo || (Butoane & 0x0f) == mb::YesNoCancel) {
    yes = box.addButton(QStringLiteral("&Da"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("&Nu"), QMessageBox::NoRole);
    if ((Butoane & 0x0f) == mb::YesNoCancel) cancel = box.addButton(QStringLiteral("&Anulare"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Escape answers Cancel where that button exists, otherwise No.
    box.setEscapeButton(cancel ? cancel : no);
  } else {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  }
  box.setWindowModality(Qt::ApplicationModal);
  if (X != 0 || Y != 0) {
    box.adjustSize();
    // For example, X 1500 and Y 300 give the pixel position 100, 20.
    box.move(X / 15, Y / 15);  // 15 twips a pixel
  }
  // A box under a window that stays on top (the note pad, the calculator) would be hidden by it.
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != &box && w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
      // Set before exec(), because changing the flags of a visible widget hides it.
      box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
      break;
    }
  box.exec();
  if (window && window->isVisible()) {
    window->activateWindow();
    if (field && field->isVisible() && field->window() == window) field->setFocus();
  }
  if (cancel && box.clickedButton() == cancel) return mb::Cancel;
  // `yes` stays null in the OK-only case, which therefore falls through to Ok.
  if (yes) return box.clickedButton() == yes ? mb::Yes : mb::No;
  return mb::Ok;
}

}  // namespace outside
