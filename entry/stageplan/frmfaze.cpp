/*
 * Edits technological phases in a private list and gives the result back through the closed
 * signal. IncarcaDoc copies the caller's lines and loads them into the line driver; from then on
 * keys and focus pass from the lines to the driver, which calls back into the form for questions,
 * the norm lookup and the closing buttons. IndexLinie names the control being worked on and has to
 * follow the driver's current line. The form is disabled while a lookup or the catalog editor is
 * open. Both finish and the destructor set finished_, so closed is emitted once.
 */
#include "entry/stageplan/frmfaze.h"

#include "entry/common/entrywindow.h"
#include "entry/stageplan/phases.h"
#include "platform/com/error.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"

namespace stageplan {

namespace {
const char* const kNorms = "SELECT Cod AS [Cod Norma], Descriere AS [Denumire Norma] FROM sal_acordCod WHERE Cod LIKE ?";
}

frmFaze::frmFaze(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("frmFaze"));
  setCaption(QStringLiteral("Faze Tehnolgice"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The lines end at 480 + 13 * 345 = 4965 twips, the button frame takes 5025 to 5725, and the
  // height of 5985 leaves a margin below it.
  setClientSize(6600, 13 * 345 + 1500);
  setBackColor(0);
  ms_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);
  const char* headings[] = {"Crt", "Cod Norma Productie", "min/buc", "Faza"};
  const int headingLeft[] = {120, 660, 3480, 4920};
  for (int i = 0; i < 4; ++i) {
    auto* h = new forms::Label(QStringLiteral("lblCap"), QString::fromLatin1(headings[i]), this);
    h->setForeColor(0xFFFFFF);
    // Each heading as wide as the room up to the next one, so it is printed whole.
    h->Move(headingLeft[i], 120, i < 3 ? headingLeft[i + 1] - headingLeft[i] - 60 : 1400, 300);
  }
  QList<lines::LineControl*> controls;
  for (int j = 1; j <= kLines; ++j) {
    auto* l = new Linie(j, this, this);
    l->move(forms::twipsToPixelsX(120), forms::twipsToPixelsY(480 + (j - 1) * 345));
    l->setShown(false);
    LinieDoc << l;
    controls << l;
  }
  frmTip = new forms::Frame(QStringLiteral("frmTip"), QString(), this);
  frmTip->Move(120, 480 + kLines * 345 + 60, 6300, 700);
  const char* captions[] = {" Salveaza", "Iesire Fara Repartizare"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new forms::CommandButton(QStringLiteral("cmd"), QString::fromLatin1(captions[i]), frmTip);
    b->Move(300 + i * 3000, 120, 2700, 450);
    cmd.add(i, b);
    connect(b, &QPushButton::clicked, this, [this, i] { Click(i); });
    connect(b, &forms::CommandButton::KeyDown, this, [this](int& k, int) {
      if (k == forms::vbKeyEscape) {
        k = 0;
        backToEditing();
      }
    });
  }
  frmTip->hide();

  lines::LineWindowSpec setup = phaseSetup();
  // Esc on the only line, still incomplete: the whole list is cancelled, or the editing goes on.
  setup.hooks.escapeGuard = [this](lines::LineWindow& w, int I) {
    // False means the key has been dealt with here; with more lines, or a filled one, the driver
    // goes on with its own handling of Esc.
    if (w.store().count() != 1 || w.isLineFilled(I)) return true;
    if (message(QStringLiteral("Doriti anularea operatiei ? "), 32, 4, QStringLiteral("Anulare Operatie"), 3000, 3000) == 6)
      finish(false);
    else
      w.line(I).FocusOn(0);
    return false;
  };
  driver_ = std::make_unique<lines::LineWindow>(std::move(setup), controls, &store_, this);
  driver_->state.NrLiniiDoc = 0;
  connect(this, &forms::Form::Load, this, [this] {
    Move((forms::Screen::Width() - Width()) / 5.0, (forms::Screen::Height() - Height()) / 3.0);
  });
  // A close of the window itself hands the lines back without the completeness check that Click(0)
  // makes.
  connect(this, &forms::Form::Unload, this, [this](int&) {
    if (!finished_) finish(true);
  });
}

frmFaze::~frmFaze() {
  closeGrid();
  // A form destroyed without being closed still answers, with nullptr, so a listener is not left
  // waiting.
  if (!finished_) {
    finished_ = true;
    emit closed(nullptr);
  }
}

int frmFaze::message(const QString& prompt, int icon, int buttons, const QString& title, int x, int y) {
  // With no message service a yes/no question gets 7, which is not the 6 its callers test for, so
  // nothing is cancelled unasked.
  if (!ms_) return buttons == 4 ? 7 : 1;
  return ms_->Mesaj(prompt, icon, buttons, title, x, y);
}

void frmFaze::IncarcaDoc(ColLiniiS* caller) {
  caller_ = caller;
  ColLiniiS start;
  copyPhases(caller, start);
  driver_->clear();
  while (copy_.Count() > 0) copy_.Remove(1);
  lines::CollectionStore from(&start);
  for (int i = 1; i <= start.Count(); ++i) driver_->load(from.read(i));
  IndexLinie = 1;
  driver_->setCurrent(1);
  line(1)->FocusOn(0);
}

void frmFaze::lineKeyDown(int index, int& KeyCode, int Shift, int field, bool& SusJos) {
  if (!isEnabled()) return;
  IndexLinie = index;
  driver_->lineKeyDown(index, KeyCode, Shift, field, SusJos);
  // The key may have moved the current line, so the index is read back from the driver.
  IndexLinie = driver_->current();
}

void frmFaze::lineProductRequest(int index, int KeyCode, int Shift, const QString& filter) {
  IndexLinie = index;
  // A request made while the form is disabled goes to the grid already open, if there is one, and
  // does not reach the driver.
  if (!isEnabled()) {
    if (df) com::invoke(df, QStringLiteral("FocuseazaButon"));
    return;
  }
  driver_->lineProductRequest(index, KeyCode, Shift, filter);
}

void frmFaze::lineFocused(int index) {
  IndexLinie = index;
  driver_->lineFocused(index);
}

bool frmFaze::ask(const QString& question) { return message(question, 32, 4, Caption()) == 6; }
void frmFaze::tell(const QString& text) { message(text, 64, 0, Caption()); }

void frmFaze::escape() {
  frmTip->show();
  cmd(0)->setFocus();
}

void frmFaze::backToEditing() {
  driver_->unlock();
  frmTip->hide();
  line(IndexLinie)->FocusOn(0);
}

void frmFaze::Click(int index) {
  if (index == 0) {
    // Every line handed back names its norm and its minutes; a wholly empty last line is dropped.
    const int before = copy_.Count();
    const int k = firstIncomplete(copy_);
    // With 3 lines and a wholly empty third, firstIncomplete leaves 2 and control 3 is hidden.
    // Above kLines a record number has no control of its own, and line(before) would read past the
    // end of LinieDoc.
    if (copy_.Count() < before && before <= kLines) line(before)->setShown(false);
    if (k > 0) {
      message(QStringLiteral("Linia %1 nu are norma de productie si minutele completate !").arg(k), 48, 0, Caption());
      driver_->unlock();
      frmTip->hide();
      // k counts records, not controls; the driver returns the index of the control that now shows
      // record k, which is what line() expects.
      IndexLinie = driver_->bringIntoView(k);
      driver_->setCurrent(IndexLinie);
      line(IndexLinie)->FocusOn(line(IndexLinie)->Cod().isEmpty() ? 0 : 1);
      return;
    }
  }
  finish(index == 0);
}

void frmFaze::finish(bool handBack) {
  if (finished_) return;
  // Set before the unload below, because the Unload handler would otherwise take a cancelled edit
  // for a plain close and hand the lines back.
  finished_ = true;
  closeGrid();
  ColLiniiS* result = nullptr;
  if (handBack) {
    // caller_ is a QPointer: if the caller's list was deleted while the form was open it reads
    // null, and a new list is made instead.
    if (caller_) {
      writePhases(copy_, *caller_);
      result = caller_;
    } else {
      result = new ColLiniiS();  // the caller owns it
      writePhases(copy_, *result);
    }
  }
  Priza = nullptr;
  // Emitted before the unload, because the form deletes itself on close.
  emit closed(result);
  UnloadForm();
}

void frmFaze::productRequest(const QString& filter) {
  if (df) {
    com::invoke(df, QStringLiteral("FocuseazaButon"));
    return;
  }
  QObject* grid = com::createObject(QStringLiteral("LookupPanel.dbGRidS"), this);
  df = grid;
  com::connectEvent(grid, QStringLiteral("ApasaGrid"), this, [this](QVariantList& a) {
    // The norm code is the second ';' field of the second argument: "7;N5;x" gives "N5".
    const QString code = a.value(1).toString().section(QLatin1Char(';'), 1, 1);
    const int k = line(IndexLinie)->Count();
    lines::LineRecord r;
    r.key = k;
    r.code = code;
    r.excise = 1;  // a norm chosen starts at 1 minute, phase 0
    // Store and control get the same values, so that the line shown agrees with the record checked
    // on saving. Minutes and phase entered before are overwritten.
    store_.update(k, r);
    // Enabled first, because a disabled window cannot take the focus.
    setEnabled(true);
    line(IndexLinie)->PuneLinie(QString(), code, QString(), 1, 0, k);
    line(IndexLinie)->FocusOn(1);
    closeGrid();
  });
  com::connectEvent(grid, QStringLiteral("ApasaEscape"), this, [this](QVariantList&) {
    setEnabled(true);
    line(IndexLinie)->FocusOn(0);
    closeGrid();
  });
  com::connectEvent(grid, QStringLiteral("CevaNou"), this, [this](QVariantList&) {
    // The catalog editor takes over from the grid, and the form stays disabled until Iesire
    // arrives.
    setEnabled(false);
    closeGrid();
    objParametraj = com::createObject(QStringLiteral("SetupDesk.Parametraj"), this);
    com::connectEvent(objParametraj, QStringLiteral("Iesire"), this, [this](QVariantList&) {
      setEnabled(true);
      line(IndexLinie)->FocusOn(0);
      // Deleted later, not at once, since the editor is still raising this event while the handler
      // runs.
      if (objParametraj) objParametraj->deleteLater();
      objParametraj = nullptr;
    });
    com::invoke(objParametraj, QStringLiteral("Apel"),
                {QVariant::fromValue(static_cast<QObject*>(Priza)), QStringLiteral("Norme Productie"), IdSoc, IdUser});
  });
  com::connectEvent(grid, QStringLiteral("MesajDeEroare"), this, [this](QVariantList& a) {
    message(QStringLiteral("Caractere nepermise la filtrare !\r\n%1 - %2").arg(a.value(0).toLongLong()).arg(a.value(1).toString()), 16,
            0, Caption(), 3000, 4000);
    setEnabled(true);
    line(IndexLinie)->FocusOn(0);
    closeGrid();
  });
  // Keeps input away from the lines while the grid is up. Each handler that ends the lookup
  // enables the form again, CevaNou only when the editor is left.
  setEnabled(false);
  // The filter is passed as a value for the ? in kNorms, not joined into the SQL text.
  com::invoke(grid, QStringLiteral("SeteazaGridParametri"),
              {QString::fromLatin1(kNorms), QVariant(QVariantList{filter}), QStringLiteral("Norme De productie"),
               QVariant::fromValue(static_cast<QObject*>(Priza))});
}

void frmFaze::closeGrid() { entry::releaseLookup(df); }

}  // namespace stageplan
