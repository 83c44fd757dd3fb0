/*
 * Turns a report and its rows into pages of positioned items. The rows are first sorted and cut
 * into group instances, then a flat plan lists the sections to print, and each step of the plan
 * forms a band and delivers it to the page code. Bands carry items relative to their own corner
 * until they are put on a page, so they can wait, move together or be taken back. Subreports run
 * through the same steps with their own bindings and order, but share the page state. Page totals
 * and the pages of late group entries are filled in at the end.
 */
#include "platform/report/layout.h"

#include "platform/report/error.h"
#include "platform/report/number.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <numeric>
#include <utility>

namespace report {

namespace {

bool isNumber(const QVariant& v) { return isNumberValue(v); }

// Tells whole types from floating ones by the variant's type, not its value: a double 5.0 is not
// whole here. It means something only for a value already known to be a number.
bool isWhole(const QVariant& v) {
  const int t = v.typeId();
  return t != QMetaType::Double && t != QMetaType::Float;
}

// Order of values for sorting groups, min and max: nulls first, numbers and dates by value, texts
// without regard to case.
int compareValues(const QVariant& a, const QVariant& b) {
  const bool na = a.isNull(), nb = b.isNull();
  // Two nulls compare equal, so a stable sort leaves rows without a value in their data order.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (isNumber(a) && isNumber(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (isDateValue(a) && isDateValue(b)) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// The identity of a value for grouping in hashes: texts that differ only in case share a key, and
// a null gets a control character so that it does not fall together with an empty text.
QString valueKey(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("\x01");
  return v.toString().toLower();
}

// Text is measured at this resolution and converted back to millimetres, at 1200 / 25.4, about
// 47.2 pixels per mm, so that rounding to whole pixels hardly shows in the result.
constexpr double kMeasureDpi = 1200;

// Chart colours by position; the index is taken modulo 10, so the eleventh value has the colour of
// the first.
const QRgb kPalette[] = {0xff4e79a7, 0xfff28e2b, 0xffe15759, 0xff76b7b2, 0xff59a14f,
                         0xffedc948, 0xffb07aa1, 0xffff9da7, 0xff9c755f, 0xffbab0ac};

}  // namespace

// A column found in one of the run's tables. A column of -1 means that it was not found, and the
// value code then gives a null instead of reading.
struct ColRef {
  int table = -1;
  int column = -1;
};

// One report (the main one or a subreport) bound to its data.
struct Run {
  Report* rep = nullptr;
  const Definition* def = nullptr;
  QVector<RowSourcePtr> tables;
  // The table whose rows drive the report; null when the definition's detail table lies beyond the
  // tables given, and the report then has no rows.
  const RowSource* detail = nullptr;
  QVector<QVector<ColRef>> binding;  // [section][object]
  QVector<int> active;               // group levels still in the report (0-based definition levels)
  QVector<int> activeOf;             // definition level -> active index, -1 when removed
  QVector<ColRef> groupCols;         // per active level
  QVector<QVector<int>> fonts;       // [section][object]: font index of the report's own state
  QVector<FormatHook> hooks;         // [section]: its format hook, empty when it has none
  QHash<QString, ColRef> columns;    // "<table>:<lower-case name>" -> column
  // The names as code writes them (any case), per table + 1 (0: any table): a hook asks for the same
  // few columns and fields on every line, and finds them without a lower-case copy of the name.
  QVector<QHash<QString, ColRef>> columnsAsWritten;
  QHash<QString, QPair<int, int>> fieldsAsWritten;  // name -> (section, object)
  // What the instance of a hooked section is laid out from: its settings, and the objects the hook
  // asked for (copied into slots kept from one line to the next). One per section being formed: a
  // page header formed while a line is placed has its own.
  struct HookScratch {
    SectionState section;
    QVector<ObjectState> copies;
    QVector<bool> copied;
  };
  // A deque, because a section formed while another one's hook instance is in use may add an entry
  // at the end, and the outer section keeps a reference into its own entry that must stay valid.
  std::deque<HookScratch> scratch;
  // How many entries are taken at the moment; it works as a stack pointer, raised when a hooked
  // section starts and lowered when it is left.
  int scratchInUse = 0;
  // Kept per subreport object, so that its columns are bound once and not for each main row.
  QHash<const ObjectDef*, std::shared_ptr<Run>> subRuns;
  // For a linked subreport, the joined key of its link columns and the child rows that carry it.
  QHash<const ObjectDef*, QHash<QString, QVector<long>>> links;
  QHash<QString, QVariant> summaries;
  QHash<const ObjectDef*, int> summedDecimals;  // summaries: the decimals their values are added with
  struct Running {
    // `begin` is -2 at first, which no instance starts at, so the first use resets the entry.
    // `last` is the last position already added.
    long begin = -2, last = -1;
    double sum = 0;
    long count = 0;
    QVariant best;
  };
  QHash<const ObjectDef*, Running> running;
};

// The rows of one run in print order, with where each group instance starts and ends.
struct Order {
  QVector<long> rows;
  // With two levels, 0 means that the outer group changes, 1 that only the inner one does, and 2
  // that the row continues both.
  QVector<int> change;               // first active level whose value changes at the position
  // Filled only at positions where an instance of that level starts; the other entries stay 0 and
  // carry no meaning.
  QVector<QVector<long>> ends;       // [level][pos]: end of the instance that starts at pos
  // Set when the plan reaches a group's start and read by the totals, so it must be up to date
  // before a header of that group is formed.
  QVector<QPair<long, long>> current;  // the instance being printed, per level
  long size() const { return long(rows.size()); }
};

// One step of the plan. A section step uses `section` and `pos`, a group start uses `level`,
// `begin` and `end`, and the block steps mark where a group kept on one page opens and closes.
struct Emission {
  enum Type : quint8 { Section, GroupStart, BlockStart, BlockEnd };
  Type type = Section;
  int section = -1;
  int level = -1;
  long pos = -1;
  long begin = 0, end = 0;
};

// A formed section instance that has no place yet. Its items are relative to the band's top left
// corner, and put moves them to page coordinates.
struct PendingBand {
  const SectionDef* sec = nullptr;
  long row = -1;
  double x = 0;
  double height = 0;
  QVector<Item> items;
  bool keepWithNext = false, newPageBefore = false, newPageAfter = false, reportHeader = false;
  bool keepWithPrevious = false;
  bool noPageHeader = false;  // from this band's page on, no page header
  // A cross-tab's row: its column heading, put again at the top of a page the rows continue on.
  std::shared_ptr<const PendingBand> heading;
};

}  // namespace report

Q_DECLARE_TYPEINFO(report::Emission, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(report::PendingBand, Q_RELOCATABLE_TYPE);

namespace report {

struct Layout::Impl {
  explicit Impl(Report& r) : rep(r) {}

  Report& rep;
  std::shared_ptr<Document> doc = std::make_shared<Document>();
  std::shared_ptr<Run> main;
  Order order;
  QVector<Emission> plan;
  // The next step of `plan` to carry out; layout can stop after one step and go on from here
  // later.
  long next = 0;
  bool done = false;
  QImage measure{1, 1, QImage::Format_Mono};
  QDateTime printed = QDateTime::currentDateTime();

  // Pages
  QSizeF pageSize;
  QMarginsF margins;
  // The designed heights of the unsuppressed page headers and footers, used to judge what fits on
  // a page.
  double contentWidth = 0, footerHeight = 0, headerHeight = 0;
  QVector<int> pageHeaders, pageFooters;
  int page = -1;
  double y = 0;
  // Page headers wait in `headerPending` for the first band of the page, because that band may be
  // a report header or may turn them off. `breakPending` likewise puts off a page break after a
  // band until another band comes, so that no empty page follows the last one.
  bool hasContent = false, headerPending = false, breakPending = false, pageHeadersOff = false;
  // The position of the main section being laid out. Page headers and footers take their row from
  // it.
  long mainPos = -1;
  int blockDepth = 0;
  // `block` collects the bands of a group kept together, `keep` the headers that wait for the band
  // after them. When both hold bands, those in `keep` were delivered earlier.
  QVector<PendingBand> block, keep;
  // The bands of the current page below its headers, as placed: each may yet go on to the next page with a
  // total kept with it.
  struct Placed {
    int band = -1;
    double top = 0;
    bool keepWithNext = false, keepWithPrevious = false;
    QVector<int> groups;  // the group entries that start on the page with it
  };
  QVector<Placed> placed;
  // Group entries already made whose page is unknown until the next band is put.
  QVector<int> pendingGroups;
  QVector<int> lastGroupAt;          // last group-tree entry per level

  std::shared_ptr<Run> makeRun(Report& r);
  ColRef column(Run& run, const QString& name, int table) const;
  ColRef requireColumn(Run& run, const QString& name, const QString& what) const;
  Order makeOrder(Run& run, QVector<long> rows) const;
  QVector<Emission> makePlan(Run& run, const Order& ord, bool nested) const;

  long rowAt(const Order& ord, long pos) const { return pos >= 0 && pos < ord.size() ? ord.rows[pos] : -1; }
  QVariant cell(Run& run, const Order& ord, long pos, ColRef c) const;
  QVariant columnValue(Run& run, const Order& ord, long pos, const QString& name);
  QVariant objectValue(Run& run, Order& ord, long pos, int si, int oi, const ObjectState& os);
  QVariant fieldByName(Run& run, Order& ord, long pos, const QString& name);
  int scopeLevel(Run& run, int si, const ObjectDef& od) const;
  QVariant summary(Run& run, Order& ord, long pos, int si, const ObjectDef& od);
  QVariant aggregate(Run& run, const Order& ord, ColRef c, SummaryOp op, long b, long e, int decimals = -1) const;
  int summedDecimals(Run& run, const ObjectDef& od) const;

  QString format(const QVariant& v, const ObjectState& os) const;
  // A printed text as the report shows it (Report::setShownText).
  QString shown(const QString& s) const { return rep.shownText() ? rep.shownText()(s) : s; }
  QString special(const QString& tpl) const;
  void grow(Item& it, const ObjectState& os);
  void style(Item& it, const ObjectState& os, Run& run, int si, int oi, bool own);

  using Sink = std::function<void(PendingBand&&)>;
  void process(Run& run, Order& ord, const Emission& e, double x, bool nested);
  void formSection(Run& run, Order& ord, int si, long pos, double x, bool nested, const Sink& sink);
  void chart(Run& run, Order& ord, int si, const ObjectState& os, QVector<Item>& out);
  void crosstab(Run& run, Order& ord, int si, const ObjectState& os, double x, const Sink& sink);
  void subreport(Run& run, Order& ord, long pos, const ObjectState& os, double x);

  void deliver(PendingBand&& b);
  void startPage();
  void ensureHeader(bool reportHeaderBand);
  void finishPage();
  void place(PendingBand&& b);
  void placeBlock(QVector<PendingBand>&& bands);
  // The bands that go to the next page with `b`, which does not fit under them, taken off the current page in
  // print order; none when `b` is not kept with them or they would leave the page empty.
  QVector<PendingBand> takeKeptBefore(const PendingBand& b);
  // The group entries put assigns to the page are returned.
  QVector<int> put(PendingBand&& b);
  // The lowest edge a band may reach: on a page of 297 mm with a bottom margin of 10 and footers
  // of 8 mm it is 279.
  double limit() const { return pageSize.height() - margins.bottom() - footerHeight; }
  void finish();
  void addGroupEntry(Run& run, const Order& ord, int level, long pos);
};

// ------------------------------------------------------------------ binding

ColRef Layout::Impl::column(Run& run, const QString& name, int table) const {
  // Slot 0 stands for table -1 (any table), so a table index t uses slot t + 1.
  if (run.columnsAsWritten.size() <= table + 1) run.columnsAsWritten.resize(table + 2);
  QHash<QString, ColRef>& asWritten = run.columnsAsWritten[table + 1];
  const auto known = asWritten.constFind(name);
  if (known != asWritten.constEnd()) return *known;
  // The second lookup ignores case: a name spelled another way finds the earlier answer here and
  // is then remembered under its new spelling too.
  const QString key = QString::number(table) + QLatin1Char(':') + name.toLower();
  auto it = run.columns.constFind(key);
  if (it != run.columns.constEnd()) {
    asWritten.insert(name, *it);
    return *it;
  }
  ColRef c;
  auto tryTable = [&](int t) {
    if (c.column >= 0 || t < 0 || t >= run.tables.size() || !run.tables[t]) return;
    const int i = run.tables[t]->indexOf(name);
    if (i >= 0) c = ColRef{t, i};
  };
  if (table >= 0) {
    tryTable(table);
  } else {
    // The detail table is asked first, so it wins when several tables have a column of this name;
    // after that the first table in order wins.
    tryTable(run.def->detailTable);
    for (int t = 0; t < run.tables.size(); ++t) tryTable(t);
  }
  // A failed search is remembered as well, as an unfound column, so that a missing name is not
  // searched for again on each line.
  run.columns.insert(key, c);
  asWritten.insert(name, c);
  return c;
}

// For columns that cut or link the data, where a null in place of a missing column would give a
// wrong table; `what` names the object in the message.
ColRef Layout::Impl::requireColumn(Run& run, const QString& name, const QString& what) const {
  const ColRef c = column(run, name, -1);
  if (c.column < 0)
    throw Error(err::MissingColumn,
                QStringLiteral("%1: coloana \"%2\" nu exista in datele raportului").arg(what, name));
  return c;
}

// Binds a report to its tables, in an order that matters: the tables first, then the groups,
// because a section's binding asks which group levels are still active. Missing columns are
// reported here, before anything is laid out.
std::shared_ptr<Run> Layout::Impl::makeRun(Report& r) {
  auto run = std::make_shared<Run>();
  run->rep = &r;
  run->def = &r.definition();
  for (const auto& slot : r.tables_) run->tables.append(slot.rows);
  run->detail = run->def->detailTable < run->tables.size() ? run->tables[run->def->detailTable].get() : nullptr;

  const auto& groups = run->def->groups;
  run->activeOf.fill(-1, groups.size());
  for (int g = 0; g < groups.size(); ++g) {
    if (r.groupRemoved_.value(g)) continue;
    // Removing a level closes the gap: with the second of three groups removed, activeOf becomes
    // 0, -1, 1 and active becomes 0, 2.
    run->activeOf[g] = int(run->active.size());
    run->active.append(g);
    ColRef c;
    // An index given in the definition wins over the name, and it is checked against the detail
    // table's column count.
    if (groups[g].columnIndex >= 0) {
      if (run->detail && groups[g].columnIndex < run->detail->columnCount())
        c = ColRef{run->def->detailTable, groups[g].columnIndex};
    } else {
      c = column(*run, groups[g].column, run->def->detailTable);
    }
    if (c.column < 0)
      throw Error(err::MissingColumn, QStringLiteral("Grupul %1: coloana \"%2\" nu exista in datele raportului")
                                          .arg(g + 1)
                                          .arg(groups[g].columnIndex >= 0 ? QString::number(groups[g].columnIndex + 1)
                                                                          : groups[g].column));
    // Appended in step with `active`, so one index serves both.
    run->groupCols.append(c);
  }

  run->binding.resize(r.sections_.size());
  run->fonts.resize(r.sections_.size());
  run->hooks.resize(r.sections_.size());
  for (int s = 0; s < r.sections_.size(); ++s) {
    const SectionState& ss = r.sections_[s];
    // The section's group is 1-based. A header or footer whose level was removed is not printed,
    // so its fields may name columns that the data lacks.
    const bool removed = (ss.def->kind == SectionKind::GroupHeader || ss.def->kind == SectionKind::GroupFooter) &&
                         run->activeOf.value(ss.def->group - 1, -1) < 0;
    const auto hook = r.hooks_.constFind(ss.def->name.toLower());
    if (hook != r.hooks_.constEnd()) run->hooks[s] = *hook;
    run->binding[s].resize(ss.objects.size());
    run->fonts[s].resize(ss.objects.size());
    for (int o = 0; o < ss.objects.size(); ++o) {
      const ObjectState& os = ss.objects[o];
      const ObjectDef& od = *os.def;
      // Fonts are registered once per run; style then takes the index from here for an unchanged
      // object.
      run->fonts[s][o] = doc->fontIndex(os.font);
      if (od.kind != ObjectKind::Field) continue;
      if (od.source == FieldSource::Column) {
        ColRef c;
        if (od.columnIndex >= 0) {
          const int t = od.table >= 0 ? od.table : run->def->detailTable;
          if (t < run->tables.size() && run->tables[t] && od.columnIndex < run->tables[t]->columnCount())
            c = ColRef{t, od.columnIndex};
        } else {
          c = column(*run, od.column, od.table);
        }
        run->binding[s][o] = c;
        // A missing column is an error only when the field would be read and shown: a suppressed
        // section or field, a removed group or a value set by code lets it pass, and the unfound
        // binding then yields null.
        const bool needed = !ss.suppress && !os.suppress && !os.valueSet && !removed;
        if (c.column < 0 && needed)
          throw Error(err::MissingColumn,
                      QStringLiteral("Campul \"%1\": coloana \"%2\" nu exista in datele raportului")
                          .arg(od.name, od.columnIndex >= 0 ? QString::number(od.columnIndex + 1) : od.column));
      } else if (od.source == FieldSource::Summary && !od.column.isEmpty()) {
        const ColRef c = column(*run, od.column, run->def->detailTable);
        if (c.column < 0 && !ss.suppress && !os.suppress && !removed)
          throw Error(err::MissingColumn, QStringLiteral("Totalul \"%1\": coloana \"%2\" nu exista in datele raportului")
                                              .arg(od.name, od.column));
        run->binding[s][o] = c;
      }
    }
  }
  return run;
}

// Puts the rows in print order and marks the group breaks. Both the plan and the totals work on
// positions in this order, not on row numbers of the data.
Order Layout::Impl::makeOrder(Run& run, QVector<long> rows) const {
  Order o;
  const int G = int(run.active.size());
  const RowSource* src = run.detail;
  auto key = [&](long row, int lvl) { return src->value(row, run.groupCols[lvl].column); };

  bool sorted = false;
  // When no active level asks for a sort, the rows keep the order of the data, and equal values
  // that do not follow each other form separate groups.
  for (int g : run.active) sorted = sorted || run.def->groups[g].sort != GroupDef::None;
  if (sorted && src) {
    // Levels without a sort keep their groups in the order they first appear.
    QVector<QHash<QString, int>> firstSeen(G);
    // Each value gets a rank by first appearance: for B, A, B the ranks are B = 0 and A = 1, so
    // both B rows come first.
    for (int l = 0; l < G; ++l) {
      if (run.def->groups[run.active[l]].sort != GroupDef::None) continue;
      for (long r : rows) {
        const QString k = valueKey(key(r, l));
        if (!firstSeen[l].contains(k)) firstSeen[l].insert(k, int(firstSeen[l].size()));
      }
    }
    std::stable_sort(rows.begin(), rows.end(), [&](long a, long b) {
      for (int l = 0; l < G; ++l) {
        const auto sort = run.def->groups[run.active[l]].sort;
        int c;
        if (sort == GroupDef::None) {
          const int ra = firstSeen[l].value(valueKey(key(a, l))), rb = firstSeen[l].value(valueKey(key(b, l)));
          c = ra < rb ? -1 : (ra > rb ? 1 : 0);
        } else {
          c = compareValues(key(a, l), key(b, l));
          // The whole comparison is turned round, so in a descending group the nulls come last.
          if (sort == GroupDef::Descending) c = -c;
        }
        if (c) return c < 0;
      }
      // Rows equal on all levels are left to the stable sort, which keeps their data order.
      return false;
    });
  }
  o.rows = std::move(rows);
  const long n = o.size();
  o.change.resize(n);
  o.current.fill({0, 0}, G);
  o.ends.resize(G);
  if (G == 0 || !src) {
    o.change.fill(G);
    // Without groups the one instance is the whole report, and the first position still counts as
    // a start.
    if (n) o.change[0] = 0;
    return o;
  }
  QVector<QVariant> prev(G);
  for (long p = 0; p < n; ++p) {
    int c = G;
    for (int l = 0; l < G; ++l) {
      QVariant v = key(o.rows[p], l);
      // The outermost level that differs decides. The previous values are replaced on all levels
      // even after a difference is found, or the next row would be compared with a stale one.
      if (c == G && (p == 0 || !(v == prev[l]))) c = l;
      prev[l] = std::move(v);
    }
    o.change[p] = p == 0 ? 0 : c;
  }
  for (int l = 0; l < G; ++l) {
    o.ends[l].resize(n);
    // Walks backwards, so the start of the following instance is known. For changes 0, 2, 1, 0 on
    // two levels, the inner level gets end 4 at position 3, end 3 at 2 and end 2 at 0; the outer
    // one gets 4 at 3 and 3 at 0.
    long nextStart = n;
    for (long p = n - 1; p >= 0; --p) {
      if (o.change[p] <= l) {
        o.ends[l][p] = nextStart;
        nextStart = p;
      }
    }
  }
  return o;
}

// Lists what to print as a flat sequence, which lets layout stop between steps. It only sorts
// sections into roles and follows the group breaks; hooks, suppression and values are dealt with
// when a step is carried out.
QVector<Emission> Layout::Impl::makePlan(Run& run, const Order& ord, bool nested) const {
  const int G = int(run.active.size());
  QVector<int> rh, det, rf;
  QVector<QVector<int>> gh(G), gf(G);
  const auto& secs = std::as_const(run.rep->sections_);
  for (int s = 0; s < secs.size(); ++s) {
    const SectionDef& sd = *secs[s].def;
    switch (sd.kind) {
    case SectionKind::ReportHeader: rh.append(s); break;
    case SectionKind::Details: det.append(s); break;
    case SectionKind::ReportFooter: rf.append(s); break;
    case SectionKind::GroupHeader:
    case SectionKind::GroupFooter: {
      const int l = run.activeOf.value(sd.group - 1, -1);
      // Sections of a removed level are left out of the plan altogether.
      if (l >= 0) (sd.kind == SectionKind::GroupHeader ? gh : gf)[l].append(s);
      break;
    }
    // Page headers and footers have no place in the plan; the page code forms them when a page
    // opens or closes.
    default: break;
    }
  }
  QVector<Emission> plan;
  const long n = ord.size();
  // An estimate to save regrowing: for 1000 rows and one details section, room for 2016 steps.
  plan.reserve(n * (det.size() + 1) + 16);
  auto section = [&](int s, long pos) {
    Emission e;
    e.section = s;
    e.pos = pos;
    plan.append(e);
  };
  auto marker = [&](Emission::Type t, int level, long b, long e) {
    Emission m;
    m.type = t;
    m.level = level;
    m.begin = b;
    m.end = e;
    m.pos = b;
    plan.append(m);
  };
  // Subreports open no blocks of their own; their bands join whatever block the main report has
  // open.
  auto keepTogether = [&](int l) { return !nested && run.def->groups[run.active[l]].keepTogether; };
  // With no rows the position is -1, so the report header is still printed, with nulls for the
  // detail columns.
  for (int s : rh) section(s, n ? 0 : -1);
  for (long p = 0; p < n; ++p) {
    const int L = ord.change[p];
    if (p > 0)
      for (int l = G - 1; l >= L; --l) {
        // Footers close from the innermost level outwards at the last row of the group that ends.
        // They stand before the new group's start step, so `current` still describes the finished
        // group when their totals are computed.
        for (int s : gf[l]) section(s, p - 1);
        if (keepTogether(l)) marker(Emission::BlockEnd, l, 0, 0);
      }
    for (int l = L; l < G; ++l) {
      if (keepTogether(l)) marker(Emission::BlockStart, l, 0, 0);
      // After the block opens, so that the headers fall into it, and before the headers, whose
      // totals need the new instance's range.
      marker(Emission::GroupStart, l, p, ord.ends[l][p]);
      for (int s : gh[l]) section(s, p);
    }
    for (int s : det) section(s, p);
  }
  // The last instance of each level has no following row to close it.
  if (n > 0)
    for (int l = G - 1; l >= 0; --l) {
      for (int s : gf[l]) section(s, n - 1);
      if (keepTogether(l)) marker(Emission::BlockEnd, l, 0, 0);
    }
  for (int s : rf) section(s, n ? n - 1 : -1);
  return plan;
}

// ------------------------------------------------------------------ values

QVariant Layout::Impl::cell(Run& run, const Order& ord, long pos, ColRef c) const {
  if (c.column < 0) return {};
  const RowSource* t = run.tables.value(c.table).get();
  if (!t) return {};
  if (c.table == run.def->detailTable) {
    const long row = rowAt(ord, pos);
    return row >= 0 ? t->value(row, c.column) : QVariant();
  }
  return t->rowCount() > 0 ? t->value(0, c.column) : QVariant();
}

QVariant Layout::Impl::columnValue(Run& run, const Order& ord, long pos, const QString& name) {
  return cell(run, ord, pos, column(run, name, -1));
}

// A value set by code goes before the bound column or the summary. A formula field has no other
// source than that stored value.
QVariant Layout::Impl::objectValue(Run& run, Order& ord, long pos, int si, int oi, const ObjectState& os) {
  const ObjectDef& od = *os.def;
  if (os.valueSet || od.source == FieldSource::Formula) return os.value;
  switch (od.source) {
  case FieldSource::Column: return cell(run, ord, pos, run.binding[si][oi]);
  case FieldSource::Summary: return summary(run, ord, pos, si, od);
  default: return {};
  }
}

// Lets a hook ask for another object's value by name. It reads the report's own state, not the
// copies a hook may have changed. A text object gives its text, other objects without a value give
// null, and an unknown name is an error.
QVariant Layout::Impl::fieldByName(Run& run, Order& ord, long pos, const QString& name) {
  auto it = run.fieldsAsWritten.constFind(name);
  if (it == run.fieldsAsWritten.constEnd()) {
    const auto found = run.rep->objects_.constFind(name.toLower());
    if (found == run.rep->objects_.constEnd())
      throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are obiectul \"%1\"").arg(name));
    it = run.fieldsAsWritten.insert(name, *found);
  }
  const ObjectState& os = std::as_const(run.rep->sections_)[it->first].objects[it->second];
  if (os.def->kind == ObjectKind::Text) return os.text;
  if (os.def->kind != ObjectKind::Field) return {};
  return objectValue(run, ord, pos, it->first, it->second, os);
}

// Finds the group whose rows a summary covers: its explicit scope, else the group of the header or
// footer it stands in, else the whole report. Scopes are 1-based with 0 for the report; the result
// is a 0-based active level.
int Layout::Impl::scopeLevel(Run& run, int si, const ObjectDef& od) const {
  const SectionDef& sd = *run.rep->sections_[si].def;
  int level = od.scope >= 0 ? od.scope
              : (sd.kind == SectionKind::GroupHeader || sd.kind == SectionKind::GroupFooter) ? sd.group
                                                                                             : 0;
  // A removed level hands its totals to the level around it.
  for (int l = level - 1; l >= 0; --l)
    if (run.activeOf.value(l, -1) >= 0) return run.activeOf[l];
  // Stands for the whole report.
  return -1;
}

// A total equals the sum of the amounts printed above it: the values are added as they are shown,
// with the decimals of the detail field that prints the column (else the summary's own).
int Layout::Impl::summedDecimals(Run& run, const ObjectDef& od) const {
  // The other operations return a value as found or a count, so no rounding applies to them.
  if (od.op != SummaryOp::Sum && od.op != SummaryOp::Average) return -1;
  const auto known = run.summedDecimals.constFind(&od);
  if (known != run.summedDecimals.constEnd()) return *known;
  // The first shown detail field that prints the column with set decimals decides, even when
  // another one prints it with more.
  int decimals = -1;
  for (const SectionState& ss : std::as_const(run.rep->sections_)) {
    if (ss.def->kind != SectionKind::Details || ss.suppress) continue;
    for (const ObjectState& os : ss.objects)
      if (decimals < 0 && !os.suppress && os.def->kind == ObjectKind::Field && os.def->source == FieldSource::Column &&
          os.def->column.compare(od.column, Qt::CaseInsensitive) == 0 && os.decimals >= 0)
        decimals = os.decimals;
  }
  if (decimals < 0) {
    const auto own = run.rep->objects_.constFind(od.name.toLower());
    if (own != run.rep->objects_.constEnd()) decimals = std::as_const(run.rep->sections_)[own->first].objects[own->second].decimals;
  }
  // Remembered for the whole run, also when nothing was found, so a change of decimals during
  // layout does not alter totals already begun.
  run.summedDecimals.insert(&od, decimals);
  return decimals;
}

// Covers the positions from `b` up to but not including `e`.
QVariant Layout::Impl::aggregate(Run& run, const Order& ord, ColRef c, SummaryOp op, long b, long e, int decimals) const {
  const RowSource* src = run.detail;
  if (c.column < 0 || !src) {
    // Without a column a count counts rows; the sum of nothing is 0, and the remaining operations
    // have no value.
    if (op == SummaryOp::Count) return double(e - b);
    return op == SummaryOp::Sum ? QVariant(0.0) : QVariant();
  }
  double sum = 0;
  long count = 0;
  QVariant best;
  for (long p = b; p < e; ++p) {
    const QVariant v = src->value(ord.rows[p], c.column);
    // Nulls are left out altogether: a count over a column counts the values present, and an
    // average divides by that number.
    if (v.isNull()) continue;
    ++count;
    switch (op) {
    // Rounding comes before adding: two amounts of 10.004 printed as 10,00 give 20,00, where the
    // raw sum 20.008 would print as 20,01.
    case SummaryOp::Sum: case SummaryOp::Average: sum += roundTo(v.toDouble(), decimals); break;
    case SummaryOp::Min: if (best.isNull() || compareValues(v, best) < 0) best = v; break;
    case SummaryOp::Max: if (best.isNull() || compareValues(v, best) > 0) best = v; break;
    default: break;
    }
  }
  switch (op) {
  case SummaryOp::Sum: return sum;
  case SummaryOp::Count: return double(count);
  case SummaryOp::Average: return count ? QVariant(sum / double(count)) : QVariant();
  default: return best;
  }
}

QVariant Layout::Impl::summary(Run& run, Order& ord, long pos, int si, const ObjectDef& od) {
  const int level = scopeLevel(run, si, od);
  const QPair<long, long> range = level < 0 ? qMakePair(0L, ord.size()) : ord.current.value(level);
  const ColRef c = od.column.isEmpty() ? ColRef{} : column(run, od.column, run.def->detailTable);
  const int decimals = summedDecimals(run, od);
  if (od.running) {
    // From the start of the scope's instance to the row being printed.
    Run::Running& r = run.running[&od];
    // A different start means that a new instance began, so the state is reset. `last` lies one
    // before the first row, and the loop below then begins with that row.
    if (r.begin != range.first) r = Run::Running{range.first, range.first - 1, 0, 0, {}};
    // Limits the position to the data; in an empty report this is -1 and the loop adds nothing.
    const long upTo = qMin(pos, ord.size() - 1);
    // Only rows not yet added are read. A second request at the same position, from a hook or
    // another section, therefore counts nothing twice, and a running total on each line stays
    // linear in the rows.
    for (long p = r.last + 1; p <= upTo; ++p) {
      if (c.column < 0) {
        ++r.count;
        continue;
      }
      const QVariant v = run.detail->value(ord.rows[p], c.column);
      if (v.isNull()) continue;
      ++r.count;
      r.sum += roundTo(v.toDouble(), decimals);
      if (r.best.isNull() || (od.op == SummaryOp::Min ? compareValues(v, r.best) < 0 : compareValues(v, r.best) > 0))
        r.best = v;
    }
    r.last = qMax(r.last, upTo);
    switch (od.op) {
    case SummaryOp::Sum: return r.sum;
    case SummaryOp::Count: return double(r.count);
    case SummaryOp::Average: return r.count ? QVariant(r.sum / double(r.count)) : QVariant();
    default: return r.best;
    }
  }
  const QString key = QStringLiteral("%1:%2:%3").arg(quintptr(&od)).arg(range.first).arg(range.second);
  auto it = run.summaries.constFind(key);
  if (it != run.summaries.constEnd()) return *it;
  const QVariant v = aggregate(run, ord, c, od.op, range.first, range.second, decimals);
  run.summaries.insert(key, v);
  return v;
}

QString Layout::Impl::format(const QVariant& v, const ObjectState& os) const {
  const ObjectDef& od = *os.def;
  QString s;
  // A null gives an empty value, yet the object's own text is still put around it further down.
  if (v.isNull() || !v.isValid()) {
  } else if (v.typeId() == QMetaType::Bool) {
    s = v.toBool() ? QStringLiteral("Da") : QStringLiteral("Nu");
  } else if (isNumber(v)) {
    // Amounts always read 1.234,56; whole numbers (years, document numbers, account codes) take
    // thousands separators only when the format asks for them.
    if (isWhole(v) && os.decimals <= 0) {
      s = od.thousands ? numberText(v.toDouble(), 0, true) : QString::number(v.toLongLong());
    } else {
      const double x = v.toDouble();
      // Separators are also used when the value has a fraction and no decimals are set: 1234.5
      // takes them, 1234.0 does not unless the format asks.
      const bool fraction = os.decimals > 0 || (os.decimals < 0 && std::floor(x) != x);
      s = numberText(x, os.decimals, od.thousands || fraction);
      // Optional decimals go when they are zeros: 12,35 and 14,418 under "0.00##".
      if (od.fixedDecimals >= 0 && os.decimals == od.decimals) {
        // Under "0.00##" four decimals less two fixed ones let two zeros go at most: 12,3500 loses
        // both and 14,4180 loses one.
        const int drop = od.decimals - od.fixedDecimals;
        int n = 0;
        while (n < drop && s.endsWith(QLatin1Char('0'))) s.chop(1), ++n;
        // With no fixed decimals and all of them dropped, the decimal comma is left at the end and
        // goes too: 12,00 becomes "12," and then 12.
        if (od.fixedDecimals == 0 && n == od.decimals) s.chop(1);
      }
    }
  } else if (isDateValue(v)) {
    // Dates print as every window shows them, dd/mm/yyyy, unless the field gives a format of its own.
    const QString f = od.dateFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy") : od.dateFormat;
    s = v.typeId() == QMetaType::QDate ? v.toDate().toString(f) : v.toDateTime().toString(f);
  } else {
    s = v.toString();
  }
  if (!os.text.isEmpty()) {
    // A "{}" in the text marks where the value goes; without it the text is a prefix.
    if (os.text.contains(QLatin1String("{}"))) s = QString(os.text).replace(QLatin1String("{}"), s);
    else s.prepend(os.text);
  }
  return shown(s);
}

// Date and time come from one moment taken when layout began, so that all pages agree. Page
// numbers stay as they are, because the page is not known here.
QString Layout::Impl::special(const QString& tpl) const {
  QString s = tpl;
  s.replace(QLatin1String("{date}"), printed.date().toString(QStringLiteral("dd/MM/yyyy")));
  s.replace(QLatin1String("{time}"), printed.time().toString(QStringLiteral("HH:mm")));
  return s;
}

// Raises the item to the height of its wrapped text. It wraps with the same function and width as
// the painter, or lines would be counted that are not drawn.
void Layout::Impl::grow(Item& it, const ObjectState& os) {
  if (it.text.isEmpty()) return;
  const double pxPerMm = kMeasureDpi / 25.4;
  const QFontMetricsF fm(os.font, &measure);
  // The width the painter wraps in: inside the frame's air when the text is framed.
  const double width = it.rect.width() - ((it.flags & Item::Framed) ? 1.6 : 0);
  const qsizetype lines = qMax<qsizetype>(1, wrapLines(it.text, os.font, &measure, width * pxPerMm).size());
  // The first line takes the font's full height, and each further line adds one line spacing times
  // the object's factor.
  const double h = (fm.height() + double(lines - 1) * fm.lineSpacing() * os.lineSpacing) / pxPerMm;
  // The designed height is a minimum; a short text does not shrink the object.
  if (h > it.rect.height()) it.rect.setHeight(h);
}

// Copies the look of an object into an item. `own` says that the state is the report's and not a
// hook's instance, so the font index stored at binding can be used without a lookup.
void Layout::Impl::style(Item& it, const ObjectState& os, Run& run, int si, int oi, bool own) {
  // A hook's copy of an object mostly keeps the report's font (the same shared font data): its index
  // is known then.
  if (!own) own = oi < run.fonts[si].size() && os.font == std::as_const(run.rep->sections_)[si].objects[oi].font;
  it.font = qint16(own ? run.fonts[si][oi] : doc->fontIndex(os.font));
  it.color = os.color.rgba();
  it.back = os.back.isValid() ? os.back.rgba() : 0;
  it.align = int(os.def->align);
  it.lineSpacing = float(os.lineSpacing);
  if (os.def->borderWidth > 0) {
    it.flags |= Item::Framed;
    it.lineWidth = float(os.def->borderWidth);
    it.frame = os.border.rgba();
  }
}

// ------------------------------------------------------------------ sections

void Layout::Impl::process(Run& run, Order& ord, const Emission& e, double x, bool nested) {
  switch (e.type) {
  case Emission::GroupStart:
    // Totals of this level read the range from here until the next instance starts.
    ord.current[e.level] = {e.begin, e.end};
    if (!nested) addGroupEntry(run, ord, e.level, e.begin);
    break;
  case Emission::BlockStart:
    ++blockDepth;
    break;
  case Emission::BlockEnd:
    // Blocks may nest; only the end of the outermost one places the bands. Headers that waited
    // before the block opened go in front, so an outer group's header moves to the new page with
    // the block.
    if (--blockDepth == 0) {
      QVector<PendingBand> bands = std::move(keep);
      keep.clear();
      for (PendingBand& b : block) bands.append(std::move(b));
      block.clear();
      placeBlock(std::move(bands));
    }
    break;
  case Emission::Section:
    if (!nested) mainPos = e.pos;
    formSection(run, ord, e.section, e.pos, x, nested, [this](PendingBand&& b) { deliver(std::move(b)); });
    break;
  }
}

// Forms one instance of a section and hands it to `sink`, which either queues it for placing or,
// for page headers and footers, puts it straight on the page. A section with cross-tabs or
// subreports becomes several bands in order from top to bottom. Suppressed and blank sections hand
// over nothing.
void Layout::Impl::formSection(Run& run, Order& ord, int si, long pos, double x, bool nested, const Sink& sink) {
  // Read only: the report's objects may be shared with a hook's instance, and stay so.
  const SectionState& own = std::as_const(run.rep->sections_)[si];
  const SectionDef* sd = own.def;
  if (own.suppress) return;
  if (nested && (sd->kind == SectionKind::PageHeader || sd->kind == SectionKind::PageFooter)) return;
  const long row = rowAt(ord, pos);

  // Without a hook the section is laid out from the report's own state. A hook works on this
  // instance's settings (the section's objects shared, not copied) and on copies of the objects it
  // asks for: its changes hold for this instance only.
  const SectionState* st = &own;
  Run::HookScratch* hooked = nullptr;
  // Gives the scratch entry back on each way out, including the early returns below and an error
  // thrown by the hook.
  struct Release {
    int* inUse = nullptr;
    ~Release() {
      if (inUse) --*inUse;
    }
  } release;
  const FormatHook& hook = run.hooks[si];
  if (hook) {
    // Grows only when more hooked sections are being formed at once than before; otherwise an
    // earlier entry is used again.
    if (run.scratchInUse == int(run.scratch.size())) run.scratch.emplace_back();
    Run::HookScratch& h = run.scratch[run.scratchInUse++];
    release.inUse = &run.scratchInUse;
    h.section = own;
    const qsizetype n = own.objects.size();
    if (h.copies.size() < n) h.copies.resize(n);
    // The copies of the line before stay in their slots; clearing the marks is what makes them
    // count as not taken.
    h.copied.fill(false, n);
    // Bundles what the two lookups need. It lives on this stack frame, which outlasts the call of
    // the hook.
    struct Reader {
      Impl* m;
      Run* run;
      Order* ord;
      long pos;
    } reader{this, &run, &ord, pos};
    FormatContext ctx;
    ctx.state_ = &h.section;
    ctx.copies_ = h.copies.data();
    ctx.copied_ = h.copied.data();
    ctx.row_ = row;
    // One pointer each: the functions hold it in place, without a heap copy per line.
    ctx.column_ = [r = &reader](const QString& name) { return r->m->columnValue(*r->run, *r->ord, r->pos, name); };
    ctx.field_ = [r = &reader](const QString& name) { return r->m->fieldByName(*r->run, *r->ord, r->pos, name); };
    hook(ctx);
    if (h.section.suppress) return;
    st = &h.section;
    hooked = &h;
  }
  // The instance's object i: the hook's copy when it took one, else the section's.
  const QVector<ObjectState>& base = std::as_const(st->objects);
  auto objectAt = [&](int i) -> const ObjectState& {
    return hooked && i < hooked->copied.size() && hooked->copied.at(i) ? hooked->copies.at(i) : base.at(i);
  };
  // False after a hook ran, even when it changed nothing; style then compares the fonts itself.
  const bool isOwn = st == &own;
  const double sectionHeight = st->height;

  PendingBand b;
  b.sec = sd;
  b.row = row;
  b.x = x;
  // A group header is held back until the next band comes, so that it does not stand alone at the
  // foot of a page.
  b.keepWithNext = sd->kind == SectionKind::GroupHeader;
  b.keepWithPrevious = sd->keepWithPrevious;
  b.reportHeader = sd->kind == SectionKind::ReportHeader;
  b.newPageBefore = st->newPageBefore;
  b.newPageAfter = st->newPageAfter;
  b.noPageHeader = sd->noPageHeader;
  const bool hasBack = st->back.isValid() && st->back.alpha() > 0;
  // The background goes in first so that the other items lie over it. Its rectangle is set later,
  // when the height of the grown section is known.
  if (hasBack) {
    Item back;
    back.kind = Item::Box;
    back.section = sd;
    back.row = row;
    back.back = st->back.rgba();
    back.frame = 0;
    b.items.append(back);
  }
  b.items.reserve(base.size() + 1);
  // Set by visible fields that show something; fixed texts, special fields and hidden fields do
  // not make a section count as filled.
  bool anyValue = false;
  QVector<const ObjectState*> nestedObjects;
  double bottom = sectionHeight;
  for (int i = 0; i < base.size(); ++i) {
    const ObjectState& os = objectAt(i);
    const ObjectDef& od = *os.def;
    // A suppressed field goes on as a hidden item, because the click event lists it; other
    // suppressed objects leave no item.
    if (os.suppress && od.kind != ObjectKind::Field) continue;
    Item it;
    it.object = &od;
    it.section = sd;
    it.row = row;
    it.rect = os.rect;
    switch (od.kind) {
    case ObjectKind::Field: {
      it.flags = Item::FieldValue;
      if (od.source == FieldSource::Special && !os.valueSet) {
        it.text = special(os.text);
        // Matches both "{page}" and "{pages}". The value keeps the template, so the text can be
        // filled in anew when the band is put, when it moves and when the total is known.
        if (it.text.contains(QLatin1String("{page"))) {
          it.flags |= Item::PageNumbers;
          it.value = it.text;
        } else {
          it.value = it.text;
        }
      } else {
        it.value = objectValue(run, ord, pos, si, i, os);
        it.text = format(it.value, os);
        if (!it.text.isEmpty() && !os.suppress) anyValue = true;
      }
      if (os.suppress) it.flags |= Item::Hidden;
      style(it, os, run, si, i, isOwn);
      if (od.canGrow && !os.suppress) grow(it, os);
      break;
    }
    case ObjectKind::Text:
      it.text = shown(os.text);
      style(it, os, run, si, i, isOwn);
      if (od.canGrow) grow(it, os);
      break;
    case ObjectKind::Line:
      it.kind = Item::Line;
      it.color = os.color.rgba();
      it.lineWidth = float(od.lineWidth);
      break;
    case ObjectKind::Box:
      it.kind = Item::Box;
      it.frame = od.lineWidth > 0 ? os.border.rgba() : 0;
      it.back = os.back.isValid() ? os.back.rgba() : 0;
      it.lineWidth = float(od.lineWidth);
      break;
    case ObjectKind::Picture:
      // An object without a loaded picture leaves no item and does not affect the height.
      if (os.picture.isNull()) continue;
      it.kind = Item::Image;
      it.image = int(doc->images.size());
      doc->images.append(os.picture);
      break;
    case ObjectKind::Chart:
      // The chart's items stay inside the object's designed rectangle and are not counted into the
      // section's height.
      chart(run, ord, si, os, b.items);
      continue;
    case ObjectKind::Crosstab:
    case ObjectKind::Subreport:
      nestedObjects.append(&os);
      continue;
    }
    if (!it.isHidden()) {
      // An object grown past its designed height pushes the section's end down, keeping below it the air the
      // design left between the object and the section's end (the next section's rule stays clear of its text).
      const double grown = it.rect.height() - os.rect.height();
      // In a section of 10 mm, a text from 2 to 6 mm leaves 4 mm of air; grown to 9 mm it ends at
      // 11, so the section ends at 15.
      const double air = grown > 0 ? qMax(0.0, sectionHeight - os.rect.bottom()) : 0;
      bottom = qMax(bottom, it.rect.bottom() + air);
    }
    b.items.append(std::move(it));
  }
  if (sd->suppressBlank && !anyValue) return;
  b.height = bottom;
  if (hasBack) b.items[0].rect = QRectF(0, 0, contentWidth - x, bottom);
  if (nestedObjects.isEmpty()) {
    sink(std::move(b));
    return;
  }
  // Cross-tabs and subreports flow below the rest of the section, across pages when they must.
  std::sort(nestedObjects.begin(), nestedObjects.end(),
            [](const ObjectState* a, const ObjectState* c) { return a->rect.top() < c->rect.top(); });
  // The first band reaches down to the first nested object, or to the lowest item if that lies
  // deeper.
  double top = nestedObjects.first()->rect.top();
  double itemsBottom = 0;
  // The background box has no object and is passed over, since its height is what is being worked
  // out.
  for (const Item& it : b.items)
    if (it.object) itemsBottom = qMax(itemsBottom, it.rect.bottom());
  b.height = qMax(top, itemsBottom);
  if (hasBack) b.items[0].rect.setHeight(b.height);
  // How far down the designed section has been covered. It follows the design, not the page, so a
  // long cross-tab does not swallow the space below it.
  double consumed = b.height;
  if (b.height > 0 || !b.items.isEmpty()) sink(std::move(b));
  for (const ObjectState* os : nestedObjects) {
    // Empty bands stand for the designed distance: with one object ending at 20 mm and the next
    // starting at 25, a band of 5 mm goes between them.
    if (os->rect.top() > consumed) {
      PendingBand gap;
      gap.sec = sd;
      gap.x = x;
      gap.height = os->rect.top() - consumed;
      sink(std::move(gap));
    }
    if (os->def->kind == ObjectKind::Crosstab) crosstab(run, ord, si, *os, x + os->rect.left(), sink);
    else subreport(run, ord, pos, *os, x + os->rect.left());
    consumed = os->rect.bottom();
  }
  if (sectionHeight > consumed) {
    PendingBand gap;
    gap.sec = sd;
    gap.x = x;
    gap.height = sectionHeight - consumed;
    sink(std::move(gap));
  }
}

// Bars, lines or a pie over the summaries of a group's instances within the section's scope.
void Layout::Impl::chart(Run& run, Order& ord, int si, const ObjectState& os, QVector<Item>& out) {
  const ObjectDef& od = *os.def;
  const ChartDef& cd = od.chart;
  const int level = run.activeOf.value(cd.group - 1, -1);
  if (level < 0) return;
  const SectionDef& sd = *run.rep->sections_[si].def;
  QPair<long, long> range{0, ord.size()};
  // In a group's header or footer the chart covers that instance; elsewhere it covers the whole
  // report.
  if (sd.kind == SectionKind::GroupHeader || sd.kind == SectionKind::GroupFooter) {
    const int own = run.activeOf.value(sd.group - 1, -1);
    if (own >= 0) range = ord.current[own];
  }
  const ColRef c = cd.column.isEmpty() ? ColRef{} : requireColumn(run, cd.column, od.name);
  QStringList labels;
  QVector<double> values;
  // Each round takes one instance of the charted group: it runs on while the breaks lie at deeper
  // levels than the chart's.
  for (long p = range.first; p < range.second;) {
    long e = p + 1;
    while (e < range.second && ord.change[e] > level) ++e;
    // The chart's own text and decimals are cleared, or format would put them around each label.
    ObjectState labelState = os;
    labelState.text.clear();
    labelState.decimals = -1;
    labels << format(run.detail->value(ord.rows[p], run.groupCols[level].column), labelState);
    // Each value added as a cell prints it (two decimals, as the chart's own labels), so that a bar equals the
    // total the report prints for its group.
    values << aggregate(run, ord, c, cd.op, p, e, 2).toDouble();
    p = e;
  }
  const qint16 font = qint16(doc->fontIndex(os.font));
  QFont small = os.font;
  small.setPointSizeF(qMax(5.0, os.font.pointSizeF() - 1));
  const qint16 smallFont = qint16(doc->fontIndex(small));
  const QRectF area = os.rect;
  auto text = [&](const QRectF& r, const QString& s, int align, qint16 f) {
    Item t;
    t.object = &od;
    t.section = &sd;
    t.rect = r;
    t.text = s;
    t.align = align;
    t.font = f;
    t.color = os.color.rgba();
    out.append(t);
  };
  // Returns the item's index, since a pie slice gets its angles afterwards and a later append may
  // move the items in memory.
  auto shape = [&](Item::Kind k, const QRectF& r, QRgb fill, QRgb line) {
    Item t;
    t.kind = k;
    t.object = &od;
    t.section = &sd;
    t.rect = r;
    t.back = fill;
    t.frame = line;
    t.color = line;
    t.lineWidth = 0.2f;
    out.append(t);
    return int(out.size() - 1);
  };
  double top = area.top();
  if (!cd.title.isEmpty()) {
    QFont bold = os.font;
    bold.setBold(true);
    text(QRectF(area.left(), top, area.width(), 6), cd.title, Qt::AlignHCenter | Qt::AlignTop, qint16(doc->fontIndex(bold)));
    top += 6;
  }
  if (values.isEmpty()) return;
  // Leaves 2 mm at the sides, 4 mm above for the values and 8 mm below for the labels.
  const QRectF plot(area.left() + 2, top + 4, area.width() - 4, area.bottom() - top - 12);
  if (cd.type == ChartType::Pie) {
    double total = 0;
    // A pie has no room for negative values, so they count as zero, both here and in the spans.
    for (double v : values) total += qMax(0.0, v);
    const double d = qMin(plot.height(), plot.width() / 2);
    const QRectF circle(plot.left(), plot.top(), d, d);
    // In Qt's sense of angles this is the top of the circle, and the negative spans go clockwise:
    // the values 30 and 10 take 270 and 90 degrees.
    double angle = 90;
    for (int i = 0; i < values.size(); ++i) {
      const double span = total > 0 ? 360.0 * qMax(0.0, values[i]) / total : 0;
      const int k = shape(Item::Pie, circle, kPalette[i % 10], 0xffffffff);
      out[k].startAngle = float(angle);
      out[k].spanAngle = float(-span);
      angle -= span;
      const double ly = plot.top() + i * 4.5;
      // A legend entry that would run below the chart is left out, though its slice is kept.
      if (ly + 4 > area.bottom()) continue;
      shape(Item::Box, QRectF(circle.right() + 4, ly + 0.8, 3, 3), kPalette[i % 10], 0);
      text(QRectF(circle.right() + 8, ly, plot.right() - circle.right() - 8, 4.5),
           labels[i] + QStringLiteral(" (") + numberText(values[i], 2) + QLatin1Char(')'),
           Qt::AlignLeft | Qt::AlignVCenter, smallFont);
    }
    return;
  }
  // Starting at 0 keeps the zero line inside the plot, also when the values are all positive or
  // all negative.
  double lo = 0, hi = 0;
  for (double v : values) lo = qMin(lo, v), hi = qMax(hi, v);
  // With only zeros the range would be empty, and the division in yOf would fail.
  if (hi - lo <= 0) hi = lo + 1;
  auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
  shape(Item::Line, QRectF(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom())), 0, 0xff000000);
  shape(Item::Line, QRectF(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0))), 0, 0xff000000);
  const double slot = plot.width() / values.size();
  QPointF prev;
  for (int i = 0; i < values.size(); ++i) {
    const double cx = plot.left() + slot * (i + 0.5);
    if (cd.type == ChartType::Bar) {
      const double w = slot * 0.7;
      // The bar spans from the zero line to the value; taking the larger end as the top keeps the
      // height positive for negative values.
      shape(Item::Box, QRectF(QPointF(cx - w / 2, yOf(qMax(0.0, values[i]))), QPointF(cx + w / 2, yOf(qMin(0.0, values[i])))),
            kPalette[i % 10], 0);
    } else {
      const QPointF pt(cx, yOf(values[i]));
      // The rectangle holds the two end points; its height is negative when the line rises, and
      // that sign carries the direction.
      if (i > 0) shape(Item::Line, QRectF(prev, pt), 0, kPalette[0]);
      shape(Item::Box, QRectF(pt.x() - 0.8, pt.y() - 0.8, 1.6, 1.6), kPalette[0], 0);
      prev = pt;
    }
    text(QRectF(cx - slot / 2, yOf(qMax(0.0, values[i])) - 4, slot, 4), numberText(values[i], 2),
         Qt::AlignHCenter | Qt::AlignBottom, smallFont);
    text(QRectF(cx - slot / 2, plot.bottom() + 1, slot, 7), labels[i], Qt::AlignHCenter | Qt::AlignTop, font);
  }
}

