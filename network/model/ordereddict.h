#pragma once
// A dictionary keyed by text that compares keys exactly (case and blanks count), refuses a key already
// present, walks its items in insertion order and keeps that order when an item is removed. The network
// relies on all four: the drawing order and the ties of the longest paths follow the insertion order.
#include <QHash>
#include <QString>

#include <iterator>
#include <list>
#include <utility>

namespace network {

template <typename V>
class OrderedDict {
  using Items = std::list<std::pair<QString, V>>;

 public:
  using iterator = typename Items::iterator;
  using const_iterator = typename Items::const_iterator;

  OrderedDict() = default;
  OrderedDict(const OrderedDict&) = delete;
  OrderedDict& operator=(const OrderedDict&) = delete;

  bool contains(const QString& key) const { return index_.contains(key); }
  int size() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }

  // False (and nothing changes) when the key is already there.
  bool add(const QString& key, V value) {
    if (index_.contains(key)) return false;
    items_.emplace_back(key, std::move(value));
    index_.insert(key, std::prev(items_.end()));
    return true;
  }

  // The item under the key, or null.
  V* find(const QString& key) {
    auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &(*it)->second;
  }
  const V* find(const QString& key) const {
    auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &(*it)->second;
  }

  // Takes the item out, giving its value back; an absent key gives a default value.
  V take(const QString& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return V{};
    V value = std::move((*it)->second);
    items_.erase(*it);
    index_.erase(it);
    return value;
  }

  void clear() {
    index_.clear();
    items_.clear();
  }

  QStringList keys() const {
    QStringList out;
    for (const auto& [k, v] : items_) out << k;
    return out;
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  Items items_;
  QHash<QString, iterator> index_;
};

}  // namespace network
