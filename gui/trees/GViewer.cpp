#include "gui/trees/GViewer.h"

#include "base/CmLinkedList.h"
#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UDragPack.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/edit/GDragFeedback.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditFrame.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GSelectTool.h"
#include "gui/edit/GSelection.h"
#include "gui/edit/GTool.h"
#include "gui/menus/UKeyCode.h"
#include "gui/trees/GViewerModel.h"
#include "gui/undo/GAction.h"
#include "gui/view/UScrollView.h"
#include "gui/views/UCrossHairCursor.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace GViewerDetail {

// How far past the edge a drag outside the visible part scrolls.
constexpr int32 kAutoScrollMargin = 20;

} // namespace GViewerDetail

GViewer::GViewer(const Rect& frame, GViewerModel* newModel) : UView(frame, nullptr), model(newModel) {}

GViewer::~GViewer()
{
	// Selections that outlive the viewer must not call it while its bases go.
	forgetSelections();
	unitController = nullptr;
	unitAlive = {};
	setToolOnly(nullptr);
	if(crossHair)
		crossHair->release();
}

GViewer* GViewer::findEnclosingViewer(UView* view)
{
	for(UView* walk = view; walk; walk = walk->getParent())
	{
		if(GViewer* viewer = castTo<GViewer>(walk))
			return viewer;
		if(walk->getParent() == walk)
			break;
	}
	return nullptr;
}

GViewer* GViewer::findEnclosingViewer() const
{
	UView* parent = getParent();
	return parent && parent != this ? findEnclosingViewer(parent) : nullptr;
}

// ---- model and selection ----

GViewerModel* GViewer::getModel()
{
	if(!model)
	{
		model.reset(createModel());
		if(model)
			initModel(model.get());
	}
	return model.get();
}

void GViewer::initModel(GViewerModel* newModel)
{
	newModel->setUp();
}

GViewerModel* GViewer::createModel()
{
	return new GViewerModel;
}

void GViewer::setModel(GViewerModel* newModel)
{
	if(!newModel || newModel == model.get())
		return;
	std::unique_ptr<GViewerModel> keep(newModel);
	GSelection* selection = getSelection();
	const uint32 oldKind = selection ? selection->getSelectionMode() : 4;
	const uint32 supported = newModel->getSupportedSelectionKinds();
	const bool switches = supported != 0 && (supported & oldKind) == 0;
	const uint32 newKind = (supported & 2) ? 2 : 1;
	if(switches)
	{
		selectionKindChanging(oldKind, newKind);
		if(selection)
		{
			selection->setMarked();
			selectionChanging(selection);
			selection->removeAll();
		}
	}
	model = std::move(keep);
	if(switches)
		selectionKindChanged(oldKind, newKind);
}

void GViewer::setSelection(GSelection* selection)
{
	if(GViewerModel* owner = getModel())
		owner->setSelection(selection);
	else if(selection)
		selection->release();
}

GSelection* GViewer::getSelection()
{
	GViewerModel* owner = getModel();
	return owner ? owner->getSelection() : nullptr;
}

// ---- edit unit ----

GEditUnitController* GViewer::getUnitController() const
{
	return unitController && unitAlive && unitAlive->isAlive() ? unitController : nullptr;
}

void GViewer::setUnitController(GEditUnitController* unit)
{
	unitController = unit;
	unitAlive = unit ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
	                       Core::WeakAddressRef::add(unit->Core::WeakGuard::address()))
	                 : Core::ReferencePtr<Core::WeakAddressRef>();
	for(int32 i = 0; i < getChildCount(); i++)
		if(GViewer* child = castTo<GViewer>(getChild(i)))
			child->setUnitController(unit);
}

GEditController* GViewer::getEditController() const
{
	GEditUnitController* unit = getUnitController();
	return unit ? unit->getEditController() : nullptr;
}

void GViewer::focusGained()
{
	if(IPtr<GEditUnitController> unit = getUnitController())
	{
		IPtr<GViewer> keep(this);
		unit->bringViewerToFront(this);
		unit->activate();
	}
}

void GViewer::announceManipulation(bool active)
{
	if(IPtr<GEditController> editor = getEditController())
		editor->manipulationChanged(active);
}

// ---- manipulations ----

