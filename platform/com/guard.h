#pragma once
// Nothing a component does may end the program: every entry method and every event handler called
// through the registry runs behind a guard that turns an escaping error (com::Error, ado::Error,
// the forms kit's errors, any std::exception) into a MessageService message: the error number, " - "
// and the description, icon 16 (error), button 0 (OK), title "EROARE!". The host's
// QApplication::notify carries the same guard as the last resort.
//
// Component code uses guarded() for its own handlers where failures are shown and the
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

namespace detail {
// `fn` with the arguments when it takes them, else without.
template <class F, class... A>
void callWithArgumentsIfTaken(F& fn, A&&... args) {
  if constexpr (std::is_invocable_v<F&, A...>)
    fn(std::forward<A>(args)...);
  else
    fn();
}
}  // namespace detail

// A callable for connect(): the same guard around `fn`. The signal's arguments are forwarded when
// `fn` takes them; a handler without parameters may be connected to a signal that has some.
template <class F>
auto guarded(F fn) {
  // The constraint lets connect() probe the call with fewer arguments without instantiating the body.
  return [fn = std::move(fn)](auto&&... args) mutable
           requires(std::is_invocable_v<F&, decltype(args)...> || std::is_invocable_v<F&>) {
    guard([&] { detail::callWithArgumentsIfTaken(fn, std::forward<decltype(args)>(args)...); });
  };
}

// Shows an error as the guards do (through MessageService; on stderr when even that fails).
void showError(const Error& e);
// Shows whatever `e` holds (the current exception when called inside a catch block).
void showException(std::exception_ptr e);

}  // namespace com
