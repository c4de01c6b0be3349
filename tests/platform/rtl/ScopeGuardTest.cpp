/*
 * Checks when scope guards run their action and what becomes of an error the action throws. The
 * first tests count runs or compare a variable after a scope has ended, with a small helper
 * running the guarded body. The later ones throw from the action itself: the error passes on when
 * the scope ends normally, and is dropped when another exception is already leaving that scope.
 * Compile-time checks tie the noexcept of a guard's destructor to that of its action.
 */
#include "platform/rtl/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

using namespace orvi;

namespace {
struct TLeave {
  const char* Name;
  bool Throws;
};
const TLeave Leaves[] = {{"normally", false}, {"by an exception", true}};

template <class Body> void LeaveScope(bool Throws, Body&& Inside) {
  try {
    Inside();
    if (Throws) throw std::runtime_error("body failed");
  } catch (const std::runtime_error& E) {
    EXPECT_TRUE(Throws);
    EXPECT_STREQ(E.what(), "body failed");
  }
}
} // namespace

TEST(ScopeGuard, RestoreSetsForTheScopeAndPutsBackOnEveryExit) {
  for (const TLeave& Leave : Leaves) {
    SCOPED_TRACE(Leave.Name);
    std::string Path = "outer";
    LeaveScope(Leave.Throws, [&] {
      TRestore<std::string> Guard(Path, "inner");
      EXPECT_EQ(Path, "inner");
    });
    EXPECT_EQ(Path, "outer");
  }
}

TEST(ScopeGuard, OnScopeExitRunsOnceOnEveryExit) {
  for (const TLeave& Leave : Leaves) {
    SCOPED_TRACE(Leave.Name);
    int Runs = 0;
    LeaveScope(Leave.Throws, [&] {
      TOnScopeExit Guard([&] { ++Runs; });
      // Making the guard must not run the action.
      EXPECT_EQ(Runs, 0);
    });
    EXPECT_EQ(Runs, 1);
  }
}

TEST(ScopeGuard, UndoRunsOnlyWhenLeftBeforeDismiss) {
  struct TCase {
    const char* Name;
    bool Throws;
    bool Dismiss;
    int Runs;
  };
  // The expected count follows Dismiss alone: 1 without it, 0 with it.
  const TCase Cases[] = {
      {"failed before dismiss", true, false, 1},
      {"left early without dismiss", false, false, 1},
      {"dismissed", false, true, 0},
      {"failed after dismiss", true, true, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    int Runs = 0;
    LeaveScope(C.Throws, [&] {
      TUndoUnlessDismissed Undo([&] { ++Runs; });
      if (C.Dismiss) Undo.Dismiss();
    });
    EXPECT_EQ(Runs, C.Runs);
  }
}

TEST(ScopeGuard, ActionErrorPassesOnAfterNormalExit) {
  int Body = 0;
  auto Scope = [&] {
    TOnScopeExit Guard([] { throw std::logic_error("restore failed"); });
    // Counted after the guard is made, so Body being 1 proves that the error came from the end of
    // the scope and not from the constructor.
    ++Body;
  };
  EXPECT_THROW(Scope(), std::logic_error);
  EXPECT_EQ(Body, 1);
}

TEST(ScopeGuard, FirstErrorWinsWhenTheActionAlsoFails) {
  // Both guards run while the body's exception is leaving; theirs are dropped.
  int Ran = 0;
  try {
    TOnScopeExit Exit([&] {
      ++Ran;
      throw std::logic_error("restore failed");
    });
    // Made last, so destroyed first: the undo action runs before the exit action. An exception
    // that left either destructor during this unwinding would end the program through
    // std::terminate.
    TUndoUnlessDismissed Undo([&] {
      ++Ran;
      throw std::logic_error("undo failed");
    });
    throw std::runtime_error("body failed");
  } catch (const std::runtime_error& E) {
    EXPECT_STREQ(E.what(), "body failed");
  }
  // Both ran, so dropping the first action's error did not keep the second from running.
  EXPECT_EQ(Ran, 2);
}

// A noexcept action keeps the guard's destructor noexcept; any other may pass an error on.
namespace {
// Empty, yet not declared noexcept. The guards go by the declaration, not by what the body does.
auto Plain = [] {};
auto Quiet = []() noexcept {};
static_assert(!std::is_nothrow_destructible_v<TOnScopeExit<decltype(Plain)>>);
static_assert(std::is_nothrow_destructible_v<TOnScopeExit<decltype(Quiet)>>);
static_assert(!std::is_nothrow_destructible_v<TUndoUnlessDismissed<decltype(Plain)>>);
static_assert(std::is_nothrow_destructible_v<TUndoUnlessDismissed<decltype(Quiet)>>);
static_assert(std::is_nothrow_destructible_v<TRestore<std::string>>);
} // namespace

TEST(ScopeGuard, GuardMadeDuringUnwindingPassesItsErrorOn) {
  // Made while an exception is already on its way (in a destructor), the guard still
  // passes its action's error on when its own scope ends normally.
  struct TInUnwind {
    bool& Passed;
    // A destructor is noexcept by default, so the guard's error has to be caught in here; letting
    // it out would terminate the program.
    ~TInUnwind() {
      try {
        // The runtime_error is still in flight when this scope ends normally. A guard that only
        // asked whether some exception is active would drop its error here; it has to tell that
        // none was added since it was made.
        TOnScopeExit Guard([] { throw std::logic_error("restore failed"); });
      } catch (const std::logic_error&) {
        Passed = true;
      }
    }
  };
  bool Passed = false;
  try {
    // Made before the throw, so its destructor runs during the unwinding, ahead of the handler
    // below.
    TInUnwind Unwinding{Passed};
    throw std::runtime_error("body failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(Passed);
}
