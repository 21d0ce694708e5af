// The command line as a script or an installer gives it: words (the input cut at its NUL bytes,
// which no argument can hold) read as the program's entry reads them. An '@' in a word stands for
// a scratch folder that holds a link "top/link" to "real/sub", a link that leads nowhere, a link
// to itself and a file; a relative word counts from the working folder. Nothing may crash, and
// every path is its bytes: without a ".." a path is the word itself (a relative one behind the
// working folder), never cut; with one, what follows its last ".." is kept byte for byte and the
// rest is the folder the system reaches. Where the system names an item for the word, the path
// and its URI name that very item, so that the run's check and its act never see two different
// ones.
#include "app/entry/CommandLineOptions.h"
#include "app/entry/ListOnlyRun.h"
#include "core/ComponentProvider.h"
#include "core/ICommandLine.h"
#include "core/System.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::WQD;

namespace {

class FuzzCommandLine final : public System::CommandLineBase
{
public:
	void set(const std::vector<std::string>& words) { arguments.assign(words.begin(), words.end()); }
};

class FuzzCommandLineProvider final : public Core::ITProvider<Model::ICommandLine>
{
public:
	Model::ICommandLine* get() override { return &commandLine; }
	FuzzCommandLine commandLine;
};

// The folder that '@' stands for, made once and removed at the exit.
const std::string& scratchFolder()
{
	static const std::string* folder = new std::string([] {
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-fuzz-commandline-XXXXXX";
		if(!::mkdtemp(pattern.data()))
			std::abort();
		const std::string root = std::filesystem::canonical(pattern).string();
		std::error_code error;
		std::filesystem::create_directories(root + "/real/sub", error);
		std::filesystem::create_directories(root + "/top/Dest", error);
		std::filesystem::create_directories(root + "/real/Dest", error);
		std::filesystem::create_symlink(root + "/real/sub", root + "/top/link", error);
		std::filesystem::create_symlink(root + "/nowhere", root + "/top/dangling", error);
		std::filesystem::create_symlink(root + "/top/loop", root + "/top/loop", error);
		std::ofstream(root + "/top/file") << "x";
		std::atexit([] {
			std::error_code error;
			std::filesystem::remove_all(scratchFolder(), error);
		});
		return root;
	}());
	return *folder;
}

void require(bool holds)
{
	if(!holds)
		std::abort();
}

// Where the word's last ".." segment ends; npos without one.
size_t endOfLastDotDot(const std::string& path)
{
	size_t end = std::string::npos;
	for(size_t start = 0; start <= path.size();)
	{
		const size_t slash = std::min(path.find('/', start), path.size());
		if(std::string_view(path).substr(start, slash - start) == "..")
			end = slash;
		start = slash + 1;
	}
	return end;
}

bool sameItem(const std::string& a, const std::string& b)
{
	struct stat first, second;
	return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
	       first.st_ino == second.st_ino;
}

// What the system names for the word, as the kernel takes it: the path is that item.
void checkPath(const std::string& word, const std::string& working)
{
	std::string cause = "stale";
	const std::string path = CommandLine::pathOfArgument(word, cause);
	// An empty word names nothing (the reading refuses it before it takes it as a path).
	if(word.empty())
	{
		require(path.empty() && cause.empty());
		return;
	}
	const std::string absolute = word.front() == '/' ? word : working + "/" + word;
	if(!cause.empty())
	{
		require(path.empty() && endOfLastDotDot(absolute) != std::string::npos);
		return;
	}
	const size_t end = endOfLastDotDot(absolute);
	if(end == std::string::npos)
		require(path == absolute);
	else
	{
		require(!path.empty() && path.front() == '/' && path.size() < PATH_MAX && endOfLastDotDot(path) == std::string::npos);
		const size_t rest = absolute.find_first_not_of('/', end);
		if(rest != std::string::npos)
			require(path.size() > absolute.size() - rest &&
			        path.compare(path.size() - (absolute.size() - rest), std::string::npos, absolute, rest) == 0);
	}
	struct stat info;
	const bool named = absolute.size() < PATH_MAX && ::stat(absolute.c_str(), &info) == 0;
	if(named)
		require(sameItem(absolute, path));

	std::string uriCause = "stale";
	const Core::URI location = CommandLine::uriOfArgument(word, uriCause);
	require(uriCause.empty());
	if(!path.empty())
	{
		const std::string filePath = location.getFilePath();
		require(!filePath.empty() && filePath.front() == '/');
		if(named)
			require(sameItem(path, filePath));
	}

	// A progress file's path is taken alike.
	std::string reason = "stale";
	const Core::URI progressFile = CommandLine::progressFileOfArgument(word, reason);
	if(reason.empty() && !progressFile.isEmpty())
		require(progressFile.getFilePath().front() == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static FuzzCommandLineProvider provider;
	static const bool installed = [] {
		Core::currentProvider<Model::ICommandLine> = &provider;
		return true;
	}();
	(void)installed;
	const std::string& root = scratchFolder();

	std::vector<std::string> words{"/opt/Shelfwright/Shelfwright"};
	std::string_view rest(reinterpret_cast<const char*>(data), size);
	for(;;)
	{
		const size_t cut = rest.find('\0');
		std::string word(rest.substr(0, cut));
		for(size_t at = word.find('@'); at != std::string::npos; at = word.find('@', at + root.size()))
			word.replace(at, 1, root);
		words.push_back(std::move(word));
		if(cut == std::string_view::npos || words.size() > 64)
			break;
		rest.remove_prefix(cut + 1);
	}

	// The options: every word has an answer, a count is 1 to 9 from a leading digit.
	for(const std::string& word : words)
	{
		const CommandLine::Option option = CommandLine::findOption(word);
		require(CommandLine::valueCount(option) <= 2);
		require(option == CommandLine::Option::kNone || CommandLine::isAnOption(word));
		int32 count = 0;
		if(CommandLine::countOf(word, count))
			require(count >= 1 && count <= 9 && word.front() >= '0' && word.front() <= '9');
	}

	// The readings ahead of the whole one: a list-only run's lists are paths the system names.
	provider.commandLine.set(words);
	readScanSwitches();
	(void)asksForAHiddenRunWithAlertsOnly();
	if(const std::optional<ListOnlyRequest> request = readListOnlyRequest(words))
		for(const ListOnlyRequest::List& list : request->lists)
		{
			std::string cause;
			require(!list.value.empty() && list.path == CommandLine::pathOfArgument(list.value, cause) && cause.empty());
		}

	std::error_code error;
	const std::string working = std::filesystem::current_path(error).string();
	for(size_t index = 1; index < words.size(); index++)
		checkPath(words[index], working);
	return 0;
}