// Rows x columns x summary, over the rows of the section's scope; one band per row of the table.
void Layout::Impl::crosstab(Run& run, Order& ord, int si, const ObjectState& os, double x, const Sink& sink) {
  const ObjectDef& od = *os.def;
  const CrosstabDef& cd = os.crosstab;
  const SectionDef& sd = *run.rep->sections_[si].def;
  QPair<long, long> range{0, ord.size()};
  if (sd.kind == SectionKind::GroupHeader || sd.kind == SectionKind::GroupFooter) {
    const int own = run.activeOf.value(sd.group - 1, -1);
    if (own >= 0) range = ord.current[own];
  }
  const ColRef rc = requireColumn(run, cd.rows, od.name);
  const ColRef cc = requireColumn(run, cd.columns, od.name);
  const ColRef vc = cd.column.isEmpty() ? ColRef{} : requireColumn(run, cd.column, od.name);
  QVector<QVariant> rowKeys, colKeys;
  QHash<QString, int> rowIndex, colIndex;
  struct Acc {
    double sum = 0;
    long count = 0;
    QVariant best;
    // Values are added as the cells print them, so that the totals add up to the cells.
    void add(const QVariant& v, SummaryOp op, bool countOnly, int decimals) {
      if (countOnly) {
        ++count;
        return;
      }
      if (v.isNull()) return;
      ++count;
      sum += roundTo(v.toDouble(), decimals);
      if (best.isNull() || (op == SummaryOp::Min ? compareValues(v, best) < 0 : compareValues(v, best) > 0)) best = v;
    }
    QVariant result(SummaryOp op) const {
      switch (op) {
      case SummaryOp::Sum: return sum;
      case SummaryOp::Count: return double(count);
      case SummaryOp::Average: return count ? QVariant(sum / double(count)) : QVariant();
      default: return best;
      }
    }
  };
  QHash<QPair<int, int>, Acc> cells;
  QHash<int, Acc> rowTotals, colTotals;
  Acc grand;
  const bool countOnly = vc.column < 0;
  for (long p = range.first; p < range.second; ++p) {
    const long r = ord.rows[p];
    const QVariant rk = cell(run, ord, p, rc), ck = cell(run, ord, p, cc);
    const QVariant v = countOnly ? QVariant() : run.tables[vc.table]->value(r, vc.column);
    const QString rs = valueKey(rk), cs = valueKey(ck);
    // The key shown is the first spelling met: rows with "Casa" and "CASA" share a line headed by
    // the one that came first.
    if (!rowIndex.contains(rs)) rowIndex.insert(rs, int(rowKeys.size())), rowKeys.append(rk);
    if (!colIndex.contains(cs)) colIndex.insert(cs, int(colKeys.size())), colKeys.append(ck);
    const int ri = rowIndex[rs], ci = colIndex[cs];
    // The value goes into four accumulators, so a total average weighs values and not cells: one
    // value of 10 and three of 20 give 17.5, not 15.
    cells[{ri, ci}].add(v, cd.op, countOnly, cd.decimals);
    rowTotals[ri].add(v, cd.op, countOnly, cd.decimals);
    colTotals[ci].add(v, cd.op, countOnly, cd.decimals);
    grand.add(v, cd.op, countOnly, cd.decimals);
  }
  // Rows and columns in ascending order of their values.
  QVector<int> rowOrder(rowKeys.size()), colOrder(colKeys.size());
  // Orders of indices are sorted, not the keys, because the accumulators are stored under the
  // first-seen indices.
  std::iota(rowOrder.begin(), rowOrder.end(), 0);
  std::iota(colOrder.begin(), colOrder.end(), 0);
  std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) { return compareValues(rowKeys[a], rowKeys[b]) < 0; });
  std::stable_sort(colOrder.begin(), colOrder.end(), [&](int a, int b) { return compareValues(colKeys[a], colKeys[b]) < 0; });

  const qint16 font = qint16(doc->fontIndex(os.font));
  QFont boldF = os.font;
  boldF.setBold(true);
  const qint16 bold = qint16(doc->fontIndex(boldF));
  ObjectState keyState = os;
  keyState.text.clear();
  keyState.decimals = -1;
  auto number = [&](const QVariant& v) {
    if (v.isNull()) return QString();
    // A count is whole, whatever decimals the table has.
    if (isNumber(v)) return numberText(v.toDouble(), cd.op == SummaryOp::Count ? 0 : cd.decimals);
    return format(v, keyState);
  };
  auto cellItem = [&](PendingBand& band, double left, double w, const QString& s, qint16 f, const QColor& back, int align) {
    Item it;
    it.object = &od;
    it.section = &sd;
    it.rect = QRectF(left, 0, w, cd.rowHeight);
    it.text = s;
    it.font = f;
    it.color = os.color.rgba();
    it.back = back.isValid() ? back.rgba() : 0;
    it.align = align | Qt::AlignVCenter;
    it.flags = Item::Framed;
    it.lineWidth = 0.15f;
    it.frame = os.border.rgba();
    band.items.append(it);
  };
  auto newBand = [&]() {
    PendingBand band;
    band.sec = &sd;
    band.x = x;
    band.height = cd.rowHeight;
    return band;
  };
  // For a header column of 30 mm and four columns of 20 mm the totals start at 110 mm.
  const double totalLeft = cd.headerWidth + colOrder.size() * cd.cellWidth;
  PendingBand head = newBand();
  // Holds the heading back until the first row comes, so that the two stay on one page.
  head.keepWithNext = true;
  cellItem(head, 0, cd.headerWidth, QString(), bold, QColor(), Qt::AlignLeft);
  for (int j = 0; j < colOrder.size(); ++j)
    cellItem(head, cd.headerWidth + j * cd.cellWidth, cd.cellWidth, format(colKeys[colOrder[j]], keyState), bold,
             cd.columnHeaderBack, Qt::AlignHCenter);
  if (cd.totals) cellItem(head, totalLeft, cd.cellWidth, QStringLiteral("Total"), bold, cd.columnTotalBack, Qt::AlignHCenter);
  // The copy is taken before the band is moved away. It keeps its unplaced coordinates, so it can
  // be put on any later page.
  const auto heading = std::make_shared<const PendingBand>(head);
  sink(std::move(head));
  for (int i : rowOrder) {
    PendingBand band = newBand();
    band.heading = heading;
    cellItem(band, 0, cd.headerWidth, format(rowKeys[i], keyState), bold, cd.rowHeaderBack, Qt::AlignLeft);
    for (int j = 0; j < colOrder.size(); ++j) {
      // A combination without rows gets an empty framed cell, not a zero.
      const auto it = cells.constFind({i, colOrder[j]});
      cellItem(band, cd.headerWidth + j * cd.cellWidth, cd.cellWidth,
               it == cells.constEnd() ? QString() : number(it->result(cd.op)), font, QColor(), Qt::AlignRight);
    }
    if (cd.totals)
      cellItem(band, totalLeft, cd.cellWidth, number(rowTotals[i].result(cd.op)), bold, cd.columnTotalBack, Qt::AlignRight);
    sink(std::move(band));
  }
  // The total row needs the totals column as well, since its last cell stands there.
  if (cd.totals && cd.totalRow) {
    PendingBand band = newBand();
    band.heading = heading;
    cellItem(band, 0, cd.headerWidth, QStringLiteral("Total"), bold, cd.rowTotalBack, Qt::AlignLeft);
    for (int j = 0; j < colOrder.size(); ++j)
      cellItem(band, cd.headerWidth + j * cd.cellWidth, cd.cellWidth, number(colTotals[colOrder[j]].result(cd.op)), bold,
               cd.rowTotalBack, Qt::AlignRight);
    cellItem(band, totalLeft, cd.cellWidth, number(grand.result(cd.op)), bold, cd.rowTotalBack, Qt::AlignRight);
    sink(std::move(band));
  }
}

