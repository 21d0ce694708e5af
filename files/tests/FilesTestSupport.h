#pragma once
// Shared pieces of the file-layer tests: texts as UTF-8 for readable expectations, and a
// temporary root, HOME and TMPDIR for tests that touch the disk.

#include "base/String.h"
#include "files/tests/DeepPaths.h"
#include "platform/host/HostText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Quillmark::Testing {

inline std::string u8(const ConstString& text)
{
	String copy(text);
	const char16* units = copy.text16();
	std::string out;
	if(units)
		Host::encodeText(Host::kTextEncodingUTF8, units, size_t(copy.length()), out, true);
	return out;
}

inline std::u16string u16(const std::string& utf8)
{
	std::u16string out;
	Host::decodeText(Host::kTextEncodingUTF8, utf8.data(), utf8.size(), out);
	return out;
}

class TemporaryRoot : public ::testing::Test
{
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/sw-files-XXXXXX";
		folder = mkdtemp(pattern);
		for(const char* name : {"HOME", "SHELFWRIGHT_ROOT", "TMPDIR"})
		{
			const char* value = std::getenv(name);
			saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
		}
		mkdir((folder + "/home").c_str(), 0755);
		mkdir((folder + "/root").c_str(), 0755);
		mkdir((folder + "/tmp").c_str(), 0700);
		setenv("HOME", (folder + "/home").c_str(), 1);
		setenv("SHELFWRIGHT_ROOT", (folder + "/root").c_str(), 1);
		setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
	}
	void TearDown() override
	{
		for(auto& [name, value] : saved)
			if(value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		std::system(("rm -rf '" + folder + "'").c_str());
	}
	void touch(const std::string& path, const std::string& content = std::string())
	{
		if(FILE* file = std::fopen(path.c_str(), "wb"))
		{
			std::fwrite(content.data(), 1, content.size(), file);
			std::fclose(file);
		}
	}

	std::string folder;
	std::map<std::string, std::optional<std::string>> saved;
};

} // namespace Quillmark::Testing