GManipulator* GViewer::findChildManipulator(GTool* withTool, const Point& point)
{
	if(!hasChildren())
		return nullptr;
	// The outermost viewer under the point: the one with the fewest ancestors.
	GViewer* outermost = nullptr;
	int32 fewest = 0;
	const std::function<void(UView*, const Point&, int32)> walk = [&](UView* view, const Point& local, int32 depth) {
		for(int32 i = 0; i < view->getChildCount(); i++)
		{
			UView* child = view->getChild(i);
			if(!child || !child->getFrameRect().pointInside(local))
				continue;
			Point inner = local;
			child->parentToLocal(inner);
			if(GViewer* viewer = castTo<GViewer>(child); viewer && (!outermost || depth < fewest))
			{
				outermost = viewer;
				fewest = depth;
			}
			walk(child, inner, depth + 1);
		}
	};
	walk(this, point, 1);
	if(!outermost)
		return nullptr;
	Point inner = point;
	localToWindow(inner);
	outermost->windowToLocal(inner);
	return outermost->findChildManipulator(withTool, inner);
}

bool GViewer::autoScroll(UDragPack* drag, bool horizontal, bool vertical)
{
	Point position;
	if(!getDragPosition(drag, position))
		return true;
	const Rect visible = getVisibleClientRect();
	if(visible.pointInside(position))
		return true;
	auto* scrollView = castTo<UScrollView>(findParentScrollView(3));
	if(!scrollView)
		return true;
	// Scrolling may close the window or move the viewer.
	IPtr<GViewer> keep(this);
	IPtr<UScrollView> keepScrollView(scrollView);
	if(horizontal && (position.x < visible.left || position.x > visible.right))
		if(Binding::Value* value = scrollView->getHScrollValue())
		{
			value->performEdit(position.x - GViewerDetail::kAutoScrollMargin);
			if(IPtr<GEditController> editor = getEditController())
			{
				IPtr<FMessage> suspend = owned(new FMessage("SuspendAutoScroll"));
				editor->notify(suspend);
			}
		}
	if(vertical && (position.y < visible.top || position.y > visible.bottom))
		if(Binding::Value* value = scrollView->getVScrollValue())
			value->performEdit(position.y - GViewerDetail::kAutoScrollMargin);
	return true;
}

bool GViewer::checkDrop(const Point& point, UDragPack* drag)
{
	if(!drag)
		return false;
	if(drag->isSourceView(this))
		return true;
	GSelection* selection = nullptr;
	for(int32 i = 0; i < drag->countObjects() && !selection; i++)
		selection = castTo<GSelection>(drag->getObject(i, GSelection::kClassName));
	if(selection)
	{
		IPtr<GSelection> keepSelection(selection);
		GViewer* source = castTo<GViewer>(drag->getSourceView());
		if(!source)
			return false;
		IPtr<GViewer> keepSource(source);
		if(CmObject* object = source->createDragObject(selection))
		{
			IPtr<CmObject> keepObject = owned(object);
			IDataPackage* package = UStdDataPackage::create();
			package->addObject(object);
			drag->setDataPackage(package);
			return acceptsDragObject(point, object);
		}
		CmLinkedList objects;
		objects.setOwnership(CmContainer::kPlain);
		std::unique_ptr<CmIterator> iterator;
		if(selection->getSelectionMode() == 2)
		{
			Rect bounds;
			source->getSelectionBounds(selection, bounds);
			source->collectDragObjects(bounds, objects);
			iterator.reset(objects.newIterator());
		}
		else
			iterator.reset(selection->newIterator());
		bool accepted = false;
		while(iterator && !iterator->done() && !accepted)
			accepted = acceptsDragObject(point, iterator->next());
		iterator.reset();
		objects.removeAll();
		return accepted;
	}
	for(int32 i = drag->countObjects() - 1; i >= 0; i--)
		if(acceptsDragObject(point, drag->getObject(i)))
			return true;
	return false;
}

Rect GViewer::getClientRectInParent() const
{
	return getVisibleClientRect();
}

bool GViewer::scrollPointVisible(const Point& point, bool redraw)
{
	return makePointVisible(point, 0);
}

bool GViewer::scrollRectVisible(const Rect& rect, bool redraw)
{
	return makeRectVisible(rect, 0);
}

