// Reading report definitions: what is refused and why, and what the tabular shorthand writes.
#include "reporttest.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace report;
using reporttest::errorNumber;

TEST(Definition, RefusesTextsThatAreNotValidDefinitionsNamingThePlace) {
  struct Case {
    const char* json;
    const char* expected;  // part of the description
  };
  const Case cases[] = {
      {"{\"sections\": [", "pozitia"},
      {"[1, 2]", "nu este un obiect JSON"},
      {R"({"titlu": "x"})", "cheie necunoscuta \"titlu\""},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "camp", "rect": [0,0,1,1]}]}]})",
       "sections[0].objects[0]: tip de obiect necunoscut \"camp\""},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x"}]}]})", "lipseste \"rect\""},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "field", "field": "A", "rect": [0,0,1]}]}]})",
       "\"rect\" trebuie"},
      {R"({"sections": [{"kind": "groupFooter", "group": 2}]})", "grupul 2, care nu exista"},
      {R"({"sections": [{"kind": "details", "objects": [
          {"type": "text", "name": "T", "rect": [0,0,1,1]}, {"type": "field", "name": "t", "rect": [0,0,1,1]}]}]})",
       "obiectul \"t\" apare de doua ori"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "summary", "field": "A", "op": "median", "rect": [0,0,1,1]}]}]})",
       "operatie necunoscuta \"median\""},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "color": "galbui", "rect": [0,0,1,1]}]}]})",
       "culoare invalida"},
      {R"({"page": {"size": "B7"}})", "format de pagina necunoscut"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "subreport", "report": "Lipsa", "rect": [0,0,1,1]}]}]})",
       "subraportul \"lipsa\" nu este definit"},
      // A template of the wrong shape is no empty report: the part that is wrong is named.
      {"{}", "lipseste \"sections\""},
      {R"({"name": "Factura", "page": {"size": "A4"}})", "lipseste \"sections\""},
      {R"({"page": "A4", "sections": 5})", "\"page\" trebuie sa fie un obiect"},
      {R"({"sections": 5})", "\"sections\" trebuie sa fie o lista"},
      {R"({"sections": {"a": 1}})", "\"sections\" trebuie sa fie o lista"},
      {R"({"sections": [5]})", "sections[0]: \"sections[0]\" trebuie sa fie un obiect"},
      {R"({"sections": [{"kind": "details", "objects": {"a": 1}}]})", "sections[0]: \"objects\" trebuie sa fie o lista"},
      {R"({"sections": [{"kind": "details", "objects": ["Text1"]}]})", "\"objects[0]\" trebuie sa fie un obiect"},
      {R"({"groups": "Client", "sections": []})", "\"groups\" trebuie sa fie o lista"},
      {R"({"groups": [7], "sections": []})", "groups[0]: \"groups[0]\" trebuie sa fie un obiect"},
      {R"({"table": [], "sections": []})", "\"table\" trebuie sa fie un obiect"},
      {R"({"sections": [], "subreports": {"Linii": []}})", "\"Linii\" trebuie sa fie un obiect"},
  };
  for (const Case& c : cases) {
    QString description;
    EXPECT_EQ(err::InvalidDefinition, errorNumber([&] { Definition::fromJson(c.json, "test.rpt"); }, &description))
        << c.json;
    EXPECT_TRUE(description.contains(QString::fromUtf8(c.expected))) << description.toStdString();
    EXPECT_TRUE(description.contains("test.rpt")) << description.toStdString();
  }
}

