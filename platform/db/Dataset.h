// The data-access classes: fields, data sets, data sources and data links.
//
// What the data-bound grids ask of this layer, and nothing they do not:
//   data set    Active, Open, Close, First, Last, Next, Prior, MoveBy, Eof, Bof, RecNo (read
//               and write), RecordCount, IsSequenced, IsUniDirectional, CanModify, State
//               (browse, edit, insert), Modified, Edit, Insert, Append, Post, Cancel, Delete,
//               Bookmark (read and write, as text), BookmarkValid, Locate, Lookup,
//               DisableControls, EnableControls, ControlsDisabled, FindField, FieldByName,
//               GetFieldNames, Filter, Filtered, the Before… and After… events of open,
//               close, insert, edit, post, cancel, delete and scroll, OnCalcFields, and the
//               published MasterSource that a grid finds by name to follow the master's
//               scrolling;
//   field       DataType, FieldKind, FieldName, CanModify, IsNull, Value, AsString,
//               AsInteger, AsLargeInt, AsFloat, AsBoolean, AsDateTime, DisplayText, EditText
//               (read and write), Clear, lookup fields (combo cells);
//   data source DataSet, Enabled;
//   data link   Active, ActiveRecord (read and write), BufferCount (write), RecordCount, BOF,
//               EOF, MoveBy, UpdateData, and the notifications ActiveChanged, DataSetChanged,
//               DataSetScrolled(Distance), RecordChanged(Field), EditingChanged, UpdateData,
//               LayoutChanged;
//   and the removal notification of components, so a grid forgets a freed data set.
//
// The record window: a data set holds a window of consecutive records, as many as the
// largest BufferCount of its links (at least one), never its whole content. A link sees up
// to BufferCount of them holding the current one, at its ActiveRecord. A move inside a link's
// window sends it DataSetScrolled(0); a move past an edge shifts the window just enough to
// keep the current record at that edge and sends DataSetScrolled(d), d > 0 toward the end.
// Writing ActiveRecord switches, without any event, the record that fields and RecNo read.
// Before a post, and before a move off an edited record, the links' UpdateData runs; the
// record then posts when modified (a failure refuses the move) or cancels. Field writes send
// RecordChanged; insert, post, cancel and delete DataSetChanged; open and close
// ActiveChanged; every state change EditingChanged. DisableControls nests and silences only
// the links (the data set's own events still fire); the last EnableControls sends one
// DataSetChanged. Bookmarks name records by their key, so finding one scans nothing.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvi {

class TDataSet;
class TDataSource;
class TDataLink;
class TField;
class TStrings;

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
};

namespace DbConsts {
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SDataSetUnidirectional =
    "Operation not allowed on a unidirectional dataset";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SFieldValueError = "'%s' is not a valid value for field '%s'";
inline constexpr const char* SFieldTypeMismatch = "Type mismatch for field '%s'";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* SRecordNotFound = "Record not found";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SLookupInfoError = "Lookup information for field '%s' is incomplete";
} // namespace DbConsts

enum TDataSetState : uint8_t {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsOpening,
};

enum TFieldType : uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftWideString,
  ftLargeint,
};

enum TFieldKind : uint8_t { fkData, fkCalculated, fkLookup };

enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = uint8_t;

enum TDataEvent : uint8_t {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
};

// One record of the window: a value per field (data fields first, then calculated and
// lookup ones) and the key that names the record in its store.
struct TRecordBuffer {
  std::vector<Variant> Values;
  Variant Key;       // empty for a record not yet posted
  int64_t Hint = -1; // where the store last saw the record (its own business)
};

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;

// ---------------------------------------------------------------------------------------
// Fields

class TField : public TPersistent {
  ORVI_CLASS(TField)
public:
  TField(TFieldType DataType, std::string FieldName, TFieldKind Kind = fkData);
  ~TField() override;

