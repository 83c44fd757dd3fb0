// The address book window.
#include "platform/com/guard.h"
#include "platform/ado/ado.h"
#include "utilities/toolbox/module.h"
#include "utilities/toolbox/windows.h"

#include <QGuiApplication>
#include <QScreen>

using namespace forms;
using namespace toolbox;

namespace {
constexpr double kSearchPaneWidth = 3315;
// Keys swallowed in the text boxes. "%" is among them, but "/" is not: it is what
// agenda::pattern() turns into the wildcard.
const QString kRefusedCharacters = QStringLiteral("';%,\"][`");

Label* bookLabel(const QString& caption, QWidget* in, double l, double t, double w, bool title = false) {
  auto* x = new Label(QStringLiteral("lblAgenda"), caption, in);
  x->Move(l, t, w, 285);
  x->setForeColor(title ? vbRGB(255, 0, 0) : vbRGB(0, 255, 0));
  x->setBackColor(0);
  x->setFont(vbFont(QStringLiteral("Arial"), 9.75, title));
  return x;
}
}  // namespace

// Builds the search pane on the left, the person pane on the right and the buttons below. Box
// numbers carry meaning throughout the class: 0 and 1 are the search boxes, and 2 to 17 hold
// columns 0 to 15 of a person.
Agenda::Agenda() {
  setObjectName(QStringLiteral("Agenda"));
  setCaption(QStringLiteral("Agenda"));
  setBorderStyle(vbFixedDialog);
  setShowInTaskbar(false);
  setClientSize(10725, 6720);

  fraGrid = new Frame(QStringLiteral("fraGrid"), QString(), this);
  fraGrid->setBorderStyle(0);
  fraGrid->setBackColor(0);
  fraGrid->Move(0, 0, kSearchPaneWidth, 6000);
  fraPersoana = new Frame(QStringLiteral("fraPersoana"), QString(), this);
  fraPersoana->setBorderStyle(0);
  fraPersoana->setBackColor(0);
  fraPersoana->Move(kSearchPaneWidth + 60, 0, 7275, 6000);

  bookLabel(QStringLiteral("Cautare persoana"), fraGrid, 120, 90, 3000, true);
  const auto box = [this](int i, QWidget* in, double l, double t, double w) {
    auto* b = TextBoxes.add(i, new TextBox(QStringLiteral("TextBoxes"), in));
    b->Move(l, t, w, 315);
    b->setBackColor(0);
    b->setForeColor(vbRGB(0, 255, 0));
    b->setBorderColor(i < 2 ? vbRGB(0, 128, 0) : vbRGB(0, 64, 0));
    b->setFont(vbFont(QStringLiteral("Arial"), 9, true));
    return b;
  };
  bookLabel(QStringLiteral("Nume:"), fraGrid, 120, 480, 900);
  box(0, fraGrid, 1080, 450, 2100);
  bookLabel(QStringLiteral("Prenume:"), fraGrid, 120, 870, 900);
  box(1, fraGrid, 1080, 840, 2100);
  Grid = new FlexGrid(QStringLiteral("Grid"), fraGrid);
  Grid->Move(120, 1260, 3075, 4680);

  bookLabel(QStringLiteral("Nume:"), fraPersoana, 1320, 120, 700);
  box(2, fraPersoana, 2040, 90, 2000);
  bookLabel(QStringLiteral("Prenume:"), fraPersoana, 4140, 120, 900);
  box(3, fraPersoana, 5100, 90, 2040);
  bookLabel(QStringLiteral("Date Personale"), fraPersoana, 120, 600, 3000, true);
  struct Place { int box; const char* caption; double l, t, w; } places[] = {
      {4, "Adresa:", 120, 960, 5880},      {5, "Oras:", 120, 1350, 2300},     {6, "Judet:", 3720, 1350, 2280},
      {7, "Tel. domus:", 120, 1740, 2300}, {8, "Tel. mobil:", 3720, 1740, 2280}, {9, "E-mail:", 120, 2130, 5880},
      {10, "Denumire:", 120, 3000, 5880},  {11, "Adresa:", 120, 3390, 5880},   {12, "Oras:", 120, 3780, 2300},
      {13, "Judet:", 3720, 3780, 2280},    {14, "Telefon:", 120, 4170, 2300},  {15, "Fax:", 3720, 4170, 2280},
      {16, "Departament:", 120, 4560, 2300}, {17, "Functie:", 3720, 4560, 2280}};
  bookLabel(QStringLiteral("Date Firma"), fraPersoana, 120, 2640, 3000, true);
  for (const Place& p : places) {
    bookLabel(QString::fromLatin1(p.caption), fraPersoana, p.l, p.t + 30, 1100);
    // The width in the table covers caption and box together, and the caption takes the first
    // 1140. Box 4 thus starts at 120 + 1140 = 1260 and is 5880 - 1140 = 4740 wide.
    box(p.box, fraPersoana, p.l + 1140, p.t, p.w - 1140);
  }

  // The index selects the action in the Click handler, not the place on screen. Buttons 4 and 0
  // overlap (6600 + 1455 reaches past 7500), which works because setEditing() shows one or the
  // other.
  const struct { int index; const char* caption; double left; } buttons[] = {
      {2, "&Adauga", 3480}, {3, "&Modifica", 5040}, {4, "&Sterge", 6600}, {0, "A&ccepta", 7500}, {1, "&Iesire", 9060}};
  for (const auto& b : buttons) {
    auto* c = cmdAction.add(b.index, new CommandButton(QStringLiteral("cmdAction"), QString::fromLatin1(b.caption), this));
    c->Move(b.left, 6150, 1455, 450);
  }
  cmdAction.on(&CommandButton::Click, [this](int i) {
    com::guard([&] {
      switch (i) {
        case 0: accept(); break;
        case 1: cancelOrExit(); break;
        case 2: add(); break;
        case 3: modify(); break;
        case 4: remove(); break;
        default: break;
      }
    });
  });
  cmdAction.on(&CommandButton::KeyDown, [this](int, int& keyCode, int) {
    if (keyCode != vbKeyUp) return;
    keyCode = 0;
    // The person pane is disabled outside editing, so Up then goes to the search box instead.
    if (fraPersoana->isEnabled()) TextBoxes(17)->SetFocus();
    else TextBoxes(0)->SetFocus();
  });
  TextBoxes.on(&TextBox::KeyPress, [](int, int& keyAscii) {
    if (keyAscii > 0 && kRefusedCharacters.contains(QChar(keyAscii))) keyAscii = 0;
  });
  TextBoxes.on(&TextBox::KeyDown, [this](int i, int& keyCode, int) { boxKey(i, keyCode); });
  TextBoxes.on(&TextBox::GotFocus, [this](int i) {
    TextBoxes(i)->setBackColor(vbRGB(64, 64, 64));
    TextBoxes(i)->selectAll();
  });
  TextBoxes.on(&TextBox::LostFocus, [this](int i) { TextBoxes(i)->setBackColor(0); });
  connect(Grid, &FlexGrid::Click, this, [this] { showEntry(Grid->Row()); setEditing(false); });
  connect(Grid, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
    // Up on the first entry leaves the list for the search box above it. Zeroing the key code
    // keeps the grid from handling the key as well.
    if (keyCode == vbKeyUp && Grid->Row() <= 1) {
      keyCode = 0;
      TextBoxes(1)->SetFocus();
      return;
    }
    // The handler runs before the grid has moved its row, so reading Row() here would give the old
    // one. The queued call reads it after the key has been handled.
    if (keyCode == vbKeyReturn || keyCode == vbKeyUp || keyCode == vbKeyDown || keyCode == vbKeyPageUp ||
        keyCode == vbKeyPageDown) {
      // The entry shown is the one the move reaches.
      QMetaObject::invokeMethod(this, [this] { showEntry(Grid->Row()); setEditing(false); }, Qt::QueuedConnection);
    }
  });
  connect(this, &Form::Activate, this, [this] { setTopmost(true); });
  connect(this, &Form::Load, this, [this] {
    TemaNeagra(this, 1);
    for (TextBox* b : TextBoxes.controls()) b->setBorderColor(b->Index < 2 ? vbRGB(0, 128, 0) : vbRGB(0, 64, 0));
    // The mode comes before setEditing(), which reads it, and search() comes last because an empty
    // result switches the window to adding.
    mode = QStringLiteral("V");
    setEditing(false);
    search();
    newMesaje();
  });
}