TEST(Definition, NumbersOutOfTheirRangeAndSizesLargerThanThePageAreRefused) {
  struct Case {
    const char* json;
    const char* expected;  // the place and the reason
  };
  // Each of these once aborted the process, overflowed a conversion or padded an export with
  // billions of blanks.
  const Case cases[] = {
      {R"({"detailTable": 2147483647})", "\"detailTable\" trebuie sa fie intre 1 si"},
      {R"({"detailTable": 0})", "\"detailTable\" trebuie sa fie intre 1 si"},
      {R"({"detailTable": 1.5})", "\"detailTable\" trebuie sa fie un numar intreg"},
      {R"({"page": {"margins": 2147483648}})", "page: \"margins\" trebuie sa fie intre 0 si"},
      {R"({"page": {"margins": [120, 10, 100, 10]}})", "page: marginile nu lasa loc pe pagina"},
      {R"({"page": {"size": [1e300, 100]}})", "page: \"size\" trebuie sa fie intre"},
      {R"({"groups": [{"position": -3}]})", "groups[0]: \"position\" trebuie sa fie intre 1 si"},
      {R"({"font": {"size": 1e9}})", "\"size\" trebuie sa fie intre 1 si 400"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "lineSpacing": 0.2, "rect": [0,0,20,5]}]}]})",
       "\"lineSpacing\" trebuie sa fie intre 0,5 si 10"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "field", "field": "Pret", "decimals": 1e300, "rect": [0,0,20,5]}]}]})",
       "sections[0].objects[0]: \"decimals\" trebuie sa fie intre 0 si"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "color": -1, "rect": [0,0,20,5]}]}]})",
       "sections[0].objects[0]: \"color\" trebuie sa fie intre 0 si 4294967295"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "rect": [0,0,2147483648,5]}]}]})",
       "sections[0].objects[0]: \"rect.latime\" trebuie sa fie intre 0 si"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "text", "text": "x", "rect": [0,250,20,60]}]}]})",
       "sections[0].objects[0]: obiectul iese din pagina"},
      {R"({"sections": [{"kind": "details", "height": 400}]})", "sections[0]: sectiunea este mai inalta decat pagina"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "field", "field": "Pret", "format": "0.0000000000000000000000", "rect": [0,0,20,5]}]}]})",
       "sections[0].objects[0]: \"format\" are mai mult de 15 zecimale"},
      {R"({"sections": [{"kind": "details", "objects": [{"type": "picture", "file": "/dev/zero", "rect": [0,0,20,5]}]}]})",
       "imaginea \"/dev/zero\" nu poate fi citita"},
      {R"({"table": {"columns": [{"field": "Pret", "width": -20}]}})", "table.columns[0]: \"width\" trebuie sa fie intre 0 si"},
      {R"({"table": {"totals": [1e12], "columns": [{"field": "Pret", "total": "sum"}]}})", "table: \"totals\" trebuie sa fie intre 1 si"},
  };
  for (const Case& c : cases) {
    QString description;
    EXPECT_EQ(err::InvalidDefinition, errorNumber([&] { Definition::fromJson(c.json, "test.rpt"); }, &description))
        << c.json;
    EXPECT_TRUE(description.contains(QString::fromUtf8(c.expected))) << description.toStdString();
  }

  // What real layouts use stays valid: frames drawn just outside the margins, a line that rises, a
  // landscape page with an object as wide as the paper, the most decimals a price has.
  const char* valid[] = {
      R"({"sections": [{"kind": "pageHeader", "objects": [{"type": "box", "rect": [-1.5, -1.5, 193, 34]}]}]})",
      R"({"sections": [{"kind": "details", "objects": [{"type": "line", "rect": [0, 10, 50, -10]}]}]})",
      R"({"page": {"size": "A4", "orientation": "landscape", "margins": 0}, "sections": [
          {"kind": "details", "height": 200, "objects": [{"type": "text", "text": "x", "rect": [0, 0, 297, 5]}]}]})",
      R"({"sections": [{"kind": "details", "objects": [{"type": "field", "field": "Pret", "decimals": 4, "rect": [0,0,20,5]}]}]})",
  };
  for (const char* json : valid) EXPECT_EQ(0, errorNumber([&] { Definition::fromJson(json, "test.rpt"); })) << json;
}

TEST(Definition, MissingFileIsFileNotFoundAndRelativePicturesStartAtTheFile) {
  EXPECT_EQ(err::FileNotFound, errorNumber([] { Definition::load("/nu/exista/FacturaA4.rpt"); }));

  QTemporaryDir dir;
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(dir.filePath("sigla.png")));
  QFile f(dir.filePath("Aviz.rpt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"sections": [{"kind": "reportHeader", "objects": [{"type": "picture", "name": "Sigla", "file": "sigla.png", "rect": [0,0,20,10]}]}]})");
  f.close();
  const auto def = Definition::load(f.fileName());
  EXPECT_EQ(QSize(20, 10), def->sections[0].objects[0].picture.size());
}

