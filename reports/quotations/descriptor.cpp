/*
 * Describes the price offer window to the report frame as tables and callbacks, built once and
 * shared. On load the lists are filled without narrowing and the kept logo path is read; later a
 * tick in a category, type or group refills the lists below it. On a run, plan saves an edited
 * logo path, gathers the ticks and fields into OfferChoices and returns the statement, texts and
 * layout rules of the report. The user's choices stay in the controls, so each step reads them
 * afresh through the controller.
 */
#include "reports/quotations/descriptor.h"

#include "reports/frame/controller.h"
#include "reports/frame/stockfilters.h"
#include "reports/quotations/layout.h"
#include "reports/quotations/offer.h"

#include <QSysInfo>

namespace quotations {
namespace {

using frame::Act;
using frame::KeyRule;
using frame::When;
namespace key = frame::key;

// The tables and the functions below share these names, so a control is spelled in one place. They
// are built during static initialisation, so windowDescriptor() must not be called before that is
// done.
const QString kProducers = QStringLiteral("txtProducator"), kCategories = QStringLiteral("cmbCategorie"),
              kTypes = QStringLiteral("txtTipProdus"), kGroups = QStringLiteral("txtGrupaProdus"),
              kSubgroups = QStringLiteral("txtSubGrupaProdus"), kDiscount = QStringLiteral("txtDisc"),
              kPriceList = QStringLiteral("cmbListaP"), kCurrency = QStringLiteral("cmbValuta"),
              kLogo = QStringLiteral("txtLogo"), kExport = QStringLiteral("ckkExport"), kZeroStock = QStringLiteral("chkStoc");

// Returns the texts of the ticked rows in list order. With nothing ticked the result is empty,
// which the statements take as no condition rather than as no match.
QStringList tickedRows(frame::Controls& c, const QString& list) {
  QStringList rows;
  for (int i = 0; i < c.listCount(list); ++i)
    if (c.ticked(list, i)) rows << c.listItem(list, i);
  return rows;
}

// Works by row position, so the list must keep the order of categoryRows(): ticks on rows 0 and 2
// give kinds 3 and 5.
QList<int> tickedKinds(frame::Controls& c) {
  QList<int> kinds;
  for (int i = 0; i < c.listCount(kCategories); ++i)
    if (c.ticked(kCategories, i)) kinds << kindOfCategory(i);
  return kinds;
}

// A list emptied (its ticks with it) and filled again from column 0 of the statement's rows.
void refill(frame::FrameController& fc, const QString& list, const frame::Statement& st) {
  frame::Controls& c = fc.controls();
  // The rows are asked for before the list is cleared, so a query that throws leaves the old
  // entries and ticks in place. A null recordset leaves the list empty.
  const ado::RecordsetPtr rs = fc.services().openRecordset(st);
  c.clearList(list);
  for (; rs && !rs->EOF_(); rs->MoveNext()) c.addItem(list, rs->fields()[0].Value().toString());
}

// A tick in the category, type or group list narrows the lists below it, which lose their ticks.
void narrowBelow(frame::FrameController& fc, const QString& changed) {
  frame::Controls& c = fc.controls();
  ListFilters f;
  f.kinds = tickedKinds(c);
  // Only ticks of lists that will stay are used as filters. After a category tick the type list is
  // about to be refilled, so its old ticks do not count; after a type tick the kinds and types
  // narrow the groups and subgroups, and the type list keeps its ticks.
  if (changed != kCategories) f.types = tickedRows(c, kTypes);
  if (changed == kGroups) f.groups = tickedRows(c, kGroups);
  if (changed == kCategories) refill(fc, kTypes, typeList(fc.soc(), f));
  if (changed != kGroups) refill(fc, kGroups, groupList(fc.soc(), f));
  // Subgroups are the lowest list, so a tick in any of the three lists above refills them.
  refill(fc, kSubgroups, subgroupList(fc.soc(), f));
}

void load(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  refill(fc, kProducers, producerList(fc.soc()));
  const ListFilters none;
  refill(fc, kGroups, groupList(fc.soc(), none));
  refill(fc, kTypes, typeList(fc.soc(), none));
  refill(fc, kSubgroups, subgroupList(fc.soc(), none));
  c.clearList(kPriceList);
  // The normal price row goes in before the dated lists, so index 0, selected below, is the
  // product's own price.
  c.addItem(kPriceList, normalPriceRow());
  const ado::RecordsetPtr lists = fc.services().openRecordset(priceLists(fc.workingDate()));
  for (; lists && !lists->EOF_(); lists->MoveNext()) c.addItem(kPriceList, lists->fields()[0].Value().toString());
  c.setListIndex(kPriceList, 0);
  c.setNumber(kDiscount, 0);

  // The logo path kept for this company and computer; nothing read leaves the field empty.
  if (fc.value(QStringLiteral("NumeCalculator")).isNull())
    fc.setValue(QStringLiteral("NumeCalculator"), QSysInfo::machineHostName());
  QString path;
  // A database error while reading the path is not passed on: the window still opens, with an
  // empty logo field.
  try {
    const QString computer = computerName(fc);
    if (!computer.isEmpty()) {
      const ado::RecordsetPtr rs = fc.services().openRecordset(logoPathQuery(fc.loadArgs().companyId, computer));
      if (rs && !rs->EOF_()) path = rs->fields()[0].Value().toString();
    }
  } catch (const ado::Error&) {
    path.clear();
  }
  c.setText(kLogo, path);
  // Cleared after setText, so that the path just read does not count as an edit, which plan would
  // write back to the database.
  c.setDataChanged(kLogo, false);
}

// Set as the focus check of the discount field: 99.99 passes, while 100 shows the message and
// returns false.
bool discountWithinLimit(frame::FrameController& fc) {
  if (fc.controls().number(kDiscount) <= 99.99) return true;
  fc.services().message(QStringLiteral("Valoarea maxima a discount-ului este 99.99%"), 64, 0, QStringLiteral("ATENTIE"));
  return false;
}

// Lets Right leave the logo field only when nothing is selected and the caret stands behind the
// last character; until then the key moves within the text.
bool caretAtEnd(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  return c.selLength(kLogo) == 0 && c.selStart(kLogo) >= c.text(kLogo).size();
}
bool caretAtStart(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  return c.selLength(kLogo) == 0 && c.selStart(kLogo) == 0;
}

// Turns the controls into one run of the report. The logo path is saved first, so a failed save
// ends the run by its exception before the offer's statement is built.
std::optional<frame::RunPlan> plan(frame::FrameController& fc) {
  frame::Controls& c = fc.controls();
  const int companyId = fc.loadArgs().companyId;
  if (c.dataChanged(kLogo)) {
    ado::Connection* db = fc.services().connection();
    // The change flag is still set when this or the save throws, so the next run tries to save the
    // path again.
    if (!db) throw ado::Error(ado::err::ConnectionUnusable, QStringLiteral("Fereastra nu are conexiune la baza de date."));
    saveLogoPath(*db, companyId, computerName(fc), c.text(kLogo));
    c.setDataChanged(kLogo, false);  // one edit of the path is written once
  }
  OfferChoices choices;
  choices.producers = tickedRows(c, kProducers);
  choices.kinds = tickedKinds(c);
  choices.types = tickedRows(c, kTypes);
  choices.groups = tickedRows(c, kGroups);
  choices.subgroups = tickedRows(c, kSubgroups);
  choices.discount = c.number(kDiscount);
  choices.priceList = c.text(kPriceList);
  // Row 0 is the list's own currency; an index of -1, no selection, is read the same way.
  choices.listCurrency = c.listIndex(kCurrency) <= 0;
  choices.zeroStock = c.value(kZeroStock) == 1;

  frame::RunPlan p;
  p.statement = offerStatement(choices);
  p.reportObject = QStringLiteral("CROferta");
  // One flag per category row, unticked rows included, because offerTitle reads them by position.
  QList<bool> ticked;
  for (int i = 0; i < c.listCount(kCategories); ++i) ticked << c.ticked(kCategories, i);

  const ado::RecordsetPtr rs = fc.services().openRecordset(companyRecord(companyId));
  if (!rs || rs->EOF_())
    throw ado::Error(ado::err::ProviderError, QStringLiteral("Societatea cu numarul %1 nu exista in AdmVarnel.").arg(companyId));
  // Values are keyed by column name, the names under which companyBlock and addressBlock look them
  // up.
  QVariantMap company;
  for (int i = 0; i < rs->fields().Count(); ++i) company.insert(rs->fields()[i].Name(), rs->fields()[i].Value());
  p.texts = {{QStringLiteral("OfferTitle"), offerTitle(ticked)},
             {QStringLiteral("CompanyBlock"), companyBlock(company)},
             {QStringLiteral("AddressBlock"), addressBlock(company)}};
  p.exportButton = c.value(kExport) == 1;
  p.groupTree = false;
  const QString logo = c.text(kLogo);
  // The path is captured by value, since the rule is applied to the report after plan has
  // returned.
  p.prepare = [logo](report::Report& r) { setOfferRules(r, logo); };
  return p;
}

// The rules of a control go from the particular to the general: in the logo field Right first has
// its rule with caretAtEnd, and the plain Pass rule for Left and Right comes after it. A catch-all
// placed earlier would hide the rules behind it.
QList<KeyRule> keys() {
  QList<KeyRule> k;
  // The check lists: forward and back at their edges, every other key to the list.
  auto list = [&](const QString& l, const QString& next, const QString& previous) {
    k << KeyRule{l, {key::Tab, key::Enter, key::Right}, When::Always, Act::Focus, {next}}
      << KeyRule{l, {key::Down}, When::AtLast, Act::Focus, {next}}
      << KeyRule{l, {key::Left}, When::Always, Act::Focus, {previous}}
      << KeyRule{l, {key::Up}, When::AtFirst, Act::Focus, {previous}};
  };
  list(kCategories, kTypes, QStringLiteral("Raport"));
  k << KeyRule{kCategories, {key::Delete}, When::Always, Act::FirstEntry, {}};
  list(kTypes, kGroups, kCategories);
  list(kGroups, kSubgroups, kTypes);
  list(kSubgroups, kDiscount, kGroups);
  k << KeyRule{kDiscount, {key::Tab, key::Enter}, When::Always, Act::Focus, {kPriceList}}
    << KeyRule{kDiscount, {key::Up}, When::Always, Act::Focus, {kSubgroups}};
  k << frame::stockkeys::list(kPriceList, {kCurrency}, {kDiscount}, false);
  k << frame::stockkeys::list(kCurrency, {kLogo}, {kPriceList}, false);
  k << KeyRule{kLogo, {key::Down, key::Tab, key::Enter}, When::Always, Act::Focus, {QStringLiteral("Raport")}}
    << KeyRule{kLogo, {key::Right}, When::Always, Act::Focus, {QStringLiteral("Raport")}, caretAtEnd}
    << KeyRule{kLogo, {key::Up}, When::Always, Act::Focus, {kCurrency}}
    << KeyRule{kLogo, {key::Left}, When::Always, Act::Focus, {kCurrency}, caretAtStart}
    << KeyRule{kLogo, {key::Left, key::Right}, When::Always, Act::Pass, {}};
  // The button row: Enter and Space press or tick, every other key that moves nowhere is swallowed.
  auto row = [&](const QString& c, const QString& next, const QString& left, bool button) {
    // cmdExit has no next control, so it gets no rule here and its Tab and Right fall to the
    // Consume rule at the end.
    if (!next.isEmpty()) k << KeyRule{c, {key::Tab, key::Right}, When::Always, Act::Focus, {next}};
    k << KeyRule{c, {key::Left}, When::Always, Act::Focus, {left}}
      << KeyRule{c, {key::Up}, When::Always, Act::Focus, {kLogo}}
      << KeyRule{c, {key::Enter, key::Space}, When::Always, button ? Act::Press : Act::Pass, {}}
      << KeyRule{c, {}, When::Always, Act::Consume, {}};
  };
  row(QStringLiteral("Raport"), QStringLiteral("cmbVizual"), kLogo, true);
  row(QStringLiteral("cmbVizual"), kExport, QStringLiteral("Raport"), true);
  row(kExport, kZeroStock, QStringLiteral("cmbVizual"), false);
  row(kZeroStock, QStringLiteral("cmdExit"), kExport, false);
  row(QStringLiteral("cmdExit"), {}, kZeroStock, true);
  return k;
}

frame::WindowDescriptor make() {
  frame::WindowDescriptor d;
  d.designCaption = QStringLiteral("Oferta de produse si servicii");
  // Each callback keeps its own copy of the list's name, because the descriptor that holds it
  // outlives this function.
  auto ticks = [](const QString& list) { return [list](frame::FrameController& fc) { narrowBelow(fc, list); }; };
  //   name, entries, highlight, fill after dates, dependents, on change, on ticks
  d.combos = {
      {kCategories, [](const QString&) { return categoryRows(); }, false, false, {}, {}, ticks(kCategories)},
      {kTypes, {}, false, false, {}, {}, ticks(kTypes)},
      {kGroups, {}, false, false, {}, {}, ticks(kGroups)},
      {kSubgroups, {}, false, false, {}, {}, {}},
      {kProducers, {}, false, false, {}, {}, {}},
      {kPriceList, {}, true, false, {}, {}, {}},
      {kCurrency, [](const QString&) { return currencyRows(); }, true, false, {}, {}, {}},
  };
  d.checks = {{kExport, {}, {}}, {kZeroStock, {}, {}}};
  d.keys = keys();
  d.firstFocus = kCategories;
  d.holdsFocus = {{kDiscount, discountWithinLimit}};
  // Marks the path as edited; plan looks at this mark to decide whether to save it.
  d.textChanges = {{kLogo, [](frame::FrameController& fc) { fc.controls().setDataChanged(kLogo, true); }}};
  d.onLoad = load;
  d.plan = plan;
  d.options.withoutDepots = true;
  d.options.escPasses = {kProducers};
  d.options.backToFiltersFocus = kGroups;
  return d;
}

}  // namespace

// Gives an empty string when the value is not set; load then skips the query and saveLogoPath
// refuses to write.
QString computerName(frame::FrameController& fc) { return fc.value(QStringLiteral("NumeCalculator")).toString(); }

const frame::WindowDescriptor& windowDescriptor() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const frame::WindowDescriptor d = make();
  return d;
}

}  // namespace quotations
