#pragma once
// Lays a report out in pages, a few pages at a time, so that the viewer shows the first page before
// the whole report is laid out. The report's data must be read (Report::readData) first; the
// layout reads the report's run-time settings as they are when it starts.
#include "platform/report/document.h"

#include <memory>

namespace report {

class Report;

class Layout {
public:
  // Binds the fields to the data; err::MissingColumn when a shown field's column is not there.
  explicit Layout(Report& report);
  ~Layout();
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Lays out until `pages` more pages are complete or the report ends; true when it has ended
  // (the document is then complete, "{pages}" filled in).
  bool step(int pages);
  bool finished() const;
  // Pages that will not change any more (all of them once finished).
  int completePages() const;
  std::shared_ptr<Document> document() const;

  struct Impl;

private:
  std::unique_ptr<Impl> d;
};

}  // namespace report
