/*
 * Runs one unit's list of viewers: it spreads messages, updates, the current tool and cross-hairs
 * over them, and passes activation and cross-hairs on to the editor controller when there is one.
 * The loops for these walk a snapshot, whose references keep the viewers alive, and ask isListed
 * before each call, since a handler may take viewers out meanwhile. List order matters: the first
 * viewer that qualifies counts as the focus viewer, and messages go to the others in list order.
 * The pin switch answers for the attributes and named objects.
 */
#include "gui/edit/GEditUnitController.h"

#include "base/FMessage.h"
#include "components/FDefaultPool.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditFrame.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GTool.h"
#include "gui/menus/UKeyCode.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace {

bool named(FMessage* message, const char8* name)
{
	const char8* given = message ? message->getName() : nullptr;
	return given && std::strcmp(given, name) == 0;
}

bool takesUnitTool(GViewer* viewer)
{
	GViewerModel* model = viewer->getModel();
	return model && model->hasOption(GViewerModel::kTakesUnitTool);
}

} // namespace

GEditUnitController::GEditUnitController()
: followSelection([this](bool follows) { followSelectionChanged(follows); })
{
}

GEditUnitController::~GEditUnitController()
{
	tool.reset();
	// The frame and the viewers keep the unit unretained.
	if(auto* editFrame = castTo<GEditFrame>(frame); editFrame && editFrame->getUnit() == this)
		editFrame->forgetUnit();
	// Cleared only where the viewer still names this unit, since another unit may have taken it
	// over.
	for(const IPtr<GViewer>& viewer : viewers)
		if(viewer->getUnitController() == this)
			viewer->setUnitController(nullptr);
	// The callback holds a bare this, so it is emptied before the rest of the unit is torn down.
	followSelection.setCallback({});
	tools.clear();
	viewers.clear();
}

std::vector<IPtr<GViewer>> GEditUnitController::snapshotViewers() const
{
	return viewers;
}

bool GEditUnitController::isListed(const GViewer* viewer) const
{
	return viewer && std::any_of(viewers.begin(), viewers.end(), [viewer](const IPtr<GViewer>& each) {
		       return each.get() == viewer;
	       });
}

void GEditUnitController::update(CmObject* changed, int32 message)
{
	for(const IPtr<GViewer>& viewer : snapshotViewers())
		if(isListed(viewer.get()))
			viewer->update(changed, message);
}

bool GEditUnitController::writeAttributes(FAttributes& attributes)
{
	return followSelection.writeAttributes(attributes);
}

bool GEditUnitController::readAttributes(FAttributes& attributes)
{
	return followSelection.readAttributes(attributes);
}

FUnknown* GEditUnitController::getObject(const char8* name)
{
	return followSelection.getObject(name);
}

int32 GEditUnitController::notify(FMessage* message)
{
	// Neither these two nor idle messages reach the viewers from here; they are answered at once
	// with 0, and idle with 1.
	if(named(message, "ContextMenu") || named(message, "Wheel"))
		return 0;
	if(named(message, "Idle"))
		return 1;
	IPtr<GEditUnitController> keep(this);
	IPtr<GViewer> focus(getFocusViewer());
	int32 result = 0;
	if(focus)
	{
		result = focus->notify(message);
		if(result == 1 || result == -1)
			return result;
	}
	for(const IPtr<GViewer>& viewer : snapshotViewers())
	{
		if(viewer == focus || !isListed(viewer.get()))
			continue;
		const int32 answer = viewer->notify(message);
		// A 2 sticks, from the focus viewer too, while the remaining viewers are still told:
		// answers 0, 2, 1 give 2, and the 1 does not end the loop. Without a 2 the latest answer
		// counts, so 0, 0, 1 ends at the third viewer with 1.
		if(result == 2)
			continue;
		result = answer;
		if(result == 1 || result == -1)
			break;
	}
	return result;
}

bool GEditUnitController::getWindowType(String& typeName, int32& attributeVersion)
{
	typeName.assign(isA());
	attributeVersion = 0;
	return true;
}

