// Which libraries need a library: listed once each, never the library itself, and not for the
// containers that stay because they may not be removed.

#include "library/DependentLibraries.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "support/ContainerFixtures.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

// Builds small models in memory and asks which libraries depend on a given one. Dependence is
// declared between containers, by guid seeds, and getDependentLibraries turns it into a list of
// libraries. The two builders pass ownership into the model and return plain pointers, which stay
// valid only while their owners live.
WQDLibrary* dependentsLibrary(WQDState& state, const std::string& manufacturer, const std::string& name)
{
	WQDManufacturer* entry = state.findOrAddManufacturer(manufacturer);
	auto library = std::make_unique<WQDLibrary>(entry, name, "Family", CmUID(), 0, "");
	// Taken before the move; moving the unique_ptr hands over ownership but leaves the library at
	// the same address.
	WQDLibrary* made = library.get();
	entry->getLibraries()[WQDManufacturer::libraryKey(*made)] = std::move(library);
	return made;
}

WQDKPXSound* dependentsContainer(WQDLibrary& library, const std::string& path, uint8 guid,
                                 std::vector<uint8> needs = {}, bool denyRemove = false)
{
	auto container = std::make_unique<WQDKPXSound>();
	container->setFileLocation(Core::URI::fromPath(path));
	container->setFileSize(100);
	QuMedia::ArchiveInfo info;
	info.setGUID(LibraryFixtures::seedGUID(guid));
	container->setArchiveInfo(info);
	std::set<FUID> dependencies;
	for(uint8 seed : needs)
		dependencies.insert(LibraryFixtures::seedGUID(seed));
	container->setDependencies(dependencies);
	container->setDenyRemove(denyRemove);
	WQDKPXSound* added = container.get();
	library.addKPXSound(std::move(container));
	return added;
}

} // namespace

TEST(DependentLibraries, EachDependentOnceNeverItselfAndAppended)
{
	WQDState state;
	WQDLibrary* base = dependentsLibrary(state, "Acme", "Base");
	dependentsContainer(*base, "/c/base1.kpxsound", 1, {2}); // needs its own other container
	dependentsContainer(*base, "/c/base2.kpxsound", 2);
	dependentsContainer(*base, "/c/kept.kpxsound", 3, {}, true);
	WQDLibrary* twice = dependentsLibrary(state, "Acme", "Twice");
	dependentsContainer(*twice, "/c/t1.kpxsound", 10, {1});
	dependentsContainer(*twice, "/c/t2.kpxsound", 11, {2});
	WQDLibrary* other = dependentsLibrary(state, "Beta", "OnKept");
	dependentsContainer(*other, "/c/o1.kpxsound", 20, {3});
	WQDLibrary* unrelated = dependentsLibrary(state, "Beta", "Unrelated");
	// No container has guid 99, so this need ties the library to nothing.
	dependentsContainer(*unrelated, "/c/u1.kpxsound", 30, {99});

	std::vector<const WQDLibrary*> list{unrelated};
	// The result counts the libraries added, 2, and not the length of the list, which is 3 because
	// the entry already there is kept in front.
	EXPECT_EQ(WQD::getDependentLibraries(*base, list, false), 2);
	EXPECT_EQ(list, (std::vector<const WQDLibrary*>{unrelated, twice, other}));

	// The container that may not be removed stays: what needs it is not at risk.
	list.clear();
	// OnKept needs only guid 3, the container that denies removal, so it drops out; Twice still
	// counts once for its needs 1 and 2.
	EXPECT_EQ(WQD::getDependentLibraries(*base, list, true), 1);
	EXPECT_EQ(list, (std::vector<const WQDLibrary*>{twice}));

	list.clear();
	EXPECT_EQ(WQD::getDependentLibraries(*unrelated, list, false), 0);
	EXPECT_TRUE(list.empty());
}