// A subreport's own rows (those that match the main row on the linked columns), laid out with the
// subreport's sections at the object's left edge.
void Layout::Impl::subreport(Run& run, Order& ord, long pos, const ObjectState& os, double x) {
  const ObjectDef& od = *os.def;
  Report& child = run.rep->subreport(od.name);
  std::shared_ptr<Run>& sub = run.subRuns[&od];
  if (!sub) sub = makeRun(child);
  QVector<long> rows;
  const long total = sub->detail ? sub->detail->rowCount() : 0;
  if (od.links.isEmpty()) {
    rows.resize(total);
    std::iota(rows.begin(), rows.end(), 0L);
  } else {
    auto& index = run.links[&od];
    QVector<ColRef> subCols;
    for (const auto& link : od.links) subCols.append(requireColumn(*sub, link.second, od.name));
    // Built at the first main row and used for the later ones, which then find their rows without
    // going through the child's data again.
    if (index.isEmpty() && total > 0) {
      for (long r = 0; r < total; ++r) {
        QString key;
        // The separator keeps the joined values apart: "1" with "23" and "12" with "3" would
        // otherwise give the same key.
        for (const ColRef& c : subCols) key += valueKey(sub->tables[c.table]->value(r, c.column)) + QChar(0x1f);
        index[key].append(r);
      }
    }
    QString key;
    for (const auto& link : od.links) {
      const ColRef c = requireColumn(run, link.first, od.name);
      key += valueKey(cell(run, ord, pos, c)) + QChar(0x1f);
    }
    // No match gives no rows; the child's report header and footer are planned nonetheless.
    rows = index.value(key);
  }
  Order subOrder = makeOrder(*sub, std::move(rows));
  const QVector<Emission> plan = makePlan(*sub, subOrder, true);
  // Positions begin at 0 again for each main row, so a running total left from the row before
  // would be taken for a continuation.
  sub->running.clear();
  for (const Emission& e : plan) process(*sub, subOrder, e, x, true);
}