  TDataSet* DataSet() const { return FDataSet; }
  const std::string& GetFieldName() const { return FFieldName; }
  const std::string& GetDisplayLabel() const {
    return FDisplayLabel.empty() ? FFieldName : FDisplayLabel;
  }
  void SetDisplayLabel(std::string Value) { FDisplayLabel = std::move(Value); }
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  // 1-based position among the store's columns; 0 for calculated and lookup fields.
  int32_t FieldNo() const { return FFieldNo; }
  int32_t Index() const { return FIndex; }
  int32_t GetSize() const { return FSize; }
  void SetSize(int32_t Value) { FSize = Value; }
  bool GetRequired() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  virtual bool IsBlob() const { return false; }
  // Writable: not read-only, of a data set that can be modified, and a data field (or a
  // lookup field whose key fields are writable).
  bool CanModify() const;

  // The value of the data set's current record (of the record being calculated or
  // filtered while the data set does that). Null without a record.
  bool IsNull() const;
  Variant GetValue() const;
  void SetValue(const Variant& Value);
  void Clear() { SetValue(Variant::Null()); }
  std::string GetAsString() const;
  void SetAsString(const std::string& Value);
  int32_t GetAsInteger() const;
  void SetAsInteger(int32_t Value) { SetValue(Variant(Value)); }
  int64_t GetAsLargeInt() const;
  void SetAsLargeInt(int64_t Value) { SetValue(Variant(Value)); }
  double GetAsFloat() const;
  void SetAsFloat(double Value) { SetValue(Variant(Value)); }
  Currency GetAsCurrency() const;
  void SetAsCurrency(Currency Value) { SetValue(Variant(Value)); }
  bool GetAsBoolean() const;
  void SetAsBoolean(bool Value) { SetValue(Variant(Value)); }
  TDateTime GetAsDateTime() const;
  void SetAsDateTime(TDateTime Value) { SetValue(Variant::FromDateTime(Value)); }
  // Shown text and the text an editor starts from; writing EditText parses it by type
  // (an empty text clears the field).
  std::string GetDisplayText() const { return IsNull() ? std::string() : GetText(true); }
  std::string GetEditText() const { return IsNull() ? std::string() : GetText(false); }
  void SetEditText(const std::string& Value);

  // Lookup fields: the value is LookupResultField of the LookupDataSet record whose
  // LookupKeyFields equal this data set's KeyFields.
  TDataSet* LookupDataSet = nullptr;
  std::string KeyFields, LookupKeyFields, LookupResultField;

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;

protected:
  // The value converted to the field's type; EDatabaseError when it does not fit.
  virtual Variant Convert(const Variant& Value) const { return Value; }
  // The text of a non-null value, for display or for editing.
  virtual std::string GetText(bool Display) const { return VarToStr(GetValue()); }
  // Text typed by a user, as a value of the field's type.
  virtual Variant ParseText(const std::string& Text) const { return Variant(Text); }
  [[noreturn]] void ValueError(const std::string& Text) const;
  const Variant* Raw() const; // the slot of the current record, or nullptr

private:
  friend class TDataSet;
  TDataSet* FDataSet = nullptr;
  std::string FFieldName, FDisplayLabel;
  TFieldType FDataType;
  TFieldKind FFieldKind;
  int32_t FFieldNo = 0;
  int32_t FIndex = -1;
  int32_t FSlot = -1; // position of the value in a record buffer
  int32_t FSize = 0;
  bool FRequired = false;
  bool FReadOnly = false;
  bool FVisible = true;
  bool FDefault = false; // created by Open from the field definitions, freed by Close
};

class TStringField : public TField {
  ORVI_CLASS(TStringField)
public:
  explicit TStringField(std::string Name, TFieldKind Kind = fkData, TFieldType Type = ftString)
      : TField(Type, std::move(Name), Kind) {}

protected:
  Variant Convert(const Variant& Value) const override;
};

class TWideStringField : public TStringField {
  ORVI_CLASS(TWideStringField)
public:
  explicit TWideStringField(std::string Name, TFieldKind Kind = fkData)
      : TStringField(std::move(Name), Kind, ftWideString) {}
};

