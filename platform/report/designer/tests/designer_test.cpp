// The report designer through its widgets: the property grid, the design surface with mouse and
// keys, the undo history, and writing the definition back to its JSON.
#include "platform/report/designer/canvas.h"
#include "platform/report/designer/designer.h"
#include "platform/report/designer/model.h"
#include "platform/report/designer/properties.h"
#include "platform/report/designer/writer.h"
#include "platform/report/error.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;
using namespace report::designer;

namespace {

// A small report with one object of every kind, a group level and a subreport.
const char* kFixture = R"({
  "name": "Vanzari pe conturi",
  "page": {"size": "A4", "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "font": {"family": "Arial", "size": 9},
  "groups": ["Cont"],
  "sections": [
    {"kind": "pageHeader", "name": "Antet", "height": 20, "objects": [
      {"type": "text", "name": "Titlu", "text": "Situația vânzărilor pe conturi și gestiuni", "rect": [0, 0, 90, 6]},
      {"type": "special", "name": "Pagina", "text": "Pagina {page} din {pages}", "rect": [130, 0, 60, 5], "align": "right"},
      {"type": "box", "name": "Chenar", "rect": [0, 8, 100, 10]},
      {"type": "picture", "name": "Sigla", "rect": [150, 8, 30, 10]}]},
    {"kind": "groupHeader", "name": "AntetCont", "group": 1, "height": 30, "objects": [
      {"type": "field", "field": "Cont", "rect": [0, 0, 30, 5]},
      {"type": "chart", "name": "Grafic", "group": 1, "field": "Valoare", "rect": [40, 0, 60, 25]}]},
    {"kind": "details", "name": "Detalii", "height": 8, "objects": [
      {"type": "field", "field": "Denumire", "rect": [0, 0, 80, 5]},
      {"type": "field", "field": "Valoare", "format": "#,##0.00", "rect": [80, 0, 30, 5], "align": "right"},
      {"type": "formula", "name": "Curs", "rect": [110, 0, 20, 5]},
      {"type": "line", "name": "Linie", "rect": [0, 6, 190, 0]}]},
    {"kind": "groupFooter", "name": "SubsolCont", "group": 1, "height": 20, "objects": [
      {"type": "summary", "name": "TotalCont", "field": "Valoare", "group": 1, "rect": [80, 0, 30, 5]},
      {"type": "crosstab", "name": "Incrucisat", "rows": "Cont", "columns": "Luna", "field": "Valoare", "rect": [0, 8, 190, 10]}]},
    {"kind": "reportFooter", "name": "Final", "height": 8, "objects": [
      {"type": "subreport", "name": "Linii", "report": "linii", "rect": [0, 0, 100, 5]}]}],
  "subreports": {"linii": {"sections": [{"kind": "details", "objects": [{"type": "field", "field": "Cod", "rect": [0, 0, 20, 5]}]}]}}
})";

// Each call parses the JSON again, so two results share nothing and a test can compare an edited
// definition with a fresh fixture. The text is UTF-8 and holds letters such as ț, which is why the
// tables below go through fromUtf8 as well.
std::shared_ptr<const Definition> fixture() { return Definition::fromJson(kFixture, QStringLiteral("fixture")); }

// The designer on a window large enough to show the whole page at 100%.
struct Window {
  // Declared before the designer so that it is destroyed after it: members go in reverse order,
  // and the folder the designer was given outlasts it.
  QTemporaryDir dir;
  Designer designer;
  // The default argument is a temporary that lives only until the constructor has returned, so
  // Window itself keeps no reference to d.
  explicit Window(const Definition& d = *fixture()) {
    designer.resize(1600, 1500);
    // The path only says where the report would live; no file is created there at this point.
    designer.setDefinition(d, dir.filePath(QStringLiteral("Vanzari.rpt")));
    designer.show();
    // Widgets must be on screen before mouse events and pixel positions mean anything. This is an
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&designer));
  }
  Model& model() { return *designer.model(); }
  Canvas& canvas() { return *designer.canvas(); }
  PropertyGrid& grid() { return *designer.properties(); }
  // Goes through the writer and parses its text again, so the tests compare JSON values and do not
  // depend on spacing or the order of keys.
  QJsonObject written() { return QJsonDocument::fromJson(toJson(designer.definition())).object(); }
  // The grid shows `target`: an object's name, "section:<n>" or "report".
  void show(const QString& target) {
    if (target == "report") {
      designer.action("report")->trigger();
    } else if (target.startsWith("section:")) {
      // The selection is emptied first, so that the section and not an object is what remains to
      // be edited.
      model().select({});
      // mid(8) drops the eight characters of "section:", so "section:2" gives 2, the zero-based
      // index of Detalii in the fixture. Text that is no number would quietly give section 0.
      model().setCurrentSection(target.mid(8).toInt());
    } else {
      model().select({target});
    }
  }
};

