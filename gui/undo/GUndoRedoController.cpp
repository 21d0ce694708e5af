/*
 * Connects one undo manager's history to the dialog that shows it. An opened dialog gets its
 * layout from a skin template, whose named views and buttons come back here through createView,
 * getFlag and the controller's values. Messages from the manager and from those values meet in
 * update: the first become change codes for the list and the branch view, the second become calls
 * on the manager or a preference. A selected branch of -1 means "follow the active one", which the
 * button states and getSelectedBranch both rely on. The column list and its two maps describe one
 * layout and have to change together.
 */
#include "gui/undo/GUndoRedoController.h"

#include "archive/FAttributes.h"
#include "base/CmContainer.h"
#include "base/FMessage.h"
#include "base/values/Value.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UWindowFilters.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GActionBranchView.h"
#include "gui/undo/GActionFilterItem.h"
#include "gui/undo/GUndoManager.h"
#include "gui/undo/GUndoRedoDef.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <cstring>

namespace Quillmark {

namespace GUndoRedoControllerDetail {

constexpr const char8* kContext = "GUndoRedoController";
constexpr uint64 kListStyle = 0x400018087ull;
// The scheme's list background ("listback").
constexpr int32 kBranchBackColor = 28;
// Scroll bars that hide themselves, with a border.
constexpr uint64 kBranchScrollStyle = UScrollView::kHScroll | UScrollView::kVScroll | UScrollView::kBorder |
                                      UScrollView::kAutoHideHorizontal | UScrollView::kAutoHideVertical;

// Each text is a static inside its function, so it is built on the first call and not during
// program start, and the returned reference stays valid afterwards.
const TranslatedString& titleText()
{
	static const TranslatedString text(u"Edit History", kContext);
	return text;
}

// A type without a case of its own, kRowNumber included, gets the "Action" title; createColumns
// therefore passes "#" for the row number itself.
const TranslatedString& columnText(int32 type)
{
	static const TranslatedString action(u"Action", kContext);
	static const TranslatedString details(u"Details", kContext);
	static const TranslatedString time(u"Time", kContext);
	static const TranslatedString state(u"State", kContext);
	switch(type)
	{
	case GUndoRedoController::kDetails:
		return details;
	case GUndoRedoController::kTime:
		return time;
	case GUndoRedoController::kState:
		return state;
	default:
		return action;
	}
}

const TranslatedString& questionText()
{
	static const TranslatedString text(u"This will remove all inactive redo branches. Do you want to continue?", kContext);
	return text;
}

const TranslatedString& continueText()
{
	static const TranslatedString text(u"Continue", kContext);
	return text;
}

const TranslatedString& cancelText()
{
	static const TranslatedString text(u"Cancel", "GApplication");
	return text;
}

// The names in this skin are a contract with the controller: filterList, activateSelected,
// removeInactive and branchesEnabled match the values added in the constructor, matrix and
// branches are the views createView builds, and hasFilters is answered by getFlag. Renaming one
// here means renaming it there too.
constexpr const char8* kBuiltInSkin =
    "<skin><templates>"
    "<template name='UndoRedoDialog' title='Edit History' style='panelstyle | sizable | sizegrip | rememberpos'>"
    "<rowcol style='vertical' spacing='0,0,5,5' attach='all'>"
    "<extensible name='branchesEnabled' size='0,0,580,300' attach='all' "
    "style='bottom|resize|separator|no-defsize' base='UndoRedoMatrix' extension='UndoRedoBranches'/>"
    "<variant condition='hasFilters'>"
    "<optmenu name='filterList' title='Filter' size='5,0,580,20' style='border|title' displaywidth='200' "
    "attach='bottom|left'/>"
    "<view size='0,0,5,5' attach='bottom'/>"
    "</variant>"
    "</rowcol>"
    "</template>"
    "<template name='UndoRedoMatrix'><view name='matrix' size='0,0,580,300' attach='all'/></template>"
    "<template name='UndoRedoBranches' size='0,0,580,200'>"
    "<rowcol style='vertical' attach='all'>"
    "<rowcol style='horizontal' spacing='2,2,5,5'>"
    "<switch name='activateSelected' title='Activate Selected' size='0, 0, 0, 20' style='button|rollover'/>"
    "<switch name='removeInactive' title='Remove Inactive' size='0, 0, 0, 20' style='button|rollover'/>"
    "</rowcol>"
    "<view name='branches' size='0,24,580,176' attach='all'/>"
    "</rowcol>"
    "</template>"
    "</templates></skin>";

// The application's skin when it brings the dialog's template, else the built-in one.
UIWizard* wizardFor(const char8* templateName)
{
	UIWizard* application = UIWizard::getActiveWizard();
	UIDescription* description = application ? application->getDescription() : nullptr;
	// A caller's own template name is looked up with the application's wizard alone, so without an
	// active wizard the result is null and no dialog is made. The built-in skin is parsed once,
	// when first needed, and kept for later dialogs.
	if(templateName || (description && description->getTemplate(GUndoRedoController::kTemplateName)))
		return application;
	static UIWizard* builtIn = [] {
		auto* made = new UIWizard;
		made->parseDescription(kBuiltInSkin);
		return made;
	}();
	return builtIn;
}

// The manager's interface pointer and its CmObject pointer can hold different addresses, so
// identity checks go through this cast. It gives null for a null manager and for one that is not a
// CmObject.
CmObject* objectOf(UndoRedo::IUndoManager* manager)
{
	return dynamic_cast<CmObject*>(manager);
}

} // namespace GUndoRedoControllerDetail

using namespace GUndoRedoControllerDetail;

// The filter is deleted with the controller when owns is exactly 1; with another value it stays
// the caller's and has to outlive the controller.
GUndoRedoController::GUndoRedoController(UndoRedo::IUndoManager* undoManager, CmObjectFilter* filter, int32 owns)
: fixedFilter(filter), ownsFilter(owns), columnList(new UColumnList(3))
{
	takeManager(undoManager);
	if(!fixedFilter && GActionFilterItem::countActionFilters() > 0)
	{
		auto* list = static_cast<Binding::StringListValue*>(addStringListValue(self(), kFilterListTag, "filterList"));
		// Entry 0 means "no filter", which moves each filter up by one: filter 0 sits at entry 1.
		// getFilter subtracts that one again.
		list->addString(u"-");
		for(int32 index = 0; index < GActionFilterItem::countActionFilters(); index++)
			list->addString(GActionFilterItem::getItemAt(index)->getName().text16());
	}
	addValue(self(), kActivateSelectedTag, "activateSelected");
	addValue(self(), kRemoveInactiveTag, "removeInactive");
	addValue(self(), kBranchesEnabledTag, "branchesEnabled");
	addValue(self(), kPerformUndoTag, "performUndo");
	addValue(self(), kPerformRedoTag, "performRedo");
	// This comes after the values are added because it finds them by tag and skips those it does
	// not find.
	updateEnableStates();
	if(Preferences::IManager* preferences = Preferences::getManager())
		preferences->addValueChangedListener(Preferences::maximumUndoStepsPath(), this);
}

GUndoRedoController::~GUndoRedoController()
{
	dropManager();
	if(listView)
		listView->removeViewListener(this);
	if(ownsFilter == 1)
		delete fixedFilter;
	if(Preferences::IManager* preferences = Preferences::getManager())
		preferences->removeValueChangedListener(Preferences::maximumUndoStepsPath(), this);
	if(columnList)
		columnList->release();
}

// Does not let a previous manager go, so dropManager has to run first when one is held. The
// reference and the dependent registration taken here are the two things dropManager gives back.
void GUndoRedoController::takeManager(UndoRedo::IUndoManager* newManager)
{
	manager = newManager;
	if(!manager)
		return;
	manager->addRef();
	manager->addDependent(dependent());
}

void GUndoRedoController::dropManager()
{
	if(!manager)
		return;
	UndoRedo::IUndoManager* old = manager;
	// The member is cleared before the calls below, so whatever they set off already sees a
	// controller without a manager. The local pointer keeps the object reachable for its release.
	manager = nullptr;
	old->removeDependent(dependent());
	old->release();
}

bool GUndoRedoController::isFromManager(CmObject* changed) const
{
	return manager && changed && changed == objectOf(manager);
}

// ---- opening ----

bool GUndoRedoController::showEditHistory(UndoRedo::IUndoManager* manager, UWindow* owner)
{
	UWindowModelFilter filter(objectOf(manager), "ModelPtr");
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* open = desktop->findWindow(filter))
		{
			open->activate();
			return true;
		}
	// The reference held here ends with this function. The ownership flag of 1 has no effect with
	// a null filter, since deleting null does nothing.
	IPtr<GUndoRedoController> controller = owned(new GUndoRedoController(manager, nullptr, 1));
	return controller->openDialog(owner, nullptr);
}

