/*
 * Runs the keyboard, lookup and save cycle shared by windows that edit a single row. Key presses
 * of the registered controls reach handleKey, which moves the focus or starts a field's lookup;
 * the grid's answer comes back as an event, re-enables the window and is handed to picked. Saving
 * goes from runChecks to saveInTransaction and ends in a commit, or in a rollback with a message.
 * The grid held in df, the last focused widget and the DataChanged marks tie these steps together.
 * Priza must be set before a lookup or a save.
 */
#include "entry/recordentry/recordwindow.h"

#include "platform/com/error.h"
#include "platform/com/events.h"
#include "platform/com/invoke.h"
#include "platform/com/registry.h"
#include "platform/outside/messageservice.h"
#include "shared/numericfield/numericfield.h"

#include <QEvent>

namespace recordentry {

namespace {
constexpr quint32 kGreen = 0x00FF00, kBlack = 0, kFocusGrey = 0x404040;
const QString kLookupProgId = QStringLiteral("LookupPanel.dbGRidS");

// A NumericField is entered through its inner text box. A disabled or hidden control gets Qt's
// plain setFocus, and so does one whose SetFocus throws, so a failed move raises no error in the
// key handler.
void focusOn(QWidget* w) {
  if (!w) return;
  if (auto* n = qobject_cast<NumericField*>(w)) w = n->txt;
  if (!w->isEnabled() || !w->isVisible()) {
    w->setFocus();
    return;
  }
  if (forms::Control* c = forms::Control::of(w)) {
    try {
      c->SetFocus();
      return;
    } catch (const forms::Error&) {
    }
  }
  w->setFocus();
}
}  // namespace

// Without a slash no wildcard is added: "118" stays "118", while "AB/12" becomes "AB%12".
QString lookupPattern(const QString& text) {
  if (text.trimmed().isEmpty()) return QStringLiteral("%");
  QString p = text;
  return p.replace(QLatin1Char('/'), QLatin1Char('%'));
}

QString textRefusal(const QString& text, const QString& field, int maxLength) {
  if (text.contains(QChar(0)))
    return QStringLiteral("Campul %1 contine un caracter nepermis (NUL).").arg(field);
  if (maxLength > 0 && text.size() > maxLength)
    return QStringLiteral("Campul %1 are %2 caractere; cel mult %3 sunt permise.").arg(field).arg(text.size()).arg(maxLength);
  return {};
}

std::optional<QDateTime> payrollValidationDate(ado::Connection* conn, int idSoc) {
  ado::RecordsetPtr rs = conn->Execute(QStringLiteral("SELECT Sal FROM AdmVarnel.dbo.Societati WHERE Id = ?"), {idSoc});
  if (rs->EOF_()) return std::nullopt;
  const QVariant v = rs->fields()[0].Value();
  if (v.isNull()) return QDateTime(QDate(1900, 1, 1), QTime(12, 0));
  return v.toDateTime();
}

QString validationRefusal(const QDateTime& validated, const QDate& doc) {
  return QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                        "Data ultimei validari : %1\r\nData document introdus : %2\r\nAlegeti alta data !")
      .arg(validated.date().toString(QStringLiteral("dd/MM/yyyy")), doc.toString(QStringLiteral("dd/MM/yyyy")));
}

RecordWindow::RecordWindow(QWidget* parent) : forms::Form(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  ms_ = com::createObject<outside::MessageService>(QString::fromLatin1(com::kMessageServiceProgId), this);
  // told_ makes closed a one-time signal: this handler covers a normal unload, the destructor a
  // window deleted without one.
  connect(this, &forms::Form::Unload, this, [this](int&) {
    closeLookup();
    if (!told_) {
      told_ = true;
      emit closed();
    }
  });
  // The filter sits on the application because focus events go to the child widgets, nested ones
  // included, not to the window.
  qApp->installEventFilter(this);
}

RecordWindow::~RecordWindow() {
  qApp->removeEventFilter(this);
  // Derived parts are already destroyed here, so a receiver of closed must not use the window as
  // its concrete class.
  if (!told_) {
    told_ = true;
    emit closed();
  }
}

bool RecordWindow::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn && o->isWidgetType() && isAncestorOf(static_cast<QWidget*>(o)))
    lastFocus_ = static_cast<QWidget*>(o);
  return forms::Form::eventFilter(o, e);
}

int RecordWindow::message(const QString& prompt, int icon, int buttons, const QString& title, int x, int y) {
  // Without the service a Yes/No question (buttons 4) is answered 7, No, so askCancel does not
  // close the window; other messages return 1, OK.
  if (!ms_) return buttons == 4 ? 7 : 1;
  return ms_->Mesaj(prompt, icon, buttons, title, x, y);
}

