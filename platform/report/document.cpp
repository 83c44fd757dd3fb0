/*
 * Answers questions about a laid-out document from its display list: pages hold the items, and
 * bands mark which run of items belongs to which section instance. Text reading and hit testing
 * only read these vectors, in millimetres on the page. Adding a font is the one step that writes,
 * and it keeps the font list and its hash in step.
 */
#include "platform/report/document.h"

#include <algorithm>

namespace report {

QVariantList ClickInfo::values() const {
  QVariantList l;
  for (const ClickedField& f : fields) l << f.value;
  return l;
}

int Document::fontIndex(const QFont& f) {
  const auto it = fontKeys_.constFind(f);
  if (it != fontKeys_.constEnd()) return *it;
  fonts.append(f);
  const int i = int(fonts.size()) - 1;
  fontKeys_.insert(f, i);
  return i;
}

QVector<const Item*> Document::itemsOf(const QString& objectName) const {
  QVector<const Item*> out;
  for (const Page& p : pages)
    for (const Item& it : p.items)
      if (it.object && it.object->name.compare(objectName, Qt::CaseInsensitive) == 0) out << &it;
  return out;
}

QString Document::pageText(int page) const {
  if (page < 0 || page >= pages.size()) return {};
  QVector<const Item*> texts;
  for (const Item& it : pages[page].items)
    if (it.kind == Item::Text && !it.isHidden() && !it.text.isEmpty()) texts << &it;
  // Tops up to 1 mm apart count as one line, so texts at 20.0 and 20.6 are ordered by their left
  // edges.
  std::stable_sort(texts.begin(), texts.end(), [](const Item* a, const Item* b) {
    if (qAbs(a->rect.top() - b->rect.top()) > 1.0) return a->rect.top() < b->rect.top();
    return a->rect.left() < b->rect.left();
  });
  QStringList lines;
  QString line;
  double top = -1000;
  for (const Item* it : texts) {
    if (qAbs(it->rect.top() - top) > 1.0) {
      if (top > -1000) lines << line;
      line.clear();
      top = it->rect.top();
    }
    if (!line.isEmpty()) line += QLatin1Char(' ');
    line += it->text;
  }
  if (top > -1000) lines << line;
  return lines.join(QLatin1Char('\n'));
}

ClickInfo Document::hitTest(int page, QPointF mm) const {
  ClickInfo info;
  info.page = page;
  if (page < 0 || page >= pages.size()) return info;
  const Page& pg = pages[page];
  int found = -1;
  for (int b : pg.bands)
    if (bands[b].rect.contains(mm) && bands[b].itemCount > 0) found = b;  // later bands lie on top
  if (found < 0) return info;
  const Band& band = bands[found];
  info.row = band.row;
  info.section = band.section ? band.section->name : QString();
  for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
    const Item& it = pg.items[i];
    if (!it.isField()) continue;
    info.fields.append(ClickedField{it.objectName(), it.value, it.text});
    // The position is taken after the append, so it is 1-based: a click on the third field gives
    // 3, and 0 stays free for a click on no field.
    if (!it.isHidden() && it.rect.contains(mm)) info.hit = int(info.fields.size());
  }
  return info;
}

}  // namespace report