UView* GUndoRedoController::createDialogView(const char8* templateName)
{
	UIWizard* wizard = wizardFor(templateName);
	if(!wizard)
		return nullptr;
	return wizard->createView(templateName ? templateName : kTemplateName, this, nullptr);
}

bool GUndoRedoController::openDialog(UWindow* owner, const char8* templateName)
{
	IPtr<UView> view = owned(createDialogView(templateName));
	auto* dialog = castTo<UBaseView>(view.get());
	if(!dialog)
		return false;
	// An owner titled "Draft" turns "Edit History" into "Edit History - Draft"; without an owner,
	// or with an untitled one, the template's title stays.
	if(owner && !owner->getTitle().isEmpty())
	{
		String title(dialog->getTitle());
		title.append(u" - ").append(owner->getTitle());
		title.toWideString();
		dialog->setName(title.text16());
	}
	IPtr<UWindow> window = dialog->setWindowState(UBaseView::kPanel, 1, 1, owner);
	return window != nullptr;
}

// ---- the undo manager ----

void GUndoRedoController::setUndoManager(UndoRedo::IUndoManager* newManager)
{
	setUndoManager(newManager, true);
}

// Setting the manager already held changes nothing and returns false, even with notify. Without
// notify the button states still describe the old manager until updateEnableStates runs.
bool GUndoRedoController::setUndoManager(UndoRedo::IUndoManager* newManager, bool notify)
{
	if(newManager == manager)
		return false;
	dropManager();
	takeManager(newManager);
	if(notify)
	{
		updateEnableStates();
		changed(kTreeChanged);
	}
	return true;
}

