/*
 * Places the twenty rows of a technical sheet and carries lines between the host and the line
 * collection. While loading, PuneLinie hands a full record to loadLine; otherwise it fills the
 * current row and the record that row shows. Events raised by name in the line window arrive in
 * notify and leave as signals.
 */
#include "editors/recipelines/multilinieft.h"

#include "editors/recipelines/recipewindow.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 20;
}

multilinieFt::multilinieFt(QWidget* parent) : lines::LineEditor(parent) {
  headerRow({0, 600, 1380, 3120, 7200, 8340, 9900, 11700},
            {"Crt", "Tip", "Cod", "Denumire", "Cant. / Timp", "Pret / Cost", "Valoare"});
  lines_ = placeLines<recipe::Aviz>(kLines, 360, 11760);
  build(recipe::windowSetup());
  resize(forms::twipsToPixelsX(11760), forms::twipsToPixelsY(360 + kLines * 240 + 15));
}

// Phase 0 stands for no phase and is kept as empty text; 3 becomes "3" and 1.5 becomes "1.5".
QString multilinieFt::phaseText(double Faza) { return Faza == 0 ? QString() : QString::number(Faza, 'g', 15); }

void multilinieFt::Initial(bool doardebloc, bool DoarOlinie) {
  initial(doardebloc, DoarOlinie);
  if (!DoarOlinie) return;
  const int n = currentLine().Count();
  // A row's Count is the number of the record it shows, from 1. A row without a record has nothing
  // to reset.
  if (n < 1 || n > collection_->Count()) return;
  clsLiniiS* line = collection_->Item(n);
  line->setTip(100);
  line->settText(QString());
  line->setValoareNeta(0);
  line->setAccize(0);
}

void multilinieFt::PuneLinie(const QString& Tip, const QString& CodProdus, const QString& DenumireProdus,
                             double Cantitate, double Pret, double Faza, bool Incarcare) {
  if (Incarcare) {
    lines::LineRecord r;
    r.text = Tip;
    r.code = CodProdus;
    r.name = DenumireProdus;
    r.quantity = Cantitate;
    r.price = Pret;
    r.kind = 100;
    r.customsCode = phaseText(Faza);
    loadLine(r);
    return;
  }
  recipe::Aviz* l = LinieDoc(current());
  const int n = l->Count();
  // Row and record are filled from the same arguments, so a later write-back of the row finds the
  // same figures in the record.
  l->PuneLinie(Tip, CodProdus, DenumireProdus, Cantitate, Pret, n);
  clsLiniiS* line = collection_->Item(n);
  // A product or operation chosen for a line keeps the line's phase unless the host gives one.
  if (Faza != 0) line->setCodVamal(phaseText(Faza));
  line->setTaxeVamale(0);
  line->setTip(100);
  line->setCodProdus(CodProdus);
  line->setDenumireProdus(DenumireProdus);
  line->setCantitate(Cantitate);
  line->setPret(Pret);
  line->setDiscount(0);
  line->setTva(0);
  line->setAccize(0);
  line->settText(Tip);
}

void multilinieFt::notify(const QString& event, QVariantList& args) {
  // value() gives a default for an argument that was not passed, so a short list sends zeros.
  if (event == QLatin1String("TotalDocument"))
    emit TotalDocument(args.value(0).toDouble(), args.value(1).toDouble(), args.value(2).toDouble());
  else if (event == QLatin1String("Centre"))
    emit Centre(short(args.value(0).toInt()));
}
