#pragma once
// The window composer lets a skin build a window's content from parts the user switches on
// and off: one central part and side parts above, below, left and right of it. The skin
// declares the parts once as a "windowcomposer" resource (the description and its items);
// the controller owns the show and title values that the setup popup's check boxes and the
// composer view share.

#include "base/CmArray.h"
#include "base/FString.h"
#include "base/String.h"
#include "core/WeakAddressRef.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/IController.h"

#include <string>
#include <vector>

namespace Quillmark {

class FTagNode;
class FTagItemNode;

namespace Binding {
class Value;
}

class UWindowComposerItem : public CmObject
{
public:
	SW_OBJECT_CLASS(UWindowComposerItem, CmObject)

	enum Location : int32
	{
		kCenter = 0x1,
		kTop = 0x2,
		kLeft = 0x4,
		kRight = 0x8,
		kBottom = 0x10,
		kInner = 0x20,
		kSideMask = 0x1f
	};
	enum Style : int32
	{
		kOptional = 0x1,
		kDefaultShow = 0x2,
		kSizable = 0x4,
		kAttachInvert = 0x8,
		kResize = 0x10,
		kAdjustWindowPosition = 0x20,
		kNoCheckbox = 0x40
	};

	UWindowComposerItem() = default;
	CmObject* clone() const override { return new UWindowComposerItem(*this); }

	// Null for an item without a readable "location".
	static UWindowComposerItem* fromNode(const FTagItemNode& node);

	int32 getSide() const { return location & kSideMask; }
	bool isInner() const { return (location & kInner) != 0; }
	// Gets a show value and, normally, a check box.
	bool takesPart() const { return (style & kOptional) || !value.empty() || !showName.empty(); }

	std::string name;
	int32 location = 0;
	int32 style = 0;
	String title;
	std::string exclusive;
	std::string condition;
	std::string controllerName;
	std::string separatorValue;
	std::string showName;
	std::string value;
	std::string titleKey;
};

class UWindowComposerDescription : public FObject
{
public:
	SW_OBJECT_CLASS(UWindowComposerDescription, FObject)

	UWindowComposerDescription() = default;
	UWindowComposerDescription(const UWindowComposerDescription&) = delete;
	UWindowComposerDescription& operator=(const UWindowComposerDescription&) = delete;

	// From a "windowcomposer" resource node; one reference for the caller.
	static UWindowComposerDescription* fromNode(const FTagNode& node);

	void addItem(UWindowComposerItem* item);
	UWindowComposerItem* getItem(int32 index) const;
	int32 countItems() const { return int32(items.size()); }
	UWindowComposerItem* findItemByShowName(const std::string& showName) const;
	// "window-composer" when empty.
	std::string getName() const { return name.empty() ? std::string("window-composer") : name; }
	void setName(const std::string& value) { name = value; }

private:
	std::vector<IPtr<UWindowComposerItem>> items;
	std::string name;
};

class UWindowComposerController : public FController
{
public:
	SW_OBJECT_CLASS(UWindowComposerController, FController)

	static constexpr const char8* kBuiltInTemplate = "WindowComposer";
	static constexpr const char8* kCheckboxData = "window-composer-checkbox";
	static constexpr const char8* kLayoutChanged = "ComposerLayoutChanged";

	UWindowComposerController(UWindowComposerDescription* description, IController* outer);
	// A copy with values of its own, starting from the original's.
	UWindowComposerController(const UWindowComposerController& other);
	~UWindowComposerController() override;
	UWindowComposerController& operator=(const UWindowComposerController&) = delete;

	CmObject* clone() const override { return new UWindowComposerController(*this); }
	void update(CmObject* changed, int32 message) override;
	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override { return getValue(name) != nullptr; }
	UView* verifyView(UView* view, FViewNode* node) override;

	UWindowComposerDescription* getDescription() const { return description.get(); }
	// The surrounding controller while it lives, else null.
	IController* getOuter() const;
	UValueContainer& getValues() const { return *values; }
	// The show value of an item (its own or the outer controller's), or null.
	Binding::Value* findShowValue(const UWindowComposerItem& item);
	// Whether the outer controller confirms the item's condition (true without one).
	bool conditionHolds(const UWindowComposerItem& item);

private:
	IPtr<UWindowComposerDescription> description;
	IController* outer = nullptr;
	// The outer controller is not held: the guard tells when it is gone.
	Core::ReferencePtr<Core::WeakAddressRef> outerGuard;
	IPtr<UValueContainer> values;
	bool inLookup = false;

	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	void setOuter(IController* controller);
	void takeItemsOn();
	Binding::Value* outerValue(const std::string& name);
};

} // namespace Quillmark
