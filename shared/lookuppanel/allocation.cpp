#include "shared/lookuppanel/allocation.h"

#include "platform/com/error.h"
#include "shared/lookuppanel/picklists.h"
#include "shared/numericfield/numbertext.h"

#include <algorithm>
#include <cmath>

namespace lookuppanel {
namespace {

QString amountText(double value) {
  return numericfield::formatDecimalText(numericfield::plainText(value), 2);
}

}  // namespace

void Allocation::open(const QVector<AllocationRow>& rows, double amount, double rate, const QDateTime& date, int ec,
                      const std::optional<QVector<SplitItem>>& earlier) {
  rows_ = rows;
  amount_ = amount;
  rounded_ = round2(amount);
  rate_ = rate;
  date_ = date;
  ec_ = ec;
  allocated_ = 0;
  remaining_ = rounded_;
  for (AllocationRow& r : rows_) r.allocated = amountText(0);

  if (!earlier) {
    for (AllocationRow& r : rows_) {
      const double balance = TextToDouble(r.balance);
      if (balance <= 0) continue;  // a credit document or a settled one takes nothing
      if (balance - remaining_ > 0) {
        r.allocated = numericfield::plainText(remaining_);
        allocated_ = round2(allocated_ + remaining_);
        remaining_ = 0;
        break;
      }
      r.allocated = r.balance;
      // Kept in cents: the rest the last row takes goes into the caller's split as it stands.
      allocated_ = round2(allocated_ + balance);
      remaining_ = round2(rounded_ - allocated_);
    }
    return;
  }

  // Each earlier item goes back once, onto the first row of its document, while the total stays
  // within the amount; items of documents no longer listed, and the earlier rest, are left out.
  QVector<bool> used(earlier->size(), false);
  for (AllocationRow& r : rows_) {
    for (int j = 0; j < earlier->size(); ++j) {
      const SplitItem& item = earlier->at(j);
      if (used[j] || item.Document != r.document) continue;
      if (cents(allocated_ + item.Suma) <= cents(rounded_)) {
        r.allocated = amountText(item.Suma);
        allocated_ += item.Suma;
        used[j] = true;
      }
      break;
    }
  }
  allocated_ = round2(allocated_);
  remaining_ = round2(rounded_ - allocated_);
}

double Allocation::allocatedAmount(int index) const { return TextToDouble(rows_.at(index).allocated); }

double Allocation::total() const {
  double sum = 0;
  for (int i = 0; i < rows_.size(); ++i) sum += allocatedAmount(i);
  return sum;
}

QString Allocation::editorText(int index) const { return numericfield::plainText(allocatedAmount(index)); }

Allocation::Stored Allocation::store(int index, const QString& editorText) {
  Stored result;
  double others = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    if (i != index) others += allocatedAmount(i);
  }
  double x = 0;
  if (!editorText.trimmed().isEmpty()) {
    try {
      x = numericfield::readValue(editorText, QString());
    } catch (const com::Error&) {
      x = 0;
    }
  }

  if (cents(others + x) > cents(rounded_)) {
    x = round2(rounded_ - others);
    result.asTyped = false;
  }
  // A row takes at most its balance, and a credit row (balance not above 0) nothing but 0.
  const double balance = std::max(TextToDouble(rows_.at(index).balance), 0.0);
  if (balance < x) {
    x = balance;
    result.asTyped = false;
  }
  rows_[index].allocated = amountText(round2(x));
  allocated_ = total();
  remaining_ = round2(amount_ - allocated_);
  if (!result.asTyped) result.editorText = numericfield::plainText(x);
  return result;
}

std::optional<QVector<SplitItem>> Allocation::save(bool gridShown) const {
  QVector<SplitItem> items;
  if (!gridShown) {
    items.append(SplitItem{1, kUnallocated, amount_, rate_, amount_, date_, ec_, {}});
    return items;
  }
  double stored = 0;
  for (int i = 0; i < rows_.size(); ++i) {
    const AllocationRow& r = rows_.at(i);
    const double suma = allocatedAmount(i);
    if (cents(suma) <= 1) continue;
    items.append(SplitItem{i + 1, r.document, suma, TextToDouble(r.rate), TextToDouble(r.initial),
                           TextToDate(r.date).startOfDay(), int(std::nearbyint(TextToDouble(r.kind))), {}});
    stored += suma;
  }
  if (cents(stored) > cents(rounded_)) return std::nullopt;
  const double rest = round2(amount_ - stored);
  if (cents(rest) > 1) items.append(SplitItem{int(rows_.size()) + 2, kUnallocated, rest, rate_, amount_, date_, ec_, {}});
  return items;
}

}  // namespace lookuppanel
