/*
 * Supplies the shared parts of the partner balance windows, for clients and for suppliers, to the
 * common report frame. The report kind decides the side, and side() turns it into the table and
 * column names that the lookups and filter conditions are built from. balanceDescriptor ties
 * lookups, combos, dates, captions and keys together for one variant, while balanceLayout places
 * the controls those rules refer to by name, so the two must agree on the variant's date option.
 * For a run, readFilter takes the user's choices from the window and partnerConditions turns them
 * into bound conditions. openPartnerCard handles clicks in the finished report.
 */
#include "reports/frame/balancewindow.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/frame/controller.h"
#include "reports/frame/dates.h"
#include "reports/frame/lookupquery.h"
#include "reports/frame/texts.h"

#include <memory>

namespace frame::balance {

namespace {

using frame::Act;
using frame::KeyRule;
using frame::LookupContext;
using frame::LookupQuery;
using frame::MatchRule;
using frame::When;
namespace key = frame::key;

// Names of one partner side as they are pasted into SQL, so those with a space carry their
// brackets here. code and name are columns of the partners table; categories and types are tables
// of their own.
struct Side {
  QString partners, categories, types, code, name, typeColumn, categoryColumn;
};

// Any kind other than the supplier one gets the client names, so an unknown kind reads clients
// instead of failing.
Side side(const QString& kind) {
  if (suppliers(kind))
    return {"Furnizori", "[Categorie Furnizor]", "[Tip Furnizor]", "Furnizor", "[Denumire Furnizor]", "[Tip Furnizor]",
            "[Categorie Furnizor]"};
  return {"Magazine", "[Categorie Client]", "[Tip Client]", "Magazin", "[Denumire Magazin]", "[Tip Client]",
          "[Categorie Client]"};
}

// Relies on each code table having a key column of the same name: for supplier types it selects
// [Tip Furnizor], Descriere from the table [Tip Furnizor] and sorts by that column. A table whose
// key is named differently cannot be listed this way.
frame::Statement codeList(const LookupContext& ctx, const QString& field, const QString& table) {
  LookupQuery q{ctx};
  q.typed(field, table, MatchRule::Prefix);
  return q.done(QStringLiteral("SELECT %1, Descriere").arg(table), ctx.soc + table,
                QStringLiteral("ORDER BY %1").arg(table));
}

// Keys of the lists, buttons and check boxes (the lookup fields move by their own tables).
QList<KeyRule> keys(const BalanceVariant& v) {
  // For each control the rules for certain keys or positions come first and the one with an empty
  // key list last. That last rule answers whatever is left, so a new rule belongs above it.
  QList<KeyRule> k;
  // Without the date option there is neither a picker nor a sort list in the window, so the focus
  // goes straight to the partner type. That field also stands second in the target list below, as
  // the fallback.
  const QString firstAfterCriterion = v.atDate ? QStringLiteral("Ladata") : QStringLiteral("txtTipClient");
  // The report kind: the first control, nothing before it.
  k << KeyRule{"cmbTipRaport", {key::Enter, key::Tab, key::Right}, When::Always, Act::Focus,
               {firstAfterCriterion, QStringLiteral("txtTipClient")}};
  // Up is swallowed only at the first entry; on a later entry it reaches the Pass rule and moves
  // within the list.
  k << KeyRule{"cmbTipRaport", {key::Up}, When::AtFirst, Act::Consume, {}};
  k << KeyRule{"cmbTipRaport", {key::Left}, When::Always, Act::Consume, {}};
  k << KeyRule{"cmbTipRaport", {}, When::Always, Act::Pass, {}};
  QList<std::tuple<QString, QString, QString>> lists;
  if (v.atDate) {
    k << KeyRule{"Ladata", {key::Tab, key::Enter}, When::Always, Act::Focus, {"cmbOrdonareRaport"}};
    k << KeyRule{"Ladata", {}, When::Always, Act::Pass, {}};
    lists << std::make_tuple(QStringLiteral("cmbOrdonareRaport"), QStringLiteral("txtTipClient"), QStringLiteral("Ladata"));
  }
  // The currency list is in both variants, between the account field and the Raport button.
  lists << std::make_tuple(QStringLiteral("CmbValuta"), QStringLiteral("Raport"), QStringLiteral("txtCodBanca"));
  for (const auto& [list, next, previous] : lists) {
    // Down and Up leave a list only at its ends. In the two-entry sort list, Down on the first
    // entry selects the second, and Down on the second goes on to txtTipClient.
    k << KeyRule{list, {key::Down}, When::AtLast, Act::Focus, {next}};
    k << KeyRule{list, {key::Enter, key::Right, key::Tab}, When::Always, Act::Focus, {next}};
    k << KeyRule{list, {key::Up}, When::AtFirst, Act::Focus, {previous}};
    k << KeyRule{list, {key::Left}, When::Always, Act::Focus, {previous}};
    k << KeyRule{list, {}, When::Always, Act::Pass, {}};
  }
  // Buttons and check boxes of the filter panel: Enter and Space keep their effect, the rest is swallowed.
  struct Chain {
    QString control;
    QList<int> forward;
    QString next, previous;
  };
  // Check boxes leave Down out of their forward keys, so on them it falls to the last rule and is
  // swallowed, while on a button it moves on.
  const QList<int> buttons = {key::Tab, key::Right, key::Down}, boxes = {key::Tab, key::Right};
  const QList<Chain> chain = {{"Raport", buttons, "cmbVizual", "CmbValuta"},
                              {"cmbVizual", buttons, "chkStoc", "Raport"},
                              {"chkStoc", boxes, "ckkExport", "cmbVizual"},
                              {"ckkExport", boxes, "cmdExit", "chkStoc"},
                              {"cmdExit", {}, {}, "ckkExport"}};
  for (const Chain& c : chain) {
    // cmdExit ends the chain and has no forward keys. The test is needed because a rule with an
    // empty key list would catch every key, and the ones after it would lose their effect.
    if (!c.forward.isEmpty()) k << KeyRule{c.control, c.forward, When::Always, Act::Focus, {c.next}};
    k << KeyRule{c.control, {key::Left, key::Up}, When::Always, Act::Focus, {c.previous}};
    k << KeyRule{c.control, {key::Enter, key::Space}, When::Always, Act::Pass, {}};
    k << KeyRule{c.control, {}, When::Always, Act::Consume, {}};
  }
  // The viewer's filter button: every arrow and Tab go to the printer set-up.
  k << KeyRule{"cmdViz", {key::Tab, key::Left, key::Up, key::Right, key::Down}, When::Always, Act::Focus, {"Command1"}};
  k << KeyRule{"cmdViz", {key::Enter, key::Space}, When::Always, Act::Pass, {}};
  k << KeyRule{"cmdViz", {}, When::Always, Act::Consume, {}};
  return k;
}

}  // namespace

// Turns the flag into the kind text that the rest of the code compares; true means suppliers.
QString kindOf(bool tip) { return tip ? SupplierKind : ClientKind; }
bool suppliers(const QString& kind) { return kind == SupplierKind; }

// The kind in the context chooses between the supplier and the client types, so one function
// serves both sides and can be handed to the descriptor as it is.
frame::Statement partnerTypeLookup(const LookupContext& ctx) {
  return codeList(ctx, QStringLiteral("txtTipClient"), side(ctx.reportKind).types);
}

frame::Statement partnerCategoryLookup(const LookupContext& ctx) {
  return codeList(ctx, QStringLiteral("txtCatClient"), side(ctx.reportKind).categories);
}

// Suppliers, and clients when allClients is set, are read from the partner table alone, active
// ones only. Otherwise the clients are joined with their categories, because the account to be
// excluded is held by the category and not by the client.
frame::Statement partnerLookup(const LookupContext& ctx, bool allClients) {
  LookupQuery q{ctx};
  if (suppliers(ctx.reportKind) || allClients) {
    const Side s = side(ctx.reportKind);
    q.where << QStringLiteral("Inactiv = 0");
    q.typed(QStringLiteral("txtCodClient"), s.name, MatchRule::Wildcard);
    q.narrow(QStringLiteral("txtTipClient"), s.typeColumn);
    q.narrow(QStringLiteral("txtCatClient"), s.categoryColumn);
    // Gives the grid its headings. For suppliers the select becomes Furnizor AS [Cod Furnizor],
    // [Denumire Furnizor] AS [Denumire Furnizor].
    const QString label = suppliers(ctx.reportKind) ? QStringLiteral("Furnizor") : QStringLiteral("Client");
    return q.done(QStringLiteral("SELECT %1 AS [Cod %3], %2 AS [Denumire %3]").arg(s.code, s.name, label),
                  ctx.soc + s.partners, QStringLiteral("ORDER BY %1").arg(s.name));
  }
  // Clients of the cash-register categories (account 5311) are no partners of a balance.
  q.where << QStringLiteral("[categorie client].Cont NOT LIKE '5311%'");
  // The columns carry their table's name because [Categorie Client] exists in both joined tables
  // and would be ambiguous alone.
  q.typed(QStringLiteral("txtCodClient"), QStringLiteral("Magazine.[Denumire Magazin]"), MatchRule::Wildcard);
  q.narrow(QStringLiteral("txtTipClient"), QStringLiteral("Magazine.[Tip Client]"));
  q.narrow(QStringLiteral("txtCatClient"), QStringLiteral("Magazine.[Categorie Client]"));
  return q.done(QStringLiteral("SELECT Magazine.Magazin AS [Cod Client], Magazine.[Denumire Magazin] AS [Denumire Client]"),
                QStringLiteral("dbo.Magazine with(nolock) INNER JOIN dbo.[categorie client] with(nolock) ON "
                               "Magazine.[Categorie Client] = [categorie client].[Categorie Client]"),
                QStringLiteral("ORDER BY Magazine.[Denumire Magazin]"));
}

frame::Statement agentLookup(const LookupContext& ctx) {
  LookupQuery q{ctx};
  q.where << QStringLiteral("Inactiv = 0");
  q.typed(QStringLiteral("txtCodAgent"), QStringLiteral("[Denumire Agent]"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Agent, [Denumire Agent]"), ctx.soc + QStringLiteral("Agenti"),
                QStringLiteral("ORDER BY [Denumire Agent]"));
}

// Offers accounts a partner of this side can really stand on. The cash-register accounts are left
// out for clients unless the variant wants them. The supplier branch adds an OR, so the whole
// condition is kept in brackets; without them the OR would also escape the other conditions it is
// combined with.
frame::Statement accountLookup(const LookupContext& ctx, bool clientsWith5311) {
  const Side s = side(ctx.reportKind);
  LookupQuery q{ctx};
  if (!suppliers(ctx.reportKind) && !clientsWith5311) q.where << QStringLiteral("Cont NOT LIKE '5311%'");
  // The accounts of the categories that have partners; for suppliers also those of the rule Imobilizari (404), on
  // which a document that buys a fixed asset is owed whatever the supplier's category.
  q.where << QStringLiteral("(Cont IN (SELECT K.Cont FROM %1%2 K with(nolock) INNER JOIN %1%3 P with(nolock) ON "
                            "K.%2 = P.%2 GROUP BY K.Cont)%4)")
                 .arg(ctx.soc, s.categories, s.partners,
                      suppliers(ctx.reportKind)
                          ? QStringLiteral(" OR Cont IN (SELECT R.Cont FROM %1ConturiDocumente R with(nolock) "
                                           "WHERE R.Rol = 'Imobilizari')").arg(ctx.soc)
                          : QString());
  q.typed(QStringLiteral("txtCodBanca"), QStringLiteral("Cont"), MatchRule::Wildcard);
  return q.done(QStringLiteral("SELECT Cont AS Cont, [Titlu Cont] AS Descriere"),
                ctx.soc + QStringLiteral("zConta_Plan with(nolock)"), QStringLiteral("ORDER BY Cont"));
}

// Describes the window for one variant. The lookups form a chain of type, category, partner, agent
// and account, each naming its neighbours for the focus, so adding or removing one means changing
// the fields on both sides of it and the rules in keys().
frame::WindowDescriptor balanceDescriptor(const BalanceVariant& v) {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Balanta Terti");
  // The control before the partner type: the sort list when the window has one, otherwise the
  // report kind. It must mirror the forward path set up in keys().
  const QString back = v.atDate ? QStringLiteral("cmbOrdonareRaport") : QStringLiteral("cmbTipRaport");
  //   name, listKey, caption, supplierCaption, column, code slot, dependents, resetsCombo, marks,
  //   emptied after a choice, focus after a choice, next, previous, statement
  d.lookups << frame::LookupField{"txtTipClient", "Tip Client", "Tip Client", "Tip Furnizor", 1, {}, {"txtCodClient"},
                                  {}, true, {}, "txtCatClient", {"txtCatClient"}, {back, "cmbTipRaport"},
                                  partnerTypeLookup};
  d.lookups << frame::LookupField{"txtCatClient", "Categorie Client", "Categorie Client", "Categorie Furnizor", 1, {},
                                  {"txtCodClient"}, {}, true, {}, "txtCodClient", {"txtCodClient"}, {"txtTipClient"},
                                  partnerCategoryLookup};
  // Copied out of the variant so that the lambda holds a value of its own. Capturing v by
  // reference would leave it dangling once the caller's variant is gone, as the lookup runs much
  // later.
  const bool allClients = v.clientsAllPartners;
  d.lookups << frame::LookupField{"txtCodClient", "Clienti", "Clienti", "Furnizori", 2, PartnerSlot, {}, {}, true, {},
                                  "txtCodAgent", {"txtCodAgent"}, {"txtCatClient"},
                                  [allClients](const LookupContext& ctx) { return partnerLookup(ctx, allClients); }};
  d.lookups << frame::LookupField{"txtCodAgent", "Agenti", "Agenti", {}, 2, AgentSlot, {}, {}, true, {}, "txtCodBanca",
                                  {"txtCodBanca"}, {"txtCodClient"}, agentLookup};
  const bool with5311 = v.clientAccountsWith5311;
  d.lookups << frame::LookupField{"txtCodBanca", "Conturi", "Conturi Clienti", "Conturi Furnizori", 1, {}, {}, {}, true,
                                  {}, "CmbValuta", {"CmbValuta"}, {"txtCodAgent"},
                                  [with5311](const LookupContext& ctx) { return accountLookup(ctx, with5311); }};

  // The report kind list has one entry, the variant's criterion, whatever the partner side; it is
  // copied for the lambda as above.
  const QString criterion = v.criterion;
  d.combos << frame::ComboField{"cmbTipRaport", [criterion](const QString&) { return QStringList{criterion}; }, true,
                                false, {}, {}};
  if (v.atDate)
    d.combos << frame::ComboField{"cmbOrdonareRaport",
                                  [](const QString& kind) {
                                    return suppliers(kind) ? QStringList{"Denumire Furnizor", "Cod Furnizor"}
                                                           : QStringList{"Denumire Client", "Cod Client"};
                                  },
                                  true, false, {}, {}};
  // With no currencies given the combo gets an empty function, not one that returns an empty list,
  // so the frame can tell that this variant supplies no entries of its own.
  const QStringList currencies = v.currencies;
  d.combos << frame::ComboField{"CmbValuta",
                                currencies.isEmpty() ? std::function<QStringList(const QString&)>()
                                                     : [currencies](const QString&) { return currencies; },
                                true, false, {}, {}};
  // Must be given the same variant as the fields above, or the rules would send the focus to a
  // date or sort control the window does not have.
  d.keys = keys(v);
  d.editedCheck = {{"txtTipClient", "Tip Client"},
                   {"txtCatClient", "Categorie Client"},
                   {"txtCodClient", "Denumire Client"},
                   {"txtCodAgent", "Denumire Agent"},
                   {"txtCodBanca", "Filtrare Cont"}};
  d.editedLaterLabels.insert(QStringLiteral("txtCodBanca"), QStringLiteral("Filtare Cont"));
  // Pairs each field that shows a name with the slot holding its code. Type, category and account
  // need no slot, because their text is itself the code.
  d.staleChoices = {{"txtCodClient", PartnerSlot}, {"txtCodAgent", AgentSlot}};
  if (v.atDate) {
    // One picker: from 1 January of the financial year to 31 January of the next, at the working date
    // when it lies between them, else at the last day.
    d.dates << frame::DatePair{"Ladata", "Ladata", true, false, false,
                               [](int year, const QDate& working) {
                                 const QDate first(year, 1, 1), last(year + 1, 1, 31);
                                 // For the year 2026 a working date of 15 March 2026 is kept,
                                 // while 10 February 2027 and 20 December 2025 both give 31
                                 // January 2027: a date before the range also goes to its last
                                 // day, not to its first.
                                 const QDate at = working >= first && working <= last ? working : last;
                                 const frame::PickerRange r{first, last, at};
                                 // The pair names Ladata as both its start and its end, so both
                                 // halves get the same range.
                                 return frame::PairRange{r, r};
                               }};
  }
  const QString clientCaption = v.clientCaption;
  // Clients get a window caption but no label changes, since balanceLayout already words its
  // labels for clients. The supplier entry has to replace them, under the control names spelled as
  // in the layout.
  d.kindCaptions << frame::KindCaptions{ClientKind, clientCaption, {}};
  d.kindCaptions << frame::KindCaptions{SupplierKind,
                                        QStringLiteral("Balanta Furnizori"),
                                        {{"frmClient", "Filtrare Furnizor"},
                                         {"lblTIpCLient", "Tip Furnizor"},
                                         {"lblCatClient", "Categorie Furnizor"},
                                         {"lblTert", "Denumire Furnizor"}}};
  d.options.withoutDepots = true;
  d.options.supplierKindContains = SupplierKind;
  d.options.suppressViewerDrill = true;
  d.options.runFailureTitled = true;
  d.options.zeroRateMessage = QStringLiteral("Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!");
  // The report's three shaded parts print white.
  d.options.printWhiteColours = {0x00C1D7B0, 0x00BFFFFF, 0x00C0C0C0};
  return d;
}

// Collects the filters of a run as codes. Partner and agent show a name, so their code comes from
// the slot, and only while the field still has text: a slot left over from an earlier choice must
// not filter a run whose field looks empty.
PartnerFilter readFilter(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  PartnerFilter f;
  f.type = c.text(QStringLiteral("txtTipClient"));
  f.category = c.text(QStringLiteral("txtCatClient"));
  if (!c.text(QStringLiteral("txtCodClient")).isEmpty()) f.partner = fc.chosen(PartnerSlot);
  if (!c.text(QStringLiteral("txtCodAgent")).isEmpty()) f.agent = fc.chosen(AgentSlot);
  f.account = c.text(QStringLiteral("txtCodBanca"));
  return f;
}

// Returns one condition for each filter that is filled; with none filled the list is empty. p and
// k are the aliases of the partner and category tables in the caller's statement. Values are bound
// in the order of the conditions, so the caller must keep that order and put the text where these
// parameters fall among its own.
QStringList partnerConditions(frame::Statement& st, const PartnerFilter& f, bool supplier, const QString& p,
                              const QString& k, const QString& agentColumn, const QString& accountColumn) {
  const Side s = side(supplier ? SupplierKind : ClientKind);
  QStringList where;
  if (!f.type.isEmpty()) where << p + u'.' + s.typeColumn + QStringLiteral(" = ") + st.bind(f.type);
  if (!f.category.isEmpty()) where << p + u'.' + s.categoryColumn + QStringLiteral(" = ") + st.bind(f.category);
  if (!f.partner.isEmpty()) where << p + u'.' + s.code + QStringLiteral(" = ") + st.bind(f.partner);
  // Without an account column the account is taken from the partner's category; a caller that has
  // the account on its own rows passes that column instead.
  if (!f.account.isEmpty())
    where << (accountColumn.isEmpty() ? k + QStringLiteral(".Cont") : accountColumn) + QStringLiteral(" = ") + st.bind(f.account);
  // An empty agent column means the statement has no agent to compare, and the filter is then left
  // out.
  if (!f.agent.isEmpty() && !agentColumn.isEmpty()) {
    // The agent's code is a whole number kept as text by the pick grid.
    bool ok = false;
    const int agent = f.agent.trimmed().toInt(&ok);
    // A code such as "7 " is trimmed and bound as 7, while "A7" stops the run with a message
    // instead of binding 0, which toInt returns on failure.
    if (!ok) throw ado::Error(3001, QStringLiteral("Codul agentului nu este un numar: %1.").arg(f.agent));
    where << agentColumn + QStringLiteral(" = ") + st.bind(agent);
  }
  return where;
}

// Maps text objects of the report to their supplier wording. Clients get an empty list, which
// leaves the layout's own texts in place.
QList<QPair<QString, QString>> supplierTexts(bool supplier) {
  if (!supplier) return {};
  return {{QStringLiteral("ReportTitleText"), QStringLiteral("Balanta Furnizori")},
          {QStringLiteral("CodeHeadingText"), QStringLiteral("Cod Furnizor")},
          {QStringLiteral("NameHeadingText"), QStringLiteral("Denumire Furnizor")}};
}

// Sets the decimals of the objects whose Kind() is 1 and skips the one named in except, compared
// without regard to case. An empty except skips none.
void setFieldDecimals(report::FormatContext& f, int decimals, const QString& except) {
  for (int i = 0; i < f.objectCount(); ++i) {
    // Has to be a reference: the decimals are written to the report's own object, and a copy would
    // lose them.
    report::ObjectState& o = f.object(i);
    if (o.Kind() == 1 && (except.isEmpty() || o.name().compare(except, Qt::CaseInsensitive) != 0)) o.decimals = decimals;
  }
}

// Answers a click in the report. A hit of 5 offers to open the partner's card and any other shows
// the clicked value in a message. The clicked value is handed on as the partner, so a report must
// have the partner's code where a click yields 5.
void openPartnerCard(frame::Services& services, const QString& caption, bool supplier, const CardCaller& caller,
                     const report::ClickInfo& info) {
  const report::ClickedField* hit = info.clicked();
  if (!hit) return;
  // The field's value is preferred because the printed text may be formatted; the text serves when
  // the value is missing or null.
  const QString value = hit->value.isValid() && !hit->value.isNull() ? hit->value.toString() : hit->text;
  if (info.hit != 5) {
    services.message(value, frame::icon::Information, 0, caption);
    return;
  }
  constexpr int kQuestion = 32, kYesNo = 4, kYes = 6;
  const QString question = QStringLiteral("Doriti vizualizarea cartelei ") +
                           (supplier ? QStringLiteral("furnizorului ") : QStringLiteral("clientului ")) + value +
                           QStringLiteral("?");
  // Any answer but Yes ends here, closing the question included, before the card object is
  // created.
  if (services.message(question, kQuestion, kYesNo, caption) != kYes) return;
  try {
    // Created by name at run time and owned by the pointer, so it is released on leaving the
    // block, also when the call below throws.
    std::unique_ptr<QObject> card(com::createObject(QStringLiteral("PartnerAccounts.clsPartnerAccounts")));
    // The arguments are passed by position, so their order and types are a contract with Apel.
    // Both dates travel as date-times with an empty time, which Qt takes as midnight.
    QVariantList args{supplier ? QStringLiteral("Cartela Furnizor") : QStringLiteral("Cartela Client"),
                      QVariant::fromValue(caller.connection),
                      QDateTime(caller.workingDate, QTime()),
                      caller.soc,
                      value,
                      QDateTime(caller.upTo, QTime())};
    com::invoke(card.get(), "Apel", args);
  } catch (const com::Error& e) {
    // The balance window stays as it was; the user learns why no card opened.
    services.message(QStringLiteral("Cartela nu a putut fi deschisa.\r\n") + e.shown(), frame::icon::Critical, 0, caption);
  }
}

// Lists the controls of the window, each frame ahead of the controls placed in it. The names are
// the link to the rest: keys(), the lookups and the captions find controls by them, so a renamed
// control has to be changed there as well.
frame::WindowLayout balanceLayout(bool atDate, const QString& reports) {
  using frame::ControlDef;
  using frame::ControlKind;
  // Colours keep red in the lowest byte and blue in the highest of the three, the reverse of the
  // usual web notation.
  constexpr quint32 green = 0x0000FF00, red = 0x000000FF;
  frame::WindowLayout l;
  l.width = 14610;
  l.height = 9390;
  l.reports = reports;
  QList<ControlDef>& c = l.controls;
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 360, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 45, 405, 9855, 4080};
  c << ControlDef{ControlKind::Label, "Label1(6)", "frmEnable", "Tip Raport :", 240, 300};
  c << ControlDef{ControlKind::Combo, "cmbTipRaport", "frmEnable", {}, 1500, 240, 2700, 360};
  // These controls exist only with the date option. The same choice must be made in the
  // descriptor, whose date pair, sort combo and key rules name them.
  if (atDate) {
    c << ControlDef{ControlKind::DatePicker, "Ladata", "frmEnable", {}, 4440, 240, 1500, 360, {}, {}, 0, -1, "dd/MMM/yyyy"};
    c << ControlDef{ControlKind::Label, "Label1(1)", "frmEnable", "Ordonare raport dupa :", 6120, 300};
    c << ControlDef{ControlKind::Combo, "cmbOrdonareRaport", "frmEnable", {}, 7920, 240, 1740, 360};
  }
  c << ControlDef{ControlKind::Frame, "frmClient", "frmEnable", "Filtrare Clienti", 180, 780, 4740, 2400, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "lblTIpCLient", "frmClient", "Tip Client:", 180, 420};
  c << ControlDef{ControlKind::TextBox, "txtTipClient", "frmClient", {}, 1680, 360, 2880, 360};
  c << ControlDef{ControlKind::Label, "lblCatClient", "frmClient", "Categorie Client :", 180, 1020};
  c << ControlDef{ControlKind::TextBox, "txtCatClient", "frmClient", {}, 1680, 960, 2880, 360};
  c << ControlDef{ControlKind::Label, "lblTert", "frmClient", "Denumire Client:", 180, 1620};
  c << ControlDef{ControlKind::TextBox, "txtCodClient", "frmClient", {}, 1680, 1560, 2880, 360};
  c << ControlDef{ControlKind::Frame, "Frame1", "frmEnable", "ALte Filtrari", 5040, 780, 4620, 2400, green, {}, 9, 1};
  c << ControlDef{ControlKind::Label, "Label1(10)", "Frame1", "Filtrare Agent:", 180, 420};
  c << ControlDef{ControlKind::TextBox, "txtCodAgent", "Frame1", {}, 1560, 360, 2880, 360};
  c << ControlDef{ControlKind::Label, "Label1(0)", "Frame1", "Filtrare Cont:", 180, 1020};
  c << ControlDef{ControlKind::TextBox, "txtCodBanca", "Frame1", {}, 1560, 960, 2880, 360};
  c << ControlDef{ControlKind::Label, "Label1(7)", "Frame1", atDate ? "Moneda:" : "Tip Valuta:", 180, 1620};
  c << ControlDef{ControlKind::Combo, "CmbValuta", "Frame1", {}, 1560, 1560, 2880, 360};
  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 180, 3360, 1980, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2280, 3360, 2160, 480};
  c << ControlDef{ControlKind::CheckBox, "chkStoc", "frmEnable", "&Solduri Zero", 4560, 3405, 1560, 375};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 6240, 3405, 1440, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 7800, 3360, 1860, 480};
  // Lies over the two filter frames, as its position and size show, so while it is visible it
  // covers part of them.
  c << ControlDef{ControlKind::Frame, "fraMesaj", "frmEnable", {}, 1740, 1500, 6315, 735};
  c << ControlDef{ControlKind::Label, "Label2", "fraMesaj", "Asteptati va rog ! Se interogheaza baza de date ...", 120, 270,
                  6000, 285, red, 0x00C0C0C0, 12};
  c << ControlDef{ControlKind::Frame, "fraGrid", {}, "Alege Produse", 150, 100, 7170, 3435, red};
  c << ControlDef{ControlKind::Grid, "Grid", "fraGrid", {}, 300, 315, 6750, 2850};
  // The viewer's buttons have no parent frame, so they do not depend on the filter panel being
  // shown or enabled.
  c << ControlDef{ControlKind::ViewerButton, "Command1", {}, "&Seteaza Imprimanta", 10530, 75, 1770, 345};
  c << ControlDef{ControlKind::ViewerButton, "cmdViz", {}, "Filtreaza &Date", 12300, 75, 1770, 345};
  return l;
}

}  // namespace frame::balance
