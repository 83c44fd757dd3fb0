#include "reports/frame/readers.h"

#include "platform/ado/ado.h"
#include "platform/com/error.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"
#include "reports/frame/statement.h"
#include "shared/numericfield/numbertext.h"
#include "viewers/common/records.h"
#include "viewers/common/templates.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace frame {
namespace {

const QString kGone = QStringLiteral("Acest document a fost sters!");
const QString kGoneOrCancelled = QStringLiteral("Acest document a fost sters sau este anulat!");
const QString kGoneTitle = QStringLiteral("Inregistrare Stearsa");
const QString kAttention = QStringLiteral("Atentie!");
const QString kError = QStringLiteral("Eroare");
// A parameter marker; the statements set their values in the markers' order afterwards.
const QString kMark = QStringLiteral("?");

void say(const QString& prompt, int icon, const QString& title, int x = 0, int y = 0) {
  std::unique_ptr<outside::MessageService> box(
      com::createObject<outside::MessageService>(com::kMessageServiceProgId));
  box->Mesaj(prompt, icon, outside::mb::OkOnly, title, x, y);
}

void sayGone(const QString& prompt) { say(prompt, outside::mb::Critical, kGoneTitle, 3000, 3000); }

// Opens a reader's statement; a failure is told and gives nothing.
ado::RecordsetPtr open(const ReprintContext& ctx, const Statement& st) {
  try {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(st.text, ctx.connection, ado::adOpenStatic, ado::adLockOptimistic, ado::adCmdText, st.params);
    return rs;
  } catch (const std::exception& e) {
    say(QStringLiteral("Documentul nu a putut fi citit din baza de date:\r\n") + QString::fromUtf8(e.what()), outside::mb::Critical,
        kError);
    return nullptr;
  }
}

// Reads one value (the first column of the first row), or an invalid value when there is no row.
QVariant scalar(ado::Connection* c, const Statement& st) {
  ado::Recordset rs;
  rs.Open(st.text, c, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText, st.params);
  return rs.EOF_() ? QVariant() : rs.fields().Item(0).Value();
}

// Creates the viewer and calls it; a viewer that is not installed, or a call that fails, is told.
bool show(const QString& progId, const QString& method, const QVariantList& args) {
  std::unique_ptr<QObject> viewer;
  try {
    viewer.reset(com::createObject(progId));
  } catch (const std::exception&) {
    say(QStringLiteral("Programul de tiparire %1 nu este instalat: documentul nu poate fi aratat.").arg(progId),
        outside::mb::Critical, kError);
    return false;
  }
  try {
    com::invoke(viewer.get(), method, args);
  } catch (const std::exception& e) {
    say(QStringLiteral("Programul de tiparire %1 nu a putut arata documentul:\r\n%2").arg(progId, QString::fromUtf8(e.what())),
        outside::mb::Critical, kError);
    return false;
  }
  return true;
}

QVariant record(const ado::RecordsetPtr& rs) { return QVariant::fromValue(rs.get()); }

// Every reader: the statement read into the viewer's record; no row is the document gone; else the
// viewer shows the record, given with the arguments that `args` makes of it.
bool readAndShow(const ReprintContext& ctx, const Statement& st, const QString& gone, const QString& progId,
                 const QString& method, const std::function<QVariantList(const QVariant&)>& args) {
  ado::RecordsetPtr rs = open(ctx, st);
  if (!rs) return false;
  if (rs->EOF_()) {
    sayGone(gone);
    return false;
  }
  return show(progId, method, args(record(rs)));
}

// A document number that is a whole number (inventory counts, receipt and production notes); any other
// text names no document: the document is told gone.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (ok) return n;
  sayGone(kGone);
  return std::nullopt;
}

// The company's own fields, from its row in AdmVarnel.dbo.Societati (alias S).
const QString kCompanyRow = QStringLiteral(" CROSS JOIN AdmVarnel.dbo.Societati S");

// The issuer block (name, address, county, fiscal code, register number, bank, account, an empty
// text) and the receiver block (name, register number, fiscal code, address, county, account, bank,
// an empty text) of the company and of a partner row P.
QStringList companyIssuer() {
  return {"S.DenumireS", "S.Adresa", "S.Judetul", "S.CodFiscal", "S.J", "S.Banca", "S.ContBanca", "''"};
}
QStringList companyReceiver() {
  return {"S.DenumireS", "S.J", "S.CodFiscal", "S.Adresa", "S.Judetul", "S.ContBanca", "S.Banca", "''"};
}
QStringList partnerIssuer(const QString& name) {
  return {name, "P.[Adresa Facturare]", "P.Judet", "P.[Cod Fiscal]", "P.[Nr de imatriculare in RC]", "P.DenumireBanca",
          "P.[Cont Bancar]", "''"};
}
QStringList partnerReceiver(const QString& name) {
  return {name, "P.[Nr de imatriculare in RC]", "P.[Cod Fiscal]", "P.[Adresa Facturare]", "P.Judet", "P.[Cont Bancar]",
          "P.DenumireBanca", "''"};
}
QStringList nameOnly(const QString& name) { return {name, "''", "''", "''", "''", "''", "''", "''"}; }

const char* const kBlockNames[16] = {"DenSoc", "Sediul", "Judetul", "CodF",  "NrReg",   "Banca", "Cont",  "Aut",
                                     "Tert",   "NrRegT", "CodFT",   "SediulT", "JudetulT", "ContT", "BancaT", "AutT"};

// One document family as the delivery note and the invoice readers see it.
struct Family {
  QString header, lines, key;   // tables (without qualifier) and the header's key column
  QString date;                 // the header's date column
  QString partnerJoin;          // joins P to H ("" when the blocks name no partner)
  QStringList issuer, receiver;
  QString name = "L.[Denumire produs]", quantity = "L.Cantitatea", price = "L.Pret", code = "L.[Cod Produs]";
  QString lineKey = "L.Document", crt = "L.Crt";
  bool textLines = true;
  bool ownSeries = false;       // lines per page from the document's series (else 39)
  QString currency;             // the order's currency (seventh argument), "" for none
};

enum class Side { Company, Supplier, Client };

Family salesFamily(const QString& header, const QString& lines, const QString& partnerColumn, const QString& partnerName,
                   Side issuer) {
  Family f;
  f.header = header;
  f.lines = lines;
  f.key = "Document";
  f.date = "[Data Documentului]";
  const QString table = issuer == Side::Supplier ? "Furnizori" : "Magazine";
  const QString keyColumn = issuer == Side::Supplier ? "Furnizor" : "Magazin";
  f.partnerJoin = QStringLiteral(" INNER JOIN %soc%%1 P WITH (nolock) ON P.[%2] = H.[%3]").arg(table, keyColumn, partnerColumn);
  if (issuer == Side::Supplier) {
    f.issuer = partnerIssuer("H." + partnerName);
    f.receiver = companyReceiver();
  } else {
    f.issuer = companyIssuer();
    f.receiver = partnerReceiver("H." + partnerName);
  }
  return f;
}