// Types a value into the grid's editor of a key, as a user does.
void enter(PropertyGrid& grid, const QString& key, const QString& value) {
  QWidget* w = grid.editor(key);
  // A failed ASSERT here returns from enter() only; the calling test goes on with its own checks.
  ASSERT_TRUE(w) << key.toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setFocus();
    // With everything selected, insert() replaces the old text instead of adding to it. An empty
    // value therefore clears the editor, which the refusal of an empty "field" relies on.
    e->selectAll();
    e->insert(value);  // as typed (the key simulation has no keys for ă, ș, ț)
    // Return finishes the edit; text that is only inserted has not yet been confirmed by the user.
    QTest::keyClick(e, Qt::Key_Return);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // findText gives -1 for a text that is not in the list, and setting index -1 would clear the
    // choice. A value typed for a combo box must therefore match one of its entries exactly,
    // including case.
    ASSERT_GE(c->findText(value), 0) << value.toStdString();
    c->setCurrentIndex(c->findText(value));
  } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
    // A click toggles the box, so it is made only when the state differs from the wanted one.
    // Anything but "true" counts as off.
    if (b->isChecked() != (value == "true")) b->click();
  }
}

// The written object of that name (a field bound to the column of its own name is written without it).
QJsonObject writtenObject(const QJsonObject& root, const QString& name) {
  // Takes the first match in section order and looks only at the report's own sections, not inside
  // "subreports". When nothing matches, the result is an empty object, whose values are undefined
  // and fail the caller's comparison.
  for (const QJsonValue& s : root["sections"].toArray())
    for (const QJsonValue& o : s.toObject()["objects"].toArray()) {
      const QJsonObject obj = o.toObject();
      // The column counts only for objects written without a name. TotalCont, Grafic and
      // Incrucisat also use the column Valoare, but they carry names, so looking for "Valoare"
      // still finds the plain field in Detalii.
      if (obj.value("name").toString() == name || (!obj.contains("name") && obj.value("field").toString() == name)) return obj;
    }
  return {};
}

// Follows a dotted path, where a part that reads as a number is an array index and any other part
// an object key: "page.margins.0" goes to page, then margins, then its first element. A missing
// key, an index out of range or a value of the wrong type ends in undefined rather than a crash.
QJsonValue at(const QJsonValue& v, const QString& path) {
  QJsonValue cur = v;
  for (const QString& part : path.split('.')) {
    bool index = false;
    const int i = part.toInt(&index);
    cur = index ? cur.toArray().at(i) : cur.toObject().value(part);
  }
  return cur;
}

}  // namespace

