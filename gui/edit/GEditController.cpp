/*
 * Binds one or several edit units to one window: it builds the window and its view tree, passes
 * messages, lookups and stored view state on to the units, and looks after the active unit, the
 * tools and the undo manager. A message goes to the window controller first, then to the tool
 * controller, then to the units, the active one ahead of the others. Title, window type and help
 * id come from the active unit, so a unit has to be added before a window is made. Message
 * handling walks a retained copy of the unit list, because a handler may remove units.
 */
#include "gui/edit/GEditController.h"

#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "base/FMessage.h"
#include "components/FDefaultPool.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UWindowController.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GEditorMenuCopyHook.h"
#include "gui/edit/GSelectTool.h"
#include "gui/edit/GTool.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/trees/GViewer.h"
#include "gui/undo/GAction.h"
#include "gui/undo/UndoInterfaces.h"
#include "gui/view/UScheme.h"
#include "gui/window/UDocWindow.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace {

constexpr int32 kAllSides = 0xF00;
constexpr int32 kLeftAndRight = 0x500;
constexpr int32 kDockTop = 3;
constexpr int32 kDefaultToolbarHeight = 30;

// Compares the class names the objects report, so a tool of a derived class does not match its
// base. A null on either side is no match.
bool sameClass(const CmObject* a, const CmObject* b)
{
	return a && b && std::strcmp(a->isA(), b->isA()) == 0;
}

} // namespace

GEditController::GEditController()
: windowController(owned(new UWindowController)), toolController(owned(new GToolController(&toolSource)))
{
	// The owner is a plain back link, which the destructor clears again before it lets the window
	// controller go.
	windowController->setOwner(controllerFace());
}

GEditController::~GEditController()
{
	if(undoManager)
		undoManager->release();
	undoManager = nullptr;
	// The units keep the controller unretained.
	std::vector<IPtr<GEditUnitController>> gone;
	// The list is emptied before the units are told, so a unit that calls back finds no units
	// here. A unit that someone else still holds must not keep a pointer to this controller.
	gone.swap(units);
	activeUnit = nullptr;
	for(const IPtr<GEditUnitController>& unit : gone)
		if(unit->getEditController() == this)
			unit->setEditController(nullptr);
	gone.clear();
	toolController.reset();
	windowController->setOwner(nullptr);
	windowController.reset();
}

tresult GEditController::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IViewStorage)
	SW_QUERY_INTERFACE(iid, obj, IActionProcessorProvider)
	SW_QUERY_INTERFACE(iid, obj, IToolAccess)
	return FController::queryInterface(iid, obj);
}

std::vector<IPtr<GEditUnitController>> GEditController::snapshotUnits() const
{
	// The copy holds a reference to each unit, so the caller's loop survives units being added or
	// removed by the calls it makes. Pair it with isListed to skip a unit that was removed on the
	// way.
	return units;
}

// Compares pointers only and never touches the unit, and null is never listed.
bool GEditController::isListed(const GEditUnitController* unit) const
{
	return unit && std::any_of(units.begin(), units.end(), [unit](const auto& each) { return each.get() == unit; });
}

std::vector<IPtr<GViewer>> GEditController::snapshotViewers() const
{
	// Retains the viewers in unit order, then viewer order, so that notifying one may safely drop
	// another.
	std::vector<IPtr<GViewer>> viewers;
	for(const IPtr<GEditUnitController>& unit : units)
		for(int32 i = 0; i < unit->countViewers(); ++i)
			viewers.emplace_back(unit->getViewer(i));
	return viewers;
}

// ---- view state ----

bool GEditController::writeAttributes(FAttributes& attributes)
{
	// Each unit gets an entry even if it writes nothing into it, because readAttributes matches
	// entries to units by position alone.
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
	{
		auto* entry = new FAttributes;
		unit->writeAttributes(*entry);
		attributes.addToSubList("Controller", entry);
	}
	return true;
}

