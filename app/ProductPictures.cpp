#include "app/ProductPictures.h"
#include "gui/app/FSkinManager.h"

#include "app/AppTexts.h"
#include "app/ContainerFileSystemAdapter.h"
#include "archive/ArchiveFileStream.h"
#include "archive/FResourceArchive.h"
#include "archive/ResourceEntryFinder.h"
#include "base/CmUID.h"
#include "files/FNPath.h"
#include "files/FPath.h"
#include "files/SystemFolders.h"
#include "graphics/ScaledBitmapProvider.h"
#include "graphics/UBitmap.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "library/LibraryAlerts.h"
#include "library/RodaridPack.h"
#include "library/RodaridSets.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "platform/host/HostThread.h"

#include <cassert>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>
#include <sys/stat.h>

namespace Quillmark::WQD::ProductPictures {

namespace PictureDetail {

struct CachedIconContainer
{
	std::string path;
	Core::ReferencePtr<IFileSystemScaledBitmapProvider> provider;
};

// Kept for the whole run and touched only on the GUI thread, like every row.
struct ProcessState
{
	std::map<std::string, CachedIconContainer> iconContainers;
	bool missingIconAlertShown = false;
	bool contentSetContainerSearched = false;
	std::string contentSetContainer;
	std::string iconFolder;
};

ProcessState& state()
{
	assert(Host::isMainThread());
	static ProcessState processState;
	return processState;
}

bool isFile(const std::string& path)
{
	std::error_code error;
	return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Whether the path names a regular file of that size still; false for a size below 1.
bool isUnchangedRegularFile(const std::string& path, int64 size)
{
	struct stat info;
	return size > 0 && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && int64(info.st_size) == size;
}

std::string pathText(const FNPath* path)
{
	return path ? path->getText8() : std::string();
}

std::string packedSetId(WQDLibrary& library)
{
	if(!library.getRodaridSetID().isValid())
		guessRodaridSetID(library);
	if(!library.getRodaridSetID().isValid())
		return std::string();
	char8 buffer[CmUID::kPackedLength + 1] = {};
	library.getRodaridSetID().toPackedString(buffer);
	return buffer;
}

// The entries of a folder inside an opened pack, in the pack's order.
std::vector<std::string> entryNames(QuMedia::RodaridPack& pack, const std::string& folder)
{
	std::vector<std::string> names;
	FPath folderPath(wideText(folder).text16(), FPath::kFolder);
	FFileIterator* iterator = pack.createIterator(&folderPath, false, false);
	if(!iterator)
		return names;
	while(FPath* item = iterator->next())
		names.push_back(utf8Text(item->getName()));
	iterator->release();
	return names;
}

UBitmap* skinBitmap(const char8* name)
{
	if(!name || !*name)
		return nullptr;
	UIDescription* description = UIWizard::getActiveWizard()->peekDescription();
	UBitmap* bitmap = description ? description->getBitmap(name) : nullptr;
	if(bitmap)
		bitmap->addRef();
	return bitmap;
}

// Family 3 names its pictures without the "Expansion " the library names carry.
std::string family3PictureName(const std::string& name)
{
	static const std::string prefix = "Expansion ";
	return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

UBitmap* fallbackPicture(const WQDLibrary& library)
{
	int32 family = library.getFamilyIndex();
	if(family == 3)
		return skinBitmap(family3PictureName(library.getName()).c_str());
	if(family == 4)
		return skinBitmap(library.getName().c_str());
	// A few libraries that ship no picture of their own.
	static const struct
	{
		const char8* name;
		bool whole;
		const char8* bitmap;
	} fixed[] = {{"Factory Library", true, "FactoryLibraryIcon"}, {"Starter", false, "StarterLibraryIcon"}};
	for(const auto& entry : fixed)
		if(entry.whole ? library.getName() == entry.name : library.getName().find(entry.name) != std::string::npos)
			if(UBitmap* bitmap = skinBitmap(entry.bitmap))
				return bitmap;
	return nullptr;
}

// A name that the directory look finds as the archive's look-up finds it: ASCII that every code
// page reads as it is, with no blank around it.
bool isPlainEntryName(std::string_view name)
{
	if(name.empty() || name.front() == ' ' || name.back() == ' ')
		return false;
	for(char c : name)
		if(static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '~')
			return false;
	return true;
}

// Whether the container's directory holds the library's info folder or the content-set
// pictures, the only places a picture of the library is taken from. True also where the
// directory cannot be read this way or the names cannot be looked for in it: the archive is
// then opened in full and decides.
bool mayHoldPicture(FStream& file, const WQDLibrary& library)
{
	const std::string infoFolder = libraryInfoFolder(library);
	std::vector<std::string_view> names;
	for(size_t start = 0; start < infoFolder.size();)
	{
		size_t end = infoFolder.find('/', start);
		if(end == std::string::npos)
			end = infoFolder.size();
		if(end > start)
			names.emplace_back(infoFolder.data() + start, end - start);
		start = end + 1;
	}
	for(std::string_view name : names)
		if(!isPlainEntryName(name))
			return true;
	ResourceEntryFinder finder;
	if(!finder.read(file))
		return true;
	return finder.findPath(names) || finder.findPath({".pictures", "contentset"});
}

void prepareRepresentations(UBitmap* bitmap)
{
	if(!bitmap)
		return;
	bitmap->getRepresentationForScale(1.0);
	bitmap->getRepresentationForScale(2.0);
}

} // namespace PictureDetail

std::string libraryInfoFolder(const WQDLibrary& library)
{
	std::string folder = "/.AppData/Quillmark";
	const char8* word = library.getFamilyWord();
	if(word && *word)
		folder += std::string("/") + word;
	return folder + "/LibraryInfo";
}

std::string userLibraryInfoFolder(const WQDLibrary& library)
{
	std::string folder = PictureDetail::pathText(SystemFolders::getMusicFolder());
	if(folder.empty())
		return folder;
	folder += "/" + utf8Text(SystemFolders::getVendorName());
	const char8* word = library.getFamilyWord();
	if(word && *word)
		folder += std::string("/") + word;
	return folder + "/LibraryInfo";
}

void setIconContainerFolder(const std::string& folder)
{
	PictureDetail::state().iconFolder = folder;
}

std::string getIconContainerFolder()
{
	auto& state = PictureDetail::state();
	if(!state.iconFolder.empty())
		return state.iconFolder;
	// The icon containers lie beside the first skin pack the skin manager lists: a pack is a
	// folder holding "skin.xml" (or that file itself), and the description's own path is one
	// inside the pack's file system.
	if(FSkinManager* skins = FSkinManager::getInstance())
		if(FSkinPack* pack = skins->countSkins() > 0 ? skins->getSkin(0) : nullptr)
			if(FNPath* path = pack->getPath())
			{
				std::filesystem::path folder(path->getPosixText());
				std::error_code error;
				if(std::filesystem::is_regular_file(folder, error))
					folder = folder.parent_path();
				if(!folder.empty())
					return folder.parent_path().string();
			}
	UIDescription* description = UIWizard::getActiveWizard()->peekDescription();
	if(!description)
		return std::string();
	// The skin file lies in its skin's folder; the icon containers lie beside that folder.
	std::filesystem::path skin(description->getSkinPath().getText8());
	return skin.parent_path().parent_path().string();
}

int32 countCachedIconContainers()
{
	return static_cast<int32>(PictureDetail::state().iconContainers.size());
}

bool wasMissingIconAlertShown()
{
	return PictureDetail::state().missingIconAlertShown;
}

void resetProcessState()
{
	PictureDetail::state() = PictureDetail::ProcessState();
}

UBitmap* createBitmapFromProvider(const std::string& entryPath, IFileSystemScaledBitmapProvider* provider)
{
	if(!provider)
		return nullptr;
	int32 index = provider->addBitmap(entryPath.c_str());
	void* key = IFileSystemScaledBitmapProvider::keyOf(index);
	// A picture whose header cannot be read, that is larger than a bitmap may be, or that does
	// not decode is no picture.
	Geometry::IntSize size = provider->getSize(key);
	if(size.width <= 0 || size.height <= 0 || size.width > kMaxPictureSide || size.height > kMaxPictureSide)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> decoded = owned(provider->createBitmap(key, 1.0));
	if(!decoded)
		return nullptr;
	return new UBitmap(provider, index, 1.0);
}

UBitmap* loadBitmapFromContainer(QuMedia::RodaridPack& pack, const std::string& containerPath, const std::string& entryPath)
{
	if(!ContainerFileSystemAdapter::isSafeEntryPath(entryPath.c_str()))
		return nullptr;
	FPath path(wideText(entryPath).text16(), FPath::kFile);
	FFileArchiveNode* node = pack.findNode(&path);
	if(!node || node->isFolder() || !dynamic_cast<FResourceEntry*>(node))
		return nullptr;
	auto adapter = Core::ReferencePtr<ContainerFileSystemAdapter>::adopt(ContainerFileSystemAdapter::create(containerPath));
	auto provider = Core::ReferencePtr<ScaledBitmapProvider>::adopt(ScaledBitmapProvider::create(adapter.get()));
	return createBitmapFromProvider(entryPath, provider.get());
}

UBitmap* findContainerPicture(const std::string& containerPath, WQDLibrary& library, SearchPass* pass,
                              int64 sizeWithoutPictureFolders)
{
	SearchPass ownPass;
	SearchPass& search = pass ? *pass : ownPass;
	if(PictureDetail::isUnchangedRegularFile(containerPath, sizeWithoutPictureFolders))
	{
		// The scan read this directory already and found no place for a picture in it; the
		// leftovers beside the container are swept all the same, as a look at it would.
		IPtr<QuMedia::RodaridPack> pack = owned(new QuMedia::RodaridPack(containerPath));
		pack->setFlags(pack->getFlags() | FFileArchive::kSweepFolderOncePerRun);
		pack->sweepLeftovers();
		return findUserFolderPicture(library, search);
	}
	// Opening without waiting tells a regular file as the look at the path would, and a pipe
	// behind the name cannot hold the search up.
	auto file = Core::ReferencePtr<ArchiveFileStream>::adopt(
	    ArchiveFileStream::open(containerPath, ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock | ArchiveFileStream::kSizeAtOpen));
	if(file || PictureDetail::isFile(containerPath))
	{
		IPtr<QuMedia::RodaridPack> pack = owned(new QuMedia::RodaridPack(containerPath));
		pack->setFlags(pack->getFlags() | FFileArchive::kSweepFolderOncePerRun);
		bool worthOpening = true;
		if(file)
		{
			// The leftovers beside the container are swept as its opening would sweep them, also
			// when its directory shows that it holds no picture and it is not opened.
			pack->sweepLeftovers();
			pack->setFlags(pack->getFlags() | FFileArchive::kNoSweep);
			worthOpening = PictureDetail::mayHoldPicture(*file, library);
			pack->lendFile(file.get());
		}
		UBitmap* picture = nullptr;
		if(worthOpening && pack->open())
		{
			std::string folder = libraryInfoFolder(library);
			picture = loadBitmapFromContainer(*pack, containerPath, folder + "/" + library.getFamilyName() + ".png");
			if(!picture)
			{
				std::vector<std::string> names = PictureDetail::entryNames(*pack, folder);
				if(!names.empty())
					picture = loadBitmapFromContainer(*pack, containerPath, folder + "/" + names.front());
			}
			if(!picture)
			{
				if(!search.setId)
					search.setId = PictureDetail::packedSetId(library);
				if(!search.setId->empty())
					picture = loadBitmapFromContainer(*pack, containerPath, "/.pictures/contentset/" + *search.setId + ".png");
			}
			pack->close();
		}
		pack->lendFile(nullptr);
		if(picture)
			return picture;
	}
	return findUserFolderPicture(library, search);
}

UBitmap* findUserFolderPicture(WQDLibrary& library, SearchPass& search)
{
	// The folder is the same for every container of the library: one that gave nothing is
	// not listed again in the same search.
	if(search.userFolderGaveNothing)
		return nullptr;
	search.userFolderGaveNothing = true;
	std::string folder = userLibraryInfoFolder(library);
	std::error_code error;
	if(folder.empty() || !std::filesystem::is_directory(folder, error))
		return nullptr;
	for(const auto& item : std::filesystem::directory_iterator(folder, error))
	{
		std::string stem = item.path().stem().string();
		bool match = library.getFamilyIndex() == 1 ? stem.find(library.getName()) != std::string::npos
		                                           : stem == library.getName();
		// A file of the name that is no picture the program reads (an SVG, a text) is passed
		// over: it must not hide a picture of the same name beside it, whichever the folder
		// lists first.
		if(!match)
			continue;
		if(UBitmap* picture = UBitmap::createFromFile(item.path().string().c_str()))
		{
			search.userFolderGaveNothing = false;
			return picture;
		}
	}
	return nullptr;
}

UBitmap* findProductPicture(WQDLibrary& library, bool& isFinal)
{
	auto& state = PictureDetail::state();
	UBitmap* picture = nullptr;
	struct Container
	{
		std::string path;
		bool browseable;
		int64 sizeWithoutPictureFolders;
	};
	std::vector<Container> containers;
	library.forEachKPXSound([&](const WQDKPXSound* container) {
		containers.push_back({container->getFileLocation().getFilePath(), container->getArchiveInfo().isBrowseableValue(),
		                      container->hasNoPictureFolders() ? container->getFileSize() : int64(-1)});
		return false;
	});
	// The browseable containers first; the others only after them, each container once.
	SearchPass search;
	for(const auto& container : containers)
		if(container.browseable &&
		   (picture = findContainerPicture(container.path, library, &search, container.sizeWithoutPictureFolders)))
		{
			isFinal = true;
			break;
		}
	if(!picture)
		for(const auto& container : containers)
			if(!container.browseable &&
			   (picture = findContainerPicture(container.path, library, &search, container.sizeWithoutPictureFolders)))
			{
				isFinal = false;
				break;
			}
	if(picture)
	{
		PictureDetail::prepareRepresentations(picture);
		return picture;
	}

	int32 family = library.getFamilyIndex();
	const char8* iconName = family == 0 ? kIconContainerFamily0 : family == 1 ? kIconContainerFamily1 : nullptr;
	if(iconName)
	{
		IFileSystemScaledBitmapProvider* provider = nullptr;
		std::string iconPath;
		auto cached = state.iconContainers.find(iconName);
		if(cached != state.iconContainers.end())
		{
			provider = cached->second.provider.get();
			iconPath = cached->second.path;
		}
		else
		{
			std::string folder = getIconContainerFolder();
			iconPath = folder.empty() ? std::string() : folder + "/" + iconName;
			if(PictureDetail::isFile(iconPath))
			{
				auto adapter = Core::ReferencePtr<ContainerFileSystemAdapter>::adopt(ContainerFileSystemAdapter::create(iconPath));
				auto made = Core::ReferencePtr<IFileSystemScaledBitmapProvider>::adopt(ScaledBitmapProvider::create(adapter.get()));
				auto inserted = state.iconContainers.emplace(iconName, PictureDetail::CachedIconContainer{iconPath, made});
				provider = inserted.first->second.provider.get();
			}
			else if(!state.missingIconAlertShown)
			{
				state.missingIconAlertShown = true;
				runAlert(1, "At least one icon container doesn't exist", "OK");
			}
		}
		if(provider)
		{
			IPtr<QuMedia::RodaridPack> pack = owned(new QuMedia::RodaridPack(iconPath));
			if(pack->open())
			{
				std::string folder = libraryInfoFolder(library);
				for(const std::string& name : PictureDetail::entryNames(*pack, folder))
					if(name.find(library.getName()) != std::string::npos)
					{
						picture = createBitmapFromProvider(folder + "/" + name, provider);
						break;
					}
				pack->close();
			}
		}
	}
	if(!picture)
		picture = PictureDetail::fallbackPicture(library);
	if(!picture)
	{
		std::string setId = PictureDetail::packedSetId(library);
		if(!setId.empty())
		{
			if(!state.contentSetContainerSearched)
			{
				state.contentSetContainerSearched = true;
				for(int32 domain : {2, 0})
				{
					std::string folder = PictureDetail::pathText(SystemFolders::getDomainFolder(domain));
					if(folder.empty())
						continue;
					std::string candidate = folder + "/" + utf8Text(SystemFolders::getVendorName()) +
					                        "/KPX Sound Updates/" + kContentSetPictureContainer;
					if(PictureDetail::isFile(candidate))
					{
						state.contentSetContainer = candidate;
						break;
					}
				}
			}
			if(!state.contentSetContainer.empty())
			{
				IPtr<QuMedia::RodaridPack> pack = owned(new QuMedia::RodaridPack(state.contentSetContainer));
				if(pack->open())
				{
					picture = loadBitmapFromContainer(*pack, state.contentSetContainer, "/.pictures/contentset/" + setId + ".png");
					pack->close();
				}
			}
		}
	}
	if(!picture)
		picture = PictureDetail::skinBitmap(kDefaultPicture);
	return picture;
}

} // namespace Quillmark::WQD::ProductPictures
