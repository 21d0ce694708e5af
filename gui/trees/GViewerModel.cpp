#include "gui/trees/GViewerModel.h"

#include "gui/edit/DefaultSelectionFactory.h"
#include "gui/edit/GSelection.h"

namespace Quillmark {

GViewerModel::GViewerModel(uint32 selectionModes, uint32 flags) : selectionModes(selectionModes), flags(flags) {}

GViewerModel::~GViewerModel()
{
	if(selection)
		selection->release();
}

void GViewerModel::setSelectionFactory(ISelectionFactory* newFactory)
{
	factory.reset(newFactory);
}

GSelection* GViewerModel::getSelection()
{
	if(selection || selectionAsked || selectionModes == 0)
		return selection;
	selectionAsked = true;
	if(!factory)
		factory = std::make_unique<DefaultSelectionFactory>();
	selection = factory->createSelection();
	if(selection)
		selection->notifyCreated();
	return selection;
}

} // namespace Quillmark
