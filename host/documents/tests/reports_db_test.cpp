// Documents saved through their windows, as the reports show them: an invoice and a storno of a client
// of their own appear with the same net, VAT and gross in the sales report and the sales VAT journal
// as the window showed, and their quantities on the stock card.
#include "editors/invoicelines/multiline.h"
#include "host/documents/documentwindow.h"
#include "host/documents/tests/democompany.h"
#include "platform/outside/fakemessages.h"
#include "platform/com/registry.h"
#include "reports/frame/readers.h"
#include "reports/itemhistory/card.h"
#include "reports/taxbooks/journal.h"
#include "reports/tradebook/query.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace documents;
using demo_company::company;

namespace {

const QDate kToday = QDate::currentDate();
const QString kClient = QStringLiteral("C99036");
const QString kPrinted = QStringLiteral("C99037");

void type(QWidget* field, const QString& text) {
  field->setFocus();
  QMetaObject::invokeMethod(field, "selectAll");
  QTest::keyClicks(field, text);
}
void enter(QWidget* field) { QTest::keyClick(field, Qt::Key_Return); }

QString money(double v) { return QString::number(v, 'f', 2); }

// A document typed in its window: the client, then each line's code and quantity; its number and the
// window's total.
std::pair<QString, QString> typed(const char* kind, const QList<std::pair<QString, QString>>& lines,
                                  const QString& client = kClient) {
  outside::FakeMessages messages;
  DocumentWindow w(*findKind(kind), company(), QDateTime(kToday, QTime(8, 0)));
  w.newDocument();
  w.show();
  QApplication::setActiveWindow(&w);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  type(w.txtPartener, client);
  enter(w.txtPartener);
  auto* ed = qobject_cast<multiline*>(w.editor());
  for (int i = 0; i < lines.size(); ++i) {
    Factura* l = ed->LinieDoc(i + 1);
    type(l->txt[0], lines[i].first);
    enter(l->txt[0]);
    type(l->txt[2], lines[i].second);
    for (int f = 2; f <= 6; ++f) enter(l->txt[f]);
  }
  EXPECT_TRUE(w.save()) << messages.last().prompt.toStdString();
  return {w.document().number, w.lblTotal->text()};
}

// The invoice viewer as the reprint calls it: each call's record, one row a line, every column as text.
QList<QStringList> gPrinted;
class InvoiceViewer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void AvizView(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e, QVariant f) { record({a, b, c, d, e, f}); }
  Q_INVOKABLE void AvizView(QVariant a, QVariant b, QVariant c, QVariant d, QVariant e, QVariant f, QVariant g) {
    record({a, b, c, d, e, f, g});
  }

private:
  static void record(const QVariantList& args) {
    for (const QVariant& a : args)
      if (auto* rs = a.value<ado::Recordset*>())
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
          QStringList row;
          for (int i = 0; i < rs->fields().Count(); ++i) row << rs->fields().Item(i).Value().toString();
          gPrinted << row;
        }
  }
};

}  // namespace

TEST(DocumentsInReports, ASavedInvoiceIsPrintedThroughItsViewer) {
  com::ScopedFactory viewer{frame::progid::Invoice, [](QObject* p) { return new InvoiceViewer(p); }};
  gPrinted.clear();
  company()->Execute("UPDATE [StatisticaProduse] SET [Stoc Cantitativ] = 500 WHERE [IdDepozit] = 1 AND [Luna] = 13 "
                     "AND [Cod Produs] IN ('ALI00044', 'PAP00080')");
  company()->Execute("INSERT INTO [Magazine] ([Magazin], [Denumire Magazin], [Tip Client], [Categorie Client]) "
                     "SELECT ?, 'SC Tipar SRL', [Tip Client], [Categorie Client] FROM [Magazine] WHERE [Magazin] = 'C00001'",
                     {kPrinted});
  const QString number = typed("Factura", {{"ALI00044", "1"}, {"PAP00080", "2"}}, kPrinted).first;
  outside::FakeMessages messages;
  DocumentWindow w(*findKind("Factura"), company(), QDateTime(kToday, QTime(8, 0)));
  ASSERT_TRUE(w.open(number));
  w.txtDenumire->setText("Alt nume");
  EXPECT_FALSE(w.print());  // changed and not saved: not printed
  EXPECT_EQ(messages.last().prompt, "Salvați documentul înainte de a-l tipări.");
  w.txtDenumire->setText(w.document().partnerName);
  messages.answer(outside::mb::No);  // prices in lei
  ASSERT_TRUE(w.print()) << messages.last().prompt.toStdString();
  ASSERT_EQ(gPrinted.size(), 2);  // one row a line
  for (const QStringList& row : gPrinted) EXPECT_TRUE(row.contains(number)) << row.join("|").toStdString();
  EXPECT_TRUE(gPrinted[0].contains("Zacusca 800g")) << gPrinted[0].join("|").toStdString();
  EXPECT_TRUE(gPrinted[0].contains("SC Tipar SRL"));
}

