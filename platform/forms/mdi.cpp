/*
 * Keeps trees of menu entries backed by Qt actions, and runs a frame window whose child forms live
 * in an MDI area. A change to a menu's caption, visibility or entries makes its MenuBar emit
 * changed, and the frame then refills its visible bar. That bar shows the active child's menus, or
 * the frame's own when the child has none. A child has to be passed to adopt before showing,
 * hiding or destroying it affects the frame.
 */
#include "platform/forms/mdi.h"

#include "platform/forms/convert.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace forms {

// ---------------------------------------------------------------- menus

Menu::Menu(const QString& name, const QString& caption, QObject* owner, MenuBar* bar)
    : QObject(owner), caption_(caption), bar_(bar) {
  setObjectName(name);
  action_ = new QAction(this);
  action_->setObjectName(name);
  // An entry with a drop-down raises Click as that opens, so its own action stays silent here.
  connect(action_, &QAction::triggered, this, [this] {
    if (entries_.isEmpty()) emit Click();
  });
  sync();
}

Menu::~Menu() {
  // The entry's action goes before its drop-down: the action refers to it.
  if (action_) action_->setMenu(nullptr);
  delete action_;
  // The drop-down is created without a parent, so it has to be freed here.
  delete dropDown_;
}

void Menu::setCaption(const QString& caption) {
  caption_ = caption;
  sync();
  emit bar_->changed();
}
// Enabled and checked states reach the screen through the action alone, so these two do not emit
// changed.
void Menu::setEnabled(bool on) { enabled_ = on; sync(); }
void Menu::setChecked(bool on) { checked_ = on; sync(); }
void Menu::setVisible(bool on) {
  visible_ = on;
  sync();
  emit bar_->changed();
}

void Menu::sync() {
  // Worked out anew on each sync, so giving a separator another caption turns it back into an
  // ordinary entry.
  action_->setSeparator(caption_ == QLatin1String("-"));
  action_->setText(caption_);
  action_->setEnabled(enabled_);
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
  action_->setVisible(visible_);
}

Menu* Menu::add(const QString& name, const QString& caption) {
  // The new entry has this one as its parent and is destroyed with it.
  auto* m = new Menu(name, caption, this, bar_);
  entries_.append(m);
  rebuild();
  emit bar_->changed();
  return m;
}

void Menu::rebuild() {
  // Made with the first sub-entry, so an entry without a drop-down is a leaf.
  if (!dropDown_) {
    dropDown_ = new QMenu;
    dropDown_->setObjectName(objectName());
    // The window sets its entries' state as the drop-down opens.
    connect(dropDown_, &QMenu::aboutToShow, this, [this] { emit Click(); });
    action_->setMenu(dropDown_);
  }
  // The actions belong to their Menu objects, so clearing takes them out without deleting them.
  dropDown_->clear();
  for (Menu* e : std::as_const(entries_)) dropDown_->addAction(e->action_);
}

MenuBar::MenuBar(QObject* window) : QObject(window) { setObjectName(QStringLiteral("MenuBar")); }

Menu* MenuBar::add(const QString& name, const QString& caption) {
  auto* m = new Menu(name, caption, this, this);
  menus_.append(m);
  emit changed();
  return m;
}

Menu* MenuBar::find(const QString& name) const {
  // Searches level by level: a top-level menu is found before a sub-entry of the same name.
  QList<Menu*> todo = menus_;
  while (!todo.isEmpty()) {
    Menu* m = todo.takeFirst();
    if (m->objectName().compare(name, Qt::CaseInsensitive) == 0) return m;
    todo << m->entries();
  }
  return nullptr;
}

void MenuBar::fill(QMenuBar* bar) const {
  bar->clear();
  for (Menu* m : menus_) bar->addAction(m->action());
}

void PopupMenu(Menu* menu, const QPoint& globalPos) {
  // A leaf has nothing to pop up. The point (-1, -1) stands for the mouse position, and exec
  // returns once the menu has closed.
  if (!menu || !menu->dropDown()) return;
  // Opening raises the entry's Click (the window sets its entries there), as a drop-down's does.
  menu->dropDown()->exec(globalPos == QPoint(-1, -1) ? QCursor::pos() : globalPos);
}

MenuBar* menuBarOf(const QObject* window) {
  // Looks at direct children, where the MenuBar constructor places itself, so the frame does not
  // pick up the bar of a form nested in it.
  for (QObject* c : window->children())
    if (auto* b = qobject_cast<MenuBar*>(c)) return b;
  return nullptr;
}

// ---------------------------------------------------------------- the frame

