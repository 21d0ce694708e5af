// The helper program's embedded property lists, and the job the launcher makes of them.

#include "helper/HelperElfSection.h"
#include "helper/HelperJob.h"
#include "helper/HelperPropertyList.h"

#include "HelperTestRoot.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::HelperTest;

namespace {

class TemporaryFolder
{
public:
	TemporaryFolder()
	{
		char pattern[] = "/tmp/swh-plist-XXXXXX";
		path = ::mkdtemp(pattern);
	}
	~TemporaryFolder() { HelperFileManager::removeItem(path); }
	std::string path;
};

// The section as objcopy dumps it.
std::string dumpSection(const std::string& folder, const std::string& section)
{
	std::string out = folder + "/" + section + ".xml";
	std::string command = "objcopy --dump-section " + section + "=" + out + " '" + HELPER_PROGRAM + "' " + folder + "/scratch";
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
	return readFile(out);
}

} // namespace

TEST(HelperPropertyLists, TheBundleInformationReadsBackWithObjcopy)
{
	TemporaryFolder folder;
	std::string xml = dumpSection(folder.path, HelperElfSection::kInfoPlist);
	EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
	EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
	EXPECT_NE(xml.find("identifier &quot;com.quillmark.CarvelLibraryManager&quot;"), std::string::npos);

	HelperPropertyList list;
	std::string error;
	ASSERT_TRUE(HelperPropertyList::parse(xml, list, error)) << error;
	ASSERT_EQ(list.type, HelperPropertyList::kDictionary);
	EXPECT_EQ(list.dictionary.size(), 5u);
	EXPECT_EQ(list.stringValue("CFBundleIdentifier"), "com.quillmark.CarvelLibraryInstallerHelper");
	EXPECT_EQ(list.stringValue("CFBundleInfoDictionaryVersion"), "6.0");
	EXPECT_EQ(list.stringValue("CFBundleName"), "CarvelLibraryInstallerHelper");
	EXPECT_EQ(list.stringValue("CFBundleVersion"), "1.8");
	const HelperPropertyList* clients = list.find("SMAuthorizedClients");
	ASSERT_TRUE(clients && clients->type == HelperPropertyList::kArray && clients->array.size() == 1);
	EXPECT_EQ(clients->array[0].string,
	          "anchor apple generic and identifier \"com.quillmark.CarvelLibraryManager\" and (certificate "
	          "leaf[field.1.2.840.113635.100.6.1.9] /* exists */ or certificate 1[field.1.2.840.113635.100.6.2.6] /* exists */ "
	          "and certificate leaf[field.1.2.840.113635.100.6.1.13] /* exists */ and certificate leaf[subject.OU] = \"Q0ZX7WR4KT\")");
}

TEST(HelperPropertyLists, TheJobDescriptionReadsBackAndBecomesSystemdUnits)
{
	TemporaryFolder folder;
	std::string xml = dumpSection(folder.path, HelperElfSection::kLaunchdPlist);
	HelperPropertyList list;
	std::string error;
	ASSERT_TRUE(HelperPropertyList::parse(xml, list, error)) << error;
	EXPECT_EQ(list.dictionary.size(), 4u) << "the job has no other keys";
	const HelperPropertyList* services = list.find("MachServices");
	ASSERT_TRUE(services && services->dictionary.size() == 1);
	EXPECT_EQ(services->dictionary[0].key, "com.quillmark.CarvelLibraryInstallerHelper.mach");
	EXPECT_TRUE(services->dictionary[0].value.type == HelperPropertyList::kBoolean && services->dictionary[0].value.boolean);

	// The launcher reads the same section itself.
	HelperJob job;
	ASSERT_TRUE(HelperJob::fromProgram(HELPER_PROGRAM, job, error)) << error;
	EXPECT_EQ(job.label, "com.quillmark.CarvelLibraryInstallerHelper");
	EXPECT_EQ(job.machServiceName, "com.quillmark.CarvelLibraryInstallerHelper.mach");
	EXPECT_EQ(job.standardOutPath, "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log");
	EXPECT_EQ(job.standardErrorPath, "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log");

	::setenv("SHELFWRIGHT_ROOT", folder.path.c_str(), 1);
	std::string command = std::string(HELPER_LAUNCHER) + " --helper '" + HELPER_PROGRAM + "' --write-units " + folder.path + "/units";
	ASSERT_EQ(std::system(command.c_str()), 0);
	::unsetenv("SHELFWRIGHT_ROOT");
	std::string socketUnit = readFile(folder.path + "/units/com.quillmark.CarvelLibraryInstallerHelper.socket");
	std::string serviceUnit = readFile(folder.path + "/units/com.quillmark.CarvelLibraryInstallerHelper.service");
	EXPECT_NE(socketUnit.find("ListenStream=" + folder.path + "/var/run/com.quillmark.CarvelLibraryInstallerHelper.mach/socket\n"),
	          std::string::npos)
	    << socketUnit;
	EXPECT_NE(socketUnit.find("Accept=no\n"), std::string::npos);
	// The service runs the launcher, which starts the helper beside one that gives way; the
	// service's stop reaches the launcher, which stops its helpers.
	EXPECT_NE(serviceUnit.find("\nExecStart=" + folder.path + "/Library/PrivilegedHelperTools/CarvelLibraryInstallerHelperLauncher\n"),
	          std::string::npos)
	    << serviceUnit;
	EXPECT_EQ(serviceUnit.find("ExecStart=" + folder.path + "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper"),
	          std::string::npos)
	    << serviceUnit;
	EXPECT_NE(serviceUnit.find("\nKillMode=mixed\n"), std::string::npos) << serviceUnit;
	EXPECT_NE(serviceUnit.find("StandardError=append:" + folder.path + "/var/log/com.quillmark.CarvelLibraryInstallerHelper.log\n"),
	          std::string::npos)
	    << serviceUnit;
	// Not systemd's default of 1,024 open files, which a few users' queued moves would take: each
	// helper the launcher starts inherits the limit. The threads count over the whole service, so
	// they hold two helpers' shares (one that gives way, the next) and the launcher.
	EXPECT_NE(serviceUnit.find("\nLimitNOFILE=524288\n"), std::string::npos) << serviceUnit;
	EXPECT_NE(serviceUnit.find("\nTasksMax=32769\n"), std::string::npos) << serviceUnit;
}

TEST(HelperPropertyLists, MalformedListsAreRefused)
{
	const char* cases[] = {
	    "",
	    "<plist version=\"1.0\"></plist>",
	    "<plist><dict><string>no key</string></dict></plist>",
	    "<plist><dict><key>k</key></dict></plist>",
	    "<plist><dict><key>k</key><real>1.5</real></dict></plist>",
	    "<plist><integer>12x</integer></plist>",
	    "<plist><string>a</string><string>b</string></plist>",
	    "<plist><dict><key>k</key><string>v</string>",
	};
	for(const char* xml : cases)
	{
		HelperPropertyList list;
		std::string error;
		EXPECT_FALSE(HelperPropertyList::parse(xml, list, error)) << xml;
		EXPECT_FALSE(error.empty()) << xml;
	}
	std::string error;
	std::string contents;
	EXPECT_FALSE(HelperElfSection::read("/proc/self/status", "__info_plist", contents, error));
}
