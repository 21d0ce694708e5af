/*
 * Keeps two owned lists of folder copies: the roots, which stay, and the pending folders, which
 * reset() refills from the roots. next() takes the front folder of the pending list, runs one
 * iterator over it and puts the subfolders it meets back at the front. The constructors fill the
 * roots first and call reset() last, so a walk is ready at once.
 */
#include "files/FNFolderWalker.h"

#include "base/CmContainer.h"
#include "files/FNFileIterator.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"

#include <atomic>

namespace Quillmark {

namespace {

void listNativeVolumes(CmContainer& roots, int32 driveKinds)
{
	if(FNFileSystem* fileSystem = FNFileSystem::instance())
		fileSystem->getVolumes(&roots, driveKinds);
}

std::atomic<FNFolderWalker::VolumeLister> volumeLister{listNativeVolumes};

bool isVolumesFolder(const FPath& path)
{
	return path.isFolder() && path.getFolder().compare(ConstString(u"/"), kCaseSensitive) == 0 &&
	       path.getName().compare(ConstString(u"Volumes"), kCaseSensitive) == 0;
}

} // namespace

void FNFolderWalker::setVolumeLister(VolumeLister lister)
{
	volumeLister.store(lister ? lister : listNativeVolumes);
}

FNFolderWalker::FNFolderWalker(FPath* start)
{
	pending.setOwnership(CmContainer::kOwned);
	roots.setOwnership(CmContainer::kOwned);
	if(start)
		addRoot(start);
	else
		addVolumes(kShownVolumes);
	reset();
}

FNFolderWalker::FNFolderWalker(int32 driveKinds)
{
	pending.setOwnership(CmContainer::kOwned);
	roots.setOwnership(CmContainer::kOwned);
	addVolumes(driveKinds);
	reset();
}

FNFolderWalker::FNFolderWalker(const CmContainer* starts)
{
	pending.setOwnership(CmContainer::kOwned);
	roots.setOwnership(CmContainer::kOwned);
	// Counts paths, not objects: a container that holds only other objects also falls back to the
	// shown volumes.
	int32 added = 0;
	if(starts)
	{
		for(int32 i = 0; i < starts->count(); i++)
			if(auto* path = dynamic_cast<FPath*>(starts->at(i)))
			{
				addRoot(path);
				added++;
			}
	}
	if(!added)
		addVolumes(kShownVolumes);
	reset();
}

FNFolderWalker::~FNFolderWalker()
{
	releaseCurrent();
	pending.removeAll();
	roots.removeAll();
}

void FNFolderWalker::releaseCurrent()
{
	if(iterator)
		iterator->release();
	iterator = nullptr;
	if(currentFolder)
		currentFolder->release();
	currentFolder = nullptr;
}

void FNFolderWalker::addRoot(FPath* path)
{
	if(path)
		roots.addLast(new FNPath(*path));
}

void FNFolderWalker::addVolumes(int32 driveKinds)
{
	CmLinkedList volumes;
	volumes.setOwnership(CmContainer::kOwned);
	volumeLister.load()(volumes, driveKinds);
	while(CmObject* volume = volumes.removeFirst())
	{
		if(auto* path = dynamic_cast<FPath*>(volume))
			addRoot(path);
		// removeFirst passes on the list's reference and addRoot has made its own copy, so the
		// volume is released whether it was a path or not.
		volume->release();
	}
}

void FNFolderWalker::reset()
{
	releaseCurrent();
	pending.removeAll();
	for(int32 i = 0; i < roots.count(); i++)
		if(auto* root = dynamic_cast<FPath*>(roots.at(i)))
			pending.addLast(new FNPath(*root));
}

FPath* FNFolderWalker::current()
{
	return iterator ? iterator->current() : nullptr;
}

FPath* FNFolderWalker::next()
{
	FNFileSystem* fileSystem = FNFileSystem::instance();
	for(;;)
	{
		while(!iterator)
		{
			CmObject* first = pending.removeFirst();
			if(!first)
				return nullptr;
			auto* folder = dynamic_cast<FPath*>(first);
			// A folder that has vanished since it was queued is dropped here and the walk goes on.
			if(!folder || !fileSystem || !fileSystem->folderExists(folder))
			{
				first->release();
				continue;
			}
			currentFolder = folder;
			iterator = new FNFileIterator(folder, false, false);
		}

		FPath* entry = iterator->next();
		if(!entry)
		{
			releaseCurrent();
			continue;
		}
		if(!entry->isFolder() || entry->isLink() || !entry->isVisible() || entry->isPackage())
			return entry;
		// Neither handed out nor entered, so that volumes mounted there are not walked through the
		// root folder.
		if(isVolumesFolder(*entry))
			continue;
		// A copy, since the entry belongs to the iterator. If A is found and then B, the list
		// starts B, A.
		pending.addFirst(new FNPath(*entry));
		return entry;
	}
}

} // namespace Quillmark