void RecordWindow::addText(forms::TextBox* box, const QList<forms::Label*>& labels) {
  box->setForeColor(kGreen);
  box->setBackColor(kBlack);
  // A new field starts marked, so a forward key runs its lookup, if it has one, before moving on.
  box->DataChanged = true;
  connect(box, &forms::TextBox::GotFocus, this, [box] {
    box->setBackColor(kFocusGrey);
    box->setSelStart(0);
    box->setSelLength(9999);
  });
  connect(box, &forms::TextBox::LostFocus, this, [box] { box->setBackColor(kBlack); });
  connect(box, &forms::TextBox::KeyPress, this, [](int& k) {
    if (k == '\'' || k == ';' || k == ',') k = 0;
  });
  connect(box, &forms::TextBox::Change, this, [box, labels] {
    for (forms::Label* l : labels) l->setCaption(QString());
    box->DataChanged = true;
  });
}

void RecordWindow::setMoves(const QList<FieldMove>& moves) {
  moves_ = moves;
  // Handlers keep the row's index and read moves_ when a key arrives. Call this once per window,
  // after the controls exist, because each call connects further handlers.
  for (int i = 0; i < moves_.size(); ++i) {
    QWidget* w = moves_[i].control;
    auto handler = [this, i](int& k, int s) { handleKey(moves_[i], k, s); };
    if (auto* t = qobject_cast<forms::TextBox*>(w)) {
      connect(t, &forms::TextBox::KeyDown, this, handler);
    } else if (auto* d = qobject_cast<forms::DatePicker*>(w)) {
      connect(d, &forms::DatePicker::KeyDown, this, handler);
    } else if (auto* n = qobject_cast<NumericField*>(w)) {
      connect(n, &NumericField::KeyDown, this, [handler](int& k, int& s) { handler(k, s); });
    } else if (auto* b = qobject_cast<forms::CommandButton*>(w)) {
      connect(b, &forms::CommandButton::KeyDown, this, handler);
    }
  }
}

void RecordWindow::handleKey(const FieldMove& m, int& k, int shift) {
  using namespace forms;
  // While a lookup or a save has the window disabled, keys are swallowed.
  if (!isEnabled()) {
    k = 0;
    return;
  }
  if (k == vbKeyEscape) {
    k = 0;
    askCancel();
    return;
  }
  const bool shiftTab = k == vbKeyTab && shift == vbShiftMask;
  const bool tab = k == vbKeyTab && !shiftTab;
  bool fwd = false, back = false;
  switch (m.kind) {
    case Kind::Text: {
      auto* t = static_cast<TextBox*>(m.control);
      const int caret = t->cursorPosition();
      // In "abc", Right leaves the field with the caret at 3 and moves within the text before
      // that.
      fwd = tab || k == vbKeyReturn || k == vbKeyDown || (k == vbKeyRight && caret >= t->text().size());
      back = shiftTab || k == vbKeyUp || (k == vbKeyLeft && caret == 0 && !t->hasSelectedText());
      if (fwd && m.lookup && t->DataChanged) {
        if (m.lookupOnEnterOnly && k != vbKeyReturn) return;  // the key acts as usual
        k = 0;
        // Remembered explicitly so that a cancelled lookup returns the focus to this field.
        lastFocus_ = t;
        m.lookup();
        return;
      }
      break;
    }
    case Kind::Date:
      // Arrow keys are not consumed here and stay with the picker.
      fwd = k == vbKeyReturn || k == vbKeyTab;
      break;
    case Kind::Number:
      fwd = tab || k == vbKeyReturn || k == vbKeyRight || k == vbKeyDown;
      back = shiftTab || k == vbKeyLeft || k == vbKeyUp;
      break;
    case Kind::Button:
      fwd = tab || k == vbKeyRight || k == vbKeyDown;
      back = shiftTab || k == vbKeyLeft || k == vbKeyUp;
      break;
  }
  if (fwd) {
    k = 0;
    focusOn(m.forward);
  } else if (back) {
    k = 0;
    focusOn(m.backward);
  }
}

