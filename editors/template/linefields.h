#pragma once
// What every one-line control of the editors built on the window makes alike: the line number
// label, a row of text fields placed in twips, green on black, the focus colours of the whole
// line, locking and unlocking, the validation step refused, number fields with their character
// filter and fixed form. A line control derives from it and adds its own key handling.
#include "editors/template/linecontrol.h"
#include "platform/forms/textbox.h"

#include <QLabel>
#include <QList>
#include <QWidget>

namespace lines {

class LineFields : public QWidget, public LineControl {
  Q_OBJECT
public:
  struct Field {
    int left = 0;
    int width = 0;
    int decimals = -1;  // a number field with this many decimals; -1: a text field
  };
  struct Layout {
    int width = 11055;
    int height = 330;
    int labelLeft = 0;
    int labelWidth = 375;
    QList<Field> fields;
  };

  LineFields(int index, LineListener* owner, const Layout& layout, QWidget* parent);

  int Count() const override;
  void setCount(int number);
  bool isShown() const override { return isVisibleTo(parentWidget()) && !isHidden(); }
  void setShown(bool shown) override { setVisible(shown); }
  void Vizual() override;
  void Blocheaza() override;
  void Deblocheaza() override;

  QLabel* lbl;
  QList<forms::TextBox*> txt;

protected:
  // A key down in field `field`; the field's own editing when it leaves `key` as it came.
  virtual void keyDown(int field, int& key, int shift) = 0;
  // Whether field `field` may take the focus now (a number field of a line without a product
  // sends the focus to field 0).
  virtual bool mayEnter(int /*field*/) const { return true; }
  // Field `field` lost the focus.
  virtual void left(int /*field*/) {}

  // Controls beside the fields that lock, unlock and take the focus colours with the line, and
  // labels drawn in the line number's colour.
  void addControl(QWidget* control);
  void addLabel(QLabel* label);

  double number(int field) const;  // the field's number; fails as ParseNumber does
  void setNumber(int field, double value);
  void reformat(int field);  // the field in its shown form
  bool atEnd(int field) const;
  bool atStart(int field) const;
  // The focus colours, then the focus to field 0, through field 1 when `field` is 0, then `field`.
  void focusPath(int field);
  // The line's KeyDown to the owner; true when the owner kept the focus where it was (SusJos),
  // the field then showing its number without separators when `unformat`.
  bool reportKey(int field, int key, int shift, bool unformat = false);
  void requestLookup(int key, int shift, const QString& filter);

  // The code and name last put into the line: a code or name typed counts only once a lookup
  // confirmed it, and the field shows the stored text again when it loses the focus.
  const QString& storedCode() const { return code_; }
  const QString& storedName() const { return name_; }
  void putCode(const QString& code);  // field 0 and the stored code
  void putName(const QString& name);  // field 1 and the stored name
  void forgetStored();
  void showStored(int field);  // field 0 or 1 back to the stored text
  // Enter in field 0 or 1 (`key` set to 0): a text changed from the stored one asks for a lookup
  // with the filter on `column`; an empty or unchanged one moves on to the next field.
  void enterLookup(int field, int shift, const QString& column);
  // A key in the control after the last field (a currency, a mark): a line key goes to the owner as
  // from field 0 (as Down when `asDown`), Shift+Del too; Left goes back to the last field.
  void afterLastFieldKey(int& key, int shift, bool lineKey, bool asDown);
  void colours(bool focused);
  void gotFocus(QWidget* control);
  int decimals(int field) const { return layout_.fields.at(field).decimals; }

  int index_;
  LineListener* owner_;

private:
  void paintNumber(quint32 colour);
  Layout layout_;
  QList<QWidget*> controls_;
  QList<QLabel*> labels_;
  QString code_;
  QString name_;
};

// "[column] Like 'text'" with every "/" of the typed text read as "%"; `column` as the lookup
// names it ("[Cod Produs]", "Cod ", "[Cont] ").
QString likeFilter(const QString& column, QString typed);

}  // namespace lines
