#pragma once
// The mode in which the mouse works in an editor's viewers. The viewer that owns the tool asks it
// for a manipulator on every press, for the cursor while the mouse moves and whether it wants the
// cross-hair lines. A tool holds its options (sub-modes with title, icon and cursor) and the
// current one; dependents (tool buttons) hear `changed` 1 when the option changes and 2 when the
// tool goes away.

#include "base/CmLinkedList.h"
#include "base/Rect.h"

#include <string>

namespace Quillmark {

class GManipulator;
class GToolOption;
class GToolPanel;
class GViewer;
class String;
class UBitmap;
class UControl;
class UCursor;

class GTool : public CmObject
{
public:
	SW_OBJECT_CLASS(GTool, CmObject)

	enum Flags : uint32
	{
		// The option menu offers "Open as Palette".
		kPaletteMenu = 0x04,
		// Left out of tool lists and of the tool popup.
		kHidden = 0x40,
		// Read by the tool controller.
		kNotNumbered = 0x100,
		kRestoresFirst = 0x200
	};

	// The owner is not told (no "ToolConfigure"); `setOwner` does that.
	explicit GTool(GViewer* owner);
	// Options, flags, cross-hair switches, option tag, cursor mode and selection modes; no owner,
	// no modifiers.
	GTool(const GTool& other);
	GTool& operator=(const GTool&) = delete;
	// Tells the dependents (`changed` 2) before the options go.
	~GTool() override;

	// The open palette going away (`changed` 2) is forgotten; nothing else is heard. Its last
	// notice comes from its destructor, when it can no longer be asked what it is: the sender is
	// compared as it comes.
	using CmObject::update;
	void update(FUnknown* sender, int32 message) override;

	// ---- what the viewer asks ----
	// A press: the new manipulator belongs to the caller; null when the tool does nothing here.
	virtual GManipulator* createManipulator(GViewer* viewer, const Point& where) { return nullptr; }
	// A viewer nested where the press went made the manipulator in the tool's place; nothing here.
	virtual void childManipulatorMade(GManipulator* manipulator) {}
	// A manipulation that was not finished otherwise completes itself.
	virtual void finishManipulation(GManipulator* manipulator);
	// Not counted: a viewer that lets its tool go sets the owner to null first. A new owner hears
	// "ToolConfigure" unless the option tag is -1.
	virtual void setOwner(GViewer* owner);
	virtual GViewer* getOwner() const { return owner; }
	virtual void mouseMoved(const Point& where, bool inside) {}
	// Shared named cursors or the option's; not the caller's to release. Null when there is none.
	virtual UCursor* getCursor(const Point& where);
	virtual void reset() {}
	// The icon drawn from the skin cursor of the current icon name, kept for the process;
	// borrowed. Null when it cannot be drawn.
	virtual UBitmap* getIconBitmap();

	// ---- titles and names ----
	virtual const char16* getDefaultTitle() const = 0;
	virtual const char16* getTitle() const { return getDefaultTitle(); }
	virtual void setTitle(const char16* title) {}
	virtual const char8* getTypeName() const { return nullptr; }
	virtual CmObject* getSpareValue() const { return nullptr; }
	// The default title, and " / " with the current option's title when that differs from it.
	// True when the text is not empty.
	virtual bool getDisplayTitle(String& out) const;
	// The name by which tools are found.
	virtual const char8* getName() const = 0;
	virtual const char8* getIconName() const = 0;

	// ---- cross-hair ----
	virtual bool setSelectionModes(int32 modes)
	{
		selectionModes = modes;
		return true;
	}
	virtual void setCrossHair(bool on) { crossHair = on; }
	virtual bool usesCrossHair() const { return crossHair || temporaryCrossHair; }
	virtual void setVerticalLine(bool on) { verticalLine = on; }
	virtual bool hasVerticalLine() const { return verticalLine; }
	virtual void setHorizontalLine(bool on) { horizontalLine = on; }
	virtual bool hasHorizontalLine() const { return horizontalLine; }
	virtual void setTemporaryCrossHair(bool on) { temporaryCrossHair = on; }
	virtual bool hasTemporaryCrossHair() const { return temporaryCrossHair; }
	virtual bool getSpareFlagA() const { return true; }
	virtual bool getSpareFlagB() const { return false; }

	// ---- options ----
	// Any tag: one that no option has leaves the tool without a current option. Dependents hear
	// `changed` 1 and the owner "ToolConfigure".
	virtual void setCurrentOption(int32 tag);
	// The first option makes itself current. Takes the cursor with a reference of the option's.
	bool addOption(const char16* title, int32 tag, const char8* iconName, UCursor* cursor, const std::string& key);
	int32 countOptions() const { return options.count(); }
	GToolOption* getOption(int32 index) const;
	int32 getCurrentOptionTag() const { return currentOptionTag; }
	// The first option with the current tag; null and -1 when there is none.
	GToolOption* getCurrentOption() const;
	int32 getCurrentOptionIndex() const;
	// Out of range does nothing.
	void setCurrentOptionByIndex(int32 index);
	bool hasOption(const char16* title, int32 tag) const;
	// The first option with the key (byte for byte) becomes current unless testOnly; true when found.
	bool selectOptionByKey(const std::string& key, bool testOnly);
	const char8* getCurrentIconName() const;
	// The skin bitmap of the current option's icon name (borrowed; null when the skin has none);
	// without a current option the tool's icon.
	UBitmap* getCurrentOptionBitmap();
	// The menu of the options under the control (with "Open as Palette" when flag 0x04 is set);
	// the listener of the control's value (or of its parent control's) hears a choice. False for
	// a tool without options or without a control.
	bool showOptionMenu(UControl* control);

	// ---- the palette ----
	// A floating window of the options, when none is open and there is an option; the controller
	// hears `update` (tool, 1) after a choice there.
	virtual void openPalette(CmObject* controller);
	// An open palette shows the current option only while active.
	virtual void setPaletteActive(bool active);
	GToolPanel* getPalette() const { return palette; }

	// ---- state ----
	int32 getSelectionModes() const { return selectionModes; }
	// True when the mode changed.
	bool setCursorMode(int32 mode);
	int32 getCursorMode() const { return cursorMode; }
	uint32 getFlags() const { return flags; }
	void setFlags(uint32 value) { flags = value; }
	void setModifiers(int32 value) { modifiers = value; }
	int32 getModifiers() const { return modifiers; }
	// "ToolConfigure" with "OptionTag" and "Tool" (not owned) to the target's `notify`.
	void sendToolConfigure(CmObject* target);

	static constexpr const char8* kToolConfigure = "ToolConfigure";

	// The bitmap of the name in the current skin (borrowed); null for an empty or unknown name or
	// without a skin.
	static UBitmap* getSkinBitmap(const char8* name);

protected:
	int32 modifiers = 0;
	uint32 flags = 0;

private:
	bool crossHair = false;
	bool temporaryCrossHair = false;
	bool verticalLine = true;
	bool horizontalLine = true;
	GViewer* owner; // not counted
	CmLinkedList options;
	int32 currentOptionTag = 0;
	int32 cursorMode = 0;
	int32 selectionModes = 0;
	GToolPanel* palette = nullptr; // not counted: it holds the tool and tells when it goes
	// setCurrentOption runs: the palette's switches call back with the tag being set.
	bool settingOption = false;
};

} // namespace Quillmark
