/*
 * Checks ownership, naming and notification among components, and the lifetime of objects held
 * through interface references. Owners free their components at the end of a scope, so the tests
 * create children with plain new and count destructions or read recorded events. Components with
 * different owners learn of each other's end through free notifications. The interface tests set
 * objects that die with their last reference against objects that a smart pointer owns.
 */
#include "platform/rtl/Component.h"
#include "platform/rtl/Interfaces.h"

#include "TestComponents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvi;
using namespace orvi::test;

namespace {
// Counts its own destruction.
class Tracked : public TComponent {
public:
  // The counter lives in the test, so it can still be read after the object is gone.
  int* Destroyed;
  Tracked(TComponent* Owner, int* D) : TComponent(Owner), Destroyed(D) {}
  ~Tracked() override { ++*Destroyed; }
};

// Returns the events so far and leaves the list empty, so the next check sees just what its own
// step caused.
std::vector<std::string> Take(std::vector<std::string>& Events) {
  std::vector<std::string> R;
  R.swap(Events);
  return R;
}
} // namespace

TEST(Component, OwnerFreesWhatItOwnsAndForgetsWhatLeaves) {
  int Destroyed = 0;
  {
    TComponent Owner;
    auto* A = new Tracked(&Owner, &Destroyed);
    auto* B = new Tracked(&Owner, &Destroyed);
    A->SetName("A");
    ASSERT_EQ(Owner.ComponentCount(), 2);
    EXPECT_EQ(A->Owner(), &Owner);
    EXPECT_EQ(B->GetComponentIndex(), 1);
    // The lookup ignores case, so "a" finds the component named "A".
    EXPECT_EQ(Owner.FindComponent("a"), A);
    // B has no name, yet an empty search text must not match it.
    EXPECT_EQ(Owner.FindComponent(""), nullptr);
    delete B; // leaves its owner's list
    EXPECT_EQ(Owner.ComponentCount(), 1);
    EXPECT_EQ(Destroyed, 1);
  }
  // B was deleted by hand and A by its owner, so the count is 2. A third count would mean that the
  // owner freed B again.
  EXPECT_EQ(Destroyed, 2);
}

TEST(Component, InsertComponentMovesItFromItsPreviousOwner) {
  TComponent First, Second;
  auto* C = new TComponent(&First);
  // The move must also take C off the first owner's list, or both owners would free it.
  Second.InsertComponent(C);
  EXPECT_EQ(First.ComponentCount(), 0);
  EXPECT_EQ(Second.GetComponent(0), C);
  EXPECT_THROW(Second.GetComponent(1), EListError);
}

TEST(Component, NamesMustBeIdentifiersAndUniqueAmongSiblings) {
  TComponent Owner;
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  A->SetName("Grid1");
  struct Case {
    const char* Name;
    bool Ok;
  } Cases[] = {{"Grid2", true},      {"_x9", true},   {"", true},      {"9Lives", false},
               {"has space", false}, {"表格", false}, {"grid1", false}};
  // The cases run in order on the same component. The empty name is the last one accepted, and the
  // four rejected names after it must leave it unchanged.
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    if (C.Ok) {
      EXPECT_NO_THROW(B->SetName(C.Name));
    } else {
      EXPECT_THROW(B->SetName(C.Name), EComponentError);
    }
  }
  EXPECT_EQ(B->GetName(), ""); // the last accepted name
  try {
    B->SetName("Grid1");
    ADD_FAILURE() << "a duplicate name was accepted";
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), "A component named Grid1 already exists");
  }
  // The check for duplicates must skip the component being renamed, as "GRID1" equals its own old
  // name without regard to case.
  A->SetName("GRID1"); // renaming to itself in another case is fine
  EXPECT_EQ(A->GetName(), "GRID1");
  // An owned component with a duplicate name cannot be inserted elsewhere.
  TComponent Other;
  auto* C = new TComponent(&Other);
  C->SetName("grid1");
  // The name clash is found before ownership changes, so C still belongs to Other and is freed by
  // it.
  EXPECT_THROW(Owner.InsertComponent(C), EComponentError);
  EXPECT_EQ(C->Owner(), &Other);
}

TEST(Component, OwnerTellsEveryComponentAboutInsertAndRemove) {
  TTestComponent Owner;
  Owner.SetName("Owner");
  auto* Watcher = new TTestComponent(&Owner);
  Watcher->SetName("Watcher");
  // Throws away the events of the setup, so that each comparison below covers one step.
  Take(Owner.Events);
  Take(Watcher->Events);
  auto* Other = new TTestComponent();
  Other->SetName("Other");
  Owner.InsertComponent(Other);
  EXPECT_EQ(Take(Owner.Events), std::vector<std::string>{"insert Other"});
  EXPECT_EQ(Take(Watcher->Events), std::vector<std::string>{"insert Other"});
  // Deleting an owned component reports its removal to the owner and to the sibling, and its name
  // can still be read at that moment.
  delete Other;
  EXPECT_EQ(Take(Owner.Events), std::vector<std::string>{"remove Other"});
  EXPECT_EQ(Take(Watcher->Events), std::vector<std::string>{"remove Other"});
}