MdiForm::MdiForm(QWidget* parent) : Form(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  bar_ = new QMenuBar(this);
  bar_->setNativeMenuBar(false);
  area_ = new QMdiArea(this);
  area_->setBackground(vbColor(vbApplicationWorkspace));
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->setMenuBar(bar_);
  layout->addWidget(area_);
  connect(area_, &QMdiArea::subWindowActivated, this, [this] { showMenus(); });
  // No pointer is kept: the frame owns the object as its parent and finds it through menuBarOf.
  new MenuBar(this);
  connect(menuBarOf(this), &MenuBar::changed, this, [this] { showMenus(); });
  showMenus();
}

MdiForm::~MdiForm() {
  // The children go down with the frame: nothing of theirs, nor of its area (which tells of the
  // active child changing as its children go), reaches the frame any more.
  disconnect(area_, nullptr, this, nullptr);
  if (MenuBar* own = menuBarOf(this)) disconnect(own, nullptr, this, nullptr);
  // showMenus returns at once when this is null.
  bar_ = nullptr;
  for (const QPointer<Form>& c : std::as_const(children_)) {
    if (!c) continue;
    c->removeEventFilter(this);
    disconnect(c, nullptr, this, nullptr);
    if (MenuBar* menus = menuBarOf(c)) disconnect(menus, nullptr, this, nullptr);
  }
}

void MdiForm::adopt(Form* child) {
  if (!child || children_.contains(child)) return;
  // Read before the form is put into the subwindow, which may resize it.
  const QSize size = child->size();
  Qt::WindowFlags flags = Qt::SubWindow;
  if (child->BorderStyle() == vbBSNone) flags |= Qt::FramelessWindowHint;
  auto* sub = new QMdiSubWindow(area_, flags);
  // Closing deletes the form, not the subwindow; the destroyed handler below disposes of the
  // subwindow afterwards.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWidget(child);  // a window no more: a widget inside the frame
  child->setAttribute(Qt::WA_DeleteOnClose);
  area_->addSubWindow(sub);
  sub->resize(sub->sizeHint().expandedTo(size));
  if (child->BorderStyle() == vbBSNone) sub->resize(size);
  // Stays hidden until the child itself is shown, which eventFilter notices.
  sub->hide();
  children_.append(child);
  child->installEventFilter(this);
  // The child's MenuBar must exist by now for its later changes to be followed.
  if (MenuBar* menus = menuBarOf(child)) connect(menus, &MenuBar::changed, this, [this] { showMenus(); });
  connect(child, &QObject::destroyed, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
    // The dying child's QPointer is already null at this point, so removing null entries drops it.
    // The subwindow is held weakly because it may be the one destroying the child.
    children_.removeAll(QPointer<Form>());
    if (sub) sub->deleteLater();
    showMenus();
  });
}

Form* MdiForm::ActiveForm() const {
  // currentSubWindow still names the child when another window has the focus, unlike
  // activeSubWindow.
  QMdiSubWindow* sub = area_->currentSubWindow();
  if (!sub || !sub->isVisible()) return nullptr;
  return qobject_cast<Form*>(sub->widget());
}

void MdiForm::showMenus() {
  if (!bar_) return;
  MenuBar* want = nullptr;
  if (Form* active = ActiveForm()) want = menuBarOf(active);
  if (!want || want->menus().isEmpty()) want = menuBarOf(this);
  if (!want) return;
  shown_ = want;
  want->fill(bar_);
}

bool MdiForm::eventFilter(QObject* o, QEvent* e) {
  auto* child = qobject_cast<Form*>(o);
  if (child && children_.contains(child)) {
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    // Qt sends ShowToParent even while the parent is hidden, as the subwindow is here; a plain
    // Show event would not come.
    if (e->type() == QEvent::ShowToParent && sub) {
      // A child shown brings the frame up first.
      if (!isVisible()) Show();
      sub->show();
      area_->setActiveSubWindow(sub);
      showMenus();
    } else if (e->type() == QEvent::HideToParent && sub) {
      sub->hide();
      showMenus();
    }
  }
  return Form::eventFilter(o, e);
}

void MdiForm::closeEvent(QCloseEvent* e) {
  // The children are unloaded first; one that refuses keeps the frame open.
  const QList<QPointer<Form>> children = children_;
  // Works on a copy, because unloading a child can destroy it and so change children_. Children
  // unloaded before one refuses stay unloaded.
  for (const QPointer<Form>& c : children) {
    if (c && c->Loaded() && !c->UnloadForm()) {
      e->ignore();
      return;
    }
  }
  Form::closeEvent(e);
}

}  // namespace forms
