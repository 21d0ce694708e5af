#pragma once
// The library operations' tests: containers written to order in a temporary root, registered
// through the real helper and scanned into a model as the application finds them, and what the
// application log and the registration folders hold afterwards.

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ApplicationLog.h"
#include "library/RodaridPack.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/tests/LibraryTestSupport.h"
#include "library/tests/support/ContainerFixtures.h"

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::LibraryTest {

inline bool isLinkTo(const std::string& link, const std::string& target)
{
	char buffer[4096];
	ssize_t n = ::readlink(link.c_str(), buffer, sizeof(buffer));
	return n > 0 && std::string(buffer, static_cast<size_t>(n)) == target;
}

inline bool existsAt(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

class OperationsModelRoot : public SecondVolumeRoot
{
protected:
	void SetUp() override
	{
		SecondVolumeRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		SystemFolders::resetCaches();
		rodarid = root + "/Library/Application Support/Quillmark/Rodarid";
		ASSERT_TRUE(HelperFileManager::createDirectory(rodarid + "/KPX Sound").ok());
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/disk").ok());
	}

	void TearDown() override
	{
		model.reset();
		SystemFolders::resetCaches();
		SecondVolumeRoot::TearDown();
	}

	// Writes the container (below the root unless the path is absolute).
	std::string write(const std::string& path, const LibraryFixtures::SoundContainer& container)
	{
		std::string full = path[0] == '/' ? path : root + "/" + path;
		HelperFileManager::createDirectory(full.substr(0, full.rfind('/')));
		EXPECT_TRUE(LibraryFixtures::writeSoundContainer(full, container)) << full;
		return full;
	}

	// The registration folder of a manufacturer without a location word.
	std::string registrationFolder(const std::string& manufacturer = "Acme Audio") const
	{
		return rodarid + "/KPX Sound/KPX Sound - " + manufacturer;
	}

	// Links each file where the application registers it, then scans the local content folders
	// into a new model, which finds the files through their links.
	void registerAndScan(const std::vector<std::string>& files)
	{
		for(const std::string& file : files)
		{
			auto* pack = new QuMedia::RodaridPack(file);
			QuMedia::ArchiveInfo info;
			ASSERT_TRUE(pack->open() && pack->getArchiveInfo(&info)) << file;
			pack->release();
			IPtr<FNPath> path = owned(new FNPath(file, FPath::kFile));
			WQD::RodaridInfo record(path, info, false, "", true, nullptr, false, false, "");
			std::vector<std::string> failedLinks;
			Core::URI link;
			ASSERT_TRUE(WQD::createKPXSoundLink(record, nullptr, failedLinks, link)) << file;
		}
		rescan();
	}

	// Scans the local content folders into a new model, which finds the files through their links.
	void rescan()
	{
		model = std::make_unique<WQDState>();
		std::string errors;
		model->scanPathLocked(Core::URI::fromPath(rodarid), false, nullptr, &errors);
		EXPECT_EQ(errors, "");
	}

	WQDLibrary* library(const std::string& name) const { return model->findLibraryByName(name); }

	// The library's containers by file name.
	std::map<std::string, WQDKPXSound*> containersOf(WQDLibrary& library) const
	{
		std::map<std::string, WQDKPXSound*> found;
		library.forEachKPXSoundMutable([&](WQDKPXSound* container) {
			std::string path = container->getFileLocation().getFilePath();
			found[path.substr(path.rfind('/') + 1)] = container;
			return false;
		});
		return found;
	}

	std::string appLog() const { return readFile(WQD::logFilePath()); }
	std::string trashed(const std::string& name) const { return root + "/home/.local/share/Trash/files/" + name; }

	std::string rodarid;
	std::unique_ptr<WQDState> model;
};

} // namespace Quillmark::LibraryTest