// ---- tool ----

GTool* GViewer::getTool() const
{
	if(tool)
		return tool;
	GViewer* enclosing = findEnclosingViewer();
	return enclosing ? enclosing->getTool() : nullptr;
}

void GViewer::setToolOnly(GTool* newTool)
{
	if(newTool)
		newTool->addRef();
	// The tool keeps its owner unretained: it must not know a viewer that let it go.
	if(GTool* old = tool)
	{
		tool = nullptr;
		old->setOwner(nullptr);
		old->release();
	}
	tool = newTool;
}

void GViewer::setTool(GTool* newTool)
{
	if(newTool == tool)
		return;
	IPtr<GViewer> keep(this);
	GSelection* selection = getSelection();
	const uint32 oldKind = selection ? selection->getSelectionMode() : 4;
	const uint32 accepted = newTool ? uint32(newTool->getSelectionModes()) : 0;
	const bool replaces = selection && accepted != 0 && (accepted & oldKind) == 0;
	const uint32 newKind = (accepted & 2) ? 2 : 1;
	if(replaces)
	{
		selectionKindChanging(oldKind, newKind);
		selection->setMarked();
		selectionChanging(selection);
		selection->removeAll();
	}
	if(tool && tool->usesCrossHair() && crossHair)
		hideCrossHair(this, false);
	setToolOnly(newTool);
	if(replaces)
		setSelection(nullptr);
	if(tool)
	{
		setFocusEnabled(true);
		tool->setOwner(this);
	}
	if(replaces)
	{
		getSelection();
		selectionKindChanged(oldKind, newKind);
	}
}

// ---- messages ----

int32 GViewer::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("Wheel"))
		return onWheel(message);
	if(message->nameEquals("ContextMenu"))
		return onContextMenu(message);
	const bool perform = message->nameEquals("Interpret");
	if(perform || message->nameEquals("CanInterpret"))
		if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute)))
			return performAction(action, !perform, message);
	return 0;
}

// ---- cross-hair ----

bool GViewer::getCrossHairPosition(Point& point)
{
	if(!crossHair || !crossHair->isShown())
		return false;
	point = crossHair->getPosition();
	windowToLocal(point);
	return true;
}

void GViewer::trackCrossHair(const Point& point)
{
	if(GViewer* enclosing = findEnclosingViewer())
	{
		Point inner = point;
		localToWindow(inner);
		enclosing->windowToLocal(inner);
		enclosing->trackCrossHair(inner);
		return;
	}
	GTool* current = getTool();
	if(current && current->usesCrossHair() && crossHairAllowed())
	{
		if(crossHair)
			moveCrossHair(this, point, nullptr, false, false);
		else
			showCrossHair(this, point, nullptr, !current->hasHorizontalLine(), false, !current->hasVerticalLine(),
			              false);
	}
	else
		hideCrossHair(this, false);
}

bool GViewer::snapCrossHairPoint(Point& point, CmObject* data)
{
	adjustPoint(point, data);
	return true;
}

bool GViewer::crossHairAllowed() const
{
	return !UCrossHairCursor::getPreference() || UCrossHairCursor::isVerticalLineShown() ||
	       UCrossHairCursor::isHorizontalLineShown();
}

Point GViewer::crossHairPoint(UView* view, const Point& point, CmObject* data, bool noSnap)
{
	UView* source = view ? view : this;
	Point local = point;
	if(source != this)
	{
		source->localToWindow(local);
		windowToLocal(local);
	}
	if(!noSnap)
		snapCrossHairPoint(local, data);
	localToWindow(local);
	return local;
}

void GViewer::showCrossHair(UView* view, const Point& point, CmObject* data, bool hideHorizontal, bool local,
                            bool hideVertical, bool noSnap)
{
	if(findEnclosingViewer())
		return;
	const Point where = crossHairPoint(view, point, data, noSnap);
	if(!crossHair)
	{
		crossHair = new UCrossHairCursor(*this, (hideHorizontal ? UCrossHairCursor::kNoHorizontalLine : 0) |
		                                            (hideVertical ? UCrossHairCursor::kNoVerticalLine : 0));
		crossHair->applyPreferences();
	}
	crossHair->moveTo(where);
	crossHair->show();
	if(IPtr<GEditUnitController> unit = local ? nullptr : getUnitController())
		unit->showCrossHairs(windowPointToLocal(where), castTo<GManipulator>(data), this);
}