// The family of a sales, purchase or foreign-trade kind.
std::optional<Family> documentFamily(int kind) {
  if ((kind >= 5 && kind <= 12) || (kind >= 70 && kind <= 76)) {
    Family f = salesFamily("Cap_IESIRI", "Linii_IESIRI", "Client", "[Denumire Client]", Side::Company);
    f.ownSeries = true;
    return f;
  }
  if ((kind >= 55 && kind <= 62) || (kind >= 80 && kind <= 86))
    return salesFamily("CapDocInt", "[Linii DocInt]", "Furnizor", "[Denumire Furnizor]", Side::Supplier);
  if (kind == 13 || (kind >= 77 && kind <= 79))
    return salesFamily("CapDocIntE", "[Linii DocIntE]", "Furnizor", "[Denumire Furnizor]", Side::Company);
  if (kind == 63 || (kind >= 87 && kind <= 89))
    return salesFamily("CapDocIntE", "[Linii DocIntE]", "Furnizor", "[Denumire Furnizor]", Side::Supplier);
  return std::nullopt;
}

bool isDeliveryKind(int kind) {
  return (kind >= 5 && kind <= 8) || (kind >= 55 && kind <= 58) || kind == 80 || kind == 81 || kind == 70 || kind == 71;
}

QString qualified(QString text, const QString& soc) { return text.replace(QStringLiteral("%soc%"), soc); }

// The delivery note record of a document: its product lines and text lines, ordered by CRT.
Statement deliveryStatement(const ReprintContext& ctx, const Family& f, const QString& number, bool orderVariant) {
  Statement st;
  QStringList head;
  for (int i = 0; i < 8; ++i) head << f.issuer[i] + " AS " + kBlockNames[i];
  for (int i = 0; i < 8; ++i) head << f.receiver[i] + " AS " + kBlockNames[8 + i];
  head << "CAST(H." + f.key + " AS nvarchar(50)) AS Document" << "CONVERT(nvarchar(10), H." + f.date + ", 103) AS DataDoc";
  for (const char* n : {"Delegat", "BISeria", "BINr", "BIEliberat", "MijlocT", "NrMasina"}) head << QStringLiteral("'' AS ") + n;
  const QString from = " FROM %soc%" + f.header + " H WITH (nolock)" + f.partnerJoin + kCompanyRow;
  const QString count = orderVariant
      ? QStringLiteral("(SELECT COUNT(*) FROM %soc%%1 C WHERE C.Document = H.%2)").arg(f.lines, f.key)
      : QStringLiteral("(SELECT COUNT(*) FROM %soc%%1 C WHERE C.Document = H.%2) + "
                       "(SELECT COUNT(*) FROM %soc%Linii_Text T WHERE T.Document = H.%2)").arg(f.lines, f.key);
  st.text = "SELECT " + head.join(", ") + ", " + f.crt + " AS CRT, " + f.name + " AS DenProdus, CP.[Unitate de Vanzare] AS UM, " +
            f.quantity + " AS CantElib, " + f.price + " AS Pret, " + f.quantity + " * " + f.price +
            " AS Valoare, '' AS Text, " + count + " AS Max" + from + " INNER JOIN %soc%" + f.lines +
            " L WITH (nolock) ON " + f.lineKey + " = H." + f.key + " INNER JOIN %soc%CoduriProdus CP WITH (nolock) ON CP.[Cod Produs] = " +
            f.code + " WHERE H." + f.key + " = " + kMark + " AND S.Id = " + kMark;
  st.params = {number, ctx.idSoc};
  if (f.textLines)
    st.text += " UNION ALL SELECT " + head.join(", ") + ", T.Crt, '', '', 0, 0, 0, T.Text, " + count + from +
               " INNER JOIN %soc%Linii_Text T WITH (nolock) ON T.Document = H." + f.key + " WHERE H." + f.key + " = " +
               kMark + " AND S.Id = " + kMark;
  if (f.textLines) st.params << number << ctx.idSoc;
  st.text = qualified(st.text + " ORDER BY CRT", ctx.soc);
  return st;
}

bool showDeliveryNote(const ReprintContext& ctx, const Family& f, const QString& number, int ec, int lines,
                      bool orderVariant) {
  return readAndShow(ctx, deliveryStatement(ctx, f, number, orderVariant), kGone, progid::Dispatch, QStringLiteral("AvizView"),
                     [&](const QVariant& rec) {
                       QVariantList args{false, rec, ec, lines, 1, ctx.appPath};
                       if (orderVariant) args << f.currency;
                       return args;
                     });
}

int seriesLines(const ReprintContext& ctx, const QString& number) {
  const int lines = linesPerPage(ctx.connection, ctx.soc, number);
  if (lines < 0)
    say(QStringLiteral("Numarul %1 nu face parte din nicio serie de documente: nu se stie pe ce hirtie se tipareste.")
            .arg(number),
        outside::mb::Exclamation, kAttention);
  return lines;
}

// Transfers (4), other receipts (2) and issues (3) as delivery notes.
bool printDeliveryNote(const ReprintContext& ctx, int kind, const QString& number) {
  if (kind == 160 || kind == 161) {
    Family f = salesFamily("CC", "CL", "Tert", "Denumire", kind == 160 ? Side::Supplier : Side::Client);
    f.date = "Data";
    f.name = "L.Denumire";
    f.quantity = "L.Cantitate";
    f.code = "L.Cod";
    f.textLines = false;
    Statement cur;
    cur.text = QStringLiteral("SELECT Valuta FROM %1CC WHERE Document = %2").arg(ctx.soc, cur.bind(number));
    try {
      f.currency = scalar(ctx.connection, cur).toString();
    } catch (const std::exception&) {
    }
    return showDeliveryNote(ctx, f, number, kind, 39, true);
  }
  Family f;
  f.key = kind == 4 ? "IdTransfer" : "IdBonConsum";
  f.header = kind == 4 ? "CapTransF" : "CapBonConsum";
  f.lines = kind == 4 ? "LiniiTransfer" : "LiniiBonC";
  f.date = "Data";
  f.quantity = "L.Cantitatea";
  if (kind == 4) {
    f.issuer = nameOnly("H.[Descriere Depozit]");
    f.receiver = nameOnly("H.[DesDepozitPrimit]");
  } else if (kind == 2) {
    f.issuer = nameOnly("H.Primitor");
    f.receiver = companyReceiver();
  } else {
    f.issuer = companyIssuer();
    f.receiver = nameOnly("H.Primitor");
  }
  int lines = 39;
  if (kind != 2) {
    lines = seriesLines(ctx, number);
    if (lines < 0) return false;
  }
  return showDeliveryNote(ctx, f, number, 9, lines, false);
}

// Delivery notes and custody moves of the sales and purchase families.
bool printFamilyDeliveryNote(const ReprintContext& ctx, int kind, const QString& number) {
  const Family f = *documentFamily(kind);
  int lines = 39;
  if (f.ownSeries) {
    lines = seriesLines(ctx, number);
    if (lines < 0) return false;
  }
  return showDeliveryNote(ctx, f, number, kind, lines, false);
}

QString depotText(const QString& number, const QString& name) {
  return "LTRIM(STR(" + number + ")) + ', ' + COALESCE(" + name + ", '')";
}

