/*
 * Keeps two kinds of ordered list: raw pointers, and strings that each carry an optional object.
 * The pointer list checks indices and leaves what it points to alone. The string base class builds
 * lookup, name=value access, delimited text and streaming on a few primitives such as Get, Insert
 * and Delete, which the string list supplies over its own items. Edits there report through
 * Changing and Changed, and a BeginUpdate/EndUpdate pair folds a batch of them into one
 * notification each way. A sorted string list finds its entries by binary search, so its items
 * must stay in the order CompareStrings gives.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace orvi {

ORVI_IMPLEMENT_CLASS(TList, TObject)
ORVI_IMPLEMENT_CLASS(TStrings, TPersistent)
ORVI_IMPLEMENT_CLASS(TStringList, TStrings)

// --- TList ---

void TList::CheckIndex(int32_t Index, int32_t Limit) const {
  // Limit is exclusive: callers pass Count() to reach an existing item and Count() + 1 where the
  // end is a valid insert position.
  if (Index < 0 || Index >= Limit) throw EListError(FormatMessage(RtlConsts::SListIndexError, Index));
}

void TList::SetCount(int32_t NewCount) {
  if (NewCount < 0) throw EListError(FormatMessage(RtlConsts::SListCountError, NewCount));
  // Growing fills the new slots with nullptr; shrinking drops the pointers at the end without
  // freeing what they point to.
  FItems.resize(static_cast<size_t>(NewCount), nullptr);
}

void* TList::Get(int32_t Index) const {
  CheckIndex(Index, Count());
  return FItems[static_cast<size_t>(Index)];
}

void TList::Put(int32_t Index, void* Item) {
  CheckIndex(Index, Count());
  FItems[static_cast<size_t>(Index)] = Item;
}

int32_t TList::Add(void* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

void TList::Insert(int32_t Index, void* Item) {
  CheckIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int32_t Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

// Removes the first match only and returns the index it had, or -1 when Item is not in the list.
int32_t TList::Remove(void* Item) {
  int32_t I = IndexOf(Item);
  if (I >= 0) Delete(I);
  return I;
}

// Like Remove, but tells the caller by pointer: Item itself when it was taken out, nullptr when it
// was not found.
void* TList::Extract(void* Item) {
  int32_t I = IndexOf(Item);
  if (I < 0) return nullptr;
  Delete(I);
  return Item;
}

int32_t TList::IndexOf(void* Item) const {
  auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<int32_t>(It - FItems.begin());
}

void TList::Exchange(int32_t A, int32_t B) {
  CheckIndex(A, Count());
  CheckIndex(B, Count());
  std::swap(FItems[static_cast<size_t>(A)], FItems[static_cast<size_t>(B)]);
}

void TList::Move(int32_t From, int32_t To) {
  if (From == To) return;
  CheckIndex(From, Count());
  // Both indices are checked before the erase, so a bad one leaves the list unchanged.
  CheckIndex(To, Count());
  void* Item = FItems[static_cast<size_t>(From)];
  FItems.erase(FItems.begin() + From);
  // To is the index in the finished list. For [a, b, c], Move(0, 2) erases to [b, c] and inserts
  // at 2, giving [b, c, a].
  FItems.insert(FItems.begin() + To, Item);
}

void TList::Pack() { std::erase(FItems, nullptr); }

// Compare returns a negative number when its first argument belongs in front. Items that compare
// equal keep their relative order.
void TList::Sort(const TListSortCompare& Compare) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](void* A, void* B) { return Compare(A, B) < 0; });
}

// --- TStrings ---

void TStrings::Error(const char* Message, int32_t Data) const {
  throw EListError(FormatMessage(Message, Data));
}

void TStrings::Put(int32_t Index, const std::string& S) {
  // The object is read first because Delete drops it together with the string.
  TObject* Obj = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, Obj);
}

int32_t TStrings::Add(const std::string& S) {
  int32_t I = Count();
  Insert(I, S);
  return I;
}

int32_t TStrings::AddObject(const std::string& S, TObject* Obj) {
  int32_t I = Add(S);
  // The object goes to the index Add returned, not to the end: a sorted list places the string by
  // its text.
  PutObject(I, Obj);
  return I;
}

void TStrings::InsertObject(int32_t Index, const std::string& S, TObject* Obj) {
  Insert(Index, S);
  PutObject(Index, Obj);
}

int32_t TStrings::CompareStrings(const std::string& A, const std::string& B) const {
  return CompareText(A, B);
}

int32_t TStrings::IndexOf(const std::string& S) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (CompareStrings(Get(I), S) == 0) return I;
  return -1;
}

int32_t TStrings::IndexOfObject(TObject* Obj) const {
  for (int32_t I = 0; I < Count(); ++I)
    if (GetObject(I) == Obj) return I;
  return -1;
}

void TStrings::Exchange(int32_t A, int32_t B) {
  // Item A is saved whole, since the Put below overwrites it before B receives it.
  std::string SA = Get(A);
  TObject* OA = GetObject(A);
  Put(A, Get(B));
  PutObject(A, GetObject(B));
  Put(B, SA);
  PutObject(B, OA);
}

void TStrings::Move(int32_t From, int32_t To) {
  if (From == To) return;
  std::string S = Get(From);
  TObject* Obj = GetObject(From);
  BeginUpdate();
  Delete(From);
  InsertObject(To, S, Obj);
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& Source) {
  // The calls nest: Assign already holds an update open when it gets here, and only the outermost
  // pair notifies.
  BeginUpdate();
  for (int32_t I = 0; I < Source.Count(); ++I) AddObject(Source.Get(I), Source.GetObject(I));
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStrings*>(Source)) {
    // Assigning a list to itself must stop here, or Clear would empty the source before it is
    // copied.
    if (S == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*S);
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

// Compares the texts exactly, whatever CompareStrings would treat as equal, and ignores the
// objects.
bool TStrings::Equals(const TStrings& Other) const {
  if (Count() != Other.Count()) return false;
  for (int32_t I = 0; I < Count(); ++I)
    if (Get(I) != Other.Get(I)) return false;
  return true;
}

std::string TStrings::GetName(int32_t Index) const {
  std::string S = Get(Index);
  size_t P = S.find('=');
  return P == std::string::npos ? std::string() : S.substr(0, P);
}

std::string TStrings::GetValueFromIndex(int32_t Index) const {
  std::string S = Get(Index);
  size_t P = S.find('=');
  // Only the first '=' splits the entry: "a=b=c" has the name "a" and the value "b=c". An entry
  // without '=' gives an empty name and an empty value.
  return P == std::string::npos ? std::string() : S.substr(P + 1);
}

int32_t TStrings::IndexOfName(const std::string& Name) const {
  for (int32_t I = 0; I < Count(); ++I) {
    std::string S = Get(I);
    size_t P = S.find('=');
    // Entries without '=' never match, not even for an empty Name. The names are compared by
    // CompareStrings, so case counts only where the list says so.
    if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

std::string TStrings::GetValue(const std::string& Name) const {
  int32_t I = IndexOfName(Name);
  return I < 0 ? std::string() : GetValueFromIndex(I);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  int32_t I = IndexOfName(Name);
  // An empty value removes the entry instead of storing "Name=", so GetValue returns an empty
  // string afterwards as it does for an unknown name.
  if (Value.empty()) {
    if (I >= 0) Delete(I);
  } else if (I < 0) {
    Add(Name + "=" + Value);
  } else {
    Put(I, Name + "=" + Value);
  }
}

std::string TStrings::GetText() const {
  std::string R;
  for (int32_t I = 0; I < Count(); ++I) {
    R += Get(I);
    // The last line gets a break too, which SetText takes back without adding an empty line. A
    // string that itself holds a break comes back as several.
    R += sLineBreak;
  }
  return R;
}

void TStrings::SetText(const std::string& Text) {
  BeginUpdate();
  Clear();
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find_first_of("\r\n", Start);
    if (End == std::string::npos) {
      Add(Text.substr(Start));
      break;
    }
    Add(Text.substr(Start, End - Start));
    // "\r\n" is one break, a lone "\r" or "\n" is one each. In "a\r\nb" End is 1 and the next line
    // starts at 3; "a\n\nb" gives "a", an empty line and "b".
    Start = End + ((Text[End] == '\r' && End + 1 < Text.size() && Text[End + 1] == '\n') ? 2 : 1);
  }
  EndUpdate();
}

std::string TStrings::JoinDelimited(char Delim, char Quote) const {
  std::string R;
  for (int32_t I = 0; I < Count(); ++I) {
    std::string S = Get(I);
    // A single empty string is written as two quote characters, because empty text would read back
    // as a list with no items.
    bool NeedsQuotes = S.empty() && Count() == 1;
    // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and so as
    // blanks.
    for (char C : S)
      if (static_cast<unsigned char>(C) <= ' ' || C == Delim || C == Quote) NeedsQuotes = true;
    if (I > 0) R += Delim;
    if (NeedsQuotes) {
      R += Quote;
      for (char C : S) {
        // A quote inside the item is doubled: with '"' as Quote, x"y is written as "x""y".
        if (C == Quote) R += Quote;
        R += C;
      }
      R += Quote;
    } else {
      R += S;
    }
  }
  return R;
}

void TStrings::SplitDelimited(const std::string& Text, char Delim, char Quote) {
  BeginUpdate();
  Clear();
  size_t P = 0;
  // Blanks are all characters up to the space, except Delim itself, so that a tab or space used as
  // the delimiter is not swallowed.
  auto SkipBlanks = [&] {
    while (P < Text.size() && static_cast<unsigned char>(Text[P]) <= ' ' && Text[P] != Delim) ++P;
  };
  SkipBlanks();
  while (P < Text.size()) {
    std::string Item;
    if (Text[P] == Quote) {
      ++P;
      // A doubled quote stands for one quote character and a single one ends the item. If the
      // closing quote is missing, the item runs to the end of the text.
      while (P < Text.size()) {
        if (Text[P] == Quote) {
          if (P + 1 < Text.size() && Text[P + 1] == Quote) {
            Item += Quote;
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        Item += Text[P++];
      }
    } else {
      // A blank ends an unquoted item just as Delim does, so "a b,c" gives three items. In "a,,b"
      // this loop takes nothing at the second comma, which yields the empty item between.
      while (P < Text.size() && Text[P] != Delim && static_cast<unsigned char>(Text[P]) > ' ')
        Item += Text[P++];
    }
    Add(Item);
    SkipBlanks();
    if (P < Text.size() && Text[P] == Delim) {
      ++P;
      SkipBlanks();
      if (P >= Text.size()) Add(std::string()); // a trailing delimiter ends an empty item
    }
  }
  EndUpdate();
}

std::string TStrings::GetDelimitedText() const { return JoinDelimited(Delimiter, QuoteChar); }

void TStrings::SetDelimitedText(const std::string& Text) { SplitDelimited(Text, Delimiter, QuoteChar); }

std::string TStrings::GetCommaText() const { return JoinDelimited(',', '"'); }

void TStrings::SetCommaText(const std::string& Text) { SplitDelimited(Text, ',', '"'); }

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& Stream) {
  int64_t Size = Stream.Remaining();
  std::string Data(static_cast<size_t>(Size), '\0');
  Stream.ReadBuffer(Data.data(), Size);
  SetText(Data);
}

void TStrings::SaveToStream(TStream& Stream) const {
  std::string Data = GetText();
  Stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream F(FileName, fmOpenRead);
  LoadFromStream(F);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  SaveFileSafely(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

// --- TStringList ---

TStringList::~TStringList() {
  // Objects are freed only under OwnsObjects; otherwise they remain the caller's. No change
  // handler runs here.
  if (OwnsObjects)
    for (Item& I : FList) delete I.Object;
}

void TStringList::CheckIndex(int32_t Index, int32_t Limit) const {
  if (Index < 0 || Index >= Limit) Error(RtlConsts::SListIndexError, Index);
}

void TStringList::Changed() {
  if (!Updating() && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (!Updating() && OnChanging) OnChanging(this);
}

// Calls the handlers directly rather than through Changing and Changed: BeginUpdate has already
// raised the update count by the time it gets here.
void TStringList::SetUpdateState(bool IsUpdating) {
  if (IsUpdating) {
    if (OnChanging) OnChanging(this);
  } else if (OnChange) {
    OnChange(this);
  }
}

int32_t TStringList::CompareStrings(const std::string& A, const std::string& B) const {
  return FCaseSensitive ? CompareStr(A, B) : CompareText(A, B);
}

std::string TStringList::Get(int32_t Index) const {
  CheckIndex(Index, Count());
  return FList[static_cast<size_t>(Index)].Text;
}

void TStringList::Put(int32_t Index, const std::string& S) {
  // New text in place could break the order that Find relies on. PutObject needs no such check,
  // since objects play no part in the order.
  if (FSorted) throw EListError(RtlConsts::SSortedListError);
  CheckIndex(Index, Count());
  Changing();
  FList[static_cast<size_t>(Index)].Text = S;
  Changed();
}

TObject* TStringList::GetObject(int32_t Index) const {
  CheckIndex(Index, Count());
  return FList[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int32_t Index, TObject* Obj) {
  CheckIndex(Index, Count());
  Changing();
  FList[static_cast<size_t>(Index)].Object = Obj;
  Changed();
}

// Checks neither the index nor the order: Insert validates its index first, and Add passes the end
// or the position from Find.
void TStringList::InsertItem(int32_t Index, const std::string& S, TObject* Obj) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, Obj});
  Changed();
}

void TStringList::Insert(int32_t Index, const std::string& S) {
  if (FSorted) throw EListError(RtlConsts::SSortedListError);
  CheckIndex(Index, Count() + 1);
  InsertItem(Index, S, nullptr);
}

int32_t TStringList::Add(const std::string& S) {
  int32_t Index = Count();
  // Find sets Index even when it fails, to the place where S belongs. For an unsorted list it is
  // not called and Index stays at the end.
  if (FSorted && Find(S, Index)) {
    if (Duplicates == TDuplicates::dupIgnore) return Index;
    if (Duplicates == TDuplicates::dupError) throw EListError(RtlConsts::SDuplicateString);
  }
  InsertItem(Index, S, nullptr);
  return Index;
}

void TStringList::Delete(int32_t Index) {
  CheckIndex(Index, Count());
  Changing();
  TObject* Obj = FList[static_cast<size_t>(Index)].Object;
  FList.erase(FList.begin() + Index);
  // The object is freed after its item has left the list, so code run by its destructor no longer
  // finds it there.
  if (OwnsObjects) delete Obj;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  if (OwnsObjects)
    for (Item& I : FList) delete I.Object;
  FList.clear();
  Changed();
}

int32_t TStringList::IndexOf(const std::string& S) const {
  // Unsorted lists are scanned from the front; sorted ones use the binary search.
  if (!FSorted) return TStrings::IndexOf(S);
  int32_t Index;
  return Find(S, Index) ? Index : -1;
}

void TStringList::Exchange(int32_t A, int32_t B) {
  CheckIndex(A, Count());
  CheckIndex(B, Count());
  Changing();
  std::swap(FList[static_cast<size_t>(A)], FList[static_cast<size_t>(B)]);
  Changed();
}

bool TStringList::Find(const std::string& S, int32_t& Index) const {
  int32_t Low = 0, High = Count() - 1;
  bool Found = false;
  while (Low <= High) {
    int32_t Mid = Low + (High - Low) / 2;
    int32_t C = CompareStrings(FList[static_cast<size_t>(Mid)].Text, S);
    if (C < 0) {
      Low = Mid + 1;
    } else {
      High = Mid - 1;
      if (C == 0) {
        Found = true;
        // Without duplicates the first hit is final: Low = Mid exceeds High and ends the loop.
        // With dupAccept the search goes on to the left and stops at the first equal item: for "b"
        // in [a, b, b, c], Mid is 1, then 0, and Index becomes 1.
        if (Duplicates != TDuplicates::dupAccept) Low = Mid;
      }
    }
  }
  Index = Low;
  return Found;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const Item& A, const Item& B) { return CompareStrings(A.Text, B.Text) < 0; });
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  // Sort a permutation so that Compare sees the list's indices as they stand.
  std::vector<int32_t> Order(FList.size());
  // Only the indices are sorted: for the texts c, a, b in alphabetical order, Order goes from 0,
  // 1, 2 to 1, 2, 0, and the items are then taken in that sequence.
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = static_cast<int32_t>(I);
  std::stable_sort(Order.begin(), Order.end(),
                   [&](int32_t A, int32_t B) { return Compare(*this, A, B) < 0; });
  std::vector<Item> Sorted;
  Sorted.reserve(FList.size());
  for (int32_t I : Order) Sorted.push_back(std::move(FList[static_cast<size_t>(I)]));
  Changing();
  FList = std::move(Sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // The items are put in order before the flag makes Find and Add depend on it. Duplicates already
  // present stay; clearing the flag leaves the order as it is.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  // The order depends on the comparison rule, so a sorted list is sorted again once the new rule
  // is in force.
  if (FSorted) Sort();
}

} // namespace orvi
