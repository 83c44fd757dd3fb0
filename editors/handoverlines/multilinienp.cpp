/*
 * Builds the production note's control from a header row and 20 lines, loads the host's lines as
 * records, and turns the window's events into signals.
 */
#include "editors/handoverlines/multilinienp.h"

#include "editors/handoverlines/handoverwindow.h"
#include "platform/forms/convert.h"

namespace {
constexpr int kLines = 20;
}

multilinieNP::multilinieNP(QWidget* parent) : lines::LineEditor(parent) {
  // Nine edges in twips bound the eight column titles.
  headerRow({0, 600, 1410, 2790, 5640, 7500, 9090, 10200, 11865},
            {"Crt", "Tip", "Cod / Nume", "Denumire / Prenume", "Cant. / Timp", "Pret / Cost", "Cant / Timp",
             "Pret / Cost FT"});
  lines_ = placeLines<handover::Aviz>(kLines, 360, 11865);
  build(handover::windowSetup());
  resize(forms::twipsToPixelsX(11880), forms::twipsToPixelsY(360 + kLines * 240 + 15));
}

// The standard price is passed before the standard quantity.
void multilinieNP::PuneLinie(const QString& Tip, const QString& CodProdus, const QString& DenumireProdus,
                             double Cantitate, double Pret, double PretS, double Qs) {
  lines::LineRecord r;
  r.text = Tip;
  r.code = CodProdus;
  r.name = DenumireProdus;
  r.quantity = Cantitate;
  r.price = Pret;
  r.discount = Qs;
  r.excise = PretS;
  r.kind = 100;
  loadLine(r);
}

void multilinieNP::notify(const QString& event, QVariantList& args) {
  if (event == QLatin1String("TotalDocument")) {
    emit TotalDocument(args.value(0).toDouble(), args.value(1).toDouble(), args.value(2).toDouble());
  } else if (event == QLatin1String("ScadeStoc")) {
    // The signal takes the quantity by reference, so it needs a variable of its own. The result is
    // copied back into the arguments, where the window reads it; if no slot changes it, the typed
    // quantity stands.
    double granted = args.value(3).toDouble();
    emit ScadeStoc(false, args.value(1).toString(), args.value(2).toDouble(), granted, short(args.value(4).toInt()));
    args[3] = granted;
  }
}