bool printVoucher(const ReprintContext& ctx, int kind, const QString& number) {
  Statement st;
  QString predator, primitor, debit, credit, from;
  if (kind == 4) {
    predator = depotText("H.Depozit", "H.[Descriere Depozit]");
    primitor = depotText("H.CatreDepozit", "H.[DesDepozitPrimit]");
    debit = credit = "' '";
    from = " FROM %soc%CapTransF H INNER JOIN %soc%LiniiTransfer L ON L.Document = H.IdTransfer"
           " INNER JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs]" + kCompanyRow +
           " WHERE H.IdTransfer = ";
  } else {
    const QString depot = depotText("H.Depozit", "H.[Descriere Depozit]");
    predator = kind == 2 ? "H.Primitor" : depot;
    primitor = kind == 2 ? depot : "H.Primitor";
    // The stock card debits an issue to its kind's account; the reports debit a receipt to it.
    const bool kindDebited = (kind == 3) != ctx.receiptDebitsKindAccount;
    debit = kindDebited ? "TB.Cont" : "TP.Cont";
    credit = kindDebited ? "TP.Cont" : "TB.Cont";
    from = " FROM %soc%CapBonConsum H INNER JOIN %soc%LiniiBonC L ON L.Document = H.IdBonConsum"
           " INNER JOIN %soc%TipuriBonConsum TB ON TB.NumarBonConsum = H.[Tip Bon Consum]"
           " INNER JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs]"
           " INNER JOIN %soc%TipuriProduse TP ON TP.[Tip Produs] = CP.[Tip Produs]" + kCompanyRow +
           " WHERE H.IdBonConsum = ";
  }
  st.text = "SELECT S.DenumireS AS Unitatea, CAST(H." + QString(kind == 4 ? "IdTransfer" : "IdBonConsum") +
            " AS nvarchar(50)) AS NumarDoc, DAY(H.Data) AS Zi, MONTH(H.Data) AS Luna, YEAR(H.Data) AS An, ' ' AS Comanda, " +
            predator + " AS Predator, " + primitor + " AS Primitor, ' ' AS NrComanda, L.[Denumire produs] AS DenProdus, " +
            debit + " AS Debitor, " + credit + " AS Creditor, L.[Cod Produs] AS CodProdus, CP.[Unitate de Vanzare] AS UM, "
            "L.Cantitatea AS CantNecesar, L.Cantitatea AS CantElib, L.Pret AS Pret" + from;
  st.text += kMark + " AND S.Id = " + kMark;
  st.params = {number, ctx.idSoc};
  st.text = qualified(st.text, ctx.soc);
  return readAndShow(ctx, st, kGoneOrCancelled, progid::Voucher, QStringLiteral("Apel"), [&](const QVariant& rec) {
    QVariantList args{QStringLiteral("BonConsum"), rec, ctx.dataProgram.toString(QStringLiteral("dd/MM/yyyy")), false};
    if (kind != 4) args << kind;
    return args;
  });
}

bool printReceiptNote(const ReprintContext& ctx, const QString& number) {
  // The card shows a receipt note as "NIR 000045 - F: 45": the note is the number after ": ", matched
  // whole (note 45 is not note 450).
  const int at = number.indexOf(QStringLiteral(": "));
  const std::optional<int> id = wholeNumber(at < 0 ? number : number.mid(at + 2));
  if (!id) return false;
  Statement st;
  st.text = qualified(
      "SELECT S.DenumireS AS DenSoc, S.CodFiscal AS CodF, S.J AS NrReg, S.Banca AS Banca, S.ContBanca AS Cont, "
      "H.[Data Intrare Gestiune] AS DataNir, H.[Denumire Furnizor] AS Furnizor, F.[Cod Fiscal] AS CodFF, "
      "CASE WHEN H.[Tip Document] = 'F' THEN 'Factura Nr.' WHEN H.[Tip Document] = 'FE' THEN 'Factura Externa Nr.' "
      "ELSE 'Aviz Nr.' END AS TipDoc, COALESCE(H.[Document Furnizor], H.Factura, '') AS Document, "
      "COALESCE(H.[Data Documentului], H.[Data Document]) AS DataDoc, "
      "H.[Nr Masina Transport] AS NrMasina, H.Document AS NrNIR, L.Crt AS CRT, L.[Cod Produs] AS CodProdus, "
      "L.[Denumire produs] AS DenumireProdus, CP.[Unitate de Vanzare] AS UnitV, L.Cantitatea AS Cantitatea, "
      "L.[Pret Achizitie] AS PretA, CASE WHEN L.[Pret Achizitie] = 0 THEN 100 ELSE (L.PretV / L.[Pret Achizitie] - 1) * 100 END "
      "AS Adaos, L.TVA AS TVA, L.PretV AS Pret, L.Cantitatea * L.[Pret Achizitie] AS ValNet, "
      "(SELECT COUNT(*) FROM %soc%[Linii Intrari] C WHERE C.IdDocument = H.IdDocument) AS Max "
      "FROM %soc%[Cap INTRARI] H INNER JOIN %soc%[Linii Intrari] L ON L.IdDocument = H.IdDocument "
      "INNER JOIN %soc%Furnizori F ON F.Furnizor = H.Furnizor "
      "INNER JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs]" + kCompanyRow +
          " WHERE H.IdDocument = " + kMark + " AND S.Id = " + kMark + " ORDER BY L.Crt",
      ctx.soc);
  st.params = {*id, ctx.idSoc};
  return readAndShow(ctx, st, kGone, progid::Receipt, QStringLiteral("NrView"),
                     [&](const QVariant& rec) -> QVariantList { return {false, rec, ctx.windowHandle}; });
}

bool printInventoryList(const ReprintContext& ctx, const QString& number) {
  const std::optional<int> id = wholeNumber(number);
  if (!id) return false;
  // The counted stock is the book stock and the difference as the card counts it: a surplus enters.
  Statement st;
  st.text = qualified(
      "SELECT S.DenumireS AS Unitatea, CONVERT(nvarchar(10), H.[Data Inventar], 103) AS DataDocument, "
      "H.[Denumire Depozit] AS DenDepozit, L.[Denumire Produs] AS DenProdus, L.[Cod Produs] AS CodProdus, "
      "CP.[Unitate de Vanzare] AS UM, L.[Stoc Scriptic] + L.Diferente AS StocFaptic, L.[Stoc Scriptic] AS StocScriptic, "
      "CASE WHEN L.Diferente > 0 THEN L.Diferente ELSE 0 END AS DifPlus, "
      "CASE WHEN L.Diferente < 0 THEN -L.Diferente ELSE 0 END AS DifMinus, L.Pret AS Pret, "
      "H.[Comisie Inventariere] AS Comisia, H.Gestionar AS Gestionar, H.Contabilitate AS Contabilitate "
      "FROM %soc%CapInventar H INNER JOIN %soc%LiniiInv L ON L.Document = H.IdInventar "
      "INNER JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs]" + kCompanyRow +
          " WHERE H.IdInventar = " + kMark + " AND S.Id = " + kMark + " ORDER BY L.Crt",
      ctx.soc);
  st.params = {*id, ctx.idSoc};
  return readAndShow(ctx, st, kGone, progid::Count, QStringLiteral("Apel"),
                     [&](const QVariant& rec) -> QVariantList { return {rec, QStringLiteral("Plin")}; });
}

bool printWorkOrder(const ReprintContext& ctx, const QString& number) {
  Statement st;
  st.text = qualified(
      "SELECT O.Id AS Comanda, O.Cod AS CodP, O.Denumire AS DenP, O.Intocmit AS Intocmit, O.Cantitate AS Cantitate, "
      "O.DataDoc AS DataE, O.DataLimita AS DataL, "
      "CASE WHEN CC.Document IS NULL THEN NULL ELSE O.IdSup + ', ' + CC.Tert + ' ' + COALESCE(CC.Denumire, '') END AS ComSup, "
      "'productie' AS ProdusFinit FROM %soc%pC O LEFT OUTER JOIN %soc%CC CC ON CC.Document = O.IdSup WHERE O.Id = " +
          st.bind(number),
      ctx.soc);
  return readAndShow(ctx, st, kGone, progid::WorkOrder, QStringLiteral("AvizView"),
                     [&](const QVariant& rec) -> QVariantList { return {false, rec, ctx.appPath}; });
}

