#include "platform/report/report.h"

#include "platform/report/error.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <climits>
#include <tuple>

namespace report {

// ------------------------------------------------------------------ small pieces

void ObjectState::setPicture(const QString& path) {
  if (path.isEmpty()) {
    picture = QImage();
    return;
  }
  if (!QFileInfo::exists(path)) throw Error(err::FileNotFound, QStringLiteral("Fisierul nu exista: %1").arg(path));
  QImage img(path);
  if (img.isNull()) throw Error(err::InvalidPicture, QStringLiteral("Fisierul nu este o imagine: %1").arg(path));
  picture = img;
}

QSizeF ObjectState::pictureHimetric() const {
  if (picture.isNull()) return {};
  constexpr double kScreenDotsPerMetre = 96 / 0.0254;
  const double x = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : kScreenDotsPerMetre;
  const double y = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : kScreenDotsPerMetre;
  return QSizeF(picture.width() / x * 100000.0, picture.height() / y * 100000.0);
}

ObjectState& FormatContext::copyOf(int index) {
  if (!copied_[index]) {
    copies_[index] = std::as_const(state_->objects)[index];  // read without taking the section's list apart
    copied_[index] = true;
  }
  return copies_[index];
}

ObjectState& FormatContext::object(int index) {
  if (index < 0 || index >= state_->objects.size())
    throw Error(err::NoSuchMember, QStringLiteral("Sectiunea %1 nu are obiectul %2").arg(section()).arg(index + 1));
  return copyOf(index);
}

ObjectState& FormatContext::object(const QString& name) {
  const QVector<ObjectState>& objects = std::as_const(state_->objects);
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i].def->name.compare(name, Qt::CaseInsensitive) == 0) return copyOf(i);
  throw Error(err::NoSuchMember, QStringLiteral("Sectiunea %1 nu are obiectul \"%2\"").arg(section(), name));
}

QVariant FormatContext::value(const QString& column) const { return column_(column); }
QVariant FormatContext::fieldValue(const QString& objectName) const { return field_(objectName); }

int format::forPath(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "pdf") return Pdf;
  if (ext == "xlsx") return Xlsx;
  if (ext == "csv") return Csv;
  if (ext == "html" || ext == "htm") return Html;
  if (ext == "txt") return Text;
  return 0;
}

// ------------------------------------------------------------------ Report

Report::Report(std::shared_ptr<const Definition> definition, QObject* parent)
    : QObject(parent), def_(std::move(definition)), pageSize_(def_->page.size), orientation_(def_->page.orientation) {
  for (int s = 0; s < def_->sections.size(); ++s) {
    const SectionDef& sd = def_->sections[s];
    SectionState ss;
    ss.def = &sd;
    ss.suppress = sd.suppress;
    ss.back = sd.back;
    ss.height = sd.height;
    ss.newPageBefore = sd.newPageBefore;
    ss.newPageAfter = sd.newPageAfter;
    for (int o = 0; o < sd.objects.size(); ++o) {
      const ObjectDef& od = sd.objects[o];
      ObjectState os;
      os.def = &od;
      os.suppress = od.suppress;
      os.text = od.text;
      os.color = od.color;
      os.back = od.back;
      os.border = od.border;
      os.font = od.font;
      os.decimals = od.decimals;
      os.rect = od.rect;
      os.lineSpacing = od.lineSpacing;
      os.picture = od.picture;
      os.value = od.value;
      os.crosstab = od.crosstab;
      ss.objects.append(os);
      objects_.insert(od.name.toLower(), {s, o});
      if (od.kind == ObjectKind::Field && od.source == FieldSource::Formula) formulas_.append({s, o});
      if (od.kind == ObjectKind::Subreport)
        subreports_.insert(od.name.toLower(), std::make_shared<Report>(def_->subreports.value(od.subreport)));
    }
    sections_.append(ss);
    sectionNames_.insert(sd.name.toLower(), s);
  }
  groupRemoved_.fill(false, def_->groups.size());
  tables_.resize(qMax(def_->tables.size(), qsizetype(def_->detailTable + 1)));
}

