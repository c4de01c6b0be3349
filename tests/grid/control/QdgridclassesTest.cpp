/*
 * Checks that a collection item hands out the interfaces its class implements, while reference
 * counting leaves its lifetime to the collection.
 */
#include "grid/model/Qdgridclasses.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {
class IFieldInfo : public virtual IInterface {
public:
  virtual int32_t FieldNo() const = 0;

protected:
  // Protected, so code holding only an IFieldInfo pointer cannot delete the item.
  ~IFieldInfo() = default;
};
class IOther : public virtual IInterface {
protected:
  ~IOther() = default;
};

class TFieldItem : public TQdCollectionItem, public IFieldInfo {
public:
  using TQdCollectionItem::TQdCollectionItem;
  int32_t FieldNo() const override { return 7; }
};
} // namespace

TEST(QdCollectionItem, AnswersItsOwnInterfacesAndCountsNoReferences) {
  TCollection Items(TQdCollectionItem::StaticClass());
  // Passing Items to the constructor is what enters Item in the collection; the count of 1 below
  // relies on it.
  auto* Item = new TFieldItem(&Items);
  IFieldInfo* Info = Supports<IFieldInfo>(Item);
  ASSERT_NE(Info, nullptr);
  EXPECT_EQ(Info->FieldNo(), 7);
  EXPECT_EQ(Supports<IOther>(Item), nullptr);
  {
    TInterfaceRef<IFieldInfo> Ref(Info);
    EXPECT_EQ(Info->_AddRef(), -1);
    EXPECT_EQ(Info->_Release(), -1);
  } // the last reference goes: the item stays with its collection
  EXPECT_EQ(Items.Count(), 1);
  EXPECT_EQ(Items.GetItem(0), Item);
}
