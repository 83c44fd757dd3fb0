#include "viewers/common/samples.h"

namespace viewers::samples {

using namespace viewers::records;

ado::RecordsetPtr invoiceHeader() {
  auto rs = make(InvoiceHeader);
  addRow(*rs, QVariantMap{{"DenSoc", "SC DEMO COMERT SRL"}, {"Sediul", "Str. Lunga nr. 1, Brasov"},
                          {"Judetul", "Brasov"}, {"CodF", "RO1234567"}, {"NrReg", "J08/123/2001"},
                          {"Banca", "Banca Transilvania"}, {"Cont", "RO49BTRL1234"}, {"Aut", ""},
                          {"Tert", "SC O'NEILL SRL"}, {"NrRegT", "J40/99/2010"}, {"CodFT", "RO7654321"},
                          {"SediulT", "Bd. Unirii 10, Bucuresti"}, {"JudetulT", "Bucuresti"}, {"ContT", "RO12RNCB77"},
                          {"BancaT", "BCR"}, {"AutT", ""}, {"Document", "FCT 1021"}, {"DataDoc", "15/03/2026"},
                          {"Delegat", "Ion Popescu"}, {"BISeria", "BV"}, {"BINr", "123456"},
                          {"BIEliberat", "SPCLEP Brasov"}, {"MijlocT", "Auto"}, {"NrMasina", "BV-10-ABC"},
                          {"Max", 2}, {"DocX", "AVZ 77"}, {"DataP", "14/04/2026"}, {"TotTVA", 71.25},
                          {"Valuta", "ROL"}});
  return rs;
}

ado::RecordsetPtr invoiceLines(int count) {
  auto rs = make(InvoiceLines);
  for (int i = 1; i <= count; ++i)
    addRow(*rs, QVariantMap{{"CRT", i}, {"DenumireProdus", QStringLiteral("Produs %1").arg(i)}, {"UnitV", "buc"},
                            {"Cantitatea", 10.0 * i}, {"Pret", 12.5}, {"ValNet", 125.0 * i},
                            {"ValTVA", 23.75 * i}, {"Text", ""}, {"Accize", 0.0}});
  return rs;
}

ado::RecordsetPtr invoiceReceipt() {
  auto rs = make(InvoiceReceipt);
  addRow(*rs, QVariantMap{{"NrChitanta", "CH 55"}, {"DataChitanta", "15/03/2026"}, {"Suma", 446.25},
                          {"SumaLitere", "patrusutepatruzecisisase lei si 25 bani"},
                          {"Reprezentand", "contravaloare factura FCT 1021"}});
  return rs;
}

ado::RecordsetPtr invoiceRecord(int count) {
  auto header = invoiceHeader();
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
  return {"SC DEMO COMERT SRL", "Str. Lunga nr. 1, Brasov", "Brasov", "RO1234567", "J08/123/2001",
          "Banca Transilvania", "RO49BTRL1234", "AUT-ISSUER-7", "SC O'NEILL SRL", "J40/99/2010", "RO7654321",
          "Bd. Unirii 10, Bucuresti", "Bucuresti", "RO12RNCB77", "BCR", "AUT-RECEIVER-9", "AVZ 301",
          "15/03/2026", "", "", "", "", "", ""};
}
QVariantList deliveryLineValues(int i, int count) {
  return {i, QStringLiteral("Marfa %1").arg(i), "kg", 2.0 * i, 7.5, 15.0 * i, "", count};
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
  for (int i = 1; i <= count; ++i)
    rows << QVariantList{"PF01", "Masa din stejar", "Ing. Pop", "Depozit 1", 1.0, i % 3 == 0 ? "O" : "M",
                         QStringLiteral("Faza %1").arg((i - 1) / 2 + 1), QStringLiteral("C%1").arg(i),
                         QStringLiteral("Component %1").arg(i), 2.0 * i, 3.5, 7.0 * i};
  return rows;
}

QVector<QVariantList> receiptNoteRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i)
    rows << QVariantList{"SC DEMO COMERT SRL", "RO1234567", "J08/123/2001", "Banca Transilvania", "RO49BTRL1234",
                         "15/03/2026", "SC FURNIZOR SRL", "RO999", "Factura Nr.", "F 100", "14/03/2026",
                         "BV-01-XYZ", "NIR 12", i, QStringLiteral("P%1").arg(i), QStringLiteral("Produs %1").arg(i),
                         "kg", 5.0 * i, 10.0, 25.0, 9.5, 12.5, 50.0 * i, count};
  return rows;
}

QVector<QVariantList> inventoryRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i)
    rows << QVariantList{"SC DEMO COMERT SRL", "31/03/2026", "Depozit central", QStringLiteral("Produs %1").arg(i),
                         QStringLiteral("P%1").arg(i), "buc", 10.0, 12.0, i % 2 ? 2.0 : 0.0, i % 2 ? 0.0 : 1.0,
                         7.5, "Pop Ion, Ionescu Ana", "Vasile Gestionar", "Maria Contabil"};
  return rows;
}

QVector<QVariantList> voucherRows(int count) {
  QVector<QVariantList> rows;
  for (int i = 1; i <= count; ++i)
    rows << QVariantList{"SC DEMO COMERT SRL", "BC 17", "15", "03", "2026", " ", "1, Depozit central",
                         "2, Magazin", " ", QStringLiteral("Produs %1").arg(i), "602", "302",
                         QStringLiteral("P%1").arg(i), "buc", 3.0, 3.0, 4.25};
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
