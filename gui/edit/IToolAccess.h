#pragma once
// How an editor and others reach the choice of its current tool (the tool controller, or an edit
// controller that passes it on).

#include "base/FUnknown.h"

namespace Quillmark {

class CmContainer;
class FAttributes;
class GTool;

namespace Binding {
class IntValue;
}

class IToolAccess : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C0B7E21, 0x3F8A4D19, 0x9B64A7E0, 0x2D1C6F83)

	// The editor's tools in the preferred order; false when the list stays empty. The list does
	// not own them.
	virtual bool collectTools(CmContainer& list, bool includeHidden) = 0;
	virtual int32 countTools(bool includeHidden) = 0;
	// Hands the tool to the editor, then `toolChanged`.
	virtual void setTool(GTool* tool) = 0;
	// Through the tool value, which limits the index to its range.
	virtual void selectTool(int32 index) = 0;
	virtual void selectToolOfClass(const char8* className) = 0;
	virtual void setCurrentToolOption(int32 optionIndex) = 0;
	virtual void toolChanged() = 0;
	virtual GTool* getSelectedTool() = 0;
	// 0 when no tool is of the class.
	virtual int32 indexOfToolClass(const char8* className) = 0;
	virtual GTool* findTool(const char8* name) = 0;
	virtual Binding::IntValue* getToolValue() = 0;
	virtual void resetTools() = 0;
	virtual void refreshToolValues() = 0;
	// One integer per tool under its name (its option index), "SelectedToolIndex" and, with
	// linked tools, "ToolLinkActive". False when there were no tools.
	virtual bool storeToolState(FAttributes& attributes) = 0;
	// Indexes that do not fit fall back to the first tool; false without "SelectedToolIndex".
	virtual bool restoreToolState(FAttributes& attributes) = 0;

protected:
	~IToolAccess() = default;
};

} // namespace Quillmark
