#pragma once
// A dictionary keyed by text that compares keys exactly (case and blanks count), refuses a key already
// present, walks its items in insertion order and keeps that order when an item is removed. The network
// relies on all four: the drawing order and the ties of the longest paths follow the insertion order.
//
// The items lie side by side in one array, so walking them reads memory in order. Keys are looked up
// through a hash made at the first look-up once the dictionary holds more than a few items and kept
// from then on; a small dictionary, or one only ever appended to and walked (a node's own links),
// never makes one.
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace network {

template <typename V>
class OrderedDict {
  using Item = std::pair<QString, V>;
  using Items = std::vector<Item>;

 public:
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;

  OrderedDict() = default;
  OrderedDict(const OrderedDict&) = delete;
  OrderedDict& operator=(const OrderedDict&) = delete;

  bool contains(const QString& key) const { return indexOf(key) >= 0; }
  int size() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }

  // The item's place in the walking order, or -1.
  int indexOf(const QString& key) const {
    if (!indexed_ && items_.size() > kScanned) makeIndex();
    if (indexed_) return index_.value(key, -1);
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].first == key) return static_cast<int>(i);
    return -1;
  }

  // Room for `count` items without moving them again.
  void reserve(int count) {
    items_.reserve(static_cast<size_t>(count));
    if (indexed_) index_.reserve(count);
  }

  // False (and nothing changes) when the key is already there.
  bool add(const QString& key, V value) {
    if (!indexed_ && items_.size() >= kScanned) makeIndex();
    if (indexed_) {
      const qsizetype before = index_.size();
      int& at = index_[key];
      if (index_.size() == before) return false;
      at = size();
    } else if (indexOf(key) >= 0) {
      return false;
    }
    items_.emplace_back(key, std::move(value));
    return true;
  }

  // For a key the caller knows is not there (it is not checked).
  void append(const QString& key, V value) {
    if (indexed_) index_.insert(key, size());
    items_.emplace_back(key, std::move(value));
  }

  // The item under the key, or null; valid until the dictionary changes.
  V* find(const QString& key) {
    const int i = indexOf(key);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)].second;
  }
  const V* find(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)].second;
  }

  // Takes the item out, giving its value back; an absent key gives a default value.
  V take(const QString& key) {
    const int i = indexOf(key);
    if (i < 0) return V{};
    V value = std::move(items_[static_cast<size_t>(i)].second);
    if (indexed_) index_.remove(key);
    items_.erase(items_.begin() + i);
    renumberFrom(i);
    return value;
  }

  // Removes every item `drop(place, key, value)` chooses (place: where the item stood in the walking
  // order), in one pass; the others keep their order. The values removed are handed to `gone`.
  template <typename Drop, typename Gone>
  int removeIf(Drop drop, Gone gone) {
    size_t kept = 0;
    int removed = 0;
    int firstMoved = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (drop(static_cast<int>(i), std::as_const(items_[i].first), std::as_const(items_[i].second))) {
        if (indexed_) index_.remove(items_[i].first);
        gone(std::move(items_[i].second));
        ++removed;
        continue;
      }
      if (kept != i) {
        if (firstMoved < 0) firstMoved = static_cast<int>(kept);
        items_[kept] = std::move(items_[i]);
      }
      ++kept;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    if (firstMoved >= 0) renumberFrom(firstMoved);
    return removed;
  }
  template <typename Drop>
  int removeIf(Drop drop) {
    return removeIf(drop, [](V&&) {});
  }

  void clear() {
    index_.clear();
    indexed_ = false;
    items_.clear();
  }

  QStringList keys() const {
    QStringList out;
    out.reserve(size());
    for (const auto& [k, v] : items_) out << k;
    return out;
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  // Up to this many items a key is looked for by comparing it with each.
  static constexpr size_t kScanned = 8;

  void makeIndex() const {
    index_.reserve(static_cast<qsizetype>(items_.capacity()));
    for (size_t i = 0; i < items_.size(); ++i) index_.insert(items_[i].first, static_cast<int>(i));
    indexed_ = true;
  }

  void renumberFrom(int first) {
    if (!indexed_) return;
    for (size_t i = static_cast<size_t>(first); i < items_.size(); ++i)
      index_[items_[i].first] = static_cast<int>(i);
  }

  Items items_;
  mutable QHash<QString, int> index_;
  mutable bool indexed_ = false;
};

}  // namespace network
