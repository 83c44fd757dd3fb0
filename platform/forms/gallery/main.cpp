// The gallery: every control of the forms kit on one window. The left part is the sales report's
// filter panel written line by line from its layout table (places in twips, VB colours, Arial);
// the right part shows the other controls. `scripts/screenshot gallery out.png` writes its picture.
#include "platform/forms/forms.h"

#include <QApplication>
#include <QPainter>

using namespace forms;

namespace {

// VB colours hold the bytes as blue, green, red from high to low, so 0x000000FF is red, not blue,
// and 0x00004000 is green at strength 64.
constexpr quint32 kGreen = 0x0000FF00, kLabelGreen = 0x0000C000, kBlack = 0x00000000, kGrey = 0x00C0C0C0,
                  kBorder = 0x00004000, kFocus = 0x00404040, kRed = 0x000000FF;

// Builds a recordset in memory from a field list and rows of values, to feed the grids without a
// database. The fields are appended before Open and the rows added after it. Each row gives its
// values in field order and must not hold more of them than there are fields.
ado::RecordsetPtr fabricated(const QList<std::pair<QString, int>>& fields, const QList<QVariantList>& rows) {
  auto rs = std::make_shared<ado::Recordset>();
  for (const auto& [name, type] : fields) rs->fields().Append(name, type, type == ado::adVarWChar ? 50 : 0);
  rs->Open();
  for (const QVariantList& row : rows) {
    rs->AddNew();
    // Values go in by position from 0: the row P1, Alfa SRL, 1234.5 fills Cod, Denumire and Sold
    // in turn.
    for (int i = 0; i < row.size(); ++i) rs->fields().Item(i).setValue(row[i]);
    rs->Update();
  }
  // Adding rows leaves the cursor on the last one, so it is put back on the first before a grid
  // gets the set. Both callers pass at least one row.
  rs->MoveFirst();
  return rs;
}

// Draws the icon in code, so the gallery needs no image file. The white sheets are painted after
// the green body and cover parts of it: the body spans y 9 to 19, the lower sheet starts at 15.
QPixmap printerPicture() {
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(0, 160, 0));
  g.setPen(QColor(0, 64, 0));
  g.drawRoundedRect(2, 9, 20, 10, 2, 2);
  g.setBrush(Qt::white);
  g.drawRect(6, 3, 12, 7);
  g.drawRect(6, 15, 12, 7);
  return p;
}