// Whole numbers kept as 64-bit values, checked against the field's range.
class TIntegerField : public TField {
  ORVI_CLASS(TIntegerField)
public:
  explicit TIntegerField(std::string Name, TFieldKind Kind = fkData, TFieldType Type = ftInteger);
  int64_t MinValue() const { return FMin; }
  int64_t MaxValue() const { return FMax; }

protected:
  Variant Convert(const Variant& Value) const override;
  Variant ParseText(const std::string& Text) const override;

private:
  int64_t FMin, FMax;
};

class TSmallintField : public TIntegerField {
  ORVI_CLASS(TSmallintField)
public:
  explicit TSmallintField(std::string Name, TFieldKind Kind = fkData)
      : TIntegerField(std::move(Name), Kind, ftSmallint) {}
};

class TWordField : public TIntegerField {
  ORVI_CLASS(TWordField)
public:
  explicit TWordField(std::string Name, TFieldKind Kind = fkData)
      : TIntegerField(std::move(Name), Kind, ftWord) {}
};

class TLargeintField : public TIntegerField {
  ORVI_CLASS(TLargeintField)
public:
  explicit TLargeintField(std::string Name, TFieldKind Kind = fkData)
      : TIntegerField(std::move(Name), Kind, ftLargeint) {}
};

class TFloatField : public TField {
  ORVI_CLASS(TFloatField)
public:
  explicit TFloatField(std::string Name, TFieldKind Kind = fkData, TFieldType Type = ftFloat)
      : TField(Type, std::move(Name), Kind) {}
  // A FormatFloat pattern for the shown text; empty shows the shortest exact text.
  std::string DisplayFormat;

protected:
  Variant Convert(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
  Variant ParseText(const std::string& Text) const override;
};

class TCurrencyField : public TFloatField {
  ORVI_CLASS(TCurrencyField)
public:
  explicit TCurrencyField(std::string Name, TFieldKind Kind = fkData)
      : TFloatField(std::move(Name), Kind, ftCurrency) {}
};

// A fixed-point decimal (four decimals at most); GetSize is the number of decimals. With
// decimals it is no whole number: AsFloat keeps them.
class TBCDField : public TField {
  ORVI_CLASS(TBCDField)
public:
  explicit TBCDField(std::string Name, TFieldKind Kind = fkData)
      : TField(ftBCD, std::move(Name), Kind) {}

protected:
  Variant Convert(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
  Variant ParseText(const std::string& Text) const override;
};

class TBooleanField : public TField {
  ORVI_CLASS(TBooleanField)
public:
  explicit TBooleanField(std::string Name, TFieldKind Kind = fkData)
      : TField(ftBoolean, std::move(Name), Kind) {}

protected:
  Variant Convert(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
  Variant ParseText(const std::string& Text) const override;
};

class TDateTimeField : public TField {
  ORVI_CLASS(TDateTimeField)
public:
  explicit TDateTimeField(std::string Name, TFieldKind Kind = fkData, TFieldType Type = ftDateTime)
      : TField(Type, std::move(Name), Kind) {}

protected:
  Variant Convert(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
  Variant ParseText(const std::string& Text) const override;
};

class TDateField : public TDateTimeField {
  ORVI_CLASS(TDateField)
public:
  explicit TDateField(std::string Name, TFieldKind Kind = fkData)
      : TDateTimeField(std::move(Name), Kind, ftDate) {}
};

class TTimeField : public TDateTimeField {
  ORVI_CLASS(TTimeField)
public:
  explicit TTimeField(std::string Name, TFieldKind Kind = fkData)
      : TDateTimeField(std::move(Name), Kind, ftTime) {}
};

// Bytes or long text, kept whole in the record; the shown text names the kind.
class TBlobField : public TField {
  ORVI_CLASS(TBlobField)
public:
  explicit TBlobField(std::string Name, TFieldKind Kind = fkData, TFieldType Type = ftBlob)
      : TField(Type, std::move(Name), Kind) {}
  bool IsBlob() const override { return true; }

protected:
  Variant Convert(const Variant& Value) const override;
  std::string GetText(bool Display) const override;
};

class TMemoField : public TBlobField {
  ORVI_CLASS(TMemoField)
public:
  explicit TMemoField(std::string Name, TFieldKind Kind = fkData)
      : TBlobField(std::move(Name), Kind, ftMemo) {}
};

// A new field of the class that stands for Type.
std::unique_ptr<TField> CreateField(TFieldType Type, const std::string& Name,
                                    TFieldKind Kind = fkData);

// The fields of a data set, in order; names compare without regard to case.
class TFields {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TField* operator[](int32_t Index) const { return FItems.at(Index).get(); }
  TField* FindField(std::string_view Name) const;
  TField* FieldByName(std::string_view Name) const; // EDatabaseError when missing

private:
  friend class TDataSet;
  std::vector<std::unique_ptr<TField>> FItems;
  std::unordered_map<std::string, TField*> FByName; // by upper-case name
};

struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int32_t Size = 0; // characters of a string, decimals of a BCD
  bool Required = false;
};

class TFieldDefs {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TFieldDef& operator[](int32_t Index) const { return FItems.at(Index); }
  void Add(std::string Name, TFieldType Type, int32_t Size = 0, bool Required = false);
  int32_t IndexOf(std::string_view Name) const; // -1 when missing
  void Clear() { FItems.clear(); }

private:
  std::vector<TFieldDef> FItems;
};

// ---------------------------------------------------------------------------------------
// The data set: the record window and its state machine over an abstract store.

class TDataSet : public TComponent {
  ORVI_CLASS(TDataSet)
public:
  explicit TDataSet(TComponent* AOwner = nullptr);
  ~TDataSet() override;

