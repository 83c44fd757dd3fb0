#include "network/program/loader.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"

#include <QStringList>

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

namespace network {

namespace {

QString orAll(const QString& text) { return text.isEmpty() ? QStringLiteral("%") : text; }
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// An item of the structure as read, with the products of its sheet (places in the loader's list of
// sheet products) and its node once placed.
struct Item {
  QString code;
  double quantity = 0;
  double duration = 0;
  int firstProduct = 0;
  int products = 0;
  bool centre = false;
  Node* node = nullptr;
};

// The y of the p-th (from 1) of n items of a column on a canvas H high: a lone item on the grid line
// at or above the middle, several spread from the top at a whole multiple of 500.
float rowY(double H, int n, int p) {
  if (n < 2) return float(std::floor(H / 2 / 500) * 500);
  return float(std::floor(H / 500 / n) * p * 500);
}

}  // namespace

QString errorText() {
  const com::Error e = com::toError(std::current_exception());
  return QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description);
}

QVariantList OrderChoice::arguments() const {
  return {tipCP,
          tipCC == 2 ? 0 : 1,
          tipCC == 1 ? 0 : 1,
          orAll(cc),
          day(deLaCCE), day(laCCE), day(deLaCCL), day(laCCL),
          orAll(cp),
          day(deLaCP), day(laCP), day(delaCPL), day(laCPL),
          orAll(tipClient), orAll(catClient), orAll(clientCode),
          agentCode.isEmpty() ? -1 : agentCode.toInt(),
          depotCode.isEmpty() ? -1 : depotCode.toInt(),
          orAll(tipProdus), orAll(grupaProdus), orAll(subgrupaProdus), orAll(productCode),
          ccPicked && !cc.isEmpty() ? 1 : 0, cpPicked && !cp.isEmpty() ? 1 : 0};
}

OrderChoice choiceFrom(const frame::orders::OrderFilters& f) {
  OrderChoice c;
  c.tipCP = f.productionKind;
  c.tipCC = f.clientKind;
  c.cc = f.clientOrder;
  c.cp = f.productionOrder;
  c.ccPicked = f.clientOrderPicked;
  c.cpPicked = f.productionOrderPicked;
  c.tipClient = f.clientType;
  c.catClient = f.clientCategory;
  c.clientCode = f.clientTyped ? f.clientCode : QString();
  c.agentCode = f.agentCode;
  c.depotCode = f.depotCode;
  c.tipProdus = f.productType;
  c.grupaProdus = f.productGroup;
  c.subgrupaProdus = f.productSubgroup;
  c.productCode = f.productCode;
  c.deLaCCE = f.clientIssuedFrom;
  c.laCCE = f.clientIssuedTo;
  c.deLaCCL = f.clientDueFrom;
  c.laCCL = f.clientDueTo;
  c.deLaCP = f.productionIssuedFrom;
  c.laCP = f.productionIssuedTo;
  c.delaCPL = f.productionDueFrom;
  c.laCPL = f.productionDueTo;
  return c;
}

