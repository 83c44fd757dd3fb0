/*
 * Converts notes between RTF bytes, the Document structure and Qt's QTextDocument. Reader goes
 * through the bytes once: run() splits them into braces, control words and text, word() changes
 * the current State or the tables, and character() sends decoded text where State::dest points.
 * Braces save and restore State, while the tables, the position and the pending fallback count
 * belong to the whole parse. Fonts, colours and code pages are resolved as each character arrives,
 * so the tables must come before the text that uses them. write() emits forms that Reader
 * understands and shares the code page 1250 table with it.
 */
#include "utilities/toolbox/rtf.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cctype>

namespace rtf {

namespace {

// The upper halves (0x80 to 0xFF) of the Windows code pages the notes use.
const char16_t kCp1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
const char16_t kCp1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
const char16_t kCp1252[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Any page other than 1250 and 1251 is read as 1252, so the result is never null.
const char16_t* tableOf(int codePage) {
  switch (codePage) {
    case 1250: return kCp1250;
    case 1251: return kCp1251;
    default: return kCp1252;
  }
}

// The pages differ in the upper half alone: byte 0xC0 becomes U+0154 in 1250, U+0410 in 1251 and
// U+00C0 in 1252. Lower bytes are ASCII and bypass the tables, whose index 0 stands for byte 0x80.
QChar decodeByte(unsigned char b, int codePage) {
  if (b < 0x80) return QChar(b);
  return QChar(tableOf(codePage)[b - 0x80]);
}

int codePageOfCharset(int charset, int documentCodePage) {
  switch (charset) {
    case 238: return 1250;
    case 0: return 1252;
    case 204: return 1251;
    default: return documentCodePage;
  }
}

struct FontEntry {
  QString name;
  // -1 means no `\fcharset` was given, and codePage() then falls back to the document's page.
  int charset = -1;
};

enum class Dest { Text, FontTable, ColorTable, Skip };

// The part of the parse that is scoped to a group: `{` pushes a copy and `}` brings the old one
// back, so a change made inside braces ends with them. A field added here gets that scoping
// without further code.
struct State {
  // -1 selects the `\deff` font, looked up at use, so a `\deff` read later still applies.
  int font = -1;
  // The RTF default of 24 half-points, not the 10 of a default Format; `\plain` must return to the
  // same value.
  double size = 12;
  bool bold = false, italic = false, underline = false, strike = false;
  int color = 0;
  // Character formats the note cannot hold: named in Document::dropped once text carries them.
  bool highlight = false, background = false, supersub = false;
  bool aligned = false;  // the paragraph is centred, right-aligned or justified (until \pard or \ql)
  int uc = 1;
  Dest dest = Dest::Text;
  bool ignored = false;  // inside a destination the note leaves out whole (style sheet, document info...)
};

class Reader {
public:
  // Keeps a reference and no copy, so the bytes must outlive the reader.
  explicit Reader(const QByteArray& b) : in_(b) {}

  Document run() {
    // put() and `\par` rely on there being at least one paragraph, and input that is not RTF
    // returns this single empty one.
    doc_.paragraphs = {Paragraph{}};
    if (!in_.trimmed().startsWith("{\\rtf")) {
      doc_.valid = false;
      return doc_;
    }
    const int n = int(in_.size());
    while (i_ < n) {
      const char c = in_[i_++];
      if (c == '{') {
        stack_.push_back(st_);
        skipChars_ = 0;
      } else if (c == '}') {
        closeGroup();
        skipChars_ = 0;
      } else if (c == '\\') {
        control();
      } else if (c == '\r' || c == '\n') {
        // Raw line ends are only layout in RTF; paragraphs come from `\par`.
        continue;
      } else {
        character(decodeByte(static_cast<unsigned char>(c), codePage()));
      }
    }
    if (fontName_.size()) finishFont();
    return doc_;
  }

private:
  int codePage() const {
    const int f = st_.font >= 0 ? st_.font : deff_;
    // constFind avoids adding an entry for a font number the table never defined.
    if (auto it = fonts_.constFind(f); it != fonts_.constEnd() && it->charset >= 0)
      return codePageOfCharset(it->charset, ansicpg_);
    return ansicpg_;
  }

  void closeGroup() {
    // Stores a name that ended without its semicolon, and must run before the State is restored,
    // while dest still says FontTable.
    if (st_.dest == Dest::FontTable && fontName_.size()) finishFont();
    // A surplus `}` is ignored and the current State stays.
    if (stack_.isEmpty()) return;
    st_ = stack_.takeLast();
  }

  void drop(const QString& what) {
    if (!doc_.dropped.contains(what)) doc_.dropped << what;
  }

  // Stores the collected name under the font number last given by `\f`: "Arial;" becomes "Arial".
  // Clearing the buffer keeps closeGroup() from storing the same name twice.
  void finishFont() {
    QString name = fontName_.trimmed();
    if (name.endsWith(QLatin1Char(';'))) name.chop(1);
    fonts_[defining_].name = name.trimmed();
    fontName_.clear();
  }

  // Resolves the font and colour numbers of the State into the values a Run holds. An unknown or
  // unnamed font becomes Arial.
  Format format() const {
    Format f;
    const int font = st_.font >= 0 ? st_.font : deff_;
    f.font = fonts_.value(font).name;
    if (f.font.isEmpty()) f.font = QStringLiteral("Arial");
    f.size = st_.size;
    f.bold = st_.bold;
    f.italic = st_.italic;
    f.underline = st_.underline;
    f.strike = st_.strike;
    // Index 0 and numbers beyond the table leave the colour invalid, which means automatic.
    if (st_.color > 0 && st_.color < colors_.size()) f.color = colors_[st_.color];
    return f;
  }

  // Extends the last run while the format stays equal, so control words that change nothing in
  // effect do not split the text.
  void put(QChar ch) {
    Paragraph& p = doc_.paragraphs.last();
    const Format f = format();
    if (!p.isEmpty() && p.last().format == f)
      p.last().text += ch;
    else
      p.push_back(Run{QString(ch), f});
  }

  // A character of the text (a literal byte, a `\'hh` or a symbol), after the fallback of a `\u`.
  void character(QChar ch) {
    // A fallback is counted in decoded characters, so `\'hh` uses up one, just like a plain
    // letter.
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    switch (st_.dest) {
      case Dest::Text:
        // Formatting the note leaves out counts only where text carries it.
        if (st_.aligned) drop(QStringLiteral("alinierea paragrafelor"));
        if (st_.highlight) drop(QStringLiteral("evidentierea textului"));
        if (st_.background) drop(QStringLiteral("culoarea de fundal a textului"));
        if (st_.supersub) drop(QStringLiteral("indicii superiori si inferiori"));
        put(ch);
        break;
      case Dest::FontTable:
        fontName_ += ch;
        if (ch == QLatin1Char(';')) finishFont();
        break;
      case Dest::ColorTable:
        if (ch == QLatin1Char(';')) {
          // An entry with no components, such as the usual empty first one, is stored as an
          // invalid colour. It must still take a slot: in `\colortbl;\red255;` the red is number
          // 1.
          colors_.push_back(colorSeen_ ? QColor(red_, green_, blue_) : QColor());
          red_ = green_ = blue_ = 0;
          colorSeen_ = false;
        }
        break;
      case Dest::Skip: break;
    }
  }

  // Reads what follows a backslash, with i_ already past it. A non-letter is a symbol of one
  // character; letters form a word with an optional number.
  void control() {
    const int n = int(in_.size());
    if (i_ >= n) return;
    const char c = in_[i_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i_;
      switch (c) {
        case '\\': case '{': case '}': character(QChar::fromLatin1(c)); break;
        case '\'': {
          bool ok = false;
          // With page 1250, `\'e3` gives byte 0xE3 and so U+0103. The two digits are consumed even
          // when they are not hexadecimal, and nothing is added then.
          const int b = QByteArray(in_.mid(i_, 2)).toInt(&ok, 16);
          i_ += 2;
          if (ok) character(decodeByte(static_cast<unsigned char>(b), codePage()));
          break;
        }
        // Skips the text up to the end of the group, but leaves `ignored` unset so that word() can
        // still report a picture in `{\*\shppict ...}`.
        case '*': st_.dest = Dest::Skip; break;
        case '~': character(QChar(0x00A0)); break;
        case '_': character(QLatin1Char('-')); break;
        // A backslash before a line end means the same as `\par`.
        case '\r': case '\n': word("par", false, 0); break;
        default: break;
      }
      return;
    }
    const int start = i_;
    while (i_ < n && std::isalpha(static_cast<unsigned char>(in_[i_]))) ++i_;
    const QByteArray w = in_.mid(start, i_ - start);
    bool hasParam = false;
    int param = 0;
    const int numStart = i_;
    if (i_ < n && (in_[i_] == '-' || std::isdigit(static_cast<unsigned char>(in_[i_])))) {
      ++i_;
      while (i_ < n && std::isdigit(static_cast<unsigned char>(in_[i_]))) ++i_;
      // Leaves hasParam false and param 0 when the number does not fit an int or is a lone minus.
      param = in_.mid(numStart, i_ - numStart).toInt(&hasParam);
    }
    // One space after a control word is its delimiter and not text; a second space would be text.
    if (i_ < n && in_[i_] == ' ') ++i_;
    word(w, hasParam, param);
  }

  // Applies one control word. The order of the tests matters: words that report dropped content
  // come before the Skip test, so they work inside skipped groups too, and the font and colour
  // table branches come before the character formats, so that `\f` there defines a font instead of
  // selecting one.
  void word(const QByteArray& w, bool hasParam, int param) {
    // A switch without a number turns on: `\b` and `\b1` start bold, `\b0` ends it.
    const bool on = !hasParam || param != 0;
    static const QSet<QByteArray> skipped{"info", "stylesheet", "header", "footer", "headerl", "headerr",
                                          "headerf", "footerl", "footerr", "footerf", "listtable",
                                          "listoverridetable", "revtbl", "rsidtbl", "generator", "footnote",
                                          "annotation", "xmlnstbl", "themedata", "colorschememapping",
                                          "latentstyles", "datastore", "filetbl", "pgdsctbl", "nonshppict"};
    // Nothing inside a destination the note leaves out (a style sheet's alignment, say) is the text's.
    if (st_.ignored) return;
    if (w == "pict" || w == "shp" || w == "shppict") {
      drop(QStringLiteral("imagini"));
      st_.dest = Dest::Skip;
    } else if (w == "object") {
      drop(QStringLiteral("obiecte"));
      st_.dest = Dest::Skip;
    } else if (skipped.contains(w)) {
      st_.dest = Dest::Skip;
      // Stronger than Skip alone: nested words are no longer looked at, so a picture in a header
      // is not reported.
      st_.ignored = true;
    } else if (w == "trowd" || w == "cell" || w == "row" || w == "intbl") {
      drop(QStringLiteral("tabele"));
      // The text of the cells is kept, with a tab after each.
      if (w == "cell") character(QLatin1Char('\t'));
    } else if (w == "qc" || w == "qr" || w == "qj" || w == "qd") {
      st_.aligned = true;
    } else if (w == "ql" || w == "pard") {
      st_.aligned = false;
    } else if (st_.dest == Dest::Skip) {
      return;
    } else if (w == "ansicpg") {
      // Other code pages have no table here, so the page already set stays.
      if (param == 1250 || param == 1251 || param == 1252) ansicpg_ = param;
    } else if (w == "deff") {
      deff_ = param;
    } else if (w == "fonttbl") {
      st_.dest = Dest::FontTable;
    } else if (w == "colortbl") {
      st_.dest = Dest::ColorTable;
    } else if (st_.dest == Dest::FontTable) {
      if (w == "f") {
        if (fontName_.size()) finishFont();
        defining_ = param;
        // Creates the entry even if no name or charset follows.
        fonts_[param];
      } else if (w == "fcharset") {
        fonts_[defining_].charset = param;
      } else if (w == "u") {
        fontName_ += QChar(ushort(param < 0 ? param + 65536 : param));
        // The character went straight into the name, so only its fallback is left for character()
        // to drop.
        skipChars_ = st_.uc;
      }
    } else if (st_.dest == Dest::ColorTable) {
      if (w == "red") red_ = param, colorSeen_ = true;
      else if (w == "green") green_ = param, colorSeen_ = true;
      else if (w == "blue") blue_ = param, colorSeen_ = true;
    } else if (w == "f") {
      st_.font = param;
    } else if (w == "fs") {
      // `\fs` counts half-points: `\fs21` is 10.5 points. A missing, zero or negative size keeps
      // the current one.
      if (hasParam && param > 0) st_.size = param / 2.0;
    } else if (w == "b") {
      st_.bold = on;
    } else if (w == "i") {
      st_.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
      // The different underline styles all become the one kind a Format has.
      st_.underline = on;
    } else if (w == "ulnone") {
      st_.underline = false;
    } else if (w == "strike") {
      st_.strike = on;
    } else if (w == "cf") {
      st_.color = param;
    } else if (w == "highlight") {
      st_.highlight = hasParam && param > 0;
    } else if (w == "cb" || w == "chcbpat") {
      st_.background = hasParam && param > 0;
    } else if (w == "super" || w == "sub") {
      st_.supersub = on;
    } else if (w == "up" || w == "dn") {
      st_.supersub = !hasParam || param != 0;
    } else if (w == "nosupersub") {
      st_.supersub = false;
    } else if (w == "plain") {
      st_.font = -1;
      st_.size = 12;
      st_.bold = st_.italic = st_.underline = st_.strike = false;
      st_.color = 0;
      st_.highlight = st_.background = st_.supersub = false;
    } else if (w == "par") {
      doc_.paragraphs.push_back(Paragraph{});
    } else if (w == "line") {
      character(QChar::LineSeparator);
    } else if (w == "tab") {
      character(QLatin1Char('\t'));
    } else if (w == "uc") {
      st_.uc = qMax(0, param);
    } else if (w == "u") {
      skipChars_ = 0;
      character(QChar(ushort(param < 0 ? param + 65536 : param)));
      skipChars_ = st_.uc;
    } else if (w == "emdash") {
      character(QChar(0x2014));
    } else if (w == "endash") {
      character(QChar(0x2013));
    } else if (w == "bullet") {
      character(QChar(0x2022));
    } else if (w == "lquote") {
      character(QChar(0x2018));
    } else if (w == "rquote") {
      character(QChar(0x2019));
    } else if (w == "ldblquote") {
      character(QChar(0x201C));
    } else if (w == "rdblquote") {
      character(QChar(0x201D));
    }
  }

  const QByteArray& in_;
  int i_ = 0;
  Document doc_;
  State st_;
  QVector<State> stack_;
  QHash<int, FontEntry> fonts_;
  QVector<QColor> colors_;
  int ansicpg_ = 1252;
  int deff_ = 0;
  // The font number whose table entry is being filled; `\fcharset` and finishFont() write to it.
  int defining_ = 0;
  QString fontName_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSeen_ = false;
  int skipChars_ = 0;
};

// The byte of code page 1250 that stands for `ch`, or 0 when the code page has none.
unsigned char cp1250Byte(QChar ch) {
  // The table turned round, built on the first call. Positions holding 0xFFFD are undefined in the
  // page and left out. 0 can mean "none" because stored bytes start at 0x80.
  static const QHash<char16_t, unsigned char> bytes = [] {
    QHash<char16_t, unsigned char> h;
    for (int b = 0; b < 128; ++b)
      if (kCp1250[b] != 0xFFFD) h.insert(kCp1250[b], static_cast<unsigned char>(b + 0x80));
    return h;
  }();
  return bytes.value(ch.unicode(), 0);
}

void writeText(QByteArray& out, const QString& text) {
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
      out += '\\';
      out += char(u);
    } else if (ch == QLatin1Char('\t')) {
      // The space ends the control word; without it a following letter would become part of its
      // name.
      out += "\\tab ";
    } else if (ch == QChar::LineSeparator) {
      out += "\\line ";
    } else if (u >= 0x20 && u < 0x7F) {
      out += char(u);
    } else if (const unsigned char b = cp1250Byte(ch)) {
      // `\'hh` is read in the current font's page, which is why write() gives every font
      // `\fcharset238`.
      out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    } else {
      out += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u)) + '?';
    }
  }
}

}  // namespace

