#pragma once
// The views of the "Modifiers" page: the list of categories (narrowed by a search text), the
// table of the selected category's actions with their modifier keys, the text that shows the
// modifier keys held down and the button that assigns them to the selected action.

#include "gui/app/IEventHandler.h"
#include "gui/controls/UValueContainer.h"
#include "gui/lists/UMatrixDef.h"
#include "ui/context/ViewListeners.h"

#include <string>

namespace Quillmark {

class GEditModifiers;
class UStringList;

class EditModifierMatrixDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS(EditModifierMatrixDef, UMatrixDef)

	EditModifierMatrixDef() = default;
	CmObject* clone() const override { return nullptr; }

	void setModifiers(GEditModifiers* set);
	GEditModifiers* getModifiers() const { return set; }
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	bool getCellText(int32 column, int32 row, String& text) override;
	// Gives the mask to the selected action; a mask another action (or the target) has already
	// is taken from it only when the user confirms.
	void assignModifiers(int32 mask);
	// The first action with the mask; -1 when none.
	int32 findAction(int32 mask) const;

private:
	IPtr<GEditModifiers> set;
};

class EditModifierViewController : public FController,
                                   public IEventHandler,
                                   public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(EditModifierViewController, FController)

	enum Tag : int32
	{
		kCategoryTag = 1000,
		kCurrentModifiersTag = 1001,
		kAssignTag = 1002
	};

	EditModifierViewController();
	// A page closed while its list is shown: the registry and the list forget this.
	~EditModifierViewController() override;
	CmObject* clone() const override { return nullptr; }

	Binding::Value* getValue(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	using FController::update;
	void update(CmObject* changed, int32 message) override;

	void setSearchText(std::u16string_view text) { searchText = text; }
	// True when a row remains.
	bool fillCategories();
	UStringList* getCategoryList() const { return categoryList; }
	EditModifierMatrixDef* getTableModel() const { return tableModel; }
	int32 getCapturedModifiers() const { return capturedModifiers; }

	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

	void viewAttached(const UI::ViewEvent& event) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;

private:
	UValueContainer values;
	UStringList* categoryList = nullptr; // not held; the list tells its end
	IPtr<EditModifierMatrixDef> tableModel;
	int32 capturedModifiers = 0;
	std::u16string searchText;
	bool registeredForKeys = false;

	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	void readKeyboard();
	void showSelectedCategory();
	void stopKeys();
	void forgetList();
};

} // namespace Quillmark
