#pragma once
// Menu items: the abstract item (title, name, flags, menu id, parent, icon) and the command
// item that reports its choice to a target as "MenuSelect" and asks it "MenuCanSelect". Every
// visible change reaches the native menu of the parent and the clones of the parent menu.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/String.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "graphics/IconFonts.h"
#include "gui/menus/IMenuItem.h"
#include "gui/menus/UKeyCode.h"

#include <variant>

namespace Quillmark {

class UBitmap;
class UMenu;
class UMenuBar;

namespace UI::Platform {
class IMenu;
}

class UMenuItem : public CmObject, public FStrIDAttributeList, public IMenuItem, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(UMenuItem, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kEnabled = 0x1,
		kChecked = 0x2,
		// Set by value menus on items that begin a new column; no meaning to the menus.
		kColumnBreak = 0x4,
		kHidden = 0x8,
		kDisabledByMenuBar = 0x10,
		kRealized = 0x20,
		kManualEnable = 0x40,
		kAlwaysEnabled = 0x80,
		kNoTidyUp = 0x100,
		kFixedHidden = 0x200,
		kPlatformOption = 0x400,
		kOwnsTarget = 0x800, // command items
		kFlatEntry = 0x800 // menus
	};

	// None, a bitmap (held) or an icon-font glyph (by value).
	class Icon
	{
	public:
		Icon() = default;
		explicit Icon(UBitmap* bitmap);
		explicit Icon(const IconFonts::Icon& glyph) : value(glyph) {}

		bool isNone() const { return value.index() == 0; }
		UBitmap* getBitmap() const;
		const IconFonts::Icon* getGlyph() const { return std::get_if<IconFonts::Icon>(&value); }
		bool operator==(const Icon& other) const;
		bool operator!=(const Icon& other) const { return !(*this == other); }

	private:
		std::variant<std::monostate, IPtr<FUnknown>, IconFonts::Icon> value;
	};

	UMenuItem(const char16* title = nullptr, uint32 flags = 0, const Icon& icon = Icon());
	UMenuItem(const char16* title, int32 length, uint32 flags, const Icon& icon);
	~UMenuItem() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// ---- the item's operations ----
	virtual const String& getName() const { return name; }
	virtual bool isSeparator() const { return false; }
	virtual UMenu* getSubMenu() { return nullptr; }
	virtual void setEnabled(bool enable);
	virtual void setChecked(bool check) {}
	virtual void setHidden(bool hide);
	// With owns the caller hands over one reference.
	virtual void setTarget(CmObject* target, bool owns) {}
	virtual CmObject* getTarget() const { return nullptr; }
	virtual int32 getTag() const { return 0; }
	virtual void setTag(int32 tag) {}
	virtual void setKey(const UKeyCode& key) {}
	// False and the argument untouched when the item has no key equivalent.
	virtual bool getKey(UKeyCode& key) const { return false; }
	virtual bool canSelect() = 0;
	virtual bool select(const UKeyCode* key = nullptr) { return false; }
	// Mirrors a change into the native menu of the parent; true when the native item took it.
	virtual bool updatePlatform(uint32 mask);
	// Before a menu joins an active menu bar.
	virtual void willRealize() = 0;
	virtual void releasePlatform() = 0;

	// ---- IMenuItem ----
	int32 getType() override;
	const char16* getItemTitle() override;
	tresult setItemTitle(const char16* text) override;
	IMenu* getParent() override;
	int32 getState() override;
	tresult setState(int32 state) override;
	tresult reservedItem1() override { return ResultOk; }
	void reservedItem2() override {}
	tresult setItemTarget(IMenuItemTarget* target) override;
	IMenuItemTarget* getItemTarget() override;

