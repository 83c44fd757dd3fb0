// The price offer window on the report frame's in-memory controls: its load (lists, price lists, the logo
// path of this computer), how a tick narrows the lists below, the discount's limit, the logo field's mark,
// the keys; the title and the company header; ValText under two locales; and the offer layout's rules:
// the logo inside its section's right edge at its real size, lei prices without decimals.
#include "platform/report/report.h"
#include "reports/frame/testkit/checks.h"
#include "reports/quotations/descriptor.h"
#include "reports/quotations/layout.h"
#include "reports/quotations/offer.h"

#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& D() { return quotations::windowDescriptor(); }

// A window whose load reads these lists; every statement is recorded.
struct Offer {
  Harness h{D()};
  QList<Statement> asked;
  // The answer lambda reads this when the statement arrives, so a test may change it after
  // construction as long as it does so before the load. An empty value stands for a computer
  // without a row: the recordset then has its column name and nothing under it.
  QString logoRow = "/home/contabil/Imagini/Sigla firmei Ţară & Co.png";
  // The lambda holds this object's address, so an Offer has to stay where it was built: a copy's
  // answer would go on recording into the original's list.
  Offer() {
    // A statement is recognised by a fragment of its text and the first match wins, so the order
    // of the tests counts. The first inner list of rows() names the columns; a statement that
    // matches nothing gets a recordset without rows, and it is still recorded in `asked`.
    h.services.answer = [this](const Statement& st) -> ado::RecordsetPtr {
      asked << st;
      const QString& t = st.text;
      if (t.contains("FROM AdmVarnel.dbo.Configs"))
        return logoRow.isEmpty() ? rows({{"Valoare"}}) : rows({{"Valoare"}, {logoRow}});
      if (t.contains("Cpp")) return rows({{"p"}, {"P1"}, {"P2"}});
      if (t.contains("dbo.LP")) return rows({{"x"}, {"EXPORT - Lista export în euro"}, {"HORECA - Hoteluri şi restaurante"}});
      if (t.startsWith("SELECT [Tip Produs]")) return rows({{"Tip Produs"}, {"PRODUSE FINITE"}, {"SERVICII"}});
      if (t.startsWith("SELECT GrupeProdus")) return rows({{"Grupa Produs"}, {"ALIM"}, {"O'NEILL"}, {"SERV"}});
      if (t.startsWith("SELECT Subgrupeprodus")) return rows({{"Subgrupa Produs"}, {"ALIM-PAINE"}, {"SERV-TR"}});
      return rows({{"x"}});
    };
    // Set before the load, which binds this name in the statement that looks up the logo path.
    h.fc.setValue("NumeCalculator", "CONTABILITATE-02");
  }
  QStringList items(const QString& list) {
    QStringList l;
    for (int i = 0; i < h.controls.listCount(list); ++i) l << h.controls.listItem(list, i);
    return l;
  }
};

}  // namespace

