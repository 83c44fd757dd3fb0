#pragma once
// What the line window keeps its document in: an ordered list of lines, 1-based positions. The
// window driver reads and writes lines only through this interface, so the goods lines of
// `ColLiniiS`, the customs lines and other line lists serve it alike.
#include <QString>

class ColLiniiS;

namespace lines {

// Every field a line of a document may carry; an editor maps its own columns onto them.
struct LineRecord {
  int key = 0;
  QString text;
  QString code;
  QString name;
  double quantity = 0;
  double price = 0;
  double discount = 0;
  double vat = 0;
  double excise = 0;
  double net = 0;
  double customs = 0;
  QString customsCode;
  int kind = 0;
};

class LineStore {
public:
  virtual ~LineStore() = default;
  virtual int count() const = 0;
  virtual LineRecord read(int position) const = 0;
  // Writes the line's fields as they are given (the key and the net value included).
  virtual void set(int position, const LineRecord& line) = 0;
  // Writes the edited columns back: the net value is computed by the store from quantity, price
  // and discount; customs code and tax are the store's own.
  virtual void update(int position, const LineRecord& line) = 0;
  virtual void append(const LineRecord& line) = 0;
  // An empty line at `position`; the lines from there on move one place down.
  virtual void insertEmpty(int position) = 0;
  // Takes the line at `position` out; the lines after it move up and are marked changed.
  virtual void remove(int position) = 0;
  virtual void removeLast() = 0;
  virtual void markChanged(int position) = 0;
  virtual double total() const = 0;
  virtual bool changed() const = 0;  // a line changed since the document was loaded
};

// The store over the goods line collection.
class CollectionStore : public LineStore {
public:
  explicit CollectionStore(ColLiniiS* collection) : col_(collection) {}
  ColLiniiS* collection() const { return col_; }
  void setCollection(ColLiniiS* collection) { col_ = collection; }

  int count() const override;
  LineRecord read(int position) const override;
  void set(int position, const LineRecord& line) override;
  void update(int position, const LineRecord& line) override;
  void append(const LineRecord& line) override;
  void insertEmpty(int position) override;
  void remove(int position) override;
  void removeLast() override;
  void markChanged(int position) override;
  double total() const override;
  bool changed() const override;

private:
  ColLiniiS* col_;
};

}  // namespace lines