TEST(Definition, SectionsAreNumberedInOrderUnlessNamedAndObjectsGetNamesOfTheirKind) {
  const auto def = Definition::fromJson(R"({
    "groups": ["Clasa"],
    "sections": [
      {"kind": "pageHeader", "objects": [{"type": "text", "text": "Titlu", "rect": [0,0,50,5]},
                                         {"type": "line", "rect": [0,6,190,0]}]},
      {"kind": "groupHeader", "name": "Antet", "objects": [{"type": "field", "field": "Clasa", "rect": [0,0,20,5]}]},
      {"kind": "details", "objects": [{"type": "text", "text": "x", "rect": [0,0,10,4]}]}
    ]})");
  ASSERT_EQ(3, def->sections.size());
  EXPECT_EQ("Section1", def->sections[0].name);
  EXPECT_EQ("Antet", def->sections[1].name);
  EXPECT_EQ("Section3", def->sections[2].name);
  EXPECT_DOUBLE_EQ(6.0, def->sections[0].height);  // the lowest object when no height is given
  EXPECT_EQ("Text1", def->sections[0].objects[0].name);
  EXPECT_EQ("Line1", def->sections[0].objects[1].name);
  EXPECT_EQ("Clasa", def->sections[1].objects[0].name);  // a field is named after its column
  EXPECT_EQ("Text2", def->sections[2].objects[0].name);
}

TEST(Definition, TableShorthandWritesHeadingsFieldsAndTotalsSideBySide) {
  const auto def = Definition::fromJson(R"({
    "groups": ["Criteriu"],
    "sections": [{"kind": "pageHeader", "height": 10,
                  "objects": [{"type": "text", "name": "Text1", "text": "Vanzari", "rect": [0,0,100,8]}]}],
    "table": {"x": 5, "rowHeight": 5, "totals": ["report", 1], "totalLabel": "Total {}",
              "columns": [
                {"field": "Criteriu", "title": "Criteriu", "titleName": "Text2", "width": 60},
                {"field": "Valoarea", "title": "Valoare", "titleName": "Text4", "width": 30, "format": "#,##0.00", "total": "sum"}
              ]}
  })");
  const SectionDef* header = nullptr;
  const SectionDef* details = nullptr;
  const SectionDef* reportFooter = nullptr;
  const SectionDef* groupFooter = nullptr;
  for (const SectionDef& s : def->sections) {
    if (s.kind == SectionKind::PageHeader) header = &s;
    if (s.kind == SectionKind::Details) details = &s;
    if (s.kind == SectionKind::ReportFooter) reportFooter = &s;
    if (s.kind == SectionKind::GroupFooter) groupFooter = &s;
  }
  ASSERT_TRUE(header && details && reportFooter && groupFooter);
  // Headings go under what the page header already holds.
  ASSERT_EQ(3, header->objects.size());
  EXPECT_EQ("Text2", header->objects[1].name);
  EXPECT_EQ(QRectF(5, 10, 60, 6), header->objects[1].rect);
  EXPECT_EQ(QRectF(65, 10, 30, 6), header->objects[2].rect);
  EXPECT_TRUE(header->objects[2].font.bold());
  EXPECT_TRUE(header->objects[2].align & Qt::AlignRight);
  // Fields named after their columns, numbers with their format.
  ASSERT_EQ(2, details->objects.size());
  EXPECT_EQ("Valoarea", details->objects[1].name);
  EXPECT_EQ(2, details->objects[1].decimals);
  EXPECT_TRUE(details->objects[1].thousands);
  // Totals under their columns; the label in the first column takes the group's value.
  ASSERT_EQ(2, reportFooter->objects.size());
  EXPECT_EQ("TotalValoarea", reportFooter->objects[1].name);
  EXPECT_EQ(FieldSource::Summary, reportFooter->objects[1].source);
  EXPECT_EQ(0, reportFooter->objects[1].scope);
  EXPECT_EQ(ObjectKind::Text, reportFooter->objects[0].kind);
  ASSERT_EQ(2, groupFooter->objects.size());
  EXPECT_EQ("TotalValoarea_1", groupFooter->objects[1].name);
  EXPECT_EQ(1, groupFooter->objects[1].scope);
  EXPECT_EQ(ObjectKind::Field, groupFooter->objects[0].kind);
  EXPECT_EQ("Criteriu", groupFooter->objects[0].column);
}

TEST(Definition, ColoursAcceptTheWindowsNumbersAndNames) {
  const auto def = Definition::fromJson(R"({"sections": [{"kind": "details", "objects": [
      {"type": "box", "name": "Galben", "back": "&H00BFFFFF", "rect": [0,0,1,1]},
      {"type": "box", "name": "Verde", "back": 12703664, "rect": [0,0,1,1]},
      {"type": "text", "name": "T", "color": "#ff0000", "rect": [0,0,1,1]}]}]})");
  EXPECT_EQ(QColor(255, 255, 191), def->sections[0].objects[0].back);
  EXPECT_EQ(QColor(176, 215, 193), def->sections[0].objects[1].back);
  EXPECT_EQ(QColor(Qt::red), def->sections[0].objects[2].color);
  EXPECT_EQ(0xBFFFFF, toVbColor(QColor(255, 255, 191)));
}