// ------------------------------------------------------------------ pages

void Layout::Impl::addGroupEntry(Run& run, const Order& ord, int level, long pos) {
  GroupEntry g;
  g.level = level + 1;
  // A blank object gives the default formatting, without text around the value.
  ObjectState st;
  ObjectDef od;
  st.def = &od;
  g.text = format(run.detail->value(ord.rows[pos], run.groupCols[level].column), st);
  g.parent = level > 0 ? lastGroupAt.value(level - 1, -1) : -1;
  // Unknown until the next band is put, which may be on a later page than the current one.
  g.page = -1;
  if (lastGroupAt.size() <= level) lastGroupAt.resize(level + 1);
  lastGroupAt[level] = int(doc->groups.size());
  pendingGroups.append(int(doc->groups.size()));
  doc->groups.append(g);
}

// Decides whether a band waits. An open block takes it; a band kept with the next one is queued;
// the first band after queued ones is placed together with them; otherwise it is placed at once.
void Layout::Impl::deliver(PendingBand&& b) {
  if (blockDepth > 0) {
    block.append(std::move(b));
  } else if (b.keepWithNext) {
    keep.append(std::move(b));
  } else if (!keep.isEmpty()) {
    QVector<PendingBand> bands = std::move(keep);
    keep.clear();
    bands.append(std::move(b));
    placeBlock(std::move(bands));
  } else {
    place(std::move(b));
  }
}

