// Filter and Find criteria, as a caller could write them, on a fabricated recordset. Any criteria may
// be refused with ado::Error; anything else (a crash, a hang, a sanitizer's report) is a fault.
#include "platform/ado/ado.h"
#include "platform/ado/error.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Texts, numbers, dates, flags and NULLs, with diacritics and a negative amount.
std::shared_ptr<ado::Recordset> makeRows() {
  auto rs = std::make_shared<ado::Recordset>();
  rs->fields().Append("id", ado::adInteger);
  rs->fields().Append("Cod Produs", ado::adVarWChar, 20);
  rs->fields().Append("Denumire", ado::adVarWChar, 100);
  rs->fields().Append("Pret", ado::adDouble);
  rs->fields().Append("data", ado::adDBTimeStamp);
  rs->fields().Append("activ", ado::adBoolean);
  rs->fields().Append("note", ado::adVarWChar);
  rs->Open();
  struct Row {
    const char* code;
    const char* name;
    double price;
    QDateTime date;
    bool active;
    const char* note;
  };
  const Row rows[] = {
      {"A-1", "Șurub inox M8 ăâîșț", 8.25, QDateTime(QDate(2026, 1, 10), QTime(9, 30)), true, nullptr},
      {"B%2", "Storno aviz", -120.5, QDateTime(QDate(2026, 2, 1), QTime(17, 5)), false, ""},
      {"c_3", "Serviciu transport", 0, QDateTime(), true, "text liber"},
  };
  int id = 0;
  for (const Row& r : rows) {
    rs->AddNew();
    (*rs)["id"].setValue(++id);
    (*rs)["Cod Produs"].setValue(QString::fromUtf8(r.code));
    (*rs)["Denumire"].setValue(QString::fromUtf8(r.name));
    (*rs)["Pret"].setValue(r.price);
    (*rs)["data"].setValue(r.date.isValid() ? QVariant(r.date) : QVariant());
    (*rs)["activ"].setValue(r.active);
    (*rs)["note"].setValue(r.note ? QVariant(QString::fromUtf8(r.note)) : QVariant());
    rs->Update();
  }
  return rs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto rs = makeRows();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    rs->setFilter(text);
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) rs->fields()[0].Value();
  } catch (const ado::Error&) {
  }
  try {
    rs->setFilter(QString());
    rs->Find(text);
  } catch (const ado::Error&) {
  }
  return 0;
}