bool GEditController::readAttributes(FAttributes& attributes)
{
	// The first unit takes the first entry, and so on. With three units and two entries the third
	// unit keeps its present state. A unit removed while another one was reading still uses up its
	// entry, so those behind it stay aligned.
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
	{
		IPtr<FAttributes> entry = owned(attributes.nextFromSubList("Controller"));
		if(!entry)
			break;
		if(isListed(unit.get()))
			unit->readAttributes(*entry);
	}
	// Puts the list back to its start, so that a second read of the same attributes begins with
	// the first unit's entry again.
	attributes.rewindList("Controller");
	return true;
}

void GEditController::storeWindowAttributes(UWindow*, FAttributes* attributes)
{
	if(attributes)
		writeAttributes(*attributes);
}

void GEditController::restoreWindowAttributes(UWindow*, FAttributes* attributes)
{
	if(attributes)
		readAttributes(*attributes);
}

// ---- messages ----

int32 GEditController::notify(FMessage* message)
{
	if(!message)
		return 0;
	// Handlers may close the window and let the editor go.
	IPtr<GEditController> keep(this);
	// The window controller sees the message in any case, since it is the first operand. The two
	// size messages then stop here whatever it answered, and the units do not get them.
	if(windowController->notify(message) != 0 || message->nameEquals("MsgWindowSizeStart") ||
	   message->nameEquals("MsgWindowSizeEnd"))
		return 1;
	if(const int32 result = toolController->notify(message); result != 0)
		return result;
	// Only the active unit is asked about a context menu. Its -1 is passed on, while any other
	// answer, or no active unit, counts as handled.
	if(message->nameEquals("ContextMenu"))
	{
		IPtr<GEditUnitController> active(activeUnit);
		return active && active->notify(message) == -1 ? -1 : 1;
	}
	const bool begins = message->nameEquals("Begin Manipulation");
	if(begins || message->nameEquals("End Manipulation"))
	{
		// The controller's own handler runs before the units hear of the change.
		manipulationChanged(begins);
		for(const IPtr<GEditUnitController>& unit : snapshotUnits())
			if(isListed(unit.get()))
				unit->notify(message);
		return 1;
	}
	if(message->nameEquals("MsgWindowMainWindowChange"))
	{
		mainWindowChanged(message->getInt("State") != 0);
		return 1;
	}
	if(message->nameEquals("MsgCloseRequest"))
	{
		// The first unit that refuses vetoes the close with -1, and the units after it are not
		// asked.
		for(const IPtr<GEditUnitController>& unit : snapshotUnits())
			if(isListed(unit.get()) && !unit->canClose())
				return -1;
		return 1;
	}
	if(message->nameEquals("Before Open"))
	{
		for(const IPtr<GEditUnitController>& unit : snapshotUnits())
			if(isListed(unit.get()))
				unit->notify(message);
		// Comes after the units have had the message, so the tool values reflect what they changed
		// in answering it.
		toolController->refreshToolValues();
		return 1;
	}
	if(message->nameEquals("MsgWindowized"))
	{
		if(UWindow* window = castTo<UWindow>(message->getObject("Window")))
		{
			IPtr<UWindow> held(window);
			String title;
			// A title the window already has is kept, but the type name and version are set
			// whenever the active unit supplies them.
			if(window->getTitle().isEmpty() && getTitle(title))
				window->setTitle(title.text16());
			String typeName;
			int32 version = 0;
			if(getWindowType(typeName, version))
			{
				window->setWindowTypeName(typeName.text8());
				window->setAttrDefaultVersion(version);
			}
		}
		return 1;
	}
	// Only the answer 2 goes further: an "Interpret" message then has its action performed here,
	// and any other message returns the 2 to the caller.
	const int32 result = broadcast(message);
	if(result != 2)
		return result;
	return message->nameEquals("Interpret") ? performLeftAction(message) : 2;
}

// The answers 1 and -1 end the round at once. A 2 is kept as the result, yet the remaining units
// still get the message: if the active unit answers 2 and the next one 1, the result is 2. If the
// active unit answers 0 and the next one 1, the result is 1 and the units behind are not reached.
int32 GEditController::broadcast(FMessage* message)
{
	int32 result = 0;
	IPtr<GEditUnitController> active(activeUnit);
	if(active)
	{
		result = active->notify(message);
		if(result == 1 || result == -1)
			return result;
	}
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
	{
		if(unit == active || !isListed(unit.get()))
			continue;
		const int32 answer = unit->notify(message);
		if(result == 2)
			continue;
		result = answer;
		if(result == 1 || result == -1)
			break;
	}
	return result;
}

