/*
 * Keeps one process-wide list of container openers and searches it in order, so the earlier
 * registration wins where two match.
 */
#include "files/FVfsHandler.h"

#include "base/CmLinkedList.h"
#include "files/FFileType.h"

namespace Quillmark {

SW_DEFINE_CLASS(FVfsHandler, CmObject)

CmLinkedList& FVfsHandler::registry()
{
	// A function-local static is built on first use, so handlers registered during static
	// initialisation already find the list.
	static CmLinkedList handlers;
	return handlers;
}

bool FVfsHandler::registerHandler(FFileType* fileType, OpenFunction open)
{
	CmLinkedList& handlers = registry();
	handlers.setOwnership(CmContainer::kOwned);
	return handlers.add(new FVfsHandler(fileType, open));
}

FVfsHandler* FVfsHandler::findHandler(const FFileType& type)
{
	CmLinkedList& handlers = registry();
	for(int32 i = 0; i < handlers.count(); i++)
	{
		auto* handler = static_cast<FVfsHandler*>(handlers.at(i));
		if(handler && handler->fileType && handler->fileType->matches(type))
			return handler;
	}
	return nullptr;
}

} // namespace Quillmark
