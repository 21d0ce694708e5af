// Feeds outside bytes to the model's opener as a found file: the first byte chooses a container
// or a bank file, the rest is the file. An opened file is filed into a model twice, once found
// directly and once through a link, as a scan would meet it; failures only add messages. The
// archives it declares are missing, and are described from it as the window and the missing list
// describe them, which must agree. The file opened through a handle the walk lends must read as
// the file opened on its own.
#include "LibraryFuzzSetup.h"

#include "archive/ArchiveFileStream.h"
#include "base/ToUtf8String.h"
#include "files/FMemoryStream.h"
#include "library/MissingDependencyReport.h"
#include "library/WQDScanEntry.h"
#include "library/WQDState.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

const std::string& scratchFolder()
{
	static const std::string folder = [] {
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-fuzz-scan-XXXXXX";
		return std::string(::mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp");
	}();
	return folder;
}

// What the opener gave an entry, as one text to compare.
std::string openedState(WQDScanEntry& entry)
{
	std::string state = entry.manufacturer + "|" + std::to_string(entry.familyIndex) + "|" +
	                    std::to_string(entry.hidden) + std::to_string(entry.denyMove) +
	                    std::to_string(entry.denyRemove) + std::to_string(entry.legacy) + "|";
	for(const String* text : {&entry.locationWord, &entry.libraryName})
	{
		String copy(*text);
		copy.toMultiByte(kCP_UTF8);
		state += std::string(copy.text8() ? copy.text8() : "") + "|";
	}
	for(const auto* guids : {&entry.dependencies, &entry.replacements})
		for(const FUID& guid : *guids)
		{
			char8 digits[33];
			guid.toString(digits);
			state += digits;
		}
	auto* document = new FMemoryStream;
	entry.archiveInfo.saveToStream(document);
	state += "|" + std::string(reinterpret_cast<const char*>(document->getData()), size_t(document->getSize()));
	document->release();
	return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	if(size < 1)
		return 0;
	bool bank = data[0] & 1;
	std::string path = scratchFolder() + (bank ? "/found.qzb" : "/found.kpxsound");
	int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
	if(fd < 0)
		return 0;
	bool written = ::write(fd, data + 1, size - 1) == ssize_t(size - 1);
	::close(fd);
	if(!written)
		return 0;

	WQDState state;
	WQDScanEntry entry(Core::URI(path), false);
	entry.isBankFile = bank;
	Core::String errors;
	if(state._openKPXSound(entry, &errors))
	{
		// Filed as the scan files it, handing an entry of its own over (an entry is filed once,
		// and moves); the second filing keeps its entry.
		WQDScanEntry handed(Core::URI(path), false);
		handed.isBankFile = bank;
		Core::String handedErrors;
		if(!state._openKPXSound(handed, &handedErrors))
			std::abort();
		state._addKPXSound(std::move(handed), nullptr, false, nullptr);
		entry.isLink = true;
		entry.location = Core::URI(scratchFolder() + "/link.kpxsound");
		state._addKPXSound(entry, nullptr, true, nullptr);
		WQD::updateMissingArchives(state);
		std::map<FUID, WQD::MissingDependency> missing;
		WQD::getMissingDependencies(state, missing);
		if(missing.size() != state.getMissingArchives().size())
			std::abort();
		for(const auto& [guid, info] : state.getMissingArchives())
		{
			auto listed = missing.find(guid);
			if(listed == missing.end() ||
			   (!listed->second.name.empty() && listed->second.name != toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName))))
				std::abort();
		}
	}
	else if(errors.empty() || errors.back() != '\n')
		std::abort();

	WQDScanEntry lentEntry(Core::URI(path), false);
	lentEntry.isBankFile = bank;
	Core::String lentErrors;
	ArchiveFileStream* file = ArchiveFileStream::open(path, ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock);
	lentEntry.openedFile = file;
	WQDScanEntry ownEntry(Core::URI(path), false);
	ownEntry.isBankFile = bank;
	Core::String ownErrors;
	bool ownOpened = state._openKPXSound(ownEntry, &ownErrors);
	if(state._openKPXSound(lentEntry, &lentErrors) != ownOpened || lentErrors != ownErrors ||
	   (ownOpened && openedState(lentEntry) != openedState(ownEntry)))
		std::abort();
	if(file)
	{
		file->closeHandle();
		file->release();
	}
	::unlink(path.c_str());
	return 0;
}
