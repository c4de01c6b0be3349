// TList (a dense list of pointers) and TStrings / TStringList (lists of UTF-8 strings
// with an associated object each).
#pragma once

#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvi {

class TStream;

class TList : public TObject {
  ORVI_CLASS(TList)
public:
  using TListSortCompare = std::function<int(void*, void*)>;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void SetCount(int32_t NewCount); // new entries are nil; EListError when negative
  void* Get(int32_t Index) const;  // EListError outside 0 .. Count - 1
  void Put(int32_t Index, void* Item);
  void* operator[](int32_t Index) const { return Get(Index); }

  int32_t Add(void* Item);
  void Insert(int32_t Index, void* Item); // Index may equal Count
  void Delete(int32_t Index);
  int32_t Remove(void* Item); // the removed index, or -1
  void* Extract(void* Item);  // removes the first occurrence and returns it (nil if absent)
  int32_t IndexOf(void* Item) const;
  void Exchange(int32_t A, int32_t B);
  void Move(int32_t From, int32_t To);
  void Pack(); // removes nil entries
  void Clear() { FItems.clear(); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  void Sort(const TListSortCompare& Compare);

private:
  std::vector<void*> FItems;
  void CheckIndex(int32_t Index, int32_t Limit) const;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
  ORVI_CLASS(TStrings)
public:
  virtual int32_t Count() const = 0;
  virtual std::string Get(int32_t Index) const = 0;
  virtual void Put(int32_t Index, const std::string& S);
  virtual TObject* GetObject(int32_t Index) const { return nullptr; }
  virtual void PutObject(int32_t Index, TObject* Obj) {}
  virtual void Insert(int32_t Index, const std::string& S) = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual void Clear() = 0;
  virtual int32_t Add(const std::string& S);
  int32_t AddObject(const std::string& S, TObject* Obj);
  void InsertObject(int32_t Index, const std::string& S, TObject* Obj);
  virtual int32_t IndexOf(const std::string& S) const;
  int32_t IndexOfObject(TObject* Obj) const;
  virtual void Exchange(int32_t A, int32_t B);
  virtual void Move(int32_t From, int32_t To);
  void AddStrings(const TStrings& Source);
  void Assign(TPersistent* Source) override;
  bool Equals(const TStrings& Other) const;

  // "Name=Value" lines.
  std::string GetName(int32_t Index) const;
  std::string GetValueFromIndex(int32_t Index) const;
  int32_t IndexOfName(const std::string& Name) const;
  std::string GetValue(const std::string& Name) const;
  void SetValue(const std::string& Name, const std::string& Value); // empty Value removes

  // The lines joined, each followed by a CR LF; setting splits at CR LF, LF or CR.
  std::string GetText() const;
  virtual void SetText(const std::string& Text);
  // Comma- (or Delimiter-) separated items, quoted with QuoteChar where they hold
  // blanks, delimiters or quotes.
  std::string GetCommaText() const;
  void SetCommaText(const std::string& Text);
  std::string GetDelimitedText() const;
  void SetDelimitedText(const std::string& Text);
  char Delimiter = ',';
  char QuoteChar = '"';

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

protected:
  virtual int32_t CompareStrings(const std::string& A, const std::string& B) const;
  virtual void SetUpdateState(bool Updating) {}
  [[noreturn]] void Error(const char* Message, int32_t Data) const;

private:
  int32_t FUpdateCount = 0;
  std::string JoinDelimited(char Delim, char Quote) const;
  void SplitDelimited(const std::string& Text, char Delim, char Quote);
};

class TStringList : public TStrings {
  ORVI_CLASS(TStringList)
public:
  using TStringListSortCompare = std::function<int(TStringList&, int32_t, int32_t)>;
  ~TStringList() override;

  int32_t Count() const override { return static_cast<int32_t>(FList.size()); }
  std::string Get(int32_t Index) const override;
  void Put(int32_t Index, const std::string& S) override;
  TObject* GetObject(int32_t Index) const override;
  void PutObject(int32_t Index, TObject* Obj) override;
  void Insert(int32_t Index, const std::string& S) override;
  void Delete(int32_t Index) override;
  void Clear() override;
  int32_t Add(const std::string& S) override;
  int32_t IndexOf(const std::string& S) const override;
  void Exchange(int32_t A, int32_t B) override;

  // Binary search of a sorted list: true when found; Index is the place of S or where it
  // would be inserted.
  bool Find(const std::string& S, int32_t& Index) const;
  void Sort();
  void CustomSort(const TStringListSortCompare& Compare);

  bool GetSorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  // When set, the list frees its objects on Delete, Clear and destruction.
  bool OwnsObjects = false;

  std::function<void(TObject* Sender)> OnChange;
  std::function<void(TObject* Sender)> OnChanging;

protected:
  int32_t CompareStrings(const std::string& A, const std::string& B) const override;
  void SetUpdateState(bool Updating) override;
  virtual void Changed();
  virtual void Changing();

private:
  struct Item {
    std::string Text;
    TObject* Object = nullptr;
  };
  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;

  void CheckIndex(int32_t Index, int32_t Limit) const;
  void InsertItem(int32_t Index, const std::string& S, TObject* Obj);
};

} // namespace orvi
