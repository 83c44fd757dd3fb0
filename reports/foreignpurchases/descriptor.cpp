#include "reports/foreignpurchases/descriptor.h"

#include "reports/foreignpurchases/query.h"
#include "reports/frame/controller.h"
#include "reports/frame/producerwindow.h"
#include "reports/frame/productchain.h"

namespace foreignpurchases {
namespace {

using frame::LookupField;

const QStringList kProductFields = {"txtTipProdus", "txtGrupaProdus", "txtSubGrupaProdus", "txtCodProdus"};

QList<LookupField> lookups() {
  frame::ProducerChainConfig config;
  config.typePrevious = {"cmbCategorie", "Ladata", "Deladata", "cmbSortare", "chkTotale", "cmbTipRaport"};
  // The group, subgroup and product lists while no category is chosen.
  config.kinds = [](const QString& kind) { return kind == kImport ? QStringLiteral("3, 5, 6, 7") : QStringLiteral("3, 4, 5, 7, 8"); };
  // The type list: a typed prefix looks among the kinds of the report kind, an empty field among the
  // stocked and finished kinds whatever the report kind.
  config.typeKinds = [](const QString& kind, bool typed) {
    if (!typed) return QStringLiteral("0, 1, 3, 4, 7, 8");
    return kind == kImport ? QStringLiteral("2, 3, 5, 6, 7, 8") : QStringLiteral("3, 4, 5, 7, 8");
  };
  QList<LookupField> l = frame::producerChainFields(config);
  l << frame::producerAgentField();
  return l;
}

// The captions of the report kind: the supplier wording for imports, the client wording otherwise.
void kindCaptions(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const QString kind = fc.reportKind();
  const bool imports = kind == kImport;
  c.setCaption(frame::ctl::Form, kind == kExport ? QStringLiteral("Facturi Export Clienti") : QStringLiteral("Facturi Import Furnizori"));
  c.setCaption("frmProduse", kind == kExport ? QStringLiteral("Facturi care contin:") : QStringLiteral("Filtrare Produse"));
  c.setCaption("frmClient", imports ? QStringLiteral("Filtrare Furnizori:") : QStringLiteral("Filtrare Clienti"));
  c.setCaption("lblTipClient", imports ? QStringLiteral("Tip Furnizor:") : QStringLiteral("Tip Client:"));
  c.setCaption("lblCatClient", imports ? QStringLiteral("Categorie Furnizor:") : QStringLiteral("Categorie Client :"));
  c.setCaption("lblCodClient", imports ? QStringLiteral("Denumire Furnizor:") : QStringLiteral("Denumire Client:"));
  c.setCaption("chkLohn", imports           ? QStringLiteral("Inclusiv importurile temporare")
                          : kind == kExport ? QStringLiteral("Inclusiv exporturile temporare")
                                            : QString());
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Rapoarte Terti");
  d.lookups = lookups();
  d.combos = {
      {"cmbTipRaport", [](const QString& kind) { return QStringList{kind == kExport ? "Client" : "Furnizor", "Zi"}; }, true,
       false, {}, {}},
      {"cmbSelectie", [](const QString&) { return QStringList{"Facturi"}; }, true, false, {},
       frame::handlers::selectionLocksCheck("cmbSelectie", "chkLohn", 1)},
      {"cmbSortare",
       [](const QString& kind) { return QStringList{"Data", "Numar Document", kind == kImport ? "Furnizor" : "Client"}; },
       true, false, {}, {}},
      {"cmbCategorie", [](const QString& kind) { return QStringList{QString()} + categoryEntries(kind); }, true, true,
       kProductFields, {}},
  };
  d.checks = {{"chkTotale", frame::handlers::totalsDisablesProducts("chkTotale", "cmbCategorie", kProductFields, {}),
               frame::handlers::totalsEnablesSort("chkTotale", "cmbSortare", {})},
              {"chkLohn", {}, {}}};
  d.keys = frame::producerWindowKeys({"cmbSortare", "Deladata"}, true, true);
  d.editedCheck = frame::producerEditedCheck();
  d.staleChoices = frame::producerStaleChoices();
  d.dates = {{"Deladata", "Ladata", true}};
  d.onLoad = kindCaptions;
  // Printing keeps the layouts' colours (nothing is whitened); each export starts from empty options.
  d.options.printKeepsColours = true;
  d.options.exportResetsOptions = true;
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> { return runPlan(readFilters(fc)); };
  return d;
}

}  // namespace

const frame::WindowDescriptor& windowDescriptor() {
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace foreignpurchases
