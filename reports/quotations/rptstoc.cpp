/*
 * Lays out the offer window as a list of control definitions and hands it to the shared report
 * window, from which the controls come. The layout is made once, on the first call of
 * windowLayout; the constructor then sets what the definitions leave open: the frames hidden at
 * the start, the form of the discount and the length allowed for the logo path. The order of the
 * definitions matters, because a later control lies over an earlier one.
 */
#include "reports/quotations/rptstoc.h"

#include "platform/forms/textbox.h"
#include "reports/frame/partnerwindow.h"
#include "reports/quotations/descriptor.h"
#include "reports/quotations/offer.h"
#include "shared/numericfield/numericfield.h"

namespace quotations {
namespace {

using frame::ControlDef;
using frame::ControlKind;

constexpr quint32 kGreen = 0x0000FF00;

frame::WindowLayout makeLayout() {
  frame::WindowLayout l;
  l.width = 14580;
  l.height = 9000;
  l.reports = QStringLiteral(":/quotations/reports/");
  QList<ControlDef>& c = l.controls;
  // The viewer first: the parameter panel lies over it.
  c << ControlDef{ControlKind::Viewer, "CRW", {}, {}, 0, 0, 14580, 9000};
  c << ControlDef{ControlKind::Frame, "frmEnable", {}, {}, 0, 405, 11535, 6810};
  // Positions count from the parent's corner: the list labels stand at left 120 in a frame whose
  // own left is 240. The logo field, the lowest one, ends at 5250 + 360 = 5610, within the height
  // of 5775.
  c << ControlDef{ControlKind::Frame, "frmProduse", "frmEnable", "Date de Filtrare", 240, 240, 11160, 5775};
  struct ListPlace {
    const char* name;
    const char* label;
    int left, top, labelLeft, labelTop, labelWidth;
  };
  for (const ListPlace& p : {ListPlace{"txtProducator", "         Producator:                      (implicit toti)", 2220, 360, 120, 420, 1980},
                             ListPlace{"cmbCategorie", "Categorie de Produse:         (implicit toate)", 2220, 1740, 120, 1800, 1980},
                             ListPlace{"txtTipProdus", "Tip de Produse:     (implicit toate)", 2190, 3210, 120, 3270, 1980},
                             ListPlace{"txtGrupaProdus", "Grupa de Produse:        (implicit toate)", 7770, 1680, 5640, 1740, 2040},
                             ListPlace{"txtSubGrupaProdus", "Subgrupa de Produse:         (implicit toate)", 7770, 3180, 5640, 3240, 2040}}) {
    // The label is named after its list, with the first three letters replaced: txtTipProdus gives
    // lblTipProdus, cmbCategorie gives lblCategorie. A list added to the table needs a prefix of
    // that length.
    c << ControlDef{ControlKind::Label, QStringLiteral("lbl") + QString::fromLatin1(p.name).mid(3), "frmProduse",
                    QString::fromUtf8(p.label), p.labelLeft, p.labelTop, p.labelWidth, 600};
    // The left lists end at 2220 + 3105 = 5325, before the right labels at 5640, and the lowest
    // one at 3210 + 1200 = 4410, above the discount row at 4650.
    c << ControlDef{ControlKind::CheckList, p.name, "frmProduse", {}, p.left, p.top, 3105, 1200, kGreen, 0};
  }
  c << ControlDef{ControlKind::Label, "lblDisc", "frmProduse", "Discount:", 360, 4710};
  c << ControlDef{ControlKind::NumericField, "txtDisc", "frmProduse", {}, 1320, 4650, 975, 360};
  c << ControlDef{ControlKind::Label, "lblListaP", "frmProduse", "Aplicat listei de preturi:", 2460, 4710};
  c << ControlDef{ControlKind::Combo, "cmbListaP", "frmProduse", {}, 4290, 4650, 3375, 360};
  c << ControlDef{ControlKind::Label, "lblValuta", "frmProduse", "Preturi in:", 7860, 4710};
  c << ControlDef{ControlKind::Combo, "cmbValuta", "frmProduse", {}, 8835, 4650, 1950, 360};
  // The logo's long caption on up to two lines before its field, never under it.
  c << ControlDef{ControlKind::Label, "lblLogo", "frmProduse", "Calea si numele fisierului ce contine logo-ul societatii:", 360,
                  5190, 4980, 540};
  c << ControlDef{ControlKind::TextBox, "txtLogo", "frmProduse", {}, 5400, 5250, 5415, 360};

  c << ControlDef{ControlKind::Button, "Raport", "frmEnable", "  &Raporteaza", 270, 6180, 2145, 480};
  c << ControlDef{ControlKind::Button, "cmbVizual", "frmEnable", "&VIzualizeaza Raport", 2595, 6180, 2145, 480};
  c << ControlDef{ControlKind::CheckBox, "ckkExport", "frmEnable", "&Export Date", 5400, 6240, 1500, 375};
  c << ControlDef{ControlKind::CheckBox, "chkStoc", "frmEnable", "&Stocuri Zero", 7290, 6240, 1650, 375};
  c << ControlDef{ControlKind::Button, "cmdExit", "frmEnable", "  &Iesire", 9180, 6180, 2145, 480};

  c << frame::partner::waitAndPickControls();  // the wait frame, the pick grid and the viewer's two buttons, over the rest
  return l;
}

}  // namespace

const frame::WindowLayout& windowLayout() {
  // Built on the first call and kept until the program ends, so the reference returned stays valid
  // for every window.
  static const frame::WindowLayout l = makeLayout();
  return l;
}

RptStoc::RptStoc(QWidget* parent) : frame::ReportWindow(windowDescriptor(), windowLayout(), parent) {
  // Both lie over the panel once shown, so they start hidden.
  for (const QString& hidden : QStringList{"fraGrid", "fraMesaj"}) controls().setVisible(hidden, false);
  if (auto* disc = as<NumericField>(QStringLiteral("txtDisc"))) {
    disc->setNumarZecimale(2);
    disc->setForma(QStringLiteral("%"));
  }
  // A full path, blanks included, never cut: the save refuses one longer than AdmVarnel keeps, with a message.
  if (auto* logo = as<forms::TextBox>(QStringLiteral("txtLogo"))) logo->setMaxLength(0);
}

// The names differ only in case: this calls the free function of offer.h, not itself.
QString RptStoc::ValText(const double& m_Valoare) const { return valText(m_Valoare); }

}  // namespace quotations