// The flag is not read, so both changes of state set the title. The unit's own window is used only
// when it has no editor.
void GEditUnitController::setActive(bool)
{
	String title;
	if(!getTitle(title))
		return;
	UWindow* window = editController ? editController->getWindow() : getWindow();
	if(window)
		window->setTitle(title.text16());
}

void GEditUnitController::activate()
{
	if(editController)
		editController->setActiveUnit(this);
}

bool GEditUnitController::isActive() const
{
	return editController && editController->getActiveUnit() == this;
}

bool GEditUnitController::bringViewerToFront(GViewer* viewer)
{
	if(!viewers.empty() && viewers.front() == viewer)
		return true;
	if(viewers.empty() && !viewer)
		return false;
	auto found = std::find_if(viewers.begin(), viewers.end(), [viewer](const IPtr<GViewer>& each) {
		return each.get() == viewer;
	});
	if(found == viewers.end())
		return false;
	// Holds the viewer while it is out of the list. The others keep their order: A, B, C with C
	// moved becomes C, A, B.
	IPtr<GViewer> moved = *found;
	viewers.erase(found);
	viewers.insert(viewers.begin(), moved);
	return true;
}

// ---- tools ----

void GEditUnitController::handToViewer(GViewer* viewer)
{
	if(!tool)
	{
		viewer->setTool(nullptr);
		return;
	}
	// Each viewer is handed its own clone, not the unit's tool itself; owned takes over the
	// reference that clone returns.
	IPtr<GTool> copy = owned(static_cast<GTool*>(tool->clone()));
	viewer->setTool(copy.get());
}

bool GEditUnitController::setTool(GTool* newTool)
{
	// Adds a reference, unlike addTool, which takes over the caller's. A null tool is passed on
	// too and clears the tool of the viewers that take it.
	tool = IPtr<GTool>(newTool);
	for(const IPtr<GViewer>& viewer : snapshotViewers())
		if(isListed(viewer.get()) && takesUnitTool(viewer.get()))
			handToViewer(viewer.get());
	return true;
}

void GEditUnitController::addTool(GTool* newTool)
{
	if(newTool)
		tools.push_back(owned(newTool));
}

void GEditUnitController::removeTool(GTool* gone)
{
	auto found = std::find_if(tools.begin(), tools.end(), [gone](const IPtr<GTool>& each) { return each.get() == gone; });
	if(found != tools.end())
		tools.erase(found);
}

// ---- viewers ----

void GEditUnitController::addViewer(GViewer* viewer)
{
	if(!viewer || isListed(viewer))
		return;
	viewers.push_back(IPtr<GViewer>(viewer));
	viewer->setUnitController(this);
	// A viewer that joins late gets the current tool here, as setTool reached only the viewers
	// listed then.
	if(tool && takesUnitTool(viewer))
		handToViewer(viewer);
}

void GEditUnitController::removeViewer(GViewer* viewer)
{
	auto found = std::find_if(viewers.begin(), viewers.end(), [viewer](const IPtr<GViewer>& each) {
		return viewer && each.get() == viewer;
	});
	if(found == viewers.end())
		return;
	IPtr<GViewer> keep = *found;
	viewers.erase(found);
	if(keep->getUnitController() == this)
		keep->setUnitController(nullptr);
}

GViewer* GEditUnitController::getViewer(int32 index) const
{
	return index >= 0 && index < countViewers() ? viewers[size_t(index)].get() : nullptr;
}

GViewer* GEditUnitController::getFocusViewer() const
{
	for(const IPtr<GViewer>& viewer : viewers)
	{
		UWindow* window = viewer->getWindow();
		UView* focus = window ? window->getFocusView() : nullptr;
		// The focus may sit on the viewer or on a view inside it, but a hidden viewer is passed
		// over. Where two viewers qualify, the earlier in the list wins, so bringViewerToFront can
		// change the answer.
		if(focus && (focus == viewer.get() || UView::isDescendant(focus, viewer.get())) && viewer->isVisible())
			return viewer.get();
	}
	return nullptr;
}

bool GEditUnitController::isFocusViewer(GViewer* viewer) const
{
	return viewer && viewer == getFocusViewer();
}

