#include "gui/edit/DefaultSelectionFactory.h"

#include "gui/edit/GSelectionList.h"

namespace Quillmark {

GSelection* DefaultSelectionFactory::createSelection()
{
	return new GSelectionList;
}

} // namespace Quillmark