void Layout::Impl::startPage() {
  // Pages of a list look alike: room for as many items as the page before had.
  const qsizetype expected = doc->pages.isEmpty() ? 0 : doc->pages.last().items.size();
  doc->pages.append(Page());
  page = int(doc->pages.size()) - 1;
  doc->pages[page].items.reserve(expected);
  y = margins.top();
  hasContent = false;
  headerPending = true;
  placed.clear();
}

// Puts the page headers when the first band comes that is not a report header, so a report header
// stands above them on its page.
void Layout::Impl::ensureHeader(bool reportHeaderBand) {
  if (!headerPending || reportHeaderBand) return;
  headerPending = false;
  if (pageHeadersOff) return;
  for (int s : pageHeaders)
    formSection(*main, order, s, mainPos, 0, false, [this](PendingBand&& b) { put(std::move(b)); });
}

void Layout::Impl::finishPage() {
  if (page < 0) return;
  // A page that holds nothing but a report header still gets its page headers.
  ensureHeader(false);
  // Footers start at a fixed height, however full the page is, and are put without a check for
  // space, so that they cannot cause another break.
  y = pageSize.height() - margins.bottom() - footerHeight;
  for (int s : pageFooters)
    formSection(*main, order, s, mainPos, 0, false, [this](PendingBand&& b) { put(std::move(b)); });
}

