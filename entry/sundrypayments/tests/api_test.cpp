// The other receipts and payments window, through its controls: what it opens with, its lookups and
// children, the checks of the save, the save and the load of a document with its split.
#include "common.h"

#include "platform/forms/convert.h"
#include "platform/forms/decor.h"

using namespace aptest;

namespace {

QString opId(const char* name) {
  return scalar("SELECT IdOp FROM TipuriAPi WHERE DenumireOp = ?", {QString::fromUtf8(name)}).toString();
}

// A ColLiniiS of split lines (first centre, second centre, amount), as the allocation hands it back.
ColLiniiS* splitOf(QObject* parent, const QList<std::tuple<QString, QString, double>>& lines) {
  auto* c = new ColLiniiS(parent);
  qint16 k = 0;
  for (const auto& [first, second, amount] : lines) c->Add(++k, {}, first, second, 0, amount, 0, 0, 0, 0, {});
  return c;
}

}  // namespace

TEST(Api, KindCodesAndInstrumentNames) {
  struct Case {
    int tipGrid, instrument;
    short ec;
  };
  for (const Case& c : QList<Case>{{1, 0, 101}, {1, 4, 105}, {2, 0, 111}, {2, 2, 113}, {2, 4, 115}, {1, -1, 0},
                                   {2, 5, 0}, {3, 1, 0}, {0, 0, 0}})
    EXPECT_EQ(Api::CalculeazaEc(c.tipGrid, c.instrument), c.ec) << c.tipGrid << " " << c.instrument;
  struct Name {
    int ec;
    const char* name;
  };
  for (const Name& n : QList<Name>{{101, "Numerar"}, {106, "Numerar"}, {111, "Numerar"}, {116, "Numerar"},
                                   {102, "Ordin de Plata"}, {117, "Ordin de Plata"}, {113, "Fila CEC"},
                                   {118, "Fila CEC"}, {104, "Bilet La Ordin"}, {119, "Bilet La Ordin"},
                                   {105, "Ordin Compensare"}, {120, "Ordin Compensare"}, {0, ""}, {100, ""}, {121, ""},
                                   {255, ""}})
    EXPECT_EQ(Api::DenumireInstrument(quint8(n.ec)), QString::fromUtf8(n.name)) << n.ec;
  struct Rate {
    double highest, rate;
    bool asks;
  };
  // 4.6 rounds to 5: the limit is 5.5; a highest rate below 0.5 switches the question off.
  for (const Rate& r : QList<Rate>{{4.6, 5.4, false}, {4.6, 5.6, true}, {4.6, 5.5, false}, {4.4, 4.5, true},
                                   {0.4, 100, false}, {0, 100, false}, {2.5, 2.3, true}})
    EXPECT_EQ(Api::rateAboveTable(r.highest, r.rate), r.asks) << r.highest << " " << r.rate;
}

TEST(Api, OpensForReceiptsOrPaymentsOnTheWorkingDate) {
  setValidation({}, {});
  struct Case {
    int tipe;
    const char* caption;
  };
  for (const Case& c : QList<Case>{{0, "Incasari Diverse"}, {2, "Incasari Diverse"}, {255, "Incasari Diverse"},
                                   {1, "Plati Diverse"}}) {
    Window win(c.tipe);
    ASSERT_TRUE(win.w);
    EXPECT_EQ(win.w->Caption(), c.caption);
    EXPECT_EQ(win.w->cmbApi[0]->Text(), "Numerar");
    EXPECT_EQ(win.w->cmbApi[1]->Text(), "RON");  // the lei shown as RON, stored as "ROL"
    EXPECT_EQ(win.w->y28->Caption(), "Caserie");
    EXPECT_FALSE(win.w->txtXApi[0]->isVisible());
    EXPECT_TRUE(win.w->txtAPi[0]->DataChanged);
    EXPECT_EQ(win.w->dtaAPi->Value(), QDate(year(), 12, 15));
    QStringList currencies;
    for (int i = 0; i < win.w->cmbApi[1]->count(); ++i) currencies << win.w->cmbApi[1]->itemText(i);
    EXPECT_EQ(currencies, QStringList({"RON", "EUR", "USD"}));
  }
}

// A field the focus has left shows its text readable again: the kind of document and the currency
// never black on black.
TEST(Api, AFieldLeftKeepsItsTextReadable) {
  setValidation({}, {});
  Window win(0);
  ASSERT_TRUE(win.w);
  const auto contrast = [](const forms::Control* c) {
    return std::abs(forms::vbColor(c->ForeColor()).lightness() - forms::vbColor(c->BackColor()).lightness());
  };
  for (QWidget* field : std::initializer_list<QWidget*>{win.w->cmbApi[0], win.w->cmbApi[1], win.w->txtAPi[1]}) {
    SCOPED_TRACE(field->objectName().toStdString());
    field->setFocus();
    QApplication::processEvents();
    win.w->txtAPi[4]->setFocus();
    QApplication::processEvents();
    EXPECT_GT(contrast(forms::Control::of(field)), 100);
  }
  EXPECT_EQ(win.w->cmbApi[0]->Text(), "Numerar");
}

