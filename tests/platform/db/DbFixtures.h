// Shared pieces of the data set tests: the data sets under test, filled alike, and a
// link that writes down every notification it gets.
#pragma once

#include "platform/db/Dataset.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi::test {

// A data set of columns ID (integer), NAME (string), AMOUNT (float), with Records rows:
// ID = 1 … Records, NAME = "r<ID>", AMOUNT = ID * 1.5. Open.
using TDataSetFactory = std::unique_ptr<TDataSet> (*)(int Records);
std::unique_ptr<TDataSet> MakeMemSet(int Records);
std::unique_ptr<TDataSet> MakeSqlSet(int Records); // a file of its own

struct TNamedFactory {
  const char* Name;
  TDataSetFactory Make;
};
// Every kind of data set, for the tests that run over each.
const std::vector<TNamedFactory>& AllDataSets();

// A link that logs its notifications ("scrolled 1", "changed", "record NAME", ...) and can
// be given an UpdateData action.
class TRecordingLink : public TDataLink {
public:
  std::vector<std::string>* Log = nullptr; // shared with the data set's events, when set
  std::vector<std::string> Own;
  std::vector<int> Scrolls;
  std::function<void()> OnUpdateData;

  void Clear() { Own.clear(), Scrolls.clear(); }

protected:
  void Write(std::string S) { (Log ? *Log : Own).push_back(std::move(S)); }
  void ActiveChanged() override { Write(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { Write("changed"); }
  void DataSetScrolled(int32_t D) override {
    Scrolls.push_back(D);
    Write("scrolled " + std::to_string(D));
  }
  void RecordChanged(TField* F) override {
    Write(std::string("record ") + (F ? F->GetFieldName() : "-"));
  }
  void EditingChanged() override { Write(Editing() ? "editing" : "browsing"); }
  void UpdateData() override {
    Write("updatedata");
    if (OnUpdateData) OnUpdateData();
  }
};

} // namespace orvi::test
