// The reprint of a clicked card line on the stock fixture: every print viewer is doubled by ProgID and
// records the call it gets; a table of (kind, print form, series) gives the viewer, the method, the
// arguments and what the record holds. The fixture is made untidy here: partners with the longest
// names, an order in a currency, free-text lines, series on two papers, a type without print form.
#include "db/tests/stockfixture.h"
#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/registry.h"
#include "platform/outside/fakemessages.h"
#include "platform/report/document.h"
#include "platform/report/viewer.h"
#include "platform/testing/testdb.h"
#include "reports/frame/readers.h"
#include "reports/frame/testkit/viewerdoubles.h"
#include "reports/itemhistory/rptstoc.h"
#include "viewers/common/records.h"
#include "viewers/common/testkit/testkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_db::insertRows;

// Every viewer doubled for the test's lifetime, each call recorded.
using Call = frame::testkit::ViewerCall;
using Viewers = frame::testkit::ViewerDoubles;

const QString kLongSupplier = QStringLiteral("Întreprinderea Română de Morărit şi Panificaţie SA");
const QString kLongClient = QStringLiteral("SC Ţărănuşa Comerţ şi Distribuţie Alimentară SRL");

// Gives each caller a context of its own, but changes the fixture once per process: the tests here
// share one database, and a second pass would insert the same rows again. Any of them can
// therefore run first or alone.
frame::ReprintContext context() {
  static bool untidy = false;
  ado::Connection* c = stockfixture::connection();
  if (!untidy) {
    untidy = true;
    stockfixture::putPartners(c, "Furnizori", {"Furnizor", "Denumire Furnizor", "Cod Fiscal", "Nr de imatriculare in RC", "Judet",
                                "Adresa Facturare", "DenumireBanca", "Cont Bancar"},
               {{"F1", kLongSupplier, "RO1234567", "J40/1234/1991", "Ilfov", "Şos. Ştefăneşti nr. 1", "Banca Ţării", "RO49AAAA1B31007593840000"}});
    stockfixture::putPartners(c, "Magazine", {"Magazin", "Denumire Magazin", "Cod Fiscal", "Nr de imatriculare in RC", "Judet", "Adresa Facturare",
                               "DenumireBanca", "Cont Bancar"},
               {{"C1", kLongClient, "RO7654321", "J37/55/2004", "Vaslui", "Str. Gării nr. 12, Bîrlad", "Banca Moldovei", "RO12BBBB"},
                {"C2", "Întreprinderea Bîrlad", "RO111", "J37/1/1990", "Vaslui", "Bîrlad", "", ""},
                {"C3", "Müller Handels GmbH", "DE999", "", "Bayern", "München", "", ""}});
    // Each series has a prefix, a range of numbers and a paper. The paper shows in the fourth
    // argument expected of the dispatch viewer: 39 for TR 1 on A4, 8 for AV 7 on A5. CU ends at 1
    // on purpose: CU 1 is printed, while CU 2 falls outside and must give the message about a
    // missing series. Widening that range would break the failure test.
    insertRows(c, "SeriiDocumente", {"Descriere", "Tip", "Serie", "FirstDoc", "LastDoc", "TipHartie"},
               {{"Transferuri", "A", "TR", 1, 100, "A4"},
                {"Avize magazin", "A", "AV", 1, 500, "A5"},
                {"Custodie", "A", "CU", 1, 1, "A4"},
                {"Facturi", "F", "F", 1, 999, "A4"},
                {"Bonuri", "A", "BC", 1, 99, "A4"}});
    // This line makes the record of AV 7 two rows long, one for the goods and one for the text.
    insertRows(c, "Linii_Text", {"Document", "Crt", "Text"}, {{"AV 7", 2, "Marfa se livrează paletizată — ştampilă şi semnătură"}});
    // The order is in EUR, so its expected call is the one that ends with a currency after the
    // folder.
    insertRows(c, "CC", {"Document", "Ec", "Data", "Tert", "Denumire", "Valuta"},
               {{"CMF 1", 160, QDateTime(stockfixture::day(3, 2), QTime(9, 0)), "F1", kLongSupplier, "EUR"}});
    insertRows(c, "CL", {"Document", "Crt", "Cod", "Denumire", "Cantitate", "Pret"},
               {{"CMF 1", 1, stockfixture::Marfa, "Făină albă tip 000", 200, 2.15}});
    // This account and the one set for the product type below come back in the record of BC 2, as
    // Debitor 602 and Creditor 3021.
    c->Execute("UPDATE TipuriBonConsum SET [Forma Tiparire] = 'Bon Consum', Cont = '602' WHERE NumarBonConsum = 2");
    // Type 4 loses its print form here, and BC 4, inserted below with that type, is the document
    // that must be refused for it.
    c->Execute("UPDATE TipuriBonConsum SET [Forma Tiparire] = NULL WHERE NumarBonConsum = 4");
    c->Execute("UPDATE TipuriProduse SET Cont = '3021' WHERE [Tip Produs] = 'MATERIALE FN'");
    insertRows(c, "CapBonConsum", {"IdBonConsum", "Data", "Tip Bon Consum", "EC", "Depozit", "Descriere Depozit", "Predator", "Primitor"},
               {{"BC 4", QDateTime(stockfixture::day(3, 9), QTime(10, 0)), 4, 3, 1, "Depozitul central", "Ionescu", "Casare"}});
  }
  frame::ReprintContext ctx;
  ctx.connection = c;
  // The qualifier ends with a dot because statements put it straight in front of a table name.
  ctx.soc = QStringLiteral("%1_%2.dbo.").arg(stockfixture::kCompany).arg(stockfixture::year());
  ctx.idSoc = stockfixture::companyId();
  ctx.appPath = QStringLiteral("/opt/catastif");
  // The voucher viewer gets this day as its date argument, written dd/MM/yyyy.
  ctx.dataProgram = stockfixture::day(3, 31);
  // A made-up handle: the receipt case finds it again as its last argument, which shows that it is
  // passed on unchanged.
  ctx.windowHandle = 77;
  return ctx;
}