// A form that builds itself in its constructor. The controls get a parent widget, which owns and
// deletes them, so most are held in local variables; only the combo that the Load handler needs is
// a member.
class Gallery : public Form {
public:
  Gallery() {
    setObjectName("frmGalerie");
    setCaption("Galerie controale");
    setBackColor(kGrey);
    setFont(vbFont("Arial", 8.25));
    setBorderStyle(vbFixedSingle);
    // In twips: at 15 to the pixel this is 1400 by 560 pixels. The left panel ends at 11775 and
    // the right one runs from 11900 to 20800.
    setClientSize(21000, 8400);
    buildReportPanel();
    buildOtherControls();
    // Show raises Load before the window appears, well after this constructor has connected to it.
    // Once this combo has the focus, showActive finds a focus widget and does not move on to the
    // next child.
    connect(this, &Form::Load, this, [this] { cmbTipRaport->SetFocus(); });
  }

private:
  // --- the helpers that the table's notes become
  Label* label(const QString& caption, QWidget* in, double left, double top, quint32 color = kLabelGreen,
               double size = 9) {
    auto* l = new Label(QString(), caption, in);
    // Back style 0 is transparent, so the colour of the frame or shape behind the text shows
    // through.
    l->setBackStyle(0);
    l->setFont(vbFont("Arial", size));
    l->setForeColor(color);
    l->Move(left, top);
    // Callers give only a corner; the size follows from the caption and font. A label that must
    // wrap has to turn this off again.
    l->setAutoSize(true);
    return l;
  }
  Frame* frame(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h) {
    auto* f = new Frame(name, caption, in);
    f->setBackColor(kBlack);
    f->setForeColor(kGreen);
    f->setCaptionFont(vbFont("Arial", 9, true));
    f->Move(l, t, w, h);
    return f;
  }
  // Makes a text box with its caption and its focus, key and change handlers. The caption sits at
  // 120 from the left of the same parent, 60 twips below the field's top: a field at 300 has its
  // caption at 360. The text box is the context of the connections, so they end with it.
  TextBox* lookupField(const QString& name, const QString& caption, QWidget* in, double l, double t, double w,
                       double h) {
    auto* txt = new TextBox(name, in);
    txt->setBackColor(kBlack);
    txt->setForeColor(kGreen);
    txt->setBorderColor(kBorder);
    txt->setFont(vbFont("Arial", 9, true));
    txt->setMaxLength(30);
    txt->Move(l, t, w, h);
    label(caption, in, 120, t + 60);
    // the focused field is dark grey and shows its whole text selected; the key filter refuses
    // the characters that would break a lookup
    connect(txt, &TextBox::GotFocus, txt, [txt] {
      txt->setBackColor(kFocus);
      // The start goes first because in VB setting SelStart clears the selection; in the other
      // order the length would be lost. The selection also matters to the keyboard table, whose
      // caret conditions read SelStart and SelLength.
      txt->setSelStart(0);
      txt->setSelLength(int(txt->Text().size()));
    });
    connect(txt, &TextBox::LostFocus, txt, [txt] { txt->setBackColor(kBlack); });
    connect(txt, &TextBox::KeyPress, txt, [](int& k) {
      // The key code comes by reference, and setting it to 0 drops the character. The set includes
      // the space.
      if (QStringLiteral("';%,\" ").contains(QChar(k))) k = 0;
    });
    // Nothing here resets the flag, so it tells that the text changed at some time, not that it
    // differs from its first value.
    connect(txt, &TextBox::Change, txt, [txt] { txt->DataChanged = true; });
    return txt;
  }
  ComboBox* combo(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h,
                  const QStringList& entries) {
    auto* cmb = new ComboBox(name, in);
    cmb->setBackColor(kBlack);
    cmb->setForeColor(kGreen);
    cmb->setFont(vbFont("Arial", 8.25, true));
    cmb->setShowDropButtonWhen(1);
    cmb->Move(l, t, w, h);
    for (const QString& e : entries) cmb->AddItem(e);
    // The first entry is chosen only when there is one. A list holding just a blank string counts
    // as filled and gets its blank entry selected.
    if (!entries.isEmpty()) cmb->setListIndex(0);
    // An empty caption makes no label; the caller then places its own, where the position or size
    // differs.
    if (!caption.isEmpty()) label(caption, in, 120, t + 60);
    connect(cmb, &ComboBox::GotFocus, cmb, [cmb] { cmb->setBackColor(kFocus); });
    connect(cmb, &ComboBox::LostFocus, cmb, [cmb] { cmb->setBackColor(kBlack); });
    return cmb;
  }
  CheckBox* check(const QString& name, const QString& caption, QWidget* in, double l, double t, double w, double h) {
    auto* chk = new CheckBox(name, caption, in);
    chk->setBackColor(kGrey);
    chk->setForeColor(kGreen);
    chk->setFont(vbFont("Arial", 9, true));
    chk->Move(l, t, w, h);
    return chk;
  }
  CommandButton* button(const QString& name, const QString& caption, QWidget* in, double l, double t, double w,
                        double h) {
    auto* cmd = new CommandButton(name, caption, in);
    cmd->setBackColor(kBlack);
    cmd->setForeColor(kGreen);
    cmd->setFont(vbFont("Arial", 9));
    cmd->Move(l, t, w, h);
    return cmd;
  }
  DatePicker* datePicker(const QString& name, QWidget* in, double l, double t, double w, double h) {
    auto* dt = new DatePicker(name, in);
    dt->setCustomFormat("dd/MMM/yy");
    // Dates set later must lie from 1 January 2026 to 31 January 2027, as the two March dates of
    // the report panel do.
    dt->setMinDate(QDate(2026, 1, 1));
    dt->setMaxDate(QDate(2027, 1, 31));
    dt->Move(l, t, w, h);
    return dt;
  }

