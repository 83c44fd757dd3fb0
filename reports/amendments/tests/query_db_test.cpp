// The corrections statement run on a company with corrections in lei and in currencies: sign, amounts
// and grouping by kind, currency choice and criterion; and the account list.
#include "fixture.h"
#include "reports/amendments/descriptor.h"
#include "reports/amendments/query.h"

#include <gtest/gtest.h>

using namespace amendments;

namespace {

const QString C1 = "C1, " + QString::fromUtf8(amendments_fixture::kLongName);

Filters march(bool clients, const QString& criterion, bool totals, int currencyIndex, const QString& currency = {}) {
  Filters f;
  f.clients = clients;
  f.criterion = criterion;
  f.totals = totals;
  f.sort = "Numar document";
  f.from = QDate(2026, 3, 1);
  f.to = QDate(2026, 3, 31);
  f.currencyIndex = currencyIndex;
  f.currency = currency.isEmpty() ? currencyEntries({"EUR", "USD"}).value(currencyIndex) : currency;
  return f;
}

// "Valuta | Criteriu | Debit | Credit" a row; the detailed rows add "| NumarDoc | Sold".
QStringList rows(const Filters& f) {
  const frame::Statement st = composeStatement(f);
  const ado::RecordsetPtr rs = amendments_fixture::connection()->Execute(st.text, st.params);
  QStringList out;
  auto money = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
  for (long r = 0; r < rs->rowCount(); ++r) {
    auto v = [&](const char* c) { return rs->valueAt(r, rs->fields().indexOf(c)); };
    QStringList cells{v("Valuta").toString(), v("Criteriu").toString(), money(v("Debit")), money(v("Credit"))};
    if (!f.totals) cells << v("NumarDoc").toString() << money(v("Sold"));
    out << cells.join(" | ");
  }
  return out;
}

}  // namespace