void RecordWindow::openLookup(const QString& sql, const QVariantList& params, const QString& listName) {
  // One grid at a time: while one is open, a second request goes to it and the new statement is
  // dropped.
  if (df) {
    com::invoke(df, QStringLiteral("FocuseazaButon"));
    return;
  }
  QObject* grid = com::createObject(kLookupProgId, this);
  df = grid;
  com::connectEvent(grid, QStringLiteral("ApasaGrid"), this, [this, grid](QVariantList& a) {
    // An answer from a grid that is no longer the current one is ignored. The window is enabled
    // and df released before picked runs, because picked may move the focus or open another
    // lookup.
    if (df != grid) return;
    setEnabled(true);
    const QString list = a.value(0).toString();
    // The row starts with a separator: ";118;P7" splits into "", "118", "P7", which is why the
    // first column is cells[1].
    const QStringList cells = a.value(1).toString().split(QLatin1Char(';'));
    closeLookup();
    picked(list, cells);
  });
  // Enabling comes first, since a disabled window cannot take the focus back.
  auto back = [this] {
    setEnabled(true);
    closeLookup();
    focusOn(lastFocus_);
  };
  com::connectEvent(grid, QStringLiteral("ApasaEscape"), this, [back](QVariantList&) { back(); });
  com::connectEvent(grid, QStringLiteral("CevaNou"), this, [this, back](QVariantList&) {
    message(QStringLiteral("Acesta optiune nu este disponibila !!"), 16, 0, QStringLiteral("Adaugare Date"));
    back();
  });
  com::connectEvent(grid, QStringLiteral("MesajDeEroare"), this, [this, back](QVariantList& a) {
    message(QStringLiteral("Caractere nepermise la filtrare !\r\n%1 - %2").arg(a.value(0).toLongLong()).arg(a.value(1).toString()),
            16, 0, Caption(), 3000, 4000);
    back();
  });
  setEnabled(false);
  try {
    com::invoke(grid, QStringLiteral("SeteazaGridParametri"),
                {sql, QVariant(params), listName, QVariant::fromValue(static_cast<QObject*>(Priza))});
  } catch (const com::Error& e) {
    back();
    message(QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description), 16, 0, QStringLiteral("EROARE!"));
  }
}

void releaseLookup(QPointer<QObject>& df) {
  if (!df) return;
  QObject* grid = df;
  // Cleared before FaUnload is called, so a nested call finds nothing to close. Deletion is
  // deferred because this can run inside one of the grid's own events.
  df = nullptr;
  try {
    com::invoke(grid, QStringLiteral("FaUnload"));
  } catch (const com::Error&) {
  }
  grid->deleteLater();
}

void RecordWindow::closeLookup() { releaseLookup(df); }

bool RecordWindow::runChecks(const QList<SaveCheck>& checks) {
  for (const SaveCheck& c : checks) {
    if (!c.fails()) continue;
    message(c.message, 48, 0, QStringLiteral("Date Gresite"));
    if (c.focus) focusOn(c.focus());
    return false;
  }
  return true;
}

// `write` must report failure as ado::Error, com::Error or Refusal, the three that lead to the
// rollback below. Messages wait until after the rollback, so the transaction is not held open
// while the user reads.
bool RecordWindow::saveInTransaction(const std::function<void()>& write) {
  setEnabled(false);
  QString failure;
  std::optional<Refusal> refusal;
  try {
    Priza->BeginTrans();
    write();
    Priza->CommitTrans();
  } catch (const ado::Error& e) {
    failure = QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description);
  } catch (const com::Error& e) {
    failure = QStringLiteral("%1 - %2").arg(e.Number).arg(e.Description);
  } catch (const Refusal& r) {
    refusal = r;
  }
  if (!failure.isEmpty() || refusal) {
    try {
      // BeginTrans itself may have failed, leaving nothing to roll back. An error of the rollback
      // is dropped in favour of the first one.
      if (Priza->TransactionLevel() > 0) Priza->RollbackTrans();
    } catch (const ado::Error&) {
    }
  }
  setEnabled(true);
  if (refusal) {
    message(refusal->prompt, refusal->icon, 0, refusal->title);
    return false;
  }
  if (failure.isEmpty()) return true;
  message(failure, 16, 0, QStringLiteral("EROARE!"));
  return false;
}

bool RecordWindow::askAnother() {
  return message(QStringLiteral("Introduceti si alte documente ?"), 32, 4, QStringLiteral("Document Nou")) == 6;
}

void RecordWindow::limitDates(forms::DatePicker* picker) const {
  picker->setMinDate(QDate(ExercitiuInCurs, 1, 1));
  picker->setMaxDate(QDate(ExercitiuInCurs + 1, 1, 31));
}

void RecordWindow::askCancel() {
  if (message(QStringLiteral("Doriti anularea operatie curente ?"), 32, 4, QStringLiteral("Iesire")) == 6)
    UnloadForm();
  else
    focusOn(lastFocus_);
}

}  // namespace recordentry