	// ---- title, name, flags, id ----
	void setTitle(const char16* text);
	void setTitle(const char16* text, int32 length);
	const String& getTitle() const { return title; }
	// The UTF-16 title, null and 0 when empty.
	const char16* getTitleText(int32& length) const;
	void setName(const char8* text) { name = text; }
	uint32 getFlags() const { return flags; }
	bool hasFlag(uint32 flag) const { return (flags & flag) != 0; }
	// Plain bit changes, without notices.
	void setFlag(uint32 flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
	bool isEnabled() const { return hasFlag(kEnabled); }
	bool isChecked() const { return hasFlag(kChecked); }
	bool isHidden() const { return hasFlag(kHidden); }
	// Counts every change that can alter what a search by tag finds: items added or removed
	// anywhere, tags and titles changed. Searches keep their indexes while it stands still.
	static uint64 getContentGeneration();
	static void contentChanged();

	// The menu id, taken from the program-wide set on first need.
	int32 getId();
	bool hasId() const { return id != -1; }

	void setIcon(const Icon& icon);
	const Icon& getIcon() const { return icon; }

	// ---- place ----
	// The menu or menu bar that holds the item; null once it died. Removal keeps it.
	CmObject* getParentObject() const;
	void setParentObject(CmObject* parent);
	UMenu* getParentMenu() const;
	UMenuBar* getParentMenuBar() const;
	// Position in the parent menu, -1 when none.
	int32 getIndex() const;
	void setCheckedExclusive();
	// Extends the path at its front; true when the chain of parents ends in a menu bar.
	bool getMenuPath(String& path);

protected:
	String title;
	String name;
	uint32 flags = 0;
	int32 id = -1;
	int32 reserved = -1;
	CmObject* parent = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> parentLink;
	Icon icon;

	// Tells the clones of the parent menu of a change of this item.
	void notifyClones(uint32 mask);
	// Shows or hides the native item after a hidden change that no update reached.
	void realizeAfterHiddenChange(bool hide);
};

// A separator is a command item titled exactly "~-~".
class UCommandMenuItem : public UMenuItem
{
public:
	SW_OBJECT_CLASS(UCommandMenuItem, UMenuItem)
	SW_CLASS_RECORD

	static constexpr const char16* kSeparatorTitle = u"~-~";

	// The target is neither held nor owned.
	UCommandMenuItem(const char16* title = nullptr, int32 tag = 0, CmObject* target = nullptr, const Icon& icon = Icon(),
	                 uint32 flags = 0);
	UCommandMenuItem(const char16* title, int32 length, int32 tag, CmObject* target, const Icon& icon, uint32 flags);
	~UCommandMenuItem() override;

	bool isSeparator() const override;
	void setChecked(bool check) override;
	void setTarget(CmObject* target, bool owns) override;
	CmObject* getTarget() const override { return target; }
	int32 getTag() const override { return tag; }
	void setTag(int32 value) override;
	void setKey(const UKeyCode& key) override;
	bool getKey(UKeyCode& out) const override;
	bool canSelect() override;
	bool select(const UKeyCode* key = nullptr) override;
	void willRealize() override {}
	void releasePlatform() override {}

	// Answers of a target to "MenuCanSelect" besides 1 (yes) and 0 (no).
	static constexpr int32 kItemDecides = 100;

protected:
	CmObject* target = nullptr;
	int32 tag = 0;
	UKeyCode key;
};

// The target of an item that a component made: it hands the choice to the component's own
// target object.
class UPluginMenuTarget : public CmObject
{
public:
	SW_OBJECT_CLASS(UPluginMenuTarget, CmObject)
	SW_CLASS_RECORD

	explicit UPluginMenuTarget(IMenuItemTarget* target = nullptr) : pluginTarget(target) {}
	UPluginMenuTarget(const UPluginMenuTarget& other) : CmObject(other), pluginTarget(other.pluginTarget) {}

	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UPluginMenuTarget(*this); }
	IMenuItemTarget* getPluginTarget() const { return pluginTarget; }

private:
	IPtr<IMenuItemTarget> pluginTarget;
};

} // namespace Quillmark