void GViewer::moveCrossHair(UView* view, const Point& point, CmObject* data, bool local, bool noSnap)
{
	if(!crossHair)
		return;
	const Point where = crossHairPoint(view, point, data, noSnap);
	crossHair->moveTo(where);
	if(IPtr<GEditUnitController> unit = local ? nullptr : getUnitController())
		unit->moveCrossHairs(windowPointToLocal(where), castTo<GManipulator>(data), this);
}

void GViewer::hideCrossHair(UView*, bool local)
{
	if(UCrossHairCursor* gone = crossHair)
	{
		crossHair = nullptr;
		gone->hide();
		gone->release();
	}
	if(IPtr<GEditUnitController> unit = local ? nullptr : getUnitController())
		unit->hideCrossHairs(this);
}

Point GViewer::windowPointToLocal(Point point) const
{
	windowToLocal(point);
	return point;
}

int32 GViewer::draw(const Rect& updateRect)
{
	const int32 result = UView::draw(updateRect);
	if(crossHair)
	{
		Point topLeft(updateRect.left, updateRect.top);
		localToWindow(topLeft);
		crossHair->draw(Rect(topLeft.x, topLeft.y, topLeft.x + updateRect.getWidth(), topLeft.y + updateRect.getHeight()));
	}
	return result;
}

// ---- one manipulation ----

bool GViewer::driveManipulator(GManipulator* manipulator, GTool* withTool)
{
	if(!manipulator)
		return false;
	IPtr<GManipulator> gesture = owned(manipulator);
	// The gesture runs the event loop, in which the window may close: the viewer, the tool and
	// the target stay until the end.
	IPtr<GViewer> keep(this);
	IPtr<GTool> keepTool(withTool ? withTool : getTool());
	if(IPtr<GEditUnitController> unit = getUnitController())
		unit->manipulatorCreated(manipulator);
	const bool announce = (manipulator->getFlags() & GManipulator::kAnnounce) != 0;
	if(announce)
		announceManipulation(true);
	const bool done = manipulator->manipulate();
	if(announce)
		announceManipulation(false);
	GViewer* named = castTo<GViewer>(manipulator->getView());
	IPtr<GViewer> target(named ? named : this);
	if(done)
	{
		if(GInterpreter* interpreter = manipulator->getInterpreter())
			interpreter->interpret(manipulator);
		else if(!target->performManipulator(manipulator))
		{
			if(keepTool)
				keepTool->finishManipulation(manipulator);
			else
				manipulator->interpret();
		}
	}
	gesture.reset();
	IPtr<FMessage> finished = owned(new FMessage("ManipulatorFinished"));
	target->notify(finished);
	return done;
}

// ---- view operations ----

int32 GViewer::currentModifiers()
{
	return int32(UController::instance().getModifiers());
}

bool GViewer::onMouseDown(const Point& where)
{
	GTool* current = getTool();
	if(!current)
		return false;
	IPtr<GViewer> keep(this);
	IPtr<GTool> keepTool(current);
	GManipulator* manipulator = findChildManipulator(current, where);
	if(manipulator)
		keepTool->childManipulatorMade(manipulator);
	else
	{
		keepTool->setModifiers(currentModifiers());
		manipulator = keepTool->createManipulator(this, where);
	}
	if(!manipulator)
		return false;
	driveManipulator(manipulator, current);
	return true;
}

bool GViewer::onMouseMoved(const Point& where)
{
	GTool* current = getTool();
	if(!current)
		return true;
	IPtr<GTool> keepTool(current);
	keepTool->setModifiers(currentModifiers());
	keepTool->mouseMoved(where, true);
	if(keepTool->usesCrossHair() && crossHair)
		moveCrossHair(this, where, nullptr, false, false);
	return true;
}

void GViewer::enterWithTool(const Point& where)
{
	GTool* current = getTool();
	if(!current)
		return;
	IPtr<GTool> keepTool(current);
	keepTool->setModifiers(currentModifiers());
	setCursor(keepTool->getCursor(where));
	if(keepTool->usesCrossHair() && crossHairAllowed())
		showCrossHair(this, where, nullptr, !keepTool->hasHorizontalLine(), false, !keepTool->hasVerticalLine(), false);
	else
		hideCrossHair(this, false);
}