TEST(Api, LookupsOpenOnlyWhileTheFieldIsMarked) {
  setValidation({}, {});
  Window win(2);
  Api* w = win.w;
  // An emptied cash desk field lists every cash desk; the choice fills it and the next Enter moves on.
  win.key(w->txtAPi[0], Qt::Key_Return);
  ASSERT_TRUE(win.children.grid);
  EXPECT_EQ(win.children.grid->list, "Casierii");
  EXPECT_EQ(win.children.grid->params, QVariantList({"%", "ROL"}));
  EXPECT_FALSE(w->isEnabled());
  emit win.children.grid->ApasaGrid("Casierii", ";2;Casa magazin");
  settle();
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->txtAPi[0]->Text(), "Casa magazin");
  EXPECT_EQ(w->txtAPi[0]->Tag, "2");
  EXPECT_EQ(win.focus(), w->txtAPi[1]);
  const int grids = win.children.grids;
  win.key(w->txtAPi[0], Qt::Key_Return);
  EXPECT_EQ(win.children.grids, grids);
  EXPECT_EQ(win.focus(), w->txtAPi[1]);

  // Another instrument relabels the field, empties it and marks it; a bank pattern with "/".
  w->cmbApi[0]->setFocus();
  win.key(Qt::Key_Down);
  EXPECT_EQ(w->cmbApi[0]->Text(), "Ordin de Plata");
  EXPECT_EQ(w->y28->Caption(), "Banca");
  EXPECT_EQ(w->txtAPi[0]->Text(), "");
  EXPECT_TRUE(w->txtAPi[0]->DataChanged);
  win.type(w->txtAPi[0], "Banca C/");
  win.key(w->txtAPi[0], Qt::Key_End);
  win.key(w->txtAPi[0], Qt::Key_Right);
  EXPECT_EQ(win.children.grid->list, "Banci");
  EXPECT_EQ(win.children.grid->params, QVariantList({"Banca C%", "ROL"}));

  // Esc in the grid gives the window back; an error is shown with the grid's number and description.
  emit win.children.grid->ApasaEscape();
  settle();
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(win.children.grid, nullptr);
  win.key(w->txtAPi[0], Qt::Key_Return);
  QString why = "caracter nepermis";
  emit win.children.grid->MesajDeEroare(5, why);
  settle();
  EXPECT_EQ(win.messages.last().prompt, "Caractere nepermise la filtrare !\n5 - caracter nepermis");
  EXPECT_EQ(win.messages.last().icon, 16);
  EXPECT_EQ(win.messages.last().title, "Incasari Diverse");
  EXPECT_EQ(win.messages.last().x, 3000);
  EXPECT_EQ(win.messages.last().y, 4000);
  EXPECT_TRUE(w->isEnabled());

  // Receipts list the receipt operations; a choice fills the accounts and moves to the account.
  win.type(w->txtAPi[4], "");
  win.key(w->txtAPi[4], Qt::Key_Tab);
  EXPECT_EQ(win.children.grid->list, "Alte Incasari");
  EXPECT_TRUE(win.children.grid->sql.contains("Incasare = 1"));
  emit win.children.grid->ApasaGrid("Alte Incasari", ";Venituri din chirii;708;4427;" + opId("Venituri din chirii"));
  settle();
  EXPECT_EQ(w->txtAPi[4]->Text(), "Venituri din chirii");
  EXPECT_EQ(w->txtAPi[4]->Tag, opId("Venituri din chirii"));
  EXPECT_EQ(w->txtAPi[5]->Text(), "708");
  EXPECT_EQ(w->txtAPi[6]->Text(), "4427");
  EXPECT_FALSE(w->txtAPi[5]->DataChanged);
  EXPECT_EQ(win.focus(), w->txtAPi[5]);

  // A new account asked in the account list opens the account editor; a new operation the settings.
  win.type(w->txtAPi[5], "70/");
  win.key(w->txtAPi[5], Qt::Key_Return);
  EXPECT_EQ(win.children.grid->list, "Conturi Alte Plati/Incasari");
  emit win.children.grid->CevaNou("Conturi Alte Plati/Incasari");
  settle();
  ASSERT_TRUE(win.children.account);
  EXPECT_EQ(win.children.account->args.value(1), false);
  EXPECT_FALSE(w->isEnabled());
  emit win.children.account->FaUnload();
  settle();
  EXPECT_TRUE(w->isEnabled());
  EXPECT_TRUE(w->txtAPi[5]->DataChanged);  // the next Enter lists again, the new account among them
  win.type(w->txtAPi[4], "Venituri/");
  win.key(w->txtAPi[4], Qt::Key_Return);
  ASSERT_EQ(win.children.grid->list, "Alte Incasari");
  emit win.children.grid->CevaNou("Alte Incasari");
  settle();
  ASSERT_TRUE(win.children.settings);
  EXPECT_EQ(win.children.settings->args.value(0), "Incasari");
  emit win.children.settings->Iesire();
  settle();
  EXPECT_TRUE(w->isEnabled());

  // The partner is free text: without "/" it is taken as typed; with "/" and earlier partners it lists them.
  win.type(w->txtAPi[2], "Nou Partener SRL");
  const int before = win.children.grids;
  win.key(w->txtAPi[2], Qt::Key_Return);
  EXPECT_EQ(win.children.grids, before);
  EXPECT_EQ(win.focus(), w->txtAPi[3]);
  win.type(w->txtAPi[2], "Nimeni Nicaieri/");
  win.key(w->txtAPi[2], Qt::Key_Return);
  EXPECT_EQ(win.children.grids, before);
  const QString partner = scalar("SELECT min(Tert) FROM CapApi WHERE Tert LIKE 'SC D%'").toString();
  ASSERT_FALSE(partner.isEmpty());
  win.type(w->txtAPi[2], "SC D/");
  win.key(w->txtAPi[2], Qt::Key_Return);
  EXPECT_EQ(win.children.grid->list, "Terti");
  EXPECT_TRUE(w->txtAPi[3]->DataChanged);
  emit win.children.grid->ApasaGrid("Terti", ";" + partner + ";RO999");
  settle();
  EXPECT_EQ(w->txtAPi[2]->Text(), partner);
  EXPECT_EQ(w->txtAPi[3]->Text(), "RO999");

  // ' and ; never reach a field; F2 opens the utilities and leaves the window enabled.
  win.type(w->txtAPi[1], "A'B;C");
  EXPECT_EQ(w->txtAPi[1]->Text(), "ABC");
  win.key(Qt::Key_F2);
  ASSERT_TRUE(win.children.utilities);
  EXPECT_EQ(win.children.utilities->args.value(1).toInt(), year());
  EXPECT_TRUE(w->isEnabled());

  // Esc answered No keeps everything; Yes closes the window and the class says so once.
  win.messages.answer(outside::mb::No);
  win.key(w->txtAPi[1], Qt::Key_Escape);
  EXPECT_EQ(win.messages.last().prompt, "Doriti anularea operatie curente ?");
  EXPECT_TRUE(win.w);
  EXPECT_EQ(w->txtAPi[1]->Text(), "ABC");
  win.messages.answer(outside::mb::Yes);
  win.key(w->txtAPi[1], Qt::Key_Escape);
  EXPECT_FALSE(win.w);
  EXPECT_EQ(win.unloads, 1);
}