int32 GEditController::performLeftAction(FMessage* message)
{
	GAction* action = castTo<GAction>(message->getObject("Action"));
	UndoRedo::IUndoManager* manager = getUndoManager();
	// An action that is no longer new has been dealt with by a unit and must not be performed a
	// second time.
	if(action && manager && action->getState() == IActionTarget::kNew)
	{
		IPtr<GAction> held(action);
		// The extra reference keeps the manager alive if performing the action makes someone
		// replace it through setUndoManager.
		manager->addRef();
		manager->performAction(action, nullptr);
		manager->release();
	}
	return 1;
}

int32 GEditController::notifyWindow(FMessage* message)
{
	// Only the resize is treated here, and it does not reach the tool controller or the units
	// through notify.
	if(!message || !message->nameEquals("MsgWindowSized"))
		return notify(message);
	IPtr<GEditController> keep(this);
	UWindow* window = castTo<UWindow>(message->getObject("Window"));
	CmObject* oldSize = message->getObject("OldSize");
	if(window && oldSize)
	{
		// The window reports the old client size as a point.
		Rect old;
		// Either form gives the old bounds from the origin: a point of 800, 600 becomes the
		// rectangle 0, 0, 800, 600.
		if(auto* rect = castTo<CmRect>(oldSize))
			old = *rect;
		else if(auto* size = castTo<CmPoint>(oldSize))
			old = Rect(0, 0, size->x, size->y);
		windowResized(old, window->getClientBounds());
	}
	// The window controller hears of the new size only after windowResized has run.
	windowController->notify(message);
	return 1;
}

FUnknown* GEditController::getObject(const char8* name)
{
	// The first object found wins: the window controller's, then that of the units in list order,
	// and last the tool controller's.
	if(FUnknown* object = windowController->getObject(name))
		return object;
	for(const IPtr<GEditUnitController>& unit : units)
		if(FUnknown* object = unit->getObject(name))
			return object;
	return toolController->getObject(name);
}

Binding::Value* GEditController::getValue(const char8* name)
{
	for(const IPtr<GEditUnitController>& unit : units)
		if(Binding::Value* value = unit->getValue(name))
			return value;
	// Unlike objects and flags, values fall back to the base class and not to the tool controller.
	return FController::getValue(name);
}

bool GEditController::getFlag(const char8* name)
{
	for(const IPtr<GEditUnitController>& unit : units)
		if(unit->getFlag(name))
			return true;
	return toolController->getFlag(name);
}

UView* GEditController::createView(FViewNode* node, UIDescription* description)
{
	// The first unit to make a view ends the search, so for a node that two units know, the one
	// added earlier decides.
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		if(UView* view = unit->createView(node, description))
			return view;
	return toolController->createView(node, description);
}

UView* GEditController::verifyView(UView* view, FViewNode* node)
{
	// A unit objects by returning something other than the view it was given, null included. The
	// first such answer is final.
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		if(UView* answer = unit->verifyView(view, node); answer != view)
			return answer;
	return view;
}

void GEditController::viewCreated(UView* view, FViewNode* node)
{
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		unit->viewCreated(view, node);
}

// ---- the window ----

IPtr<UWindow> GEditController::createWindow(const Rect& frame, int32 style)
{
	// The default scheme is current while the views are built and goes back at the end of the
	// scope, on the early return as well.
	UScheme::ScopedCurrent scheme(UScheme::getDefault());
	IPtr<UView> editorView = createEditorView(Rect(0, 0, frame.getWidth(), frame.getHeight()));
	if(!editorView)
		return {};
	// The size comes from the finished view, which may differ from the one asked for, and the
	// position from the frame. A view that stays 400 by 300 in a frame at 100, 50 gives a window
	// rectangle of 100, 50, 500, 350.
	Rect windowRect = editorView->getFrameRect();
	windowRect.moveTo(Point(frame.left, frame.top));
	int32 viewStyle = kEditorViewStyle;
	if(auto* base = castTo<UBaseView>(editorView.get()))
		viewStyle = base->getWindowStyle();
	String title;
	// Without a title from the active unit, the window takes the name of the editor view.
	if(!getTitle(title))
		title = editorView->getName();
	IPtr<UWindow> window = owned<UWindow>(new UDocWindow(windowRect, uint32(style | viewStyle), title.text16()));
	window->setController(controllerFace());
	String helpId;
	if(getHelpId(helpId))
		window->setHelpIdentifier(helpId.text8());
	editorView->setAttachFlags(kAllSides);
	window->addView(editorView);
	// Has to start as the window's rectangle, because getSizeLimits reads its bottom before it
	// overwrites the whole.
	Rect limits = windowRect;
	getSizeLimits(limits);
	window->setSizeConstraints(limits);
	String typeName;
	int32 version = 0;
	if(getWindowType(typeName, version))
	{
		window->setWindowTypeName(typeName.text8());
		window->setAttrDefaultVersion(version);
	}
	window->setUIViewName(editorView->getUIViewName());
	return window;
}

