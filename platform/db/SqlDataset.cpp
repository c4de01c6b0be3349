// The SQL data set: the record window over key-ordered cursors.
//
// Call flow: InternalOpen describes the table (names from the schema only) and prepares
// every statement once. GetRecord reads keyed pages: the records after (or before) a key,
// at most PageSize of them, stepped straight into record buffers, after which the
// statement is reset so that no read lock outlives the call (other programs may write the
// file meanwhile). The window then takes its records from the page while it asks for the
// one right after (before) the page's last; any other ask seeks by key again. Posts and
// deletes drop the pages and run one bound statement, committed at once.
#include "platform/db/SqlDataset.h"

#include "platform/db/SqlDriver.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberFormat.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <cstdio>

namespace orvi {

// Turns one table into a key-ordered record source for TDataSet. FInfo and FTextKey, settled at
// open, decide how statements are built and how keys are bound and read. The paged statements take
// their parameters in a fixed order: key test, master values, then limit, which Where, Prepare and
// BindRestriction must keep in step. Values leave through BindValue and return through Read, which
// relies on the column order Prepare selects. FStmts is there only from Prepare until
// InternalClose, so the reading and writing methods need an open data set.
ORVI_IMPLEMENT_CLASS(TSqlDataset, TDataSet)

// Records read ahead in one direction; Key is that of the last record handed out.
struct TSqlPage {
  std::vector<TRecordBuffer> Rows;
  // Index of the next row to hand out; rows before it are spent, as their contents have been moved
  // into callers' buffers.
  size_t Pos = 0;
  Variant Key;
  bool Valid = false;
  bool AtEnd = false; // the statement had no more rows
};

// The pages live beside the statements that fill them, so replacing or releasing this object drops
// rows read ahead as well.
struct TSqlDataset::TStatements {
  std::unique_ptr<TSqlStatement> First, Last, Next, Prior, Current, Count, RecNo, AtRecNo, Update,
      Delete;
  TSqlPage Forward, Backward;
};

// Serves both as the LIMIT bound to the paged statements and as the row capacity in ReadPage; the
// two must be equal for the end test there to hold.
static constexpr int64_t PageSize = 256;

TSqlDataset::TSqlDataset(TComponent* AOwner) : TDataSet(AOwner) {}

// Close has to run in this destructor, while virtual calls still reach the overrides of this class
// and its members are alive.
TSqlDataset::~TSqlDataset() {
  Destroying();
  Close();
}

// Refused while open because the prepared statements came from the present driver and would go on
// using it.
void TSqlDataset::SetDriver(TSqlDriver* Value) {
  if (GetActive()) throw EDatabaseError(DbConsts::SDataSetOpen);
  FDriver = Value;
}

// The name is looked up only in InternalOpen, so a change while open would not match the
// statements in use.
void TSqlDataset::SetTableName(const std::string& Value) {
  if (GetActive()) throw EDatabaseError(DbConsts::SDataSetOpen);
  FTableName = Value;
}

// ---------------------------------------------------------------------------------------
// Types and values

TFieldType TSqlDataset::FieldTypeOf(const std::string& DeclaredType, int32_t& Size) {
  // The tests look for substrings, so their order decides: DATETIME must come before DATE and
  // TIME, and NCHAR before CHAR, because the longer names contain the shorter ones. BIGINT falls
  // through the small integer names to ftLargeint.
  std::string T = UpperCase(DeclaredType);
  auto Has = [&](const char* S) { return T.find(S) != std::string::npos; };
  Size = 0;
  if (Has("BOOL")) return ftBoolean;
  if (Has("INT")) return Has("SMALLINT") || Has("TINYINT") || Has("INT2") ? ftSmallint : ftLargeint;
  if (Has("DATETIME") || Has("TIMESTAMP")) return ftDateTime;
  if (Has("DATE")) return ftDate;
  if (Has("TIME")) return ftTime;
  if (Has("DEC") || Has("NUMERIC")) {
    int P = 0, S = 0;
    size_t Open = T.find('(');
    // Whatever sscanf does not find stays 0. DECIMAL(10,2) gives S = 2 and becomes ftBCD with Size
    // 2; DECIMAL(10) leaves S = 0 and becomes ftLargeint; NUMERIC(12,6) has more than four
    // decimals and becomes ftFloat, since Read passes ftBCD values through Currency, which keeps
    // four.
    if (Open != std::string::npos) std::sscanf(T.c_str() + Open, "(%d,%d", &P, &S);
    if (S <= 0) return ftLargeint;
    if (S > 4) return ftFloat;
    Size = S;
    return ftBCD;
  }
  if (Has("MONEY") || Has("CURR")) return ftCurrency;
  if (Has("REAL") || Has("FLOA") || Has("DOUB")) return ftFloat;
  if (Has("NCHAR") || Has("NVARCHAR") || Has("NTEXT")) return ftWideString;
  if (Has("CLOB") || Has("MEMO")) return ftMemo;
  if (Has("CHAR") || Has("TEXT")) return ftString;
  if (Has("BLOB") || T.empty()) return ftBlob;
  return ftFloat;
}

// Milliseconds are written only when they are not zero, so half past eight is "08:30:00" and a
// quarter second later is "08:30:00.250". IsoValue reads both forms back.
static std::string IsoText(TDateTime V, TFieldType Type) {
  int Y, Mo, D, H, Mi, S, Ms;
  DecodeDate(V, Y, Mo, D);
  DecodeTime(V, H, Mi, S, Ms);
  char Buf[40];
  if (Type == ftDate)
    std::snprintf(Buf, sizeof Buf, "%04d-%02d-%02d", Y, Mo, D);
  else if (Type == ftTime)
    std::snprintf(Buf, sizeof Buf, Ms ? "%02d:%02d:%02d.%03d" : "%02d:%02d:%02d", H, Mi, S, Ms);
  else
    std::snprintf(Buf, sizeof Buf,
                  Ms ? "%04d-%02d-%02d %02d:%02d:%02d.%03d" : "%04d-%02d-%02d %02d:%02d:%02d", Y,
                  Mo, D, H, Mi, S, Ms);
  return Buf;
}

// Reads N digits at P; false when they are not there.
static bool Digits(std::string_view T, size_t P, size_t N, int& Value) {
  if (P + N > T.size()) return false;
  Value = 0;
  for (size_t I = P; I < P + N; ++I) {
    if (T[I] < '0' || T[I] > '9') return false;
    Value = Value * 10 + (T[I] - '0');
  }
  return true;
}

// "YYYY-MM-DD[ HH:MM[:SS[.fff]]]" (or with a T) and "HH:MM[:SS[.fff]]"; other text stays
// text, so nothing a program wrote is lost.
static Variant IsoValue(std::string_view T) {
  int Y, Mo, D, H = 0, Mi = 0, S = 0, Ms = 0;
  TDateTime Date = 0, Time = 0;
  size_t P = 0;
  // The date is optional: text without dashes at positions 4 and 7 is tried as a time alone, with
  // Date left at 0.
  if (T.size() >= 10 && T[4] == '-' && T[7] == '-') {
    if (!Digits(T, 0, 4, Y) || !Digits(T, 5, 2, Mo) || !Digits(T, 8, 2, D) ||
        !TryEncodeDate(Y, Mo, D, Date))
      return Variant(std::string(T));
    P = 10;
    if (P < T.size() && (T[P] == ' ' || T[P] == 'T')) ++P;
  }
  if (P < T.size()) {
    if (!Digits(T, P, 2, H) || T.size() < P + 5 || T[P + 2] != ':' || !Digits(T, P + 3, 2, Mi))
      return Variant(std::string(T));
    P += 5;
    if (P < T.size() && T[P] == ':') {
      if (!Digits(T, P + 1, 2, S)) return Variant(std::string(T));
      P += 3;
      if (P < T.size() && T[P] == '.') {
        // Each further digit weighs a tenth of the one before. ".25" gives 2 * 100 + 5 * 10 = 250
        // ms; from the fourth digit on Scale is 0, so ".1239" gives 123.
        int Scale = 100;
        for (++P; P < T.size() && T[P] >= '0' && T[P] <= '9'; ++P, Scale /= 10)
          Ms += (T[P] - '0') * Scale;
      }
    }
    // P must have reached the end; trailing characters such as a zone suffix make the whole value
    // stay text.
    if (P != T.size() || !TryEncodeTime(H, Mi, S, Ms, Time)) return Variant(std::string(T));
  }
  // In a TDateTime the fraction counts forward within the day even when the day number is
  // negative, so 06:00 on day -2 is -2.25, not -1.75.
  return Variant::FromDateTime(Date + (Date < 0 ? -Time : Time));
}

// Clear values become NULL whatever the type. Type is the field's type, or for keys ftString or
// ftLargeint as FTextKey says, and it picks the storage form that Read expects to find.
void TSqlDataset::BindValue(TSqlStatement& S, int I, const Variant& V, TFieldType Type) const {
  if (VarIsClear(V)) return S.BindNull(I);
  switch (Type) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint:
    // Read can put text into an integer field when the column holds text, so a string is bound as
    // it stands instead of being forced through AsInt64.
    return V.VarType() == varString ? S.BindText(I, V.AsString()) : S.BindInt64(I, V.AsInt64());
  case ftBoolean:
    return S.BindInt64(I, V.AsBoolean() ? 1 : 0);
  case ftFloat:
  case ftCurrency:
  case ftBCD:
    return S.BindDouble(I, V.AsDouble());
  case ftDate:
  case ftTime:
  case ftDateTime:
    return S.BindText(I, IsoText(V.AsDateTime(), Type));
  case ftBlob:
    return S.BindBlob(I, V.AsString());
  default:
    return S.BindText(I, VarToStr(V));
  }
}

