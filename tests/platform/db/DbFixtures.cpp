/*
 * Builds the in-memory data set for the tests and lists it beside the SQL one, so that a
 * parameterised suite can run the same checks on both.
 */
#include "tests/platform/db/DbFixtures.h"

#include "platform/db/MemDataset.h"

namespace orvi::test {

std::unique_ptr<TDataSet> MakeMemSet(int Records) {
  auto DS = std::make_unique<TMemDataset>();
  DS->FieldDefs().Add("ID", ftInteger);
  DS->FieldDefs().Add("NAME", ftString);
  DS->FieldDefs().Add("AMOUNT", ftFloat);
  DS->Open();
  for (int I = 1; I <= Records; ++I)
    DS->AppendRecord({Variant(I), Variant("r" + std::to_string(I)), Variant(I * 1.5)});
  // Back to ID 1, where the tests start.
  DS->First();
  return DS;
}

const std::vector<TNamedFactory>& AllDataSets() {
  static const std::vector<TNamedFactory> Sets = {{"Mem", &MakeMemSet}, {"Sql", &MakeSqlSet}};
  return Sets;
}

} // namespace orvi::test