IPtr<UView> GEditController::createEditorView(const Rect& frame)
{
	String title;
	// The result may be ignored: without a title the string stays empty.
	getTitle(title);
	IPtr<UView> editorView = owned<UView>(new UBaseView(frame, kEditorViewStyle, title.text16()));
	auto* base = static_cast<UBaseView*>(editorView.get());
	base->setController(controllerFace());
	Rect content(0, 0, frame.getWidth(), frame.getHeight());
	if(IPtr<UView> toolbar = createToolbar())
	{
		placeToolbar(toolbar.get(), editorView.get());
		// The content starts where the toolbar ends. In a 400 by 300 frame, a toolbar without a
		// height of its own gets 30, and the content becomes 0, 30, 400, 300.
		content.top = toolbar->getFrameRect().bottom;
	}
	if(IPtr<UView> rodarid = createRodaridView(content))
	{
		rodarid->setAttachFlags(kAllSides);
		editorView->addView(rodarid);
	}
	String helpId;
	if(getHelpId(helpId))
		base->setHelpText(helpId.text8());
	return editorView;
}

IPtr<UView> GEditController::createToolbar()
{
	// A toolbar comes from the unit only when it is the sole one; with none or several there is
	// none, and the content fills the frame.
	if(units.size() != 1 || !activeUnit)
		return {};
	return activeUnit->createToolbar();
}

IPtr<UView> GEditController::createRodaridView(const Rect& bounds)
{
	if(units.size() != 1 || !activeUnit)
		return {};
	IPtr<UView> view = activeUnit->createRodaridView(bounds);
	if(view)
	{
		view->setAttachFlags(kAllSides);
		// The unit has to know its frame, since updateToolCursor passes over units that have none.
		activeUnit->setFrame(view.get());
	}
	return view;
}

// On entry the rectangle is the window's; on return its left and top hold the minimum width and
// height, its right and bottom the maximum ones. With no minimum from the unit and a bottom of
// 500, the minimum is 300 by 350. A desktop of 1920 by 1080 makes the maximum 2880 by 1620.
bool GEditController::getSizeLimits(Rect& limits)
{
	int32 minHeight = 0;
	int32 minWidth = 0;
	// The unit fills in the height first and the width second, the reverse of their order in the
	// rectangle.
	if(!activeUnit || !activeUnit->getMinimumSize(minHeight, minWidth))
	{
		minWidth = 300;
		// A frame whose bottom lies under 150 would ask for a negative height.
		minHeight = std::max(limits.bottom - 150, 0);
	}
	Rect desktop;
	if(UDesktop* instance = UDesktop::getInstance())
		desktop = instance->getBounds();
	limits = Rect(minWidth, minHeight, int32(desktop.getWidth() * 1.5), int32(desktop.getHeight() * 1.5));
	return true;
}

bool GEditController::getTitle(String& title)
{
	// Without an active unit this is false and the string is left alone, which callers use to
	// choose their own fallback. The window type and the help id work the same way.
	return activeUnit && activeUnit->getTitle(title);
}

bool GEditController::getWindowType(String& typeName, int32& attributeVersion)
{
	return activeUnit && activeUnit->getWindowType(typeName, attributeVersion);
}

bool GEditController::getHelpId(String& helpId)
{
	return activeUnit && activeUnit->getHelpId(helpId);
}

