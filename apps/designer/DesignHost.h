// The host of orvi-designer: one component of the palette page "OrviGrid", created
// through the design registry and shown live, with its editor's verbs on the right
// button, its published properties in a list (values of a property editor's list as a
// drop-down), a modified mark in the caption, and its stored form saved to a file.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/rtl/DesignIntf.h"

#include <memory>
#include <string>
#include <vector>

namespace orvi {

class TButton;
class TComboBox;
class TListBox;
class TPanel;
class TPopupMenu;
class TPropInfo;

class TDesignHost : public TForm, public IDesigner {
public:
  TDesignHost();
  ~TDesignHost() override;

  // A component of a class on the page, in place of the one shown; EClassNotFound for
  // a class that is not there.
  TComponent* CreateComponent(const std::string& ClassName);
  TComponent* GetComponent() const { return FComponent; }
  void Modified() override;
  bool GetModified() const { return FModified; }
  // The component's stored form (WriteComponent); the mark goes.
  void SaveForm(const std::string& FileName);
  // The save dialog, then SaveForm; false when cancelled.
  bool SaveWithDialog();

  // The property list: one line "Name = value" per published property.
  void RefreshProperties();
  const TPropInfo* GetSelectedProperty() const;
  // The value box's text into the selected property through its editor.
  void ApplyValue();
  // The verbs of the component's editor, shown at a screen point.
  void PopupVerbs(TPoint ScreenPos);

  TListBox* GetPalette() const { return FPalette; }
  TListBox* GetProperties() const { return FProperties; }
  TComboBox* GetValueBox() const { return FValueBox; }
  TButton* GetSetButton() const { return FSetButton; }
  TButton* GetSaveButton() const { return FSaveButton; }
  TPopupMenu* GetVerbMenu() const { return FVerbMenu; }
  TPanel* GetStage() const { return FStage; }

private:
  TListBox* FPalette;
  TPanel* FSide;
  TListBox* FProperties;
  TComboBox* FValueBox;
  TButton* FSetButton;
  TButton* FSaveButton;
  TPanel* FStage;
  TPopupMenu* FVerbMenu;
  std::unique_ptr<TComponent> FComponent_;
  TComponent* FComponent = nullptr;
  std::vector<const TPropInfo*> FShownProps;
  bool FModified = false;
  void UpdateCaption();
  void PropertyChosen();
};

} // namespace orvi
