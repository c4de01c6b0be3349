// The designer host: palette -> CreateComponent (the registry's class, shown on the
// stage) -> properties and verbs through the registry's editors -> SaveForm.
#include "DesignHost.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/SimpleCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Streams.h"
#include "platform/system/Dialogs.h"
#include "platform/system/StdDialogs.h"

namespace orvi {

namespace {
constexpr const char* Page = "OrviGrid";
constexpr const char* Title = "orvi-designer";
} // namespace

// The controls get this host as their owner in the constructor argument, so nothing here deletes
// them. The stage is aligned alClient and takes whatever the palette on the left and the side
// panel on the right leave over.
TDesignHost::TDesignHost() {
  SetBounds(40, 40, 1100, 700);
  GetFont()->SetName("宋体");
  GetFont()->SetSize(9);

  FPalette = new TListBox(this);
  FPalette->SetParent(this);
  FPalette->SetAlign(alLeft);
  FPalette->SetWidth(150);
  for (TClass C : GetPaletteClasses(Page)) FPalette->GetItems()->Add(C->ClassName());
  FPalette->OnClick = [this](TObject*) {
    if (FPalette->GetItemIndex() >= 0)
      CreateComponent(FPalette->GetItems()->Get(FPalette->GetItemIndex()));
  };

  FSide = new TPanel(this);
  FSide->SetParent(this);
  FSide->SetAlign(alRight);
  FSide->SetWidth(280);
  FSide->SetBevelOuter(bvNone);
  FSaveButton = new TButton(this);
  FSaveButton->SetCaption("保存");
  FSaveButton->SetParent(FSide);
  FSaveButton->SetBounds(4, 4, 80, 24);
  FSaveButton->OnClick = [this](TObject*) { SaveWithDialog(); };
  FValueBox = new TComboBox(this);
  FValueBox->SetParent(FSide);
  FValueBox->SetBounds(4, 34, 190, 22);
  FSetButton = new TButton(this);
  FSetButton->SetCaption("设置");
  FSetButton->SetParent(FSide);
  FSetButton->SetBounds(198, 34, 76, 22);
  FSetButton->OnClick = [this](TObject*) { ApplyValue(); };
  FProperties = new TListBox(this);
  FProperties->SetParent(FSide);
  FProperties->SetBounds(4, 62, 270, 600);
  FProperties->OnClick = [this](TObject*) { PropertyChosen(); };

  FStage = new TPanel(this);
  FStage->SetParent(this);
  FStage->SetAlign(alClient);
  FStage->SetBevelOuter(bvLowered);
  FVerbMenu = new TPopupMenu(this);
  UpdateCaption();
}

TDesignHost::~TDesignHost() {
  // The component goes before the controls it sits in.
  FComponent = nullptr;
  // FComponent_ owns the component and FComponent merely points at it, so the pointer is cleared
  // before the object is destroyed.
  FComponent_.reset();
}

// Replaces the current component. An unknown name throws, and a class whose object is no
// TComponent gives nullptr; in both cases the old component stays. The result belongs to the host
// and dies when the next one takes its place.
TComponent* TDesignHost::CreateComponent(const std::string& ClassName) {
  TClass Class = nullptr;
  for (TClass C : GetPaletteClasses(Page))
    if (C->ClassName() == ClassName) Class = C;
  if (!Class) throw EClassNotFound("Class " + ClassName + " not found");
  std::unique_ptr<TObject> Made(Class->Create());
  auto* Component = dynamic_cast<TComponent*>(Made.get());
  if (!Component) return nullptr;
  // Until here Made frees the object if the cast fails; now FComponent_ takes over the ownership.
  Made.release();
  FComponent = nullptr;
  FComponent_.reset(Component);
  FComponent = Component;
  // Drops the first letter of the class name and adds a 1: TButton would become Button1.
  Component->SetName(ClassName.substr(1) + "1");
  // A component that is no control is not placed on the stage and gets no right-click handler.
  if (auto* Control = dynamic_cast<TControl*>(Component)) {
    Control->SetParent(FStage);
    Control->SetAlign(alClient);
    Control->OnMouseUp = [this, Control](TObject*, TMouseButton Button, TShiftState, int32_t X,
                                         int32_t Y) {
      if (Button == mbRight) PopupVerbs(Control->ClientToScreen(TPoint(X, Y)));
    };
  }
  FModified = true;
  RefreshProperties();
  UpdateCaption();
  return Component;
}

void TDesignHost::Modified() {
  FModified = true;
  RefreshProperties();
  UpdateCaption();
}

void TDesignHost::UpdateCaption() {
  std::string Caption = Title;
  if (FComponent) Caption += " - " + FComponent->GetName();
  if (FModified) Caption += " *";
  SetCaption(Caption);
}

// Rebuilds the list and FShownProps together, so that entry N of one is property N of the other;
// GetSelectedProperty relies on this. The selection is restored by position, not by property name.
void TDesignHost::RefreshProperties() {
  int32_t Index = FProperties->GetItemIndex();
  FProperties->GetItems()->Clear();
  FShownProps.clear();
  if (!FComponent) return;
  for (const TPropInfo* Info : GetPropList(FComponent->ClassType())) {
    // Properties that hold an object or cannot be written are left out, as ApplyValue sets a
    // property from one line of text.
    if (Info->Kind() == TTypeKind::tkClass || Info->IsReadOnly()) continue;
    FShownProps.push_back(Info);
    FProperties->GetItems()->Add(Info->Name() + " = " +
                                 GetPropertyEditor(FComponent, Info)->GetValue());
  }
  if (Index >= 0 && Index < FProperties->GetItems()->Count()) FProperties->SetItemIndex(Index);
}

const TPropInfo* TDesignHost::GetSelectedProperty() const {
  int32_t Index = FProperties->GetItemIndex();
  return Index >= 0 && Index < int32_t(FShownProps.size()) ? FShownProps[size_t(Index)] : nullptr;
}

void TDesignHost::PropertyChosen() {
  const TPropInfo* Info = GetSelectedProperty();
  if (!Info) return;
  auto Editor = GetPropertyEditor(FComponent, Info);
  FValueBox->GetItems()->Clear();
  for (const std::string& Name : Editor->GetValues()) FValueBox->GetItems()->Add(Name);
  FValueBox->SetText(Editor->GetValue());
}

// The list is refreshed after the value is set, so it shows what the property now holds, not the
// text typed. If SetValue throws, Modified is not reached.
void TDesignHost::ApplyValue() {
  const TPropInfo* Info = GetSelectedProperty();
  if (!Info) return;
  GetPropertyEditor(FComponent, Info)->SetValue(FValueBox->GetText());
  if (auto* Control = dynamic_cast<TControl*>(FComponent)) Control->Invalidate();
  Modified();
}

// Builds the menu anew on each call from the verbs of the component's editor; without an editor
// nothing pops up.
void TDesignHost::PopupVerbs(TPoint ScreenPos) {
  FVerbMenu->GetItems()->Clear();
  auto Editor = GetComponentEditor(FComponent, this);
  if (!Editor) return;
  for (int32_t I = 0; I < Editor->GetVerbCount(); ++I) {
    auto* Item = new TMenuItem;
    Item->SetCaption(Editor->GetVerb(I));
    Item->OnClick = [this, I](TObject*) {
      // A fresh editor: the verb may run a modal window after the menu is gone.
      if (auto Verbs = GetComponentEditor(FComponent, this)) Verbs->ExecuteVerb(I);
    };
    FVerbMenu->GetItems()->Add(Item);
  }
  FVerbMenu->Popup(ScreenPos.X, ScreenPos.Y);
}

// The component is written to memory first because fmCreate empties an existing file: if
// WriteComponent throws, the old file is untouched. FModified is cleared after the write, so a
// save that throws leaves the form marked as changed.
void TDesignHost::SaveForm(const std::string& FileName) {
  if (!FComponent) return;
  TMemoryStream Form;
  WriteComponent(Form, FComponent);
  TFileStream File(FileName, fmCreate);
  File.WriteBuffer(Form.Memory(), Form.GetSize());
  FModified = false;
  UpdateCaption();
}

// Returns false both when the dialog is cancelled and when saving fails with an Exception, which
// is shown here and not passed on to the caller.
bool TDesignHost::SaveWithDialog() {
  TSaveDialog Dialog;
  Dialog.Filter = "窗体文件(*.form)|*.form|所有文件|*.*";
  Dialog.DefaultExt = ".form";
  if (!Dialog.Execute(this)) return false;
  try {
    SaveForm(Dialog.FileName);
  } catch (const Exception& E) {
    MessageBox(E.what(), Title, MB_OK | MB_ICONERROR, this);
    return false;
  }
  return true;
}

} // namespace orvi
