// The run's report object and texts by report kind, variant and currency.
#include "platform/forms/convert.h"
#include "reports/frame/testkit/print.h"
#include "reports/tradebook/run.h"

#include <gtest/gtest.h>

using namespace tradebook;

namespace {

// The criterion matters little to the plan checks, so it has a default; kind, totals and currency
// are what the cases vary.
Filters filters(Kind kind, bool totals, int currency, const QString& criterion = "Produse") {
  Filters f;
  f.kind = kind;
  f.from = QDate(2007, 3, 1);
  f.to = QDate(2007, 3, 31);
  f.totals = totals;
  f.currency = currency;
  f.criterion = criterion;
  return f;
}

// A name written twice keeps its last text. Looking up a name that was not written gives an empty
// string in the const copies used below, so a missing text shows up as a failed comparison.
QHash<QString, QString> texts(const frame::RunPlan& p) {
  QHash<QString, QString> t;
  for (const auto& [name, text] : p.texts) t.insert(name, text);
  return t;
}

}  // namespace

TEST(TradeBookRun, ReportObjectAndPurchaseTextsByVariant) {
  // Set before any plan is built, so the plans do not depend on the locale of the machine. The
  // test does not put the former settings back.
  forms::setRegional(forms::regionalFor(QLocale(QLocale::Romanian, QLocale::Romania)));
  const QString net = "Valoare Neta\r\nAchizitii", gross = "Valoare Bruta\r\nAchizitii";
  struct Case {
    Kind kind;
    bool totals;
    int currency;
    QString object;
    QStringList texts;        // text objects written, besides Text2 and Perioada
    QStringList spaced;       // text objects given line spacing 0.75
  };
  // Totals and currency alone pick the report object: detailed adds Detaliat, a currency adds
  // Valuta. Sales and purchases share these objects, so purchases overwrite the headings while
  // sales leave them as they are. Line spacing is changed for purchase totals only, and with a
  // currency it also covers Text11 and Text9, whose texts are not written.
  const QList<Case> cases = {
      {Kind::Sales, true, 0, "CRRaportVanzari", {}, {}},
      {Kind::Sales, false, 1, "CRRaportVanzariDetaliatValuta", {}, {}},
      {Kind::Purchases, true, 0, "CRRaportVanzari", {"Text1", "Text4", "Text6"}, {"Text4", "Text6"}},
      {Kind::Purchases, true, 1, "CRRaportVanzariValuta", {"Text1", "Text4", "Text6"},
       {"Text4", "Text6", "Text11", "Text9"}},
      {Kind::Purchases, false, 0, "CRRaportVanzariDetaliat", {"Text1", "Text4", "Text6"}, {}},
      {Kind::Purchases, false, 1, "CRRaportVanzariDetaliatValuta", {"Text1", "Text4", "Text6"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.toStdString());
    const frame::RunPlan p = runPlan(filters(c.kind, c.totals, c.currency));
    EXPECT_EQ(p.reportObject, c.object);
    const auto t = texts(p);
    QStringList written = t.keys();
    // Removing a name that is absent does nothing, so this does not prove that Text2 was written;
    // Perioada is checked at the end of the loop.
    written.removeAll("Text2");
    written.removeAll("Perioada");
    // A hash gives its keys in no fixed order, so both lists are sorted before they are compared.
    std::sort(written.begin(), written.end());
    QStringList expected = c.texts;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    if (c.kind == Kind::Purchases) {
      EXPECT_EQ(t["Text1"], "RAPORT DE ACHIZITII");
      EXPECT_EQ(t["Text4"], net);
      EXPECT_EQ(t["Text6"], gross);
    }
    QStringList spaced;
    for (const auto& [name, spacing] : p.lineSpacing) {
      EXPECT_EQ(spacing, 0.75);
      spaced << name;
    }
    // Compared unsorted, so the plan must list the spacings in the order of the case, with Text11
    // before Text9.
    EXPECT_EQ(spaced, c.spaced);
    EXPECT_EQ(t["Perioada"], "= 01/03/2007 - 31/03/2007 =");
  }
}

TEST(TradeBookRun, CriterionHeadingsByKindAndVariant) {
  struct Case {
    Kind kind;
    bool totals;
    QString criterion, heading;
  };
  // Most totals headings break over two lines and the detailed ones end in a colon, but purchase
  // totals by Categorii de produse use the one-line form. Kind matters as well: Produse gives
  // Produs for purchases and Produse for sales. A criterion unknown to the kind gives an empty
  // heading, not an error.
  const QList<Case> cases = {
      {Kind::Sales, true, "Categorii de produse", "Categoria de\r\nProduse"},
      {Kind::Purchases, true, "Categorii de produse", "Categoria de produse:"},
      {Kind::Sales, false, "Categorii de produse", "Categoria de produse:"},
      {Kind::Purchases, true, "Produse", "Denumire\r\nProdus"},
      {Kind::Sales, true, "Produse", "Denumire\r\nProduse"},
      {Kind::Sales, true, "Tipuri de clienti", "Tipuri de\r\nClienti"},
      {Kind::Purchases, true, "Tipuri de furnizori", "Tipul de\r\nFurnizori"},
      {Kind::Purchases, false, "Furnizori", "Denumire furnizor:"},
      {Kind::Sales, false, "Categorii de clienti", "Categorie clienti:"},
      {Kind::Sales, true, "Zi", "Ziua"},
      {Kind::Purchases, false, "Zi", "Ziua :"},
      {Kind::Sales, false, "Conturi Venit", "Cont Venit:"},
      {Kind::Purchases, true, "Clienti", ""},  // the sales wording is no purchases entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterion.toStdString());
    EXPECT_EQ(criterionHeading(c.kind, c.totals, c.criterion), c.heading);
  }
}