// Puts a band on the current page or a new one. The order counts: forced breaks first, then the
// page headers, then the check for space, because the headers move the position the check uses.
void Layout::Impl::place(PendingBand&& b) {
  if (page < 0) {
    startPage();
  } else if (breakPending || (b.newPageBefore && hasContent)) {
    finishPage();
    startPage();
  }
  breakPending = false;
  // Set after the old page was finished, so that page keeps its headers and the new one goes
  // without.
  if (b.noPageHeader && b.newPageBefore) pageHeadersOff = true;
  ensureHeader(b.reportHeader);
  // A band too high for any page is put where a fresh page starts and runs over, instead of
  // breaking without end. The small tolerance absorbs rounding in the added heights.
  if (hasContent && y + b.height > limit() + 1e-6) {
    // Must come before the page is finished: the footers would lie after the bands in the lists,
    // and those bands could no longer be taken off the end.
    QVector<PendingBand> kept = takeKeptBefore(b);
    finishPage();
    startPage();
    ensureHeader(b.reportHeader);
    // Repeated only when a row runs out of space, so that the columns stay labelled on the new
    // page.
    if (b.heading) {
      put(PendingBand(*b.heading));
      hasContent = true;
    }
    for (PendingBand& k : kept) place(std::move(k));
  }
  const bool after = b.newPageAfter;
  // Taken before put, which moves the position and uses up the band; the index is the one put is
  // about to give it.
  Placed p{int(doc->bands.size()), y, b.keepWithNext, b.keepWithPrevious, {}};
  p.groups = put(std::move(b));
  placed.append(std::move(p));
  hasContent = true;
  breakPending = after;
}