Report::~Report() = default;

std::shared_ptr<Report> Report::fromResource(const QString& resource) {
  return std::make_shared<Report>(Definition::load(resource));
}

std::shared_ptr<Report> Report::fromFile(const QString& path) { return std::make_shared<Report>(Definition::load(path)); }

std::shared_ptr<Report> Report::fromJson(const QByteArray& json, const QString& origin) {
  return std::make_shared<Report>(Definition::fromJson(json, origin));
}

bool Report::hasObject(const QString& name) const { return objects_.contains(name.toLower()); }

ObjectState& Report::object(const QString& name) {
  const auto it = objects_.constFind(name.toLower());
  if (it == objects_.constEnd())
    throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are obiectul \"%1\"").arg(name));
  return sections_[it->first].objects[it->second];
}

bool Report::hasSection(const QString& name) const { return sectionNames_.contains(name.toLower()); }

SectionState& Report::section(const QString& name) {
  const auto it = sectionNames_.constFind(name.toLower());
  if (it == sectionNames_.constEnd())
    throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are sectiunea \"%1\"").arg(name));
  return sections_[*it];
}

SectionState& Report::section(int number) {
  if (number < 1 || number > sections_.size())
    throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are sectiunea %1").arg(number));
  return sections_[number - 1];
}

void Report::setBackColor(const QString& member, const QColor& c) {
  if (hasObject(member)) object(member).back = c;
  else section(member).back = c;
}

QColor Report::backColor(const QString& member) {
  return hasObject(member) ? object(member).back : section(member).back;
}

void Report::setSuppress(const QString& member, bool suppress) {
  if (hasObject(member)) object(member).suppress = suppress;
  else section(member).suppress = suppress;
}

void Report::setText(const QString& textObject, const QString& text) { object(textObject).text = text; }

void Report::setFormula(const QString& name, const QVariant& value) {
  ObjectState& o = object(name);
  if (o.def->kind == ObjectKind::Text) {
    o.text = value.toString();
    return;
  }
  if (o.def->kind != ObjectKind::Field)
    throw Error(err::NoSuchMember, QStringLiteral("Obiectul \"%1\" nu este un camp").arg(name));
  o.value = value;
  o.valueSet = true;
}

void Report::setFormula(int number, const QVariant& value) {
  if (number < 1 || number > formulas_.size())
    throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are formula %1").arg(number));
  const auto [s, o] = formulas_[number - 1];
  sections_[s].objects[o].value = value;
  sections_[s].objects[o].valueSet = true;
}

int Report::groupCount() const { return int(groupRemoved_.count(false)); }

void Report::removeGroup(int level) {
  int n = 0;
  for (int g = 0; g < groupRemoved_.size(); ++g) {
    if (groupRemoved_[g]) continue;
    if (++n == level) {
      groupRemoved_[g] = true;
      return;
    }
  }
  throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are grupul %1").arg(level));
}

namespace {
const QVector<QPair<int, QPageSize::PageSizeId>>& paperCodes() {
  static const QVector<QPair<int, QPageSize::PageSizeId>> codes = {
      {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3}, {9, QPageSize::A4}, {11, QPageSize::A5}};
  return codes;
}
}  // namespace

void Report::setPaperSize(int code) {
  for (const auto& [c, id] : paperCodes())
    if (c == code) {
      pageSize_ = QPageSize(id);
      return;
    }
  throw Error(err::InvalidValue, QStringLiteral("Format de hartie necunoscut: %1").arg(code));
}

int Report::paperSize() const {
  for (const auto& [c, id] : paperCodes())
    if (pageSize_.id() == id) return c;
  return 256;  // a size of its own
}