TEST(AmendmentsQueryDb, KindCurrencyAndCriterionGiveSignAmountsAndGroups) {
  using namespace currency;
  struct Case {
    QString name;
    Filters f;
    QStringList rows;
  };
  const QList<Case> cases = {
      // In lei, still grouped by each correction's own currency; February and the client of no category left out.
      {"lei by client", march(true, "Client", true, Lei),
       {"EUR | " + C1 + " | 497.70 | 99.54", "ROL | " + C1 + " | 120.00 | 0.00", "ROL | C2, Client Doi SRL | 30.00 | 250.00"}},
      // Each line divided by its own rate.
      {"original by client", march(true, "Client", true, Original),
       {"EUR | " + C1 + " | 100.00 | 20.00", "ROL | " + C1 + " | 120.00 | 0.00", "ROL | C2, Client Doi SRL | 30.00 | 250.00"}},
      {"one currency", march(true, "Client", true, 3), {"EUR | " + C1 + " | 100.00 | 20.00"}},
      {"ROL only", march(true, "Client", true, Rol),
       {"ROL | " + C1 + " | 120.00 | 0.00", "ROL | C2, Client Doi SRL | 30.00 | 250.00"}},
      // One row per currency and day, whatever the hour (CR 3 at midnight and CR 7 at 15:45 of 20 March);
      // days in calendar order.
      {"lei by day", march(true, "Zi", true, Lei),
       {"EUR | 05/03/2026 | 497.70 | 0.00", "EUR | 31/03/2026 | 0.00 | 99.54", "ROL | 05/03/2026 | 0.00 | 250.00",
        "ROL | 20/03/2026 | 150.00 | 0.00"}},
      {"original by type", march(true, "Tip Document", true, Original),
       {"EUR | Diferențe de curs | 100.00 | 0.00", "EUR | Discount comercial | 0.00 | 20.00",
        "ROL | Compensare sold | 150.00 | 0.00", "ROL | Discount comercial | 0.00 | 250.00"}},
      {"lei by account", march(true, "Cont Tert", true, Lei),
       {"EUR | 4111 | 497.70 | 99.54", "ROL | 4111 | 120.00 | 0.00", "ROL | 419 | 30.00 | 250.00"}},
      // Detailed: a client debit raises the balance, a credit lowers it; by number as text.
      {"detailed by number", march(true, "Client", false, Lei),
       {"EUR | " + C1 + " | 497.70 | 0.00 | CR 10 | 497.70", "ROL | C2, Client Doi SRL | 0.00 | 250.00 | CR 2 | -250.00",
        "ROL | " + C1 + " | 120.00 | 0.00 | CR 3 | 120.00", "EUR | " + C1 + " | 0.00 | 99.54 | CR 4 | -99.54",
        "ROL | C2, Client Doi SRL | 30.00 | 0.00 | CR 7 | 30.00"}},
      // Suppliers: a debit lowers what is owed to them, a credit raises it.
      {"suppliers detailed in lei", march(false, "Furnizor", false, Lei),
       {"USD | F1, Import Utilaje Brașov SRL | 448.80 | 0.00 | CF 1 | -448.80",
        "ROL | F2, Furnizor Doi SA | 0.00 | 60.00 | CF 2 | 60.00"}},
      {"suppliers detailed in their currency", march(false, "Cont Tert", false, Original),
       {"USD | 404 | 100.00 | 0.00 | CF 1 | -100.00", "ROL | 401 | 0.00 | 60.00 | CF 2 | 60.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(rows(c.f), c.rows);
  }

  // The type and the account narrow the lines; the account is compared whole.
  Filters typed = march(true, "Client", true, Lei);
  typed.type = "Discount comercial";
  EXPECT_EQ(rows(typed), (QStringList{"EUR | " + C1 + " | 0.00 | 99.54", "ROL | C2, Client Doi SRL | 0.00 | 250.00"}));
  Filters account = march(true, "Client", true, Lei);
  account.account = "419";
  EXPECT_EQ(rows(account), QStringList{"ROL | C2, Client Doi SRL | 30.00 | 250.00"});
  account.account = "41";
  EXPECT_TRUE(rows(account).isEmpty());

  // By date: the corrections of one day in their hours' order.
  Filters byDate = march(true, "Zi", false, Lei);
  byDate.sort = "Data document";
  QStringList numbers;
  for (const QString& r : rows(byDate)) numbers << r.section(" | ", 4, 4);
  EXPECT_EQ(numbers, (QStringList{"CR 10", "CR 2", "CR 3", "CR 7", "CR 4"}));
}

TEST(AmendmentsQueryDb, TextsAndSectionsOfARun) {
  struct Case {
    Filters f;
    QString title, heading, currencyCaptionObject;
    bool boolean;  // UnboundBoolean1 set
  };
  const QList<Case> cases = {
      {march(true, "Zi", true, currency::Lei), "RAPORT CORECTII CLIENTI", "Ziua:", "Text4", true},
      {march(true, "Client", false, currency::Lei), "RAPORT CORECTII CLIENTI", "Client:", "Text9", false},
      {march(false, "Furnizor", true, currency::Lei), "RAPORT CORECTII FURNIZORI", "Furnizor:", "Text4", false},
      {march(false, "Tip Document", true, currency::Original), "RAPORT CORECTII FURNIZORI", "Tip Document:", {}, false},
      {march(true, "Cont Tert", false, 3), "RAPORT CORECTII CLIENTI", "Cont Tert:", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.title + " " + c.heading).toStdString());
    const frame::RunPlan plan = runPlan(c.f);
    EXPECT_EQ(plan.reportObject, c.f.totals ? "CRRaportCorectii" : "CRRaportCorectiiDet");
    QHash<QString, QString> texts;
    for (const auto& [name, text] : plan.texts) texts.insert(name, text);
    EXPECT_EQ(texts.value("Text1"), c.title);
    EXPECT_EQ(texts.value("Text2"), c.heading);
    EXPECT_TRUE(texts.value("Perioada").startsWith("= 01")) << texts.value("Perioada").toStdString();
    if (c.currencyCaptionObject.isEmpty()) {
      EXPECT_FALSE(texts.contains("Text4") || texts.contains("Text9"));
      EXPECT_FALSE(bool(plan.prepare));
    } else {
      EXPECT_EQ(texts.value(c.currencyCaptionObject), "Moneda Originala:");
      EXPECT_TRUE(bool(plan.prepare));
    }
    EXPECT_EQ(plan.unbound.size(), c.boolean ? 1 : 0);
  }
}

TEST(AmendmentsQueryDb, AccountListOfEachSide) {
  struct Case {
    QString kind, typed;
    QStringList accounts;
  };
  const QList<Case> cases = {
      {"Corectii Clienti", "", {"4111", "419"}},  // 411 is no client category's account
      {"Corectii Clienti", "41/", {"4111", "419"}},
      {"Corectii Clienti", "4111", {"4111"}},
      {"Corectii Clienti", "411", {}},
      {"Corectii Furnizori", "", {"401", "404"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.kind + " " + c.typed).toStdString());
    frame::LookupContext ctx;
    ctx.reportKind = c.kind;
    ctx.texts.insert("txtCodBanca", c.typed);
    const frame::Statement st = accountLookup(ctx);
    const ado::RecordsetPtr rs = amendments_fixture::connection()->Execute(st.text, st.params);
    QStringList got;
    for (long r = 0; r < rs->rowCount(); ++r) got << rs->valueAt(r, 0).toString();
    EXPECT_EQ(got, c.accounts);
    EXPECT_EQ(rs->fields().Item(1).Name(), "Descriere");
  }
}