// The window is loaded and centred the first time. A later call finds it loaded and shows it where
// it stands.
void Agenda::ShowForm() {
  Agenda* w = Single<Agenda>::open();
  if (!w->Loaded()) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w->LoadForm();
    w->move(screen.center() - w->rect().center());
  }
  w->Show(vbModeless);
}

agenda::Person Agenda::person() const {
  agenda::Person p;
  for (int i = 0; i < agenda::kColumns; ++i) p[i] = TextBoxes(i + 2)->Text();
  return p;
}

// Takes the patterns from the boxes and keeps them in patNume and patPrenume, so that requery()
// can repeat this search later even if the boxes have changed. When nothing matches, the window
// folds to the person pane and waits for a new entry.
void Agenda::search() {
  patNume = agenda::pattern(TextBoxes(0)->Text());
  patPrenume = agenda::pattern(TextBoxes(1)->Text());
  if (!requery()) return;
  if (rows.isEmpty()) {
    collapse(true);
    for (int i = 2; i <= 17; ++i) TextBoxes(i)->setText(QString());
    mode = QStringLiteral("A");
    setEditing(true);
    return;
  }
  showEntry(1);
  selectRow(1);
}

// Reloads `rows` and the grid with the kept patterns. Grid row 0 is the header, so rows[r] stands
// in grid row r + 1. On failure the user has already been told, and callers just stop.
bool Agenda::requery() {
  rows.clear();
  try {
    ado::RecordsetPtr rs = agenda::search(Shared::Priza.data(), patNume, patPrenume);
    for (; !rs->EOF_(); rs->MoveNext()) {
      agenda::Person p;
      for (int i = 0; i < agenda::kColumns; ++i) p[i] = rs->fields().Item(i).toString();
      rows << p;
    }
  } catch (const std::exception& e) {
    tellError(e, Caption());
    return false;
  }
  Grid->Clear();
  Grid->setCols(2);
  Grid->setFixedCols(0);
  Grid->setRows(rows.size() + 1);
  Grid->setFixedRows(1);
  Grid->setTextMatrix(0, 0, QStringLiteral("Nume"));
  Grid->setTextMatrix(0, 1, QStringLiteral("Prenume"));
  Grid->setColWidth(0, 1500);
  Grid->setColWidth(1, 1500);
  Grid->setColAlignment(0, 1);
  Grid->setColAlignment(1, 1);
  for (int r = 0; r < rows.size(); ++r) {
    Grid->setTextMatrix(r + 1, 0, rows[r][0]);
    Grid->setTextMatrix(r + 1, 1, rows[r][1]);
  }
  return true;
}

