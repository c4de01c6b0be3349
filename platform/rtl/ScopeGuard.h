// Guards that undo a temporary change when a scope is left, normally or by an exception.
//
// TRestore puts a variable back; TOnScopeExit runs an action on every exit;
// TUndoUnlessDismissed runs it only when the scope is left before Dismiss (a failure).
// An action's exception passes on when the scope ends normally. While another exception
// is already leaving the scope the action's own is dropped: two at once would end the
// program, and the first one says what went wrong.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace orvi {

// Sets a variable for the length of a scope and puts the old value back on exit.
template <class T> class TRestore {
  static_assert(std::is_nothrow_move_assignable_v<T>, "restoring must not throw");

public:
  TRestore(T& Ref, T NewValue) : FRef(Ref), FOld(std::move(Ref)) { FRef = std::move(NewValue); }
  ~TRestore() { FRef = std::move(FOld); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& FRef;
  T FOld;
};

namespace detail {
// Runs Action at the end of a scope entered with Uncaught exceptions in flight.
template <class F> void RunAtScopeEnd(F& Action, int Uncaught) {
  if constexpr (std::is_nothrow_invocable_v<F&>) {
    Action();
  } else if (std::uncaught_exceptions() == Uncaught) {
    Action();
  } else {
    try {
      Action();
    } catch (...) {
      // The exception already leaving the scope is the one to report.
    }
  }
}
} // namespace detail

// Runs an action whenever the scope is left.
template <class F> class TOnScopeExit {
public:
  explicit TOnScopeExit(F Action) : FAction(std::move(Action)) {}
  ~TOnScopeExit() noexcept(std::is_nothrow_invocable_v<F&>) {
    detail::RunAtScopeEnd(FAction, FUncaught);
  }
  TOnScopeExit(const TOnScopeExit&) = delete;
  TOnScopeExit& operator=(const TOnScopeExit&) = delete;

private:
  F FAction;
  int FUncaught = std::uncaught_exceptions();
};

// Runs an action when the scope is left before Dismiss: the undo of a step that failed.
template <class F> class TUndoUnlessDismissed {
public:
  explicit TUndoUnlessDismissed(F Action) : FAction(std::move(Action)) {}
  ~TUndoUnlessDismissed() noexcept(std::is_nothrow_invocable_v<F&>) {
    if (!FDismissed) detail::RunAtScopeEnd(FAction, FUncaught);
  }
  TUndoUnlessDismissed(const TUndoUnlessDismissed&) = delete;
  TUndoUnlessDismissed& operator=(const TUndoUnlessDismissed&) = delete;

  // The guarded steps succeeded: nothing to undo.
  void Dismiss() noexcept { FDismissed = true; }

private:
  F FAction;
  int FUncaught = std::uncaught_exceptions();
  bool FDismissed = false;
};

} // namespace orvi
