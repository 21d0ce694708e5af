#include "library/RodaridPackIterator.h"

#include "files/FPath.h"

namespace Quillmark::QuMedia {

RodaridPackIterator::RodaridPackIterator(FFileArchive* archive, FPath* folder)
: FFileArchiveIterator(archive, folder), pack(archive)
{
	pack->addRef();
}

RodaridPackIterator::~RodaridPackIterator()
{
	pack->release();
}

tresult RodaridPackIterator::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IConfigureInvisible)
	return FFileArchiveIterator::queryInterface(iid, obj);
}

CmObject* RodaridPackIterator::clone() const
{
	auto* copy = new RodaridPackIterator(pack, folder);
	copy->showInvisible = showInvisible;
	return copy;
}

FPath* RodaridPackIterator::next()
{
	for(;;)
	{
		FPath* item = FFileArchiveIterator::next();
		if(!item || showInvisible)
			return item;
		const String& name = item->getName();
		if(name.isEmpty() || !name.testChar16(0, u'.'))
			return item;
	}
}

} // namespace Quillmark::QuMedia