// Each row is one edit made through the real editor: show the target, type the value, then look in
// the written JSON. The same row also checks that the grid reports no error, that the written text
// reads back without differences and that the report counts as modified.
TEST(DesignerProperties, ValuesTypedInTheGridReachTheWrittenJson) {
  struct Case {
    const char* target;  // an object's name, "section:<n>" or "report"
    // Group levels count from 1 in the grid's keys but from 0 in the JSON path, so
    // "groups[1].sort" is found at "groups.0.sort".
    const char* key;
    const char* typed;
    const char* path;    // in the written object, section or report
    QJsonValue expected;
  };
  // The typed and the written form often differ. A decimal comma is accepted: "12,5" becomes 12.5.
  // Colours are written as &H with blue, green, red, so "#ff0000" gives &H000000FF, and the
  // decimal 12703664 is the same number as &H00C1D7B0. A border of 0,2 is written as true, any
  // other width here as its number. A page width of 100 turns the named A4 into the pair [100,
  // 297], keeping the A4 height.
  const Case cases[] = {
      {"Titlu", "text", "Vânzări și încasări", "text", "Vânzări și încasări"},
      {"Titlu", "rect.x", "12,5", "rect.0", 12.5},
      {"Titlu", "rect.height", "8", "rect.3", 8},
      {"Titlu", "font.size", "14", "font.size", 14},
      {"Titlu", "font.bold", "true", "font.bold", true},
      {"Titlu", "font.family", "Times New Roman", "font.family", "Times New Roman"},
      {"Titlu", "color", "#ff0000", "color", "&H000000FF"},
      {"Titlu", "back", "&H00C1D7B0", "back", "&H00C1D7B0"},
      {"Titlu", "back", "12703664", "back", "&H00C1D7B0"},
      {"Titlu", "back", "yellow", "back", "&H0000FFFF"},
      {"Titlu", "border", "0,2", "border", true},
      {"Titlu", "border", "0,5", "border", 0.5},
      {"Titlu", "align", "center", "align", "center"},
      {"Titlu", "valign", "bottom", "valign", "bottom"},
      {"Titlu", "canGrow", "true", "canGrow", true},
      {"Titlu", "suppress", "true", "suppress", true},
      {"Titlu", "lineSpacing", "1,5", "lineSpacing", 1.5},
      {"Valoare", "format", "0.000", "format", "0.000"},
      {"Valoare", "format", "dd.MM.yyyy", "format", "dd.MM.yyyy"},
      {"Valoare", "table", "2", "table", 2},
      {"Denumire", "position", "3", "position", 3},
      {"Denumire", "field", "Denumire produs", "field", "Denumire produs"},
      {"Curs", "value", "4,9765", "value", 4.9765},
      {"TotalCont", "op", "avg", "op", "avg"},
      {"TotalCont", "group", "0", "group", 0},
      {"TotalCont", "running", "true", "running", true},
      {"Pagina", "text", "Pag. {page}", "text", "Pag. {page}"},
      {"Linie", "width", "0,5", "width", 0.5},
      {"Chenar", "width", "0", "width", 0},
      {"Grafic", "chart", "pie", "chart", "pie"},
      {"Grafic", "title", "Valoarea pe conturi", "title", "Valoarea pe conturi"},
      {"Incrucisat", "cellWidth", "22", "cellWidth", 22},
      {"Incrucisat", "decimals", "0", "decimals", 0},
      {"Incrucisat", "rowTotalBack", "&H0053D7FD", "rowTotalBack", "&H0053D7FD"},
      {"Linii", "links", "Cont=Cont", "links.Cont", "Cont"},
      {"section:2", "height", "12,5", "height", 12.5},
      {"section:2", "back", "#e8e8e8", "back", "&H00E8E8E8"},
      {"section:2", "newPageAfter", "true", "newPageAfter", true},
      {"section:3", "suppressBlank", "true", "suppressBlank", true},
      {"report", "page.orientation", "landscape", "page.orientation", "landscape"},
      {"report", "page.size", "A5", "page.size", "A5"},
      {"report", "page.width", "100", "page.size", QJsonArray{100, 297}},
      {"report", "margins.left", "15", "page.margins.0", 15},
      {"report", "groups[1].sort", "desc", "groups.0.sort", "desc"},
      {"report", "groups[1].column", "Cont sintetic", "groups.0", "Cont sintetic"},
      {"report", "tables", "Antet, Linii", "tables.1", "Linii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 = %3").arg(c.target, c.key, c.typed).toStdString());
    // A new window for every row, so no row sees the edits of an earlier one and rows can be added
    // or reordered freely.
    Window w;
    const QString target = QString::fromUtf8(c.target);
    w.show(target);
    enter(w.grid(), c.key, QString::fromUtf8(c.typed));
    EXPECT_EQ("", w.grid().error().toStdString());
    const QJsonObject root = w.written();
    // The path of a row starts at what was edited: the whole report, one section by its index, or
    // the object found by name. After Denumire is bound to "Denumire produs" its name no longer
    // equals its column, so the name has to be written for this lookup to succeed.
    const QJsonValue holder = target == "report" ? QJsonValue(root)
                              : target.startsWith("section:") ? root["sections"].toArray().at(target.mid(8).toInt())
                                                              : QJsonValue(writtenObject(root, target));
    EXPECT_EQ(c.expected, at(holder, c.path)) << QJsonDocument(holder.toObject()).toJson().toStdString();
    // What was written reads back as the definition the designer holds.
    EXPECT_EQ("", differences(w.designer.definition(), *Definition::fromJson(toJson(w.designer.definition()))).join(", ").toStdString());
    EXPECT_TRUE(w.designer.modified());
  }
}