LoadOutcome LoadNetwork(ado::Connection& conn, const OrderChoice& choice, Network& net, Canvas& canvas) {
  LoadOutcome out;
  net.ClearNetwork();
  try {
    if (conn.Execute(QStringLiteral("SELECT count(*) FROM dbo.pft"))->fields()[0].Value().toLongLong() == 0) {
      out.kind = LoadOutcome::NoSheets;
      return out;
    }
    const QVariant depth =
        conn.Execute(QStringLiteral("SELECT max(Nivel) FROM dbo.pstrfisat WHERE codpf = ?"), {choice.productCode})
            ->fields()[0].Value();
    if (depth.isNull()) {  // the product has no structure
      // A sheet of its own and no structure: the sheet holds itself (an older database keeps such a product
      // without structure).
      if (!conn.Execute(QStringLiteral("SELECT 1 FROM dbo.pft WHERE Cod = ?"), {choice.productCode})->EOF_()) {
        out.kind = LoadOutcome::Failed;
        out.error = QString::fromLatin1(kSheetLoop).arg(choice.productCode);
        return out;
      }
      out.kind = LoadOutcome::Empty;
      return out;
    }
    const int L = depth.toInt();

    // The structure once, split by level; an item met again adds to its first row. Items are kept in
    // one list (their place there is their number) and each level lists its items' numbers.
    // A centre of capacity 0 takes 0 days here; it is named once the network is built.
    QVariantList args = choice.arguments() << 1;
    QString call = QStringLiteral("SELECT CodS, CantS, Durata, Nivel FROM dbo.OPComenzi(");
    for (int i = 0; i < args.size(); ++i) call += i ? QStringLiteral(", ?") : QStringLiteral("?");
    call += QStringLiteral(") WHERE Nivel <= ? ORDER BY Nivel, CodS");
    args << L;
    ado::RecordsetPtr rs = conn.Execute(call, args);
    const int rows = int(rs->RecordCount());
    std::vector<Item> items;
    items.reserve(size_t(rows));
    OrderedDict<bool> seen;  // the items' codes in reading order: a code's place is its item's number
    seen.reserve(rows);
    std::vector<std::vector<int>> levels(size_t(L) + 1);
    {
      const ado::Fields f = rs->fields();
      const ado::Field codeField = f[0], quantityField = f[1], durationField = f[2], levelField = f[3];
      for (; !rs->EOF_(); rs->MoveNext()) {
        const int level = levelField.Value().toInt();
        if (level < 0 || level > L) continue;
        QString code = codeField.Value().toString();
        const double qty = quantityField.Value().toDouble();
        const int number = int(items.size());
        if (!seen.add(code, true)) {
          items[size_t(seen.indexOf(code))].quantity += qty;
          continue;
        }
        levels[size_t(level)].push_back(number);
        items.push_back({std::move(code), qty, durationField.Value().toDouble()});
      }
    }
    if (levels[0].empty() || (L >= 1 && levels[1].empty())) {
      out.kind = LoadOutcome::Empty;
      return out;
    }

    // The products of every item's sheet, in one statement over the chosen product's structure (its
    // items are those of the network): (item, product) numbers in the rows' order, then each item's
    // products side by side in that order.
    rs = conn.Execute(QStringLiteral("SELECT DISTINCT CodP, Cod FROM dbo.pRecipeLines WITH (NOLOCK) WHERE Tip = 'P' "
                                     "AND CodP IN (SELECT CodS FROM dbo.pstrfisat WHERE CodPF = ?) ORDER BY CodP, Cod"),
                      {choice.productCode});
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(size_t(rs->RecordCount()));
    {
      const ado::Fields f = rs->fields();
      const ado::Field itemField = f[0], productField = f[1];
      QString item;
      int owner = -1;
      for (; !rs->EOF_(); rs->MoveNext()) {
        QString code = itemField.Value().toString();
        if (code != item) {  // the rows of one sheet come together
          item = std::move(code);
          owner = seen.indexOf(item);
        }
        if (owner < 0) continue;
        pairs.emplace_back(owner, seen.indexOf(productField.Value().toString()));
        ++items[size_t(owner)].products;
      }
    }
    // The production centres among the items (the sheets' operations): their quantities are hours.
    rs = conn.Execute(QStringLiteral("SELECT Cod FROM dbo.pOft WITH (NOLOCK)"));
    {
      const ado::Field codeField = rs->fields()[0];
      for (; !rs->EOF_(); rs->MoveNext())
        if (const int i = seen.indexOf(codeField.Value().toString()); i >= 0) items[size_t(i)].centre = true;
    }
    int placed = 0;
    for (Item& it : items) {
      it.firstProduct = placed;
      placed += it.products;
      it.products = 0;
    }
    std::vector<int> products(pairs.size());
    for (const auto& [owner, product] : pairs) {
      Item& it = items[size_t(owner)];
      products[size_t(it.firstProduct + it.products++)] = product;
    }

    // Levels read: up to the first empty one after level 1.
    int last = 0;
    while (last < L && !levels[size_t(last) + 1].empty()) ++last;
    int widest = 0;
    for (int i = 0; i <= last; ++i) widest = std::max(widest, int(levels[size_t(i)].size()));
    canvas.setCanvasSize(std::max(kCanvasWidth, 2000.0 * last + 4000), std::max(kCanvasHeight, 1500.0 * widest + 1500));
    const double H = canvas.canvasHeight();

    net.reserve(int(items.size()), int(pairs.size()));
    for (int i = 0; i <= last; ++i) {
      const std::vector<int>& level = levels[size_t(i)];
      const float x = i == 0 ? 1500 : float(2000 * i + 2000);
      for (int p = 0; p < int(level.size()); ++p) {
        Item& it = items[size_t(level[size_t(p)])];
        Node* nd = net.AddNode(x, rowY(H, int(level.size()), p + 1), it.code, it.quantity, 0);
        it.node = nd;
        if (nd) nd->Centre = it.centre;
        if (!nd || i == 0) continue;
        // A product counts once it is a node: of a level placed before, or earlier in this one.
        for (int k = it.firstProduct; k < it.firstProduct + it.products; ++k) {
          const int product = products[size_t(k)];
          if (Node* from = product < 0 ? nullptr : items[size_t(product)].node) net.AddLink(from, nd, it.duration);
        }
      }
      canvas.repaintCanvas();
    }
    out.levels = last;
    // The centres of capacity 0 its sheets reach, named.
    QStringList zero;
    for (rs = conn.Execute(QStringLiteral("SELECT DISTINCT S.CodS FROM dbo.pstrfisat S INNER JOIN dbo.pOft O ON O.Cod = S.CodS "
                                          "WHERE S.CodPF = ? AND S.TipS = 'O' AND isnull(O.TZi, 0) = 0 ORDER BY S.CodS"),
                           {choice.productCode});
         !rs->EOF_(); rs->MoveNext())
      zero << QString::fromLatin1(kNoCapacity).arg(rs->fields()[0].Value().toString());
    out.warning = zero.join(QStringLiteral("\r\n"));
  } catch (const ado::Error& e) {
    net.ClearNetwork();
    out.kind = LoadOutcome::Failed;
    // A centre of capacity 0 is the user's to mend: the server's words alone, naming it.
    out.error = e.SqlState == QLatin1String("22012") ? e.Description : errorText();
  } catch (...) {
    net.ClearNetwork();
    out.kind = LoadOutcome::Failed;
    out.error = errorText();
  }
  return out;
}

}  // namespace network