  bool GetActive() const { return FState != dsInactive; }
  void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }

  TFieldDefs& FieldDefs() { return FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  // A persistent field (calculated, lookup, or one chosen for a store column); the data
  // set owns it. Only while closed.
  TField* AddField(std::unique_ptr<TField> Field);
  TField* FindField(std::string_view Name) const { return FFields.FindField(Name); }
  TField* FieldByName(std::string_view Name) const { return FFields.FieldByName(Name); }
  void GetFieldNames(TStrings& List) const;

  // Moves. Each first leaves an edited record (links' UpdateData, then post or cancel).
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  int32_t MoveBy(int32_t Distance); // the distance moved
  bool Eof() const { return FEOF; }
  bool Bof() const { return FBOF; }
  bool IsEmpty() const { return FRecordCount == 0; }
  // Records of the store (with Filtered, those accepted).
  int64_t RecordCount();
  // 1-based number of the current record; -1 when unknown (filtered, new).
  int64_t GetRecNo();
  void SetRecNo(int64_t Value);
  virtual bool IsSequenced() const { return !FFiltered; }
  virtual bool IsUniDirectional() const { return false; }
  bool CanModify() const { return GetActive() && GetCanModify(); }

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Asks the links for their pending edits (UpdateData); only while editing.
  void UpdateRecord();
  // Leaves edit or insert state: posts a modified record, cancels an untouched one.
  void CheckBrowseMode();

  // Bookmarks are the record's key as text; empty without a record.
  std::string GetBookmark() const;
  void SetBookmark(const std::string& Value); // EDatabaseError when no record has it
  bool BookmarkValid(const std::string& Value);
  // Moves to the first record whose fields (names separated by ';') equal Values.
  bool Locate(const std::string& KeyFields, const std::vector<Variant>& Values,
              TLocateOptions Options = 0);
  // The result fields' value of that record, without moving; Null when none.
  Variant Lookup(const std::string& KeyFields, const std::vector<Variant>& Values,
                 const std::string& ResultField);

  void DisableControls() {
    if (FDisableCount++ == 0) FDisableState = FState;
  }
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // Records that OnFilterRecord refuses are skipped while Filtered holds. Filter is the
  // application's own filter text, kept for the handler and for whoever watches it; it
  // never becomes part of a query.
  const std::string& GetFilter() const { return FFilter; }
  void SetFilter(const std::string& Value);
  bool GetFiltered() const { return FFiltered; }
  void SetFiltered(bool Value);

  // Master-detail: with MasterFields ("Detail=Master;…", or the same name on both sides),
  // only records whose fields equal the master's current ones are shown, and the set
  // follows the master's moves.
  TDataSource* GetMasterSource() const;
  void SetMasterSource(TDataSource* Value);
  const std::string& GetMasterFields() const { return FMasterFields; }
  void SetMasterFields(const std::string& Value);

  // The window, for links.
  int32_t BufferCount() const { return FBufferCount; }
  int32_t WindowCount() const { return FRecordCount; }
  int32_t GetActiveRecord() const { return FActiveRecord; }
  void SetActiveRecord(int32_t Value); // silently; fields and RecNo read that record

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TFilterRecordEvent OnFilterRecord;

protected:
  enum TGetMode : uint8_t { gmFirst, gmLast, gmNext, gmPrior, gmCurrent };
  enum TGetResult : uint8_t { grOK, grBOF, grEOF, grError };

  // The store, implemented by each kind of data set.
  // Fills FieldDefs and makes the store ready; a failure leaves the set closed.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // Reads the record of Mode (first, last, the one after or before From, or From's own
  // again) into Buffer's data values. Buffer may be From itself for gmCurrent.
  virtual TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode Mode, const TRecordBuffer* From) = 0;
  // Stores the record (Inserting: a new one, before the record keyed Before, or at the
  // end when Before is empty) and sets Buffer.Key. A failure leaves the store as it was.
  virtual void InternalPost(TRecordBuffer& Buffer, bool Inserting, const Variant& Before) = 0;
  virtual void InternalDelete(const TRecordBuffer& Buffer) = 0;
  // Records in the store, not counting master or filter restrictions.
  virtual int64_t InternalRecordCount() = 0;
  // 1-based position of the record; -1 when the store cannot tell.
  virtual int64_t InternalRecNo(const TRecordBuffer& Buffer) = 0;
  // The record at a 1-based position.
  virtual bool InternalGotoRecNo(int64_t RecNo, TRecordBuffer& Buffer) = 0;
  virtual bool GetCanModify() const { return true; }
  // Bookmark text to key and back.
  virtual Variant BookmarkToKey(const std::string& Bookmark) const;
  virtual std::string KeyToBookmark(const Variant& Key) const { return VarToStr(Key); }
  // The store's restriction changed (master values, filter); reread from the start.
  virtual void RestrictionChanged() {}
  // The store itself shows only the records of MasterValues (and counts them).
  virtual bool AppliesMasterValues() const { return false; }
  // Master-detail values by data field index, empty when there is no restriction.
  const std::vector<std::pair<int32_t, Variant>>& MasterValues() const { return FMasterValues; }
  int32_t DataFieldCount() const { return FFieldDefs.Count(); }

private:
  friend class TField;
  friend class TDataSource;
  friend class TDataLink;
  class TMasterLink;

