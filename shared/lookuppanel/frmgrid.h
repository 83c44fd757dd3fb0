#pragma once
// The lookup grid's list window: borderless, topmost, out of the task bar; one per thread.
#include "platform/ado/ado.h"
#include "platform/forms/buttons.h"
#include "platform/forms/decor.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/textbox.h"
#include "platform/outside/messageservice.h"
#include "platform/outside/numbercaption.h"
#include "platform/outside/splitrows.h"
#include "shared/lookuppanel/allocation.h"
#include "shared/lookuppanel/picklists.h"

#include <QKeyEvent>
#include <QPointer>

class dbGRidS;

class frmGRid : public forms::Form {
  Q_OBJECT
public:
  explicit frmGRid(QWidget* parent = nullptr);

  // Set by SeteazaGrid.
  QPointer<dbGRidS> Clasa;
  double CursvalutarN = 1;
  QDateTime DataF;
  short EcF = 0;

  // Shows a list: the rows of `rs` under `listName` (the window is placed, laid out and focused).
  void showList(const ado::RecordsetPtr& rs, const QString& listName, short hi, short Sus, const QString& valuta,
                outside::Repartitii* earlier, double amount);
  bool unloaded() const { return unloaded_; }
  ado::RecordsetPtr recordset() const { return rs_; }
  QString allocationKindCode() const { return kind_; }
  QString searchText() const { return search_; }

  // A plain decimal text written with 2 decimals, grouped: 1234.5 -> "1,234.50".
  static QString FormatString(const QString& numeric_string);

  // The window's parts, as the user and the tests reach them.
  void fitToFrame();
  void restoreDesign();
  void LayoutPickList();
  void PlaceCellEditor();
  bool StoreCellValue();
  void ChooseRow();   // Enter or a double click in the grid
  void LeaveGrid();   // Esc in the grid
  void ButtonClick();
  const lookuppanel::Allocation& allocation() const { return allocation_; }

  forms::Frame* const fraGrid;
  forms::FlexGrid* const Grid;
  forms::CommandButton* const cmdNou;
  forms::Frame* const frm0;
  forms::Label* const Label5;
  forms::TextBox* const txtPlimbator;
  forms::Label* const lblTotalAlocat;
  outside::LabelNumar* const lblAlocat;
  forms::Label* const lblSumaAvans;
  outside::LabelNumar* const lblRamas;

  // A character key on the button of an allocation list: typed into the amount editor (true), else left to the
  // button (false).
  bool typedOnButton(const QKeyEvent* key);

private:
  void AllocateAmount();
  void showEmptyList();
  void typeAhead(int keyAscii);
  void buttonKey(int& keyCode);
  void editorKey(int& keyCode);
  void showAllocated(int row);
  void showTotals();
  void releaseRecordset();
  QString buttonCaption() const;
  lookuppanel::AllocationRow rowCells(int row) const;
  void tell(const QString& prompt, int icon, const QString& title);

  ado::RecordsetPtr rs_;
  QString kind_;
  double amount_ = 0;
  QString search_;
  bool entered_ = false;  // Enter stored the current row's amount and took the focus to the button
  bool unloaded_ = false;
  lookuppanel::Allocation allocation_;
  std::optional<QVector<lookuppanel::SplitItem>> earlier_;
  QPointer<outside::MessageService> messages_;
  QPointer<QWidget> caller_;  // the window the list opened over
};
