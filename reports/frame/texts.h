#pragma once
// The fixed texts and colours of the report windows.
#include <QString>

namespace frame::text {

inline const QString NothingFound = QStringLiteral("Nu s-au gasit Inregistrari !!");
inline const QString Querying = QStringLiteral("Asteptati va rog ! Se interogheaza baza de date ...");
inline const QString Rendering = QStringLiteral("Asteptati va rog ! Raportul este in executie ...");
inline const QString EditedHead = QStringLiteral(" Urmatoarele filtrari au fost modificate ulterior selectiei:");
inline const QString EditedTail = QStringLiteral(" Pentru a putea continua repetati selectiile! ");
inline const QString InvertedRange =
    QStringLiteral("Data de inceput (%1) este dupa data de sfarsit (%2).\r\nAlegeti un interval de date corect!");
inline const QString NoDataForFilters =
    QStringLiteral("Nu exista date care sa corespunda filtrelor alese.\r\nModificati filtrele si raportati din nou.");
inline const QString Attention = QStringLiteral("ATENTIE!");
inline const QString Error = QStringLiteral("EROARE!");
inline const QString ExportUnavailable =
    QStringLiteral("Aceasta optiune nu este disponibila.\r\nIncercati un alt format!");
inline const QString ExportFailed = QStringLiteral("Export esuat. Contactati departamentul tehnic!");
inline const QString UnknownKind = QStringLiteral("Tipul de raport \"%1\" nu este cunoscut: nu exista raport de afisat.");
inline const QString ZeroRate = QStringLiteral("Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!");
inline const QString ZeroRateTitle = QStringLiteral("Eroare");
// What a partner report prints in place of a zero-rate document's figures when it goes on for the others.
inline const QString ZeroRateLine = QStringLiteral("EROARE: Valoarea cursului valutar = 0 Lei. Modificati cursul valutar !!");
// A report's statement stopped by the command timeout: which report, why, and what to try.
inline const QString StatementTimeout = QStringLiteral(
    "Raportul \"%1\" a fost oprit: serverul de baze de date a lucrat la el mai mult decat timpul permis unei "
    "interogari.\r\nIncercati o perioada mai scurta sau mai putini parteneri (un singur client sau furnizor, o "
    "grupa, o gestiune), apoi raportati din nou.");
inline const QString StatementTimeoutTitle = QStringLiteral("Raport oprit");
inline const QString BadCompany = QStringLiteral("Prefixul societatii \"%1\" nu este valid si nu va fi folosit.");

}  // namespace frame::text

namespace frame::color {
constexpr quint32 Black = 0x00000000;
constexpr quint32 Focused = 0x00404040;  // dark grey
constexpr quint32 Yellow = 0x00BFFFFF;   // "Galben" on screen
constexpr quint32 Green = 0x00C1D7B0;    // "Verde" on screen
constexpr quint32 White = 0x00FFFFFF;
}  // namespace frame::color

namespace frame::icon {
constexpr int Critical = 16;
constexpr int Exclamation = 48;
constexpr int Information = 64;
}  // namespace frame::icon
