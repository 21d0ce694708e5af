#pragma once
// The library operations' tests: containers written to order in a temporary root, registered
// through the real helper and scanned into a model as the application finds them, and what the
// application log and the registration folders hold afterwards.

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ApplicationLog.h"
#include "library/ContainerTextEntries.h"
#include "library/RodaridPack.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/tests/LibraryTestSupport.h"
#include "library/tests/support/ContainerFixtures.h"

#include <chrono>
#include <dirent.h>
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

	// Files every container reached through a link below the local "Rodarid" folder into a new
	// model, as a scan finds them: by manufacturer and library name, with its information, text
	// entries, size and link.
	void rescan()
	{
		model = std::make_unique<WQDState>();
		fileLinksBelow(rodarid);
	}

	void fileLinksBelow(const std::string& folder)
	{
		DIR* listing = ::opendir(folder.c_str());
		if(!listing)
			return;
		std::vector<std::string> names;
		while(dirent* entry = ::readdir(listing))
			if(std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
				names.push_back(entry->d_name);
		::closedir(listing);
		for(const std::string& name : names)
		{
			std::string path = folder + "/" + name;
			struct stat info;
			if(::lstat(path.c_str(), &info) != 0)
				continue;
			if(S_ISDIR(info.st_mode))
				fileLinksBelow(path);
			else if(S_ISLNK(info.st_mode))
				fileContainer(WQD::getRealPath(path), path);
		}
	}

	void fileContainer(const std::string& file, const std::string& link)
	{
		auto* pack = new QuMedia::RodaridPack(file);
		QuMedia::ArchiveInfo info;
		bool readable = pack->open() && pack->getArchiveInfo(&info);
		auto container = std::make_unique<WQDKPXSound>();
		String text;
		if(readable && WQD::readLocationText(pack, text))
			container->setLocationWord(toUtf8String(text));
		String permissions;
		if(readable && WQD::readPermissionsText(pack, permissions))
		{
			std::string words = toUtf8String(permissions);
			container->setDenyRemove(words.find("DenyRemove") != std::string::npos);
			container->setDenyMove(words.find("DenyMove") != std::string::npos);
		}
		WQD::GUIDSet guids;
		if(readable)
			WQD::readDependencies(pack, guids);
		container->setDependencies(guids);
		guids.clear();
		if(readable)
			WQD::readReplacements(pack, guids);
		container->setReplacements(guids);
		pack->close();
		pack->release();
		ASSERT_TRUE(readable) << file;

		container->setFileLocation(Core::URI::fromPath(file));
		container->setArchiveInfo(info);
		struct stat status;
		container->setFileSize(::stat(file.c_str(), &status) == 0 ? status.st_size : 0);
		container->addLink(Core::URI::fromPath(link), false);
		std::string libraryName = toUtf8String(info.get(QuMedia::ArchiveInfo::kLongFamilyName));
		WQDManufacturer* manufacturer = model->findOrAddManufacturer(toUtf8String(info.get(QuMedia::ArchiveInfo::kManufacturer)));
		std::string key = WQDManufacturer::libraryKey(CmUID(), libraryName);
		auto& slot = manufacturer->getLibraries()[key];
		if(!slot)
			slot = std::make_unique<WQDLibrary>(manufacturer, libraryName, libraryName, CmUID(), 2, "");
		container->setLibrary(slot.get());
		slot->addKPXSound(std::move(container));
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
