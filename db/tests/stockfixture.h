#pragma once
// The stock fixture: a company with one document of every family and kind that moves stock, as a
// depot keeper records them in one year (several on one day at different hours, a credit return, a
// custody depot, a service, the longest names the records allow, diacritics). The stock tests of the
// database and of the stock reports read it.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <string>

namespace ado { class Connection; }

namespace stockfixture {

constexpr const char* kCompany = "Stocuri";

// The company's year (the current one) and the fixture's dates in it.
int year();
QDate day(int month, int d);
// A moment of a fixture day, and a day as the registers show it (dd/MM/yyyy).
QDateTime at(int month, int d, int hour = 0, int minute = 0);
QString shortDate(int month, int d);

// The company "Stocuri" of the current year, made and filled on the first call (in this binary's
// clone); a connection on its schema.
ado::Connection* connection();
// Its schema ("stocuri_2026").
QString schema();
// Its id in AdmVarnel.dbo.Societati.
int companyId();

// The rows of a query, fields separated by " " and rows by " | " (numbers without trailing zeros, null as
// "-"), for comparing a result with the rows a user sees.
std::string rows(ado::Connection* c, const QString& sql, const QVariantList& params = {});

// A storno receipt note: NIR 000452 (delivery note, F1) cancels 2 of the shop's flour of note 450 at its price
// 11,00 on 3 April. The shop held 12 at 10,884615 (130,62 lei) at the end of March; by hand, April's receipts
// are -2 worth -22,00, no issue, a closing stock of 10 worth 108,62 and a PUMP of 108,61538 / 10 = 10,861538.
// The tests add it inside their own transaction and roll it back.
void addStornoReceipt(ado::Connection* c);

// Partners written over the fixture's own (F1-F4, C1-C3): each row's fields set on a code the fixture holds, a
// new code added.
void putPartners(ado::Connection* c, const QString& table, const QStringList& columns,
                 std::initializer_list<QVariantList> values);

// Product codes.
inline const QString Marfa = QStringLiteral("MARFA-01");       // goods with receipt notes (Fel 0)
inline const QString Material = QStringLiteral("MAT-FN-02");   // material stocked without receipt notes (Fel 1)
inline const QString Produs = QStringLiteral("PF-PAINE-03");   // finished product (Fel 3)
inline const QString Serviciu = QStringLiteral("SRV-TRANSP");  // a service (Fel 5): never in stock

}  // namespace stockfixture
