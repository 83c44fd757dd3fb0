#include "viewers/common/samples.h"

#include <cmath>

namespace viewers::samples {

using namespace viewers::records;

const QString kSupplier = QStringLiteral("SC ȚESĂTORIA ȘI FILATURA MUREȘ-ARIEȘ TÂRNĂVENI SRL");
const QString kPartner = QStringLiteral("SC O'NEILL & ȘTEFĂNESCU DISTRIBUȚIE DIN ARDEAL SRL");
const QString kPartnerAddress = QStringLiteral("Bd. Ștefan cel Mare și Sfânt nr. 214, bl. 3B, sc. 2, ap. 47, Iași");
const QString kSupplierAddress = QStringLiteral("Str. Mihail Kogălniceanu nr. 127A, bl. C4, ap. 189");

namespace {

double cents(double v) { return std::round(v * 100.0) / 100.0; }

// One line of the sample documents: screws by the piece, glue by the litre, or a free text.
struct SampleLine {
  QString name, unit, text;
  double quantity = 0, price = 0, net = 0, vat = 0;
};

SampleLine sampleLine(int i) {
  SampleLine l;
  if (i % 3 == 0) {
    l.text = QStringLiteral("Transport inclus în preț, conform contractului %1").arg(i);
  } else if (i % 3 == 1) {
    l.name = QStringLiteral("Șurub autofiletant zincat 4,2×19 mm, cutie %1").arg(i);
    l.unit = QStringLiteral("buc");
    l.quantity = 12.0 * i;
    l.price = 0.35;
  } else {
    l.name = QStringLiteral("Adeziv poliuretanic bicomponent, bidon %1").arg(i);
    l.unit = QStringLiteral("l");
    l.quantity = 0.4 * i;
    l.price = 18.2;
  }
  l.net = cents(l.quantity * l.price);
  l.vat = cents(l.net * 0.19);
  return l;
}

}  // namespace

ado::RecordsetPtr invoiceHeader(int lines) {
  // The document's VAT is 19% of its net total, rounded once.
  double net = 0;
  for (int i = 1; i <= lines; ++i) net += sampleLine(i).net;
  auto rs = make(InvoiceHeader);
  addRow(*rs, QVariantMap{{"DenSoc", kSupplier}, {"Sediul", kSupplierAddress}, {"Localitate", "Târnăveni"},
                          {"Judetul", "Mureș"}, {"CodF", "RO1234567"}, {"NrReg", "J26/1234/2001"},
                          {"Banca", "Banca Transilvania Târnăveni"}, {"Cont", "RO49BTRL01301202925689XX"}, {"Aut", ""},
                          {"Tert", kPartner}, {"NrRegT", "J22/987/2010"}, {"CodFT", "RO7654321"},
                          {"SediulT", kPartnerAddress}, {"JudetulT", "Iași"}, {"ContT", "RO12RNCB007512345678"},
                          {"BancaT", "BCR Iași"}, {"AutT", ""}, {"Document", "FCT 1021"}, {"DataDoc", "15/03/2026"},
                          {"Delegat", "Ion Popescu"}, {"BISeria", "MS"}, {"BINr", "123456"},
                          {"BIEliberat", "SPCLEP Târnăveni"}, {"MijlocT", "Auto"}, {"NrMasina", "BV-10-ABC"},
                          {"Max", 2}, {"DocX", "AVZ 77"}, {"DataP", "14/04/2026"}, {"TotTVA", cents(net * 0.19)},
                          {"Valuta", "ROL"}});
  return rs;
}

ado::RecordsetPtr invoiceLines(int count) {
  auto rs = make(InvoiceLines);
  for (int i = 1; i <= count; ++i) {
    const SampleLine l = sampleLine(i);
    addRow(*rs, QVariantMap{{"CRT", i}, {"DenumireProdus", l.name}, {"UnitV", l.unit}, {"Cantitatea", l.quantity},
                            {"Pret", l.price}, {"ValNet", l.net}, {"ValTVA", l.vat}, {"Text", l.text},
                            {"Accize", 0.0}});
  }
  return rs;
}

ado::RecordsetPtr invoiceReceipt() {
  auto rs = make(InvoiceReceipt);
  addRow(*rs, QVariantMap{{"NrChitanta", "CH 55"}, {"DataChitanta", "15/03/2026"}, {"Suma", 22.32},
                          {"SumaLitere", "douăzecișidoi lei și 32 bani"},
                          {"Reprezentand", "contravaloare factura FCT 1021"}});
  return rs;
}

ado::RecordsetPtr invoiceRecord(int count) {
  auto header = invoiceHeader(count);
  auto lines = invoiceLines(count);
  auto rs = make(Invoice);
  header->MoveFirst();
  for (lines->MoveFirst(); !lines->EOF_(); lines->MoveNext()) {
    QVariantMap row;
    for (int f = 0; f < header->fields().Count(); ++f)
      row.insert(header->fields().Item(f).Name(), header->fields().Item(f).Value());
    for (int f = 0; f < lines->fields().Count(); ++f)
      row.insert(lines->fields().Item(f).Name(), lines->fields().Item(f).Value());
    addRow(*rs, row);
  }
  return rs;
}

namespace {
QVariantList deliveryHeaderValues() {
  return {kSupplier, kSupplierAddress, "Mureș", "RO1234567", "J26/1234/2001",
          "Banca Transilvania Târnăveni", "RO49BTRL01301202925689XX", "AUT-ISSUER-7", kPartner, "J22/987/2010",
          "RO7654321", kPartnerAddress, "Iași", "RO12RNCB007512345678", "BCR Iași", "AUT-RECEIVER-9", "AVZ 301",
          "15/03/2026", "", "", "", "", "", ""};
}
QVariantList deliveryLineValues(int i, int count) {
  const SampleLine l = sampleLine(i);
  return {i, l.name, l.unit, l.quantity, l.price, l.net, l.text, count};
}
}  // namespace

ado::RecordsetPtr deliveryHeader() { return filled(DeliveryHeader, {deliveryHeaderValues()}); }

ado::RecordsetPtr deliveryLines(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) rows << deliveryLineValues(i, count);
  return filled(DeliveryLines, rows);
}

