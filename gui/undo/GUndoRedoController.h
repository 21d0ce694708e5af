#pragma once
// The Edit History dialog's controller: it shows one undo manager's history in a list (and,
// with undo branches, the branch tree), turns the manager's changes into change messages for
// both, keeps the selected branch and the list's column layout, and runs the dialog's buttons.

#include "gui/controls/UValueContainer.h"
#include "gui/preferences/StandardController.h"
#include "gui/undo/UndoInterfaces.h"
#include "ui/context/ViewListeners.h"

#include <map>
#include <string>

namespace Quillmark {

class CmObjectFilter;
class UColumnList;
class UMatrixView;
class UWindow;

class GUndoRedoController : public UValueContainer,
                            public UI::ViewAdapter<UI::IViewListener>,
                            public Preferences::IPreferenceValueChangedListener
{
public:
	SW_OBJECT_CLASS(GUndoRedoController, FController)

	// The change messages to the list and the branch view.
	enum Change : int32
	{
		kHistoryChanged = 1,
		kSelectedBranchChanged = 1000,
		kTreeChanged = 1001,
		kFilterChanged = 1002,
		kSelectNextBranch = 1003,
		kSelectPreviousBranch = 1004,
		kPassedOn = 1005
	};

	enum Tag : int32
	{
		kFilterListTag = 100,
		kActivateSelectedTag = 101,
		kRemoveInactiveTag = 102,
		kBranchesEnabledTag = 103,
		kPerformUndoTag = 104,
		kPerformRedoTag = 105
	};

	// Column types.
	enum ColumnType : int32
	{
		kRowNumber = 0,
		kActionName = 1,
		kDetails = 2,
		kTime = 3,
		kState = 4
	};

	static constexpr const char8* kTemplateName = "UndoRedoDialog";
	static constexpr const char8* kStorageGroup = "UndoRedoController";

	// A fixed filter shows only the actions it accepts, and the dialog then has no "Filter" menu.
	GUndoRedoController(UndoRedo::IUndoManager* manager, CmObjectFilter* fixedFilter, int32 ownsFilter);
	~GUndoRedoController() override;
	GUndoRedoController(const GUndoRedoController&) = delete;
	// A copy would delete an owned filter twice and keep a list it does not listen to.
	CmObject* clone() const override { return nullptr; }

	// The open dialog of the manager comes to the front; else a new one opens for the owner.
	static bool showEditHistory(UndoRedo::IUndoManager* manager, UWindow* owner);
	// Null names the built-in template.
	bool openDialog(UWindow* owner, const char8* templateName);
	// The dialog's view without a window; one reference for the caller.
	UView* createDialogView(const char8* templateName);

	UndoRedo::IUndoManager* getUndoManager() const { return manager; }
	UndoRedo::IUndoBranchManager* getBranchManager() const { return manager ? manager->getBranchManager() : nullptr; }
	void setUndoManager(UndoRedo::IUndoManager* newManager);
	// Refreshes and tells the dependents only with notify; true when the manager changed.
	bool setUndoManager(UndoRedo::IUndoManager* newManager, bool notify);

	using UValueContainer::update;
	void update(CmObject* changed, int32 message) override;
	// Answers "ModelCompare" for its undo manager with 1, so that the desktop finds the window.
	int32 notify(FMessage* message) override;
	bool getFlag(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;

	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;
	void viewRemoved(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override { viewRemoved(event); }

	// ---- the column layout ----
	void createColumns();
	void addColumn(int32 width, const char16* title, int32 minimumWidth, int32 type);
	void setColumn(int32 width, const char16* title, int32 minimumWidth, int32 type);
	void resetColumns(uint32 flags);
	// A list of the controller's layout; it becomes the list view.
	UMatrixView* createMatrixView(const Rect& rect, uint64 style);
	int32 getColumnCount() const { return columnCount; }
	// Type 0 for a column without one (it then gets the entry).
	int32 getColumnType(int32 column);
	UColumnList* getColumnList() const { return columnList; }
	void setPersistColumns(bool on) { persistColumns = on ? 1 : 0; }
	void setStorageSuffix(const std::string& suffix) { storageSuffix = suffix; }
	void saveColumnState();
	// False keeps the layout: nothing stored, or columns without their types.
	bool loadColumnState();

	// ---- branches and the filter ----
	void selectBranch(int32 branch);
	// With resolve, -1 stands for the active branch (0 without a branch manager).
	int32 getSelectedBranch(bool resolve) const;
	CmObjectFilter* getFilter();
	void updateEnableStates();
	UMatrixView* getListView() const { return listView; }

private:
	UndoRedo::IUndoManager* manager = nullptr; // held
	CmObjectFilter* fixedFilter = nullptr;
	int32 ownsFilter = 0;
	int32 selectedBranch = -1;
	UColumnList* columnList = nullptr; // held
	int32 columnCount = 0;
	std::map<int32, int32> typeByColumn;
	std::map<int32, int32> columnByType;
	int32 persistColumns = 0;
	std::string storageSuffix;
	UMatrixView* listView = nullptr; // not held; the view tells its removal

	IDependent* dependent() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	FUnknown* self() { return dependent(); }
	void takeManager(UndoRedo::IUndoManager* newManager);
	void dropManager();
	bool isFromManager(CmObject* changed) const;
	void forgetListView();
	// The branch question; true to go on.
	static bool confirmRemovingBranches();
};

} // namespace Quillmark
