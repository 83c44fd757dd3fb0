#pragma once
// One report window per deliverable and process: the entry class asks for its window on every entry
// call; the first call creates it, a second call while it is open gets the same window back, and the
// entry class then loads it again (the window's own load routine runs on both).
//
//   void clsTradeBook::Incarca(...) {
//     auto* w = com::SingleWindow<RptStoc>::open();
//     w->Priza = bConn;
//     w->Incarca(argTipRaport, DataProgram, Soc);
//   }
//
// The window is created with Qt::WA_DeleteOnClose, so closing it releases it and the next entry call
// creates a fresh one.
#include <QPointer>
#include <QWidget>
#include <utility>

namespace com {

template <class W>
class SingleWindow {
public:
  // The open window, created from `args` when there is none.
  template <class... Args>
  static W* open(Args&&... args) {
    if (!window()) {
      W* w = new W(std::forward<Args>(args)...);
      w->setAttribute(Qt::WA_DeleteOnClose);
      window() = w;
    }
    return window().data();
  }
  // The open window, or nullptr.
  static W* current() { return window().data(); }
  static bool isOpen() { return !window().isNull(); }

private:
  static QPointer<W>& window() {
    static QPointer<W> w;
    return w;
  }
};

}  // namespace com
