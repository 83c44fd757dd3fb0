/*
 * Lays out the 21 lines of an accounting entry, ties them to the entry's line window and passes
 * the window's named events on as typed signals. PuneLinie has two paths: while loading it hands a
 * record to the editor, otherwise it answers an account lookup by overwriting the current line.
 */
#include "editors/entrylines/multilineconta.h"

#include "editors/entrylines/entrywindow.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 21;
}

multilineConta::multilineConta(QWidget* parent) : lines::LineEditor(parent) {
  lines_ = placeLines<LinieConta>(kLines, 0, 11625);
  build(entry::windowSetup());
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
  // The answer goes to the screen line and to the stored line of the same number, so the two agree
  // at once. The number comes from Count, since a screen position differs from it once the window
  // has scrolled.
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