TEST(Component, FreeNotificationClearsReferencesBetweenOwners) {
  auto Holder = std::make_unique<TTestComponent>();
  auto Target = std::make_unique<TTestComponent>();
  Target->SetName("Target");
  Holder->SetBuddy(Target.get());
  // SetBuddy asks the target for a notice of its end, which shows in the target's state. The two
  // components share no owner, so no owner could pass the notice on.
  EXPECT_TRUE(Target->ComponentState().Contains(csFreeNotification));
  Target.reset();
  // Without the notice Buddy would point at freed memory.
  EXPECT_EQ(Holder->Buddy, nullptr);
  EXPECT_EQ(Holder->Events, std::vector<std::string>{"remove Target"});

  // After RemoveFreeNotification the holder is no longer told.
  auto Second = std::make_unique<TTestComponent>();
  Holder->SetBuddy(Second.get());
  // Clearing the buddy also withdraws the request for a notice, so the end of Second leaves no
  // event.
  Holder->SetBuddy(nullptr);
  Holder->Events.clear();
  Second.reset();
  EXPECT_TRUE(Holder->Events.empty());

  // The watched side is told too when the watcher goes first.
  auto Watched = std::make_unique<TTestComponent>();
  auto Watcher = std::make_unique<TTestComponent>();
  Watcher->SetName("Watcher");
  Watcher->SetBuddy(Watched.get());
  Watcher.reset();
  EXPECT_EQ(Watched->Events, std::vector<std::string>{"remove Watcher"});
}

TEST(Component, DestroyingMarksOwnedComponentsAndDesigningSpreads) {
  TComponent Owner;
  auto* Child = new TComponent(&Owner);
  Owner.SetDesigning(true);
  EXPECT_TRUE(Child->IsDesigning());
  auto* Late = new TComponent(&Owner); // joins a designing owner
  EXPECT_TRUE(Late->IsDesigning());
  // The second argument stops the change at the owner, so the children keep their designing state.
  Owner.SetDesigning(false, false);
  EXPECT_FALSE(Owner.IsDesigning());
  EXPECT_TRUE(Child->IsDesigning());
  // Destroying only marks the owner and its children. They are freed when Owner leaves the scope.
  Owner.Destroying();
  EXPECT_TRUE(Child->IsDestroying());
  EXPECT_TRUE(Late->IsDestroying());
}

TEST(Component, ComponentIndexMovesWithinTheOwner) {
  TComponent Owner;
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  auto* C = new TComponent(&Owner);
  // The order changes from A, B, C to C, A, B.
  C->SetComponentIndex(0);
  EXPECT_EQ(Owner.GetComponent(0), C);
  EXPECT_EQ(A->GetComponentIndex(), 1);
  // An index past the end means the last place, so the order becomes C, B, A.
  A->SetComponentIndex(99);
  EXPECT_EQ(Owner.GetComponent(2), A);
  EXPECT_EQ(B->GetComponentIndex(), 1);
}

namespace {
// Virtual inheritance lets an implementing class share one IInterface with other bases that also
// inherit it virtually.
class IGreeter : public virtual IInterface {
public:
  virtual std::string Greet() = 0;
};

class Greeter : public TInterfacedObject, public IGreeter {
public:
  int* Freed;
  explicit Greeter(int* F) : Freed(F) {}
  ~Greeter() override { ++*Freed; }
  std::string Greet() override { return "hi"; }
};

class QuietGreeter : public TInterfacedPersistent, public IGreeter {
public:
  std::string Greet() override { return "hello"; }
};
} // namespace

TEST(Interfaces, CountedObjectsGoWithTheirLastReference) {
  int Freed = 0;
  {
    TInterfaceRef<IGreeter> Ref(new Greeter(&Freed));
    TInterfaceRef<IGreeter> Copy = Ref;
    // Ref and Copy each hold one count. The cast reaches the object behind the interface to read
    // it.
    EXPECT_EQ(dynamic_cast<Greeter*>(Ref.Get())->RefCount(), 2);
    // Dropping Ref lowers the count to 1, so the object lives on until Copy leaves the scope.
    Ref = nullptr;
    EXPECT_EQ(Freed, 0);
    EXPECT_EQ(Copy->Greet(), "hi");
  }
  EXPECT_EQ(Freed, 1);
}

TEST(Interfaces, UncountedObjectsBelongToTheirOwnerAndSupportsIsACheckedCast) {
  auto Quiet = std::make_unique<QuietGreeter>();
  {
    // The reference does not take ownership here. If it freed the object, the unique_ptr would
    // delete it a second time.
    TInterfaceRef<IGreeter> Ref(Quiet.get());
    EXPECT_EQ(Ref->Greet(), "hello");
  }
  EXPECT_EQ(Quiet->Greet(), "hello"); // still alive after the reference went
  EXPECT_NE(Supports<IGreeter>(static_cast<TObject*>(Quiet.get())), nullptr);
  TComponent Plain;
  // A missing interface gives null instead of an exception, and so does a null object below.
  EXPECT_EQ(Supports<IGreeter>(static_cast<TObject*>(&Plain)), nullptr);
  EXPECT_NE(Supports<IInterface>(static_cast<TObject*>(&Plain)), nullptr);
  EXPECT_EQ(Supports<IGreeter>(static_cast<TObject*>(nullptr)), nullptr);
}
