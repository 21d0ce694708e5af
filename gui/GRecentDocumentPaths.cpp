/*
 * Keeps a list of recently used document paths, newest first, each with the time of its last use,
 * and opens one when its menu item is chosen. addPath keeps the order and the limit, and the
 * attribute methods store the list as two parallel lists that read and write pass through an
 * archive. Menu messages name an entry by its index, so the menu has to follow the order of the
 * list. An entry may lack a path; searching, writing and opening pass over it.
 */
#include "gui/GRecentDocumentPaths.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "files/FNPath.h"
#include "gui/app/GApplication.h"
#include "gui/app/GDocument.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(GRecentDocumentPaths, CmObject)

namespace GRecentDocumentPathsDetail {

IPtr<CmTime> now()
{
	IPtr<CmTime> time = owned(new CmTime);
	time->setNow();
	return time;
}

bool named(FMessage* message, const char8* name)
{
	return message && message->getName() && std::strcmp(message->getName(), name) == 0;
}

} // namespace GRecentDocumentPathsDetail

// The copy shares the path and time objects with the original. That works because an update puts a
// new time object into an entry instead of changing the old one.
GRecentDocumentPaths::GRecentDocumentPaths(const GRecentDocumentPaths& other)
: CmObject(other), entries(other.entries), maxCount(other.maxCount), application(other.application)
{
}

// Answers whether the order changed. With A, B in the list, adding B gives B, A and true; adding B
// again renews its time and gives false. Null changes nothing.
bool GRecentDocumentPaths::addPath(CmObject* path)
{
	if(!path)
		return false;
	IPtr<CmTime> time = GRecentDocumentPathsDetail::now();
	auto found = std::find_if(entries.begin(), entries.end(),
	                          [path](const Entry& entry) { return entry.path && entry.path->isEqual(path); });
	bool result = true;
	if(found == entries.end())
	{
		Entry entry;
		CmObject* copy = path->clone();
		if(auto* copied = castTo<FPath>(copy))
			entry.path = owned(copied);
		else if(copy)
			copy->release();
		entry.time = time;
		entries.insert(entries.begin(), std::move(entry));
	}
	else if(found == entries.begin())
	{
		found->time = time;
		result = false;
	}
	else
	{
		// Takes its own reference to the path before the erase, which destroys the entry and makes
		// found invalid.
		Entry moved{found->path, time};
		entries.erase(found);
		entries.insert(entries.begin(), std::move(moved));
	}
	// Cuts from the back, where the oldest entries are. A negative maxCount means no limit.
	if(maxCount >= 0 && entries.size() > size_t(maxCount))
		entries.resize(size_t(maxCount));
	return result;
}

bool GRecentDocumentPaths::removeEntry(CmObject* path)
{
	if(!path)
		return false;
	auto found = std::find_if(entries.begin(), entries.end(),
	                          [path](const Entry& entry) { return entry.path && entry.path->isEqual(path); });
	if(found == entries.end())
		return false;
	entries.erase(found);
	return true;
}

bool GRecentDocumentPaths::contains(CmObject* path) const
{
	return path && std::any_of(entries.begin(), entries.end(),
	                           [path](const Entry& entry) { return entry.path && entry.path->isEqual(path); });
}

bool GRecentDocumentPaths::writeAttributes(FAttributes& attributes)
{
	for(const Entry& entry : entries)
	{
		// Skipped in both lists at once: the reader pairs the items by position. For the same
		// reason a missing time is written as a new CmTime.
		if(!entry.path)
			continue;
		attributes.addToObjectList("Paths", entry.path->clone(), true);
		attributes.addToObjectList("Times", entry.time ? entry.time->clone() : new CmTime, true);
	}
	return true;
}

bool GRecentDocumentPaths::readAttributes(FAttributes& attributes)
{
	entries.clear();
	attributes.rewindList("Paths");
	attributes.rewindList("Times");
	const int32 count = attributes.countListItems("Paths");
	for(int32 index = 0; index < count; ++index)
	{
		Entry entry;
		entry.time = owned(new CmTime);
		if(CmObject* time = attributes.nextFromObjectList("Times", "CmTime"))
		{
			*entry.time = *static_cast<CmTime*>(time);
			time->release();
		}
		// Whatever path object was stored becomes a native path; anything else leaves the entry
		// without one.
		if(CmObject* stored = attributes.nextFromObjectList("Paths"))
		{
			if(auto* path = castTo<FPath>(stored))
				entry.path = owned(new FNPath(*path));
			stored->release();
		}
		// Added even without a path, so the entries keep the positions they had in storage.
		entries.push_back(std::move(entry));
	}
	return true;
}

bool GRecentDocumentPaths::read(FArchive& archive)
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	// A failed read returns before readAttributes clears the list, so the old entries survive.
	if(!tree->read(archive))
		return false;
	return readAttributes(*tree);
}

bool GRecentDocumentPaths::write(FArchive& archive)
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	writeAttributes(*tree);
	return tree->write(archive);
}

int32 GRecentDocumentPaths::notify(FMessage* message)
{
	using namespace GRecentDocumentPathsDetail;
	if(named(message, "MenuCanSelect"))
		return 1;
	if(!named(message, "MenuSelect") || !application)
		return 0;
	int64 tag = -1;
	// The range is checked before the index is used: with three entries, tags 0 to 2 pass. A bad
	// tag still answers 1, as the message was meant for this object.
	if(message->getInt("Tag", tag) != ResultOk || tag < 0 || tag >= int64(entries.size()) || !entries[size_t(tag)].path)
		return 1;
	// The check may ask the user, and the list may change meanwhile: only this copy is used
	// from here on.
	IPtr<FNPath> path = owned(new FNPath(*entries[size_t(tag)].path));
	// Holds the application until both calls below are done.
	IPtr<GApplication> keep(application);
	if(application->checkRecentDocument(path))
		if(GDocument* document = application->openDocument(path, false))
			document->release();
	return 1;
}

} // namespace Quillmark