void GUndoRedoController::update(CmObject* changedObject, int32 message)
{
	// The branch question runs a modal loop: whatever it closes, this stays until the end.
	IPtr<GUndoRedoController> keep(this);
	if(isFromManager(changedObject))
	{
		// Messages during bulk mode are dropped, not queued; the display catches up with the first
		// message that arrives after the mode is off.
		if(UndoRedo::IUndoBulkManager* bulk = manager->getBulkManager(); bulk && bulk->isBulkMode())
			return;
		// A newly recorded action cancels the branch selection, so the dialog goes back to
		// following the active branch.
		if(message == UndoRedo::IUndoManager::kActionRecorded && selectedBranch != -1)
		{
			selectedBranch = -1;
			updateEnableStates();
			changed(kSelectedBranchChanged);
		}
		// A changed tree outranks a passed-on message, and everything else counts as a plain
		// history change. The manager clears its tree flag in updateDone, so the flag has to be
		// read here, while the update is still running.
		int32 code = kHistoryChanged;
		if(UndoRedo::IUndoBranchManager* branches = getBranchManager(); branches && branches->hasTreeChanged())
			code = kTreeChanged;
		else if(message == kPassedOn)
			code = kPassedOn;
		updateEnableStates();
		changed(code);
		return;
	}
	auto* value = castTo<Binding::Value>(changedObject);
	// Objects that are not values of this container belong to the base class.
	if(!value || !containsValue(value))
	{
		UValueContainer::update(changedObject, message);
		return;
	}
	switch(value->getTag())
	{
	case kFilterListTag:
		changed(kFilterChanged);
		return;
	case kActivateSelectedTag:
		// A value of 0, as when a button goes back up, does nothing. The selection is reset only
		// if the manager accepted the switch; otherwise it stays for another try.
		if(value->getValue() != 0 && manager && selectedBranch != -1)
			if(UndoRedo::IUndoBranchManager* branches = getBranchManager(); branches && branches->setActiveBranch(selectedBranch))
				selectBranch(-1);
		return;
	case kRemoveInactiveTag:
		if(value->getValue() != 0 && manager)
			if(UndoRedo::IUndoBranchManager* branches = getBranchManager())
			{
				// With a single branch nothing would be lost, so the question is skipped.
				if(branches->countBranches() > 1 && !confirmRemovingBranches())
					return;
				// The question may have let the manager go.
				if((branches = getBranchManager()))
					branches->removeInactiveBranches();
			}
		return;
	case kBranchesEnabledTag:
	{
		const bool on = value->getValue() != 0;
		// The switch holds for the whole process, so the question depends on the branches of any
		// manager, not just the one shown here. On refusal the box is ticked again and the
		// preference stays untouched.
		if(!on && GUndoManager::anyManagerHasBranches() && !confirmRemovingBranches())
		{
			value->setValue(1);
			return;
		}
		if(Preferences::IManager* preferences = Preferences::getManager())
			preferences->setValue(Preferences::undoBranchesPath(), Preferences::Value(on));
		// Without a manager no history message can lead to a refresh, so it happens here.
		if(!manager)
			updateEnableStates();
		return;
	}
	case kPerformUndoTag:
	case kPerformRedoTag:
	{
		if(value->getValue() < 1 || !manager)
			return;
		const bool undo = value->getTag() == kPerformUndoTag;
		// With a filter, one step goes to the next matching action through the bulk interface, and
		// a manager without that interface does nothing. Falling back to plain undo could affect
		// an action the filter hides.
		if(CmObjectFilter* filter = getFilter())
		{
			if(UndoRedo::IUndoBulkManager* bulk = manager->getBulkManager())
				undo ? bulk->undoTo(filter) : bulk->redoTo(filter);
		}
		else
			undo ? manager->undo() : manager->redo();
		return;
	}
	default:
		return;
	}
}

