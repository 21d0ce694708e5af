#pragma once
// The owner of a menu tree popup hears through this what happens in the popup: an item chosen
// (it may refuse the choice), another menu of the popup's list shown, one of the extra items
// of the list's drop-down chosen, the drop-down about to open; and it may answer the values
// the popup's skin asks for by name before the popup's own ones.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark {

class UMenu;
class UMenuItem;

namespace Binding {
class Value;
}

namespace MenuTrees {

class ISelectCallback : public Core::IReference
{
public:
	// False refuses the choice: the popup stays open.
	virtual bool onItemChosen(UMenuItem* item, int32 how) = 0;
	virtual void onListIndexChanged(int32 index) = 0;
	virtual bool onExtraItemChosen(UMenuItem* item) = 0;
	// The menu is the drop-down's (or the tree's, for a popup without a list).
	virtual int32 onBeforeDropDown(UMenu* menu) = 0;
	// Borrowed; null leaves the name to the popup.
	virtual Binding::Value* findValue(const char8* name) = 0;
};

// Answers every operation as if nobody listened: choices are taken, extra items refused; the
// counting is left to the class that derives from it.
class SelectCallbackAdapter : public ISelectCallback
{
public:
	bool onItemChosen(UMenuItem*, int32) override { return true; }
	void onListIndexChanged(int32) override {}
	bool onExtraItemChosen(UMenuItem*) override { return false; }
	int32 onBeforeDropDown(UMenu*) override { return 0; }
	Binding::Value* findValue(const char8*) override { return nullptr; }
};

} // namespace MenuTrees

} // namespace Quillmark
