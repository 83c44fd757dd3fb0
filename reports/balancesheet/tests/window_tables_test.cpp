// The balance sheet window on in-memory controls: dates, currency and rate, keys and the run.
#include "reports/balancesheet/descriptor.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

using namespace frame;
using namespace frame::testkit;

namespace {

const WindowDescriptor& d() { return balancesheet::windowDescriptor(); }

// The window reads the currency columns of [Curs Valutar] and, for the printout, the company's row.
struct Window : Harness {
  Window() : Harness(d()) {
    services.answer = [](const Statement& st) {
      if (st.text.contains("Societati"))
        return rows({{"Denumire", "CodFiscal"}, {"SC BILANȚ ȘI ÎNCHIDERI SRL", "RO14785236"}});
      return rows({{"Data", "Validat", "EUR", "USD"}});
    };
  }
};

}  // namespace

TEST(BalanceSheetWindow, OpensOnTheYearInLei) {
  struct Case {
    QDate working, to;
  };
  for (const Case& c : QList<Case>{{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                                   {QDate(2026, 12, 31), QDate(2026, 12, 31)},
                                   {QDate(2027, 1, 5), QDate(2026, 1, 1)}}) {
    Window w;
    ASSERT_TRUE(w.load({}, c.working));
    EXPECT_EQ(w.controls.date("Deladata"), QDate(2026, 1, 1));
    EXPECT_EQ(w.controls.date("Ladata"), c.to);
    for (const char* picker : {"Deladata", "Ladata"}) {
      EXPECT_EQ(w.controls.at(picker).minDate, QDate(2026, 1, 1));
      EXPECT_EQ(w.controls.at(picker).maxDate, QDate(2026, 12, 31));
    }
    EXPECT_EQ(w.controls.at("CmbValuta").items, (QStringList{"ROL", "EUR", "USD"}));
    EXPECT_EQ(w.controls.text("CmbValuta"), "ROL");
    EXPECT_EQ(w.controls.number("txtCurs"), 1);
    EXPECT_TRUE(w.controls.locked("txtCurs"));
    EXPECT_EQ(w.controls.caption(ctl::Form), "Bilant");
    EXPECT_TRUE(w.services.messages.isEmpty());
  }
}

TEST(BalanceSheetWindow, CurrencyAndRate) {
  Window w;
  ASSERT_TRUE(w.load({}, QDate(2026, 3, 15)));
  w.controls.setListIndex("CmbValuta", 1);
  EXPECT_FALSE(w.controls.locked("txtCurs"));
  EXPECT_EQ(w.controls.number("txtCurs"), 1);  // left as it was, for the user to type
  w.controls.setNumber("txtCurs", 4.975);
  w.controls.setListIndex("CmbValuta", 2);
  EXPECT_EQ(w.controls.number("txtCurs"), 4.975);
  w.controls.setListIndex("CmbValuta", 0);
  EXPECT_EQ(w.controls.number("txtCurs"), 1);
  EXPECT_TRUE(w.controls.locked("txtCurs"));
}

TEST(BalanceSheetWindow, Keys) {
  auto rate = [](double r) {
    return [r](Harness& h) {
      h.controls.setLocked("txtCurs", false);  // a currency chosen
      h.controls.setNumber("txtCurs", r);
    };
  };
  checkKeys(d(), {},
            {
                {"Deladata", key::Tab, "Ladata"},
                {"Deladata", key::Enter, "Ladata"},
                {"Ladata", key::Tab, "CmbValuta"},
                {"Ladata", key::Enter, "CmbValuta"},
                {"CmbValuta", key::Enter, "txtCurs"},
                {"CmbValuta", key::Down, {}, false},
                {"CmbValuta", key::Esc, {}, true, {}, true},
                {"txtCurs", key::Tab, "Raport", true, rate(4.975)},
                {"txtCurs", key::Enter, "Raport", true, rate(0.0001)},
                {"txtCurs", key::Down, "Raport", true, rate(1)},
                {"txtCurs", key::Left, "CmbValuta", true, rate(4.975)},
                {"txtCurs", key::Up, "CmbValuta", true, rate(4.975)},
                {"txtCurs", key::Tab, {}, true, rate(0)},
                {"txtCurs", key::Right, {}, true, rate(0)},
                {"txtCurs", key::Up, {}, true, rate(0)},
                {"txtCurs", key::Esc, {}, true, rate(0), true},
                {"Raport", key::Tab, "cmbVizual"},
                {"Raport", key::Left, "txtCurs"},
                {"Raport", key::Up, "txtCurs"},
                {"Raport", key::Down, {}},
                {"cmbVizual", key::Right, "ckkExport"},
                {"cmbVizual", key::Left, "Raport"},
                {"cmbVizual", key::Up, "Ladata"},
                {"ckkExport", key::Right, "cmdExit"},
                {"ckkExport", key::Up, "cmbVizual"},
                {"ckkExport", key::Space, {}, false},
                {"cmdExit", key::Left, "ckkExport"},
                {"cmdExit", key::Up, "Ladata"},
                {"cmdExit", key::Tab, {}},
                {"cmdExit", key::Esc, {}, true, {}, true},
            });
}

TEST(BalanceSheetWindow, RunsTheFunctionWithTheRateOrRefusesTheRate) {
  Window w;
  ASSERT_TRUE(w.load({}, QDate(2026, 3, 15)));
  w.controls.setListIndex("CmbValuta", 1);
  w.controls.setNumber("txtCurs", 0);
  w.fc.click("Raport");
  EXPECT_TRUE(w.services.shown.isEmpty());
  ASSERT_EQ(w.services.messages.size(), 1);
  EXPECT_EQ(w.services.messages[0].prompt, balancesheet::BadRate);
  EXPECT_EQ(w.services.messages[0].title, "Bilant");
  EXPECT_EQ(w.controls.focused(), "txtCurs");
  EXPECT_TRUE(w.controls.enabled("Raport"));

  // A currency at the rate 1 would print lei under the currency's name: the rate must be given.
  w.controls.setNumber("txtCurs", 1);
  w.fc.click("Raport");
  EXPECT_TRUE(w.services.shown.isEmpty());
  ASSERT_EQ(w.services.messages.size(), 2);
  EXPECT_EQ(w.services.messages[1].prompt,
            "Introduceti cursul valutar al monedei EUR: la cursul 1 bilantul ar arata sumele in lei.");
  EXPECT_EQ(w.controls.focused(), "txtCurs");

  w.controls.setNumber("txtCurs", 4.975);
  w.controls.setValue("ckkExport", 1);
  w.controls.setFocus("Raport");
  EXPECT_EQ(w.keyDown("Raport", key::Space), 0);
  ASSERT_EQ(w.services.shown.size(), 1);
  const RunPlan& p = w.services.shown[0];
  EXPECT_EQ(p.reportObject, "CRBilant");
  EXPECT_EQ(p.statement.text, "SELECT * FROM dbo.bilant(?, ?, ?)");
  EXPECT_EQ(p.statement.params, (QVariantList{"2026-01-01", "2026-03-15", 4.975}));
  EXPECT_TRUE(p.exportButton);
  EXPECT_FALSE(p.groupTree);
  // The printout says whose, when and in what.
  EXPECT_EQ(p.texts, (QList<QPair<QString, QString>>{{"Societate", "SC BILANȚ ȘI ÎNCHIDERI SRL"},
                                                     {"CodFiscal", "Cod fiscal: RO14785236"},
                                                     {"Perioada", "Perioada: 01/01/2026 - 15/03/2026"},
                                                     {"Moneda", "Moneda: EUR, la cursul de 4,9750 lei"}}));
  EXPECT_TRUE(w.fc.reportShown());
}

TEST(BalanceSheetWindow, BackToTheFiltersOnlyWhileTheViewerIsIdle) {
  Window w;
  ASSERT_TRUE(w.load({}, QDate(2026, 3, 15)));
  w.controls.setVisible(ctl::Filters, false);
  w.services.busy = true;
  w.fc.click(ctl::BackToFilters);
  EXPECT_FALSE(w.controls.visible(ctl::Filters));
  w.services.busy = false;
  w.fc.click(ctl::BackToFilters);
  EXPECT_TRUE(w.controls.visible(ctl::Filters));
  EXPECT_EQ(w.controls.focused(), "Deladata");
}