void Report::setOrientation(int code) {
  if (code != 1 && code != 2) throw Error(err::InvalidValue, QStringLiteral("Orientare necunoscuta: %1").arg(code));
  orientation_ = code == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int Report::orientation() const { return orientation_ == QPageLayout::Landscape ? 2 : 1; }

QPageLayout Report::pageLayout() const { return QPageLayout(pageSize_, orientation_, QMarginsF()); }

void Report::setDataSource(RowSourcePtr rows, int table) {
  if (table < 1) throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are tabela %1").arg(table));
  if (table > tables_.size()) tables_.resize(table);
  tables_[table - 1] = TableSlot{std::move(rows), {}};
}

void Report::setLoader(std::function<RowSourcePtr()> loader, int table) {
  if (table < 1) throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are tabela %1").arg(table));
  if (table > tables_.size()) tables_.resize(table);
  tables_[table - 1] = TableSlot{nullptr, std::move(loader)};
}

void Report::readData() {
  for (TableSlot& t : tables_)
    if (!t.rows && t.loader) t.rows = t.loader();
  for (auto& sub : subreports_) sub->readData();
}

bool Report::hasData() const {
  for (const TableSlot& t : tables_)
    if (!t.rows && t.loader) return false;
  for (const auto& sub : subreports_)
    if (!sub->hasData()) return false;
  return true;
}

void Report::discardSavedData() {
  for (TableSlot& t : tables_)
    if (t.loader) t.rows.reset();
  for (auto& sub : subreports_) sub->discardSavedData();
}

RowSourcePtr Report::table(int number) const {
  return number >= 1 && number <= tables_.size() ? tables_[number - 1].rows : nullptr;
}

Report& Report::subreport(const QString& objectName) {
  const auto it = subreports_.constFind(objectName.toLower());
  if (it == subreports_.constEnd())
    throw Error(err::NoSuchMember, QStringLiteral("Raportul nu are subraportul \"%1\"").arg(objectName));
  return **it;
}

void Report::onFormat(const QString& sectionName, FormatHook hook) {
  section(sectionName);  // err::NoSuchMember for a section the layout lacks
  hooks_.insert(sectionName.toLower(), std::move(hook));
}

std::shared_ptr<Document> Report::render() {
  readData();
  Layout layout(*this);
  while (!layout.step(INT_MAX / 2)) {
  }
  return layout.document();
}

// ------------------------------------------------------------------ printing

QPrinter& Report::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
    printer_->setPageLayout(pageLayout());
    printer_->setDocName(def_->name);
  }
  return *printer_;
}

void Report::printOut(bool prompt, int copies, bool collated, int firstPage, int lastPage, QWidget* parent) {
  QPrinter& pr = printer();
  // Without a print system the printer falls back to PDF; with no file named that prints nowhere.
  const bool usable = pr.outputFormat() == QPrinter::NativeFormat
                          ? !QPrinterInfo::availablePrinters().isEmpty() && pr.isValid()
                          : !pr.outputFileName().isEmpty();
  if (!usable) throw Error(err::NoPrinter, QStringLiteral("Nu este disponibila nicio imprimanta."));
  pr.setPageLayout(pageLayout());
  const auto doc = render();
  const int count = doc->pageCount();
  int from = firstPage > 0 ? qMin(firstPage, count) : 1;
  int to = lastPage > 0 ? qMin(lastPage, count) : count;
  if (prompt) {
    pr.setCopyCount(qMax(1, copies));
    pr.setCollateCopies(collated);
    pr.setPrintRange(firstPage > 0 || lastPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    pr.setFromTo(firstPage > 0 || lastPage > 0 ? from : 0, firstPage > 0 || lastPage > 0 ? to : 0);
    QPrintDialog dlg(&pr, parent);
    dlg.setMinMax(1, count);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dlg.exec() != QDialog::Accepted) return;
    if (pr.printRange() == QPrinter::PageRange && pr.fromPage() > 0) {
      from = pr.fromPage();
      to = qMin(pr.toPage() > 0 ? pr.toPage() : count, count);
    } else {
      from = 1;
      to = count;
    }
    copies = pr.copyCount();
    collated = pr.collateCopies();
  }
  printDocument(*doc, pr, copies, collated, from, to);
}