bool GUndoRedoController::confirmRemovingBranches()
{
	// "Cancel" is the second button; any result other than 2 counts as consent.
	return Alert::show(Alert::kWarning, questionText().text(), continueText().text(), cancelText().text()) != 2;
}

int32 GUndoRedoController::notify(FMessage* message)
{
	if(message && std::strcmp(message->getName(), "ModelCompare") == 0)
	{
		CmObject* model = message->getObject("ModelPtr");
		// The null check matters: without a manager, objectOf also gives null, and a message
		// without a model would otherwise match.
		if(model && model == objectOf(manager))
			return 1;
	}
	return UValueContainer::notify(message);
}

bool GUndoRedoController::getFlag(const char8* name)
{
	if(!name)
		return false;
	// The same test as in the constructor, so the template shows the filter menu under the
	// condition that creates its value.
	if(std::strcmp(name, "hasFilters") == 0)
		return !fixedFilter && GActionFilterItem::countActionFilters() > 0;
	if(std::strcmp(name, "showBranches") == 0)
		return GUndoManager::isBranchingOn();
	return false;
}

UView* GUndoRedoController::createView(FViewNode* node, UIDescription*)
{
	if(!node)
		return nullptr;
	if(std::strcmp(node->getName(), "matrix") == 0)
	{
		// The columns have to exist before the list is made, because createMatrixView copies them.
		// A node without style bits gets the default style.
		createColumns();
		const uint64 style = UMatrixView::styleFromNode(node);
		return createMatrixView(node->getRect(), style ? style : kListStyle);
	}
	if(std::strcmp(node->getName(), "branches") == 0)
	{
		const uint64 style = UMatrixView::styleFromNode(node);
		auto* area = new UScrollView(node->getRect(), new GActionBranchView(this), style ? style : kBranchScrollStyle, 0);
		area->setClientBackground(UScheme::getCurrent(UScheme::getDefault())->getColor(kBranchBackColor));
		return area;
	}
	return nullptr;
}