void GEditController::updateWindowTitle()
{
	String title;
	if(!getTitle(title))
		return;
	UWindow* window = getWindow();
	if(!window)
		return;
	// Unless the option lifts the check, only a window that this controller runs is renamed, so an
	// editor placed inside another controller's window leaves that title as it is.
	if(!(options & kAnyWindowTitle))
	{
		IController* controller = window->getController();
		FUnknown* asked = nullptr;
		if(!controller || controller->queryInterface(IController::iid, reinterpret_cast<void**>(&asked)) != ResultOk)
			return;
		// The query returned a reference, and this gives it back on either way out.
		IPtr<FUnknown> identity = owned(asked);
		if(static_cast<IController*>(asked) != controllerFace())
			return;
	}
	if(window->getTitle().compare(title) != 0)
		window->setTitle(title.text16());
}

// Replaces the toolbar in the container; a null toolbar only removes the old one. The old one goes
// first, so that the search by name never meets two.
bool GEditController::placeToolbar(UView* toolbar, UView* container)
{
	if(!container)
		return true;
	if(UView* old = findToolbarView(container))
	{
		UView::removeDocked(container, old, 0, kDockTop);
		// The container hands its reference back.
		old->release();
	}
	if(toolbar)
	{
		int32 height = toolbar->getFrameRect().getHeight();
		if(height == 0)
			height = kDefaultToolbarHeight;
		toolbar->setRect(Rect(0, 0, container->getWidth(), height), false);
		toolbar->setAttachFlags(kLeftAndRight);
		toolbar->setName(u"__Toolbar__");
		// The container gets a reference of its own, the one that is released above when the
		// toolbar is replaced. The caller keeps its own.
		toolbar->addRef();
		UView::insertDocked(container, toolbar, 0, kDockTop);
	}
	return true;
}

UWindow* GEditController::getWindow() const
{
	// The units know the window once their views are in it. Until then the desktop is searched for
	// a window run by this controller.
	for(const IPtr<GEditUnitController>& unit : units)
		if(UWindow* window = unit->getWindow())
			return window;
	UDesktop* desktop = UDesktop::getInstance();
	return desktop ? desktop->findWindowByController(const_cast<GEditController*>(this)->controllerFace()) : nullptr;
}

FDefaults* GEditController::getDefaults()
{
	FDefaultPool* pool = UWindow::getDefaultPool();
	if(!pool)
		return nullptr;
	String typeName;
	int32 version = 0;
	// The defaults are filed under the window type's name and version, so without a type there are
	// none.
	if(getWindowType(typeName, version))
		return pool->getDefaults(typeName.text8(), version, true);
	if(activeUnit && activeUnit->getWindowType(typeName, version))
		return pool->getDefaults(typeName.text8(), version, true);
	return nullptr;
}

UView* GEditController::findEditorView() const
{
	if(units.empty())
		return nullptr;
	GViewer* first = units.front()->getViewer(0);
	UView* found = nullptr;
	// Climbs from the first unit's first viewer and goes on after a match, so the outermost view
	// or window of this controller is the result.
	for(UView* walk = first; walk; walk = walk->getParent())
	{
		if(auto* base = castTo<UBaseView>(walk); base && base->getOwnController() == static_cast<const IController*>(this))
			found = walk;
		else if(auto* window = castTo<UWindow>(walk);
		        window && window->getController() == static_cast<const IController*>(this))
			found = walk;
		// A view that is its own parent would keep the loop running forever.
		if(walk->getParent() == walk)
			break;
	}
	return found;
}

UView* GEditController::findToolbarView(UView* container)
{
	if(!container)
		return nullptr;
	// Looks at direct children only, so a toolbar nested deeper is not found.
	for(int32 i = 0; i < container->getChildCount(); ++i)
		if(UView* child = container->getChild(i); child && child->getName().compare(String(kToolbarName)) == 0)
			return child;
	return nullptr;
}

bool GEditController::getViewDebugAttributes(FAttributes& attributes) const
{
	UView* view = findEditorView();
	return view && view->storeViewTreeState(attributes);
}

bool GEditController::setViewDebugAttributes(FAttributes& attributes)
{
	UView* view = findEditorView();
	return view && view->restoreViewTreeState(attributes);
}

