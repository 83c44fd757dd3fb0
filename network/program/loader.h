#pragma once
// Loading the production network of the chosen orders: the items of their production structure for
// the chosen product, level by level (dbo.OPComenzi), one node per item and a link from each product
// of an item's technical sheet to the item, as long as the item takes (days).
#include "network/model/network.h"
#include "reports/frame/orderfilters.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace ado { class Connection; }

namespace network {

// What the filter window chose: the order kinds by their position in their lists, the texts typed,
// the codes picked (empty when none), the eight dates.
struct OrderChoice {
  int tipCP = 0;  // production orders: 0 all, 1 allocated to a client order, 2 allocated to none
  int tipCC = 0;  // client orders: 0 all, 1 with goods reserved, 2 without
  QString cc, cp;                               // order numbers typed or picked
  bool ccPicked = false, cpPicked = false;      // picked from the order lists: matched whole
  QString tipClient, catClient, clientCode;     // client type and category (texts), client (picked code)
  QString agentCode, depotCode;                 // picked numbers
  QString tipProdus, grupaProdus, subgrupaProdus, productCode;
  QDate deLaCCE, laCCE, deLaCCL, laCCL;         // client orders: issued, delivered
  QDate deLaCP, laCP, delaCPL, laCPL;           // production orders: issued, due

  // The 22 arguments of dbo.OPComenzi, in its order, and its two marks of a picked order number: "%" for a
  // text left empty, -1 for no agent or depot, dates as "yyyy-mm-dd".
  QVariantList arguments() const;
};

// The choice as the filter window's fields hold it (the one reader of the order filters): the client
// counts by its chosen code only while its field holds a text.
OrderChoice choiceFrom(const frame::orders::OrderFilters& f);

// The canvas the network is placed on (twips), first kCanvasWidth x kCanvasHeight. The loader sizes it to each
// network: that first size, or what the network needs when it needs more, so that a small network after a large
// one is not spread over the large one's canvas.
inline constexpr double kCanvasWidth = 12015, kCanvasHeight = 6840;
class Canvas {
public:
  virtual ~Canvas() = default;
  virtual double canvasWidth() const = 0;
  virtual double canvasHeight() const = 0;
  virtual void setCanvasSize(double width, double height) = 0;
  // Painted again after a level was placed.
  virtual void repaintCanvas() = 0;
};

struct LoadOutcome {
  enum Kind { Built, NoSheets, Empty, Failed };
  Kind kind = Built;
  QString error;    // "number - description" of a statement that failed
  QString warning;  // built, but its centres of capacity 0 (taken as 0 days) named
  int levels = 0;
};

// The texts the program shows for the outcomes (title "Atentie!").
inline constexpr const char* kNoSheets = "Nu exista nici o fisa tehnologica!";
inline constexpr const char* kSheetLoop =
    "Fisa tehnologica a produsului %1 se contine pe sine (direct sau prin fisele produselor ei); reteaua nu poate "
    "fi construita pana cand fisa nu este corectata!";
inline constexpr const char* kNoCapacity =
    "Centrul de productie %1 are capacitatea 0 pe zi! Zilele lui nu sunt socotite in retea.";
inline constexpr const char* kNothingToShow =
    "Toate comenzile selectate au fost realizate sau nu aveti create fisele tehnologice aferente acestor comenzi!";

// The error being handled as the user reads it: "number - description".
QString errorText();

// Fills `net` (emptied first) from the database. The structure is read once and split by level; an
// item met again (at another level, or twice in one) is one node carrying its whole quantity, placed
// where it was first met; the sheet products of every item come in one statement; the production
// centres of the sheets' operations are nodes marked as centres (their quantities are hours). The canvas holds
// every level (2000 x L + 4000 wide) and the largest level (1500 x N + 1500 high). A product whose sheet holds
// itself (kept so from an older database, without structure) fails naming the loop. A centre of capacity 0 is
// named in the outcome's warning and takes 0 days; the rest of the network is built.
LoadOutcome LoadNetwork(ado::Connection& conn, const OrderChoice& choice, Network& net, Canvas& canvas);

}  // namespace network
