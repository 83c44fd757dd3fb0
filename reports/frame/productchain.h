#pragma once
// The partner and agent lists of the windows that put a producer first (the gross profit window among
// them): the partner categories, the active partners and the active agents. Their product lists are the
// product chain's (stockfilters.h). Each value typed or chosen is a parameter.
#include "platform/ado/ado.h"
#include "platform/com/guard.h"
#include "platform/com/singlewindow.h"
#include "reports/frame/descriptor.h"

#include <QDateTime>
#include <functional>

namespace frame {

struct WindowLayout;

// What the windows that put a producer first (receipt notes, gross profit, foreign purchases) differ in.
// Their chain: producer, type, group, subgroup, product, then the partner type, category and name. The
// group, subgroup and product lists name the product tables as the connection names them; the type and
// producer lists write the company prefix before theirs.
struct ProducerChainConfig {
  FocusTarget typePrevious;  // backward keys of the type field
  // The kinds the group, subgroup and product lists read while no category is chosen, by the window's
  // report kind ("0, 1, 3, 4, 7, 8"); unset or empty: every kind.
  std::function<QString(const QString& reportKind)> kinds;
  bool typeKeepsKinds = false;  // the type list keeps to those kinds too (else: every type in use)
  // The kinds the type list reads while no category is chosen, by the report kind and whether a type
  // text was typed (the foreign purchases list other kinds for a typed prefix than for an empty field);
  // set, it replaces `typeKeepsKinds`. Unset: off.
  std::function<QString(const QString& reportKind, bool typed)> typeKinds = {};
  // Whose partners the partner fields list: by the report kind (supplierSide), or always one side.
  enum class Partners { ByKind, Suppliers, Clients };
  Partners partners = Partners::ByKind;
};
// The eight lookup fields of that chain; the partner name's choice goes to ChosenPartnerCode and the focus
// on to cmbDepozit.
QList<LookupField> producerChainFields(const ProducerChainConfig& config);

// The rest that those windows share: the chain's fields and the agent (on to cmbSelectie), the keys of
// cmbTipRaport, chkTotale (forward to the first enabled of `afterTotals`), the dates, the category, the
// depot list, cmbSelectie and the button row, the fields a run refuses while edited after their choice,
// and the choices forgotten when their field is empty. A window adds the rules of its own controls.
void producerWindowTables(WindowDescriptor& d, const ProducerChainConfig& config, const FocusTarget& afterTotals);
// Their controls at the design's geometry, the partner frame captioned for clients (a window of suppliers
// relabels it when it loads); `reports` is the resource folder of the module's report objects.
WindowLayout producerWindowLayout(const QString& reports);

// txtCatClient: the category codes of the clients (or the suppliers, by the report kind).
Statement partnerCategoryLookup(const LookupContext& ctx);
// txtCodClient: the active clients (or suppliers) of the typed type and category, by name.
Statement partnerLookup(const LookupContext& ctx);
// txtCodAgent: the active agents, by name.
Statement agentLookup(const LookupContext& ctx);

// The three-argument entry of those windows: the module's one window `W` opened (or loaded again) on the
// host's connection at the working date, `Soc` the company qualifier; a failure while it loads is shown in it.
template <class W>
void openAtWorkingDate(ado::Connection* bConn, const QDateTime& DataProgram, const QString& Soc) {
  com::guard([&] {
    W* w = com::SingleWindow<W>::open();
    w->Priza = bConn;
    w->Incarca(QString(), DataProgram.date(), Soc);
  });
}

}  // namespace frame
