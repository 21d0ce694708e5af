#pragma once
// Selects, drags and opens objects: a press on empty space starts a rubber band, a press on an
// object selects, toggles or drags it as the held modifiers say, and a double click opens it.
// The drag modifiers come from the "Drag & Drop" set of the edit-modifier pool.

#include "base/String.h"
#include "gui/edit/GTool.h"

namespace Quillmark {

class GSelectTool : public GTool
{
public:
	SW_OBJECT_CLASS(GSelectTool, GTool)

	// With flag the tool carries the flags 0x01, 0x02, 0x08, 0x10, 0x20 and 0x400.
	GSelectTool(GViewer* owner, bool flag);
	CmObject* clone() const override { return new GSelectTool(*this); }

	GManipulator* createManipulator(GViewer* viewer, const Point& where) override;
	const char16* getDefaultTitle() const override;
	const char16* getTitle() const override;
	void setTitle(const char16* title) override { customTitle = String(title ? title : u""); }
	const char8* getTypeName() const override { return "Select Tool"; }
	const char8* getName() const override { return getTypeName(); }
	const char8* getIconName() const override { return "selectIcon"; }

	// The object alone in the owner's selection. One already selected stays as it is unless
	// evenIfSelected and others are selected too.
	virtual void selectOnly(CmObject* object, bool evenIfSelected);
	void toggleSelection(CmObject* object);
	// Selects and drags the object when the mouse moves far enough, else toggles or selects it.
	GManipulator* toggleOrDrag(CmObject* object, bool toggle);
	// Drags the owner's selection with the object as the grabbed one.
	void startDrag(CmObject* object);

	// ---- the edit-modifier pool ----
	static void registerDragModifiers(int32 copy, int32 sharedCopy, int32 constraint);
	static bool registerModifier(const char8* name, int32 modifiers);
	// The "Select Tool" entry is assigned and equals the held modifiers exactly.
	static bool isModifierPressed(const char8* name);
	// Fall back to Option, Shift + Option and Command without a pool or set.
	static int32 getCopyModifier();
	static int32 getSharedCopyModifier();
	static int32 getConstraintModifier();

private:
	String customTitle;
};

} // namespace Quillmark
