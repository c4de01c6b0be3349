// TComponent: a persistent object with an owner, a name and a state.
//
// An owner frees the components it owns when it is destroyed. A component that keeps
// a plain pointer to another component asks for a free notification (FreeNotification)
// and clears the pointer in its Notification override when opRemove arrives; an owner
// also tells all its components when one of them is inserted or removed. Stored forms
// (Filer.h) load a component with csLoading set and call Loaded when everything of the
// form has been read.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Sets.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvi {

class TReader;
class TWriter;

class EComponentError : public Exception {
public:
  using Exception::Exception;
};

namespace RtlConsts {
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
} // namespace RtlConsts

enum TComponentStateFlag : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TComponentStyleFlag : uint8_t { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

enum TOperation : uint8_t { opInsert, opRemove };

// A name made of ASCII letters, digits and underscores that does not start with a digit.
bool IsValidIdent(std::string_view Ident);

class TComponent : public TPersistent, public virtual IInterface {
  ORVI_CLASS(TComponent)
public:
  using TGetChildProc = std::function<void(TComponent* Child)>;

  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // The owner decides the lifetime; counting does nothing.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  TComponent* Owner() const { return FOwner; }
  TPersistent* GetOwner() override { return FOwner; }
  std::string GetNamePath() override { return FName; }

  const std::string& GetName() const { return FName; }
  // EComponentError for a name that is no identifier or that a sibling already has.
  virtual void SetName(const std::string& NewName);
  int32_t GetTag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

  int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* GetComponent(int32_t Index) const; // EListError out of range
  int32_t GetComponentIndex() const;             // -1 without an owner
  void SetComponentIndex(int32_t Index);
  // The owned component of that name (without regard to case), or nullptr.
  TComponent* FindComponent(std::string_view Name) const;
  // Takes AComponent over from its previous owner, if any.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
  void SetDesigning(bool Value, bool SetChildren = true);
  // A sub-component is owned by the object that publishes it and stored as part of it.
  void SetSubComponent(bool IsSubComponent);
  // Marks this component and everything it owns as being destroyed; derived
  // destructors that notify others may call it first.
  void Destroying();

  // Both components are told (Notification with opRemove) when the other is destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Parent-child structure of stored forms (a control's parent): none by default.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) {}
  // The components a stored form writes inside this one: none by default; containers
  // (forms and the like) pass the components they own.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) {}

  // Called once the whole stored form has been read; clears csLoading.
  virtual void Loaded();

protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);

private:
  friend class TReader;
  friend class TWriter;
  friend class TFormLoader;

  TComponent* FOwner = nullptr;
  std::string FName;
  int32_t FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle = {csInheritable};

  void NotifyFreeWatchers();
  void Unlink(TComponent* AComponent); // from the owned list, without notification
};

} // namespace orvi
