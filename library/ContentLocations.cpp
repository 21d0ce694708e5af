/*
 * Answers two placement questions: whether a path belongs to a vendor folder, and whether a move
 * plan touches a library.
 */
#include "library/ContentLocations.h"

#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/FilePrimitives.h"
#include "library/WQDLibrary.h"

namespace Quillmark::WQD {

bool isInVendorFolder(const FPath& path)
{
	for(const FNPath* support : {SystemFolders::getUserApplicationSupport(), SystemFolders::getLocalApplicationSupport()})
	{
		if(!support)
			continue;
		// A copy, because descendVendor changes the path it is given and the shared folder must
		// stay as it is.
		FNPath vendor(*support);
		SystemFolders::descendVendor(vendor);
		if(isSameOrInside(path, vendor))
			return true;
	}
	return false;
}

bool contains(const WQDLibrary& library, const NewLocations& locations)
{
	if(locations.empty())
		return false;
	return library.forEachKPXSound([&](const WQDKPXSound* container) { return locations.count(container) > 0; });
}

} // namespace Quillmark::WQD
