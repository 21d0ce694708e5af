// Stores, renames and lists presets in a folder-backed list under names taken from the input
// (one per line): every file stays directly inside the list's folder or a sub-list's folder
// inside it, and a fresh list reads back exactly the names that were stored.
#include "base/CmString.h"
#include "components/FFilePresetList.h"
#include "files/FNPath.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;

namespace {

namespace fs = std::filesystem;

const std::string& fuzzRoot()
{
	static const std::string folder = [] {
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-fuzz-presets-XXXXXX";
		return std::string(::mkdtemp(pattern.data()) ? pattern.c_str() : "");
	}();
	return folder;
}

void require(bool condition)
{
	if(!condition)
		__builtin_trap();
}

std::vector<std::u16string> namesOf(const uint8_t* data, size_t size)
{
	std::vector<std::u16string> names;
	std::string line;
	for(size_t i = 0; i <= size && names.size() < 24; i++)
	{
		if(i == size || data[i] == '\n' || data[i] == 0)
		{
			names.push_back(convertUtf8ToUtf16(line.data(), line.size()));
			line.clear();
		}
		else
			line += char(data[i]);
	}
	return names;
}

void storeOne(FPresetList& list, const std::u16string& name, std::vector<std::u16string>& stored)
{
	IPtr<CmString> object(new CmString(u"state"), false);
	const bool known = std::find(stored.begin(), stored.end(), name) != stored.end();
	const int32 index = list.addPreset(object, name.c_str(), true, -1);
	require(index < 0 || !known);
	require(index < 0 || list.acceptsName(name.c_str()));
	if(index >= 0)
		stored.push_back(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string& root = fuzzRoot();
	if(root.empty())
		return 0;
	const fs::path folder = fs::path(root) / "list";
	std::error_code error;
	fs::remove_all(folder, error);
	fs::create_directories(folder, error);

	std::vector<std::u16string> names = namesOf(data, size);
	std::vector<std::u16string> stored;
	std::vector<std::u16string> inSub;
	{
		FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
		for(size_t i = 0; i < names.size(); i++)
			storeOne(list, names[i], stored);
		// The first stored preset takes the last name, when the list takes that name.
		if(!stored.empty() && names.size() > 1)
		{
			const std::u16string& newName = names.back();
			for(int32 i = 0; i < list.countPresets(false); i++)
				if(const char16* name = list.getPresetName(i); name && stored.front() == name)
				{
					const bool taken = std::find(stored.begin(), stored.end(), newName) != stored.end();
					const bool renamed = list.renamePreset(i, newName.c_str());
					require(!renamed || (!taken && list.acceptsName(newName.c_str())));
					if(renamed)
						stored.front() = newName;
					break;
				}
		}
		// A sub-list named by the first name holds a preset named by the second.
		if(names.size() >= 2)
			if(FPresetList* sub = list.newSubList(names[0].c_str()))
			{
				require(std::u16string(sub->getName().text16() ? sub->getName().text16() : u"") == names[0]);
				storeOne(*sub, names[1], inSub);
			}
	}

	// Nothing outside the folder; below it only files, and folders one level down.
	for(const auto& entry : fs::directory_iterator(root, error))
		require(entry.path().filename() == "list");
	for(auto at = fs::recursive_directory_iterator(folder, error); !error && at != fs::recursive_directory_iterator();
	    at.increment(error))
	{
		require(at.depth() <= 1);
		require(at->is_regular_file(error) || (at.depth() == 0 && at->is_directory(error)));
	}

	FFilePresetList fresh(FNPath(folder.string(), FPath::kFolder));
	std::vector<std::u16string> read;
	for(int32 i = 0; i < fresh.countPresets(false); i++)
		read.push_back(fresh.getPresetName(i) ? fresh.getPresetName(i) : u"");
	std::sort(read.begin(), read.end());
	std::sort(stored.begin(), stored.end());
	require(read == stored);
	if(!inSub.empty())
	{
		require(fresh.countSubLists() == 1);
		FPresetList* sub = fresh.getSubList(0);
		require(sub->countPresets(false) == 1 && sub->getPresetName(0) && inSub[0] == sub->getPresetName(0));
	}
	return 0;
}