bool Report::printerSetup(QWidget* owner) {
  QPrinter& pr = printer();
  pr.setPageLayout(pageLayout());
  if (pr.outputFormat() == QPrinter::NativeFormat) {
    QPageSetupDialog dlg(&pr, owner);
    if (dlg.exec() != QDialog::Accepted) return false;
  } else {
    // The system's page set-up serves real printers only; for a PDF printer the paper is chosen here.
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("dlgHartie"));
    dlg.setWindowTitle(QStringLiteral("Seteaza Imprimanta"));
    auto* paper = new QComboBox(&dlg);
    paper->setObjectName(QStringLiteral("cmbHartie"));
    for (const auto& [code, id] : paperCodes()) paper->addItem(QPageSize::name(id), code);
    paper->setCurrentIndex(qMax(0, paper->findData(paperSize())));
    auto* turn = new QComboBox(&dlg);
    turn->setObjectName(QStringLiteral("cmbOrientare"));
    turn->addItem(QStringLiteral("Portret"), 1);
    turn->addItem(QStringLiteral("Peisaj"), 2);
    turn->setCurrentIndex(orientation() - 1);
    auto* buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdOK"));
    buttons->addButton(QStringLiteral("Renunta"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdRenunta"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* form = new QFormLayout(&dlg);
    form->addRow(QStringLiteral("Hartie:"), paper);
    form->addRow(QStringLiteral("Orientare:"), turn);
    form->addRow(buttons);
    // Wide enough for its title whole in the title bar, beside the window manager's buttons.
    dlg.setMinimumWidth(dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()) * 2 + 160);
    if (dlg.exec() != QDialog::Accepted) return false;
    pr.setPageLayout(QPageLayout(QPageSize(paperCodes()[paper->currentIndex()].second),
                                 turn->currentData().toInt() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF()));
  }
  pageSize_ = pr.pageLayout().pageSize();
  orientation_ = pr.pageLayout().orientation();
  return true;
}

// ------------------------------------------------------------------ export

namespace {
struct FormatEntry {
  int code;
  const char* caption;
  const char* ending;
};
const FormatEntry kFormats[] = {{format::Pdf, "PDF (*.pdf)", "pdf"},
                                {format::Xlsx, "Excel (*.xlsx)", "xlsx"},
                                {format::Csv, "CSV - valori separate prin virgula (*.csv)", "csv"},
                                {format::Html, "HTML (*.html)", "html"},
                                {format::Text, "Text (*.txt)", "txt"}};
}  // namespace