// The account editor is a window of a menu row of its own: opened from the account list's "Nou" it asks the
// user's right "Cont Nou", and a user granted only this window is refused and gets no editor.
TEST(Api, TheAccountEditorOpenedFromTheListAsksItsOwnRight) {
  setValidation({}, {});
  ado::Connection* admin = testing_db::connection();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Utilizatori (Nume, Parola, Activ) VALUES ('Ilinca Ţuţuianu', 'x', 1)");
  const int limited = admin->Execute("SELECT Id FROM AdmVarnel.dbo.Utilizatori WHERE Nume = 'Ilinca Ţuţuianu'")->fields()[0].toInt();
  admin->Execute("INSERT INTO AdmVarnel.dbo.Drepturi (IdUtilizator, IdSoc, Nr, Tip, Permis) VALUES (?, NULL, 'Incasari Diverse', NULL, 1)",
                 {limited});
  for (const auto& [user, opens] : {std::pair{1, true}, std::pair{limited, false}}) {
    SCOPED_TRACE(user);
    Window win(2, 0, false, {}, QDate(year(), 12, 15), app(), user);
    Api* w = win.w;
    win.type(w->txtAPi[5], "70/");
    win.key(w->txtAPi[5], Qt::Key_Return);
    ASSERT_TRUE(win.children.grid);
    emit win.children.grid->CevaNou("Conturi Alte Plati/Incasari");
    settle();
    EXPECT_EQ(bool(win.children.account), opens);
    if (opens) {
      EXPECT_TRUE(win.messages.prompts().isEmpty());
      emit win.children.account->FaUnload();
      settle();
    } else {
      EXPECT_EQ(win.messages.prompts(), QStringList{"Pentru aceasta operatiune nu aveti acces!\r\nContactati administratorul de retea !"});
      EXPECT_EQ(win.messages.last().title, "Cerere respinsa!");
    }
    EXPECT_TRUE(w->isEnabled());
  }
}

TEST(Api, CurrencyShowsTheRateAndVPicksItOnTheDocumentDate) {
  setValidation({}, {});
  Window win(1);
  Api* w = win.w;
  win.setNumber(1, 50);
  w->cmbApi[1]->setText("EUR");
  settle();
  EXPECT_TRUE(w->txtXApi[0]->isVisible());
  EXPECT_DOUBLE_EQ(w->txtXApi[0]->Valoare(), 1);
  EXPECT_DOUBLE_EQ(w->txtXApi[1]->Valoare(), 0);
  w->dtaAPi->setValue(QDate(year(), 12, 3));
  w->txtXApi[0]->txt->setFocus();
  win.key(w->txtXApi[0]->txt, Qt::Key_V, Qt::AltModifier);
  ASSERT_TRUE(win.children.rates);
  EXPECT_EQ(win.children.rates->currency, "EUR");
  EXPECT_EQ(win.children.rates->day.date(), QDate(year(), 12, 3));
  EXPECT_FALSE(w->isEnabled());
  emit win.children.rates->IesireCuCurs(4.9771);
  emit win.children.rates->FaUnload();
  settle();
  EXPECT_TRUE(w->isEnabled());
  EXPECT_DOUBLE_EQ(w->txtXApi[0]->Valoare(), 4.9771);
}