QString Document::plainText() const {
  QStringList lines;
  for (const Paragraph& p : paragraphs) {
    QString line;
    for (const Run& r : p) line += r.text;
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

Document read(const QByteArray& bytes) { return Reader(bytes).run(); }

QByteArray write(const Document& doc) {
  // The position in these lists, in order of first use, is the number written in `\f` and, plus
  // one, in `\cf`.
  QStringList fonts;
  QVector<QColor> colors;
  for (const Paragraph& p : doc.paragraphs)
    for (const Run& r : p) {
      if (!fonts.contains(r.format.font)) fonts << r.format.font;
      if (r.format.color.isValid() && !colors.contains(r.format.color)) colors << r.format.color;
    }
  // `\deff0` needs a font 0 even when the note has no text.
  if (fonts.isEmpty()) fonts << Format().font;

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\n{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + QByteArray::number(i) + "\\fcharset238 ";
    writeText(out, fonts[i]);
    out += ";}";
  }
  // The lone semicolon is entry 0, the automatic colour, so real colours start at 1.
  out += "}\n{\\colortbl;";
  for (const QColor& c : colors)
    out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
           QByteArray::number(c.blue()) + ';';
  out += "}\n";
  // Without this flag, a first run equal to a default Format would be written with no format and
  // read back at 12 points instead of 10.
  bool first = true;
  Format last;
  for (int k = 0; k < doc.paragraphs.size(); ++k) {
    // Written between paragraphs and not after the last, since each `\par` opens a new one when
    // read. The line end closes the word and is skipped.
    if (k > 0) out += "\\par\n";
    for (const Run& r : doc.paragraphs[k]) {
      if (first || r.format != last) {
        const Format& f = r.format;
        // `\plain` clears what the previous run set, so only the attributes that are on need
        // writing.
        out += "\\plain\\f" + QByteArray::number(fonts.indexOf(f.font)) + "\\fs" +
               QByteArray::number(qRound(f.size * 2));
        if (f.bold) out += "\\b";
        if (f.italic) out += "\\i";
        if (f.underline) out += "\\ul";
        if (f.strike) out += "\\strike";
        out += "\\cf" + QByteArray::number(f.color.isValid() ? colors.indexOf(f.color) + 1 : 0) + ' ';
        last = f;
        first = false;
      }
      writeText(out, r.text);
    }
  }
  out += "}\n";
  return out;
}

Document fromTextDocument(const QTextDocument& doc) {
  Document out;
  // A new Document already holds an empty paragraph, which would otherwise become an extra first
  // line.
  out.paragraphs.clear();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    Paragraph p;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat cf = frag.charFormat();
      Format f;
      const QStringList families = cf.fontFamilies().toStringList();
      f.font = families.isEmpty() ? doc.defaultFont().family() : families.first();
      const double pt = cf.fontPointSize() > 0 ? cf.fontPointSize() : doc.defaultFont().pointSizeF();
      // Rounded to the half-points `\fs` can express, so the size survives writing and reading:
      // 10.3 becomes 10.5.
      f.size = qRound(pt * 2) / 2.0;
      f.bold = cf.fontWeight() >= QFont::Bold;
      f.italic = cf.fontItalic();
      f.underline = cf.fontUnderline();
      f.strike = cf.fontStrikeOut();
      // Without an explicit foreground, the brush would still give a valid colour and the text
      // would lose its automatic one.
      if (cf.hasProperty(QTextFormat::ForegroundBrush)) f.color = cf.foreground().color();
      QString text = frag.text();
      // This character marks an embedded object such as an image, which a Run cannot hold. It goes
      // before the merge, so a fragment made of nothing else adds no empty run.
      text.remove(QChar::ObjectReplacementCharacter);
      if (text.isEmpty()) continue;
      if (!p.isEmpty() && p.last().format == f)
        p.last().text += text;
      else
        p.push_back(Run{text, f});
    }
    out.paragraphs.push_back(p);
  }
  if (out.paragraphs.isEmpty()) out.paragraphs.push_back(Paragraph{});
  return out;
}

void toTextDocument(const Document& doc, QTextDocument& out) {
  // A cleared document still has one empty block, which takes the first paragraph; insertBlock()
  // is therefore needed only from the second on.
  out.clear();
  QTextCursor cursor(&out);
  for (int k = 0; k < doc.paragraphs.size(); ++k) {
    if (k > 0) cursor.insertBlock();
    for (const Run& r : doc.paragraphs[k]) {
      QTextCharFormat cf;
      cf.setFontFamilies({r.format.font});
      cf.setFontPointSize(r.format.size);
      cf.setFontWeight(r.format.bold ? QFont::Bold : QFont::Normal);
      cf.setFontItalic(r.format.italic);
      cf.setFontUnderline(r.format.underline);
      cf.setFontStrikeOut(r.format.strike);
      // An automatic colour sets no property, so fromTextDocument() finds it automatic again.
      if (r.format.color.isValid()) cf.setForeground(r.format.color);
      cursor.insertText(r.text, cf);
    }
  }
}

}  // namespace rtf
