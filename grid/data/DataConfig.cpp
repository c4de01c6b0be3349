// The column layout of a database grid or view as XML.
//
// Load: the text as UTF-8 (or, when it is not, in the ANSI code page of older layouts) ->
// parsed -> the root checked -> every column read and its cell kind looked up -> only
// then the grid changes: the column count, then each column's title, field, kind and
// visibility -> DataConfigLoaded.
#include "grid/data/Qddbgrids.h"

#include "grid/cells/Qdstdcells.h"
#include "grid/model/Qdgridconsts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFiles.h"
#include "platform/xml/XmlDoc.h"

#include <vector>

namespace orvi {

namespace {

constexpr const char* EmptyLayout = R"(<?xml version="1.0"?><OrviDBGrid/>)";

struct TColumnLayout {
  std::string Title, Field, CellType;
  bool Visible = true;
};

std::string ChildText(const TXmlElement& E, const char* Name) {
  TXmlElement Child = E.FindChild(Name);
  return Child ? Child.GetText() : std::string();
}

// The layout's columns, each checked; nothing is applied yet. No "Columns" element:
// false, and the columns stay as they are.
bool ReadLayout(const std::string& Text, std::vector<TColumnLayout>& Columns) {
  TXmlDocument Doc;
  Doc.LoadFromText(DecodeText(Text));
  TXmlElement Root = Doc.Root();
  if (!SameText(Root.GetName(), "OrviDBGrid")) throw Exception(GridConsts::SUnknownDataConfig);
  TXmlElement List = Root.FindChild("Columns");
  if (!List) return false;
  for (TXmlElement C = List.FirstChild(); C; C = C.NextSibling()) {
    TColumnLayout L{ChildText(C, "Title"), ChildText(C, "Field"), ChildText(C, "CellType")};
    TQdCellTypeManager::CellTypeByName(L.CellType); // an unknown kind raises here
    if (TXmlElement V = C.FindChild("Visible")) L.Visible = SameText(Trim(V.GetText()), "True");
    Columns.push_back(std::move(L));
  }
  return true;
}

} // namespace

void TQdBaseDBGrid::SaveDataConfig(std::string& Text) const {
  TXmlDocument Doc;
  Doc.LoadFromText(EmptyLayout);
  TXmlElement List = Doc.Root().AddChild("Columns");
  auto* Self = const_cast<TQdBaseDBGrid*>(this); // column objects are made on first read
  for (int32_t C = 1; C < GetColCount(); ++C) {
    TQdDBGridColumn* Column = Self->GetDBColumns(C);
    TXmlElement E = List.AddChild("Column");
    if (std::string T = Column->GetTitle(); !T.empty()) E.AddChild("Title").SetText(T);
    if (!Column->FieldName.empty()) E.AddChild("Field").SetText(Column->FieldName);
    if (std::string K = Column->GetCellTypeName(); !K.empty()) E.AddChild("CellType").SetText(K);
  }
  Text = Doc.SaveToText();
}

void TQdBaseDBGrid::LoadDataConfig(const std::string& Text) {
  std::vector<TColumnLayout> Columns;
  if (ReadLayout(Text, Columns)) {
    SetColCount(static_cast<int32_t>(Columns.size()) + 1);
    for (size_t I = 0; I < Columns.size(); ++I) {
      const int32_t Col = static_cast<int32_t>(I) + 1;
      TQdDBGridColumn* Column = GetDBColumns(Col);
      Column->SetTitle(Columns[I].Title);
      Column->FieldName = Columns[I].Field;
      Column->SetCellTypeName(Columns[I].CellType);
      Column->SetVisible(Columns[I].Visible);
    }
  }
  DataConfigLoaded();
}

void TQdBaseDBGrid::SaveDataConfigFile(const std::string& FileName) const {
  std::string Text;
  SaveDataConfig(Text);
  SaveFileSafely(FileName, [&](TStream& S) { S.WriteBuffer(Text.data(), int64_t(Text.size())); });
}

void TQdBaseDBGrid::LoadDataConfigFile(const std::string& FileName) {
  TFileStream File(FileName, fmOpenRead);
  std::string Text(static_cast<size_t>(File.GetSize()), '\0');
  File.ReadBuffer(Text.data(), int64_t(Text.size()));
  LoadDataConfig(Text);
}

void TQdBaseDBGrid::ReadDataConfig(TStream& Stream) {
  const int32_t Count = Stream.ReadInt32();
  // A count that is negative or runs past the stream is the stream's own error.
  if (Count < 0 || Count > Stream.Remaining()) throw EReadError(RtlConsts::SReadError);
  std::string Text(static_cast<size_t>(Count), '\0');
  Stream.ReadBuffer(Text.data(), Count);
  LoadDataConfig(Text);
}

void TQdBaseDBGrid::WriteDataConfig(TStream& Stream) const {
  std::string Text;
  SaveDataConfig(Text);
  Stream.WriteInt32(static_cast<int32_t>(Text.size()));
  Stream.WriteBuffer(Text.data(), int64_t(Text.size()));
}

void TQdBaseDBGrid::DefineProperties(TFiler* Filer) {
  TQdCustomDataGrid::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "DataConfig", [this](TStream& S) { ReadDataConfig(S); },
      [this](TStream& S) { WriteDataConfig(S); }, true);
}

} // namespace orvi
