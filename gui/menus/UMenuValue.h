#pragma once
// The value behind every control that chooses one entry of a menu: its integer is the flat
// index of the chosen item or, in tag mode, its tag; its range, text and stepping follow the
// menu. It can tell its listener before and after the menu is shown.

#include "base/values/IntValue.h"
#include "gui/menus/UMenu.h"

namespace Quillmark {

// The menu face of a value, for code that knows the value only by interface.
class IOptionMenu : public FUnknown
{
public:
	SW_INTERFACE_IID(0x26288B25, 0x9C3943DA, 0x9C4CA12D, 0xB682160E)

	virtual void setOptionFlags(int32 flags) = 0;
	virtual bool isTagMode() const = 0;
	// The menu's interface (borrowed).
	virtual IMenu* getOptionMenu() = 0;
	virtual void updateRange() = 0;
	virtual void prepareForPopup() = 0;

protected:
	~IOptionMenu() = default;
};

class UMenuValue : public Binding::IntValue, public IOptionMenu
{
public:
	SW_OBJECT_CLASS(UMenuValue, Binding::IntValue)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kTagMode = 1,
		kAskCanSelect = 2,
		kPopupMessages = 4
	};

	// The most integers a menu is built for (makeMenu).
	static constexpr int64 kMaxMenuRange = 10000;

	// Without a menu the value makes an empty one.
	explicit UMenuValue(UMenu* menu = nullptr, uint32 flags = 0);
	UMenuValue(const UMenuValue& other);
	~UMenuValue() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return IntValue::addRef(); }
	uint32 release() override { return IntValue::release(); }
	CmObject* clone() const override { return new UMenuValue(*this); }

	void setMenu(UMenu* menu);
	UMenu* getMenu() const { return menu; }

	// ---- the value's rules ----
	int32 constrain(int32 value) override;
	void decrement() override { step(-1); }
	void increment() override { step(1); }
	// As many single steps as one edit, each to the next item that can be chosen, up to the
	// first that cannot be taken.
	void stepBy(int32 steps) override;
	// Where n single steps up or down take the value, for any whole n: false when the first
	// step does not move it. In tag mode a repeated tag can send the steps round (a step starts
	// from the first item with the value's tag), so only the rest of whole rounds is taken; the
	// work is bounded by the menu's length, not by n.
	bool valueAfterSteps(double n, bool up, int32& result);
	void toString(String& text) override;
	void fromString(const char16* text) override;

	// ---- popups ----
	virtual void beforePopup();
	virtual void afterPopup();
	// Tag mode follows the argument; the other flags are only ever added.
	virtual void setMenuFlags(uint32 flags);
	uint32 getMenuFlags() const { return menuFlags; }

	// ---- IOptionMenu ----
	void setOptionFlags(int32 flags) override { setMenuFlags(uint32(flags)); }
	bool isTagMode() const override { return (menuFlags & kTagMode) != 0; }
	IMenu* getOptionMenu() override { return menu ? static_cast<IMenu*>(menu.get()) : nullptr; }
	void updateRange() override;
	void prepareForPopup() override { beforePopup(); }

	// The value itself, or the final target of a proxy, when it is a menu value; else null.
	static UMenuValue* fromValue(Binding::Value* value);
	// A menu for any value (one reference for the caller), null without a value or for a range
	// of more than kMaxMenuRange integers.
	static UMenu* makeMenu(Binding::Value* value, CmObject* target, int32 columns, bool noCheck);

	// Brackets a popup of the value's menu with beforePopup and afterPopup; holds the value.
	class PopupGuard
	{
	public:
		explicit PopupGuard(UMenuValue* value);
		~PopupGuard();
		PopupGuard(const PopupGuard&) = delete;
		PopupGuard& operator=(const PopupGuard&) = delete;

	private:
		IPtr<UMenuValue> value;
	};

	// The item the integer stands for, null when none.
	UMenuItem* getCurrentItem() const;

private:
	IPtr<UMenu> menu;
	uint32 menuFlags = 0;

	void step(int32 direction);
	void sendPopupMessage(const char8* name);
};

} // namespace Quillmark
