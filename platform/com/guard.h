#pragma once
// Nothing a component does may end the program: every entry method and every event handler called
// through the registry runs behind a guard that turns an escaping error (com::Error, ado::Error,
// the forms kit's errors, any std::exception) into a MessageService message: the error number, " - "
// and the description, icon 16 (error), button 0 (OK), title "EROARE!". The host's
// QApplication::notify carries the same guard as the last resort.
//
// Component code uses guarded() for its own handlers where a Part says failures are shown and the
// work goes on:
//   connect(btn, &QPushButton::clicked, this, com::guarded([this] { Raport(); }));
#include "platform/com/error.h"

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace com {

// The ProgID of the message service that guards show their messages through.
inline constexpr const char* kMessageServiceProgId = "MessageService.clsMesaj";
inline constexpr const char* kErrorTitle = "EROARE!";

// Runs `fn`; an escaping error is shown and swallowed. Returns false when something escaped.
bool guard(const std::function<void()>& fn);

// A callable for connect(): the same guard around `fn`. The signal's arguments are forwarded when
// `fn` takes them; a handler without parameters may be connected to a signal that has some.
template <class F>
auto guarded(F fn) {
  return [fn = std::move(fn)](auto&&... args) mutable {
    guard([&] {
      if constexpr (std::is_invocable_v<F&, decltype(args)...>) {
        fn(std::forward<decltype(args)>(args)...);
      } else {
        fn();
      }
    });
  };
}

// Shows an error as the guards do (through MessageService; on stderr when even that fails).
void showError(const Error& e);
// Shows whatever `e` holds (the current exception when called inside a catch block).
void showException(std::exception_ptr e);

}  // namespace com
