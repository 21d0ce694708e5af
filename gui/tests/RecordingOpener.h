#pragma once
// A stand-in for the desktop's opener "xdg-open", first on PATH while it lives: each run
// records its arguments, so tests see exactly what was handed over and that nothing else was.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Quillmark::OpenerTest {

class RecordingOpener
{
public:
	RecordingOpener()
	{
		char pattern[] = "/tmp/swopen-XXXXXX";
		if(!::mkdtemp(pattern))
			return;
		folder = pattern;
		record = folder + "/record";
		std::string script = folder + "/xdg-open";
		{
			// Each run appends its argument count and arguments, each ended by a zero byte.
			std::ofstream out(script);
			out << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" << record << "'\n";
		}
		::chmod(script.c_str(), 0755);
		const char* path = std::getenv("PATH");
		savedPath = path ? path : "";
		::setenv("PATH", (folder + ":" + savedPath).c_str(), 1);
	}

	~RecordingOpener()
	{
		::setenv("PATH", savedPath.c_str(), 1);
		if(!folder.empty())
			std::system(("rm -rf '" + folder + "'").c_str());
	}

	// The argument lists of the runs so far.
	std::vector<std::vector<std::string>> runs() const
	{
		std::ifstream in(record, std::ios::binary);
		std::stringstream bytes;
		bytes << in.rdbuf();
		std::string text = bytes.str();
		std::vector<std::string> parts;
		for(size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
			parts.push_back(text.substr(start, end - start));
		std::vector<std::vector<std::string>> result;
		for(size_t i = 0; i < parts.size();)
		{
			size_t count = size_t(std::atoi(parts[i].c_str()));
			std::vector<std::string> arguments(parts.begin() + long(i) + 1,
			                                   parts.begin() + long(std::min(parts.size(), i + 1 + count)));
			result.push_back(arguments);
			i += 1 + count;
		}
		return result;
	}

	// The opener is not waited for: wait until it has run `count` times (or 10 s passed).
	std::vector<std::vector<std::string>> waitForRuns(size_t count) const
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		std::vector<std::vector<std::string>> result = runs();
		while(result.size() < count && std::chrono::steady_clock::now() < end)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
			result = runs();
		}
		// A run that is still writing its record is read whole a moment later.
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		return runs();
	}

private:
	std::string folder;
	std::string record;
	std::string savedPath;
};

} // namespace Quillmark::OpenerTest