bool printHandoverNote(const ReprintContext& ctx, const QString& number) {
  const std::optional<int> id = wholeNumber(number);
  if (!id) return false;
  // A month without overhead shows the note without it.
  Statement st;
  st.text = qualified(
      "SELECT N.Id AS NrDoc, N.Data AS Data, N.pC AS Comanda, N.Cod AS CodP, N.Denumire AS DenP, N.Intocmit AS Intocmit, "
      "N.Dep AS Depozit, N.Cantitate AS Cantitate, L.Tip AS Tip, L.Cod AS Cod, L.Denumire AS Denumire, "
      "L.Scriptic AS TimpFT, L.PretScriptic AS PretFT, L.Scriptic * L.PretScriptic AS ValoareFT, L.Cantitate AS TimpNP, "
      "L.Pret AS PretNP, L.Pret * L.Cantitate AS ValoareNP, R.regie AS regie, R.luna AS luna "
      "FROM %soc%pNp N INNER JOIN %soc%pNpL L ON L.Id = N.Id LEFT OUTER JOIN %soc%pRegie R ON R.T = MONTH(N.Data) "
      "WHERE N.Id = " + st.bind(*id) + " ORDER BY L.Crt",
      ctx.soc);
  return readAndShow(ctx, st, kGone, progid::Handover, QStringLiteral("AvizView"),
                     [&](const QVariant& rec) -> QVariantList { return {false, rec, ctx.appPath}; });
}

// The print form of a transfer's or voucher's type: "Doc Sters" for a type without one, empty when the
// document or its type is gone.
QString printForm(const ReprintContext& ctx, int kind, const QString& number) {
  Statement st;
  st.text = kind == 4 ? QStringLiteral("SELECT COALESCE(T.[Forma Tiparire], 'Doc Sters') FROM %1TipuriBonConsum T "
                                       "INNER JOIN %1CapTransF H ON H.TipTransfer = T.NumarBonConsum WHERE H.IdTransfer = ")
                            .arg(ctx.soc)
                      : QStringLiteral("SELECT COALESCE(T.[Forma Tiparire], 'Doc Sters') FROM %1TipuriBonConsum T "
                                       "INNER JOIN %1CapBonConsum H ON H.[Tip Bon Consum] = T.NumarBonConsum WHERE H.IdBonConsum = ")
                            .arg(ctx.soc);
  st.text += st.bind(number);
  return scalar(ctx.connection, st).toString().trimmed();
}

Reader readerOfForm(const QString& form) {
  if (form == QLatin1String("Doc Sters")) return Reader::Deleted;
  if (form == QLatin1String("Aviz")) return Reader::DeliveryNote;
  if (form == QLatin1String("Bon Consum")) return Reader::Voucher;
  return Reader::Nothing;
}

// Why a transfer or voucher opens nothing: it is gone (no form read), or its type prints in a form
// no viewer shows.
void tellNothingToShow(const QString& form, const QString& number) {
  if (form.isEmpty())
    say(QStringLiteral("Documentul %1 nu se mai gaseste in baza de date: nu are ce sa se arate.").arg(number),
        outside::mb::Information, kAttention);
  else
    say(QStringLiteral("Tipul documentului %1 se tipareste ca \"%2\": se pot arata doar documentele tiparite ca \"Aviz\" "
                       "sau \"Bon Consum\".")
            .arg(number, form),
        outside::mb::Information, kAttention);
}

}  // namespace

int linesPerPage(ado::Connection* connection, const QString& soc, const QString& number) {
  const QVariant paper = seriesValue(connection, soc, number, QStringLiteral("TipHartie"));
  if (!paper.isValid()) return -1;
  return paper.toString().trimmed() == QLatin1String("A4") ? 39 : 8;
}

QVariant seriesValue(ado::Connection* connection, const QString& soc, const QString& number, const QString& column) {
  // "SERIE 123": the series before the first blank, the number read from the start of the rest.
  const int blank = number.indexOf(QLatin1Char(' '));
  const QString series = blank < 0 ? QString() : number.left(blank);
  const QString rest = blank < 0 ? number : number.mid(blank + 1);
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(rest);
  const qlonglong value = m.hasMatch() ? m.captured(1).toLongLong() : 0;
  Statement st;
  st.text = QStringLiteral("SELECT %1 FROM %2SeriiDocumente WHERE FirstDoc <= ? AND LastDoc >= ? AND Serie = ? ORDER BY IdSerie")
                .arg(column, soc);
  st.params = {value, value, series};
  ado::Recordset rs;
  rs.Open(st.text, connection, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText, st.params);
  if (rs.EOF_()) return {};
  const QVariant v = rs.fields().Item(0).Value();
  return v.isNull() ? QVariant(QString()) : v;
}

