#include "editors/entrylines/multilineconta.h"

#include "editors/entrylines/entryspec.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 21;
}

multilineConta::multilineConta(QWidget* parent) : lines::LineEditor(parent) {
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new LinieConta(j, static_cast<lines::LineListener*>(this), this);
    l->setGeometry(forms::twipsRect(0, (j - 1) * 240, 11625, 255));
    l->hide();
    lines_ << l;
    controls << l;
  }
  build(entry::spec(), controls);
  resize(forms::twipsToPixelsX(11670), forms::twipsToPixelsY(5070));
}

// Before anything was loaded or focused there is no current line: the lines are only unlocked.
void multilineConta::Initial(bool doardebloc, bool DoarOlinie) {
  if (!window_->hasCurrent()) {
    unlockLines();
    return;
  }
  initial(doardebloc, DoarOlinie);
}

void multilineConta::PuneLinie(const QString& Cont, const QString& TitluCont, double Credit, double Debit,
                               bool Incarcare) {
  if (Incarcare) {
    lines::LineRecord r;
    r.code = Cont;
    r.name = TitluCont;
    r.quantity = Credit;
    r.price = Debit;
    r.kind = 0;
    loadLine(r);
    return;
  }
  LinieConta* l = LinieDoc(current());
  const int n = l->Count();
  l->PuneLinie(n, Cont, TitluCont, Credit, Debit);
  clsLiniiS* line = collection_->Item(n);
  line->setCodProdus(Cont);
  line->setDenumireProdus(TitluCont);
  line->setCantitate(Credit);
  line->setPret(Debit);
}

void multilineConta::notify(const QString& event, QVariantList& args) {
  if (event == QLatin1String("TotalDocument"))
    emit TotalDocument(args.value(0).toDouble(), args.value(1).toDouble());
  else if (event == QLatin1String("Centre"))
    emit Centre(args.value(0).toDouble(), short(args.value(1).toInt()));
  else if (event == QLatin1String("Mesajul"))
    emit Mesajul(args.value(0).toString());
}