QVector<PendingBand> Layout::Impl::takeKeptBefore(const PendingBand& b) {
  // How many of the last bands go: the one before a kept band, and on while the one taken is kept with the
  // one before it or the one left above it is a group header.
  qsizetype n = 0;
  double height = b.height;
  // For details D1 and D2 and a total kept with what precedes it, D2 is taken and D1 stays. If a
  // group header stands directly above D2 instead, the header goes along.
  for (bool more = b.keepWithPrevious; more && n < placed.size();) {
    const Placed& p = placed[placed.size() - 1 - n];
    height += doc->bands[p.band].rect.height();
    ++n;
    more = p.keepWithPrevious || (n < placed.size() && placed[placed.size() - 1 - n].keepWithNext);
  }
  // They are the page's last bands (nothing is put under a placed band but the page footer), they leave
  // something above them, and they fit on a page together.
  if (n == 0 || n >= placed.size() || placed.last().band != doc->bands.size() - 1 ||
      height > limit() - margins.top() - headerHeight + 1e-6)
    return {};
  QVector<PendingBand> kept(n);
  Page& pg = doc->pages[page];
  // The bands come off the end one at a time and fill the result from the back, which restores the
  // print order.
  for (qsizetype i = n - 1; i >= 0; --i) {
    const Placed p = placed.takeLast();
    const Band rec = doc->bands.takeLast();
    pg.bands.removeLast();
    PendingBand& k = kept[i];
    // Rebuilds the pending band from its record. Forced breaks are not restored, since they were
    // carried out when the band was first placed.
    k.sec = rec.section;
    k.row = rec.row;
    k.x = rec.rect.left() - margins.left();
    k.height = rec.rect.height();
    k.keepWithNext = p.keepWithNext;
    k.keepWithPrevious = p.keepWithPrevious;
    const QPointF offset = rec.rect.topLeft();
    // The band is the last on the page, so its items reach to the end of the list.
    for (qsizetype j = rec.firstItem; j < pg.items.size(); ++j) {
      Item it = std::move(pg.items[j]);
      it.rect.translate(-offset);
      k.items.append(std::move(it));
    }
    pg.items.resize(rec.firstItem);
    // The position goes back to the band's top, as if it had not been placed.
    y = p.top;
    // Their groups start on the page they go to.
    pendingGroups = p.groups + pendingGroups;
  }
  return kept;
}

