/*
 * Finds the libraries that would miss something if the given one went: it gathers the archive
 * GUIDs the library provides, then looks for them among the dependencies of the model's other
 * libraries, all under one model lock.
 */
#include "library/DependentLibraries.h"

#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <set>

namespace Quillmark::WQD {

int32 getDependentLibraries(const WQDLibrary& library, std::vector<const WQDLibrary*>& dependents, bool skipDenyRemove)
{
	WQDState* model = library.getState();
	if(!model)
		return 0;
	// The model's lock before any library's, as the scan takes them.
	WQDState::ModelGuard guard = model->lockModel();
	std::set<FUID> provided;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		if(!skipDenyRemove || !container->getDenyRemove())
			provided.insert(container->getArchiveInfo().getGUID());
		return false;
	});
	// Also the case when skipDenyRemove held back every container.
	if(provided.empty())
		return 0;

	int32 count = 0;
	for(const auto& [name, manufacturer] : model->getManufacturers())
		for(const auto& [key, other] : manufacturer->getLibraries())
		{
			if(other.get() == &library)
				continue;
			// One match settles it: true ends the walk, so a library is listed once however many
			// of its containers depend.
			bool depends = other->forEachKPXSound([&](const WQDKPXSound* container) {
				for(const FUID& guid : container->getDependencies())
					if(provided.count(guid))
						return true;
				return false;
			});
			if(depends)
			{
				dependents.push_back(other.get());
				count++;
			}
		}
	return count;
}

} // namespace Quillmark::WQD
