/*
 * Supplies the lookups and the base layout of the windows that filter by producer, product chain,
 * partner and agent. Each lookup function turns the window's current texts into a statement,
 * choosing client or supplier tables by the report kind. producerChainFields ties these functions
 * to their fields, with the cascades and focus moves between them, and producerWindowTables puts
 * the result into a window descriptor together with the keys and checks of producerwindow.cpp. The
 * layout creates the controls under the same names, which are the only link between the parts.
 */
#include "reports/frame/productchain.h"

#include "reports/frame/lookupquery.h"
#include "reports/frame/matching.h"
#include "reports/frame/producerwindow.h"
#include "reports/frame/productlookups.h"
#include "reports/frame/reportwindow.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/stocklayout.h"

namespace frame {
namespace {

// The names that differ between clients and suppliers, spliced into the SQL as they stand, so
// those with spaces carry their own brackets. `categoryTable` is both a table and the name of its
// code column.
struct Side {
  QString table, code, name, type, category, codeAlias, nameAlias, categoryTable;
};

Side side(const LookupContext& ctx) {
  if (supplierSide(ctx.reportKind))
    return {QStringLiteral("Furnizori"), QStringLiteral("Furnizor"), QStringLiteral("[Denumire Furnizor]"),
            QStringLiteral("[Tip Furnizor]"), QStringLiteral("[Categorie Furnizor]"), QStringLiteral("[Cod Furnizor]"),
            QStringLiteral("[Denumire Furnizor]"), QStringLiteral("[Categorie Furnizor]")};
  // Client columns are renamed in the result: [Denumire Magazin] of table Magazine is listed as
  // [Denumire Client].
  return {QStringLiteral("Magazine"), QStringLiteral("Magazin"), QStringLiteral("[Denumire Magazin]"),
          QStringLiteral("[Tip Client]"), QStringLiteral("[Categorie Client]"), QStringLiteral("[Cod Client]"),
          QStringLiteral("[Denumire Client]"), QStringLiteral("[Categorie Client]")};
}

}  // namespace

// Matches the typed text against the start of the category code. The code is selected first
// because producerChainFields takes column 1 for this field. The partner type does not narrow the
// list, so the type field does not have the category among its dependents.
Statement partnerCategoryLookup(const LookupContext& ctx) {
  const Side s = side(ctx);
  const QString code = s.categoryTable + u'.' + s.categoryTable;
  ProductLookup q{ctx};
  q.typed(QStringLiteral("txtCatClient"), code, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, %2.Descriere").arg(code, s.categoryTable), s.categoryTable,
                QStringLiteral("ORDER BY %1").arg(code));
}

// Lists active partners of one side by name, narrowed by the type and category fields; this is why
// both name the partner field as their dependent. Code comes before name, as the field takes
// column 2. For clients the select begins "SELECT Magazine.Magazin AS [Cod Client]".
Statement partnerLookup(const LookupContext& ctx) {
  const Side s = side(ctx);
  ProductLookup q{ctx};
  q.where << s.table + QStringLiteral(".Inactiv = 0");
  q.typed(QStringLiteral("txtCodClient"), s.table + u'.' + s.name, MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), s.table + u'.' + s.type);
  q.narrow(QStringLiteral("txtCatClient"), s.table + u'.' + s.category);
  return q.done(QStringLiteral("SELECT %1.%2 AS %3, %1.%4 AS %5").arg(s.table, s.code, s.codeAlias, s.name, s.nameAlias),
                s.table, QStringLiteral("ORDER BY %1.%2").arg(s.table, s.name));
}

// Agents have no client or supplier side, so the report kind plays no part here.
Statement agentLookup(const LookupContext& ctx) {
  ProductLookup q{ctx};
  q.where << QStringLiteral("Agenti.Inactiv = 0");
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("Agenti.[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agenti.Agent, Agenti.[Denumire Agent]"), QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY Agenti.[Denumire Agent]"));
}

