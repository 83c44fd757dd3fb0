// The note pad's RTF codec: what snippets read to, what written notes read back to, and the
// Romanian letters in both their comma and cedilla forms.
#include "utilities/toolbox/rtf.h"

#include <QTextDocument>
#include <gtest/gtest.h>

#include <ostream>

namespace rtf {
inline void PrintTo(const Run& r, std::ostream* os) {
  *os << '"' << r.text.toStdString() << "\" " << r.format.font.toStdString() << ' ' << r.format.size
      << (r.format.bold ? " b" : "") << (r.format.italic ? " i" : "") << (r.format.underline ? " u" : "")
      << (r.format.strike ? " s" : "") << ' ' << r.format.color.name().toStdString();
}
}  // namespace rtf

using namespace rtf;

namespace {

const char* const kHeader =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset0 Times New Roman;}"
    "{\\f2\\fcharset204 Courier;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

Document snippet(const QString& body) { return read(QByteArray(kHeader) + body.toUtf8() + "}"); }

Format fmt(const QString& font = "Arial", double size = 12, const QString& flags = {}, QColor color = {}) {
  Format f;
  f.font = font;
  f.size = size;
  f.bold = flags.contains('b');
  f.italic = flags.contains('i');
  f.underline = flags.contains('u');
  f.strike = flags.contains('s');
  f.color = color;
  return f;
}

}  // namespace

TEST(Rtf, Snippets) {
  struct Case {
    const char* body;
    rtf::Paragraph runs;  // the first paragraph
  } cases[] = {
      {"Factura", {{"Factura", fmt()}}},
      {"\\fs20 Zece \\b bold\\b0  x", {{"Zece ", fmt("Arial", 10)}, {"bold", fmt("Arial", 10, "b")}, {" x", fmt("Arial", 10)}}},
      {"{\\i\\ul sub}liniat", {{"sub", fmt("Arial", 12, "iu")}, {"liniat", fmt()}}},  // a group keeps its state
      {"\\ul a\\ulnone b\\strike c", {{"a", fmt("Arial", 12, "u")}, {"b", fmt()}, {"c", fmt("Arial", 12, "s")}}},
      {"\\cf1 rosu\\cf2 albastru\\cf0 auto", {{"rosu", fmt("Arial", 12, {}, QColor(255, 0, 0))},
                                            {"albastru", fmt("Arial", 12, {}, QColor(0, 0, 255))},
                                            {"auto", fmt()}}},
      {"\\b\\f1 x\\plain y", {{"x", fmt("Times New Roman", 12, "b")}, {"y", fmt()}}},
      {"a\\tab b\\line c", {{"a\tb\u2028c", fmt()}}},
      {"\\\\ \\{ \\}", {{"\\ { }", fmt()}}},
      {"\\'ba\\'fe \\'e2\\'ee\\'e3", {{"\u015F\u0163 \u00E2\u00EE\u0103", fmt()}}},     // cp1250: ş ţ â î ă
      {"\\f1 \\'e3", {{"\u00E3", fmt("Times New Roman")}}},                              // cp1252: ã
      {"\\f2 \\'e0", {{"\u0430", fmt("Courier")}}},                                      // cp1251: а
      {"\\u537?\\u539?", {{"\u0219\u021B", fmt()}}},                                     // ș ț with their fallback
      {"\\uc2\\u537\\'3f\\'3fx", {{"\u0219x", fmt()}}},                                  // two fallback characters
      {"{\\*\\generator Ceva;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}text", {{"text", fmt()}}},
      {"{\\header antet}{\\footer subsol}corp", {{"corp", fmt()}}},
      {"\\unknownword12 ok", {{"ok", fmt()}}},
  };
  for (const Case& c : cases) {
    const Document d = snippet(QString::fromUtf8(c.body));
    ASSERT_TRUE(d.valid) << c.body;
    EXPECT_EQ(d.paragraphs.value(0), c.runs) << c.body;
    EXPECT_TRUE(d.dropped.isEmpty()) << c.body;
  }
}

