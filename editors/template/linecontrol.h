#pragma once
// A one-line control as the line window sees it, and the listener through which a line control
// hands its keys, its lookup requests and its focus to the window. The listener's arguments are
// references: what the window writes into `KeyCode` or `SusJos` is what the line reads back.
#include <QString>

namespace lines {

class LineControl {
public:
  virtual ~LineControl() = default;

  // Every field emptied and shown, the stored code and name forgotten; the kind and number stay.
  virtual void Init() = 0;
  // The line in the focus colours, the focus in `field` (a text line keeps it in field 0).
  virtual void FocusOn(int field) = 0;
  // Disabled, line number grey.
  virtual void Blocheaza() = 0;
  virtual void Deblocheaza() = 0;
  // Fields locked for viewing.
  virtual void Vizual() = 0;
  // A text line when `text` is not empty, else a goods line.
  virtual void PuneLinie(const QString& text, const QString& code, const QString& name, double quantity,
                         double price, int number) = 0;

  virtual int Count() const = 0;  // the line number shown
  virtual QString CodProdus() const = 0;
  virtual QString DenumireProdus() const = 0;
  virtual QString Text() const = 0;
  virtual double Cantitate() const = 0;
  virtual void setCantitate(double quantity) = 0;
  virtual double Pret() const = 0;

  virtual bool isShown() const = 0;
  virtual void setShown(bool shown) = 0;

  // What the lines of some editors carry beside the goods columns; a line without them ignores
  // the writes and reads the empty value.
  virtual void setPret(double) {}
  // A short text of the line's own: the type letter of a technical sheet or production note line,
  // the currency of a price list line. Set by the window, it changes nothing else of the line.
  virtual QString Tag() const { return {}; }
  virtual void setTag(const QString&) {}
  // The order line's check mark.
  virtual bool Mark() const { return false; }
  virtual void setMark(bool) {}
  // The standard quantity and price a production note line shows beside the actual ones.
  virtual void setStandard(double /*quantity*/, double /*price*/) {}
};

class LineListener {
public:
  virtual ~LineListener() = default;
  // A key the line does not finish itself; `field` is the field it came from.
  virtual void lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) = 0;
  // Enter on a changed code or name: a product lookup with a ready filter.
  virtual void lineProductRequest(int index, int KeyCode, int Shift, const QString& filter) = 0;
  // The line (any of its fields) got the focus.
  virtual void lineFocused(int index) = 0;
};

}  // namespace lines
