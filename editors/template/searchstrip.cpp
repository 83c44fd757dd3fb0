#include "editors/template/searchstrip.h"

#include "platform/forms/convert.h"

namespace lines {

SearchStrip::SearchStrip(QWidget* parent, LineWindow* window, const QString& caption, int left, int top,
                         std::function<void()> notFound)
    : QObject(parent), window_(window), notFound_(std::move(notFound)) {
  frmCauta = new QFrame(parent);
  frmCauta->setGeometry(forms::twipsRect(left, top, 5415, 1500));
  frmCauta->setFrameShape(QFrame::Box);
  frmCauta->setAutoFillBackground(true);
  QPalette p = frmCauta->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, forms::vbColor(forms::vbRGB(0, 255, 0)));
  frmCauta->setPalette(p);
  z = new QLabel(caption, frmCauta);
  z->setGeometry(forms::twipsRect(120, 120, 5100, 300));
  cmb = new forms::ComboBox(frmCauta);
  cmb->setGeometry(forms::twipsRect(120, 600, 2300, 330));
  txtCod = new forms::TextBox(QStringLiteral("txtCod"), frmCauta);
  txtCod->setGeometry(forms::twipsRect(2550, 600, 2700, 330));
  txtCod->setMaxLength(30);
  for (forms::Control* c : {static_cast<forms::Control*>(cmb), static_cast<forms::Control*>(txtCod)}) {
    c->setBackColor(forms::vbBlack);
    c->setForeColor(forms::vbRGB(0, 255, 0));
  }
  frmCauta->hide();
  connect(cmb, &forms::ComboBox::KeyDown, this, [this](int& k, int) {
    if (k == 9 || k == 13) {
      k = 0;
      txtCod->setFocus();
    } else if (k == 27) {
      k = 0;
      close(window_->current());
    }
  });
  connect(txtCod, &forms::TextBox::KeyDown, this, [this](int& k, int) {
    if (k == 9 || k == 13) {
      k = 0;
      search();
    } else if (k == 27) {
      k = 0;
      close(window_->current());
    }
  });
}

void SearchStrip::fill() {
  if (cmb->count() != 0) return;
  cmb->AddItem(QStringLiteral("Cod Produs"));
  cmb->AddItem(QStringLiteral("Denumire Produs"));
  cmb->setListIndex(0);
}

void SearchStrip::open() {
  frmCauta->show();
  frmCauta->raise();
  cmb->setFocus();
  window_->lock();
}

// The search starts at the line after the one the focus was in.
void SearchStrip::search() {
  const int start = window_->line(window_->current()).Count() + 1;
  const int found = window_->findLine(start, cmb->ListIndex() == 0, txtCod->Text());
  if (found == 0) {
    notFound_();
    txtCod->setFocus();
    return;
  }
  close(window_->bringIntoView(found));
}

void SearchStrip::close(int control) {
  window_->unlock();
  window_->setCurrent(control);
  window_->line(control).FocusOn(0);
  txtCod->setText(QString());
  frmCauta->hide();
}

}  // namespace lines
