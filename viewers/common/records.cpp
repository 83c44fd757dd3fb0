#include "viewers/common/records.h"

#include "platform/report/error.h"

namespace viewers::records {

namespace {

using ado::adChar;
using ado::adDouble;
using ado::adInteger;
using ado::adVarWChar;

FieldSpec text(const char* name, int size) { return {QString::fromLatin1(name), adVarWChar, size}; }
FieldSpec chars(const char* name, int size) { return {QString::fromLatin1(name), adChar, size}; }
FieldSpec number(const char* name) { return {QString::fromLatin1(name), adDouble, 0}; }
FieldSpec integer(const char* name) { return {QString::fromLatin1(name), adInteger, 0}; }

// The invoice record as its builders fill it: fixed-width texts, whole line numbers, double amounts.
// Fields 1 to 24, 33 to 35, 37, 38 and 40 to 44 describe the document (44: the supplier's locality); 25 to 32, 36
// and 39 the line.
const QVector<FieldSpec> kInvoice = {
    chars("DenSoc", 50),     chars("Sediul", 50),     chars("Judetul", 50),   chars("CodF", 20),
    chars("NrReg", 20),      chars("Banca", 50),      chars("Cont", 50),      chars("Aut", 30),
    chars("Tert", 50),       chars("NrRegT", 20),     chars("CodFT", 20),     chars("SediulT", 65),
    chars("JudetulT", 30),   chars("ContT", 20),      chars("BancaT", 50),    chars("AutT", 30),
    chars("Document", 50),   chars("DataDoc", 20),    chars("Delegat", 50),   chars("BISeria", 50),
    chars("BINr", 50),       chars("BIEliberat", 50), chars("MijlocT", 50),   chars("NrMasina", 50),
    integer("CRT"),          chars("DenumireProdus", 50), chars("UnitV", 50), number("Cantitatea"),
    number("Pret"),          number("ValNet"),        number("ValTVA"),       chars("Text", 100),
    integer("Max"),          chars("DocX", 50),       chars("DataP", 20),     number("Accize"),
    number("TotTVA"),        chars("Valuta", 50),     chars("CotaTVA", 10),      chars("Titlu", 30),
    chars("LocalitateT", 50), chars("TaraT", 50),     chars("Mentiuni", 250), chars("Localitate", 50)};

bool isInvoiceLineField(int index) { return (index >= 24 && index <= 31) || index == 35 || index == 38; }

QVector<FieldSpec> invoicePart(bool lines) {
  QVector<FieldSpec> out;
  for (int i = 0; i < kInvoice.size(); ++i)
    if (isInvoiceLineField(i) == lines) out << kInvoice[i];
  return out;
}

const QVector<FieldSpec> kInvoiceReceipt = {text("NrChitanta", 30), text("DataChitanta", 20), number("Suma"),
                                            text("SumaLitere", 200), text("Reprezentand", 200)};

// The delivery note: the issuer and receiver blocks and the document fields as in the invoice
// record (19 to 24 are left empty by the current callers), then the line.
const QVector<FieldSpec> kDeliveryHeader = {
    text("DenSoc", 50),   text("Sediul", 50),     text("Judetul", 50),    text("CodF", 20),
    text("NrReg", 20),    text("Banca", 50),      text("Cont", 50),       text("Aut", 30),
    text("Tert", 50),     text("NrRegT", 20),     text("CodFT", 20),      text("SediulT", 65),
    text("JudetulT", 30), text("ContT", 20),      text("BancaT", 50),     text("AutT", 30),
    text("Document", 50), text("DataDoc", 20),    text("Delegat", 50),    text("BISeria", 50),
    text("BINr", 50),     text("BIEliberat", 50), text("MijlocT", 50),    text("NrMasina", 50)};
const QVector<FieldSpec> kDeliveryLines = {integer("CRT"),  text("DenProdus", 50), text("UM", 15),
                                           number("CantElib"), number("Pret"),   number("Valoare"),
                                           text("Text", 100), integer("Max")};

const QVector<FieldSpec> kTechnicalSheet = {
    text("CodPF", 20),  text("DenumirePF", 50), text("Intocmit", 50), text("Dep", 50),
    number("CantitatePF"), text("Tip", 5),      text("Faza", 50),     text("Cod", 20),
    text("Denumire", 50), number("Cantitate"),  number("Pret"),       number("Valoare")};

const QVector<FieldSpec> kReceiptNote = {
    text("DenSoc", 50),   text("CodF", 20),       text("NrReg", 20),  text("Banca", 50),
    text("Cont", 50),     text("DataNir", 20),    text("Furnizor", 50), text("CodFF", 20),
    text("TipDoc", 20),   text("Document", 50),   text("DataDoc", 20), text("NrMasina", 20),
    text("NrNIR", 20),    number("CRT"),          text("CodProdus", 20), text("DenumireProdus", 50),
    text("UnitV", 20),    number("Cantitatea"),   number("PretA"),    number("Adaos"),
    number("TVA"),        number("Pret"),         number("ValNet"),   number("Max")};

const QVector<FieldSpec> kInventoryList = {
    text("Unitatea", 100), text("DataDocument", 10), text("DenDepozit", 50), text("DenProdus", 50),
    text("CodProdus", 15), text("UM", 15),           number("StocFaptic"),  number("StocScriptic"),
    number("DifPlus"),     number("DifMinus"),       number("Pret"),        text("Comisia", 100),
    text("Gestionar", 50), text("Contabilitate", 100)};

const QVector<FieldSpec> kVoucher = {
    text("Unitatea", 100), text("NumarDoc", 50),  text("Zi", 2),          text("Luna", 2),
    text("An", 4),         text("Comanda", 50),   text("Predator", 50),   text("Primitor", 50),
    text("NrComanda", 50), text("DenProdus", 50), text("Debitor", 50),    text("Creditor", 50),
    text("CodProdus", 50), text("UM", 15),        number("CantNecesar"),  number("CantElib"),
    number("Pret")};

const QVector<FieldSpec> kPostingSlip = {text("DataOper", 10), text("NrDoc", 100), text("Explicatie", 50),
                                         text("Debit", 50),    text("Credit", 50), number("Suma"),
                                         text("Expl", 50)};

// The production order and the handover note: read by name by the outside viewers.
FieldSpec date(const char* name) { return {QString::fromLatin1(name), ado::adDBTimeStamp, 0}; }

const QVector<FieldSpec> kWorkOrder = {text("Comanda", 20), text("CodP", 20),  text("DenP", 50),
                                       text("Intocmit", 50), number("Cantitate"), date("DataE"),
                                       date("DataL"),        text("ComSup", 90), text("ProdusFinit", 20)};

const QVector<FieldSpec> kHandoverNote = {
    integer("NrDoc"),  date("Data"),       text("Comanda", 20),  text("CodP", 20),     text("DenP", 50),
    text("Intocmit", 50), integer("Depozit"), number("Cantitate"), text("Tip", 1),      text("Cod", 20),
    text("Denumire", 50), number("TimpFT"),  number("PretFT"),    number("ValoareFT"), number("TimpNP"),
    number("PretNP"),  number("ValoareNP"), number("regie"),      text("luna", 20)};

}  // namespace

const QVector<FieldSpec>& fields(Record record) {
  static const QVector<FieldSpec> invoiceHeader = invoicePart(false);
  static const QVector<FieldSpec> invoiceLines = invoicePart(true);
  static const QVector<FieldSpec> delivery = kDeliveryHeader + kDeliveryLines;
  switch (record) {
    case Invoice: return kInvoice;
    case InvoiceHeader: return invoiceHeader;
    case InvoiceLines: return invoiceLines;
    case InvoiceReceipt: return kInvoiceReceipt;
    case DeliveryNote: return delivery;
    case DeliveryHeader: return kDeliveryHeader;
    case DeliveryLines: return kDeliveryLines;
    case TechnicalSheet: return kTechnicalSheet;
    case ReceiptNote: return kReceiptNote;
    case InventoryList: return kInventoryList;
    case Voucher: return kVoucher;
    case PostingSlip: return kPostingSlip;
    case WorkOrder: return kWorkOrder;
    case HandoverNote: return kHandoverNote;
  }
  return kPostingSlip;
}

QStringList names(Record record) {
  QStringList out;
  for (const FieldSpec& f : fields(record)) out << f.name;
  return out;
}

ado::RecordsetPtr make(Record record) {
  auto rs = std::make_shared<ado::Recordset>();
  for (const FieldSpec& f : fields(record)) rs->fields().Append(f.name, f.type, f.size);
  rs->Open();
  return rs;
}

void addRow(ado::Recordset& rs, const QVariantMap& values) {
  rs.AddNew();
  try {
    for (auto it = values.begin(); it != values.end(); ++it) rs.fields().Item(it.key()).setValue(it.value());
    rs.Update();
  } catch (...) {
    rs.CancelUpdate();
    throw;
  }
}

void addRow(ado::Recordset& rs, const QVariantList& values) {
  rs.AddNew();
  try {
    for (int i = 0; i < values.size(); ++i) rs.fields().Item(i).setValue(values[i]);
    rs.Update();
  } catch (...) {
    rs.CancelUpdate();
    throw;
  }
}

report::RowSourcePtr recordRows(const ado::Recordset& rs, Record record) {
  const QVector<FieldSpec>& wanted = fields(record);
  const int cols = rs.State() == ado::adStateOpen ? rs.columnCount() : 0;
  if (cols < wanted.size()) {
    throw report::Error(report::err::MissingColumn,
                        QStringLiteral("Campul \"%1\": coloana %2 nu exista in datele raportului")
                            .arg(wanted[cols].name)
                            .arg(cols + 1));
  }
  QStringList columns;
  const auto& info = rs.fieldInfo();
  for (int c = 0; c < cols; ++c) columns << (c < wanted.size() ? wanted[c].name : info.value(c).Name);
  const long n = rs.rowCount();
  QVector<QVariant> cells;
  cells.reserve(n * cols);
  for (long r = 0; r < n; ++r)
    for (int c = 0; c < cols; ++c) cells.append(rs.valueAt(r, c));
  return std::make_shared<report::MemoryRows>(columns, std::move(cells));
}

}  // namespace viewers::records