// The row's key (column 0) and columns, converted to the fields' types.
void TSqlDataset::Read(TSqlStatement& S, TRecordBuffer& Buffer) const {
  Buffer.Key = FTextKey ? Variant(std::string(S.ColumnText(0))) : Variant(S.ColumnInt64(0));
  for (int32_t I = 0; I < FieldDefs().Count(); ++I) {
    int C = I + 1;
    Variant& V = Buffer.Values[I];
    TSqlValueKind Kind = S.ColumnKind(C);
    if (Kind == TSqlValueKind::Null) {
      V = Variant::Null();
      continue;
    }
    switch (FieldDefs()[I].DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
      // The value's own kind decides here, not the declared type, so a fraction or a text stored
      // in an integer column shows up unchanged.
      V = Kind == TSqlValueKind::Integer ? Variant(S.ColumnInt64(C))
          : Kind == TSqlValueKind::Float ? Variant(S.ColumnDouble(C))
                                         : Variant(std::string(S.ColumnText(C)));
      break;
    case ftBoolean:
      V = Variant(S.ColumnInt64(C) != 0);
      break;
    case ftFloat:
    case ftCurrency:
      V = Variant(S.ColumnDouble(C));
      break;
    case ftBCD:
      V = Variant(Currency::FromDouble(S.ColumnDouble(C)));
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      // Text goes through IsoValue; a value of another kind is taken as a number.
      V = Kind == TSqlValueKind::Text ? IsoValue(S.ColumnText(C)) : Variant(S.ColumnDouble(C));
      break;
    default:
      V = Variant(std::string(S.ColumnText(C)));
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Opening

void TSqlDataset::InternalOpen() {
  if (!FDriver) throw EDatabaseError("No database for the SQL data set");
  auto Info = std::make_unique<TSqlTableInfo>(FDriver->DescribeTable(FTableName));
  if (Info->KeyColumn.empty()) throw EDatabaseError("Table '" + Info->Name + "' has no key");
  FieldDefs().Clear();
  // Must be settled before the field is added below: the required flag of the key column depends
  // on it. A hidden key leaves it false, as rowid is an integer.
  FTextKey = false;
  for (const TSqlColumn& C : Info->Columns) {
    int32_t Size;
    TFieldType Type = FieldTypeOf(C.DeclaredType, Size);
    bool IsKey = !Info->KeyIsHidden && SameText(C.Name, Info->KeyColumn);
    if (IsKey && Type != ftLargeint && Type != ftInteger && Type != ftSmallint) FTextKey = true;
    // An integer key left empty is numbered by the database.
    FieldDefs().Add(C.Name, Type, Size, C.NotNull && !(IsKey && !FTextKey));
  }
  FInfo = std::move(Info);
  Prepare();
}

void TSqlDataset::InternalClose() {
  // FInfo becomes null as well, which is how RestrictionChanged knows that there is nothing to
  // prepare again.
  FStmts.reset();
  FInfo.reset();
}

// Builds the WHERE clause, or an empty string when there is neither a key test nor a master value.
// The key test comes first, so its parameter is number 1 and the master values follow. With " > ?"
// and one master field the clause has the form WHERE key > ? AND field = ?, and the LIMIT after it
// takes parameter 3.
std::string TSqlDataset::Where(const char* KeyTest) const {
  std::string W;
  auto And = [&](const std::string& Cond) { W += (W.empty() ? " WHERE " : " AND ") + Cond; };
  std::string Key = FInfo->KeyIsHidden ? "rowid" : FDriver->QuoteIdentifier(FInfo->KeyColumn);
  if (KeyTest) And(Key + KeyTest);
  for (const auto& [Index, Value] : MasterValues())
    And(FDriver->QuoteIdentifier(FieldDefs()[Index].Name) + " = ?");
  return W;
}

// Walks MasterValues in the same order as Where and returns the next free parameter number, where
// callers bind a limit or offset. With First = 2 and one master value it binds 2 and returns 3;
// without master values it returns First unchanged.
int TSqlDataset::BindRestriction(TSqlStatement& S, int First) const {
  for (const auto& [Index, Value] : MasterValues())
    BindValue(S, First++, Value, FieldDefs()[Index].DataType);
  return First;
}

// Needs FInfo and FDriver. The new set is built aside and put in place at the end, so a failing
// statement leaves the former FStmts untouched.
void TSqlDataset::Prepare() {
  auto St = std::make_unique<TStatements>();
  TSqlDriver& D = *FDriver;
  std::string Table = D.QuoteIdentifier(FInfo->Name);
  std::string Key = FInfo->KeyIsHidden ? "rowid" : D.QuoteIdentifier(FInfo->KeyColumn);
  std::string Columns = Key, Sets;
  for (const TSqlColumn& C : FInfo->Columns) {
    Columns += ", " + D.QuoteIdentifier(C.Name);
    Sets += (Sets.empty() ? "" : ", ") + D.QuoteIdentifier(C.Name) + " = ?";
  }
  std::string Select = "SELECT " + Columns + " FROM " + Table;
  St->First = D.Prepare(Select + Where(nullptr) + " ORDER BY " + Key + " LIMIT ?");
  // Last and Prior run in descending key order, so the backward page holds the record nearest the
  // starting point first, and the limit cuts off the far ones.
  St->Last = D.Prepare(Select + Where(nullptr) + " ORDER BY " + Key + " DESC LIMIT ?");
  St->Next = D.Prepare(Select + Where(" > ?") + " ORDER BY " + Key + " LIMIT ?");
  St->Prior = D.Prepare(Select + Where(" < ?") + " ORDER BY " + Key + " DESC LIMIT ?");
  St->Current = D.Prepare(Select + Where(" = ?"));
  St->Count = D.Prepare("SELECT COUNT(*) FROM " + Table + Where(nullptr));
  St->RecNo = D.Prepare("SELECT COUNT(*) FROM " + Table + Where(" < ?"));
  St->AtRecNo = D.Prepare(Select + Where(nullptr) + " ORDER BY " + Key + " LIMIT 1 OFFSET ?");
  if (!Sets.empty())
    St->Update = D.Prepare("UPDATE " + Table + " SET " + Sets + " WHERE " + Key + " = ?");
  St->Delete = D.Prepare("DELETE FROM " + Table + " WHERE " + Key + " = ?");
  FStmts = std::move(St);
}

// The number of placeholders depends on the master values, so the statements are made anew. The
// new set starts with invalid pages, so no row read under the former restriction is handed out.
void TSqlDataset::RestrictionChanged() {
  if (FInfo) Prepare();
}

// Only marks the pages as unusable; the next GetRecord for a neighbour then seeks from the
// caller's key. Needs FStmts.
void TSqlDataset::StopCursors() { FStmts->Forward.Valid = FStmts->Backward.Valid = false; }

// ---------------------------------------------------------------------------------------
// Reading

// Fills Page from S (bound, not yet stepped), then resets S.
void TSqlDataset::ReadPage(TSqlStatement& S, TSqlPage& Page) const {
  // Grown to full size first so that Read fills the rows in place, then cut to the N rows that
  // came.
  Page.Rows.resize(PageSize);
  size_t N = 0;
  try {
    while (N < Page.Rows.size() && S.Step()) {
      TRecordBuffer& Row = Page.Rows[N++];
      Row.Values.resize(FieldDefs().Count());
      Read(S, Row);
    }
  } catch (...) {
    S.Reset();
    // The page may be half overwritten by now, so it must not be continued.
    Page.Valid = false;
    throw;
  }
  S.Reset();
  Page.Rows.resize(N);
  Page.Pos = 0;
  // A short page proves that the rows ran out. With exactly 512 records two full pages leave this
  // false, and a third query that returns nothing sets it.
  Page.AtEnd = N < PageSize;
  Page.Valid = true;
}

TDataSet::TGetResult TSqlDataset::GetRecord(TRecordBuffer& Buffer, TGetMode Mode,
                                            const TRecordBuffer* From) {
  TStatements& St = *FStmts;
  TFieldType KeyType = FTextKey ? ftString : ftLargeint;
  // Binds the key (when there is one), the restriction, then the page size.
  auto Run = [&](TSqlStatement& S, const Variant* Key) {
    S.Reset();
    int I = 1;
    if (Key) BindValue(S, I++, *Key, KeyType);
    S.BindInt64(BindRestriction(S, I), PageSize);
  };
  // The pages play no part here: the row is read again by its key, and grError tells that it no
  // longer exists under that key or restriction.
  if (Mode == gmCurrent) {
    TSqlStatement& S = *St.Current;
    S.Reset();
    BindValue(S, 1, From->Key, KeyType);
    BindRestriction(S, 2);
    bool Found = false;
    try {
      Found = S.Step();
      if (Found) Read(S, Buffer);
    } catch (...) {
      S.Reset();
      throw;
    }
    S.Reset();
    return Found ? grOK : grError;
  }
  bool Forward = Mode == gmFirst || Mode == gmNext;
  TSqlPage& Page = Forward ? St.Forward : St.Backward;
  // The page can go on only if the caller stands on the record it last handed out; after a jump
  // elsewhere the keys differ and a new seek is made.
  bool Continues = (Mode == gmNext || Mode == gmPrior) && Page.Valid && Page.Key == From->Key;
  // A page with rows left is served without a query, and so is one that is used up with AtEnd set,
  // which just reports the end. With 600 records, gmFirst reads 256; the gmNext from the 256th
  // finds Pos = 256 and seeks past Page.Key, and the third page brings the last 88 and sets AtEnd.
  if (!Continues || (Page.Pos == Page.Rows.size() && !Page.AtEnd)) {
    const Variant* Key = Continues                           ? &Page.Key
                         : Mode == gmNext || Mode == gmPrior ? &From->Key
                                                             : nullptr;
    Variant Seek = Key ? *Key : Variant();
    TSqlStatement& S = Mode == gmFirst  ? *St.First
                       : Mode == gmLast ? *St.Last
                       : Forward        ? *St.Next
                                        : *St.Prior;
    Run(S, Key ? &Seek : nullptr);
    ReadPage(S, Page);
  }
  // Also the answer for an empty table: gmFirst gives grEOF and gmLast gives grBOF.
  if (Page.Pos == Page.Rows.size()) return Forward ? grEOF : grBOF;
  TRecordBuffer& Row = Page.Rows[Page.Pos++];
  Buffer.Key = std::move(Row.Key);
  // Swapping avoids copying the values; the row receives the buffer's old ones, which Read
  // overwrites when the page is next filled.
  Buffer.Values.swap(Row.Values);
  Page.Key = Buffer.Key;
  return grOK;
}

int64_t TSqlDataset::InternalRecordCount() {
  TSqlStatement& S = *FStmts->Count;
  S.Reset();
  BindRestriction(S, 1);
  int64_t N = S.Step() ? S.ColumnInt64(0) : 0;
  S.Reset();
  return N;
}

// The number is the count of smaller keys within the restriction, plus one: with keys 10, 20 and
// 30, key 30 has two before it and is record 3. A buffer without a key has no place yet and gives
// -1.
int64_t TSqlDataset::InternalRecNo(const TRecordBuffer& Buffer) {
  if (Buffer.Key.IsEmpty()) return -1;
  TSqlStatement& S = *FStmts->RecNo;
  S.Reset();
  BindValue(S, 1, Buffer.Key, FTextKey ? ftString : ftLargeint);
  BindRestriction(S, 2);
  int64_t N = S.Step() ? S.ColumnInt64(0) + 1 : -1;
  S.Reset();
  return N;
}

bool TSqlDataset::InternalGotoRecNo(int64_t RecNo, TRecordBuffer& Buffer) {
  TSqlStatement& S = *FStmts->AtRecNo;
  S.Reset();
  // Record numbers start at 1 and OFFSET at 0, so record 3 skips two rows. Past the last record no
  // row comes back and the result is false.
  S.BindInt64(BindRestriction(S, 1), RecNo - 1);
  bool Found = S.Step();
  if (Found) Read(S, Buffer);
  S.Reset();
  return Found;
}

// A text key is its own bookmark, the counterpart of KeyToBookmark; integer keys are left to the
// base class.
Variant TSqlDataset::BookmarkToKey(const std::string& Bookmark) const {
  return FTextKey ? Variant(Bookmark) : TDataSet::BookmarkToKey(Bookmark);
}

std::string TSqlDataset::KeyToBookmark(const Variant& Key) const { return VarToStr(Key); }

// ---------------------------------------------------------------------------------------
// Writing

void TSqlDataset::InternalPost(TRecordBuffer& Buffer, bool Inserting, const Variant& Before) {
  // Must precede the write: a changed or new key may belong among rows already read ahead. Before
  // is not used, because the key alone decides a record's place.
  StopCursors();
  const int32_t N = FieldDefs().Count();
  int32_t KeyIndex = FInfo->KeyIsHidden ? -1 : FieldDefs().IndexOf(FInfo->KeyColumn);
  if (!Inserting) {
    TSqlStatement& S = *FStmts->Update;
    S.Reset();
    for (int32_t I = 0; I < N; ++I) BindValue(S, I + 1, Buffer.Values[I], FieldDefs()[I].DataType);
    // The WHERE parameter is the key as it was read, not the field's value. Changing key 5 to 9
    // sets the column to 9 where it is still 5; afterwards Buffer.Key becomes 9 so that later
    // calls find the record.
    BindValue(S, N + 1, Buffer.Key, FTextKey ? ftString : ftLargeint);
    S.Step();
    S.Reset();
    // No row changed means that the record is gone or has another key by now.
    if (FDriver->Changes() == 0) throw EDatabaseError(DbConsts::SRecordNotFound);
    if (KeyIndex >= 0 && !VarIsClear(Buffer.Values[KeyIndex]))
      Buffer.Key = FTextKey ? Variant(VarToStr(Buffer.Values[KeyIndex]))
                            : Variant(Buffer.Values[KeyIndex].AsInt64());
    return;
  }
  // Only the columns given a value, so the others take their declared defaults.
  std::string Names, Marks;
  // Field indexes in the order of the placeholders, so that each value meets its own column. The
  // column list varies from post to post, which is why this statement is prepared on each insert.
  std::vector<int32_t> Given;
  for (int32_t I = 0; I < N; ++I) {
    if (VarIsClear(Buffer.Values[I])) continue;
    Names += (Names.empty() ? "" : ", ") + FDriver->QuoteIdentifier(FieldDefs()[I].Name);
    Marks += Marks.empty() ? "?" : ", ?";
    Given.push_back(I);
  }
  std::string Table = FDriver->QuoteIdentifier(FInfo->Name);
  auto S = FDriver->Prepare(Given.empty() ? "INSERT INTO " + Table + " DEFAULT VALUES"
                                          : "INSERT INTO " + Table + " (" + Names + ") VALUES (" +
                                                Marks + ")");
  for (size_t P = 0; P < Given.size(); ++P)
    BindValue(*S, static_cast<int>(P + 1), Buffer.Values[Given[P]], FieldDefs()[Given[P]].DataType);
  S->Step();
  // A text key comes from the record itself; otherwise the database may have assigned the number,
  // so it is asked for it.
  if (FTextKey)
    Buffer.Key = Variant(VarToStr(Buffer.Values[KeyIndex]));
  else
    Buffer.Key = Variant(FDriver->LastInsertRowId());
}

void TSqlDataset::InternalDelete(const TRecordBuffer& Buffer) {
  StopCursors();
  TSqlStatement& S = *FStmts->Delete;
  S.Reset();
  BindValue(S, 1, Buffer.Key, FTextKey ? ftString : ftLargeint);
  S.Step();
  S.Reset();
  // Nothing was deleted, so the record had already gone; the caller gets an error instead of a
  // silent success.
  if (FDriver->Changes() == 0) throw EDatabaseError(DbConsts::SRecordNotFound);
}

} // namespace orvi
