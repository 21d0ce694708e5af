#include "gui/trees/GViewer.h"

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditFrame.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GSelection.h"
#include "gui/edit/GTool.h"
#include "gui/trees/GViewerModel.h"
#include "gui/views/UCrossHairCursor.h"

namespace Quillmark {

GViewer::GViewer(const Rect& frame, GViewerModel* newModel)
: UView(frame, nullptr), model(newModel ? IPtr<GViewerModel>(newModel) : owned(new GViewerModel))
{
}

GViewer::~GViewer()
{
	// Selections that outlive the viewer must not call it while its bases go.
	forgetSelections();
	setTool(nullptr);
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

void GViewer::setModel(GViewerModel* newModel)
{
	if(!newModel || newModel == model.get())
		return;
	IPtr<GViewerModel> keep(newModel);
	GSelection* selection = getSelection();
	const uint32 oldMode = selection ? selection->getSelectionMode() : 4;
	const uint32 supported = newModel->getSupportedSelectionModes();
	if(supported != 0 && (supported & oldMode) == 0)
	{
		selectionModeChanged(oldMode, (supported & 2) ? 2 : 1);
		if(selection)
		{
			selection->setMarked();
			selectionWillChange(selection);
			selection->removeAll();
		}
	}
	model = keep;
}

GSelection* GViewer::getSelection()
{
	return model ? model->getSelection() : nullptr;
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

bool GViewer::crossHairEnabled() const
{
	return !UCrossHairCursor::getPreference() || UCrossHairCursor::isVerticalLineShown() ||
	       UCrossHairCursor::isHorizontalLineShown();
}

Point GViewer::crossHairPoint(UView* view, const Point& point, GManipulator* manipulator, bool noSnap)
{
	UView* source = view ? view : this;
	Point local = point;
	if(source != this)
	{
		source->localToWindow(local);
		windowToLocal(local);
	}
	if(!noSnap)
		snapPoint(local, manipulator);
	localToWindow(local);
	return local;
}

void GViewer::showCrossHair(UView* view, const Point& point, GManipulator* manipulator, bool hideHorizontal, bool local,
                            bool hideVertical, bool noSnap)
{
	const Point where = crossHairPoint(view, point, manipulator, noSnap);
	if(!crossHair)
	{
		crossHair = new UCrossHairCursor(*this, (hideHorizontal ? UCrossHairCursor::kNoHorizontalLine : 0) |
		                                            (hideVertical ? UCrossHairCursor::kNoVerticalLine : 0));
		crossHair->applyPreferences();
	}
	crossHair->moveTo(where);
	crossHair->show();
	if(!local && unitController)
	{
		IPtr<GEditUnitController> unit(unitController);
		unit->showCrossHairs(windowPointToLocal(where), manipulator, this);
	}
}

void GViewer::moveCrossHair(UView* view, const Point& point, GManipulator* manipulator, bool local, bool noSnap)
{
	if(!crossHair)
		return;
	const Point where = crossHairPoint(view, point, manipulator, noSnap);
	crossHair->moveTo(where);
	if(!local && unitController)
	{
		IPtr<GEditUnitController> unit(unitController);
		unit->moveCrossHairs(windowPointToLocal(where), manipulator, this);
	}
}

void GViewer::hideCrossHair(UView*, bool local)
{
	if(crossHair)
	{
		UCrossHairCursor* gone = crossHair;
		crossHair = nullptr;
		gone->hide();
		gone->release();
	}
	if(!local && unitController)
	{
		IPtr<GEditUnitController> unit(unitController);
		unit->hideCrossHairs(this);
	}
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

bool GViewer::driveManipulator(GManipulator* manipulator)
{
	if(!manipulator)
		return false;
	IPtr<GManipulator> gesture = owned(manipulator);
	// The gesture may close the window that holds the viewer.
	IPtr<GViewer> keep(this);
	if(unitController)
	{
		IPtr<GEditUnitController> unit(unitController);
		unit->manipulatorCreated(manipulator);
	}
	const bool announce = (manipulator->getFlags() & GManipulator::kAnnounce) != 0;
	if(announce)
		announceManipulation(true);
	const bool done = manipulator->manipulate();
	if(announce)
		announceManipulation(false);
	if(done)
	{
		if(GInterpreter* interpreter = manipulator->getInterpreter())
			interpreter->interpret(manipulator);
		else if(!interpretManipulator(manipulator))
		{
			if(tool)
				tool->finishManipulation(manipulator);
			else
				manipulator->interpret();
		}
	}
	IPtr<UView> target(manipulator->getView());
	gesture.reset();
	if(target)
	{
		IPtr<FMessage> finished = owned(new FMessage("ManipulatorFinished"));
		target->notify(finished);
	}
	return done;
}

void GViewer::setTool(GTool* newTool)
{
	if(newTool == tool)
		return;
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
	if(!tool)
		return;
	tool->setOwner(this);
	const uint32 modes = uint32(tool->getSelectionModes());
	GSelection* selection = getSelection();
	const uint32 current = selection ? selection->getSelectionMode() : 0;
	if(selection && (modes & current) == 0)
		selectionModeChanged(current, (modes & 2) ? 2 : 1);
}

bool GViewer::onMouseDown(const Point& where)
{
	if(!tool)
		return UView::onMouseDown(where);
	// The gesture runs the event loop, in which the viewer may lose its tool or its window.
	IPtr<GViewer> keep(this);
	IPtr<GTool> keepTool(tool);
	keepTool->setModifiers(int32(UController::instance().getModifiers()));
	GManipulator* manipulator = keepTool->createManipulator(this, where);
	if(!manipulator)
		return false;
	driveManipulator(manipulator);
	return true;
}

bool GViewer::onMouseMoved(const Point& where)
{
	if(!tool)
		return UView::onMouseMoved(where);
	IPtr<GTool> keepTool(tool);
	keepTool->setModifiers(int32(UController::instance().getModifiers()));
	setCursor(keepTool->getCursor(where));
	if(keepTool->usesCrossHair() && crossHairEnabled())
	{
		if(crossHair)
			moveCrossHair(this, where, nullptr, true, false);
		else
			showCrossHair(this, where, nullptr, !keepTool->hasHorizontalLine(), true, !keepTool->hasVerticalLine(), false);
	}
	keepTool->mouseMoved(where, true);
	return true;
}

bool GViewer::onMouseExit(const Point& where)
{
	if(tool)
	{
		IPtr<GTool> keepTool(tool);
		keepTool->setTemporaryCrossHair(false);
		keepTool->mouseMoved(where, false);
	}
	return UView::onMouseExit(where);
}

bool GViewer::removed(UView* parent)
{
	if(tool)
		tool->reset();
	if(unitController)
	{
		IPtr<GEditUnitController> unit(unitController);
		unit->removeViewer(this);
	}
	return UView::removed(parent);
}

bool GViewer::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	if(!unitController)
		for(UView* walk = parent; walk; walk = walk->getParent())
		{
			if(auto* frame = castTo<GEditFrame>(walk))
			{
				if(GEditUnitController* unit = frame->getUnit())
					unit->addViewer(this);
				break;
			}
			if(walk->getParent() == walk)
				break;
		}
	return result;
}

void GViewer::onFocusPathChanged(bool on)
{
	UView::onFocusPathChanged(on);
	if(!on || !unitController)
		return;
	IPtr<GEditUnitController> unit(unitController);
	unit->bringViewerToFront(this);
	unit->activate();
}

void GViewer::announceManipulation(bool active)
{
	if(GEditController* editor = unitController ? unitController->getEditController() : nullptr)
	{
		IPtr<GEditController> held(editor);
		held->manipulationChanged(active);
	}
}

} // namespace Quillmark