// A refusal must leave no trace: the message appears, while the definition, the modified flag and
// the editor's value stay as they were.
TEST(DesignerProperties, RefusesWhatTheDefinitionCannotHold) {
  struct Case {
    const char* target;
    const char* key;
    const char* typed;
    const char* why;  // part of the message the grid shows
  };
  // The fixture has a single group level, so 2 is already one too many. In the first row "pagina"
  // clashes with the object Pagina, which differs only in case.
  const Case cases[] = {
      {"Titlu", "name", "pagina", "Exista deja un obiect cu numele"},  // names are unique whatever the case
      {"TotalCont", "group", "2", "Grupul 2 nu exista"},
      {"Grafic", "group", "3", "Grupul 3 nu exista"},
      {"section:1", "group", "2", "Grupul 2 nu exista"},
      {"section:1", "name", "Detalii", "Exista deja o sectiune"},
      {"Titlu", "rect.width", "-3", "nu poate fi negativ"},
      {"section:2", "height", "-1", "nu poate fi negativ"},
      {"Titlu", "rect.x", "doi", "nu este un numar valid"},
      {"Titlu", "color", "albastru-verzui", "nu este o culoare"},
      {"Valoare", "format", "#.##x", "Format necunoscut"},
      {"Denumire", "field", "", "trebuie legat de o coloana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 = %3").arg(c.target, c.key, c.typed).toStdString());
    Window w;
    const QString target = QString::fromUtf8(c.target);
    if (target.startsWith("section:")) w.model().setCurrentSection(target.mid(8).toInt());
    else w.model().select({target});
    // Read before typing, because afterwards the editor alone could not tell whether the old value
    // came back.
    const QString before = w.grid().value(c.key);
    enter(w.grid(), c.key, QString::fromUtf8(c.typed));
    EXPECT_TRUE(w.grid().error().contains(QString::fromUtf8(c.why))) << w.grid().error().toStdString();
    // Compared with a newly parsed fixture, not with a copy from the window, so a change made
    // while merely opening the report would be noticed too.
    EXPECT_EQ("", differences(w.designer.definition(), *fixture()).join(", ").toStdString());
    EXPECT_FALSE(w.designer.modified());
    EXPECT_EQ(before, w.grid().value(c.key));  // the editor shows the value that stays
  }
}

// The grid names every property in Romanian, for an object of each kind, a section and the report
// (the format's key stays the editor's tooltip).
TEST(DesignerProperties, EveryPropertyShowsItsRomanianName) {
  struct Case {
    const char* target;
    QList<std::pair<const char*, const char*>> named;  // key, caption: a few samples
    // A null title skips the check of the heading, as the section row does.
    const char* title;
  };
  const Case cases[] = {
      {"Titlu", {{"rect.width", "Latime (mm)"}, {"font.bold", "Ingrosat"}, {"canGrow", "Creste cu textul"}}, "Obiect Titlu (text)"},
      {"Valoare", {{"format", "Format"}, {"table", "Tabel"}}, "Obiect Valoare (camp)"},
      {"Grafic", {{"chart", "Tip grafic"}, {"op", "Operatie"}}, "Obiect Grafic (grafic)"},
      {"Incrucisat", {{"rowTotalBack", "Fundal total randuri"}, {"decimals", "Zecimale"}}, "Obiect Incrucisat (tabel incrucisat)"},
      {"Linii", {{"links", "Legaturi"}}, "Obiect Linii (subraport)"},
      {"section:2", {{"newPageBefore", "Pagina noua inainte"}, {"kind", "Tip sectiune"}}, nullptr},
      {"report",
       {{"page.orientation", "Orientare"}, {"margins.left", "Margine stanga (mm)"}, {"detailTable", "Tabelul liniilor"},
        {"groups[1].sort", "Grupul 1: Sortare"}, {"groups[1].column", "Grupul 1: Coloana"}},
       "Raport"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Window w;
    w.show(QString::fromUtf8(c.target));
    // "name" is looked up because the object, section and report targets all have it; its parent
    // widget leads to the form that holds the other rows.
    ASSERT_TRUE(w.grid().editor("name"));
    auto* form = qobject_cast<QFormLayout*>(w.grid().editor("name")->parentWidget()->layout());
    ASSERT_TRUE(form);
    if (c.title) {
      // Row 0 is the heading and spans both columns, so it has no label or field of its own.
      auto* head = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::SpanningRole)->widget());
      ASSERT_TRUE(head);
      // The heading is rich text; converting it to plain text leaves only the words to compare.
      EXPECT_EQ(QTextDocumentFragment::fromHtml(head->text()).toPlainText(), QString::fromUtf8(c.title));
    }
    QStringList untranslated;
    // Starts below the heading and relies on each further row being a label with its field; a
    // second spanning row would have no item in the field role.
    for (int row = 1; row < form->rowCount(); ++row) {
      QWidget* editor = form->itemAt(row, QFormLayout::FieldRole)->widget();
      auto* label = qobject_cast<QLabel*>(form->labelForField(editor));
      ASSERT_TRUE(label);
      // A format's key ("rect.x", "newPageBefore") is never what the user reads.
      if (label->text() == editor->objectName()) untranslated << label->text();
      EXPECT_EQ(editor->toolTip(), editor->objectName());
    }
    EXPECT_EQ(untranslated, QStringList{});
    for (const auto& [key, caption] : c.named) {
      QWidget* editor = w.grid().editor(key);
      ASSERT_TRUE(editor) << key;
      auto* label = qobject_cast<QLabel*>(form->labelForField(editor));
      ASSERT_TRUE(label) << key;
      EXPECT_EQ(label->text(), QString::fromUtf8(caption)) << key;
    }
  }
}