void Agenda::showEntry(int row) {
  // Also covers the header row and an empty list: the boxes then keep their text.
  if (row < 1 || row > rows.size()) return;
  for (int i = 0; i < agenda::kColumns; ++i) TextBoxes(i + 2)->setText(rows[row - 1][i]);
}

void Agenda::selectRow(int row) {
  if (row < 1 || row > rows.size()) return;
  Grid->setRow(row);
  Grid->setCol(0);
  // The first search runs during Load, when the window is not yet visible and cannot take the
  // focus.
  if (isVisible()) Grid->SetFocus();
  Grid->selectRow(row);
}

// Set `mode` before calling this. The name boxes 2 and 3 open just in mode "A", because change()
// finds its row by that pair and could not follow a renamed person. The search pane is not handled
// here: callers enable or disable fraGrid themselves.
void Agenda::setEditing(bool on) {
  const bool adding = mode == QLatin1String("A");
  TextBoxes(2)->setLocked(!(on && adding));
  TextBoxes(3)->setLocked(!(on && adding));
  for (int i = 4; i <= 17; ++i) TextBoxes(i)->setLocked(!on);
  fraPersoana->setEnabled(on);
  for (int i : {2, 3, 4}) cmdAction(i)->setVisible(!on);
  cmdAction(0)->setVisible(on);
  cmdAction(1)->setCaption(on ? QStringLiteral("&Renunta") : QStringLiteral("&Iesire"));
}

