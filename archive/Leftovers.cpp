#include "archive/Leftovers.h"

#include "archive/FFileArchive.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <set>
#include <unordered_map>
#include <vector>

namespace Quillmark {

namespace {

// The names of a folder as last read, and the folder's state then.
struct FolderListing
{
	dev_t device = 0;
	ino_t inode = 0;
	timespec modified{};
	std::vector<std::string> names;
};

constexpr size_t kMaxListings = 256;
// A folder changed this recently may change again within the same tick of its time stamp, so
// its listing is not kept. A stamp with a fraction of a second comes from a file system that
// stamps at least to the kernel's clock tick (a few milliseconds); one without may come from a
// file system that counts in whole or even two seconds.
constexpr time_t kSettledSeconds = 2;
constexpr int64 kSettledFineNanoseconds = 100'000'000;

// Whether a change after the moment `now` would surely give the folder another stamp.
bool hasSettled(const timespec& modified, const timespec& now)
{
	if(modified.tv_nsec == 0)
		return now.tv_sec - modified.tv_sec >= kSettledSeconds;
	int64 age = (int64(now.tv_sec) - int64(modified.tv_sec)) * 1'000'000'000 + (now.tv_nsec - modified.tv_nsec);
	return age >= kSettledFineNanoseconds;
}

std::mutex& listingLock()
{
	static std::mutex lock;
	return lock;
}

std::unordered_map<std::string, FolderListing>& listings()
{
	static auto* cache = new std::unordered_map<std::string, FolderListing>;
	return *cache;
}

bool sameState(const FolderListing& listing, const struct stat& info)
{
	return listing.device == info.st_dev && listing.inode == info.st_ino &&
	       listing.modified.tv_sec == info.st_mtim.tv_sec && listing.modified.tv_nsec == info.st_mtim.tv_nsec;
}

std::atomic<uint64> gListingsRead{0};

// The folders listed once per run: their state then and the names not removed since.
struct RunListing
{
	dev_t device = 0;
	ino_t inode = 0;
	// In order, so that the names beginning with a prefix are found without reading them all.
	std::set<std::string> names;
};

std::unordered_map<std::string, RunListing>& runListings()
{
	static auto* listed = new std::unordered_map<std::string, RunListing>;
	return *listed;
}

bool readNames(const std::string& folder, std::vector<std::string>& names)
{
	DIR* listing = ::opendir(folder.c_str());
	if(!listing)
		return false;
	gListingsRead++;
	while(dirent* item = ::readdir(listing))
	{
		std::string name = item->d_name;
		if(name != "." && name != "..")
			names.push_back(std::move(name));
	}
	::closedir(listing);
	return true;
}

bool allDigits(const std::string& text, size_t from, size_t to)
{
	if(from >= to)
		return false;
	for(size_t i = from; i < to; i++)
		if(text[i] < '0' || text[i] > '9')
			return false;
	return true;
}

// Removes the named items of the folder: files, and folders with what they hold; a symbolic
// link goes, never what it points at.
void removeLeftoverItems(const std::string& folder, const std::vector<std::string>& names)
{
	if(names.empty())
		return;
	int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(handle < 0)
		return;
	std::string base = folder.back() == '/' ? folder : folder + "/";
	for(const std::string& name : names)
	{
		struct stat item;
		if(::fstatat(handle, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0)
			continue;
		if(S_ISDIR(item.st_mode))
		{
			if(base[0] == '/')
				FFileArchive::removeTree(base + name);
		}
		else
			::unlinkat(handle, name.c_str(), 0);
	}
	::close(handle);
}

} // namespace

namespace Leftovers {

std::string nameFor(const std::string& prefix, const std::string& suffix, int32 attempt)
{
	std::string name = prefix + std::to_string(static_cast<long>(::getpid()));
	if(attempt > 0)
		name += "-" + std::to_string(attempt);
	return name + suffix;
}

bool isRunning(long pid)
{
	if(pid <= 0)
		return true;
	return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

long ownerOf(const std::string& name, const std::string& prefix, const std::string& suffix)
{
	if(name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
	   name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
		return -1;
	size_t start = prefix.size();
	size_t end = name.size() - suffix.size();
	size_t dash = name.find('-', start);
	size_t pidEnd = dash < end ? dash : end;
	if(!allDigits(name, start, pidEnd) || pidEnd - start > 9 || (dash < end && !allDigits(name, dash + 1, end)))
		return -1;
	return std::stol(name.substr(start, pidEnd - start));
}

void removeStale(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
	if(folder.empty() || prefix.empty())
		return;
	// Taken before the folder is looked at: what changes after it is stamped later.
	timespec started{};
	::clock_gettime(CLOCK_REALTIME, &started);
	struct stat info;
	if(::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return;
	std::vector<std::string> stale;
	auto collect = [&](const std::vector<std::string>& names) {
		for(const std::string& name : names)
		{
			long owner = ownerOf(name, prefix, suffix);
			if(owner > 0 && owner != ::getpid() && !isRunning(owner))
				stale.push_back(name);
		}
	};
	{
		std::lock_guard<std::mutex> guard(listingLock());
		auto& cache = listings();
		auto found = cache.find(folder);
		if(found != cache.end() && sameState(found->second, info))
		{
			collect(found->second.names);
			// Removing changes the folder: its listing is read anew next time.
			if(!stale.empty())
				cache.erase(found);
		}
		else
		{
			if(found != cache.end())
				cache.erase(found);
			FolderListing listing;
			if(!readNames(folder, listing.names))
				return;
			collect(listing.names);
			if(stale.empty() && hasSettled(info.st_mtim, started))
			{
				listing.device = info.st_dev;
				listing.inode = info.st_ino;
				listing.modified = info.st_mtim;
				if(cache.size() >= kMaxListings)
					cache.clear();
				cache.emplace(folder, std::move(listing));
			}
		}
	}
	removeLeftoverItems(folder, stale);
}

void removeStaleListedOnce(const std::string& folder, const std::string& prefix, const std::string& suffix)
{
	if(folder.empty() || prefix.empty())
		return;
	struct stat info;
	if(::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return;
	std::vector<std::string> stale;
	{
		std::lock_guard<std::mutex> guard(listingLock());
		auto& listed = runListings();
		auto found = listed.find(folder);
		if(found == listed.end() || found->second.device != info.st_dev || found->second.inode != info.st_ino)
		{
			std::vector<std::string> names;
			if(!readNames(folder, names))
				return;
			RunListing listing;
			listing.device = info.st_dev;
			listing.inode = info.st_ino;
			for(std::string& name : names)
				listing.names.insert(std::move(name));
			found = listed.insert_or_assign(folder, std::move(listing)).first;
		}
		std::set<std::string>& names = found->second.names;
		for(auto name = names.lower_bound(prefix); name != names.end() && name->compare(0, prefix.size(), prefix) == 0; ++name)
		{
			long owner = ownerOf(*name, prefix, suffix);
			if(owner > 0 && owner != ::getpid() && !isRunning(owner))
				stale.push_back(*name);
		}
		for(const std::string& name : stale)
			found->second.names.erase(name);
	}
	removeLeftoverItems(folder, stale);
}

uint64 listingsRead()
{
	return gListingsRead.load();
}

void removeStaleIn(int folderHandle, const std::string& prefix, const std::string& suffix)
{
	if(folderHandle < 0 || prefix.empty())
		return;
	const int listingHandle = ::openat(folderHandle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	DIR* listing = listingHandle < 0 ? nullptr : ::fdopendir(listingHandle);
	if(!listing)
	{
		if(listingHandle >= 0)
			::close(listingHandle);
		return;
	}
	std::vector<std::string> stale;
	while(dirent* item = ::readdir(listing))
	{
		const long owner = ownerOf(item->d_name, prefix, suffix);
		if(owner > 0 && owner != ::getpid() && !isRunning(owner))
			stale.emplace_back(item->d_name);
	}
	::closedir(listing);
	for(const std::string& name : stale)
	{
		struct stat item;
		if(::fstatat(folderHandle, name.c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(item.st_mode))
			::unlinkat(folderHandle, name.c_str(), 0);
	}
}

void removeEndedOwners(const std::string& folder, const std::string& suffix, bool (*keep)(const std::string& name))
{
	std::vector<std::string> names;
	if(folder.empty() || !readNames(folder, names))
		return;
	std::vector<std::string> stale;
	for(const std::string& name : names)
	{
		if(name.size() <= suffix.size() || (keep && keep(name)))
			continue;
		size_t dot = name.rfind('.', name.size() - suffix.size() - 1);
		if(dot == std::string::npos || dot == 0)
			continue;
		long owner = ownerOf(name, name.substr(0, dot + 1), suffix);
		if(owner > 0 && owner != ::getpid() && !isRunning(owner))
			stale.push_back(name);
	}
	removeLeftoverItems(folder, stale);
}

} // namespace Leftovers

} // namespace Quillmark