  TFieldDefs FFieldDefs;
  TFields FFields;
  std::vector<TRecordBuffer> FBuffers;   // the window, [0, FRecordCount) valid
  TRecordBuffer FOldRecord;              // the edited record as it was, for Cancel
  TRecordBuffer FSpare;                  // reused for the record a move reads
  TRecordBuffer* FStateBuffer = nullptr; // the record being calculated or filtered
  Variant FInsertOrigin;                 // key of the record current before an insert
  std::vector<TDataSource*> FDataSources;
  std::unique_ptr<TMasterLink> FMasterLink;
  std::string FMasterFields;
  std::vector<std::pair<int32_t, Variant>> FMasterValues;
  std::string FFilter;
  int64_t FBaseRecNo = -1; // RecNo of the window's first record; -1 when unknown
  int64_t FCachedCount = -1;
  int32_t FBufferCount = 1;
  int32_t FRecordCount = 0;
  int32_t FActiveRecord = 0;
  int32_t FDisableCount = 0;
  TDataSetState FState = dsInactive;
  TDataSetState FDisableState = dsInactive;
  bool FBOF = true, FEOF = true;
  bool FModified = false;
  bool FFiltered = false;
  bool FInserting = false; // the new record's buffer sits in the window

  void DoOpen();
  void DoClose();
  void BindFields();
  void UnbindFields();
  void SetState(TDataSetState Value);
  void CheckActive() const;
  void CheckCanModify() const;
  void Notify(const TDataSetNotifyEvent& Event) {
    if (Event) Event(this);
  }