// ---- units ----

bool GEditController::addUnit(GEditUnitController* unit)
{
	// On success the caller's reference passes to the list; when the answer is false the caller
	// still owns the unit.
	if(!unit || isListed(unit))
		return false;
	units.push_back(owned(unit));
	unit->setEditController(this);
	// The first unit becomes the active one, so title and window type are available from then on.
	if(units.size() == 1)
		setActiveUnit(unit);
	toolController->resetTools();
	return true;
}

bool GEditController::removeUnit(GEditUnitController* unit)
{
	if(!unit)
		return false;
	if(unit->getEditController() == this)
		unit->setEditController(nullptr);
	// Erasing drops the list's reference, which may be the last, and the unit is still compared
	// afterwards.
	IPtr<GEditUnitController> keep(unit);
	auto found = std::find_if(units.begin(), units.end(), [unit](const auto& each) { return each.get() == unit; });
	if(found == units.end())
		return false;
	units.erase(found);
	if(activeUnit == unit)
	{
		// Cleared first, so setActiveUnit does not send a deactivation to the unit that has just
		// been removed. The first remaining unit takes over.
		activeUnit = nullptr;
		setActiveUnit(units.empty() ? nullptr : units.front().get());
	}
	return true;
}

bool GEditController::setActiveUnit(GEditUnitController* unit)
{
	if(unit == activeUnit)
		return false;
	IPtr<GEditUnitController> old(activeUnit);
	// The old unit is told while it is still the active one, and the new one only after it has
	// become so. A unit that asks from within setActive therefore finds itself.
	if(old)
		old->setActive(false);
	if(unit)
	{
		activeUnit = unit;
		IPtr<GEditUnitController> held(unit);
		held->setActive(true);
	}
	return true;
}

GEditUnitController* GEditController::getUnit(int32 index) const
{
	return index >= 0 && index < countUnits() ? units[size_t(index)].get() : nullptr;
}

// ---- undo ----

UndoRedo::IUndoManager* GEditController::getUndoManager() const
{
	// With this option there is no manager at all, not even the default one, and performLeftAction
	// leaves actions unperformed.
	if(options & kNoUndoManager)
		return nullptr;
	return undoManager ? undoManager : getDefaultUndoManager();
}

void GEditController::setUndoManager(UndoRedo::IUndoManager* manager)
{
	if(undoManager)
		undoManager->release();
	// Takes over the caller's reference, which the next call or the destructor releases. Null goes
	// back to the default manager.
	undoManager = manager;
}

bool GEditController::mainWindowChanged(bool isMain)
{
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		if(isListed(unit.get()))
			unit->mainWindowChanged(isMain);
	return true;
}

// ---- the units' tools ----

bool GEditController::acceptsTool(GTool* tool)
{
	// A single refusal is enough. Without units any tool is accepted.
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		if(!unit->acceptsTool(tool))
			return false;
	return true;
}

void GEditController::setUnitTool(GTool* tool)
{
	IPtr<GTool> held(tool);
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
		if(isListed(unit.get()))
			unit->setTool(tool);
	// Told once, after all units have switched, so it does not see a half-changed set.
	toolController->toolChanged();
}

bool GEditController::hasToolChoice()
{
	return std::any_of(units.begin(), units.end(), [](const auto& unit) { return unit->getTools().size() >= 2; });
}

bool GEditController::collectUnitTools(CmContainer& into, bool includeHidden)
{
	for(const IPtr<GEditUnitController>& unit : units)
		for(const IPtr<GTool>& tool : unit->getTools())
		{
			if(!includeHidden && (tool->getFlags() & GTool::kHidden))
				continue;
			// Only the first tool of each class is taken: two units that each have a select and a
			// draw tool add two entries, not four. Tools that were in the container beforehand
			// count as known too.
			bool known = false;
			for(int32 i = 0; i < into.count() && !known; ++i)
				known = sameClass(into.at(i), tool.get());
			if(!known)
				into.add(tool.get());
		}
	return !into.isEmpty();
}

GTool* GEditController::getTool()
{
	for(const IPtr<GEditUnitController>& unit : units)
		if(GTool* tool = unit->getTool())
			return tool;
	return nullptr;
}

