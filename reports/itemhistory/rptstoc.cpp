/*
 * Describes the card window in two tables, one for behaviour and one for geometry, and builds the
 * window from them. A run reads the filters through the frame controller, turns them into a plan
 * and adds the export choice. A click in the viewer goes the other way: the clicked fields give a
 * kind and a number, which the window keeps and passes to the reprint with its own connection,
 * company and folder.
 */
#include "reports/itemhistory/rptstoc.h"

#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"
#include "reports/frame/stocklayout.h"
#include "reports/frame/readers.h"
#include "reports/itemhistory/card.h"
#include "platform/report/document.h"
#include "platform/report/viewer.h"

namespace itemhistory {
namespace {

using frame::Act;
using frame::ControlKind;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;
namespace stockkeys = frame::stockkeys;

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Rapoarte Produse");
  d.lookups = frame::stockLookupFields({{QStringLiteral("LaData")}, {QStringLiteral("cmbCategorie"), QStringLiteral("LaData")}, false});
  d.combos = {{QStringLiteral("cmbCategorie"), [](const QString&) { return frame::stockKindEntries(); }, true, false,
               {QStringLiteral("txtTipProdus"), QStringLiteral("txtGrupaProdus"), QStringLiteral("txtSubGrupaProdus"),
                QStringLiteral("txtCodProdus")},
               {}}};
  d.checks = {{QStringLiteral("ckkExport"), {}, {}}};
  d.keys << KeyRule{QStringLiteral("DeLaData"), {key::Tab, key::Enter}, When::Always, Act::Focus,
                    {QStringLiteral("LaData"), QStringLiteral("txtGrupaProdus")}}
         << KeyRule{QStringLiteral("LaData"), {key::Tab, key::Enter}, When::Always, Act::Focus, {QStringLiteral("txtProducator")}};
  d.keys << stockkeys::list(QStringLiteral("cmbCategorie"), {QStringLiteral("txtTipProdus")}, {QStringLiteral("txtProducator")}, true)
         << stockkeys::depots({QStringLiteral("txtCodProdus")})
         << stockkeys::buttonRow({frame::ctl::Exit}, {QStringLiteral("ckkExport")});
  d.editedCheck = frame::stockEditedCheck();
  d.staleChoices = {{QStringLiteral("txtCodProdus"), QStringLiteral("ChosenProductCode")},
                    {QStringLiteral("txtProducator"), QStringLiteral("ChosenProducerCode")}};
  d.dates = {{QStringLiteral("DeLaData"), QStringLiteral("LaData"), true}};
  d.kindCaptions = {{QString(), QStringLiteral("Rapoarte Stocuri - Cartela de Produs"), {}}};
  d.firstFocus = QStringLiteral("DeLaData");
  d.options.custodyDepots = true;
  // The card's export starts from empty options every time.
  d.options.exportResetsOptions = true;
  d.options.backToFiltersFocus = QStringLiteral("txtGrupaProdus");
  // The filters are read inside the lambda, so each plan takes the controls as they stand when it
  // is asked for, not as they stood when the descriptor was built.
  d.plan = [](frame::FrameController& fc) -> std::optional<frame::RunPlan> {
    frame::RunPlan plan = cardPlan(readCard(fc), fc.soc());
    plan.exportButton = fc.controls().value(QStringLiteral("ckkExport")) == 1;
    return plan;
  };
  return d;
}

frame::WindowLayout makeLayout() {
  frame::StockWindowPlaces p;
  p.fields = {{ControlKind::DatePicker, "DeLaData", "De La Data :", 1260, 510, 1560, 330, 195},
              {ControlKind::DatePicker, "LaData", "La Data :", 3900, 525, 1560, 330, 3030},
              {ControlKind::TextBox, "txtProducator", "Producator", 2160, 1200, 3615, 360},
              {ControlKind::TextBox, "txtSubGrupaProdus", "Subgrupa de Produse:", 7920, 1200, 3105, 360, 5880},
              {ControlKind::Combo, "cmbCategorie", "Categorie de Produse:", 2160, 1920, 3615, 360},
              {ControlKind::TextBox, "txtCodProdus", "Denumire  Produs:", 7920, 1920, 3105, 360, 5880},
              {ControlKind::TextBox, "txtTipProdus", "Tip de Produse:", 2160, 2640, 3615, 360},
              {ControlKind::CheckList, "cmbDepozit", "Cod Depozit:     (implicit toate)", 7920, 2520, 3105, 1200, 5880},
              {ControlKind::TextBox, "txtGrupaProdus", "Grupa de Produse:", 2160, 3360, 3585, 360}};
  frame::WindowLayout l = frame::stockWindowLayout(p);
  // The ":/" prefix points into Qt's resource system, so the report files are not looked for on
  // disk.
  l.reports = QStringLiteral(":/itemhistory/reports/");
  return l;
}

}  // namespace

