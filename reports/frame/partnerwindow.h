#pragma once
// The partner report window: the window of the reports filtered by partner (settlements, receipts and
// payments, invoice balances). On a black panel it offers a report kind, a date, a payment kind, the
// partner type, category and name, the agent, the partner account and a currency; its lookups, pick
// grid, keys, refusal of edited filters and viewer handling are the frame's, configured here once. A
// module takes `partnerDescriptor()`, adds its lists, load and run, and `partnerLayout()` for its
// controls (or a layout of its own with the same control names).
#include "reports/frame/descriptor.h"
#include "reports/frame/reportwindow.h"

#include <functional>

namespace report {
class FormatContext;
class Report;
}  // namespace report

namespace frame::partner {

// The lookup fields and the slots of their chosen codes.
inline const QString TypeField = QStringLiteral("txtTipClient");
inline const QString CategoryField = QStringLiteral("txtCatClient");
inline const QString PartnerField = QStringLiteral("txtCodClient");
inline const QString AgentField = QStringLiteral("txtCodAgent");
inline const QString AccountField = QStringLiteral("txtCodBanca");
inline const QString PartnerSlot = QStringLiteral("CodClientAles");
inline const QString AgentSlot = QStringLiteral("CodAgentAles");

// The report kinds whose lookups read clients ("Incasari", "Clienti"); every other kind reads suppliers.
const QStringList& clientKinds();
bool readsClients(const QString& reportKind);

// The lookups, each value a parameter and the company prefix in front of the tables it names.
// Partner type and category: the code begins with the text ("/" stands for any run of characters).
Statement partnerTypeLookup(const LookupContext& ctx);
Statement partnerCategoryLookup(const LookupContext& ctx);
// Partner by name (the whole name unless "/" is typed); clients of a cash-register category (account
// 5311...) never, suppliers only active ones; narrowed by the type and category fields.
Statement partnerLookup(const LookupContext& ctx);
// Active agents by name, as the partner.
Statement agentLookup(const LookupContext& ctx);
// The accounts of the partner categories in use (the cash-register accounts left out on the client
// side), typed in `field`.
Statement partnerAccountLookup(const LookupContext& ctx, const QString& field);

// The five lookup fields with their captions, list keys, chosen codes and cascades; the account is
// typed in `accountField`. Their moves and the focus after a choice are the window's (setMoves).
QList<LookupField> partnerLookupFields(const QString& accountField = AccountField);
// The account lookup's grid caption "Conturi " and the report kind, under the list key "Conturi".
LookupOptions accountLookupOptions();
// Where a lookup field's keys and its choice move the focus.
struct FieldMoves {
  QString field;
  FocusTarget next, previous;
  QString afterChoice;
};
void setMoves(QList<LookupField>& fields, const QList<FieldMoves>& moves);

// Key chains. A combo: Tab, Enter, Right, and Down on its last entry go forward; Left, and Up on its
// first entry go back (a combo without a previous control only swallows them); other keys stay with
// it. A button or check box: the listed keys move, Enter and Space act, every other key is swallowed.
// A date picker: Tab and Enter go forward, other keys stay with it. Esc closes the window from all.
QList<KeyRule> comboKeys(const QString& combo, const FocusTarget& next, const FocusTarget& previous);
QList<KeyRule> buttonKeys(const QString& button, const QList<int>& forwardKeys, const FocusTarget& next,
                          const QList<int>& backKeys, const FocusTarget& previous);
QList<KeyRule> dateKeys(const QString& picker, const FocusTarget& next);

// Removes the key rules of these controls, for a window that puts other controls or other moves in
// their places.
void dropKeys(WindowDescriptor& d, const QStringList& controls);

// The refusal of a run with filters edited after their choice: type, category, partner, agent, then
// the account under `accountLabel` (listed as `laterAccountLabel` after another field).
void setEditedCheck(WindowDescriptor& d, const QString& accountField, const QString& accountLabel,
                    const QString& laterAccountLabel);

// Empties the lookup fields, their chosen codes and marks: a window loaded again (for the other side)
// never keeps a partner of the side it showed before.
void clearFilters(FrameController& fc);

// The window's descriptor before the module's lists, load and run: the five lookups with the moves of
// the settlement window, the key chains of its combos, date and buttons, the refusal of edited filters,
// the sides by clientKinds(), print failures told, viewer errors explained (a zero rate by its kind).
WindowDescriptor partnerDescriptor();

// The window's controls at the design's geometry, the report objects in `reports`.
WindowLayout partnerLayout(const QString& reports);
// What every partner window places alike: the partner frame (type, category, name), and the wait frame,
// the pick grid and the viewer's two buttons (created last, over the rest).
QList<ControlDef> partnerFrameControls();
QList<ControlDef> waitAndPickControls();

// The five filters as a run reads them: the texts of type, category and account, the chosen partner and
// agent codes (none when their field was emptied since the choice).
struct PartnerFilters {
  QString type, category, partnerCode, agentCode, account;
};
PartnerFilters readFilters(FrameController& fc);
// The five as the report functions take them, "%" for each one not set.
QVariantList filterArgs(const PartnerFilters& f);
// The partner frame's captions by side: "Filtrare Clienti", "Tip Client:", "Categorie Client :",
// "Denumire Client:", or the supplier ones without a colon.
void setSideCaptions(Controls& c, bool clients);

// The load of a window with one as-of date `LaData`: the filters emptied, the caption "CLIENTI: " or
// "FURNIZORI: " before the report title, the side's captions, the date at the working date within 1
// January of the financial year to 31 January of the next.
void loadAtDate(FrameController& fc, bool clients);

// A report's Format hook that sets the decimals of `numberField` in each instance of `section` for
// which `when` holds; the next instance starts from the layout's decimals again.
void decimalsWhen(report::Report& r, const QString& section, const QString& numberField, int decimals,
                  std::function<bool(report::FormatContext&)> when);

}  // namespace frame::partner