void GEditController::toolChanged(GTool* tool)
{
	if(!tool)
		return;
	IPtr<GTool> held(tool);
	const int32 tag = tool->getCurrentOptionTag();
	// Tools of the same class in the other viewers follow the option. Those that already have it
	// are left alone, which also keeps an echoed change from going round in circles.
	for(const IPtr<GViewer>& viewer : snapshotViewers())
		if(GTool* own = viewer->getTool(); own && own != tool && sameClass(own, tool) && own->getCurrentOptionTag() != tag)
			own->setCurrentOption(tag);
	// The second step is for linked tools only: a tool with the linked name announces its option
	// to the viewers, whatever tool they hold. A tag of -1 has nothing to announce.
	if(tag == -1 || !toolController->isLinkActive() || !tool->getName() ||
	   std::strcmp(tool->getName(), toolController->getLinkedToolName()) != 0)
		return;
	for(const IPtr<GViewer>& viewer : snapshotViewers())
	{
		IPtr<FMessage> configure = owned(new FMessage("ToolConfigure"));
		configure->setInt("OptionTag", tag);
		configure->setObject("Tool", tool, 0);
		viewer->notify(configure);
	}
}

void GEditController::updateToolCursor()
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* mouseWindow = desktop ? desktop->getMouseWindow() : nullptr;
	UWindow* window = getWindow();
	// When the mouse is over some other window, the cursor is not this editor's to change. An
	// unknown mouse window does not stop the search.
	if(mouseWindow && mouseWindow != window)
		return;
	for(const IPtr<GEditUnitController>& unit : snapshotUnits())
	{
		if(!unit->getFrame() || !unit->getWindow())
			continue;
		for(int32 i = 0; i < unit->countViewers(); ++i)
		{
			IPtr<GViewer> viewer(unit->getViewer(i));
			Point where;
			if(!viewer->getMouseLocation(where) || !viewer->getClientBounds().pointInside(where))
				continue;
			if(IPtr<GTool> tool = IPtr<GTool>(viewer->getTool()))
			{
				viewer->setCursor(tool->getCursor(where));
				// The select tool's cursor mode goes back to 0 before the mouse move below, which
				// lets the viewer work out the cursor afresh for this place.
				if(tool->isTypeOf(GSelectTool::kClassName, true))
					tool->setCursorMode(0);
			}
			viewer->onMouseMoved(where);
			// The first viewer with the mouse inside its client area ends the search.
			return;
		}
	}
}

// ---- IToolAccess ----

bool GEditController::collectTools(CmContainer& list, bool includeHidden)
{
	// This and the other tool access calls below go straight to the tool controller. The units are
	// reached through setUnitTool, collectUnitTools and their neighbours above.
	return toolController->collectTools(list, includeHidden);
}

int32 GEditController::countTools(bool includeHidden)
{
	return toolController->countTools(includeHidden);
}

void GEditController::setTool(GTool* tool)
{
	toolController->setTool(tool);
}

void GEditController::selectTool(int32 index)
{
	toolController->selectTool(index);
}

void GEditController::selectToolOfClass(const char8* className)
{
	toolController->selectToolOfClass(className);
}

void GEditController::setCurrentToolOption(int32 optionIndex)
{
	toolController->setCurrentToolOption(optionIndex);
}

void GEditController::toolChanged()
{
	// Not to be confused with the overload that takes a tool: this one only tells the tool
	// controller and passes no option on to the viewers.
	toolController->toolChanged();
}

GTool* GEditController::getSelectedTool()
{
	return toolController->getSelectedTool();
}

int32 GEditController::indexOfToolClass(const char8* className)
{
	return toolController->indexOfToolClass(className);
}

GTool* GEditController::findTool(const char8* name)
{
	return toolController->findTool(name);
}

Binding::IntValue* GEditController::getToolValue()
{
	return toolController->getToolValue();
}

void GEditController::resetTools()
{
	toolController->resetTools();
}

void GEditController::refreshToolValues()
{
	toolController->refreshToolValues();
}

bool GEditController::storeToolState(FAttributes& attributes)
{
	return toolController->storeToolState(attributes);
}