QList<LookupField> producerChainFields(const ProducerChainConfig& config) {
  using P = ProducerChainConfig::Partners;
  // The builders below run after this function has returned, so they hold copies of the config's
  // members and not the reference to `config`.
  const auto kindsOf = config.kinds;
  // Adapts a three-argument product list to a LookupBuilder. The product kinds are worked out from
  // the report kind at each lookup, and stay empty when the config has no `kinds` function.
  auto kinds = [kindsOf](Statement (*list)(const LookupContext&, const QString&, const QString&)) -> LookupBuilder {
    return [kindsOf, list](const LookupContext& ctx) { return list(ctx, QString(), kindsOf ? kindsOf(ctx.reportKind) : QString()); };
  };
  const bool typeKeeps = config.typeKeepsKinds;
  const auto typeKinds = config.typeKinds;
  // `typeKinds` wins when set, and is also told whether a type has been typed. Otherwise the type
  // list is limited by `kinds` only if `typeKeepsKinds` is on; without either it gets no kinds.
  const LookupBuilder typeList = [kindsOf, typeKeeps, typeKinds](const LookupContext& ctx) {
    if (typeKinds) return productTypeList(ctx, typeKinds(ctx.reportKind, !ctx.text(QStringLiteral("txtTipProdus")).isEmpty()));
    return productTypeList(ctx, typeKeeps && kindsOf ? kindsOf(ctx.reportKind) : QString());
  };
  // A window of one side reads that side whatever its report kind.
  const P side = config.partners;
  // The partner lookups learn their side from the context's report kind alone. A one-sided window
  // therefore hands them a copy with a substitute kind, and the real context keeps its own.
  auto partners = [side](LookupBuilder b) -> LookupBuilder {
    if (side == P::ByKind) return b;
    return [side, b](const LookupContext& ctx) {
      LookupContext sided = ctx;
      sided.reportKind = side == P::Suppliers ? QStringLiteral("NIR") : QString();
      return b(sided);
    };
  };
  // A supplier-only window takes the supplier text as its main caption. A ByKind window keeps the
  // client text here and gets the supplier text from supplierCaption, which is empty for one-sided
  // windows.
  auto caption = [side](const char* client, const char* supplierText) {
    return QString::fromUtf8(side == P::Suppliers ? supplierText : client);
  };
  auto supplierCaption = [side](const char* supplierText) {
    return side == P::ByKind ? QString::fromUtf8(supplierText) : QString();
  };
  // These must equal the control names in producerWindowLayout. In the table below a choice moves
  // the focus down the chain, from the producer to the category combo and from the type through to
  // the depots. The partner type lists two previous controls, the product and then the end date.
  const QString producer = QStringLiteral("txtProducator"), type = QStringLiteral("txtTipProdus"),
                group = QStringLiteral("txtGrupaProdus"), sub = QStringLiteral("txtSubGrupaProdus"),
                product = QStringLiteral("txtCodProdus"), ptype = QStringLiteral("txtTipClient"),
                pcat = QStringLiteral("txtCatClient"), partner = QStringLiteral("txtCodClient"),
                combo = QStringLiteral("cmbCategorie"), depots = QStringLiteral("cmbDepozit");
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  return {
      {producer, QStringLiteral("Producatori"), QStringLiteral("Producatori"), {}, 2, QStringLiteral("ChosenProducerCode"),
       {type, group, sub, product}, combo, true, {}, combo, {combo}, {QStringLiteral("Ladata")}, producerLookup},
      {type, QStringLiteral("Tip Produs"), QStringLiteral("Tipuri Produse"), {}, 1, {}, {group, sub, product}, {}, true, {},
       group, {group}, config.typePrevious, typeList},
      {group, QStringLiteral("Grupa Produs"), QStringLiteral("Grupa Produs"), {}, 1, {}, {sub, product}, {}, true, {sub, product},
       sub, {sub}, {type}, kinds(productGroupList)},
      {sub, QStringLiteral("Subgrupa Produs"), QStringLiteral("Subgrupa Produs"), {}, 1, {}, {product}, {}, true, {product},
       product, {product}, {group}, kinds(productSubgroupList)},
      {product, QStringLiteral("Coduri Produse"), QStringLiteral("Coduri Produse"), {}, 2, QStringLiteral("ChosenProductCode"), {},
       {}, true, {}, ptype, {ptype}, {sub}, kinds(productList)},
      {ptype, QStringLiteral("Tip Client"), caption("Tip Client", "Tip Furnizor"), supplierCaption("Tip Furnizor"), 1, {},
       {partner}, {}, true, {}, pcat, {pcat}, {product, QStringLiteral("Ladata")}, partners(partnerTypeLookup)},
      {pcat, QStringLiteral("Categorie Client"), caption("Categorie Client", "Categorie Furnizor"),
       supplierCaption("Categorie Furnizor"), 1, {}, {partner}, {}, true, {}, partner, {partner}, {ptype},
       partners(partnerCategoryLookup)},
      {partner, QStringLiteral("Clienti"), caption("Clienti", "Furnizori"), supplierCaption("Furnizori"), 2,
       QStringLiteral("ChosenPartnerCode"), {}, {}, true, {}, depots, {depots}, {pcat}, partners(partnerLookup)},
  };
}

