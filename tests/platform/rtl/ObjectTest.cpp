/*
 * Checks the runtime class information: names, parent links, creation by name through the class
 * registry, checked casts with As, and Assign between persistent objects. The small classes
 * declared here are tied to their parents by the ORVI_IMPLEMENT_CLASS lines, and a class must be
 * registered before GetClass or FindClass can return it.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {
class TShape : public TPersistent {
  ORVI_CLASS(TShape)
public:
  int Size = 0;
  // Copies from a TShape or anything derived from it. Other sources, null included, go to the base
  // method, which raises the error that names both classes.
  void Assign(TPersistent* Source) override {
    if (auto* S = dynamic_cast<TShape*>(Source))
      Size = S->Size;
    else
      TPersistent::Assign(Source);
  }
};
class TSquare : public TShape {
  ORVI_CLASS(TSquare)
};
class TNeedsArgs : public TObject {
  ORVI_CLASS(TNeedsArgs)
public:
  // With no default constructor there is nothing to call without arguments, so CanCreate is false
  // and Create raises.
  explicit TNeedsArgs(int) {}
};
ORVI_IMPLEMENT_CLASS(TShape, TPersistent)
ORVI_IMPLEMENT_CLASS(TSquare, TShape)
ORVI_IMPLEMENT_CLASS(TNeedsArgs, TObject)
} // namespace

TEST(ClassRegistry, NamesParentsAndFactories) {
  EXPECT_EQ(TSquare::StaticClass()->ClassName(), "TSquare");
  EXPECT_EQ(TSquare::StaticClass()->ClassParent(), TShape::StaticClass());
  EXPECT_TRUE(TSquare::StaticClass()->InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TShape::StaticClass()->InheritsFrom(TSquare::StaticClass()));

  RegisterClasses({TShape::StaticClass(), TSquare::StaticClass()});
  EXPECT_EQ(FindClass("tsquare"), TSquare::StaticClass());
  TObject* Obj = GetClass("TSquare")->Create();
  EXPECT_EQ(Obj->ClassName(), "TSquare");
  EXPECT_TRUE(Obj->InheritsFrom(TShape::StaticClass()));
  // Create hands over a plain pointer, and the caller must delete the object.
  delete Obj;

  // For an unknown name GetClass returns null, while FindClass raises.
  EXPECT_EQ(GetClass("TCircle"), nullptr);
  try {
    FindClass("TCircle");
    FAIL();
  } catch (const EClassNotFound& E) {
    EXPECT_EQ(E.Message(), "Class TCircle not found");
  }
  EXPECT_FALSE(TNeedsArgs::StaticClass()->CanCreate());
  EXPECT_THROW(TNeedsArgs::StaticClass()->Create(), EInvalidOperation);
  UnRegisterClass(TSquare::StaticClass());
  EXPECT_EQ(GetClass("TSquare"), nullptr);
}

TEST(Persistent, AssignAndItsError) {
  TSquare A, B;
  A.Size = 4;
  B.Assign(&A);
  EXPECT_EQ(B.Size, 4);
  TPersistent Plain;
  try {
    A.Assign(&Plain);
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TPersistent to a TSquare");
  }
  TObject* AsObject = &A;
  EXPECT_EQ(As<TShape>(AsObject), &A);
  EXPECT_THROW(As<TNeedsArgs>(AsObject), EInvalidCast);
}