bool GEditController::restoreToolState(FAttributes& attributes)
{
	return toolController->restoreToolState(attributes);
}

void GEditController::setLinkActive(bool active)
{
	toolController->setLinkActive(active);
}

void GEditController::setLinkedSelectTools(const char8* firstName, const char8* secondName,
                                           GToolController::ILinkCallback* callback)
{
	toolController->setLinkedSelectTools(firstName, secondName, callback);
}

bool GEditController::hasLinkedSelectTools() const
{
	return toolController->hasLinkedSelectTools();
}

bool GEditController::isLinkActive() const
{
	return toolController->isLinkActive();
}

const char8* GEditController::getLinkedToolName() const
{
	return toolController->getLinkedToolName();
}

void GEditController::addToolMenuItems(UMenu* menu)
{
	toolController->addToolMenuItems(menu);
}

// ---- context menu ----

void GEditController::addActionMenuItems(FMessage* message)
{
	UMenu* menu = message ? castTo<UMenu>(message->getObject("Menu")) : nullptr;
	if(!menu)
		return;
	IPtr<UMenu> held(menu);
	IPtr<GEditController> keep(this);
	// A separator is needed only if the menu already has items for it to divide from the new ones.
	bool separatorWanted = menu->countItems() > 0;
	// With a menu bar its menus are the source. The command categories serve only when there is
	// none.
	if(UMenuBar* bar = UController::instance().getMenuBar())
	{
		IPtr<UMenuBar> heldBar(bar);
		GEditorMenuCopyHook hook(this, getWindow());
		for(int32 i = 0; i < bar->countMenus(); ++i)
			if(IPtr<UMenu> source = IPtr<UMenu>(bar->getMenuAt(i)))
				hook.copyMenu(*menu, *source, separatorWanted, nullptr);
		return;
	}
	addCategoryCommands(*menu, separatorWanted);
}

void GEditController::addCategoryCommands(UMenu& menu, bool& separatorWanted)
{
	// Answering "CanInterpret" may register further commands and categories.
	const std::vector<GCommandCategory*> categories = GCommandManager::instance().getCategories();
	for(GCommandCategory* category : categories)
	{
		if(!category || category->getName().compare(String("File")) == 0)
			continue;
		IPtr<GCommandCategory> heldCategory(category);
		const std::vector<GCommand*> commands = category->getCommands();
		std::vector<IPtr<GCommand>> collected;
		for(GCommand* command : commands)
		{
			if(!command)
				continue;
			IPtr<GCommand> heldCommand(command);
			// A trial action that is only asked about, never performed. It takes the way of a real
			// message through notify, so answers of 1 and 2 both admit the command, while 0 and -1
			// leave it out.
			IPtr<GAction> action = owned(new GAction(category->getName().text8(), command->getName().text8()));
			IPtr<FMessage> ask = owned(new FMessage("CanInterpret"));
			ask->setObject("Action", action.get(), 0);
			if(notify(ask) > 0)
				collected.push_back(heldCommand);
		}
		// Checked before the separator is added, so a category without usable commands leaves no
		// trace in the menu.
		if(collected.empty())
			continue;
		if(separatorWanted)
		{
			menu.addSeparator();
			// The flag belongs to the caller and is cleared on first use, so one separator
			// precedes all categories together.
			separatorWanted = false;
		}
		// The category's title is its translated name.
		const String& categoryTitle = category->getTitle().isEmpty() ? category->getName() : category->getTitle();
		// Two or more commands get a submenu. A single one goes directly into the menu with its
		// category in front: "Copy" alone in "Edit" reads "Edit - Copy".
		if(collected.size() >= 2)
		{
			auto* submenu = new UMenu(categoryTitle.text16());
			for(const IPtr<GCommand>& command : collected)
				submenu->addCommand(category->getName().text8(), command->getName().text8());
			// A submenu the menu did not take still belongs to this code and has to be released
			// here.
			if(!menu.addItem(submenu))
				submenu->release();
		}
		else
		{
			String title(categoryTitle);
			title.append(u" - ");
			title.append(collected.front()->getTitle());
			menu.addCommand(category->getName().text8(), collected.front()->getName().text8(), title.text16());
		}
	}
}

} // namespace Quillmark