// The refusal starts with a click on the canvas, yet its message has to arrive in the property
// grid, and the toolbox button must not stay pressed afterwards.
TEST(DesignerProperties, RefusalsOfTheSurfaceShowInTheGrid) {
  // A chart needs a group level: placed in a report without one, it is refused and said why.
  Definition d;
  SectionDef details;
  details.name = "Detalii";
  // Tall enough for the click at 2 mm below the section's top to fall inside it.
  details.height = 10;
  d.sections << details;
  Window w(d);
  w.designer.action("chart")->trigger();
  QTest::mouseClick(&w.canvas(), Qt::LeftButton, {}, w.canvas().toPixels(0, QPointF(10, 2)).toPoint());
  EXPECT_EQ("Un grafic cere cel putin un nivel de grupare.", w.grid().error().toStdString());
  EXPECT_TRUE(w.designer.definition().sections[0].objects.isEmpty());
  EXPECT_FALSE(w.designer.modified());
  EXPECT_FALSE(w.designer.action("chart")->isChecked());
}

// Every case pairs an action on the widgets with the same change made directly on a copy of the
// definition, so the two results can be compared whole. Anything the action changed besides what
// was intended shows up as a difference.
TEST(DesignerCanvas, MouseAndKeysEditTheDefinitionOneUndoStepEach) {
  struct Case {
    const char* what;
    std::function<void(Window&)> act;
    std::function<void(Definition&)> expected;
    QStringList selected;
  };
  // Finds objects by position, not by name: obj(d, 2, 0) is Denumire, the first object of Detalii.
  // Reordering the fixture changes what the cases expect.
  auto obj = [](Definition& d, int s, int o) -> ObjectDef& { return d.sections[s].objects[o]; };
  auto px = [](Window& w, int section, double x, double y) { return w.canvas().toPixels(section, QPointF(x, y)).toPoint(); };
  // The way is covered in five moves, the last landing on the target: for 50 pixels the pointer
  // stops at 10, 20, 30, 40 and 50. Several moves are needed to show that a drag is still a single
  // undo step.
  auto drag = [](QWidget* on, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(on, Qt::LeftButton, mods, from);
    for (int i = 1; i <= 5; ++i) QTest::mouseMove(on, from + (to - from) * i / 5);
    QTest::mouseRelease(on, Qt::LeftButton, mods, to);
  };
  const QList<Case> cases = {
      {"drag an object 10 mm right and 5 mm down",
       [&](Window& w) { drag(&w.canvas(), px(w, 2, 40, 2), px(w, 2, 50, 7)); },
       [&](Definition& d) { obj(d, 2, 0).rect.translate(10, 5); }, {"Denumire"}},
      {"the bottom right handle widens and heightens",
       [&](Window& w) {
         w.model().select({"Chenar"});
         // Handle 4 is the bottom right corner. Subtracting two converted points turns a distance
         // of 5 by 2 mm into pixels, wherever the section lies on the canvas.
         drag(&w.canvas(), w.canvas().handlePoint("Chenar", 4).toPoint(), w.canvas().handlePoint("Chenar", 4).toPoint() + (px(w, 0, 5, 2) - px(w, 0, 0, 0)));
       },
       [&](Definition& d) { obj(d, 0, 2).rect.adjust(0, 0, 5, 2); }, {"Chenar"}},
      {"the top left handle moves the left and top edges",
       [&](Window& w) {
         w.model().select({"Chenar"});
         drag(&w.canvas(), w.canvas().handlePoint("Chenar", 0).toPoint(), w.canvas().handlePoint("Chenar", 0).toPoint() + (px(w, 0, 4, 3) - px(w, 0, 0, 0)));
       },
       [&](Definition& d) { obj(d, 0, 2).rect.adjust(4, 3, 0, 0); }, {"Chenar"}},
      {"arrow keys move by the grid, Shift by 0,1 mm",
       [&](Window& w) {
         // Two key presses, and so up to two undo steps, which is where the limit of 2 below comes
         // from.
         w.model().select({"Curs"});
         QTest::keyClick(&w.canvas(), Qt::Key_Right);
         QTest::keyClick(&w.canvas(), Qt::Key_Down, Qt::ShiftModifier);
       },
       [&](Definition& d) { obj(d, 2, 2).rect.translate(1, 0.1); }, {"Curs"}},
      {"the section's bottom edge drags its height",
       [&](Window& w) {
         // The middle of the bottom edge, the spot where the height can be grabbed.
         const QPoint edge(int(w.canvas().sectionRect(2).center().x()), int(w.canvas().sectionRect(2).bottom()));
         drag(&w.canvas(), edge, edge + (px(w, 2, 0, 4) - px(w, 2, 0, 0)));
       },
       [&](Definition& d) { d.sections[2].height += 4; }, {}},
      {"the toolbox places a box where the section is clicked",
       [&](Window& w) {
         w.designer.action("box")->trigger();
         QTest::mouseClick(&w.canvas(), Qt::LeftButton, {}, px(w, 4, 120, 2));
       },
       [&](Definition& d) {
         // Built by the same function the canvas offers for new objects and from the definition
         // without the box, so the case checks the place, the section and the free name Box1, not
         // the default look of a box.
         ObjectDef b = Canvas::newObject("box", d, QPointF(120, 2));
         d.sections[4].objects << b;
       },
       {"Box1"}},
      {"Delete removes the selection",
       [&](Window& w) {
         QTest::mouseClick(&w.canvas(), Qt::LeftButton, {}, px(w, 2, 40, 2));
         // Shift adds to the selection: x = 40 hits Denumire (0 to 80 mm) and x = 90 hits Valoare
         // (80 to 110 mm), the first two objects of the section.
         QTest::mouseClick(&w.canvas(), Qt::LeftButton, Qt::ShiftModifier, px(w, 2, 90, 2));
         QTest::keyClick(&w.canvas(), Qt::Key_Delete);
       },
       [&](Definition& d) { d.sections[2].objects.remove(0, 2); }, {}},
      {"copy and paste into the current section, the copy renamed and set off",
       [&](Window& w) {
         // The click selects Titlu in the page header, where the copy is expected as the last
         // object, 2 mm to the right and 2 mm down.
         QTest::mouseClick(&w.canvas(), Qt::LeftButton, {}, px(w, 0, 10, 2));
         QTest::keyClick(&w.canvas(), Qt::Key_C, Qt::ControlModifier);
         QTest::keyClick(&w.canvas(), Qt::Key_V, Qt::ControlModifier);
       },
       [&](Definition& d) {
         ObjectDef copy = obj(d, 0, 0);
         copy.name = "Titlu1";
         copy.rect.translate(2, 2);
         d.sections[0].objects << copy;
       },
       {"Titlu1"}},
      {"a drag into another section moves the object there",
       [&](Window& w) { drag(&w.canvas(), px(w, 2, 115, 2), px(w, 3, 145, 2)); },
       [&](Definition& d) {
         // Curs spans 110 to 130 mm and is grabbed at 115, that is 5 mm from its left edge.
         // Dropped at 145 it starts at 140. It leaves its old section and goes to the end of the
         // new one.
         ObjectDef curs = d.sections[2].objects.takeAt(2);
         curs.rect.moveTopLeft(QPointF(140, 0));  // grabbed 2 mm below its top
         d.sections[3].objects << curs;
       },
       {"Curs"}},
      {"a rubber band selects what it touches, a drag moves them all",
       [&](Window& w) {
         // The band starts at 6.9 mm, below the fields (which end at 5) and the line at 6, so the
         // press hits no object and does not start a move. Ending at x = 100 it touches Denumire,
         // Valoare and the line, but not Curs, which begins at 110.
         QTest::mousePress(&w.canvas(), Qt::LeftButton, {}, px(w, 2, 30, 6.9));
         QTest::mouseMove(&w.canvas(), px(w, 2, 100, 1));
         QTest::mouseRelease(&w.canvas(), Qt::LeftButton, {}, px(w, 2, 100, 1));
         drag(&w.canvas(), px(w, 2, 85, 2), px(w, 2, 85, 4));
       },
       [&](Definition& d) {
         // Index 2 is Curs, which stayed outside the band and must not move.
         for (int o : {0, 1, 3}) obj(d, 2, o).rect.translate(0, 2);
       },
       {"Denumire", "Valoare", "Linie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w;
    // A copy by value: it has to stay as it was while the action, undo and redo change the
    // designer's own definition.
    const Definition original = w.designer.definition();
    c.act(w);
    Definition expected = original;
    c.expected(expected);
    EXPECT_EQ("", differences(expected, w.designer.definition()).join(", ").toStdString());
    QStringList selected = w.model().selection();
    // Both lists are sorted, since the order in which objects were selected does not matter here.
    selected.sort();
    QStringList wanted = c.selected;
    wanted.sort();
    EXPECT_EQ(wanted, selected);
    EXPECT_TRUE(w.designer.modified());
    // Undo back to the start, redo to the edit.
    const int steps = w.model().undoStack()->count();
    EXPECT_LE(steps, 2);  // one step a drag or a key, however many mouse moves
    while (w.model().undoStack()->canUndo()) w.designer.action("undo")->trigger();
    EXPECT_EQ("", differences(original, w.designer.definition()).join(", ").toStdString());
    // Undoing everything must also clear the modified flag, not just restore the content.
    EXPECT_FALSE(w.designer.modified());
    while (w.model().undoStack()->canRedo()) w.designer.action("redo")->trigger();
    EXPECT_EQ("", differences(expected, w.designer.definition()).join(", ").toStdString());
  }
}

// One window goes through all the steps, so each step builds on the sections and levels the one
// before it left; the indexes below hold only in this order.
TEST(DesignerSections, SectionsAndGroupLevelsAreAddedRemovedAndReordered) {
  Window w;
  const Definition original = w.designer.definition();
  // A details section after the page header.
  w.model().setCurrentSection(0);
  w.designer.sectionKind()->setCurrentText("details");
  w.designer.action("addSection")->trigger();
  // An ASSERT, because the next lines index into the list.
  ASSERT_EQ(6, w.designer.definition().sections.size());
  EXPECT_EQ(SectionKind::Details, w.designer.definition().sections[1].kind);
  EXPECT_EQ("Section1", w.designer.definition().sections[1].name);
  // Moved below the group header, then removed.
  w.designer.action("sectionDown")->trigger();
  EXPECT_EQ("Section1", w.designer.definition().sections[2].name);
  w.designer.action("removeSection")->trigger();
  // Adding, moving and removing the section must cancel out completely. The moves work without
  // choosing the section again, so a new or moved section has to remain the current one.
  EXPECT_EQ("", differences(original, w.designer.definition()).join(", ").toStdString());

  // A second group level: its header above the details, its footer below them.
  w.designer.action("addGroup")->trigger();
  const Definition& d = w.designer.definition();
  ASSERT_EQ(2, d.groups.size());
  QStringList order;
  // The level is appended to the name, so "Section12" reads as Section1 at level 2, not as a
  // twelfth section, and "Antet0" belongs to no group.
  for (const SectionDef& s : d.sections) order << s.name + QString::number(s.group);
  EXPECT_EQ(QStringList({"Antet0", "AntetCont1", "Section12", "Detalii0", "Section22", "SubsolCont1", "Final0"}), order);
  // Made the outer level: the headers and footers change places with their levels.
  w.model().setCurrentSection(2);
  w.designer.action("groupUp")->trigger();
  EXPECT_EQ("Grup2", w.designer.definition().groups[0].column);
  EXPECT_EQ("Cont", w.designer.definition().groups[1].column);
  order.clear();
  for (const SectionDef& s : w.designer.definition().sections) order << s.name + QString::number(s.group);
  // The nesting stays symmetrical: the header of the outer level comes first and its footer last,
  // so Section1 moves above AntetCont and Section2 below SubsolCont.
  EXPECT_EQ(QStringList({"Antet0", "Section11", "AntetCont2", "Detalii0", "SubsolCont2", "Section21", "Final0"}), order);
  // Totals and charts refer to a level by its number. When Cont goes from level 1 to level 2 these
  // numbers must follow, or they would silently group by Grup2.
  EXPECT_EQ(2, w.model().object("TotalCont")->scope);  // the total still covers the account
  EXPECT_EQ(2, w.model().object("Grafic")->chart.group);
  // Removing the outer level: the account's level is the first again, its total and chart with it.
  w.model().setCurrentSection(1);
  w.designer.action("removeGroup")->trigger();
  ASSERT_EQ(1, w.designer.definition().groups.size());
  EXPECT_EQ("Cont", w.designer.definition().groups[0].column);
  EXPECT_EQ(1, w.model().object("TotalCont")->scope);
  EXPECT_EQ(1, w.model().object("Grafic")->chart.group);
  // An empty text means the check has no complaint about the definition as a whole.
  EXPECT_EQ("", Model::check(w.designer.definition()).toStdString());
}

TEST(DesignerWriter, WritesOnlyTheFormatsKeysAndSavesThroughARename) {
  QTemporaryDir dir;
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::red);
  // The picture must be on disk before the definition is parsed, since "file" names it relative to
  // the template's folder.
  ASSERT_TRUE(logo.save(dir.filePath("sigla.png")));
  const QByteArray json = R"({"page": {"size": [210, 99]}, "sections": [
      {"kind": "reportHeader", "objects": [{"type": "picture", "name": "Sigla", "file": "sigla.png", "rect": [0, 0, 20, 10]}]}],
    "table": {"columns": [{"field": "Cont", "title": "Cont", "width": 30}, {"field": "Sold", "width": 25, "format": "#,##0.00", "total": "sum"}],
              "totals": ["report"]}})";
  const QString path = dir.filePath("Sold.rpt");
  // The path supplies that folder; the template itself does not exist yet.
  const auto d = Definition::fromJson(json, path);
  const QByteArray written = toJson(*d);
  const QJsonObject root = QJsonDocument::fromJson(written).object();
  // The picture by its file name, the table as the sections it made.
  EXPECT_EQ("sigla.png", writtenObject(root, "Sigla")["file"].toString());
  EXPECT_FALSE(written.contains("base64"));
  // The table is shorthand that parsing turns into ordinary sections. TotalSold, checked next, is
  // the object made from the "sum" total of the column Sold.
  EXPECT_FALSE(root.contains("table"));
  EXPECT_EQ("TotalSold", writtenObject(root, "TotalSold")["name"].toString());
  EXPECT_EQ(QJsonArray({210, 99}), root["page"].toObject()["size"].toArray());

  // Over an existing file: the new text, no temporary file left; read back, the same definition.
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("{}");
  // Closed before saving, because Windows does not let a file be replaced while it is open.
  old.close();
  save(*d, path);
  // Names are sorted with case, so the capital S of "Sold.rpt" puts it before "sigla.png". A
  // leftover temporary file would appear as a third entry.
  EXPECT_EQ(QStringList({"Sold.rpt", "sigla.png"}), QDir(dir.path()).entryList(QDir::Files, QDir::Name));
  const auto back = Definition::load(path);
  EXPECT_EQ("", differences(*d, *back).join(", ").toStdString());
  // Only the file name was written, so a picture that is present here was read again from the
  // folder.
  EXPECT_FALSE(back->sections[0].objects[0].picture.isNull());

  // A folder that is not there: error 75, nothing written.
  try {
    save(*d, dir.filePath("lipsa/Sold.rpt"));
    // Reached only when save() returns normally; without it a save that did not throw would pass
    // unnoticed.
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(err::FileAccess, e.Number);
  }
}