// Folds the search pane away or brings it back by moving everything else by its width: folding
// takes the accept button from 7500 to 4185.
void Agenda::collapse(bool on) {
  // A second call with the same state would shift the controls twice.
  if (on == collapsed) return;
  collapsed = on;
  const double shift = on ? -kSearchPaneWidth : kSearchPaneWidth;
  fraPersoana->setLeft(fraPersoana->Left() + shift);
  fraPersoana->raise();
  cmdAction(0)->setLeft(cmdAction(0)->Left() + shift);
  cmdAction(1)->setLeft(cmdAction(1)->Left() + shift);
  setClientSize(ScaleWidth() + shift, ScaleHeight());
  placeAboveCentre(this);
  // Unfolding searches again, and an empty result folds the window once more. That ends there,
  // since folding does not search.
  if (!on) search();
}

void Agenda::add() {
  // Remembered so that cancelOrExit() can return to this entry.
  storedRow = Grid->Row();
  mode = QStringLiteral("A");
  for (int i = 2; i <= 17; ++i) TextBoxes(i)->setText(QString());
  setEditing(true);
  // With the list disabled, no click on another entry can overwrite what is being typed.
  fraGrid->setEnabled(false);
  TextBoxes(2)->SetFocus();
}

void Agenda::modify() {
  if (rows.isEmpty()) return;
  storedRow = Grid->Row();
  mode = QStringLiteral("M");
  setEditing(true);
  fraGrid->setEnabled(false);
  // Boxes 2 and 3 are locked in mode "M", so the first box open to typing is 4.
  TextBoxes(4)->SetFocus();
}

void Agenda::remove() {
  if (rows.isEmpty()) return;
  const QString nume = TextBoxes(2)->Text().trimmed(), prenume = TextBoxes(3)->Text().trimmed();
  if (tell(QStringLiteral("Doriti sa stergeti din agenda persoana %1 %2 ?").arg(nume, prenume), 32, 4, Caption()) != 6) {
    selectRow(Grid->Row());
    return;
  }
  try {
    agenda::remove(Shared::Priza.data(), nume, prenume);
  } catch (const std::exception& e) {
    tellError(e, Caption());
    return;
  }
  if (!requery()) return;
  // The deleted person was the last one in the current search: the window goes to adding, as
  // search() does when it finds nothing.
  if (rows.isEmpty()) {
    collapse(true);
    mode = QStringLiteral("A");
    for (int i = 2; i <= 17; ++i) TextBoxes(i)->setText(QString());
    setEditing(true);
    TextBoxes(2)->SetFocus();
    return;
  }
  showEntry(1);
  selectRow(1);
}

