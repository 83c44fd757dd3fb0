#pragma once
// The line window: N one-line controls laid over a document's lines. It moves the window, appends,
// inserts and deletes lines, writes an edited control back into its line, asks the host for stock
// and raises the host's events, all as its `LineWindowSpec` says.
#include "editors/template/linecontrol.h"
#include "editors/template/linewindowsetup.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace lines {

// What the window asks and tells its host; a public editor control turns these into its events.
class LineHost {
public:
  virtual ~LineHost() = default;
  virtual bool ask(const QString& question) = 0;  // true: the user answered Yes
  virtual void tell(const QString& message) = 0;
  // A quantity confirmed (`release` false: the host answers in `granted`) or a product's stock
  // released (`release` true; the answer is not read).
  virtual void stock(bool release, const QString& code, double held, double& granted) = 0;
  virtual void total(double net) = 0;
  virtual void escape() = 0;
  virtual void productRequest(const QString& filter) = 0;
  // An event of the editor's own, raised by the hooks of its `LineWindowSpec` (cost centres, a
  // message, totals of several kinds); by-reference answers come back in `args`.
  virtual void notify(const QString& /*event*/, QVariantList& /*args*/) {}

  // Stock of the line numbered `line`; a host that wants the number overrides this one.
  virtual void stockLine(bool release, const QString& code, double held, double& granted, int /*line*/) {
    stock(release, code, held, granted);
  }
  // About the cost-centre split of line `line` (-1: it lost its product or was deleted; -2: a line
  // is inserted there).
  virtual void centre(double /*value*/, int /*line*/) {}
  // Esc ended the editing; true: the host wants the editing to go on.
  virtual bool escapeGoesOn() {
    escape();
    return false;
  }
};

struct WindowState {
  int Ec = 1;             // document kind; 2 asks no stock
  bool viewOnly = false;  // navigation only: nothing added, inserted, deleted or written back
  int NrLiniiDoc = 6;     // most lines of the document; 0 = no limit
};

class LineWindow : public LineListener {
public:
  // `controls` are the window's line controls, index 0 standing for control 1.
  LineWindow(LineWindowSpec config, QList<LineControl*> controls, LineStore* store, LineHost* host);

  WindowState state;
  const LineWindowSpec& config() const { return config_; }
  int size() const { return config_.size; }
  LineControl& line(int index) const { return *controls_.at(index - 1); }  // 1-based
  LineStore& store() const { return *store_; }
  LineHost& host() const { return *host_; }

  // The control that last got the focus; 1 before any had it.
  int current() const { return current_ > 0 ? current_ : 1; }
  void setCurrent(int index) { current_ = index; }
  // A line had the focus, or the window was loaded, since it was created or cleared.
  bool hasCurrent() const { return current_ > 0; }

  // Every line locked or unlocked; the current line stays what it was (a line losing the focus
  // as it is locked hands it to the next one).
  void lock();
  void unlock();

  bool isLineFilled(int index) const;
  void updateTotals(int index);
  // The line being edited written into its line as its control shows it, so that a save or a total
  // read now takes every cell as the grid shows it; nothing while viewing or when no line is shown.
  void writeBackCurrent();
  void handleLineKey(int index, int& KeyCode, int& Shift, int field, bool& SusJos);
  void requestProduct(int index, const QString& filter);
  // The host's lookup of the last request found no product: the line the request emptied gets back what
  // it held (its stock asked again); nothing when the line has meanwhile taken a product or moved.
  void restoreRequested();
  void cancelDocument(int index);

  // Loading: line appended in document order and shown while the window has room.
  void load(const LineRecord& record);
  // Line k into control j, with `number` on its label (the line's key when -1).
  void draw(int j, int k, int number = -1);
  // Every control hidden and emptied.
  void clear();

  // The first line from `start` on whose code (or name) holds `text`, letter case ignored; an
  // empty text matches at once; 0 when none does (no wrap-around).
  int findLine(int start, bool byCode, const QString& text) const;
  // Moves the window so that line `k` shows (at the top, or among the last page) and returns the
  // control that shows it.
  int bringIntoView(int k);

  // LineListener
  void lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) override;
  void lineProductRequest(int index, int KeyCode, int Shift, const QString& filter) override;
  void lineFocused(int index) override { current_ = index; }

private:
  bool stockAsked() const;
  bool stockAsked(const LineRecord& line) const;
  bool underLimit(int index, int field);
  void emptyLine(int position);   // nothing of the line kept
  void resetLine(int position);   // kind, text and value back to a new line's
  void shiftUp();                 // every control shows the line before its own
  void dropEmptyLastLine(int& I);  // Esc on an empty last line of a longer document
  LineRecord newLine(int key) const;

  LineWindowSpec config_;
  QList<LineControl*> controls_;
  LineStore* store_;
  LineHost* host_;
  int current_ = 0;
  struct Requested {
    int index = 0;     // the control
    int position = 0;  // the line
    LineRecord line;   // as it was before the request emptied it
    QPointer<QLineEdit> cell;  // the cell the search was typed in, and what was typed there
    QString typed;
  } requested_;
  void keepTyped(const Requested& r);
};

}  // namespace lines