TEST(Api, TheSaveChecksTheFieldsInOrder) {
  setValidation({}, {});
  struct Case {
    const char* name;
    std::function<void(Window&)> change;
    QString message;
    std::function<QWidget*(Api*)> focus;
  };
  const QList<Case> cases = {
      {"cash desk typed over", [](Window& w) { w.type(w.w->txtAPi[0], "Casa centrala"); },
       "Introduceti o banca/caserie corecta!!", [](Api* a) -> QWidget* { return a->txtAPi[0]; }},
      {"instrument changed after the choice", [](Window& w) { w.w->cmbApi[0]->setListIndex(2); },
       "Introduceti o banca/caserie corecta!!", [](Api* a) -> QWidget* { return a->txtAPi[0]; }},
      {"blank partner", [](Window& w) { w.type(w.w->txtAPi[2], "   "); }, "Introduceti denumire corecta!!",
       [](Api* a) -> QWidget* { return a->txtAPi[2]; }},
      {"operation typed over", [](Window& w) { w.type(w.w->txtAPi[4], "Chirie"); }, "Introduceti o operatie corecta!!",
       [](Api* a) -> QWidget* { return a->txtAPi[4]; }},
      {"account typed over", [](Window& w) { w.type(w.w->txtAPi[5], "613"); }, "Introduceti un cont corect!!",
       [](Api* a) -> QWidget* { return a->txtAPi[5]; }},
      {"VAT account typed over, VAT 0",
       [](Window& w) {
         w.type(w.w->txtAPi[6], "4428");
         w.setNumber(2, 0);
       },
       "Introduceti un cont corect!!", [](Api* a) -> QWidget* { return a->txtAPi[6]; }},
      {"value below a ban", [](Window& w) { w.setNumber(1, 0); w.setNumber(2, 0); }, "Introduceti o valoare  corecta!!",
       [](Api* a) -> QWidget* { return a->cmdApi[1]; }},
      {"VAT without VAT account",
       [](Window& w) {
         w.type(w.w->txtAPi[6], "");
         w.setNumber(2, 0.02);
       },
       "Introduceti un cont de TVA corect !!", [](Api* a) -> QWidget* { return a->txtAPi[6]; }},
      {"VAT as large as value less excise",
       [](Window& w) {
         w.setNumber(1, 100);
         w.setNumber(2, 60);
         w.setNumber(3, 40);
       },
       "Introduceti un TVA Corect!!", [](Api* a) -> QWidget* { return a->cmdApi[1]; }},
      {"split off by a ban",
       [](Window& w) {
         w.key(w.w->txtAPi[1], Qt::Key_C, Qt::AltModifier);
         emit w.children.cost->FaUnload(splitOf(w.children.cost, {{"ADM-SED", "VMAG-UNI", 50}, {"ADM-IT", "VANG-BUC", 50.01}}));
         settle();
       },
       "Valoarea repartizata pe centre incorecta!!", [](Api* a) -> QWidget* { return a->cmdApi[1]; }},
      {"dated on the payments' validation date",
       [](Window&) { setValidation({}, QDateTime(QDate(year(), 12, 15), QTime(10, 0))); },
       QString("Data documentului introdus nu poate fi mai mica decit data ultimei validari \n"
               "Data ultimei validari : 15/12/%1\nData document introdus : 15/12/%1\nAlegeti alta data !")
           .arg(year()),
       [](Api* a) -> QWidget* { return a->dtaAPi; }},
      {"letters pasted into the VAT", [](Window& w) { w.w->txtXApi[2]->txt->setText("19 lei"); },
       "Câmpul „Din Care TVA” primește un număr: „19 lei” nu este un număr (se scriu doar cifre și virgula zecimală).",
       [](Api* a) -> QWidget* { return a->txtXApi[2]->txt; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setValidation({}, {});
    Window win(1);
    win.fillPayment();
    c.change(win);
    const long before = win.capApi();
    win.messages.clear();
    win.save();
    ASSERT_FALSE(win.messages.calls().isEmpty());
    const QString prompt = win.messages.calls().first().prompt;
    EXPECT_EQ(prompt, c.message);
    EXPECT_EQ(win.messages.calls().size(), 1);
    EXPECT_EQ(win.focus(), c.focus(win.w));
    EXPECT_EQ(win.capApi(), before);
    EXPECT_TRUE(win.w);
  }
  setValidation({}, {});
}

TEST(Api, ValidationDatesCompareAsWholeDays) {
  struct Case {
    QDateTime document, validation;
    bool closed;
  };
  const QDate d(year(), 3, 31);
  const QList<Case> cases = {
      {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(0, 0)), true},
      {QDateTime(d.addDays(-1), QTime(0, 0)), QDateTime(d, QTime(0, 0)), true},
      {QDateTime(d.addDays(1), QTime(0, 0)), QDateTime(d, QTime(0, 0)), false},
      {QDateTime(d.addDays(1), QTime(0, 0)), QDateTime(d, QTime(13, 0)), true},  // 13:00 is nearer the next day
      {QDateTime(QDate(1900, 1, 2), QTime(0, 0)), QDateTime(), false},             // none: any day after 1 January 1900
      {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(entry::isClosed(c.document, c.validation), c.closed)
        << c.document.toString().toStdString() << " / " << c.validation.toString().toStdString();
}

// The cash desk 1 holds 1.000,00 of the currency from 1 December, to pay with: a cash desk never closes a day below
// zero, in any currency.
// The cash desk in a currency TV (5314.1), which money in a currency goes through, holding 1.000,00 of `currency`.
static void deskHolds(const QString& currency) {
  // (made once: the documents that name it keep it)
  db()->Execute("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie], Analitic) SELECT 'TV', 'Casa in valuta', '5314.1' "
                "WHERE NOT EXISTS (SELECT 1 FROM Casierii WHERE [Cod Casierie] = 'TV')");
  db()->Execute("DELETE FROM CapApi WHERE Document = ?", {"AP-" + currency});
  db()->Execute("INSERT INTO CapApi (Document, DataDoc, Ec, Banca, IdOp, ContOP, TipValuta, CursValutar, Valoare, Tert) "
                "VALUES (?, ?, 111, 'TV', (SELECT MIN(IdOp) FROM TipuriApi), '581', ?, 5, 5000, 'SC DEMO COMERT SRL')",
                {"AP-" + currency, QDateTime(QDate(year(), 12, 1), QTime(0, 0)), currency});
}

// The cash desks and banks listed are those whose account takes the document's currency, as the server refuses the
// others (lei on 5311 / 5121, a currency on 5314 / 5124); a currency changed after the choice empties a desk or bank
// that does not take it, and the save asks for one again.
TEST(Api, OnlyTheCashDesksAndBanksOfTheCurrencyAreOffered) {
  setValidation({}, {});
  deskHolds("EUR");
  struct Case {
    int instrument;
    const char* currency;
    QStringList offered, left;  // the codes listed, and those left out
  };
  const QList<Case> cases = {
      {0, "RON", {"1", "2"}, {"TV"}},     {0, "EUR", {"TV"}, {"1", "2"}}, {1, "RON", {"11", "12"}, {"13"}},
      {1, "EUR", {"13"}, {"11", "12"}}, {1, "USD", {"13"}, {"11", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.instrument));
    Window win(2);
    win.w->cmbApi[0]->setListIndex(c.instrument);
    win.w->cmbApi[1]->setText(c.currency);
    settle();
    win.key(win.w->txtAPi[0], Qt::Key_Return);
    ASSERT_TRUE(win.children.grid);
    QStringList codes;
    for (const QString& row : win.children.grid->run(app())) codes << row.section(u';', 1, 1);
    for (const QString& code : c.offered) EXPECT_TRUE(codes.contains(code)) << code.toStdString();
    for (const QString& code : c.left) EXPECT_FALSE(codes.contains(code)) << code.toStdString();
  }

  struct Switch {
    int instrument;
    const char *from, *code, *name, *to;
    bool kept;
  };
  const QList<Switch> switches = {
      {0, "EUR", "TV", "Casa in valuta", "RON", false},
      {0, "RON", "1", "Casa centrala", "USD", false},
      {1, "EUR", "13", "Banca Comerciala - cont in valuta", "USD", true},
      {1, "EUR", "13", "Banca Comerciala - cont in valuta", "RON", false},
      {1, "RON", "11", "Banca Comerciala - cont curent lei", "RON", true},
  };
  for (const Switch& c : switches) {
    SCOPED_TRACE(std::string(c.code) + " " + c.from + " -> " + c.to);
    Window win(2);
    Api* w = win.w;
    win.fillPayment();
    w->cmbApi[0]->setListIndex(c.instrument);
    w->cmbApi[1]->setText(c.from);
    settle();
    win.choose(0, "", QStringLiteral(";%1;%2").arg(c.code, c.name));
    w->cmbApi[1]->setText(c.to);
    settle();
    EXPECT_EQ(w->txtAPi[0]->Text(), c.kept ? QString(c.name) : QString());
    EXPECT_EQ(w->txtAPi[0]->DataChanged, !c.kept);
    if (c.kept) continue;
    win.setNumber(0, 5);
    win.setNumber(1, 121);
    win.setNumber(2, 21);
    const long before = win.capApi();
    win.save();
    EXPECT_EQ(win.messages.last().prompt, "Introduceti o banca/caserie corecta!!");
    EXPECT_EQ(win.capApi(), before);
  }
}

TEST(Api, ACurrencyDocumentWithItsSplitRoundTrips) {
  setValidation({}, {});
  deskHolds("EUR");
  QString number;
  {
    Window win(1);
    Api* w = win.w;
    win.fillPayment();
    win.choose(0, "Casa/", ";TV;Casa in valuta");
    w->cmbApi[1]->setText("EUR");
    settle();
    win.setNumber(0, 4.5);
    win.setNumber(1, 121);
    win.setNumber(2, 21);
    win.setNumber(3, 2.5);
    win.type(w->txtAPi[3], "");
    // Alt+C hands the value less VAT to the allocation, which gives back three lines.
    win.key(w->txtAPi[1], Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(win.children.cost);
    EXPECT_DOUBLE_EQ(win.children.cost->amount, 100);
    EXPECT_EQ(win.children.cost->lines, nullptr);
    EXPECT_FALSE(w->isEnabled());
    emit win.children.cost->FaUnload(
        splitOf(win.children.cost, {{"ADM-SED", "VMAG-UNI", 10}, {"ADM-IT", "VANG-BUC", 60}, {"DESF-LOG", "VMAG-MIL", 30}}));
    settle();
    EXPECT_TRUE(w->isEnabled());
    ASSERT_EQ(w->LiniiCentre()->Count(), 3);
    win.messages.answer(outside::mb::No);
    win.save();
    number = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %'").toString();
    // The user is told the number the document was stored under.
    ASSERT_TRUE(number.startsWith("AP "));
    EXPECT_EQ(win.messages.last().prompt, "Documentul a fost salvat cu numarul " + number + ".\r\nIntroduceti si alte documente ?");
    EXPECT_FALSE(win.w) << "No closes the window";
    EXPECT_EQ(win.unloads, 1);
  }
  ado::RecordsetPtr row = db()->Execute("SELECT * FROM CapApi WHERE Document = ?", {number});
  ASSERT_FALSE(row->EOF_());
  EXPECT_DOUBLE_EQ((*row)["Valoare"].toDouble(), 544.5);    // 121 EUR x 4,5 = 544,50 lei
  EXPECT_DOUBLE_EQ((*row)["DinCareTVA"].toDouble(), 94.5);  // 21 EUR x 4,5 = 94,50 lei
  EXPECT_DOUBLE_EQ((*row)["Accize"].toDouble(), 11.25);
  EXPECT_EQ((*row)["Banca"].toString(), "TV");
  EXPECT_EQ((*row)["Ec"].toInt(), 101);
  EXPECT_EQ((*row)["Tert"].toString(), "Ştefănescu & Fiii SRL");
  EXPECT_EQ((*row)["CF"].toString(), "");
  EXPECT_EQ((*row)["TipValuta"].toString(), "EUR");
  EXPECT_EQ(count("SELECT COUNT(*) FROM yC3 WHERE Document = ? AND Cod = ? AND Denumire = ? AND Ec = 101 AND Cont = '612'",
                  {number, "Ştefănescu & Fiii SRL", "Ştefănescu & Fiii SRL"}),
            1);
  ado::RecordsetPtr split =
      db()->Execute("SELECT CrtD, Crt, Tip, CodC, Valoare, CodD, DenumireD, Cont FROM yCR WHERE Document = ? ORDER BY Crt, Tip",
                    {number});
  QStringList rows;
  for (; !split->EOF_(); split->MoveNext())
    rows << QString("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg((*split)["CrtD"].toInt())
                .arg((*split)["Crt"].toInt())
                .arg((*split)["Tip"].toInt())
                .arg((*split)["CodC"].toString())
                .arg((*split)["Valoare"].toDouble())
                .arg((*split)["CodD"].toString() == opId("Chirie spatiu comercial"))
                .arg((*split)["DenumireD"].toString(), (*split)["Cont"].toString());
  EXPECT_EQ(rows, QStringList({"1 1 0 ADM-SED 45 1 Chirie spatiu comercial 612", "1 1 1 VMAG-UNI 45 1 Chirie spatiu comercial 612",
                               "1 2 0 ADM-IT 270 1 Chirie spatiu comercial 612", "1 2 1 VANG-BUC 270 1 Chirie spatiu comercial 612",
                               "1 3 0 DESF-LOG 135 1 Chirie spatiu comercial 612",
                               "1 3 1 VMAG-MIL 135 1 Chirie spatiu comercial 612"}));

  // Loaded back: the same fields, the amounts in euro, the same lines.
  Window again(1, 0, true, number);
  Api* w = again.w;
  ASSERT_TRUE(w);
  EXPECT_EQ(w->txtAPi[1]->Text(), "FCT 7781");
  EXPECT_EQ(w->dtaAPi->Value(), QDate(year(), 12, 15));
  EXPECT_EQ(w->cmbApi[0]->Text(), "Numerar");
  EXPECT_EQ(w->cmbApi[1]->Text(), "EUR");
  EXPECT_TRUE(w->txtXApi[0]->isVisible());
  EXPECT_DOUBLE_EQ(w->txtXApi[0]->Valoare(), 4.5);
  EXPECT_DOUBLE_EQ(w->txtXApi[1]->Valoare(), 121);
  EXPECT_DOUBLE_EQ(w->txtXApi[2]->Valoare(), 21);
  EXPECT_DOUBLE_EQ(w->txtXApi[3]->Valoare(), 2.5);
  EXPECT_EQ(w->txtAPi[0]->Text(), "Casa in valuta");
  EXPECT_EQ(w->txtAPi[0]->Tag, "TV");
  EXPECT_EQ(w->txtAPi[4]->Text(), "Chirie spatiu comercial");
  EXPECT_EQ(w->txtAPi[5]->Text(), "612");
  EXPECT_EQ(w->txtAPi[6]->Text(), "4426");
  EXPECT_EQ(w->txtAPi[2]->Text(), "Ştefănescu & Fiii SRL");
  for (int i : {0, 4, 5, 6}) EXPECT_FALSE(w->txtAPi[i]->DataChanged) << i;
  ColLiniiS* lines = w->LiniiCentre();
  ASSERT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->at(2)->Key(), 2);
  EXPECT_EQ(lines->at(2)->CodProdus(), "ADM-IT");
  EXPECT_EQ(lines->at(2)->DenumireProdus(), "VANG-BUC");
  EXPECT_DOUBLE_EQ(lines->at(1)->Pret(), 10);
  EXPECT_DOUBLE_EQ(lines->at(2)->Cantitate(), 2);

  // The allocation gets a fresh collection of the same lines; a changed split keeps only the new one.
  again.key(w->txtAPi[1], Qt::Key_C, Qt::AltModifier);
  auto* handed = qobject_cast<ColLiniiS*>(again.children.cost->lines.data());
  ASSERT_TRUE(handed);
  EXPECT_NE(handed, lines);
  EXPECT_EQ(handed->Count(), 3);
  EXPECT_EQ(handed->at(3)->Key(), 3);
  EXPECT_DOUBLE_EQ(handed->at(3)->Pret(), 30);
  emit again.children.cost->FaUnload(splitOf(again.children.cost, {{"PROD-BRUT", "VANG-TAR", 100}}));
  settle();
  again.messages.answer(outside::mb::Yes);
  again.save();
  ASSERT_TRUE(again.w) << "Yes keeps the window for the next document";
  const QString changed = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %'").toString();
  EXPECT_NE(changed, number);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document = ?", {number}), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM yC3 WHERE Document IN (?, ?)", {number, changed}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM yCR WHERE Document = ?", {number}), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM yCR WHERE Document = ? AND Valoare = 450", {changed}), 2);

  // The window is ready for the next document: "Numerar" and "RON", rate 1, value 1, no split.
  EXPECT_FALSE(w->Incarcata);
  EXPECT_EQ(w->IdDocument, "");
  EXPECT_EQ(w->cmbApi[0]->Text(), "Numerar");
  EXPECT_EQ(w->cmbApi[1]->Text(), "RON");
  EXPECT_FALSE(w->txtXApi[0]->isVisible());
  EXPECT_DOUBLE_EQ(w->txtXApi[0]->Valoare(), 1);
  EXPECT_DOUBLE_EQ(w->txtXApi[1]->Valoare(), 1);
  EXPECT_DOUBLE_EQ(w->txtXApi[2]->Valoare(), 0);
  EXPECT_EQ(w->txtAPi[2]->Text(), "");
  EXPECT_EQ(w->txtAPi[0]->Tag, "");
  EXPECT_TRUE(w->txtAPi[4]->DataChanged);
  EXPECT_EQ(w->LiniiCentre()->Count(), 0);
  EXPECT_EQ(again.focus(), w->dtaAPi);
}

TEST(Api, ADocumentOfAValidatedPeriodOpensOnlyToBeSeen) {
  setValidation({}, {});
  const QString early = scalar("SELECT min(Document) FROM CapApi WHERE Document LIKE 'AP %' AND Ec < 111 AND DataDoc < ?",
                               {QDateTime(QDate(year(), 6, 30), QTime(0, 0))})
                            .toString();
  ASSERT_FALSE(early.isEmpty());
  db()->Execute("UPDATE CapApi SET Validat = 0 WHERE Document = ?", {early});
  struct Case {
    const char* name;
    QVariant ap;
    int validat;
    double vali;
    bool view;
  };
  for (const Case& c : QList<Case>{{"open month", QVariant(), 0, 0, false},
                                   {"month validated", QDateTime(QDate(year(), 6, 30), QTime(0, 0)), 0, 0, true},
                                   {"document validated", QVariant(), 1, 0, true},
                                   {"asked to be shown", QVariant(), 0, 0.5, true}}) {
    SCOPED_TRACE(c.name);
    setValidation({}, {});
    db()->Execute("UPDATE CapApi SET Validat = ? WHERE Document = ?", {c.validat, early});
    setValidation({}, c.ap);
    Window win(1, c.vali, true, early);
    ASSERT_TRUE(win.w);
    EXPECT_EQ(win.w->txtAPi[2]->isReadOnly(), c.view);
    EXPECT_EQ(win.w->txtXApi[1]->Locked(), c.view);
    EXPECT_TRUE(win.w->cmdApi[0]->isEnabled());
    if (c.view) {
      win.w->dtaAPi->setValue(QDate(year(), 12, 15));  // even a new date is not saved
      win.save();
      EXPECT_FALSE(win.w);
      EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document = ?", {early}), 1);
    }
  }
  setValidation({}, {});
  db()->Execute("UPDATE CapApi SET Validat = 0 WHERE Document = ?", {early});
}

TEST(Api, ASaveThatFailsLeavesTheOldDocumentAndItsSplit) {
  setValidation({}, {});
  const QString doc = scalar("SELECT min(c.Document) FROM CapApi c JOIN yC3 s ON s.Document = c.Document "
                             "WHERE c.Document LIKE 'AP %' AND c.Ec < 111")
                          .toString();
  ASSERT_FALSE(doc.isEmpty());
  db()->Execute("UPDATE CapApi SET DataDoc = ?, Validat = 0 WHERE Document = ?", {QDateTime(QDate(year(), 12, 1), QTime(0, 0)), doc});
  const long splitRows = count("SELECT COUNT(*) FROM yCR WHERE Document = ?", {doc});
  ASSERT_GT(splitRows, 0);
  // A database error after the old version is deleted: the whole save is rolled back.
  {
    Window win(1, 0, true, doc);
    ASSERT_TRUE(win.w);
    win.w->afterOldDeleted = [] { throw ado::Error(-2147217873, "conflict simulat"); };
    win.save();
    ASSERT_TRUE(win.w);
    EXPECT_EQ(win.messages.last().prompt, "-2147217873 - conflict simulat");
    EXPECT_TRUE(win.w->isEnabled());
    EXPECT_TRUE(win.w->Incarcata);
  }
  // The session is killed after the delete.
  {
    ado::Connection own;
    own.Open(testing_db::applicationConnectionString());
    own.SetCompany(schema());
    Window win(1, 0, true, doc, QDate(year(), 12, 15), &own);
    ASSERT_TRUE(win.w);
    const int pid = own.Execute("SELECT pg_backend_pid()")->fields()[0].toInt();
    win.w->afterOldDeleted = [pid] { db()->Execute("SELECT pg_terminate_backend(?)", {pid}); };
    win.save();
    ASSERT_TRUE(win.w);
    EXPECT_TRUE(win.w->isEnabled());
    EXPECT_EQ(win.messages.calls().size(), 1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document = ?", {doc}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM yC3 WHERE Document = ?", {doc}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM yCR WHERE Document = ?", {doc}), splitRows);
}

TEST(Api, OfTwoSavesOfOneDocumentTheFirstWins) {
  setValidation({}, {});
  const QString doc = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %' AND Ec < 111").toString();
  db()->Execute("UPDATE CapApi SET DataDoc = ?, Validat = 0 WHERE Document = ?", {QDateTime(QDate(year(), 12, 2), QTime(0, 0)), doc});
  ado::Connection other;
  other.Open(testing_db::applicationConnectionString());
  other.SetCompany(schema());
  Window first(1, 0, true, doc);
  Window second(1, 0, true, doc, QDate(year(), 12, 15), &other);
  ASSERT_TRUE(first.w && second.w);
  first.messages.answer(outside::mb::No);
  first.save();
  EXPECT_FALSE(first.w);
  second.save();
  ASSERT_TRUE(second.w);
  EXPECT_EQ(second.messages.last().prompt, "Acest document a fost sters!!");
  EXPECT_EQ(second.messages.last().title, "Inregistrare Stearsa");
  EXPECT_TRUE(second.w->isEnabled());
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document = ?", {doc}), 0);
  // A document deleted before it is opened: the message, and the window closes.
  Window gone(1, 0, true, doc);
  EXPECT_FALSE(gone.w);
  EXPECT_EQ(gone.messages.last().prompt, "Acest document a fost sters!!");
  EXPECT_EQ(gone.unloads, 1);
}

TEST(Api, TheRateIsQuestionedAgainstTheHighestStoredRate) {
  testing_db::reopenValidatedPeriods(*db());  // the fixture rewrites rates of validated days
  setValidation({}, {});
  db()->Execute("UPDATE [Curs Valutar] SET USD = CASE WHEN USD > 4.4 THEN 4.4 ELSE USD END");
  db()->Execute("UPDATE [Curs Valutar] SET USD = 4.6 WHERE Data = (SELECT max(Data) FROM [Curs Valutar])");
  struct Case {
    double rate;
    bool asks;
  };
  deskHolds("USD");
  for (const Case& c : QList<Case>{{5.4, false}, {5.6, true}}) {
    SCOPED_TRACE(c.rate);
    Window win(1);
    win.fillPayment();
    win.choose(0, "Casa/", ";TV;Casa in valuta");
    win.w->cmbApi[1]->setText("USD");
    settle();
    win.setNumber(0, c.rate);
    win.setNumber(1, 121);
    win.setNumber(2, 21);
    // Leaving the rate field asks ("Sunteri"), the save asks again ("Sunteti"); No stops in the rate field.
    win.w->txtXApi[0]->txt->setFocus();
    win.messages.clear();
    win.messages.answer(outside::mb::Yes);
    win.key(win.w->txtXApi[0]->txt, Qt::Key_Tab);
    EXPECT_EQ(win.messages.calls().size(), c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_EQ(win.messages.last().prompt,
                "Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\nSunteri de acord cu acest lucru ?");
    }
    const long before = win.capApi();
    win.messages.clear();
    win.messages.answer(c.asks ? outside::mb::No : outside::mb::No);
    win.save();
    if (c.asks) {
      EXPECT_EQ(win.messages.calls().first().prompt,
                "Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!\nSunteti de acord cu acest lucru ?");
      EXPECT_EQ(win.messages.calls().first().title, "Rata Curs Valutar Gresit");
      EXPECT_EQ(win.focus(), win.w->txtXApi[0]->txt);
      EXPECT_EQ(win.capApi(), before);
    } else {
      EXPECT_TRUE(win.messages.calls().first().prompt.endsWith("\r\nIntroduceti si alte documente ?"));
      EXPECT_EQ(win.capApi(), before + 1);
    }
  }
}

TEST(Api, KeysMoveBetweenTheFieldsInTheirOrder) {
  setValidation({}, {});
  Window win(1);
  Api* w = win.w;
  w->txtAPi[0]->setText("Casa centrala");
  w->txtAPi[0]->DataChanged = false;
  struct Case {
    const char* name;
    std::function<QWidget*(Api*)> from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<QWidget*(Api*)> to;
    std::function<void(Api*)> setup = {};
  };
  const QList<Case> cases = {
      {"date, Enter", [](Api* a) -> QWidget* { return a->dtaAPi; }, Qt::Key_Return, {},
       [](Api* a) -> QWidget* { return a->cmbApi[0]; }},
      {"Up on Numerar goes to the date", [](Api* a) -> QWidget* { return a->cmbApi[0]; }, Qt::Key_Up, {},
       [](Api* a) -> QWidget* { return a->dtaAPi; }},
      {"Down on Ordin Compensare goes to the cash desk or bank", [](Api* a) -> QWidget* { return a->cmbApi[0]; },
       Qt::Key_Down, {}, [](Api* a) -> QWidget* { return a->txtAPi[0]; },
       [](Api* a) {
         a->cmbApi[0]->setListIndex(4);
         a->txtAPi[0]->DataChanged = false;
       }},
      {"a chosen cash desk, Enter", [](Api* a) -> QWidget* { return a->txtAPi[0]; }, Qt::Key_Return, {},
       [](Api* a) -> QWidget* { return a->txtAPi[1]; }},
      {"Shift+Tab from the cash desk", [](Api* a) -> QWidget* { return a->txtAPi[0]; }, Qt::Key_Backtab, Qt::ShiftModifier,
       [](Api* a) -> QWidget* { return a->cmbApi[0]; }},
      {"document number, Down", [](Api* a) -> QWidget* { return a->txtAPi[1]; }, Qt::Key_Down, {},
       [](Api* a) -> QWidget* { return a->txtAPi[2]; }},
      {"tax code, Up", [](Api* a) -> QWidget* { return a->txtAPi[3]; }, Qt::Key_Up, {},
       [](Api* a) -> QWidget* { return a->txtAPi[2]; }},
      {"currency RON, Enter skips the hidden rate", [](Api* a) -> QWidget* { return a->cmbApi[1]; }, Qt::Key_Return, {},
       [](Api* a) -> QWidget* { return a->txtXApi[1]->txt; }},
      {"value, Left back to the currency", [](Api* a) -> QWidget* { return a->txtXApi[1]->txt; }, Qt::Key_Left, {},
       [](Api* a) -> QWidget* { return a->cmbApi[1]; }},
      {"excise, Enter to Salveaza", [](Api* a) -> QWidget* { return a->txtXApi[3]->txt; }, Qt::Key_Return, {},
       [](Api* a) -> QWidget* { return a->cmdApi[0]; }},
      {"Renunta, Right back to the excise", [](Api* a) -> QWidget* { return a->cmdApi[1]; }, Qt::Key_Right, {},
       [](Api* a) -> QWidget* { return a->txtXApi[3]->txt; }},
      {"Salveaza, Up to the excise", [](Api* a) -> QWidget* { return a->cmdApi[0]; }, Qt::Key_Up, {},
       [](Api* a) -> QWidget* { return a->txtXApi[3]->txt; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setup) c.setup(w);
    win.key(c.from(w), c.key, c.mods);
    EXPECT_EQ(win.focus(), c.to(w));
  }
  // Right inside a text moves the caret; at its end it moves on.
  w->txtAPi[1]->setText("FCT 12");
  w->txtAPi[1]->setFocus();
  w->txtAPi[1]->setCursorPosition(2);
  win.key(w->txtAPi[1], Qt::Key_Right);
  EXPECT_EQ(win.focus(), w->txtAPi[1]);
  EXPECT_EQ(w->txtAPi[1]->cursorPosition(), 3);
  w->txtAPi[1]->setCursorPosition(6);
  win.key(w->txtAPi[1], Qt::Key_Right);
  EXPECT_EQ(win.focus(), w->txtAPi[2]);
}

// Alt+S in a number field saves the document, as in the document windows, and types no "s" into it;
// an Alt with a letter no button answers types nothing either.
TEST(Api, AltSSavesFromANumberFieldAndTypesNothing) {
  setValidation({}, {});
  Window win(1);
  win.fillPayment();
  const long before = win.capApi();
  QLineEdit* vat = win.w->txtXApi[2]->txt;
  vat->setFocus();
  vat->end(false);
  win.key(vat, Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(vat->text(), "21,00");
  win.key(vat, Qt::Key_S, Qt::AltModifier);
  settle();
  EXPECT_EQ(win.capApi(), before + 1) << win.messages.prompts().join("|").toStdString();
  for (const auto& call : win.messages.calls()) EXPECT_FALSE(call.prompt.contains("Type mismatch")) << call.prompt.toStdString();
}

TEST(Api, AStoredRateOfZeroShowsTheAmountsAsStoredAndIsRefused) {
  setValidation({}, {});
  const QString doc = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %' AND Ec < 111").toString();
  db()->Execute("UPDATE CapApi SET DataDoc = ?, Validat = 0, TipValuta = 'EUR', CursValutar = 0, Valoare = 238, "
                "DinCareTVA = 38, Accize = 0 WHERE Document = ?",
                {QDateTime(QDate(year(), 12, 5), QTime(0, 0)), doc});
  Window win(1, 0, true, doc);
  ASSERT_TRUE(win.w);
  EXPECT_TRUE(win.messages.calls().isEmpty());
  EXPECT_DOUBLE_EQ(win.w->txtXApi[0]->Valoare(), 0);
  EXPECT_DOUBLE_EQ(win.w->txtXApi[1]->Valoare(), 238);
  EXPECT_DOUBLE_EQ(win.w->txtXApi[2]->Valoare(), 38);
  win.save();
  EXPECT_EQ(win.messages.last().prompt, "Introduceti un curs valutar corect!!");
  EXPECT_EQ(win.focus(), win.w->txtXApi[0]->txt);
  EXPECT_EQ(count("SELECT COUNT(*) FROM CapApi WHERE Document = ?", {doc}), 1);
}

TEST(Api, HostileTextsAreStoredAsTypedOrCutToTheirColumn) {
  setValidation({}, {});
  Window win(1);
  win.fillPayment();
  const QString quoted = QString::fromUtf8("O'Brien; \"Ţară\" -- DROP TABLE CapApi");
  win.w->txtAPi[2]->setText(quoted);  // pasted: the key filter never sees it
  win.w->txtAPi[1]->setText(QString(10000, u'7'));
  win.w->txtAPi[3]->setText(QString(10000, u'R'));
  EXPECT_EQ(win.w->txtAPi[1]->Text().size(), 20);
  EXPECT_EQ(win.w->txtAPi[3]->Text().size(), 20);
  win.messages.answer(outside::mb::No);
  win.save();
  const QString number = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %'").toString();
  EXPECT_EQ(win.messages.last().prompt, "Documentul a fost salvat cu numarul " + number + ".\r\nIntroduceti si alte documente ?");
  EXPECT_EQ(scalar("SELECT Tert FROM CapApi WHERE Document = ?", {number}).toString(), quoted);
  EXPECT_EQ(scalar("SELECT DocumentTert FROM CapApi WHERE Document = ?", {number}).toString(), QString(20, u'7'));
  EXPECT_EQ(scalar("SELECT CF FROM CapApi WHERE Document = ?", {number}).toString(), QString(20, u'R'));
}

TEST(Api, AnUnchangedSaveKeepsEveryColumnAndTheSplit) {
  setValidation({}, {});
  const QString doc = scalar("SELECT min(c.Document) FROM CapApi c JOIN yC3 s ON s.Document = c.Document "
                             "WHERE c.Document LIKE 'AP %' AND c.Ec < 111 AND c.Document > 'AP 000010'")
                          .toString();
  ASSERT_FALSE(doc.isEmpty());
  db()->Execute("UPDATE CapApi SET DataDoc = ?, Validat = 0 WHERE Document = ?", {QDateTime(QDate(year(), 12, 3), QTime(0, 0)), doc});
  auto row = [](const QString& d) {
    QStringList out;
    ado::RecordsetPtr rs = db()->Execute("SELECT * FROM CapApi WHERE Document = ?", {d});
    for (int i = 0; i < rs->fields().Count(); ++i)
      if (rs->fields().Item(i).Name().compare("Document", Qt::CaseInsensitive) != 0)
        out << rs->fields().Item(i).Name() + "=" + rs->fields().Item(i).toString();
    return out;
  };
  auto split = [](const QString& d) {
    QStringList out;
    ado::RecordsetPtr rs = db()->Execute("SELECT CrtD, Crt, Tip, CodC, CodD, DenumireD, Cont, Valoare FROM yCR "
                                         "WHERE Document = ? ORDER BY Crt, Tip",
                                         {d});
    for (; !rs->EOF_(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->fields().Count(); ++i) cells << rs->fields().Item(i).toString();
      out << cells.join(' ');
    }
    return out;
  };
  const QStringList before = row(doc), splitBefore = split(doc);
  // A document in lei: the window shows "RON", the save writes the stored code "ROL" back unchanged.
  ASSERT_EQ(scalar("SELECT TipValuta FROM CapApi WHERE Document = ?", {doc}).toString().trimmed(), "ROL");
  Window win(1, 0, true, doc);
  ASSERT_TRUE(win.w);
  EXPECT_EQ(win.w->cmbApi[1]->Text(), "RON");
  win.messages.answer(outside::mb::No);
  win.save();
  EXPECT_FALSE(win.w);
  const QString number = scalar("SELECT max(Document) FROM CapApi WHERE Document LIKE 'AP %'").toString();
  EXPECT_NE(number, doc);
  EXPECT_EQ(row(number), before);
  EXPECT_EQ(split(number), splitBefore);
}