void Agenda::accept() {
  // Button 0 is shown just while editing, so its visibility serves as the test for it.
  if (!cmdAction(0)->isVisible()) return;
  if (TextBoxes(2)->Text().trimmed().isEmpty()) {
    tell(QStringLiteral("Numele este obligatoriu !"), 16, 0, Caption());
    TextBoxes(2)->SetFocus();
    return;
  }
  if (TextBoxes(3)->Text().trimmed().isEmpty()) {
    tell(QStringLiteral("Prenumele este obligatoriu !"), 16, 0, Caption());
    TextBoxes(3)->SetFocus();
    return;
  }
  const agenda::Person p = person();
  // Kept in a local because collapse(false) below may run a search that changes `mode`.
  const bool adding = mode == QLatin1String("A");
  try {
    const agenda::Result r = adding ? agenda::add(Shared::Priza.data(), p) : agenda::change(Shared::Priza.data(), p);
    // A person deleted meanwhile: said, and the list shows the book as it is now.
    if (r.outcome == agenda::Write::Missing) tell(r.message, 16, 0, Caption());
    else if (r.outcome != agenda::Write::Done) {
      tell(r.message, 16, 0, Caption());
      // A duplicate is cured by another name, hence box 2. In the other cases the focus goes to
      // box 4, which is open in both modes.
      TextBoxes(adding && r.outcome == agenda::Write::Exists ? 2 : 4)->SetFocus();
      return;
    }
  } catch (const std::exception& e) {
    tellError(e, Caption());
    return;
  }
  fraGrid->setEnabled(true);
  if (adding && collapsed) collapse(false);
  if (!requery()) return;
  int row = storedRow;
  if (adding) {
    row = 0;
    // Compares trimmed names because agenda::add() stores them trimmed, while `p` holds them as
    // typed.
    for (int r = 0; r < rows.size() && row == 0; ++r)
      if (rows[r][0].trimmed() == p[0].trimmed() && rows[r][1].trimmed() == p[1].trimmed()) row = r + 1;
    if (row == 0) row = 1;  // the new entry lies outside the search: the first entry is shown
  }
  mode = QStringLiteral("V");
  if (rows.isEmpty()) {
    search();
    return;
  }
  // The list may have shrunk meanwhile: with stored row 5 and 3 entries left, row 3 is shown.
  row = qBound(1, row, int(rows.size()));
  showEntry(row);
  setEditing(false);
  selectRow(row);
}

void Agenda::cancelOrExit() {
  if (mode != QLatin1String("V")) {
    // In the folded window there is no list to go back to, so giving up the entry closes the form.
    if (collapsed) {
      UnloadForm();
      return;
    }
    fraGrid->setEnabled(true);
    // The upper limit is kept at 1 or more because qBound needs a range that is not reversed. With
    // no rows, showEntry() and selectRow() then do nothing.
    const int row = qBound(1, storedRow, int(qMax<qsizetype>(1, rows.size())));
    showEntry(row);
    mode = QStringLiteral("V");
    setEditing(false);
    selectRow(row);
    return;
  }
  if (tell(QStringLiteral("Doriti sa parasiti forma?"), 32, 4, QStringLiteral("Iesire")) == 6) UnloadForm();
}

void Agenda::boxKey(int i, int& keyCode) {
  if (i < 2) {
    if (keyCode == vbKeyReturn) {
      keyCode = 0;
      com::guard([this] { search(); });
    }
    return;
  }
  // Target box by current box: -1 leaves the key to the box, 100 stands for the accept button.
  // Down in box 5 goes to 6, and in 16 or 17 to the button. A new box needs an entry in both
  // tables.
  static const int down[18] = {-1, -1, 3, -1, -1, 6, 7, 8, -1, -1, -1, -1, 13, 14, 15, 16, 100, 100};
  static const int up[18] = {-1, -1, 3, -1, 3, -1, 5, 6, 7, 8, -1, -1, -1, 12, 13, 14, 15, 16};
  const int target = keyCode == vbKeyDown ? down[i] : keyCode == vbKeyUp ? up[i] : -1;
  if (target < 0) return;
  keyCode = 0;
  if (target == 100) cmdAction(0)->SetFocus();
  else TextBoxes(target)->SetFocus();
}