void GUndoRedoController::preferenceValueChanged(std::u16string_view, const Preferences::Value&)
{
	// The new value is not needed, as the states are worked out afresh from the manager.
	updateEnableStates();
}

void GUndoRedoController::viewRemoved(const UI::ViewEvent&)
{
	if(!listView)
		return;
	// The layout is read from the view, so it is saved before the pointer is forgotten. If removal
	// and destruction are both reported, the second event finds no list and returns above.
	saveColumnState();
	forgetListView();
}

void GUndoRedoController::forgetListView()
{
	if(listView)
		listView->removeViewListener(this);
	listView = nullptr;
}

// ---- columns ----

void GUndoRedoController::createColumns()
{
	// The order of these calls sets the positions, which differ from the type numbers: time (type
	// 3) lands in column 2, state (4) in column 3 and details (2) in column 4.
	resetColumns(2);
	addColumn(25, u"#", 10, kRowNumber);
	addColumn(150, columnText(kActionName).text(), 10, kActionName);
	addColumn(80, columnText(kTime).text(), 10, kTime);
	addColumn(80, columnText(kState).text(), 10, kState);
	addColumn(250, columnText(kDetails).text(), 100, kDetails);
}

// Appends at position columnCount and enters it in both maps. If a type is added twice, both
// columns keep it in typeByColumn, while columnByType points to the later one.
void GUndoRedoController::addColumn(int32 width, const char16* title, int32 minimumWidth, int32 type)
{
	columnList->addColumn(width, title, minimumWidth);
	typeByColumn[columnCount] = type;
	columnByType[type] = columnCount;
	columnCount++;
}

// For a type already present only the title changes; width and minimum width count just when the
// column is new.
void GUndoRedoController::setColumn(int32 width, const char16* title, int32 minimumWidth, int32 type)
{
	auto found = columnByType.find(type);
	if(found == columnByType.end())
	{
		addColumn(width, title, minimumWidth, type);
		return;
	}
	if(UColumn* column = columnList->getColumnAtPosition(found->second))
		column->setTitle(title);
}

// Empties the maps along with the list, since old positions would otherwise point into the new
// one. A list view already open works on its own copy and keeps its columns.
void GUndoRedoController::resetColumns(uint32 flags)
{
	columnCount = 0;
	typeByColumn.clear();
	columnByType.clear();
	if(columnList)
		columnList->release();
	columnList = new UColumnList(flags);
}

int32 GUndoRedoController::getColumnType(int32 column)
{
	// The lookup inserts the missing entry, so saveColumnState will store that column as a row
	// number too.
	return typeByColumn.try_emplace(column, kRowNumber).first->second;
}

UMatrixView* GUndoRedoController::createMatrixView(const Rect& rect, uint64 style)
{
	// The controller follows one list at a time, so it stops listening to the former one first.
	// The new view gets a copy of the columns, which is why saveColumnState reads the view's list
	// and not the controller's.
	forgetListView();
	auto* definition = new GUndoRedoDef(this);
	auto* view = new UMatrixView(rect, style, definition, new UColumnList(*columnList), -1);
	listView = view;
	view->addViewListener(this);
	return view;
}