QVector<QVariantList> deliveryRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) rows << deliveryHeaderValues() + deliveryLineValues(i, count);
  return rows;
}

QVector<QVariantList> technicalSheetRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) {
    const bool glue = i % 2 == 0;  // litres of glue between the pieces
    const double quantity = glue ? 0.4 : 2.0 * i;
    const double price = glue ? 18.2 : 3.5;
    rows << QVariantList{"PF01", "Masă extensibilă din stejar masiv, blat 160×90 cm", "Ing. Pop", "Depozit 1", 1.0,
                         i % 3 == 0 ? "O" : "M", QStringLiteral("Faza %1").arg((i - 1) / 2 + 1),
                         QStringLiteral("C%1").arg(i),
                         glue ? QStringLiteral("Adeziv poliuretanic %1").arg(i) : QStringLiteral("Component %1").arg(i),
                         quantity, price, cents(quantity * price)};
  }
  return rows;
}

QVector<QVariantList> receiptNoteRows(int count) {
  // VAT rates 9, 9, 19, 5, ... in turn: the rate column has no total.
  static const double rates[] = {9, 9, 19, 5};
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) {
    const SampleLine l = sampleLine(i % 3 == 0 ? i + 1 : i);
    const double rate = rates[(i - 1) % 4];
    rows << QVariantList{kSupplier, "RO1234567", "J26/1234/2001", "Banca Transilvania Târnăveni",
                         "RO49BTRL01301202925689XX", "15/03/2026", kPartner, "RO999", "Factura Nr.", "F 100",
                         "14/03/2026", "MS-01-ȚAR", "NIR 12", i, QStringLiteral("P%1").arg(i), l.name, l.unit,
                         l.quantity, l.price, 25.0, rate, cents(l.price * 1.25 * (1 + rate / 100)), l.net, count};
  }
  return rows;
}

QVector<QVariantList> inventoryRows(int count) {
  // Screws by the piece and glue by the litre: their quantities never add up.
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) {
    const bool glue = i % 2 == 0;
    const double written = glue ? 2.0 : 48.0, counted = glue ? 2.4 : 50.0;
    rows << QVariantList{kSupplier, "31/03/2026", "Depozit central Târnăveni",
                         glue ? QStringLiteral("Adeziv poliuretanic %1").arg(i) : QStringLiteral("Șurub zincat %1").arg(i),
                         QStringLiteral("P%1").arg(i), glue ? "l" : "buc", counted, written,
                         counted > written ? counted - written : 0.0, counted < written ? written - counted : 0.0,
                         glue ? 18.2 : 0.35, "Pop Ion, Ionescu Ana", "Vasile Gestionar", "Maria Contabil"};
  }
  return rows;
}

QVector<QVariantList> voucherRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i) {
    const bool glue = i % 2 == 0;
    rows << QVariantList{kSupplier, "BC 17", "15", "03", "2026", " ", "1, Depozit central",
                         "2, Magazin", " ",
                         glue ? QStringLiteral("Adeziv poliuretanic %1").arg(i) : QStringLiteral("Șurub zincat %1").arg(i),
                         "602", "302", QStringLiteral("P%1").arg(i), glue ? "l" : "buc", glue ? 0.4 : 48.0,
                         glue ? 0.4 : 48.0, glue ? 18.2 : 0.35};
  }
  return rows;
}

QVector<QVariantList> postingRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i)
    rows << QVariantList{"31/03/2026", "NC 5", "Inchidere luna", "6022", "3022", 100.0 * i,
                         QStringLiteral("Consum %1").arg(i)};
  return rows;
}

ado::RecordsetPtr filled(Record record, const QVector<QVariantList>& rows) {
  auto rs = make(record);
  for (const QVariantList& r : rows) addRow(*rs, r);
  return rs;
}

ado::RecordsetPtr positional(Record record, const QVector<QVariantList>& rows) {
  auto rs = std::make_shared<ado::Recordset>();
  const auto& wanted = fields(record);
  for (int i = 0; i < wanted.size(); ++i)
    rs->fields().Append(QStringLiteral("Col%1").arg(i + 1), wanted[i].type, wanted[i].size);
  rs->Open();
  for (const QVariantList& r : rows) addRow(*rs, r);
  return rs;
}

}  // namespace viewers::samples