TEST(QuotationsWindow, LoadsItsListsAndTheLogoPathOfThisComputer) {
  Offer o;
  ASSERT_TRUE(o.h.load({}, QDate(2026, 3, 15)));
  EXPECT_EQ(o.h.controls.caption("RptStoc"), "Oferta de produse si servicii");
  // The fixture serves none of these four, so they come from the window itself. Their order
  // matters to the tests below, which tick them by index: row 0 is Fel 3, row 2 is Fel 5 and row 3
  // is Fel 7.
  EXPECT_EQ(o.items("cmbCategorie"), (QStringList{"Produse Finite", "Produse Finite in Consignatie", "Servicii", "Mijloace Fixe"}));
  EXPECT_EQ(o.items("txtProducator"), (QStringList{"P1", "P2"}));
  EXPECT_EQ(o.items("txtGrupaProdus"), (QStringList{"ALIM", "O'NEILL", "SERV"}));
  // The fixture answers with two price lists; "LP - Normal" is put ahead of them by the window and
  // is the row selected after the load.
  EXPECT_EQ(o.items("cmbListaP"),
            (QStringList{"LP - Normal", "EXPORT - Lista export în euro", "HORECA - Hoteluri şi restaurante"}));
  EXPECT_EQ(o.h.controls.listIndex("cmbListaP"), 0);
  EXPECT_EQ(o.items("cmbValuta"), (QStringList{"Moneda din lista", "Echivalent ROL"}));
  EXPECT_EQ(o.h.controls.listIndex("cmbValuta"), 0);
  EXPECT_EQ(o.h.controls.focused(), "cmbCategorie");
  // The path read is shown and not marked: a run without touching it writes nothing.
  EXPECT_EQ(o.h.controls.text("txtLogo"), o.logoRow);
  EXPECT_FALSE(o.h.controls.dataChanged("txtLogo"));
  const Statement logo = *std::find_if(o.asked.begin(), o.asked.end(), [](const Statement& s) { return s.text.contains("Configs"); });
  EXPECT_EQ(logo.params, (QVariantList{0, "CONTABILITATE-02"}));
  // The working date picks the valid price lists; it travels as a parameter.
  const Statement lists = *std::find_if(o.asked.begin(), o.asked.end(), [](const Statement& s) { return s.text.contains("dbo.LP"); });
  // The parameter is bound as a date with a time; just its day is compared with the working date
  // given to the load.
  EXPECT_EQ(lists.params.value(0).toDateTime().date(), QDate(2026, 3, 15));
  // Typing in the field marks it; a blank and a comma are kept (a full path).
  o.h.controls.setText("txtLogo", "C:/Documente firma/Sigla, varianta 2.png");
  EXPECT_TRUE(o.h.controls.dataChanged("txtLogo"));
  EXPECT_EQ(o.h.keyPress("txtLogo", ' '), int(' '));

  // Without a row for this computer the field stays empty.
  Offer none;
  none.logoRow.clear();
  ASSERT_TRUE(none.h.load({}));
  EXPECT_EQ(none.h.controls.text("txtLogo"), "");
}