// Gives a field as text to compare. The name is lowered to match the keys of the recorded rows,
// and twelve significant digits keep 8.74125 whole while dropping the noise of binary fractions. A
// missing row or field gives an empty text, just as an empty value does, so an expected "" does
// not prove that the column exists; the comparison of column names does that.
QString cell(const Call& call, int row, const char* field) {
  const QVariant v = call.rows.value(row).value(QString::fromLatin1(field).toLower());
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
  return v.toString().trimmed();
}

// Each case reprints one document and checks the single call that comes out: the viewer, the
// method, the arguments, then the shape of the record and some fields of its first row.
TEST(ItemHistoryReprint, EachKindGoesToItsViewerWithItsRecord) {
  struct Case {
    int kind;
    QString number;
    QString progId, method, args;
    int columns, rows;
    QList<std::pair<const char*, QString>> firstRow;  // record fields of the first row
  };
  const QString date = stockfixture::day(3, 31).toString("dd/MM/yyyy");
  // In the expected arguments "rs" holds the place of the record, whose contents are checked apart
  // through the columns and rows. The third argument of the dispatch viewer is not simply the kind
  // clicked: TR 1 of kind 4 and BC 1 of kind 2 both go out with 9, while AV 7 and CU 1 keep their
  // 5 and 70.
  const QList<Case> cases = {
      // Inventory count: the counted stock is the book stock and the difference.
      {1, "1", frame::progid::Count, "Apel", "rs|Plin", 14, 3,
       {{"StocFaptic", "93"}, {"StocScriptic", "90"}, {"DifPlus", "3"}, {"DifMinus", "0"}, {"Comisia", "Popescu Ion, Ionescu Maria, Vlad Ana"}}},
      // Receipt note 45 only, not 450.
      {64, "NIR 000045 - F: 45", frame::progid::Receipt, "NrView", "False|rs|77", 24, 1,
       {{"NrNIR", "NIR 000045"}, {"TipDoc", "Factura Nr."}, {"CodFF", "RO1234567"}, {"Max", "1"}, {"Adaos", "-100"}}},
      {91, "CP 1", frame::progid::WorkOrder, "AvizView", "False|rs|/opt/catastif", 9, 1,
       {{"Comanda", "CP 1"}, {"ComSup", ""}, {"ProdusFinit", "productie"}}},
      // A March note with its overhead; an April one without.
      {90, "1", frame::progid::Handover, "AvizView", "False|rs|/opt/catastif", 19, 2, {{"regie", "10.5"}, {"luna", "Martie"}, {"ValoareFT", "21"}}},
      {500, "2", frame::progid::Handover, "AvizView", "False|rs|/opt/catastif", 19, 1, {{"regie", ""}, {"Comanda", "CP 1"}}},
      // Transfer printed as "Aviz", series on A4.
      {4, "TR 1", frame::progid::Dispatch, "AvizView", "False|rs|9|39|1|/opt/catastif", 32, 1,
       {{"DenSoc", "Depozitul central Ştefăneşti"}, {"Tert", "Magazinul Ţăndărei - str. Gării"}, {"Valoare", "31.5"}, {"Max", "1"}}},
      // Other receipt printed as "Aviz": always 39 lines; the company receives.
      {2, "BC 1", frame::progid::Dispatch, "AvizView", "False|rs|9|39|1|/opt/catastif", 32, 1,
       {{"DenSoc", "Comisia"}, {"Tert", "SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL"}}},
      // Other issue printed as "Bon Consum": the kind goes as the fifth argument.
      {3, "BC 2", frame::progid::Voucher, "Apel", "BonConsum|rs|" + date + "|False|3", 17, 1,
       {{"Predator", "1, Depozitul central Ştefăneşti"}, {"Primitor", "Secţia producţie"}, {"Debitor", "602"}, {"Creditor", "3021"}}},
      // A supplier order in euro: the supplier issues, the company receives.
      {160, "CMF 1", frame::progid::Dispatch, "AvizView", "False|rs|160|39|1|/opt/catastif|EUR", 32, 1,
       {{"DenSoc", kLongSupplier}, {"NrReg", "J40/1234/1991"}, {"Tert", "SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL"}, {"CantElib", "200"}}},
      // A delivery note of the shop: its series is on A5 paper; its free-text line follows.
      {5, "AV 7", frame::progid::Dispatch, "AvizView", "False|rs|5|8|1|/opt/catastif", 32, 2,
       {{"Tert", "SC Ţărănuşa Comerţ SRL"}, {"SediulT", "Str. Gării nr. 12, Bîrlad"}, {"Max", "2"}}},
      {70, "CU 1", frame::progid::Dispatch, "AvizView", "False|rs|70|39|1|/opt/catastif", 32, 1, {{"Tert", "Întreprinderea Bîrlad"}}},
      // An invoice with a discount keeps its bani.
      {9, "F 100", frame::progid::Invoice, "AvizView", "False|rs|9|31|1|/opt/catastif", 44, 2,
       {{"Pret", "8.74125"}, {"Tert", "SC Ţărănuşa Comerţ SRL"}, {"BancaT", "Banca Moldovei"}, {"Valuta", "ROL"}}},
  };
  frame::ReprintContext ctx = context();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.kind).arg(c.number).toStdString());
    outside::FakeMessages messages;
    // Made anew for each case, so the one call counted below belongs to this document and not to
    // an earlier one.
    Viewers viewers;
    EXPECT_TRUE(frame::reprint(ctx, c.kind, c.number));
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    // An ASSERT, because first() on an empty list is not allowed; a missing call ends the test
    // here.
    ASSERT_EQ(viewers.calls().size(), 1);
    const Call& call = viewers.calls().first();
    EXPECT_EQ(call.progId, c.progId);
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.args.join("|"), c.args);
    EXPECT_EQ(call.columns.size(), c.columns);
    // The reader's columns are the viewer's record, in its order.
    const QHash<QString, viewers::records::Record> recordOf = {
        {frame::progid::Dispatch, viewers::records::DeliveryNote}, {frame::progid::Voucher, viewers::records::Voucher},
        {frame::progid::Receipt, viewers::records::ReceiptNote},   {frame::progid::Count, viewers::records::InventoryList},
        {frame::progid::WorkOrder, viewers::records::WorkOrder},   {frame::progid::Handover, viewers::records::HandoverNote},
        {frame::progid::Invoice, viewers::records::Invoice}};
    // The names are joined before they are compared, so their order counts as well, but not their
    // case. A case for a further viewer needs its entry in recordOf too, or it would be compared
    // with a default Record.
    EXPECT_EQ(call.columns.join(",").toLower().toStdString(),
              viewers::records::names(recordOf.value(c.progId)).join(",").toLower().toStdString());
    EXPECT_EQ(call.rows.size(), c.rows);
    // Just the fields listed in the case are compared, and in the first row alone; further rows
    // are covered by their number.
    for (const auto& [field, value] : c.firstRow)
      EXPECT_EQ(cell(call, 0, field).toStdString(), value.toStdString()) << field << " " << call.columns.join(",").toStdString();
  }
}

