// The twin centre windows' tables through the frame's testkit: keys, cascades, choices from the pick grid.
#include "reports/allocationcheck/descriptor.h"
#include "reports/costpivot/descriptor.h"
#include "reports/frame/centrewindow.h"
#include "reports/frame/testkit/checks.h"

#include <gtest/gtest.h>

namespace {

using namespace frame;
using namespace frame::testkit;
namespace n = frame::centres::name;

void onlyKinds(Harness& h, const QList<int>& kinds) {
  for (int k = 0; k < 6; ++k) h.controls.setTicked(n::Kinds, k, kinds.contains(k));
}

TEST(CentreWindowTables, Keys) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "AllocationCheck" : "CostPivot");
    const WindowDescriptor& d = check ? allocationcheck::windowDescriptor() : costpivot::windowDescriptor();
    const auto lastEntry = [](const QString& c) { return [c](Harness& h) { h.controls.setListIndex(c, h.controls.listCount(c) - 1); }; };
    const auto asked = [](Harness& h) {
      ASSERT_EQ(h.services.messages.size(), 1);
      EXPECT_EQ(h.services.messages[0].prompt, QStringLiteral("Doriti sa parasiti raportul?"));
    };
    QList<KeyCase> cases = {
        {ctl::Criterion, key::Tab, check ? n::Scope : n::From},
        {ctl::Criterion, key::Down, n::From, true, lastEntry(ctl::Criterion)},
        {ctl::Criterion, key::Left, {}},
        {n::To, key::Enter, check ? n::CostGroups : n::Grouping},
        {n::CostGroups, key::Left, check ? n::To : n::Grouping},
        {n::CostGroups, key::Right, n::CostCentres},
        {n::RevenueCentres, key::Enter, n::Kinds},
        {n::Kinds, key::Tab, n::Accounts},
        {n::Kinds, key::Down, check ? n::Currency : n::Accounts, true, lastEntry(n::Kinds)},
        {n::Kinds, key::Up, n::RevenueCentres, true, [](Harness& h) { h.controls.setListIndex(n::Kinds, 0); }},
        {n::Kinds, key::Down, {}, false, [](Harness& h) { h.controls.setListIndex(n::Kinds, 0); }},
        {n::Accounts, key::Tab, n::Item},
        // The currency goes on to the goods panel only while it is shown.
        {n::Currency, key::Tab, ctl::Run},
        {n::Currency, key::Enter, n::Category, true, [](Harness& h) { onlyKinds(h, {0}); }},
        {n::Currency, key::Left, n::Item},
        {ctl::Run, key::Left, n::Currency},
        {ctl::Run, key::Up, n::Partner, true, [](Harness& h) { onlyKinds(h, {3}); }},
        {ctl::Run, key::Up, n::PartnerKind, true, [](Harness& h) { onlyKinds(h, {0, 3}); }},
        {n::PartnerKind, key::Tab, n::PartnerType, true, [](Harness& h) { onlyKinds(h, {0}); }},
        {n::PartnerKind, key::Tab, ctl::Run, true, [](Harness& h) { onlyKinds(h, {0, 3}); }},
        {n::Category, key::Delete, {}, true, [](Harness& h) { h.controls.setListIndex(n::Category, 4); },
         false, [](Harness& h) { EXPECT_EQ(h.controls.listIndex(n::Category), 0); }},
        {ctl::ShowViewer, key::Down, n::Export},
        {n::Export, key::Down, {}},
        {ctl::Exit, key::Tab, {}},
        {ctl::Exit, key::Left, n::Export},
        {n::Accounts, key::Esc, ctl::Criterion, true, {}, false, asked},
        {n::Item, key::Esc, {}, false, {}, true},
    };
    if (check) cases << KeyCase{n::Scope, key::Enter, n::From} << KeyCase{n::Scope, key::Esc, {}, false};
    else cases << KeyCase{n::Grouping, key::Left, n::To} << KeyCase{n::Grouping, key::Tab, n::CostGroups};
    checkKeys(d, QString(), cases);
  }
}

TEST(CentreWindowTables, CascadesAndChoices) {
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "AllocationCheck" : "CostPivot");
    const WindowDescriptor& d = check ? allocationcheck::windowDescriptor() : costpivot::windowDescriptor();
    checkCascades(d, QString(),
                  {{n::ProductType, {n::ProductGroup, n::ProductSubgroup, n::Product}, {n::ProductSlot}},
                   {n::ProductGroup, {n::ProductSubgroup, n::Product}, {n::ProductSlot}},
                   {n::ProductSubgroup, {n::Product}, {n::ProductSlot}},
                   {n::Product, {}, {n::ProductSlot}},
                   {n::PartnerType, {n::Partner, n::PartnerCategory, n::PartnerAccount}, {n::PartnerSlot}},
                   {n::PartnerCategory, {n::Partner, n::PartnerAccount}, {n::PartnerSlot}},
                   {n::PartnerAccount, {n::Partner}, {n::PartnerSlot}},
                   {n::Partner, {}, {n::PartnerSlot}},
                   {n::Item, {}, {}}});
    checkChoices(d, QString(),
                 {{n::ProductType, "Tip Produs", "Tipuri Produse", 1, {}, {}, n::ProductGroup},
                  {n::ProductGroup, "Grupa Produs", "Grupa Produs", 1, {}, {n::ProductSubgroup, n::Product}, n::ProductSubgroup},
                  {n::ProductSubgroup, "Subgrupa Produs", "Subgrupa Produs", 1, {}, {n::Product}, n::Product},
                  {n::Product, "Coduri Produse", "Coduri Produse", 2, n::ProductSlot, {}, n::PartnerKind},
                  // The partner kind left by the load is "Furnizori": the supplier captions, the client tags.
                  {n::PartnerType, "Tip Client", "Tip Furnizor", 1, {}, {}, n::PartnerCategory},
                  {n::PartnerCategory, "Categorie Client", "Categorie Furnizor", 1, {}, {}, n::PartnerAccount},
                  {n::PartnerAccount, "Conturi Terti", "Conturi Terti", 1, {}, {}, n::Partner},
                  {n::Partner, "Clienti", "Furnizori", 2, n::PartnerSlot, {}, ctl::Run},
                  {n::Item, "Cheltuieli/Venituri", "Cheltuieli/Venituri", 2, {}, {}, n::Currency}});
  }
}

}  // namespace