bool Report::promptExportOptions(QWidget* parent) {
  QDialog dlg(parent);
  dlg.setObjectName(QStringLiteral("dlgExport"));
  dlg.setWindowTitle(QStringLiteral("Export"));
  auto* formatBox = new QComboBox(&dlg);
  formatBox->setObjectName(QStringLiteral("cmbFormat"));
  for (const FormatEntry& f : kFormats) formatBox->addItem(QString::fromLatin1(f.caption), f.code);
  const int current = formatBox->findData(export_.formatCode);
  if (current >= 0) formatBox->setCurrentIndex(current);
  auto* path = new QLineEdit(export_.destination, &dlg);
  path->setObjectName(QStringLiteral("txtDestinatie"));
  auto* browse = new QPushButton(QStringLiteral("..."), &dlg);
  browse->setObjectName(QStringLiteral("cmdAlege"));
  auto* row = new QHBoxLayout;
  row->addWidget(path);
  row->addWidget(browse);
  auto* buttons = new QDialogButtonBox(&dlg);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("cmdOK"));
  buttons->addButton(QStringLiteral("Renunta"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdRenunta"));
  auto* form = new QFormLayout(&dlg);
  form->addRow(QStringLiteral("Format:"), formatBox);
  form->addRow(QStringLiteral("Destinatie:"), row);
  form->addRow(buttons);
  const auto ending = [&] { return QString::fromLatin1(kFormats[formatBox->currentIndex()].ending); };
  // A name with a known ending says the format itself ("x.xlsx" is a workbook whatever the list
  // shows); a name without one gets the ending of the format chosen.
  const auto chosen = [&] {
    QString dest = exportPath(path->text());
    int code = format::forPath(dest);
    if (code == 0) {
      code = formatBox->currentData().toInt();
      dest += QLatin1Char('.') + ending();
    }
    return std::make_pair(code, dest);
  };
  QString confirmed;  // the file the browse dialog already asked about
  QObject::connect(browse, &QPushButton::clicked, &dlg, [&] {
    const QString f = QFileDialog::getSaveFileName(&dlg, QStringLiteral("Destinatie"), path->text(),
                                                   formatBox->currentText());
    if (f.isEmpty()) return;
    path->setText(f);
    confirmed = chosen().second;
  });
  ok->setEnabled(!path->text().trimmed().isEmpty());
  QObject::connect(path, &QLineEdit::textChanged, &dlg, [&](const QString& t) { ok->setEnabled(!t.trimmed().isEmpty()); });
  // A file that exists is replaced only when the user says so; No leaves the dialog open for another name.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
    const QString dest = chosen().second;
    if (dest != confirmed && QFileInfo::exists(dest)) {
      QMessageBox box(QMessageBox::Question, QStringLiteral("Export"),
                      QStringLiteral("Fisierul %1 exista deja. Il inlocuiti?").arg(QDir::toNativeSeparators(dest)),
                      QMessageBox::NoButton, &dlg);
      box.setObjectName(QStringLiteral("dlgInlocuire"));
      QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
      yes->setObjectName(QStringLiteral("cmdDa"));
      QPushButton* no = box.addButton(QStringLiteral("Nu"), QMessageBox::NoRole);
      no->setObjectName(QStringLiteral("cmdNu"));
      box.setDefaultButton(no);
      box.exec();
      if (box.clickedButton() != yes) {
        path->setFocus();
        return;
      }
    }
    dlg.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  if (dlg.exec() != QDialog::Accepted || path->text().trimmed().isEmpty()) {
    export_.formatCode = format::Nothing;
    return false;
  }
  std::tie(export_.formatCode, export_.destination) = chosen();
  return true;
}

bool printersInstalled() { return !QPrinterInfo::availablePrinters().isEmpty(); }

QString exportPath(const QString& name) {
  const QString n = QDir::fromNativeSeparators(name.trimmed());
  if (n.isEmpty() || !QDir::isRelativePath(n)) return QDir::cleanPath(n);
  // A bare name goes to the user's documents, never to whatever folder the program was started in.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir::cleanPath(QDir(folder).absoluteFilePath(n));
}

QString Report::exportReport(bool prompt, QWidget* parent) {
  if (prompt && !promptExportOptions(parent)) return {};
  const int code = export_.formatCode;
  if (code == format::Nothing || code == format::Nothing2) return {};
  if (code < format::Pdf || code > format::Text)
    throw Error(err::FormatNotAvailable, QStringLiteral("Formatul de export %1 nu este disponibil.").arg(code));
  if (export_.destination.trimmed().isEmpty())
    throw Error(err::ExportFailed, QStringLiteral("Nu s-a ales destinatia exportului."));
  const QString path = exportPath(export_.destination);
  exportTo(path, code);
  return path;
}

void Report::exportTo(const QString& path, int formatCode) {
  const int code = formatCode ? formatCode : format::forPath(path);
  if (code < format::Pdf || code > format::Text)
    throw Error(err::FormatNotAvailable, QStringLiteral("Formatul de export nu este disponibil pentru %1.").arg(path));
  const auto doc = render();
  exportDocument(*doc, path, code);
}

}  // namespace report