bool GEditUnitController::invalidateViewers()
{
	for(const IPtr<GViewer>& viewer : viewers)
		viewer->invalid();
	return true;
}

UWindow* GEditUnitController::getWindow() const
{
	if(frame)
		if(UWindow* window = frame->getWindow())
			return window;
	GViewer* focus = getFocusViewer();
	return focus ? focus->getWindow() : nullptr;
}

FDefaults* GEditUnitController::getDefaults()
{
	String typeName;
	int32 version = 0;
	FDefaultPool* pool = UWindow::getDefaultPool();
	if(!pool || !getWindowType(typeName, version))
		return nullptr;
	return pool->getDefaults(typeName.text8(), version, true);
}

// ---- cross-hair ----

void GEditUnitController::followCrossHair(CrossHairStep step, const Point& point, GManipulator* context, GViewer* source)
{
	if(!source)
		return;
	IPtr<GEditUnitController> keep(this);
	// The point arrives in the source's coordinates, and the window's serve as common ground. With
	// unscrolled viewers at (100, 20) and (100, 60), the source's (5, 5) is (105, 25) in the
	// window and (5, -35) in the other viewer.
	Point inWindow = point;
	source->localToWindow(inWindow);
	for(const IPtr<GViewer>& viewer : snapshotViewers())
	{
		if(viewer.get() == source || !isListed(viewer.get()))
			continue;
		Point local = inWindow;
		viewer->windowToLocal(local);
		if(step == CrossHairStep::kShow)
			viewer->showCrossHair(nullptr, local, context, true, true, false, true);
		else
			viewer->moveCrossHair(nullptr, local, context, true, true);
	}
	if(editController)
	{
		// The editor gets the point as it came, in the source viewer's coordinates.
		if(step == CrossHairStep::kShow)
			editController->crossHairShown(point);
		else
			editController->crossHairMoved(point);
	}
}

void GEditUnitController::showCrossHairs(const Point& point, GManipulator* context, GViewer* source)
{
	followCrossHair(CrossHairStep::kShow, point, context, source);
}

void GEditUnitController::moveCrossHairs(const Point& point, GManipulator* context, GViewer* source)
{
	followCrossHair(CrossHairStep::kMove, point, context, source);
}

void GEditUnitController::hideCrossHairs(GViewer* source)
{
	if(!source)
		return;
	IPtr<GEditUnitController> keep(this);
	for(const IPtr<GViewer>& viewer : snapshotViewers())
		if(viewer.get() != source && isListed(viewer.get()))
			viewer->hideCrossHair(nullptr, true);
	if(editController)
		editController->crossHairHidden();
}

// ---- navigation ----

bool GEditUnitController::parseNavigationCommand(const String& name, int32& virtualKey, bool& add)
{
	struct Entry
	{
		const char8* name;
		int32 key;
		bool add;
	};
	// Home and End are 10 and 9 in the key-name table.
	static constexpr Entry kCommands[] = {
	    {"Left", UKeyCode::kLeftArrow, false},  {"Add Left", UKeyCode::kLeftArrow, true},
	    {"Right", UKeyCode::kRightArrow, false}, {"Add Right", UKeyCode::kRightArrow, true},
	    {"Up", UKeyCode::kUpArrow, false},       {"Add Up", UKeyCode::kUpArrow, true},
	    {"Down", UKeyCode::kDownArrow, false},   {"Add Down", UKeyCode::kDownArrow, true},
	    {"Top", 10, false},                      {"Bottom", 9, false}};
	// Set before the lookup, so a failed call leaves add false and virtualKey as the caller had
	// it.
	add = false;
	const char8* text = name.text8();
	if(!text)
		return false;
	// Names must match exactly, case included: "Add Left" gives the left arrow with add true,
	// while "Add Top" is not in the table and gives false.
	for(const Entry& entry : kCommands)
		if(std::strcmp(text, entry.name) == 0)
		{
			virtualKey = entry.key;
			add = entry.add;
			return true;
		}
	return false;
}

} // namespace Quillmark
