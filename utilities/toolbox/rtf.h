#pragma once
// The note pad's file format: a subset of RTF, read and written by our own codec.
//
// Reader: `{\rtf1`, `\ansicpg`, the font table (`\fN`, `\fcharsetN`: 238 is code page 1250, 0 is 1252,
// 204 is 1251, any other the document's `\ansicpg`), the colour table, `\f \fs \b \i \ul \ulnone
// \strike \cf \plain \pard \par \line \tab`, `\'hh` in the current font's code page, `\uN` with `\ucN`,
// `\\ \{ \}`. Groups keep the character state. `{\*...}`, `\info`, `\stylesheet`, `\pict`, `\object`,
// headers and footers are skipped; other control words are ignored. What the note cannot hold
// (pictures, objects, tables, and where text carries them paragraph alignment, highlight, text
// background, superscript and subscript) is named in `Document::dropped`.
//
// Writer: `\ansicpg1250`, a font table of the fonts used (`\fcharset238`), a colour table, one run per
// change of font, size, bold, italic, underline, strikethrough or colour, `\'hh` for what code page 1250
// holds and `\uN?` beyond it, `\par` between paragraphs. What it writes reads back to the same document.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

namespace rtf {

struct Format {
  QString font = QStringLiteral("Arial");
  double size = 10;  // points
  bool bold = false, italic = false, underline = false, strike = false;
  QColor color;      // invalid: the automatic colour
  bool operator==(const Format& o) const {
    return font == o.font && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
           strike == o.strike && color == o.color;
  }
  bool operator!=(const Format& o) const { return !(*this == o); }
};

struct Run {
  QString text;  // a tab is "\t", a line break inside a paragraph U+2028
  Format format;
  bool operator==(const Run& o) const { return text == o.text && format == o.format; }
};

using Paragraph = QVector<Run>;

struct Document {
  QVector<Paragraph> paragraphs{Paragraph{}};
  QStringList dropped;  // what the file held that the note leaves out ("imagini", "tabele", ...)
  bool valid = true;    // false: the bytes are no RTF document (no `{\rtf` at the start)
  QString plainText() const;
};

Document read(const QByteArray& bytes);
QByteArray write(const Document& doc);

// The note's rich text box holds a QTextDocument.
Document fromTextDocument(const QTextDocument& doc);
void toTextDocument(const Document& doc, QTextDocument& out);

}  // namespace rtf