  // Window steps.
  TRecordBuffer NewBuffer() const;
  TRecordBuffer& Spare();
  TRecordBuffer* ActiveBuffer();
  const TRecordBuffer* ActiveBuffer() const;
  TGetResult Fetch(TRecordBuffer& Buffer, TGetMode Mode, const TRecordBuffer* From);
  bool Accepted(TRecordBuffer& Buffer);
  void CalculateFields(TRecordBuffer& Buffer);
  bool FetchNextIntoWindow();
  bool FetchPriorIntoWindow();
  bool JumpBy(int32_t Distance, int32_t& Moved);
  void ShiftLinks(int32_t Shift);
  void FillWindowAround(TRecordBuffer Current, int32_t Index);
  void ClearWindow();
  void ResyncTo(const Variant& Key);
  void Refill();
  void SetBufferCount(int32_t Value);
  void UpdateBufferCount();
  void MasterChanged();
  std::vector<std::pair<int32_t, Variant>> ComputeMasterValues() const;
  std::vector<TField*> FieldList(const std::string& Names) const;
  bool Matches(TRecordBuffer& Buffer, const std::vector<TField*>& Fields,
               const std::vector<Variant>& Values, TLocateOptions Options);

  void DataEvent(TDataEvent Event, TField* Field = nullptr);
  Variant& Slot(const TField& Field);
  const Variant* ReadSlot(const TField& Field) const;
  void SetFieldData(TField& Field, Variant Value);
};

// ---------------------------------------------------------------------------------------
// Data sources and links

class TDataSource : public TComponent {
  ORVI_CLASS(TDataSource)
public:
  explicit TDataSource(TComponent* AOwner = nullptr);
  ~TDataSource() override;

  TDataSet* GetDataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TDataSetState State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }

  std::function<void(TDataSource* Sender, TField* Field)> OnDataChange;
  std::function<void(TDataSource* Sender)> OnStateChange;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TDataSet;
  friend class TDataLink;
  TDataSet* FDataSet = nullptr;
  std::vector<TDataLink*> FLinks;
  bool FEnabled = true;

  void DataEvent(TDataEvent Event, TField* Field);
  void UpdateLinks();
};

class TDataLink {
public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* GetDataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const { return FDataSource ? FDataSource->GetDataSet() : nullptr; }
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }

  // The link's window of records, a part of the data set's.
  int32_t GetBufferCount() const { return FBufferCount; }
  void SetBufferCount(int32_t Value);
  int32_t RecordCount() const;
  int32_t GetActiveRecord() const;
  void SetActiveRecord(int32_t Value);
  bool GetBOF() const; // BOF and EOF (a C macro name) as properties
  bool GetEOF() const;
  int32_t MoveBy(int32_t Distance);
  // Puts the data set in edit state when it is not; false when it cannot be.
  bool Edit();
  // The data set's UpdateRecord: the links' UpdateData while editing.
  void UpdateRecord();

protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() {}
  virtual void DataSetScrolled(int32_t Distance) {}
  virtual void RecordChanged(TField* Field) {}
  virtual void EditingChanged() {}
  virtual void UpdateData() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void CheckBrowseMode() {}

private:
  friend class TDataSource;
  friend class TDataSet;
  TDataSource* FDataSource = nullptr;
  int32_t FBufferCount = 1;
  int32_t FFirstRecord = 0; // index of the link's first record in the data set's window
  bool FActive = false;
  bool FEditing = false;
  bool FUpdating = false;

  void DataEvent(TDataEvent Event, TField* Field);
  void UpdateState();
  void UpdateRange();
};

} // namespace orvi