// Places bands that belong together. They move to a new page only if they do not fit here and
// would fit there: with 20 mm left and 250 on a fresh page, 40 mm move, but 300 mm start here and
// flow on.
void Layout::Impl::placeBlock(QVector<PendingBand>&& bands) {
  double total = 0;
  for (const PendingBand& b : bands) total += b.height;
  if (page >= 0 && hasContent && !breakPending && y + total > limit() + 1e-6 &&
      total <= limit() - margins.top() - headerHeight) {
    finishPage();
    startPage();
  }
  for (PendingBand& b : bands) place(std::move(b));
}

// Writes a band at the current position without checking for space, and links it with its items by
// index. Page headers, footers and repeated headings come here directly, so they are not among the
// bands that can be taken back.
QVector<int> Layout::Impl::put(PendingBand&& b) {
  Page& pg = doc->pages[page];
  Band rec;
  rec.section = b.sec;
  rec.page = page;
  rec.row = b.row;
  rec.rect = QRectF(margins.left() + b.x, y, contentWidth - b.x, b.height);
  rec.firstItem = int(pg.items.size());
  const int index = int(doc->bands.size());
  const QPointF offset(margins.left() + b.x, y);
  for (Item& it : b.items) {
    it.rect.translate(offset);
    it.band = index;
    if (it.flags & Item::PageNumbers) {
      // Starts from the template each time, so a band moved to another page gets that page's
      // number.
      it.text = it.value.toString();
      // The number of pages is unknown while layout runs; dots stand in its place until finish
      // fills it in.
      it.text.replace(QLatin1String("{pages}"), QStringLiteral("..."));
      it.text.replace(QLatin1String("{page}"), QString::number(page + 1));
    }
    pg.items.append(std::move(it));
  }
  rec.itemCount = int(pg.items.size()) - rec.firstItem;
  doc->bands.append(rec);
  pg.bands.append(index);
  y += b.height;
  for (int g : std::as_const(pendingGroups)) doc->groups[g].page = page;
  // Handed back so that a band taken off the page can take its group entries with it.
  return std::exchange(pendingGroups, {});
}

// Places what still waits, closes the last page and then fills in what needs the number of pages.
void Layout::Impl::finish() {
  if (!keep.isEmpty()) {
    QVector<PendingBand> bands = std::move(keep);
    keep.clear();
    placeBlock(std::move(bands));
  }
  if (!block.isEmpty()) {
    QVector<PendingBand> bands = std::move(block);
    block.clear();
    placeBlock(std::move(bands));
  }
  // A report that printed nothing still gets one page, with its headers and footers.
  if (page < 0) startPage();
  finishPage();
  const QString total = QString::number(doc->pages.size());
  for (int p = 0; p < doc->pages.size(); ++p)
    for (Item& it : doc->pages[p].items)
      if (it.flags & Item::PageNumbers) {
        it.text = it.value.toString();
        it.text.replace(QLatin1String("{pages}"), total);
        it.text.replace(QLatin1String("{page}"), QString::number(p + 1));
        // The template has done its work; readers of the value now find the printed text.
        it.value = it.text;
      }
  // An entry that no band followed is given the last page.
  for (GroupEntry& g : doc->groups)
    if (g.page < 0) g.page = int(doc->pages.size()) - 1;
  doc->complete = true;
  done = true;
}

// ------------------------------------------------------------------ Layout

Layout::Layout(Report& report) : d(std::make_unique<Impl>(report)) {
  reserveHeap();
  Impl& m = *d;
  // Qt counts in dots per metre: 1200 / 0.0254 gives 47244.
  m.measure.setDotsPerMeterX(int(kMeasureDpi / 0.0254));
  m.measure.setDotsPerMeterY(int(kMeasureDpi / 0.0254));
  m.doc->definition = report.sharedDefinition();
  m.doc->title = report.definition().name;

  const QPageLayout pl = report.pageLayout();
  m.pageSize = pl.fullRect(QPageLayout::Millimeter).size();
  m.margins = report.definition().page.margins;
  m.doc->pageSize = m.pageSize;
  m.contentWidth = m.pageSize.width() - m.margins.left() - m.margins.right();

  m.main = m.makeRun(report);
  for (int s = 0; s < report.sections_.size(); ++s) {
    const SectionState& ss = report.sections_[s];
    if (ss.def->kind == SectionKind::PageHeader) {
      // A suppressed page header is listed too, but adds no height; formSection skips it when the
      // page is made.
      m.pageHeaders.append(s);
      if (!ss.suppress) m.headerHeight += ss.height;
    } else if (ss.def->kind == SectionKind::PageFooter) {
      m.pageFooters.append(s);
      if (!ss.suppress) m.footerHeight += ss.height;
    }
  }
  QVector<long> rows(m.main->detail ? m.main->detail->rowCount() : 0);
  std::iota(rows.begin(), rows.end(), 0L);
  m.order = m.makeOrder(*m.main, std::move(rows));
  m.plan = m.makePlan(*m.main, m.order, false);
}

Layout::~Layout() = default;

// Carries out steps until the asked number of further pages is complete, at least one. A single
// step can close several pages, so more may be ready than were asked for.
bool Layout::step(int pages) {
  Impl& m = *d;
  const int target = completePages() + qMax(1, pages);
  while (!m.done && completePages() < target) {
    if (m.next < m.plan.size()) m.process(*m.main, m.order, m.plan[m.next++], 0, false);
    else m.finish();
  }
  return m.done;
}

bool Layout::finished() const { return d->done; }

int Layout::completePages() const {
  const int n = d->doc->pageCount();
  // Until layout is done the last page may still receive bands, so it is not counted.
  return d->done ? n : qMax(0, n - 1);
}

std::shared_ptr<Document> Layout::document() const { return d->doc; }

}  // namespace report
