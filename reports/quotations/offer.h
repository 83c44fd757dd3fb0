#pragma once
// The price offer's logic, apart from its window: the filter lists of the window and how a choice narrows
// the lists below it, the offer statement for the three price sources, the title, the company header,
// the logo path kept per company and computer, and the number text ValText.
#include "reports/frame/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace ado {
class Connection;
}

namespace quotations {

// cmbCategorie: the offer's categories in their order, and the product kind Fel of each.
const QStringList& categoryRows();
int kindOfCategory(int row);
// The kinds the offer ever lists: "3, 4, 5, 7".
QString offerKindsSql();

// cmbValuta's rows, and the first row of cmbListaP (the products' own sale prices).
const QStringList& currencyRows();
QString normalPriceRow();

// The narrowing of the lists by the rows ticked above them: the kinds of the ticked categories, the ticked
// types and groups (empty: no condition).
struct ListFilters {
  QList<int> kinds;
  QStringList types;
  QStringList groups;
};
// The lists of the window, each table named with `soc` before it; every ticked name a parameter.
frame::Statement producerList(const QString& soc);
frame::Statement typeList(const QString& soc, const ListFilters& f);
frame::Statement groupList(const QString& soc, const ListFilters& f);
frame::Statement subgroupList(const QString& soc, const ListFilters& f);
// The price lists valid on the working date: "code - name".
frame::Statement priceLists(const QDate& workingDate);

// What the offer reads of the window at the click.
struct OfferChoices {
  QStringList producers, types, groups, subgroups;  // ticked rows
  QList<int> kinds;                                 // kinds of the ticked categories
  double discount = 0;                              // percent
  QString priceList;                                // the chosen cmbListaP row
  bool listCurrency = true;                         // cmbValuta on "Moneda din lista" (else "Echivalent ROL")
  bool zeroStock = false;                           // "Stocuri Zero": products without stock are offered too
};
// The list code of a price list row (the text before its first " - "); an ado::Error for a row without one.
QString priceListCode(const QString& row);
// The offer statement; the discount factor and every ticked name are parameters.
frame::Statement offerStatement(const OfferChoices& c);

// The title from the ticked categories (in cmbCategorie's order).
QString offerTitle(const QList<bool>& tickedCategories);

// The company header texts from the company's record (columns by name; a missing value is empty).
QString companyBlock(const QVariantMap& company);
QString addressBlock(const QVariantMap& company);
frame::Statement companyRecord(int companyId);

// The logo path of a company on a computer: the row of AdmVarnel.dbo.Configs with TipC "CaleLogo".
frame::Statement logoPathQuery(int companyId, const QString& computer);
// The longest logo path the settings table holds.
constexpr int kLogoPathLength = 255;
// Writes the path for the company and computer: the row (one per company, computer and kind, by the table's
// unique key) is replaced whole or made, or, when the write fails, left as it was (the error goes on to the
// caller); a row another session made in between is replaced. An empty computer name and a path longer than kLogoPathLength are
// refused with a Romanian message, never cut.
void saveLogoPath(ado::Connection& c, int companyId, const QString& computer, const QString& path);

// A number as text with "." as the decimal separator whatever the locale: up to 15 significant digits, no
// grouping, the exponent form for very large and very small magnitudes ("1E-05").
QString valText(const double& value);

}  // namespace quotations