// A tick in a list refills the lists below it (their ticks lost) and narrows them by the ticked rows.
TEST(QuotationsWindow, TicksRefillTheListsBelowWithTheirConditions) {
  // One change of ticks in `list` and what has to follow from it. The case's window starts with
  // ticks in the lists below, so a refill that kept them would show up in `params`.
  struct Case {
    QString list;
    QList<int> ticked;                 // rows ticked in `list`
    QStringList refilled;              // lists read again, in order ("types", "groups", "subgroups")
    QString condition;                 // in every refilled list's statement
    QVariantList params;               // of the last statement read
  };
  // Category rows become Fel numbers in the text, so {0, 3} gives IN (3, 7), and no tick at all
  // means all four kinds. Types and groups are bound as parameters. In the last case the type
  // ticked beforehand stays, because its list lies above the changed one: "PRODUSE FINITE" comes
  // first, then rows 1 and 2 of the groups, "O'NEILL" and "SERV".
  const QList<Case> cases = {
      {"cmbCategorie", {2}, {"types", "groups", "subgroups"}, "TipuriProduse.Fel IN (5)", {}},
      {"cmbCategorie", {0, 3}, {"types", "groups", "subgroups"}, "TipuriProduse.Fel IN (3, 7)", {}},
      {"cmbCategorie", {}, {"types", "groups", "subgroups"}, "TipuriProduse.Fel IN (3, 4, 5, 7)", {}},
      {"txtTipProdus", {1}, {"groups", "subgroups"}, "TipuriProduse.[Tip Produs] IN (?)", {"SERVICII"}},
      {"txtGrupaProdus", {1, 2}, {"subgroups"}, "GrupeProdus.[Grupa Produs] IN (?, ?)", {"PRODUSE FINITE", "O'NEILL", "SERV"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list.toStdString());
    Offer o;
    ASSERT_TRUE(o.h.load({}));
    // Ticks below the changed list, which the refill must clear.
    o.h.controls.setTicked("txtSubGrupaProdus", 0, true);
    o.h.controls.setTicked("txtGrupaProdus", 0, true);
    // When the types are the changed list, the loop below sets their ticks. For a change of groups
    // this tick must survive and reach the parameters; for a change of category it must be lost.
    if (k.list != "txtTipProdus") o.h.controls.setTicked("txtTipProdus", 0, true);
    // Every row is set, not just the ticked ones, so in the groups case row 0, ticked two lines
    // above, is unticked again and "ALIM" stays out of the parameters.
    for (int i = 0; i < o.h.controls.listCount(k.list); ++i) o.h.controls.setTicked(k.list, i, k.ticked.contains(i));
    // Drops the statements of the load, so that what is recorded from here on is the refill's.
    o.asked.clear();
    o.h.fc.ticksChanged(k.list);
    QStringList read;
    for (const Statement& st : o.asked) {
      // Whatever is neither types nor groups counts as subgroups, so an unexpected extra statement
      // lengthens `read` and fails the comparison with `refilled`.
      read << (st.text.startsWith("SELECT [Tip Produs]") ? "types" : st.text.startsWith("SELECT GrupeProdus") ? "groups" : "subgroups");
      EXPECT_TRUE(st.text.contains(k.condition)) << st.text.toStdString();
      // The apostrophe would end a quoted SQL literal, so the name may travel as a parameter but
      // not inside the text.
      EXPECT_FALSE(st.text.contains("O'NEILL"));
    }
    EXPECT_EQ(read, k.refilled);
    ASSERT_FALSE(o.asked.isEmpty());
    // The last statement reads the subgroups, after the lists above it were refilled. With
    // "SERVICII" ticked its parameters are that type alone: the group ticked earlier is gone by
    // then. Had the old ticks been cleared after the read, "ALIM" would still be among them.
    EXPECT_EQ(o.asked.last().params, k.params);
    EXPECT_FALSE(o.h.controls.ticked("txtSubGrupaProdus", 0));
    if (k.list != "txtGrupaProdus") {
      EXPECT_FALSE(o.h.controls.ticked("txtGrupaProdus", 0));
    }
    if (k.list == "cmbCategorie") {
      EXPECT_FALSE(o.h.controls.ticked("txtTipProdus", 0));
    }
  }
}

TEST(QuotationsWindow, TheDiscountStopsAbove99Point99) {
  // The limit itself passes, and the entered value is compared unrounded: 99.991 would print as
  // 99.99 with two decimals and is still refused. Each value gets a new window, so the messages
  // counted are its own.
  for (const auto& [value, passes] : QList<QPair<double, bool>>{{0, true}, {12.5, true}, {99.99, true}, {99.991, false}, {100, false}}) {
    Offer o;
    ASSERT_TRUE(o.h.load({}));
    o.h.controls.setNumber("txtDisc", value);
    // Stops the test before the pair at index 0 is read, and fails if another field gains a check
    // of this kind.
    ASSERT_EQ(D().holdsFocus.size(), 1);
    EXPECT_EQ(D().holdsFocus[0].first, "txtDisc");
    EXPECT_EQ(D().holdsFocus[0].second(o.h.fc), passes) << value;
    if (passes) {
      EXPECT_TRUE(o.h.services.messages.isEmpty());
    } else {
      ASSERT_EQ(o.h.services.messages.size(), 1);
      EXPECT_EQ(o.h.services.messages[0].prompt, "Valoarea maxima a discount-ului este 99.99%");
      EXPECT_EQ(o.h.services.messages[0].icon, 64);
      EXPECT_EQ(o.h.services.messages[0].title, "ATENTIE");
    }
  }
}

TEST(QuotationsWindow, KeysWalkThePanel) {
  // The list's name is captured by value because the setup runs after this lambda has returned.
  // Down leaves a list from its last row, and Up from its first.
  auto lastRow = [](const QString& l) { return [l](Harness& h) { h.controls.setListIndex(l, h.controls.listCount(l) - 1); }; };
  // "sigla.png" has 9 characters, so caret(9) stands at the end, where Right leaves the field, and
  // caret(0) at the start, where Left does. At 3 the arrow has text on both sides and the focus
  // stays.
  auto caret = [](int at) {
    return [at](Harness& h) {
      h.controls.setText("txtLogo", "sigla.png");
      h.controls.setSelection("txtLogo", at, 0);
    };
  };
  // Gives the lists read from the database two rows each, so that a first and a last row exist and
  // differ.
  const std::function<void(Harness&)> fill = [](Harness& h) {
    h.services.answer = [](const Statement&) { return rows({{"x"}, {"A"}, {"B"}}); };
  };
  // Down on cmbCategorie stands here twice: with the last row current it goes on to txtTipProdus,
  // without that setup the focus does not move.
  checkKeys(D(), {},
            {
                {"cmbCategorie", key::Tab, "txtTipProdus"},
                {"cmbCategorie", key::Left, "Raport"},
                {"cmbCategorie", key::Down, "txtTipProdus", true, lastRow("cmbCategorie")},
                {"cmbCategorie", key::Down, {}, false},
                {"txtTipProdus", key::Down, "txtGrupaProdus", true, lastRow("txtTipProdus")},
                {"txtTipProdus", key::Up, "cmbCategorie", true, [](Harness& h) { h.controls.setListIndex("txtTipProdus", 0); }},
                {"txtGrupaProdus", key::Enter, "txtSubGrupaProdus"},
                {"txtSubGrupaProdus", key::Right, "txtDisc"},
                {"txtDisc", key::Enter, "cmbListaP"},
                {"txtDisc", key::Up, "txtSubGrupaProdus"},
                {"cmbListaP", key::Left, "txtDisc"},
                {"cmbValuta", key::Tab, "txtLogo"},
                {"txtLogo", key::Right, "Raport", true, caret(9)},
                {"txtLogo", key::Right, {}, false, caret(3)},
                {"txtLogo", key::Left, "cmbValuta", true, caret(0)},
                {"txtLogo", key::Left, {}, false, caret(3)},
                {"Raport", key::Up, "txtLogo"},
                {"cmbVizual", key::Tab, "ckkExport"},
                {"ckkExport", key::Right, "chkStoc"},
                {"chkStoc", key::Left, "ckkExport"},
                {"chkStoc", key::Space, {}, false},
                {"cmdExit", key::Tab, {}},
                {"cmdExit", key::Left, "chkStoc"},
                {"txtTipProdus", key::Esc, {}, true, {}, true},
                {"txtProducator", key::Esc, {}, false, {}, false},
            },
            fill);
}

// A run hands the engine the offer with its title, header and export button; a path read at load and not
// edited writes nothing; a run that fails (no company record) tells why and gives the filters back.
TEST(QuotationsWindow, ARunShowsTheOfferOrGivesTheFiltersBack) {
  Offer o;
  bool company = true;
  // A copy, taken before the answer is replaced: the new lambda falls back on it for every
  // statement but the company's, where calling the harness's own answer would call itself without
  // end.
  const auto lists = o.h.services.answer;
  o.h.services.answer = [&](const Statement& st) {
    if (st.text.contains("AdmVarnel.dbo.Societati"))
      return company ? rows({{"DenumireS", "J", "CodFiscal", "Tel1"}, {"Ţesătoria Bârlădeană SRL", "J37/1/2004", "RO16548792", "0235"}})
                     : rows({{"DenumireS"}});
    return lists(st);
  };
  ASSERT_TRUE(o.h.load({}));
  // Row 2 is Servicii; it decides both the title "Oferta de servicii" and the condition Fel IN (5)
  // checked below.
  o.h.controls.setTicked("cmbCategorie", 2, true);
  o.h.controls.setNumber("txtDisc", 12.5);
  o.h.controls.setValue("ckkExport", 1);
  o.h.fc.click("Raport");
  ASSERT_EQ(o.h.services.shown.size(), 1) << (o.h.services.messages.isEmpty() ? "" : o.h.services.messages[0].prompt.toStdString());
  const RunPlan& p = o.h.services.shown[0];
  EXPECT_EQ(p.reportObject, "CROferta");
  EXPECT_TRUE(p.exportButton);
  EXPECT_EQ(p.texts.value(0), qMakePair(QString("OfferTitle"), QString("Oferta de servicii")));
  EXPECT_TRUE(p.texts.value(1).second.startsWith("Ţesătoria Bârlădeană SRL\r\n"));
  // The discount is typed in percent and bound as a fraction, 12.5 / 100 = 0.125, in the first two
  // parameters.
  EXPECT_EQ(p.statement.params.mid(0, 2), (QVariantList{0.125, 0.125}));
  EXPECT_TRUE(p.statement.text.contains("TipuriProduse.Fel IN (5)"));
  EXPECT_FALSE(o.h.controls.dataChanged("txtLogo"));  // nothing edited, nothing written (the harness has no connection)

  // The answer captured this flag by reference, so the window already loaded now finds no company
  // row and its next run fails.
  company = false;
  o.h.fc.loadingFinished();
  o.h.fc.click("cmdViz");
  o.h.fc.click("Raport");
  // Still the one plan of the first run: the failed run stops before anything is handed to the
  // engine.
  EXPECT_EQ(o.h.services.shown.size(), 1);
  ASSERT_FALSE(o.h.services.messages.isEmpty());
  EXPECT_EQ(o.h.services.messages.last().prompt, QString::number(ado::err::ProviderError) + "Societatea cu numarul 0 nu exista in AdmVarnel.");
  EXPECT_EQ(o.h.services.messages.last().title, "Oferta de produse si servicii");
  EXPECT_TRUE(o.h.controls.enabled("frmEnable"));
  EXPECT_TRUE(o.h.controls.enabled("Raport"));
}

// The flags follow the rows of cmbCategorie. The first two are both products, so either one is
// enough for "produse"; no flags at all read like every kind ticked.
TEST(QuotationsOffer, TitleFromTheTickedCategories) {
  const QList<QPair<QList<bool>, QString>> cases = {
      {{}, "Oferta de produse, servicii si mijloace fixe"},
      {{true, false, true, true}, "Oferta de produse, servicii si mijloace fixe"},
      {{true, true, false, false}, "Oferta de produse"},
      {{false, true, false, false}, "Oferta de produse"},
      {{false, false, true, false}, "Oferta de servicii"},
      {{false, true, true, false}, "Oferta de produse si servicii"},
      {{false, false, false, true}, "Oferta de mijloace fixe"},
      {{true, false, false, true}, "Oferta de produse si mijloace fixe"},
      {{false, false, true, true}, "Oferta de servicii si mijloace fixe"},
  };
  for (const auto& [ticked, title] : cases) EXPECT_EQ(quotations::offerTitle(ticked), title);
}

// A null phone (Tel2) and an empty one (Tel3) are both left out, without a doubled comma between
// the numbers that remain.
TEST(QuotationsOffer, CompanyHeaderLines) {
  QVariantMap m{{"DenumireS", "Ţesătoria Bârlădeană SRL"}, {"J", "J37/123/2004"}, {"CodFiscal", "RO16548792"},
                {"Judetul", "Vaslui"}, {"Orasul", "Bârlad"}, {"Adresa", "str. Republicii nr. 5"}, {"Tel1", "0235 411 222"},
                {"Tel2", QVariant()}, {"Tel3", ""}, {"Tel4", "0744 123 456"}, {"Cafea", ""}, {"Alcool", "AV 0012/2025"}};
  EXPECT_EQ(quotations::companyBlock(m),
            "Ţesătoria Bârlădeană SRL\r\nNr. de inregistrare in R.C.: J37/123/2004\r\nCod Fiscal: RO16548792");
  EXPECT_EQ(quotations::addressBlock(m),
            "Adresa: judetul Vaslui, orasul Bârlad, str. Republicii nr. 5\r\nTelefon: 0235 411 222, 0744 123 456\r\n"
            ", Aut. alcool: AV 0012/2025");
  m["Cafea"] = "C 77";
  m["Tigari"] = "T 9";
  EXPECT_TRUE(quotations::addressBlock(m).endsWith("\r\nAut. cafea: C 77, Aut. alcool: AV 0012/2025, Aut. tigari: T 9"));
}

TEST(QuotationsOffer, ValTextWritesAPointInEveryLocale) {
  // Holds the default locale of the process, put back at the end; otherwise the tests that run
  // afterwards would format numbers in German.
  const QLocale saved;
  for (const QLocale& l : {QLocale(QLocale::Romanian, QLocale::Romania), QLocale(QLocale::English, QLocale::UnitedStates),
                           QLocale(QLocale::German, QLocale::Germany)}) {
    QLocale::setDefault(l);
    SCOPED_TRACE(l.name().toStdString());
    // Romanian and German write a decimal comma, so a conversion that followed the default locale
    // would give "12,5" here.
    EXPECT_EQ(quotations::valText(12.5), "12.5");
    EXPECT_EQ(quotations::valText(3), "3");
    EXPECT_EQ(quotations::valText(-0.25), "-0.25");
    EXPECT_EQ(quotations::valText(0.00001), "1E-05");
    // No grouping of thousands and no rounding to a fixed number of decimals.
    EXPECT_EQ(quotations::valText(1234567.875), "1234567.875");
    EXPECT_EQ(quotations::valText(1 - 0.125), "0.875");
  }
  QLocale::setDefault(saved);
}

namespace {

// The offer laid out on `rows` with the window's rules and a logo file.
std::shared_ptr<report::Document> layOut(const QVector<QVariantList>& rows, const QString& logo) {
  auto r = report::Report::fromResource(":/quotations/reports/CROferta.json");
  // The values of a row are matched to these names by position, so every row in the tests below
  // keeps this order.
  r->setDataSource(std::make_shared<report::MemoryRows>(
      QStringList{"Cod", "Den", "Subgrupa", "Grupa", "TVA", "Pret", "PretBax", "Valuta", "UV", "Bax"}, rows));
  quotations::setOfferRules(*r, logo);
  return r->render();
}

// The pointers lead into the document's own pages, so the caller has to keep the document alive
// while using them. Items come in page order, and the object's name is compared without regard to
// case.
QList<const report::Item*> itemsOf(const report::Document& d, const QString& object) {
  QList<const report::Item*> l;
  for (const report::Page& p : d.pages)
    for (const report::Item& it : p.items)
      if (it.objectName().compare(object, Qt::CaseInsensitive) == 0) l << &it;
  return l;
}

}  // namespace

// A customer reads every price to the ban: 1.234,50 lei, not 1.235; the box of two 2.469,00.
TEST(QuotationsLayout, PricesInLeiAndInACurrencyKeepTheirBani) {
  // The box price is the price times the last column: 4.375 x 12 = 52.5 and 1234.5 x 2 = 2469. The
  // RON row stands between two currency rows, so a format set for one row and left on for the next
  // would show. 4.375 is an exact half in binary and prints as 4,38.
  const QVector<QVariantList> rows = {
      {"PF-01", "Pâine albă", "Subgrupa de produse: ALIM-PAINE", "Grupa de produse: ALIM", 9, 4.375, 52.5,
       "Preturi exprimate in: EUR", "buc", 12},
      {"PF-02", "Cozonac cu nucă", "Subgrupa de produse: ALIM-PAINE", "Grupa de produse: ALIM", 9, 1234.5, 2469,
       "Preturi exprimate in: RON", "buc", 2},
      {"PF-03", "Covrigi", "Subgrupa de produse: ALIM-PAINE", "Grupa de produse: ALIM", 9, 12.25, 24.5,
       "Preturi exprimate in: USD", "buc", 2},
  };
  const auto doc = layOut(rows, {});
  QStringList prices;
  for (const report::Item* it : itemsOf(*doc, "Pret")) prices << it->text;
  for (const report::Item* it : itemsOf(*doc, "PretBax")) prices << it->text;
  // The three Pret texts come first, in row order, then the three of PretBax.
  EXPECT_EQ(prices, (QStringList{"4,38", "1.234,50", "12,25", "52,50", "2.469,00", "24,50"}));
}

TEST(QuotationsLayout, TheLogoStandsInsideItsSectionsRightEdgeAtItsRealSize) {
  QTemporaryDir dir;
  // 300 x 150 dots at 300 dots an inch: 25,4 x 12,7 mm; 3000 dots: 254 mm, wider than the section.
  auto picture = [&](const QString& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    // 300 dots an inch are 300 / 0.0254 = 11811 dots a metre, rounded. The printed size follows
    // from this and the dots: 300 / 11811 m = 25.4 mm.
    img.setDotsPerMeterX(11811);
    img.setDotsPerMeterY(11811);
    const QString path = dir.filePath(name);
    img.save(path);
    return path;
  };
  const QVector<QVariantList> one = {
      {"SRV-1", "Transport", "Subgrupa de produse: SERV-TR", "Grupa de produse: SERV", 19, 100, 100, "Preturi exprimate in: RON", "km", 1}};
  // The gap is 50 twips at 1440 to the inch, about 0.88 mm. The small logo therefore starts at 10
  // + 190 - 25.4 - 0.88 = 173.72 mm.
  const double sectionWidth = 190, gap = 50 * 25.4 / 1440;
  const double left = 10;  // the page's left margin
  struct Case {
    QString path;
    bool shown;
    // Left, width and height are compared; the top given here is not.
    QRectF rect;  // on the page, mm
  };
  const QString small = picture("sigla firma.png", 300, 150);
  const QString wide = picture("banner.png", 3000, 150);
  QFile bad(dir.filePath("nu-e-imagine.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("text, nu imagine");
  // Closed before the layout runs, so that the text is in the file when it is read as a picture.
  bad.close();
  // The wide logo, 254 mm, is held to the section's 190 mm: it starts at the left margin without
  // the gap and keeps its height of 12.7 mm. A missing file, a file that is no picture and an
  // empty path each give no Logo item.
  const QList<Case> cases = {
      {small, true, QRectF(left + sectionWidth - 25.4 - gap, 0, 25.4, 12.7)},
      {wide, true, QRectF(left, 0, sectionWidth, 12.7)},
      {dir.filePath("lipsa.png"), false, {}},
      {bad.fileName(), false, {}},
      {QString(), false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path.toStdString());
    const auto doc = layOut(one, k.path);
    const auto logos = itemsOf(*doc, "Logo");
    // Ends the test on a wrong count, before logos[0] is read.
    ASSERT_EQ(logos.size(), k.shown ? 1 : 0);
    // The rest of the offer prints all the same.
    EXPECT_EQ(itemsOf(*doc, "Den").size(), 1);
    if (!k.shown) continue;
    const report::Item& logo = *logos[0];
    EXPECT_EQ(logo.kind, report::Item::Image);
    EXPECT_NEAR(logo.rect.left(), k.rect.left(), 0.01);
    EXPECT_NEAR(logo.rect.width(), k.rect.width(), 0.01);
    EXPECT_NEAR(logo.rect.height(), k.rect.height(), 0.01);
    EXPECT_LE(logo.rect.right(), left + sectionWidth + 0.001);
  }
}