// The installed viewers take the readers' records: each document opens a window of its own.
TEST(ItemHistoryReprint, TheInstalledViewersShowTheRecords) {
  frame::ReprintContext ctx = context();
  // No doubles stand in here, so the folder has to be the one the viewers' own test kit gives, not
  // the made-up path of the context.
  ctx.appPath = viewers::testkit::appDir();
  const QList<std::pair<int, QString>> documents = {{1, "1"},        {64, "NIR 000045 - F: 45"}, {4, "TR 1"},
                                                    {3, "BC 2"},     {160, "CMF 1"},             {5, "AV 7"},
                                                    {9, "F 100"},    {91, "CP 1"},               {90, "2"}};
  for (const auto& [kind, number] : documents) {
    SCOPED_TRACE(QString("%1 %2").arg(kind).arg(number).toStdString());
    outside::FakeMessages messages;
    // New windows are found by comparing with this list, so it must be taken before the reprint.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    EXPECT_TRUE(frame::reprint(ctx, kind, number));
    EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
    int opened = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!before.contains(w) && w->isVisible()) {
        ++opened;
        w->close();
      }
    // At least one, since a viewer may put up more than one top-level window.
    EXPECT_GE(opened, 1);
    // Lets postponed deletions happen before the next document, so that the next list of windows
    // does not hold widgets about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The reprint answers false for all of these and calls no viewer. What differs is the message: the
// opening line, the material line and the missing transfer stay silent, while the others give
// exactly one prompt. The last two blocks cover failures outside the document itself: a viewer
// that cannot be created and a statement that the server rejects.
TEST(ItemHistoryReprint, LinesThatOpenNothingAndFailuresThatAreTold) {
  struct Case {
    int kind;
    QString number;
    QString prompt, title;  // "" for no message
    int icon;
  };
  const QList<Case> cases = {
      {0, " Total pina la ...", "", "", 0},   // the opening line
      {501, "1", "", "", 0},                  // a production note's material line
      {4, "TR 99", "", "", 0},                // a transfer that is gone
      {3, "BC 4", "Acest document a fost sters sau este anulat!", "Atentie!", 64},  // type without print form
      {64, "NIR 000046 - F: 46", "Acest document a fost sters!", "Inregistrare Stearsa", 16},
      {1, "17", "Acest document a fost sters!", "Inregistrare Stearsa", 16},
      {70, "CU 2", "Numarul CU 2 nu face parte din nicio serie de documente: nu se stie pe ce hirtie se tipareste.",
       "Atentie!", 48},
      {9, "F 404", "Acest document a fost sters!!", "Inregistrare Stearsa", 16},
  };
  frame::ReprintContext ctx = context();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.kind).arg(c.number).toStdString());
    outside::FakeMessages messages;
    Viewers viewers;
    EXPECT_FALSE(frame::reprint(ctx, c.kind, c.number));
    EXPECT_TRUE(viewers.calls().isEmpty());
    // An empty prompt in the table means that silence is expected; the checks below would fail for
    // want of a message, so the case ends here.
    if (c.prompt.isEmpty()) {
      EXPECT_TRUE(messages.calls().isEmpty()) << messages.prompts().join("|").toStdString();
      continue;
    }
    // Must hold before last() is used below.
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt.toStdString(), c.prompt.toStdString());
    EXPECT_EQ(messages.last().title.toStdString(), c.title.toStdString());
    EXPECT_EQ(messages.last().icon, c.icon);
    // The position is checked for the messages with this icon alone.
    if (c.icon == 16) {
      EXPECT_EQ(messages.last().x, 3000);
    }
  }

  // A viewer that is not installed, and a statement the server refuses, are told.
  {
    outside::FakeMessages messages;
    // For the length of this block the count viewer's ProgID leads to a factory that throws. The
    // same document, kind 1 number 1, is reprinted well in the first test, so the failure can come
    // from the viewer alone.
    com::ScopedFactory missing(frame::progid::Count, [](QObject*) -> QObject* { throw com::Error::cantCreate("CountPrint"); });
    // The factory's error must not leave the reprint: it comes back as false and one message.
    EXPECT_FALSE(frame::reprint(ctx, 1, "1"));
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("CountPrint.clsCountPrint nu este instalat")) << messages.last().prompt.toStdString();
  }
  {
    outside::FakeMessages messages;
    Viewers viewers;
    // A copy, so the wrong company does not reach the shared context. Receipt 45 is found under
    // the right qualifier in the first test, which leaves the database name as the cause.
    frame::ReprintContext broken = ctx;
    broken.soc = QStringLiteral("nuexista_1999.dbo.");
    EXPECT_FALSE(frame::reprint(broken, 64, "NIR 000045 - F: 45"));
    // The reading fails first, so no viewer may be called with a half-made record.
    EXPECT_TRUE(viewers.calls().isEmpty());
    ASSERT_EQ(messages.calls().size(), 1);
    // Just the start is compared; the text after it is left open.
    EXPECT_TRUE(messages.last().prompt.startsWith("Documentul nu a putut fi citit")) << messages.last().prompt.toStdString();
  }
}