bool GViewer::onMouseEnter(const Point& where)
{
	if(findEnclosingViewer())
		return false;
	enterWithTool(where);
	return true;
}

bool GViewer::onMouseExit(const Point& where)
{
	if(findEnclosingViewer())
		return true;
	GTool* current = getTool();
	if(!current || UDragPack::getCurrentDragPack())
		return true;
	IPtr<GTool> keepTool(current);
	keepTool->setModifiers(0);
	keepTool->setTemporaryCrossHair(false);
	keepTool->mouseMoved(where, false);
	hideCrossHair(this, false);
	if(UDesktop* desktop = UDesktop::getInstance())
		if(GViewer* owner = castTo<GViewer>(desktop->getCursorOwner()))
			if(owner == this || owner->findEnclosingViewer() == this)
				desktop->setViewCursor(nullptr, nullptr);
	return true;
}

bool GViewer::trackModifierKey(const UKeyCode& key, bool down)
{
	if(key.character != 0 || !tool)
		return false;
	int32 bit = 0;
	switch(key.virtualKey)
	{
	case UKeyCode::kShiftKey: bit = UKeyCode::kShift; break;
	case UKeyCode::kCommandKey: bit = UKeyCode::kCommand; break;
	case UKeyCode::kOptionKey: bit = UKeyCode::kOption; break;
	default: return false;
	}
	UWindow* window = getWindow();
	UDesktop* desktop = UDesktop::getInstance();
	if(!window || !desktop || desktop->getActiveWindow() != window)
		return false;
	const int32 before = tool->getModifiers();
	const int32 after = down ? before | bit : before & ~bit;
	if(after == before)
		return false;
	tool->setModifiers(after);
	Point mouse;
	if(getMouseLocation(mouse) && getVisibleClientRect().pointInside(mouse))
	{
		IPtr<GViewer> keep(this);
		onMouseMoved(mouse);
	}
	return true;
}

bool GViewer::onKeyDown(const UKeyCode& key)
{
	trackModifierKey(key, true);
	return UView::onKeyDown(key);
}

bool GViewer::onKeyUp(const UKeyCode& key)
{
	if(trackModifierKey(key, false))
		return true;
	return UView::onKeyUp(key);
}

UDragPack* GViewer::dragPackOf(UI::IDragInfo* data)
{
	return dynamic_cast<UDragPack*>(data);
}

Point GViewer::dragPoint(UI::IDragInfo* data)
{
	UI::DragDetails details;
	if(data)
		data->getDragInfo(details);
	return {int32(details.position.x), int32(details.position.y)};
}

bool GViewer::onDragEnter(UI::IDragInfo* data)
{
	UDragPack* drag = dragPackOf(data);
	if(!drag)
		return false;
	IPtr<GViewer> keep(this);
	IPtr<UDragPack> keepDrag(drag);
	const bool own = drag->isSourceView(this);
	const Point point = dragPoint(data);
	if(!own && findEnclosingViewer())
		return false;
	if(!own)
	{
		String description;
		Point position;
		if(!getDropDescription(point, drag, description) && !getDragPosition(drag, position))
			return checkDrop(point, drag);
	}
	if(IPtr<GEditController> editor = getEditController())
		editor->manipulationChanged(true);
	drag->setFeedback(new GDragFeedback(this, drag, showsDragFeedbackFrame() ? GDragFeedback::kShowCrossHair : 0));
	return true;
}

bool GViewer::onDragLeave(UI::IDragInfo*)
{
	if(IPtr<GEditController> editor = getEditController())
		editor->manipulationChanged(false);
	return true;
}

bool GViewer::onDragMove(UI::IDragInfo* data)
{
	UDragPack* drag = dragPackOf(data);
	if(!drag)
		return false;
	IPtr<GViewer> keep(this);
	IPtr<UDragPack> keepDrag(drag);
	return checkDrop(dragPoint(data), drag);
}