// What a file loses is named only where its text carries it: a style sheet's alignment, an alignment
// reset before any text, a highlight switched off are not; every lost formatting is named.
TEST(Rtf, DroppedFormattingIsNamedOnlyWhereTextCarriesIt) {
  const QString aliniere = "alinierea paragrafelor", evidentiere = "evidentierea textului",
                fundal = "culoarea de fundal a textului", indici = "indicii superiori si inferiori";
  struct Caz {
    const char* body;
    QStringList dropped;
  } cazuri[] = {
      {"{\\stylesheet{\\s1\\qc Titlu;}{\\s2\\highlight3\\super Nota;}}\\pard Text simplu\\par", {}},
      {"{\\*\\listtable{\\list\\qr}}\\pard Text", {}},
      {"\\pard\\qc\\pard Text\\par", {}},
      {"\\pard\\qc\\par\\pard Text", {}},
      {"\\pard\\qc Titlu centrat\\par", {aliniere}},
      {"\\pard\\qj{\\b Text} aliniat", {aliniere}},
      {"Un {\\highlight3 cuvânt} marcat", {evidentiere}},
      {"\\highlight3\\highlight0 nimic marcat", {}},
      {"Un {\\cb2 fundal}", {fundal}},
      {"m{\\super 2} si H{\\sub 2}O", {indici}},
      {"x{\\up6 2}", {indici}},
      {"{\\super\\plain fara}", {}},
      {"\\qc{\\highlight3\\cb2\\super Totul}", {aliniere, evidentiere, fundal, indici}},
      {"{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 0100}}Text", {"imagini"}},
  };
  for (const Caz& c : cazuri) {
    const Document d = snippet(c.body);
    EXPECT_EQ(d.dropped, c.dropped) << c.body;
  }
}

TEST(Rtf, ParagraphsAndWhatTheNoteLeavesOut) {
  const Document d = snippet("\\pard Unu\\par\\pard\\qc Doi{\\pict\\pngblip 89504e47}\\par\\trowd\\intbl A\\cell B\\cell\\row");
  ASSERT_EQ(d.paragraphs.size(), 3);
  EXPECT_EQ(d.plainText(), "Unu\nDoi\nA\tB\t");
  EXPECT_EQ(d.dropped, (QStringList{"alinierea paragrafelor", "imagini", "tabele"}));
  EXPECT_FALSE(read("Nu este RTF").valid);
  EXPECT_FALSE(read("").valid);
}

TEST(Rtf, WrittenNotesReadBack) {
  Document d;
  d.paragraphs = {
      {{"Societatea Comercială Țărănească ", fmt("Arial", 10)},                       // comma forms
       {"Şcoala Ţepeş", fmt("Arial", 10, "b", QColor(128, 0, 0))},                     // cedilla forms
       {" ăâîșț ĂÂÎȘȚ", fmt("Times New Roman", 14.5, "iu")}},
      {},                                                                              // an empty paragraph
      {{"Total: 1.234,56 lei {brut} \\ net\tTVA 19%\u2028linia 2", fmt("Courier New", 9, "s")},
       {"€ „citat” – ok", fmt("Arial", 12, {}, QColor(0, 128, 0))}},
  };
  const QByteArray bytes = write(d);
  EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
  EXPECT_TRUE(bytes.contains("\\fcharset238 Times New Roman;"));
  EXPECT_TRUE(bytes.contains("\\'aa"));      // Ş in code page 1250
  EXPECT_TRUE(bytes.contains("\\u538?"));    // Ț is beyond it
  for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);  // plain 7-bit text
  const Document back = read(bytes);
  EXPECT_EQ(back.paragraphs, d.paragraphs);
  EXPECT_TRUE(back.dropped.isEmpty());
  EXPECT_EQ(write(back), bytes);
}

TEST(Rtf, ThroughTheRichTextBox) {
  Document d;
  d.paragraphs = {{{"Notă: ", fmt("Arial", 11, "b")}, {"plata în ", fmt("Arial", 11)},
                   {"30 de zile", fmt("Arial", 11, "u", QColor(255, 0, 0))}},
                  {{"Șef contabil", fmt("Arial", 11, "i")}}};
  QTextDocument box;
  toTextDocument(d, box);
  EXPECT_EQ(box.toPlainText(), "Notă: plata în 30 de zile\nȘef contabil");
  EXPECT_EQ(fromTextDocument(box).paragraphs, d.paragraphs);
}