RptStoc::RptStoc(QWidget* parent) : frame::StockWindow(windowDescriptor(), windowLayout(), parent) {
  if (report::Viewer* v = viewer()) {
    // The disconnect must stay before the connect: it removes all this window's connections to the
    // signal, and would take the handler below with them. Without it, a handler already set for
    // this window would answer the same click too.
    disconnect(v, &report::Viewer::FieldClicked, this, nullptr);
    connect(v, &report::Viewer::FieldClicked, this,
            [this](double, double, const report::ClickInfo& info, bool&) { OpenClickedDocument(info); });
  }
}

bool clickedDocument(const report::ClickInfo& info, int& kind, QString& number) {
  const report::ClickedField* ec = nullptr;
  const report::ClickedField* doc = nullptr;
  // Names are compared without regard to case and the order of the fields does not matter; if a
  // name came twice, the later field would win.
  for (const report::ClickedField& f : info.fields) {
    if (f.name.compare(QLatin1String("EC"), Qt::CaseInsensitive) == 0) ec = &f;
    else if (f.name.compare(QLatin1String("NumarDocument"), Qt::CaseInsensitive) == 0) doc = &f;
  }
  // Both fields are needed: with one of them missing the result is false, and kind and number keep
  // what the caller had in them.
  if (!ec || !doc) return false;
  // The typed value goes before the printed text: value 64 with an empty text gives 64, and so
  // does a missing value with the text "64". A text that is not a whole number gives 0.
  kind = (ec->value.isValid() ? ec->value : QVariant(ec->text)).toInt();
  number = doc->value.isValid() ? doc->value.toString() : doc->text;
  return true;
}

void RptStoc::OpenClickedDocument(const report::ClickInfo& info) {
  try {
    // A click that hit no field changes nothing, so the document kept from the last line stays.
    if (info.fields.isEmpty()) return;
    int kind = 0;
    QString number;
    if (!clickedDocument(info, kind, number)) {
      ShowFieldValue(info);
      return;
    }
    // Kept before the reprint is tried, so both hold the clicked line even when its document
    // cannot be shown. The opening line is kept too, with kind 0.
    ClickedDocument = number;
    ClickedKind = kind;
    frame::ReprintContext ctx;
    ctx.connection = Priza;
    ctx.soc = controller().soc();
    ctx.idSoc = controller().value(QStringLiteral("IdSoc")).toInt();
    ctx.appPath = controller().value(QStringLiteral("Cale")).toString();
    ctx.dataProgram = controller().workingDate();
    // Unlike winId, internalWinId does not create a native window; the handle is 0 while the
    // widget has none.
    ctx.windowHandle = static_cast<qint32>(internalWinId());
    ctx.caption = Caption();
    frame::reprint(ctx, kind, number);
  } catch (...) {
    // The card stays as it was; the readers tell the user what failed.
  }
}

const frame::WindowDescriptor& windowDescriptor() {
  // Built at the first call and kept until the program ends, so the reference stays valid for any
  // window made from it.
  static const frame::WindowDescriptor d = make();
  return d;
}

const frame::WindowLayout& windowLayout() {
  static const frame::WindowLayout l = makeLayout();
  return l;
}

}  // namespace itemhistory