uint8 GViewer::onDrop(UI::IDragInfo* data)
{
	UDragPack* drag = dragPackOf(data);
	if(!drag)
		return 0;
	// The "Interpret" handlers may close the window.
	IPtr<GViewer> keep(this);
	IPtr<UDragPack> keepDrag(drag);
	int32 modifiers = currentModifiers();
	if(tool)
		tool->setModifiers(modifiers);
	if(!drag->isSourceView(this))
		return 0;
	const Point grab = GDragFeedback(this, drag).getGrabOffset();
	modifiers &= ~GSelectTool::getConstraintModifier();
	const bool sharedCopy = modifiers == GSelectTool::getSharedCopyModifier();
	const bool copy = sharedCopy || modifiers == GSelectTool::getCopyModifier();
	IPtr<GAction> action = owned(new GAction("Edit", copy ? "Duplicate" : "Move"));
	const int32 result = copy ? 2 : 1;
	if(sharedCopy)
		action->setInt("LightCopy", 1);

	Point origin = drag->getStartPosition();
	Point destination = dragPoint(data);
	origin.x -= grab.x;
	destination.x -= grab.x;
	if(GViewerModel* owner = getModel(); owner && owner->hasOption(GViewerModel::kVerticalDragOffsets))
	{
		origin.y -= grab.y;
		destination.y = std::max(0, destination.y - grab.y);
	}
	if(drag->getFlags() & UDragPack::kHoldY)
		destination.y = origin.y;
	if(drag->getFlags() & UDragPack::kHoldX)
		destination.x = origin.x;
	const Rect& dragRect = drag->getDragRect();
	action->setObject("Origin", new CmPoint(origin), 1);
	action->setObject("Destination", new CmPoint(destination), 1);
	action->setObject("Pack Size", new CmPoint(Point(dragRect.getWidth(), dragRect.getHeight())), 1);

	IPtr<FMessage> message = owned(new FMessage("Interpret"));
	message->setObject(GAction::kActionAttribute, action, 2);
	const int32 handled = notify(message);
	for(const char8* key : {"Origin", "Destination", "Pack Size"})
		action->removeAttribute(key);
	return uint8(handled >= 1 ? result : 0);
}

Rect GViewer::visibleWindowRect() const
{
	Rect visible = getVisibleClientRect();
	Point topLeft(visible.left, visible.top);
	localToWindow(topLeft);
	return {topLeft.x, topLeft.y, topLeft.x + visible.getWidth(), topLeft.y + visible.getHeight()};
}

bool GViewer::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	UWindow* window = getWindow();
	if(!window)
		return result;
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* active = desktop ? desktop->getActiveWindow() : nullptr;
	if(active && active != window)
		return result;
	IPtr<GViewer> keep(this);
	Point mouse;
	window->getMouseLocation(mouse);
	const Rect now = visibleWindowRect();
	const bool wasInside = windowRect.pointInside(mouse);
	const bool isInside = now.pointInside(mouse);
	if(wasInside && !isInside)
	{
		if(GTool* current = getTool())
		{
			current->setModifiers(0);
			current->setTemporaryCrossHair(false);
		}
		hideCrossHair(this, false);
		resetCursor();
	}
	else if(isInside)
	{
		Point local = mouse;
		windowToLocal(local);
		// A shown cross-hair is drawn again at its new place.
		hideCrossHair(this, false);
		enterWithTool(local);
	}
	windowRect = now;
	return result;
}

bool GViewer::removed(UView* parent)
{
	if(crossHair)
	{
		crossHair->release();
		crossHair = nullptr;
	}
	if(tool)
		tool->reset();
	if(IPtr<GEditUnitController> unit = getUnitController())
		unit->removeViewer(this);
	return UView::removed(parent);
}

bool GViewer::attached(UView* parent)
{
	if(!getUnitController())
	{
		if(GViewer* enclosing = parent ? findEnclosingViewer(parent) : nullptr)
			setUnitController(enclosing->getUnitController());
		else
			for(UView* walk = parent; walk; walk = walk->getParent())
			{
				if(auto* frame = castTo<GEditFrame>(walk))
				{
					if(IPtr<GEditUnitController> unit = frame->getUnit())
						unit->addViewer(this);
					break;
				}
				if(walk->getParent() == walk)
					break;
			}
	}
	return UView::attached(parent);
}

} // namespace Quillmark