  // Builds the panel from the outside in: a frame must exist before the controls that take it as
  // parent, whose places count from its corner. The keyboard table comes last because its rules
  // take pointers to finished controls.
  void buildReportPanel() {
    auto* Command1 = new CommandButton("Command1", "&Seteaza Imprimanta", this);
    Command1->setStyle(1);
    Command1->setFont(vbFont("Arial", 9));
    Command1->Move(5640, 60, 1770, 345);
    auto* cmdViz = new CommandButton("cmdViz", "Filtreaza &Date", this);
    cmdViz->setStyle(1);
    cmdViz->setFont(vbFont("Arial", 9));
    cmdViz->Move(7410, 60, 1770, 345);

    auto* frmEnable = frame("frmEnable", "", this, 0, 480, 11775, 7515);
    label("Raport detaliat pe :", frmEnable, 195, 465);
    // Kept in the member, which must be set before the keyboard rules and the Load handler use it.
    // Its 15 entries have indexes 0 to 14.
    cmbTipRaport = combo("cmbTipRaport", "", frmEnable, 1800, 397, 2535, 360,
                         {"Categorii de produse", "Tipuri de produse", "Grupe de produse", "Subgrupe de produse",
                          "Produse", "Tipuri de clienti", "Categorii de clienti", "Clienti", "Depozite", "Agenti",
                          "Zi", "Conturi Terti", "Conturi Stoc", "Conturi Cheltuiala", "Conturi Venit"});
    auto* chkTotale = check("chkTotale", "Totale", frmEnable, 4440, 390, 900, 375);
    label("Sortare:", frmEnable, 5400, 465, kGreen);
    auto* cmbSortare = combo("cmbSortare", "", frmEnable, 6135, 397, 2100, 360, {"Data", "Numar Document"});
    // Replaces the bold 8.25 font that the helper has just set.
    cmbSortare->setFont(vbFont("Arial", 9));
    label("Interval:", frmEnable, 9675, 165);
    auto* Deladata = datePicker("Deladata", frmEnable, 8475, 412, 1335, 330);
    label("-", frmEnable, 9945, 465);
    auto* Ladata = datePicker("Ladata", frmEnable, 10140, 412, 1335, 330);
    Deladata->setValue(QDate(2026, 3, 1));
    Ladata->setValue(QDate(2026, 3, 15));

    auto* frmProduse = frame("frmProduse", "Filtrare Produse", frmEnable, 200, 950, 5940, 5760);
    auto* txtProducator = lookupField("txtProducator", "Producator:", frmProduse, 2160, 300, 3615, 360);
    // The first entry is blank and the helper selects it, so the field opens empty.
    auto* cmbCategorie = combo("cmbCategorie", "Categorie de Produse:", frmProduse, 2160, 850, 3615, 360,
                               {"", "Materiale Stocate cu NIR", "Materiale Stocate fara NIR", "Materiale Nestocate",
                                "Produse Finite", "Produse Finite in Consignatie", "Servicii", "Alte Cheltuieli",
                                "Mijloace Fixe", "Produse in Lohn"});
    auto* cmbCostMarfa = combo("cmbCostMarfa", "Incluse in costul marfii:", frmProduse, 2160, 1400, 3615, 360, {""});
    cmbCostMarfa->setEnabled(false);
    lookupField("txtTipProdus", "Tip de Produse:", frmProduse, 2160, 1950, 3615, 360);
    lookupField("txtContPStoc", "Cont Stoc:", frmProduse, 2160, 2500, 3615, 360);
    lookupField("txtContPCh", "Cont Cheltuiala:", frmProduse, 2145, 3050, 3615, 360);
    lookupField("txtContPVenit", "Cont Venit:", frmProduse, 2160, 3600, 3615, 360);
    lookupField("txtGrupaProdus", "Grupa de Produse:", frmProduse, 2160, 4150, 3615, 360);
    lookupField("txtSubGrupaProdus", "Subgrupa de Produse:", frmProduse, 2160, 4700, 3615, 360);
    lookupField("txtCodProdus", "Denumire  Produs:", frmProduse, 2160, 5250, 3615, 360);

    auto* frmClient = frame("frmClient", "Filtrare Clienti", frmEnable, 6285, 950, 5300, 2300);
    lookupField("txtTipClient", "Tip Client:", frmClient, 1755, 300, 3345, 360);
    lookupField("txtCatClient", "Categorie Client :", frmClient, 1755, 800, 3345, 360);
    lookupField("txtContC", "Cont Contabil:", frmClient, 1755, 1300, 3345, 360);
    auto* txtCodClient = lookupField("txtCodClient", "Denumire Client:", frmClient, 1755, 1800, 3345, 360);
    txtCodClient->setText("Alfa SRL");

    auto* Frame1 = frame("Frame1", "ALte Filtrari", frmEnable, 6285, 3300, 5295, 3400);
    auto* cmbDepozit = new ListBox("cmbDepozit", Frame1);
    cmbDepozit->setStyle(ListBox::vbListBoxCheckbox);
    cmbDepozit->setBackColor(kBlack);
    cmbDepozit->setForeColor(kGreen);
    cmbDepozit->setFont(vbFont("Arial", 8.25));
    cmbDepozit->Move(1860, 300, 3270, 1080);
    for (const char* d : {"7 - Central", "12 - Magazin", "15 - Depozit materiale", "21 - Consignatie"}) cmbDepozit->AddItem(d);
    // A tick and the current row are separate: this ticks the second row, 12 - Magazin, and the
    // next line makes the first row current.
    cmbDepozit->setSelected(1, true);
    cmbDepozit->setListIndex(0);
    auto* lblDepozit = label("    Depozitul:         (implicit toate)", Frame1, 120, 360);
    // The automatic size must go before the text can wrap within the fixed 1700 by 700 given
    // below.
    lblDepozit->setAutoSize(false);
    lblDepozit->setWordWrap(true);
    lblDepozit->Move(120, 360, 1700, 700);
    lookupField("txtCodAgent", "Filtrare Agent:", Frame1, 1860, 1550, 3270, 360);
    combo("cmbSelectie", "", Frame1, 1860, 2050, 3270, 360, {"Avize si Facturi", "Avize", "Facturi"});
    // Placed by hand because the helper's own caption would be size 9; the top keeps the usual
    // offset, 2050 + 60 = 2110.
    label("Selectie:", Frame1, 120, 2110, kLabelGreen, 9.75);
    combo("cmbValuta", "", Frame1, 1860, 2550, 3270, 360, {"Echivalent ROL", "Moneda Document"});
    label("Moneda:", Frame1, 120, 2610, kLabelGreen, 9.75);
    auto* chkLohn = check("chkLohn", "Inclusiv exporturi temporare", Frame1, 1860, 3000, 3180, 375);

    auto* Raport = button("Raport", "  &Raporteaza", frmEnable, 360, 6840, 2715, 480);
    auto* cmbVizual = button("cmbVizual", "&VIzualizeaza Raport", frmEnable, 3240, 6840, 2715, 480);
    auto* cmdExit = button("cmdExit", "  &Iesire", frmEnable, 7680, 6840, 2715, 480);
    // Goes through closeEvent with mode vbFormCode, so a QueryUnload or Unload handler could still
    // cancel. Once accepted, the form is deleted, as it carries WA_DeleteOnClose.
    connect(cmdExit, &CommandButton::Click, this, [this] { UnloadForm(); });

    auto* fraMesaj = frame("fraMesaj", "", frmEnable, 2760, 3480, 6315, 735);
    // The frame lies over the product and client filters and was created after them, so it would
    // cover them if shown.
    fraMesaj->setVisible(false);
    auto* fraGrid = frame("fraGrid", "Alege Produse", this, 360, 10440, 7170, 3435);
    fraGrid->setForeColor(kRed);
    fraGrid->setVisible(false);

    // a part of the window's keyboard table
    auto* keys = new FocusChain(this);
    keys->on(cmbTipRaport, {vbKeyTab, vbKeyReturn, vbKeyRight}).to(chkTotale);
    // With no target the rule just ends the key, here on entry 0. On other entries the condition
    // fails, no later rule names Up for this combo, and the key reaches it to change the entry.
    keys->on(cmbTipRaport, {vbKeyUp}).when(atFirstEntry(cmbTipRaport));
    keys->on(cmbTipRaport, {vbKeyDown}).when(atLastEntry(cmbTipRaport));
    keys->on(cmbTipRaport, {vbKeyLeft});
    // The date is the fallback for when the sort combo is hidden or disabled.
    keys->on(chkTotale, {vbKeyTab, vbKeyReturn, vbKeyRight}).to({cmbSortare, Deladata});
    keys->on(chkTotale, {vbKeyLeft}).to(cmbTipRaport);
    keys->on(cmbSortare, {vbKeyTab, vbKeyReturn, vbKeyRight}).to(Deladata);
    keys->on(cmbSortare, {vbKeyLeft}).to(chkTotale);
    // Only Tab and Return leave the dates; the arrow keys have no rule here and stay with the
    // picker.
    keys->on(Deladata, {vbKeyTab, vbKeyReturn}).to(Ladata);
    keys->on(Ladata, {vbKeyTab, vbKeyReturn}).to(txtProducator);
    keys->on(txtProducator, {vbKeyTab, vbKeyDown}).to(cmbCategorie);
    // Right leaves only from the end of the text with nothing selected. On entry a filled field is
    // wholly selected, so the first Right goes to the field; an empty one has length and caret 0
    // and is left at once.
    keys->on(txtProducator, {vbKeyRight}).when(caretAtEnd(txtProducator)).to(cmbCategorie);
    keys->on(txtProducator, {vbKeyUp}).to(Ladata);
    // The start condition ignores the selection, so Left leaves directly after entry, when the
    // whole text is selected and SelStart is 0.
    keys->on(txtProducator, {vbKeyLeft}).when(caretAtStart(txtProducator)).to(Ladata);
    keys->on(chkLohn, {vbKeyTab, vbKeyReturn, vbKeyRight, vbKeyDown}).to(Raport);
    keys->on(Raport, {vbKeyTab, vbKeyRight, vbKeyDown}).to(cmbVizual);
    keys->on(Raport, {vbKeyLeft, vbKeyUp}).to(chkLohn);
    keys->on(cmbVizual, {vbKeyTab, vbKeyRight, vbKeyDown}).to(cmdExit);
    keys->on(cmbVizual, {vbKeyLeft, vbKeyUp}).to(Raport);
    keys->on(cmdExit, {vbKeyLeft, vbKeyUp}).to(cmbVizual);
    // Must stand before the next rule, which would otherwise swallow Return and Space, and the
    // buttons could not be pressed from the keyboard.
    keys->on({Raport, cmbVizual, cmdExit}, {vbKeyReturn, vbKeySpace}).keep();
    // An empty key set matches every key. Tab on cmdExit, for example, has no rule of its own and
    // ends here, so the focus stays.
    keys->on({Raport, cmbVizual, cmdExit}, {});
    keys->on({cmbTipRaport, chkTotale, cmbSortare, Deladata, Ladata, chkLohn, Raport, cmbVizual, cmdExit},
             {vbKeyEscape})
        .run([this] { UnloadForm(); });
  }