namespace {

enum class InvoiceFamily { Sales, Exports, Imports, Purchases };

std::optional<InvoiceFamily> invoiceFamily(int kind) {
  if ((kind >= 9 && kind <= 12) || (kind >= 72 && kind <= 76)) return InvoiceFamily::Sales;
  if (kind == 13 || (kind >= 77 && kind <= 79)) return InvoiceFamily::Exports;
  if (kind == 63 || (kind >= 87 && kind <= 89)) return InvoiceFamily::Imports;
  if ((kind >= 59 && kind <= 62) || (kind >= 82 && kind <= 86)) return InvoiceFamily::Purchases;
  return std::nullopt;
}

// Exports and imports of zero VAT (the temporary ones among them) print no VAT and no excise.
bool zeroVat(int kind) { return kind == 13 || kind == 79 || kind == 63 || kind == 89; }

// The stornos and returns of invoices, exports and imports: they store the figures of the goods taken
// back, and their kind gives the sign.
bool isReturn(int kind) {
  switch (kind) {
    case 10: case 12: case 73: case 76: case 78: case 60: case 62: case 83: case 86: case 88: return true;
    default: return false;
  }
}

// Invoices of delivery notes, the company's and a supplier's (and their returns): the goods left with the
// notes they name.
bool ofDeliveryNotes(int kind) { return kind == 11 || kind == 12 || kind == 61 || kind == 62; }

double cents(double v) { return std::round(v * 100.0) / 100.0; }

const QString kInvoiceGone = QStringLiteral("Acest document a fost sters!!");

// The document as one read: its product lines, then its free-text lines, ordered by CRT; every row
// carries the header and the partner. A product missing from the catalogue keeps its line, without a
// unit. Foreign documents' line taxes are the line's own total (ValoareTaxe).
Statement invoiceStatement(const ReprintContext& ctx, InvoiceFamily family, const QString& number) {
  const bool foreign = family == InvoiceFamily::Exports || family == InvoiceFamily::Imports;
  const bool client = family == InvoiceFamily::Sales || family == InvoiceFamily::Exports;
  const QString header = family == InvoiceFamily::Sales ? "Cap_IESIRI" : foreign ? "CapDocIntE" : "CapDocInt";
  const QString lines = family == InvoiceFamily::Sales ? "Linii_IESIRI" : foreign ? "[Linii DocIntE]" : "[Linii DocInt]";
  const QString linked = foreign ? QStringLiteral("''")
                                 : QStringLiteral("(SELECT TOP 1 R.DocP FROM %soc%RelatedF R WHERE R.DocT = H.Document "
                                                  "ORDER BY R.IdRelatie)");
  const QString head =
      "SELECT P.[Nr de imatriculare in RC] AS NrT, P.[Cod Fiscal] AS CFT, P.[Aut Cafea] AS ACT, P.[Aut Tigari] AS ATT, "
      "P.[Aut Alcool] AS AAT, P.[Adresa Facturare] AS AFT, P.Judet AS JT, P.Oras AS OT, P.[Cont Bancar] AS CBT, "
      "P.DenumireBanca AS BT, %soc%TaraPartener(P.Tara, P.Judet, P.[Cod Fiscal]) AS TaraP, P." +
      QString(client ? "Magazin" : "Furnizor") + " AS PCod, "
      "H.Document AS Doc, H.EC AS EC, H.[Data Documentului] AS Data, H.[Data Platii] AS DataP, H." +
      QString(family == InvoiceFamily::Sales ? "[Denumire Client]" : "[Denumire Furnizor]") +
      " AS Tert, H.[Valoare TVA] AS TotTVA, H.DateFactura AS DateFactura, " +
      (foreign ? "H.[Tip Valuta] AS TipValuta, H.[Curs Valutar] AS Curs, " : "'ROL' AS TipValuta, 1 AS Curs, ") + linked +
      " AS DocX, ";
  const QString from = " FROM %soc%" + header + " H INNER JOIN %soc%" + QString(client ? "Magazine" : "Furnizori") +
                       " P ON P." + (client ? "Magazin" : "Furnizor") + " = H." +
                       (family == InvoiceFamily::Sales ? "Client" : "Furnizor");
  // The line's value and VAT as the document stored them: a sale keeps both, a domestic purchase its VAT.
  const QString stored = family == InvoiceFamily::Sales       ? QStringLiteral("L.[Valoare Linie] AS ValL, L.[TVA Linie] AS TvaL")
                         : family == InvoiceFamily::Purchases ? QStringLiteral("NULL AS ValL, L.[TVA Linie] AS TvaL")
                                                              : QStringLiteral("NULL AS ValL, NULL AS TvaL");
  Statement st;
  st.text = head + "L.Crt AS CRT, L.[Cod Produs] AS CodP, L.[Denumire Produs] AS DenP, L.Cantitatea AS Cant, L.Pret AS Pret, "
                   "L.Discount AS Disc, L.TVA AS TVA, L." + QString(foreign ? "ValoareTaxe" : "Accize") +
            " AS Accize, '' AS Text, CP.[Unitate De Vanzare] AS UnitV, " + stored + from + " INNER JOIN %soc%" + lines +
            " L ON L.Document = H.Document LEFT JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs] "
            "WHERE H.Document = " + st.bind(number);
  st.text += " UNION ALL " + head + "T.Crt, '', '', 0, 0, 0, 0, 0, T.Text, '', NULL, NULL" + from +
             " INNER JOIN %soc%Linii_Text T ON T.Document = H.Document WHERE H.Document = " + st.bind(number);
  st.text = qualified(st.text + " ORDER BY CRT", ctx.soc);
  return st;
}

QString dayText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString textOf(ado::Recordset& rs, const char* name) {
  const QVariant v = rs.fields().Item(QString::fromLatin1(name)).Value();
  return v.isNull() ? QString() : v.toString();
}
double amountOf(ado::Recordset& rs, const char* name) {
  return rs.fields().Item(QString::fromLatin1(name)).Value().toDouble();
}

// The legal mentions of the paper, one a line: VAT on collection, the exemption of a supply to a client
// abroad that charges no VAT (as the VAT return classes the client), or, for a company that is no VAT payer, the
// special exemption of small enterprises its supplies fall under (Fiscal Code art. 310; art. 319 (20): an invoice
// that charges no VAT names the provision it is exempt under), the delivery date of the notes an invoice of
// delivery notes names when it is not the invoice's.
constexpr const char* kSmallEnterpriseMention = "scutit conform art. 310 - regim special de scutire";

QString mentions(const ReprintContext& ctx, int kind, InvoiceFamily family, const QString& number, const QVariant& date,
                 const QString& client, bool chargesVat) {
  QStringList out;
  if (kind == 74 || kind == 84) out << QStringLiteral("TVA la incasare");
  if (!chargesVat && (family == InvoiceFamily::Sales || family == InvoiceFamily::Exports)) {
    Statement payer;
    payer.text = qualified(QStringLiteral("SELECT %soc%SocietatePlatitoareTva()"), ctx.soc);
    Statement st;
    st.text = qualified(QStringLiteral("SELECT %soc%ClasaLivrare(") + st.bind(client.trimmed()) + ")", ctx.soc);
    const bool exempt = !scalar(ctx.connection, payer).toBool();
    const QString where = exempt ? QString() : scalar(ctx.connection, st).toString();
    if (exempt) out << QString::fromUtf8(kSmallEnterpriseMention);
    else if (where == QLatin1String("intracomunitara")) out << QStringLiteral("scutit conform art. 294 alin. (2) lit. a)");
    else if (where == QLatin1String("export")) out << QStringLiteral("scutit conform art. 294 alin. (1) lit. a)");
  }
  if (ofDeliveryNotes(kind)) {
    Statement st;
    st.text = qualified(QStringLiteral("SELECT R.DocP AS Doc, A.[Data Documentului] AS Data FROM %soc%RelatedF R INNER JOIN %soc%") +
                            (family == InvoiceFamily::Sales ? "Cap_IESIRI" : "CapDocInt") +
                            " A ON A.Document = R.DocP WHERE R.DocT = " + st.bind(number) + " ORDER BY R.IdRelatie",
                        ctx.soc);
    ado::Recordset rs;
    rs.Open(st.text, ctx.connection, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText, st.params);
    QStringList notes;
    for (; !rs.EOF_(); rs.MoveNext()) {
      const QString day = dayText(rs.fields().Item(QStringLiteral("Data")).Value());
      if (day != dayText(date)) notes << QStringLiteral("%1 (aviz %2)").arg(day, textOf(rs, "Doc").trimmed());
    }
    if (!notes.isEmpty()) out << QStringLiteral("Data livrarii: ") + notes.join(QStringLiteral(", "));
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace

bool printInvoice(const ReprintContext& ctx, int kind, const QString& number) {
  const std::optional<InvoiceFamily> family = invoiceFamily(kind);
  if (!family) {
    sayGone(kInvoiceGone);
    return false;
  }
  const bool foreign = *family == InvoiceFamily::Exports || *family == InvoiceFamily::Imports;
  const bool issued = *family == InvoiceFamily::Sales || *family == InvoiceFamily::Exports;
  // Asked before anything is read: a document that is gone is told after the answer.
  bool currencyPrices = false;
  if (foreign) {
    std::unique_ptr<outside::MessageService> box(com::createObject<outside::MessageService>(com::kMessageServiceProgId));
    currencyPrices = box->Mesaj(QStringLiteral("Preturi in valuta?"), outside::mb::Question, outside::mb::YesNo,
                                QStringLiteral("Selectare moneda")) == outside::mb::Yes;
  }
  const ado::RecordsetPtr doc = open(ctx, invoiceStatement(ctx, *family, number));
  if (!doc) return false;
  if (doc->EOF_()) {
    sayGone(kInvoiceGone);
    return false;
  }

  Statement company;
  company.text = QStringLiteral("SELECT Judetul, DenumireS, Adresa, CodFiscal, J, Banca, ContBanca, Alcool, Cafea, Tigari, Orasul "
                                "FROM AdmVarnel.dbo.Societati WHERE ID = ") + company.bind(ctx.idSoc);
  const ado::RecordsetPtr soc = open(ctx, company);
  if (!soc) return false;
  if (soc->EOF_()) {
    say(QStringLiteral("Societatea (Id %1) nu se gaseste in lista societatilor: factura nu poate fi aratata fara datele ei.")
            .arg(ctx.idSoc),
        outside::mb::Critical, kError);
    return false;
  }

  // The series of the company's own invoices: the kind of goods its authorisations cover, its paper and
  // its copies. A number outside every series is a normal invoice on A5, in one copy.
  QString invoiceType = QStringLiteral("Normal");
  int paper = 31, copies = 1;
  if (issued) {
    const QString type = seriesValue(ctx.connection, ctx.soc, number, QStringLiteral("TipFactura")).toString();
    if (!type.isEmpty()) invoiceType = type;
    if (ctx.invoiceSeriesPaper) {
      paper = seriesValue(ctx.connection, ctx.soc, number, QStringLiteral("TipHartie")).toString().trimmed() == QLatin1String("A4")
                  ? 31
                  : 6;
      const int n = seriesValue(ctx.connection, ctx.soc, number, QStringLiteral("NumarCopii")).toInt();
      copies = n > 0 ? n : 1;
    }
  }

  ado::Recordset& r = *doc;
  const double rate = foreign ? amountOf(r, "Curs") : 1.0;
  // A rate of 0 cannot convert: the amounts stay in lei.
  const bool converted = foreign && currencyPrices && rate > 0;
  const double by = converted ? rate : 1.0;
  const QString currency = converted ? textOf(r, "TipValuta").trimmed() : QStringLiteral("ROL");

  auto fromCompany = [&](const char* column) { return textOf(*soc, column); };
  auto authorisation = [&](bool ofCompany) -> QString {
    if (invoiceType == QLatin1String("Alcool")) return ofCompany ? fromCompany("Alcool") : textOf(r, "AAT");
    if (invoiceType == QLatin1String("Cafea")) return ofCompany ? fromCompany("Cafea") : textOf(r, "ACT");
    if (invoiceType == QLatin1String("Tigari")) return ofCompany ? fromCompany("Tigari") : textOf(r, "ATT");
    return QString();
  };
  QVariantMap document;
  const QStringList issuerFields = {"DenSoc", "Sediul", "Judetul", "CodF", "NrReg", "Banca", "Cont", "Aut"};
  const QStringList recipientFields = {"Tert", "NrRegT", "CodFT", "SediulT", "JudetulT", "ContT", "BancaT", "AutT"};
  const QStringList companyBlock = {fromCompany("DenumireS"), fromCompany("Adresa"),  fromCompany("Judetul"),
                                    fromCompany("CodFiscal"), fromCompany("J"),       fromCompany("Banca"),
                                    fromCompany("ContBanca")};
  const QStringList partnerBlock = {textOf(r, "Tert"), textOf(r, "AFT"), textOf(r, "JT"), textOf(r, "CFT"),
                                    textOf(r, "NrT"),  textOf(r, "BT"),  textOf(r, "CBT")};
  const QStringList& issuer = issued ? companyBlock : partnerBlock;
  const QStringList& recipient = issued ? partnerBlock : companyBlock;
  // The recipient block lists name, register, fiscal code, address, county, account, bank.
  const QList<int> recipientOrder = {0, 4, 3, 1, 2, 6, 5};
  for (int i = 0; i < 7; ++i) {
    document.insert(issuerFields[i], issuer[i]);
    document.insert(recipientFields[i], recipient[recipientOrder[i]]);
  }
  document.insert("Aut", issued ? authorisation(true) : QString());
  document.insert("AutT", issued ? authorisation(false) : QString());
  document.insert("Document", textOf(r, "Doc"));
  document.insert("DataDoc", dayText(r.fields().Item(QStringLiteral("Data")).Value()));
  document.insert("DataP", dayText(r.fields().Item(QStringLiteral("DataP")).Value()));
  // The dispatch data: delegate, identity card series, number and issuer, means of transport, vehicle.
  const QStringList dispatch = textOf(r, "DateFactura").isEmpty() ? QStringList() : textOf(r, "DateFactura").split(QLatin1Char(':'));
  const QStringList dispatchFields = {"Delegat", "BISeria", "BINr", "BIEliberat", "MijlocT", "NrMasina"};
  for (int i = 0; i < dispatchFields.size(); ++i) document.insert(dispatchFields[i], dispatch.value(i));
  document.insert("DocX", textOf(r, "DocX"));
  document.insert("TotTVA", zeroVat(kind) ? 0.0 : (isReturn(kind) ? -1 : 1) * amountOf(r, "TotTVA") / by);
  document.insert("Valuta", currency);
  document.insert("Titlu", isReturn(kind) ? QStringLiteral("FACTURA STORNO") : QStringLiteral("FACTURA"));
  document.insert("LocalitateT", issued ? textOf(r, "OT") : fromCompany("Orasul"));
  document.insert("Localitate", issued ? fromCompany("Orasul") : textOf(r, "OT"));
  document.insert("TaraT", issued ? textOf(r, "TaraP") : QStringLiteral("Romania"));

  // A storno's stored figures are those of the goods it takes back; the paper states them with their sign.
  const double sign = isReturn(kind) ? -1.0 : 1.0;
  QList<QVariantMap> rows;
  QMap<double, double> unrounded;  // per rate: the running VAT of the lines that stored none
  QMap<double, double> printed;    // per rate: what the lines above printed of it
  bool computedVat = false;
  for (; !doc->EOF_(); doc->MoveNext()) {
    QVariantMap row = document;
    const double quantity = amountOf(r, "Cant"), d = amountOf(r, "Disc") / 100.0;
    const double price = amountOf(r, "Pret") / by * (1 - d);
    // Sales and purchases hold the excise per unit, foreign documents their taxes per line.
    const double taxes = foreign ? amountOf(r, "Accize") / by : amountOf(r, "Accize") * quantity;
    const bool textRow = !textOf(r, "Text").isEmpty();
    const double rate = amountOf(r, "TVA");
    const QVariant storedValue = r.fields().Item(QStringLiteral("ValL")).Value();
    const QVariant storedVat = r.fields().Item(QStringLiteral("TvaL")).Value();
    // The value and VAT the document stored, in lei (a value as typed, where its discount agrees with it,
    // as the document's own total reads it); a document that stored no VAT (or amounts in a currency)
    // rounds its lines' VAT once per rate, the bani going to the line whose running total adds them, so
    // the lines always add up to the summary by rate.
    const bool typed = !converted && !storedValue.isNull() && storedValue.isValid() &&
                       std::abs(storedValue.toDouble() - quantity * price) <= std::abs(quantity * amountOf(r, "Pret")) * 0.00005 + 0.00005;
    const double value = cents(typed ? storedValue.toDouble() : quantity * price);
    double vat = 0;
    if (!zeroVat(kind) && !textRow) {
      if (!converted && !storedVat.isNull() && storedVat.isValid()) {
        vat = storedVat.toDouble();
      } else {
        computedVat = true;
        // The base is the value with its excise, and an import's customs taxes on top.
        unrounded[rate] += rate / 100.0 * (quantity * price + (*family == InvoiceFamily::Imports ? taxes : 0.0));
        vat = cents(unrounded[rate]) - printed[rate];
        printed[rate] += vat;
      }
    }
    row.insert("CRT", r.fields().Item(QStringLiteral("CRT")).Value().toInt());
    row.insert("DenumireProdus", textOf(r, "DenP"));
    row.insert("UnitV", textRow ? QString() : textOf(r, "UnitV"));
    row.insert("Cantitatea", sign * quantity);
    row.insert("Pret", price);
    row.insert("ValNet", sign * value);
    row.insert("ValTVA", sign * vat);
    row.insert("Text", textOf(r, "Text"));
    row.insert("Accize", zeroVat(kind) ? 0.0 : sign * taxes);
    if (!textRow) row.insert("CotaTVA", QString::number(zeroVat(kind) ? 0.0 : rate, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%'));
    rows << row;
  }
  const ado::RecordsetPtr rsFactura = viewers::records::make(viewers::records::Invoice);
  // A document whose lines kept no VAT states theirs: its paper adds up.
  double linesVat = 0;
  for (const QVariantMap& row : rows) linesVat += row.value("ValTVA").toDouble();
  const double documentVat = computedVat ? cents(linesVat) : document.value("TotTVA").toDouble();
  doc->MoveFirst();
  const QString legal = mentions(ctx, kind, *family, textOf(r, "Doc"), r.fields().Item(QStringLiteral("Data")).Value(),
                                 textOf(r, "PCod"), std::abs(documentVat) >= 0.005);
  for (QVariantMap& row : rows) {
    row.insert("Max", static_cast<int>(rows.size()));
    row.insert("Mentiuni", legal);
    if (computedVat) row.insert("TotTVA", cents(linesVat));
    viewers::records::addRow(*rsFactura, row);
  }
  QVariantList args{false, record(rsFactura), kind, paper, copies, ctx.appPath};
  if (foreign) args << currencyPrices;
  return show(progid::Invoice, QStringLiteral("AvizView"), args);
}

Reader readerFor(const ReprintContext& ctx, int kind, const QString& number) {
  switch (kind) {
    case 0: return Reader::Nothing;  // the opening line of a product
    case 1: return Reader::InventoryList;
    case 64: return Reader::ReceiptNote;
    case 91: return Reader::WorkOrder;
    case 160:
    case 161: return Reader::DeliveryNote;
    case 90:
    case 500: return Reader::HandoverNote;
    case 2:
    case 3:
    case 4: return readerOfForm(printForm(ctx, kind, number));
    default: break;
  }
  if (kind < 0 || kind > 255) return Reader::Nothing;
  if (isDeliveryKind(kind)) return Reader::DeliveryNote;
  return Reader::Invoice;
}

bool reprint(const ReprintContext& ctx, int kind, const QString& number) {
  Reader reader = Reader::Nothing;
  try {
    if (ctx.tellsMissingDocument && kind >= 2 && kind <= 4) {
      const QString form = printForm(ctx, kind, number);
      reader = readerOfForm(form);
      if (reader == Reader::Nothing) {
        tellNothingToShow(form, number);
        return false;
      }
    } else {
      reader = readerFor(ctx, kind, number);
    }
  } catch (const std::exception& e) {
    say(QStringLiteral("Documentul nu a putut fi citit din baza de date:\r\n") + QString::fromUtf8(e.what()), outside::mb::Critical, kError);
    return false;
  }
  try {
    switch (reader) {
      case Reader::Nothing: return false;
      case Reader::Deleted:
        say(ctx.typeWithoutFormText.isEmpty() ? kGoneOrCancelled : ctx.typeWithoutFormText, outside::mb::Information, kAttention);
        return false;
      case Reader::InventoryList: return printInventoryList(ctx, number);
      case Reader::ReceiptNote: return printReceiptNote(ctx, number);
      case Reader::WorkOrder: return printWorkOrder(ctx, number);
      case Reader::HandoverNote: return printHandoverNote(ctx, number);
      case Reader::Voucher: return printVoucher(ctx, kind, number);
      case Reader::Invoice: return printInvoice(ctx, kind, number);
      case Reader::DeliveryNote:
        return kind == 2 || kind == 3 || kind == 4 || kind == 160 || kind == 161 ? printDeliveryNote(ctx, kind, number)
                                                                                 : printFamilyDeliveryNote(ctx, kind, number);
    }
  } catch (const std::exception& e) {
    say(QStringLiteral("Documentul nu a putut fi citit din baza de date:\r\n") + QString::fromUtf8(e.what()), outside::mb::Critical, kError);
  }
  return false;
}

bool printOwn(const ReprintContext& ctx, OwnDocument document, const QString& key) {
  Statement st;
  // The company's name heads the note and the list; a company not found prints without it.
  const QString company = QStringLiteral(" LEFT OUTER JOIN AdmVarnel.dbo.Societati S ON S.Id = ") + kMark;
  try {
    switch (document) {
      case OwnDocument::AccountingNote: {
        const std::optional<int> id = wholeNumber(key);
        if (!id) return false;
        st.text = qualified(
            "SELECT S.DenumireS AS Unitatea, H.NumarDocument AS NrDoc, H.DataDocument AS DataDoc, H.ExplicatieDoc AS Explicatie, "
            "L.Cont AS Cont, P.[Titlu Cont] AS DenCont, L.Explicatie AS Expl, L.Debit AS Debit, L.Credit AS Credit "
            "FROM %soc%zConta_CapInregistrari H INNER JOIN %soc%zContaLinii_I L ON L.Document = H.IdDocument "
            "LEFT OUTER JOIN %soc%zConta_Plan P ON P.Cont = L.Cont" + company + " WHERE H.IdDocument = " + kMark +
                " ORDER BY L.Crt",
            ctx.soc);
        st.params = {ctx.idSoc, *id};
        return readAndShow(ctx, st, kGone, progid::Document, QStringLiteral("AvizView"), [&](const QVariant& rec) -> QVariantList {
          return {false, rec, ctx.appPath, viewers::tpl::AccountingNote};
        });
      }
      case OwnDocument::PriceList:
        st.text = qualified(
            "SELECT S.DenumireS AS Unitatea, H.Lp AS Lp, H.Denumire AS DenLista, L.[Cod Produs] AS Cod, "
            "L.[Denumire Produs] AS Denumire, CP.[Unitate De Vanzare] AS UM, L.Pret AS Pret, L.Valuta AS Valuta "
            "FROM %soc%ListePret H INNER JOIN %soc%LiniiListePret L ON L.Lp = H.Lp "
            "LEFT OUTER JOIN %soc%CoduriProdus CP ON CP.[Cod Produs] = L.[Cod Produs]" + company + " WHERE H.Lp = " + kMark +
                " ORDER BY L.Crt",
            ctx.soc);
        st.params = {ctx.idSoc, key};
        return readAndShow(ctx, st, kGone, progid::Document, QStringLiteral("AvizView"), [&](const QVariant& rec) -> QVariantList {
          return {false, rec, ctx.appPath, viewers::tpl::PriceList};
        });
      case OwnDocument::CashReceipt:
      case OwnDocument::SundryCashReceipt: {
        // One paper of two sources: a client's cash receipt (CapIncasari 111, its payer a client, what it settles its
        // split) and an other cash receipt (CapApi 111, its payer named on it, what it is for its operation).
        struct Source {
          const char* table;
          const char* sum;       // the money received, in its currency
          const char* currency;
          const char* payer;     // the payer's columns, P the client where there is one
          const char* join;
          bool split;
        };
        static const Source kClients{"CapIncasari", "H.ValIni", "H.ValutaIni",
                                     "COALESCE(NULLIF(RTRIM(H.DenumireTert), ''), P.[Denumire Magazin]) AS Tert, P.[Cod Fiscal] AS CodFT, "
                                     "P.[Nr de imatriculare in RC] AS NrRegT, P.[Adresa Facturare] AS SediulT, P.Oras AS LocalitateT, "
                                     "P.Judet AS JudetulT",
                                     "LEFT OUTER JOIN %soc%Magazine P ON P.Magazin = H.Tert ", true};
        static const Source kSundry{"CapApi", "CASE WHEN H.TipValuta = 'ROL' THEN H.Valoare ELSE ROUND(H.Valoare / H.CursValutar, 2) END",
                                    "H.TipValuta",
                                    "H.Tert AS Tert, H.CF AS CodFT, NULL AS NrRegT, NULL AS SediulT, NULL AS LocalitateT, NULL AS JudetulT",
                                    "", false};
        const Source& src = document == OwnDocument::CashReceipt ? kClients : kSundry;
        const QString ec = QString::fromLatin1(src.table) == QLatin1String("CapApi") ? QStringLiteral("H.Ec") : QStringLiteral("H.EC");
        // What the money settles, in words: each invoice of its split with its date, and the rest as an advance.
        QStringList settled;
        bool advance = false;
        if (src.split) {
          Statement split;
          split.text = qualified("SELECT NrDocumentIncasat AS Doc, DataF, Suma FROM %soc%IncasariDefalcate WHERE NrDocumentIncasare = " +
                                     split.bind(key) + " ORDER BY DataF, NrDocumentIncasat",
                                 ctx.soc);
          ado::RecordsetPtr parts = open(ctx, split);
          if (!parts) return false;
          for (; !parts->EOF_(); parts->MoveNext()) {
            const QString doc = parts->fields()["Doc"].toString().trimmed();
            if (doc == QLatin1String("NEREPARTIZAT")) advance = true;
            else
              settled << QStringLiteral("%1 din %2").arg(doc, parts->fields()["DataF"].Value().toDate().toString(QStringLiteral("dd/MM/yyyy")));
          }
        }
        Statement head;
        head.text = qualified(QStringLiteral("SELECT %1 AS Suma, %2 AS Valuta, H.Explicatie FROM %soc%%3 H WHERE %4 = 111 AND H.Document = ")
                                  .arg(QString::fromLatin1(src.sum), QString::fromLatin1(src.currency), QString::fromLatin1(src.table), ec) +
                                  head.bind(key),
                              ctx.soc);
        ado::RecordsetPtr h = open(ctx, head);
        if (!h) return false;
        if (h->EOF_()) {
          sayGone(kGone);
          return false;
        }
        // the sum in the money received, its figures and its words in that currency (the lei: "lei")
        const double sum = h->fields()["Suma"].toDouble();
        const QString currency = h->fields()["Valuta"].toString().trimmed().isEmpty() ? QStringLiteral("ROL")
                                                                                      : h->fields()["Valuta"].toString().trimmed();
        const QString remarks = h->fields()["Explicatie"].toString().trimmed();
        QString what;
        if (src.split) {
          what = settled.isEmpty() ? QString()
                 : settled.size() == 1 ? QStringLiteral("contravaloarea facturii ") + settled.first()
                                       : QStringLiteral("contravaloarea facturilor ") + settled.join(QStringLiteral(", "));
          if (settled.isEmpty() || advance) {
            const QString rest = settled.isEmpty() ? QStringLiteral("avans") : QStringLiteral("și avans");
            what = what.isEmpty() ? rest : what + QLatin1Char(' ') + rest;
          }
          if (!remarks.isEmpty()) what += QStringLiteral(" (") + remarks + QLatin1Char(')');
        } else {
          what = remarks;  // the operation's name
        }
        st.text = qualified(
            "SELECT S.DenumireS AS DenSoc, S.CodFiscal AS CodF, S.J AS NrReg, S.Adresa AS Sediul, S.Orasul AS Localitatea, "
            "S.Judetul AS Judetul, COALESCE(NULLIF(RTRIM(H.DocumentTert), ''), H.Document) AS NrChitanta, H.DataDoc AS DataChitanta, " +
                QString::fromLatin1(src.payer) + ", " + st.bind(sum) + " AS Suma, " + st.bind(numericfield::amountInWords(sum, currency)) +
                " AS SumaLitere, " + st.bind(what) + " AS Reprezentand, " +
                st.bind(currency == QLatin1String("ROL") ? QStringLiteral("lei") : currency) + " AS Valuta FROM %soc%" +
                QString::fromLatin1(src.table) + " H " + QString::fromLatin1(src.join) +
                "LEFT OUTER JOIN AdmVarnel.dbo.Societati S ON S.Id = " + st.bind(ctx.idSoc) + " WHERE " + ec + " = 111 AND H.Document = " +
                st.bind(key),
            ctx.soc);
        return readAndShow(ctx, st, kGone, progid::Document, QStringLiteral("AvizView"), [&](const QVariant& rec) -> QVariantList {
          return {false, rec, ctx.appPath, viewers::tpl::CashReceipt};
        });
      }
      case OwnDocument::TechnicalSheet:
        // The twelve columns of the sheet's record, in its order.
        st.text = qualified(
            "SELECT H.Cod, H.Denumire, H.Intocmit, D.[Denumire Depozit], H.Cantitate, L.Tip, L.Faza, L.Cod, L.Denumire, "
            "L.Cantitate, L.Pret, L.Cantitate * L.Pret FROM %soc%pft H INNER JOIN %soc%pRecipeLines L ON L.CodP = H.Cod "
            "LEFT OUTER JOIN %soc%Depozite D ON D.Depozit = H.Dep WHERE H.Cod = " + st.bind(key) + " ORDER BY L.Crt",
            ctx.soc);
        return readAndShow(ctx, st, kGone, progid::Sheet, QStringLiteral("AvizView"),
                           [&](const QVariant& rec) -> QVariantList { return {false, rec, ctx.appPath}; });
    }
  } catch (const std::exception& e) {
    say(QStringLiteral("Documentul nu a putut fi citit din baza de date:\r\n") + QString::fromUtf8(e.what()), outside::mb::Critical, kError);
  }
  return false;
}

bool askAndReprint(const ReprintContext& ctx, int kind, const QString& number) {
  std::unique_ptr<outside::MessageService> box(com::createObject<outside::MessageService>(com::kMessageServiceProgId));
  if (box->Mesaj(QStringLiteral("Doriti vizualizarea documentului ") + number + QStringLiteral(" ?"), outside::mb::Question,
                 outside::mb::YesNo, QStringLiteral("Vizualizare-Modificare")) != outside::mb::Yes)
    return false;
  reprint(ctx, kind, number);
  return true;
}

}  // namespace frame