// Replaces the descriptor's lookups, edited check and stale choices but appends to its keys, so a
// module should add its own lookups after this call.
void producerWindowTables(WindowDescriptor& d, const ProducerChainConfig& config, const FocusTarget& afterTotals) {
  d.lookups = producerChainFields(config);
  d.lookups << producerAgentField();
  // No sort and no chkLohn, which matches the one-argument layout below; the extended layout needs
  // producerWindowKeys called with its own flags.
  d.keys << producerWindowKeys(afterTotals, false, false);
  d.editedCheck = producerEditedCheck();
  d.staleChoices = producerStaleChoices();
}

// The order of the list matters: a later control lies over an earlier one, and a frame is listed
// before the controls placed in it.
WindowLayout producerWindowLayout(const QString& reports) {
  WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  // The viewer first: the filter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, -15, -15, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 480, 11775, 6975};
  c << ControlDef{ControlKind::Label, "lblTipRaport", "frmEnable", "Raport detaliat pe :", 195, 465};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1800, 397, 2535, 360};
  c << ControlDef{ControlKind::CheckBox, "chkTotale", "frmEnable", "Totale", 4440, 390, 900, 375};
  c << ControlDef{ControlKind::Label, "lblInterval", "frmEnable", "Interval:", 9675, 165};
  c << ControlDef{ControlKind::DatePicker, "Deladata", "frmEnable", {}, 8475, 412, 1335, 330};
  c << ControlDef{ControlKind::Label, "lblLinie", "frmEnable", "-", 9945, 465};
  c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 10140, 412, 1335, 330};

  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Filtrare Produse", 200, 950, 5940, 3600};
  const QList<QPair<QString, QString>> products = {
      {"txtProducator", "Producator:"},        {"cmbCategorie", "Categorie de Produse:"},
      {"txtTipProdus", "Tip de Produse:"},     {"txtGrupaProdus", "Grupa de Produse:"},
      {"txtSubGrupaProdus", "Subgrupa de Produse:"}, {"txtCodProdus", "Denumire  Produs:"}};
  // Six rows 550 apart start at 300, 850 and so on to 3050; the last box ends at 3410, inside the
  // frame's 3600.
  int top = 300;
  for (const auto& [name, label] : products) {
    // The label's name swaps the three-letter prefix: txtProducator gives lblProducator.
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmProduse", label, 120, top + 60};
    // The prefix decides the control's kind, so in this list a name starting with "cmb" becomes a
    // combo.
    const ControlKind kind = name.startsWith("cmb") ? ControlKind::Combo : ControlKind::TextBox;
    c << ControlDef{kind, name, "frmProduse", {}, 2160, top, 3615, 360};
    top += 550;
  }

  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 6285, 950, 5300, 1800};
  const QList<QPair<QString, QString>> partners = {
      {"txtTipClient", "Tip Client:"}, {"txtCatClient", "Categorie Client :"}, {"txtCodClient", "Denumire Client:"}};
  // Three rows 500 apart; the last box ends at 1300 + 360 = 1660, inside the frame's 1800.
  top = 300;
  for (const auto& [name, label] : partners) {
    c << ControlDef{ControlKind::Label, "lbl" + name.mid(3), "frmClient", label, 120, top + 60};
    c << ControlDef{ControlKind::TextBox, name, "frmClient", {}, 1755, top, 3345, 360};
    top += 500;
  }

  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 6285, 2850, 5295, 2700};
  c << ControlDef{ControlKind::Label, "lblDepozit", "Frame1", "    Depozitul:         (implicit toate)", 120, 360, 1650, 540};
  c << ControlDef{ControlKind::CheckList, "cmbDepozit", "Frame1", {}, 1860, 300, 3270, 1080};
  c << ControlDef{ControlKind::Label, "lblCodAgent", "Frame1", "Filtrare Agent:", 120, 1610};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 1860, 1550, 3270, 360};
  c << ControlDef{ControlKind::Label, "lblSelectie", "Frame1", "Selectie:", 120, 2110, 0, 0, {}, {}, 9.75};
  c << ControlDef{ControlKind::Combo, "cmbSelectie", "Frame1", {}, 1860, 2050, 3270, 360};

  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 360, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 3240, 6240, 2715, 480};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 7680, 6240, 2715, 480};

  // Listed after the filter frames because it overlaps them: it spans 2760 to 9075 across and 3000
  // to 3735 down.
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 2760, 3000, 6315, 735, {}, 0x00C0C0C0};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...",
                  240, 270, 5220, 270, 0x000000FF, 0x00C0C0C0, 12};

  // Its top of 10440 lies below the window's height of 9390, so the pick grid starts out of view.
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 360, 10440, 7170, 3435, 0x000000FF};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 240, 240, 6750, 2850};

  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 5640, 60, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 7410, 60, 1770, 345};
  // Works on the finished list, so it comes after both date pickers have been added.
  fourDigitYears(l);
  return l;
}

}  // namespace frame