// Checks the click at two levels: first the function that picks kind and number out of the fields,
// then the whole way from the viewer's signal through a loaded window to the doubled viewer.
TEST(ItemHistoryReprint, TheCardClickReadsTheLinesKindAndNumber) {
  report::ClickInfo line;
  // The two fields looked for stand among others, with NumarDocument before EC, so neither their
  // place nor their order may matter.
  line.fields = {{"Data", QDateTime(), "10.03"}, {"NumarDocument", "NIR 000045 - F: 45", ""}, {"Tert", "x", ""},
                 {"EC", 64, ""}, {"Pret", 10.5, ""}};
  int kind = 0;
  QString number;
  ASSERT_TRUE(itemhistory::clickedDocument(line, kind, number));
  EXPECT_EQ(kind, 64);
  EXPECT_EQ(number, "NIR 000045 - F: 45");
  // Through the window: the viewer's click reaches the reader with the window's company and folder.
  {
    frame::ReprintContext ctx = context();
    outside::FakeMessages messages;
    Viewers viewers;
    auto* w = new itemhistory::RptStoc;
    // The same order as in Apel: the connection first, then the load that needs it.
    w->Priza = ctx.connection;
    w->Incarca(stockfixture::day(3, 31), ctx.soc, ctx.idSoc, QStringLiteral("/opt/catastif"));
    ASSERT_NE(w->viewer(), nullptr);
    bool useDefault = true;
    // The signal is sent by hand, so no card has to be run or drawn. Signal and window live in the
    // same thread, so the handler has finished when emit returns and its call can be checked at
    // once.
    emit w->viewer()->FieldClicked(0, 0, line, useDefault);
    ASSERT_EQ(viewers.calls().size(), 1) << messages.prompts().join("|").toStdString();
    EXPECT_EQ(viewers.calls().first().progId, frame::progid::Receipt);
    // The company's name in the record shows that the qualifier given at the load reached the
    // reader.
    EXPECT_EQ(cell(viewers.calls().first(), 0, "DenSoc"), "SC STOCURI ŞI DEPOZITE ŢĂRĂNEŞTI SRL");
    EXPECT_EQ(w->ClickedKind, 64);
    // A footer has neither EC nor NumarDocument, so the window shows a value in place of a
    // document: of these two fields it is StocFinal, 85.5, that must appear.
    report::ClickInfo other;
    other.fields = {{"Depozit", 1, ""}, {"StocFinal", 85.5, ""}};
    emit w->viewer()->FieldClicked(0, 0, other, useDefault);
    // The count also covers the receipt click above, which must have given no message.
    ASSERT_EQ(messages.calls().size(), 1);
    EXPECT_EQ(messages.last().prompt, "85.5");
    w->CloseForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Goes to the function directly, without a window: a totals line gives false although it has a
  // depot and a quantity.
  report::ClickInfo total;
  total.fields = {{"Depozit", 1, ""}, {"TotalIntrari", 10, ""}};
  EXPECT_FALSE(itemhistory::clickedDocument(total, kind, number));
}

}  // namespace

