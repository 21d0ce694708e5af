#include "gui/trees/GViewer.h"

#include "base/FMessage.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GSelection.h"
#include "gui/trees/GViewerModel.h"

namespace Quillmark {

GViewer::GViewer(const Rect& frame, GViewerModel* newModel)
: UView(frame, nullptr), model(newModel ? IPtr<GViewerModel>(newModel) : owned(new GViewerModel))
{
}

GViewer::~GViewer()
{
	// Selections that outlive the viewer must not call it while its bases go.
	forgetSelections();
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

bool GViewer::driveManipulator(GManipulator* manipulator)
{
	if(!manipulator)
		return false;
	IPtr<GManipulator> gesture = owned(manipulator);
	// The gesture may close the window that holds the viewer.
	IPtr<GViewer> keep(this);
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
			manipulator->interpret();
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

} // namespace Quillmark
