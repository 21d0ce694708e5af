/*
 * Makes a viewer's selection on first use through a replaceable factory and holds one reference to
 * it until it is replaced or the model dies. getSelection keeps what the factory makes, while
 * createSelection hands it over.
 */
#include "gui/trees/GViewerModel.h"

#include "gui/edit/DefaultSelectionFactory.h"
#include "gui/edit/GSelection.h"

namespace Quillmark {

GViewerModel::GViewerModel(uint32 selectionKinds) : selectionKinds(selectionKinds) {}

GViewerModel::~GViewerModel()
{
	factory.reset();
	if(GSelection* gone = selection)
	{
		// The member is nulled before the release, so code that asks the model for its selection
		// meanwhile gets null.
		selection = nullptr;
		gone->setNotifyChanges(false);
		gone->release();
	}
}

void GViewerModel::setSelectionFactory(ISelectionFactory* newFactory)
{
	factory.reset(newFactory);
}

void GViewerModel::useDefaultFactory()
{
	if(!factory)
		factory = std::make_unique<DefaultSelectionFactory>();
}

GSelection* GViewerModel::getSelection()
{
	// Clearing option 0x4 only stops a new selection; one already made is still returned.
	if(selection || !hasOption(kSelectionsAllowed))
		return selection;
	useDefaultFactory();
	selection = factory->createSelection();
	if(selection)
		selection->notifyCreated();
	return selection;
}

GSelection* GViewerModel::createSelection()
{
	if(!hasOption(kSelectionsAllowed))
		return nullptr;
	useDefaultFactory();
	return factory->createSelection();
}

void GViewerModel::setSelection(GSelection* newSelection)
{
	GSelection* old = selection;
	selection = newSelection;
	if(old && old != newSelection)
		old->release();
}

bool GViewerModel::hasSelectedItems() const
{
	return selection && !selection->isEmpty();
}

uint32 GViewerModel::getSelectionKind() const
{
	return selection ? selection->getSelectionMode() : 4;
}

} // namespace Quillmark