void GUndoRedoController::saveColumnState()
{
	if(persistColumns != 1 || !listView || !listView->getColumnList())
		return;
	// The suffix separates layouts: "Small" stores under "UndoRedoControllerSmall". Types go in
	// beside the list under keys with the column number, so the time column of the standard layout
	// is "ColumnTag2" with the value 3.
	const std::string group = std::string(kStorageGroup) + storageSuffix;
	FDefaultPool& pool = FGlobalDefaultPool::instance();
	pool.setObject(group.c_str(), "Columns", listView->getColumnList(), 1);
	IPtr<FAttributes> tags = owned(new FAttributes);
	for(const auto& [column, type] : typeByColumn)
		tags->setInt64(("ColumnTag" + std::to_string(column)).c_str(), type);
	pool.setObject(group.c_str(), "ColumnTags", tags, 1);
}

bool GUndoRedoController::loadColumnState()
{
	const std::string group = std::string(kStorageGroup) + storageSuffix;
	FDefaultPool& pool = FGlobalDefaultPool::instance();
	auto* stored = static_cast<UColumnList*>(pool.getObject(group.c_str(), "Columns", "UColumnList", 1));
	if(!stored)
		return false;
	auto* tags = static_cast<FAttributes*>(pool.getObject(group.c_str(), "ColumnTags", "FAttributes", 1));
	// Columns without their types would draw by guesswork: the old layout stays.
	if(!tags || stored->getCount() == 0)
		return false;
	// The controller releases its list later, so it takes a copy and leaves the pool's object
	// alone. The current layout is touched only after the checks above, and the loaded one reaches
	// a list view made from it afterwards, not one already open.
	auto* copy = new UColumnList(*stored);
	columnCount = copy->getCount();
	typeByColumn.clear();
	columnByType.clear();
	for(int32 position = 0; position < columnCount; position++)
	{
		int32 type = 0;
		tags->getInt32(("ColumnTag" + std::to_string(position)).c_str(), type);
		typeByColumn[position] = type;
		columnByType[type] = position;
	}
	columnList->release();
	columnList = copy;
	return true;
}

// ---- branches ----

void GUndoRedoController::selectBranch(int32 branch)
{
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	// Choosing the active branch is stored as -1. With branch 2 active, selecting 2 while nothing
	// else is selected ends at the comparison below and sends no message.
	if(branches && branch == branches->getActiveBranch())
		branch = -1;
	if(branch == selectedBranch)
		return;
	selectedBranch = branch;
	updateEnableStates();
	changed(kSelectedBranchChanged);
}

int32 GUndoRedoController::getSelectedBranch(bool resolve) const
{
	if(!resolve || selectedBranch != -1)
		return selectedBranch;
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	return branches ? branches->getActiveBranch() : 0;
}

// A fixed filter wins over the menu. With three filters, entry 3 gives filter 2, while entry 0 and
// entries beyond the count give null, meaning all actions are shown.
CmObjectFilter* GUndoRedoController::getFilter()
{
	if(fixedFilter)
		return fixedFilter;
	const int32 count = GActionFilterItem::countActionFilters();
	Binding::Value* list = count > 0 ? findValue(kFilterListTag) : nullptr;
	const int32 chosen = list ? list->getValue() : 0;
	return chosen >= 1 && chosen <= count ? GActionFilterItem::getActionFilterAt(chosen - 1) : nullptr;
}

void GUndoRedoController::updateEnableStates()
{
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	const int32 count = branches ? branches->countBranches() : 0;
	const int32 active = branches ? branches->getActiveBranch() : 0;
	// With nothing selected this equals the active branch, which disables "Activate Selected".
	// With branch 0 active and branch 2 selected the two differ and the button is enabled. Without
	// a branch manager all the numbers fall back to 0 unless a selection remains.
	const int32 selected = selectedBranch == -1 ? active : selectedBranch;
	if(Binding::Value* activate = findValue(kActivateSelectedTag))
		activate->setEnabled(active != selected);
	if(Binding::Value* remove = findValue(kRemoveInactiveTag))
		remove->setEnabled(count > 1);
	// The box mirrors the process-wide switch, so it also follows a change made elsewhere once
	// this runs.
	if(Binding::Value* enabled = findValue(kBranchesEnabledTag))
		enabled->setValue(GUndoManager::isBranchingOn() ? 1 : 0);
}

} // namespace Quillmark
