#include "editors/countlines/multilineinv.h"

#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 21;
}

multilineINV::multilineINV(QWidget* parent) : QWidget(parent), collection_(new ColLiniiS(this)) {
  store_.setCollection(collection_);
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new LinieINV(j, static_cast<lines::LineListener*>(this), this);
    l->setGeometry(forms::twipsRect(0, (j - 1) * 240, 11790, 255));
    l->hide();
    lines_ << l;
    controls << l;
  }
  // Column map: book quantity in Cantitate, counted quantity in Pret, price in Accize.
  lines::LineWindowSpec config = lines::LineWindowSpec::navigationOnly(kLines);
  config.draw = [](lines::LineControl& c, const lines::LineRecord& r, int number) {
    static_cast<LinieINV&>(c).PuneAVIZ(number, r.code, r.name, r.quantity, r.price, r.excise);
  };
  config.writeBack = [](const lines::LineControl& c, const lines::LineRecord& stored) {
    const auto& l = static_cast<const LinieINV&>(c);
    lines::LineRecord r = stored;
    r.price = l.CantitateF();
    r.excise = l.Pret();
    return r;
  };
  config.recompute = false;
  config.totals = [this](const lines::LineStore&) { totals(); };
  window_ = std::make_unique<lines::LineWindow>(config, controls, &store_, static_cast<lines::LineHost*>(this));
  window_->state.NrLiniiDoc = 0;
  resize(forms::twipsToPixelsX(11790), forms::twipsToPixelsY(kLines * 240 + 15));

  frmCauta = new QFrame(this);
  frmCauta->setGeometry(forms::twipsRect(3128, 1005, 5415, 1500));
  frmCauta->setFrameShape(QFrame::Box);
  frmCauta->setAutoFillBackground(true);
  QPalette p = frmCauta->palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, forms::vbColor(forms::vbRGB(0, 255, 0)));
  frmCauta->setPalette(p);
  z = new QLabel(QStringLiteral("Cauta produs in lista de inventar"), frmCauta);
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
      closeSearch(window_->current());
    }
  });
  connect(txtCod, &forms::TextBox::KeyDown, this, [this](int& k, int) {
    if (k == 9 || k == 13) {
      k = 0;
      search();
    } else if (k == 27) {
      k = 0;
      closeSearch(window_->current());
    }
  });
}

void multilineINV::lineKeyDown(int i, int& k, int s, int f, bool& sj) {
  if (k == 70 && s == 4) {
    openSearch(i);
    return;
  }
  window_->lineKeyDown(i, k, s, f, sj);
}

void multilineINV::openSearch(int index) {
  window_->updateTotals(index);
  frmCauta->show();
  frmCauta->raise();
  cmb->setFocus();
  for (LinieINV* l : lines_) l->Blocheaza();
}

// The search starts at the line after the one the focus was in.
void multilineINV::search() {
  const int start = LinieDoc(window_->current())->Count() + 1;
  const int found = window_->findLine(start, cmb->ListIndex() == 0, txtCod->Text());
  if (found == 0) {
    emit EscapeDocument(true);
    txtCod->setFocus();
    return;
  }
  closeSearch(window_->bringIntoView(found));
}

void multilineINV::closeSearch(int control) {
  for (LinieINV* l : lines_) l->Deblocheaza();
  window_->setCurrent(control);
  LinieDoc(control)->FocusOn(0);
  txtCod->setText(QString());
  frmCauta->hide();
}

multilineINV::~multilineINV() = default;

void multilineINV::PuneLinie(const QString& CodProdus, const QString& DenumireProdus, double CantitateINI,
                             double PretA, double& CAntitateFinal) {
  if (cmb->count() == 0) {
    cmb->AddItem(QStringLiteral("Cod Produs"));
    cmb->AddItem(QStringLiteral("Denumire Produs"));
    cmb->setListIndex(0);
  }
  lines::LineRecord r;
  r.code = CodProdus;
  r.name = DenumireProdus;
  r.quantity = CantitateINI;
  r.price = CAntitateFinal;
  r.excise = PretA;
  r.kind = 100;
  window_->load(r);
}

void multilineINV::Foc() {
  LinieDoc(1)->FocusOn(0);
  window_->updateTotals(1);
}

void multilineINV::Bloc(bool debloc) {
  for (LinieINV* l : lines_) debloc ? l->Deblocheaza() : l->Blocheaza();
  if (debloc) LinieDoc(1)->FocusOn(0);
}

void multilineINV::Vizul() {
  for (LinieINV* l : lines_) l->Vizual();
}

void multilineINV::totals() {
  if (!collection_->SChange()) return;
  double net = 0, plus = 0, minus = 0;
  for (int i = 1; i <= collection_->Count(); ++i) {
    const clsLiniiS* l = collection_->at(i);
    const double q = l->Cantitate(), c = l->Pret(), p = l->Accize();
    net += c * p;
    if (c > q) plus += (c - q) * p;
    if (c < q) minus += (c - q) * p;
  }
  emit TotalDocument(net, plus, minus);
}
