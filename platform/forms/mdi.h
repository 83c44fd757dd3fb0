#pragma once
// Menus and the MDI frame.
//
// A window's menu bar is a MenuBar object made on the window (new MenuBar(form)); its entries are
// Menu objects: a caption with an & access key, Enabled, Checked, Visible, a caption of "-" drawing a
// separator, entries under an entry making it a drop-down. Choosing an entry raises its Click; a
// drop-down raises Click as it opens (the window sets its entries' Enabled there).
//
// MdiForm is a frame whose children live inside it: frame->adopt(child) makes a Form its child
// (after the child's border settings are made). Showing a child shows the frame first; hiding it
// hides it inside the frame; unloading it removes it. The menu bar of the active child replaces the
// frame's own; with no child shown the frame's own is back. Closing the frame unloads its children
// first (their QueryUnload and Unload run; one cancelling keeps the frame open).
#include "platform/forms/form.h"

#include <QList>
#include <QPoint>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

namespace forms {

class MenuBar;

class Menu : public QObject {
  Q_OBJECT
public:
  ~Menu() override;
  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool Enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool Checked() const { return checked_; }
  void setChecked(bool on);
  bool Visible() const { return visible_; }
  void setVisible(bool on);

  // An entry under this one (this one becomes a drop-down).
  Menu* add(const QString& name, const QString& caption);
  QList<Menu*> entries() const { return entries_; }

  // What the menu bar shows for this entry.
  QAction* action() const { return action_; }
  // The drop-down of an entry that has entries (null otherwise).
  QMenu* dropDown() const { return dropDown_; }
  // The entry's index in a control array of menus (ControlArray<Menu>): menPop(0), menPop(1), ...
  int Index = -1;

signals:
  void Click();

private:
  friend class MenuBar;
  Menu(const QString& name, const QString& caption, QObject* owner, MenuBar* bar);
  void sync();
  void rebuild();

  QString caption_;
  bool enabled_ = true, checked_ = false, visible_ = true;
  QList<Menu*> entries_;
  QAction* action_ = nullptr;
  QMenu* dropDown_ = nullptr;
  MenuBar* bar_ = nullptr;
};

class MenuBar : public QObject {
  Q_OBJECT
public:
  explicit MenuBar(QObject* window);
  // An entry of the bar itself.
  Menu* add(const QString& name, const QString& caption);
  QList<Menu*> menus() const { return menus_; }
  // The entry of that name, at any depth (null when none).
  Menu* find(const QString& name) const;
  // Puts the bar's visible entries into a Qt menu bar, replacing what it held.
  void fill(QMenuBar* bar) const;

signals:
  // An entry was added, or its caption or visibility changed: a shown bar is filled again.
  void changed();

private:
  friend class Menu;
  QList<Menu*> menus_;
};

// The menu bar made on a window, or null.
MenuBar* menuBarOf(const QObject* window);

// Shows the entries of `menu` (a hidden entry of the bar will do) as a popup at `globalPos` (the mouse
// when not given) and returns once one was chosen (its Click raised) or the popup was closed.
void PopupMenu(Menu* menu, const QPoint& globalPos = QPoint(-1, -1));

class MdiForm : public Form {
  Q_OBJECT
public:
  explicit MdiForm(QWidget* parent = nullptr);
  ~MdiForm() override;

  // Makes `child` a child of this frame.
  void adopt(Form* child);
  // The child shown active, or null.
  Form* ActiveForm() const;
  // The menu bar the frame shows now (its own, or the active child's).
  QMenuBar* shownMenuBar() const { return bar_; }
  QMdiArea* area() const { return area_; }

protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void showMenus();

  QMenuBar* bar_ = nullptr;
  QMdiArea* area_ = nullptr;
  QList<QPointer<Form>> children_;
  QPointer<MenuBar> shown_;
};

}  // namespace forms
