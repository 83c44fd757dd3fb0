#pragma once
// A dictionary keyed by text that compares keys exactly (case and blanks count), refuses a key already
// present, walks its items in insertion order and keeps that order when an item is removed. The network
// relies on all four: the drawing order and the ties of the longest paths follow the insertion order.
//
// The items lie side by side in one array, so walking them reads memory in order. Keys are found
// through a table of slots (each a key's hash and its item's place; open addressing, at most half
// full), made at the first look-up once the dictionary holds more than a few items and kept from then
// on: a key is compared as text only with items of the same hash. A small dictionary, or one only
// ever appended to and walked (a node's own links), never makes the table.
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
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
    if (!indexed_ && items_.size() > kScanned) makeIndex(items_.capacity());
    if (indexed_) {
      const auto [slot, found] = probe(key, hashOf(key));
      return found ? slots_[slot].at : -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].first == key) return static_cast<int>(i);
    return -1;
  }

  // Room for `count` items without moving them again.
  void reserve(int count) {
    items_.reserve(static_cast<size_t>(count));
    if (indexed_ && static_cast<size_t>(count) * 2 > slots_.size()) makeIndex(static_cast<size_t>(count));
  }

  // False (and nothing changes) when the key is already there.
  bool add(const QString& key, V value) {
    if (!indexed_ && items_.size() >= kScanned) makeIndex(std::max(items_.size() + 1, items_.capacity()));
    if (indexed_) {
      roomForOneMore();
      const std::uint32_t h = hashOf(key);
      const auto [slot, found] = probe(key, h);
      if (found) return false;
      slots_[slot] = {h, size()};
    } else if (indexOf(key) >= 0) {
      return false;
    }
    items_.emplace_back(key, std::move(value));
    return true;
  }

  // For a key the caller knows is not there (it is not checked).
  void append(const QString& key, V value) {
    if (indexed_) {
      roomForOneMore();
      const std::uint32_t h = hashOf(key);
      slots_[probe(key, h).first] = {h, size()};
    }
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
    const int at = indexOf(key);
    if (at < 0) return V{};
    return removeIf([at](int i, const QString&, const V&) { return i == at; }, [](V&&) {}, true);
  }

  // Removes every item `drop(place, key, value)` chooses (place: where the item stood in the walking
  // order), in one pass; the others keep their order. The values removed are handed to `gone`.
  template <typename Drop, typename Gone>
  int removeIf(Drop drop, Gone gone) {
    int removed = 0;
    removeIf(drop, [&](V&& v) {
      ++removed;
      gone(std::move(v));
    }, false);
    return removed;
  }
  template <typename Drop>
  int removeIf(Drop drop) {
    return removeIf(drop, [](V&&) {});
  }

  void clear() {
    slots_.clear();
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

  struct Slot {
    std::uint32_t hash;
    int at;  // the item's place; below 0 the slot is free
  };

  static std::uint32_t hashOf(const QString& key) { return static_cast<std::uint32_t>(qHash(QStringView(key))); }

  // The slot holding the key, or the free slot where it would go.
  std::pair<size_t, bool> probe(const QString& key, std::uint32_t h) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.at < 0) return {i, false};
      if (s.hash == h && items_[static_cast<size_t>(s.at)].first == key) return {i, true};
    }
  }

  // The slot of the item at `at`, whose key hashes to `h`.
  size_t slotOf(std::uint32_t h, int at) const {
    const size_t mask = slots_.size() - 1;
    size_t i = h & mask;
    while (slots_[i].at != at) i = (i + 1) & mask;
    return i;
  }

  // Frees a slot, moving back the slots after it that would no longer be found.
  void unslot(size_t i) {
    const size_t mask = slots_.size() - 1;
    for (size_t j = (i + 1) & mask; slots_[j].at >= 0; j = (j + 1) & mask) {
      const size_t home = slots_[j].hash & mask;
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i].at = -1;
  }

  // A table for `count` items at most half full, filled from the items.
  void makeIndex(size_t count) const {
    size_t n = 16;
    while (n < count * 2) n *= 2;
    slots_.assign(n, Slot{0, -1});
    indexed_ = true;
    for (size_t i = 0; i < items_.size(); ++i) {
      const std::uint32_t h = hashOf(items_[i].first);
      slots_[probe(items_[i].first, h).first] = {h, static_cast<int>(i)};
    }
  }

  void roomForOneMore() {
    if ((items_.size() + 1) * 2 > slots_.size()) makeIndex(slots_.size());
  }

  // One pass: the slots of the items dropped are freed and those of the items moved renumbered, in
  // place order (a place renumbered is always below the places still to be looked for).
  template <typename Drop, typename Gone>
  V removeIf(Drop drop, Gone gone, bool giveBack) {
    V taken{};
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (drop(static_cast<int>(i), std::as_const(item.first), std::as_const(item.second))) {
        if (indexed_) unslot(slotOf(hashOf(item.first), static_cast<int>(i)));
        if (giveBack) taken = std::move(item.second);
        else gone(std::move(item.second));
        continue;
      }
      if (kept != i) {
        if (indexed_) slots_[slotOf(hashOf(item.first), static_cast<int>(i))].at = static_cast<int>(kept);
        items_[kept] = std::move(item);
      }
      ++kept;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    return taken;
  }

  Items items_;
  mutable std::vector<Slot> slots_;
  mutable bool indexed_ = false;
};

}  // namespace network