TEST(DocumentsInReports, SavedDocumentsShowTheSameFiguresEverywhere) {
  company()->Execute("DELETE FROM [Magazine] WHERE [Magazin] = ?", {kClient});
  company()->Execute("INSERT INTO [Magazine] ([Magazin], [Denumire Magazin], [Tip Client], [Categorie Client]) "
                     "SELECT ?, 'SC Țesătoria „Mureș” SRL', [Tip Client], [Categorie Client] FROM [Magazine] "
                     "WHERE [Magazin] = 'C00001'",
                     {kClient});
  company()->Execute("UPDATE [StatisticaProduse] SET [Stoc Cantitativ] = 500 WHERE [IdDepozit] = 1 AND [Luna] = 13 "
                     "AND [Cod Produs] IN ('ALI00044', 'PAP00080')");
  // Two rates on one invoice (9 % and 19 %), a quantity with decimals, and a storno of part of it.
  const auto [invoice, invoiceTotal] = typed("Factura", {{"ALI00044", "7,5"}, {"PAP00080", "3"}, {"ALI00044", "2"}});
  const auto [storno, stornoTotal] = typed("Factura storno", {{"ALI00044", "2"}});
  ASSERT_FALSE(invoice.isEmpty());
  ASSERT_FALSE(storno.isEmpty());

  const auto header = [](const QString& number) {
    ado::RecordsetPtr rs =
        company()->Execute("SELECT [Valoare Neta] AS N, [Valoare TVA] AS T FROM [Cap_IESIRI] WHERE [Document] = ?", {number});
    return std::pair{rs->fields()["N"].toDouble(), rs->fields()["T"].toDouble()};
  };
  const auto [net, vat] = header(invoice);
  const auto [stornoNet, stornoVat] = header(storno);
  // What the window showed is what was stored.
  const QLocale ro(QLocale::Romanian, QLocale::Romania);
  EXPECT_EQ(invoiceTotal, QStringLiteral("Valoare netă: %1    TVA: %2    Total: %3")
                              .arg(ro.toString(net, 'f', 2), ro.toString(vat, 'f', 2), ro.toString(net + vat, 'f', 2)));
  EXPECT_EQ(stornoTotal, QStringLiteral("Valoare netă: %1    TVA: %2    Total: %3")
                             .arg(ro.toString(stornoNet, 'f', 2), ro.toString(stornoVat, 'f', 2),
                                  ro.toString(stornoNet + stornoVat, 'f', 2)));

  // The sales VAT journal: one line each, the storno negative.
  taxbooks::Filters j{taxbooks::Journal::Sales, kToday, kToday, 1, 0, {}, false, {}};
  const frame::Statement js = taxbooks::composeJournal(j);
  QStringList journal;
  for (ado::RecordsetPtr rs = company()->Execute(js.text, js.params); !rs->EOF_(); rs->MoveNext()) {
    const QString number = rs->fields().Item(2).Value().toString();
    if (number != invoice && number != storno) continue;
    journal << QStringLiteral("%1 %2 %3 %4")
                   .arg(number, money(rs->fields().Item("Net").Value().toDouble()),
                        money(rs->fields().Item("TVA").Value().toDouble()),
                        money(rs->fields().Item("TotalFactura").Value().toDouble()));
  }
  EXPECT_EQ(journal, QStringList({QStringLiteral("%1 %2 %3 %4").arg(invoice, money(net), money(vat), money(net + vat)),
                                  QStringLiteral("%1 %2 %3 %4")
                                      .arg(storno, money(-stornoNet), money(-stornoVat), money(-stornoNet - stornoVat))}));

  // The sales report of the client: the invoice less the storno.
  tradebook::Filters t;
  t.kind = tradebook::Kind::Sales;
  t.from = t.to = kToday;
  t.criterion = "Clienti";
  t.sort = "Data";
  t.partnerCode = kClient;
  const frame::Statement ts = tradebook::composeStatement(t);
  ado::RecordsetPtr rs = company()->Execute(ts.text, ts.params);
  double reportNet = 0, reportVat = 0, reportGross = 0;
  for (; !rs->EOF_(); rs->MoveNext()) {
    reportNet += rs->fields().Item("Valoarea").Value().toDouble();
    reportVat += rs->fields().Item("TVA").Value().toDouble();
    reportGross += rs->fields().Item("ValoareaBruta").Value().toDouble();
  }
  EXPECT_EQ(money(reportNet), money(net - stornoNet));
  EXPECT_EQ(money(reportVat), money(vat - stornoVat));
  EXPECT_EQ(money(reportGross), money(net + vat - stornoNet - stornoVat));

  // The stock card of the product: 9.5 out on the invoice, 2 back on the storno.
  itemhistory::CardFilters c;
  c.from = c.to = kToday;
  c.productText = c.productCode = "ALI00044";
  c.depots = {1};
  const frame::Statement cs = itemhistory::cardStatement(c, {});
  QMap<QString, double> moved;
  for (rs = company()->Execute(cs.text, cs.params); !rs->EOF_(); rs->MoveNext())
    if (rs->fields().Item("CodProdus").Value().toString() == "ALI00044")
      moved[rs->fields().Item("NumarDocument").Value().toString()] += rs->fields().Item("Miscare").Value().toDouble();
  EXPECT_EQ(moved.value(invoice), -9.5);
  EXPECT_EQ(moved.value(storno), 2);
}

#include "reports_db_test.moc"