  void buildOtherControls() {
    auto* fra = frame("fraAlte", "Alte controale", this, 11900, 480, 8900, 7515);

    auto* Grid = new FlexGrid("Grid", fra);
    Grid->Move(240, 300, 4200, 2400);
    Grid->setDataSource(fabricated({{"Cod", ado::adVarWChar}, {"Denumire", ado::adVarWChar}, {"Sold", ado::adDouble}},
                                   {{"P1", "Alfa SRL", 1234.5}, {"P2", "Beta SA", 0.0}, {"P3", "Altex", -7.25},
                                    {"P4", "Gama Impex", 310.0}, {"P5", "Delta Trans", 12.0}}));
    // Column 0 is the grid's own narrow leading column, so the three fields stand in columns 1 to
    // 3. The widths add up to 3810 of the grid's 4200 twips.
    Grid->setColWidth(0, 10);
    Grid->setColWidth(1, 600);
    Grid->setColWidth(2, 1900);
    Grid->setColWidth(3, 1300);
    Grid->setCol(2);

    auto* GridEX1 = new EditGrid("GridEX1", fra);
    GridEX1->Move(4600, 300, 4100, 2400);
    GridEX1->setDataSource(fabricated({{"Luna", ado::adVarWChar}, {"T", ado::adInteger}, {"Regie", ado::adDouble}},
                                      {{"Ianuarie", 1, 1.5}, {"Februarie", 2, 1.25}, {"Martie", 3, 1250.75}}));
    // Columns count from 1 in the order of the fields: Luna, T, Regie.
    GridEX1->Columns(1).setEditable(false);
    GridEX1->Columns(1).setWidth(1500);
    GridEX1->Columns(2).setVisible(false);
    // Groups the thousands and always shows two decimals, so 1.5 gets a closing zero.
    GridEX1->Columns(3).setFormat("#,##0.00");
    GridEX1->Columns(3).setWidth(1500);
    GridEX1->setAlternatingRowColors(true);

    auto* mvw = new MonthView("MonthView1", fra);
    mvw->Move(240, 2900, 4200, 2900);
    mvw->setValue(QDate(2026, 3, 15));

    auto* optLei = new OptionButton("optLei", "Lei", fra);
    optLei->setBackColor(kBlack);
    optLei->setForeColor(kGreen);
    optLei->Move(4600, 2900, 1200, 300);
    optLei->setValue(true);
    auto* optValuta = new OptionButton("optValuta", "Valuta", fra);
    optValuta->setBackColor(kBlack);
    optValuta->setForeColor(kGreen);
    optValuta->Move(5900, 2900, 1200, 300);

    auto* Shape1 = new Shape("Shape1", fra);
    Shape1->setShape(4);
    Shape1->setBorderColor(kGreen);
    Shape1->setFillStyle(0);
    Shape1->setFillColor(kFocus);
    Shape1->Move(4600, 3350, 4100, 600);
    auto* ValLei = label("1.234,50 Lei", fra, 6000, 3480, kGreen, 12);
    ValLei->setFont(vbFont("Arial", 12, true));
    // Keeps the amount above the filled shape, which covers the same area and would hide it.
    ValLei->raise();

    auto* Line1 = new Line("LinieToolbar", fra);
    Line1->setBorderColor(0x00008000);
    Line1->setBorderWidth(2);
    // Takes two end points, not a size; equal y values make it level, as wide as the shape above.
    Line1->setLine(4600, 4100, 8700, 4100);

    auto* lstImages = new ImageList(this);
    lstImages->Add("imprimanta", printerPicture());
    auto* cmdAction = new CommandButton("cmdAction", "", fra);
    // In VB a command button shows its picture only in style 1, the graphical one.
    cmdAction->setStyle(1);
    cmdAction->setPicture(lstImages->ListImage("imprimanta"));
    cmdAction->Move(4600, 4300, 855, 600);
    cmdAction->setToolTipText("Tipareste");

    auto* img = new Image("imgClose", fra);
    // The same picture as on the button, fetched by position instead of key; positions count from
    // 1.
    img->setPicture(lstImages->ListImage(1));
    img->Move(5600, 4400);

    auto* picCaption = new PictureBox("picCaption", fra);
    picCaption->setBackColor(vbRGB(0, 64, 0));
    picCaption->setForeColor(vbRGB(0, 255, 0));
    picCaption->setFont(vbFont("Arial", 9.75, true));
    picCaption->setBorderStyle(0);
    // Mode 3 is pixels, so the 7 and 4 below are pixels, while Move still takes twips.
    picCaption->setScaleMode(3);
    picCaption->Move(6200, 4400, 2500, 345);
    picCaption->CurrentX = 7;
    picCaption->CurrentY = 4;
    // Print draws at once with the current font, colour and position, so all of them are set
    // before it.
    picCaption->Print("Utilitati");

    auto* ProgressBar1 = new ProgressBar("ProgressBar1", fra);
    ProgressBar1->Move(4600, 5100, 4100, 300);
    ProgressBar1->setValue(60);

    auto* lblCeas = label("Ceas: 0", fra, 4600, 5550);
    auto* Timer1 = new TimerControl(this);
    Timer1->setInterval(1000);
    // The counter lives in the handler itself, hence mutable. It is raised before use, so the
    // first tick shows 1. The label as context ends the connection with it.
    connect(Timer1, &TimerControl::Timer, lblCeas, [lblCeas, n = 0]() mutable {
      lblCeas->setCaption(QStringLiteral("Ceas: %1").arg(++n));
    });

    // Half-even rounding sends a tie to the even digit: 1234.565 taken as a decimal goes to
    // 1234.56, where rounding half up would give 1234.57.
    auto* lblNumar = label("Numar: " + formatNumber(roundHalfEven(1234.565, 2), 2), fra, 4600, 5900);
    lblNumar->setForeColor(kGreen);
    // In this VB style of format mm is the month, so the date reads 01/03/2026; the date picker's
    // format writes months with capital M.
    label("Data: " + formatDate(QDate(2026, 3, 1), "dd/mm/yyyy"), fra, 4600, 6250, kGreen);
  }

  // Null until buildReportPanel runs.
  ComboBox* cmbTipRaport = nullptr;
};

}  // namespace

// The application object must come first, since the Form constructor installs an event filter on
// it. The style is set before any control exists, so all are built with it.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // On the heap because the form deletes itself when closed; a local object would be destroyed
  // twice.
  auto* gallery = new Gallery;
  // Modeless, so it returns at once and exec below runs the event loop.
  gallery->Show();
  return app.exec();
}
