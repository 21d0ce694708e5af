// The log part of the support text: headers, missing and empty logs, raw bytes, what lies at a
// log path instead of a file, and the end of a long log.
#include "library/ApplicationLog.h"
#include "library/SupportLog.h"
#include "LibraryTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

class SupportLogTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/var/log").ok());
		applicationLog = WQD::logFilePath();
		helperLog = WQD::helperLogFilePath();
	}

	static std::string section(const std::string& path, const std::string& content)
	{
		return "\n" + path + ":\n--------------------\n" + content;
	}

	std::string applicationLog;
	std::string helperLog;
};

} // namespace

TEST_F(SupportLogTest, EachExistingLogAddsItsHeaderAndItsBytes)
{
	EXPECT_EQ(applicationLog, root + "/var/log/Shelfwright.log");
	EXPECT_EQ(helperLog, root + "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log");

	std::string text = "before";
	WQD::collectLogFiles(text);
	EXPECT_EQ(text, "before");

	// Only the helper's log: an empty one still gives its header.
	writeFile(helperLog, "");
	text.clear();
	WQD::collectLogFiles(text);
	EXPECT_EQ(text, section(helperLog, ""));

	static const char rawBytes[] = "line\n\xff\xfe\x80 not UTF-8\0after zero\n";
	const std::string raw(rawBytes, sizeof(rawBytes) - 1);
	writeFile(applicationLog, raw);
	writeFile(helperLog, "helper line\n");
	text = "state";
	WQD::collectLogFiles(text);
	EXPECT_EQ(text, "state" + section(applicationLog, raw) + section(helperLog, "helper line\n"));
}

TEST_F(SupportLogTest, OnlyRegularFilesAreReadAndNothingBlocks)
{
	std::string secret = root + "/home/secret";
	writeFile(secret, "private key");
	ASSERT_EQ(::symlink(secret.c_str(), applicationLog.c_str()), 0);
	ASSERT_EQ(::mkfifo(helperLog.c_str(), 0666), 0);
	std::string text;
	WQD::collectLogFiles(text);
	EXPECT_EQ(text, "");

	// A writer that holds the pipe open does not make it readable either.
	int writer = ::open(helperLog.c_str(), O_RDWR | O_NONBLOCK);
	ASSERT_GE(writer, 0);
	ASSERT_EQ(::write(writer, "x", 1), 1);
	WQD::appendLogFileText(helperLog, text);
	::close(writer);
	EXPECT_EQ(text, "");

	std::string folder = root + "/tmp/folder.log";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	WQD::appendLogFileText(folder, text);
	WQD::appendLogFileText(root + "/tmp/missing.log", text);
	EXPECT_EQ(text, "");
}

TEST_F(SupportLogTest, ALongLogGivesItsLastSixteenMebibytes)
{
	const size_t size = 20 * 1024 * 1024;
	std::string content(size, 'a');
	for(size_t i = 0; i < size; i += 4096)
		content[i] = char('0' + (i / 4096) % 10);
	writeFile(applicationLog, content);
	std::string text;
	WQD::appendLogFileText(applicationLog, text);
	EXPECT_EQ(text, section(applicationLog, content.substr(size - size_t(WQD::kSupportLogLimit))));
}
