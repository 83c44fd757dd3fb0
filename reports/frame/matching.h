#pragma once
// The rules every report window applies to what the user types into a lookup field.
#include <QString>
#include <optional>

namespace frame {

// How a typed text becomes a LIKE pattern. A typed "/" stands for "%" in both rules.
enum class MatchRule {
  Prefix,    // no "/" typed: "%" is appended, so the text matches as a prefix
  Wildcard,  // the text (with "/" as "%") must match the whole value
};
QString likePattern(const QString& typed, MatchRule rule);

// Characters the lookup fields refuse on key press: apostrophe, semicolon, percent sign, comma,
// double quote and blank (the blank accepted where `blankAccepted`: every lookup field).
bool refusedInLookup(int keyAscii, bool blankAccepted = false);

// Report kinds whose partner lookups read suppliers; every other kind reads clients.
bool supplierSide(const QString& reportKind);

// The host hands the report windows a text that the producer and product type lookups write in front
// of their table names: the company database's qualifier ("Demo_2026.dbo.", "[Demo_2026].dbo.",
// "Demo_2026..") or nothing. Anything else is refused (nullopt), so the text can never carry SQL, and so
// is the qualifier of any company but the connection's own (`ownSchema`, ado::Connection::Company()), so
// a window never lists another company's data.
std::optional<QString> companyPrefix(const QString& soc, const QString& ownSchema);

}  // namespace frame
