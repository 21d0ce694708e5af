/*
 * Drives the defaults pool through save and load cycles against real files, in both storage modes:
 * one Defaults.xml, or a folder Defaults with a file for each group that has values. The fixture
 * points HOME at a temporary folder and sets up the application folders again, so that what one
 * pool object saves is found on disk by the next. Tests mostly open a pool in a scope, save it,
 * and read the values back through a fresh one. One test runs this program again as a child and
 * hands it the step and the mode in environment variables.
 */
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FGlobalDefaultPool.h"
#include "components/tests/ChildProcess.h"
#include "base/ClassFactory.h"
#include "core/System.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

// A small object for addAutoSaver: one instance writes its level, and a second one must get it
// back. Level starts at 0, so a 3 in the second instance can only have come from the file.
class LevelSaver : public CmObject
{
public:
	SW_OBJECT_CLASS(LevelSaver, CmObject)
	bool writeAttributes(FAttributes& attributes) override { return attributes.setInt64("Level", level); }
	bool readAttributes(FAttributes& attributes) override { return attributes.getInt32("Level", level); }
	int32 level = 0;
};

// Each test has a HOME of its own; the settings folder lies in it.
class GlobalDefaultPoolTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* home = std::getenv("HOME");
		// A std::string cannot be built from null, so a missing HOME is kept as empty text.
		previousHome = home ? home : "";
		// In the child process the parent chooses HOME. Root stays empty there, so TearDown does
		// not delete the folder that the parent still needs between the write step and the read
		// step.
		if(const char* childHome = std::getenv("SW_DEFAULTS_HOME"))
		{
			setenv("HOME", childHome, 1);
			System::initAppFolders("Shelfwright");
			return;
		}
		// The process id and the test name keep runs side by side apart; an earlier folder of the
		// same name is cleared first.
		root = fs::temp_directory_path() / ("sw-defaults-" + std::to_string(::getpid()) + "-" +
		                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(root);
		fs::create_directories(root);
		// HOME has to change before initAppFolders, and the settings folder is asked for after it,
		// or the tests would work in the user's own settings.
		setenv("HOME", root.c_str(), 1);
		System::initAppFolders("Shelfwright");
		settings = FGlobalDefaultPool::settingsFolder();
		fs::create_directories(settings);
	}
	void TearDown() override
	{
		// HOME goes back before the folders are set up again, so that later tests in this process
		// no longer point into the removed root.
		setenv("HOME", previousHome.c_str(), 1);
		System::initAppFolders("Shelfwright");
		if(!root.empty())
			fs::remove_all(root);
	}
	// A fresh pool as the program has it after start-up.
	static void start(FGlobalDefaultPool& pool, bool perGroup)
	{
		// The mode comes first, because load has to know whether to read the single file or the
		// folder. Until finishLoading has run, save refuses to write.
		pool.setPerGroupFiles(perGroup);
		pool.load();
		pool.finishLoading();
	}

	std::string previousHome;
	fs::path root;
	fs::path settings;
};

} // namespace

// Run only as the child of DefaultsSurviveTheProcess: writes or checks the settings.
TEST_F(GlobalDefaultPoolTest, Child)
{
	const char* step = std::getenv("SW_DEFAULTS_CHILD");
	if(!step)
		GTEST_SKIP();
	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	// SW_DEFAULTS_MODE must be set whenever SW_DEFAULTS_CHILD is: getenv gives null for a missing
	// variable, and a std::string cannot be built from that.
	pool.setPerGroupFiles(std::string(std::getenv("SW_DEFAULTS_MODE")) == "group");
	pool.load();
	pool.finishLoading();
	if(std::string(step) == "write")
	{
		pool.setInt("Application", "Width", 1024);
		pool.setText("Application", "Title", u"B\u00FCcher");
		// The read step must ask for this same version 2 to see the 1.5 again.
		pool.getDefaults("Versioned", 2)->setFloat("Zoom", 1.5);
		EXPECT_TRUE(pool.save(true));
		return;
	}
	int32 width = 0;
	EXPECT_TRUE(pool.getInt("Application", "Width", width));
	EXPECT_EQ(width, 1024);
	ASSERT_NE(pool.getText("Application", "Title"), nullptr);
	EXPECT_EQ(std::u16string(pool.getText("Application", "Title")), u"B\u00FCcher");
	// Settings saved by the pool itself carry the marker in either mode, so nothing is left to
	// extract.
	EXPECT_FALSE(pool.getPreferencesToExtract());
	double zoom = 0;
	EXPECT_TRUE(pool.getDefaults("Versioned", 2)->getFloat("Zoom", zoom));
	EXPECT_EQ(zoom, 1.5);
	// Stored as version 2, asked as version 3: an empty group.
	FDefaults* renewed = pool.getDefaults("Versioned", 3);
	ASSERT_NE(renewed, nullptr);
	EXPECT_TRUE(renewed->isEmpty());
}

// Runs four children: write and read for the single file, then write and read for the group files.
// As each is a process of its own, no value can come from the memory of the global pool. The group
// write starts with the Defaults.xml of the single runs still there, and its save replaces that
// file by the folder.
TEST_F(GlobalDefaultPoolTest, DefaultsSurviveTheProcess)
{
	for(const char* mode : {"single", "group"})
		for(const char* step : {"write", "read"})
		{
			// A failed expectation in the child shows here just as a status other than 0, hence
			// the mode and step in the message.
			int status = ChildProcess::run(ChildProcess::ownProgram(), "GlobalDefaultPoolTest.Child",
			                               {{"SW_DEFAULTS_HOME", root.string()}, {"SW_DEFAULTS_CHILD", step}, {"SW_DEFAULTS_MODE", mode}});
			EXPECT_EQ(status, 0) << mode << " " << step;
		}
	EXPECT_TRUE(fs::exists(settings / "Defaults" / "E498749F3C42246D50B15C81C101D988.xml"));
	EXPECT_FALSE(fs::exists(settings / "Defaults.xml")) << "the per-group save removes the single file";
}

TEST_F(GlobalDefaultPoolTest, PerGroupFilesAreNamedByDigestAndFollowTheGroups)
{
	// The digest is fixed as a constant: if it came out differently, group files already on disk
	// would no longer be found.
	EXPECT_EQ(FGlobalDefaultPool::groupFileName("Application"), "E498749F3C42246D50B15C81C101D988");
	fs::path application = settings / "Defaults" / "E498749F3C42246D50B15C81C101D988.xml";
	{
		// Quitting before loading finished writes nothing.
		FGlobalDefaultPool early;
		early.setPerGroupFiles(1);
		early.load();
		early.setInt("Application", "Width", 1);
		EXPECT_FALSE(early.save(true));
		EXPECT_FALSE(fs::exists(settings / "Defaults"));
	}
	{
		FGlobalDefaultPool pool;
		start(pool, true);
		pool.setInt("Application", "Width", 800);
		pool.getDefaults("Untouched");
		ASSERT_TRUE(pool.save(true));
		ASSERT_TRUE(fs::exists(application));
		// Only groups with values get a file.
		EXPECT_EQ(std::distance(fs::directory_iterator(settings / "Defaults"), fs::directory_iterator()), 1);
	}
	{
		// A write that fails leaves the previous file whole.
		FGlobalDefaultPool pool;
		start(pool, true);
		EXPECT_EQ(pool.getDefaults("Application")->getIntValue("Width"), 800);
		pool.setInt("Application", "Width", 900);
		// This is the name the save uses for its temporary: the group file, .tmp and the process
		// id. A folder with something in it cannot be opened for writing nor removed like a file,
		// so the write fails before the real file is touched.
		fs::path blocker = application.string() + ".tmp" + std::to_string(::getpid());
		fs::create_directories(blocker / "inside");
		// Save returns true here although the group was not written, so the result does not tell
		// whether the value reached the disk; the 800 read back below does.
		ASSERT_TRUE(pool.save(false));
		fs::remove_all(blocker);
		FGlobalDefaultPool again;
		start(again, true);
		EXPECT_EQ(again.getDefaults("Application")->getIntValue("Width"), 800);
		// Removing the group and saving deletes its file.
		again.removeDefaults("Application");
		ASSERT_TRUE(again.save(true));
		EXPECT_FALSE(fs::exists(application));
	}
}

// Each block works on the files of the one before, so their order matters: the 640 goes from a
// plain pool's file into the marked single file and from there into a group file.
TEST_F(GlobalDefaultPoolTest, SingleFileMarkerMigrationAndBackup)
{
	// An older file without the marker asks for the preferences to be extracted once.
	{
		// A plain FDefaultPool writes no marker, so its file stands for the older kind.
		FDefaultPool plain;
		plain.setInt("Application", "Width", 640);
		ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Defaults", &plain));
	}
	{
		FGlobalDefaultPool pool;
		start(pool, false);
		EXPECT_TRUE(pool.getPreferencesToExtract());
		EXPECT_EQ(pool.getDefaults("Application")->getIntValue("Width"), 640);
		// This save adds the marker, which is why the next pool has nothing to extract.
		ASSERT_TRUE(pool.save(true));
	}
	{
		FGlobalDefaultPool pool;
		start(pool, false);
		EXPECT_FALSE(pool.getPreferencesToExtract());
		// The backup leaves Defaults.xml in place; the next block still reads 640 from it.
		EXPECT_TRUE(pool.makeBackup());
		EXPECT_TRUE(fs::exists(settings / "Defaults.xml.backup"));
	}
	// Per-group mode without its folder reads the single file; its first save makes the folder
	// and removes the single file.
	{
		FGlobalDefaultPool pool;
		start(pool, true);
		EXPECT_EQ(pool.getDefaults("Application")->getIntValue("Width"), 640);
		ASSERT_TRUE(pool.save(true));
		EXPECT_FALSE(fs::exists(settings / "Defaults.xml"));
		EXPECT_TRUE(fs::exists(settings / "Defaults" / "E498749F3C42246D50B15C81C101D988.xml"));
	}
	// Restoring without a current file does nothing.
	FGlobalDefaultPool pool;
	// The per-group save above has removed Defaults.xml, so there is no current file and the
	// restore is refused, with the backup left alone.
	EXPECT_FALSE(pool.restoreBackup());
	EXPECT_TRUE(fs::exists(settings / "Defaults.xml.backup"));
}

TEST_F(GlobalDefaultPoolTest, HooksCallbacksAndAutoSavers)
{
	// The callbacks belong to the class, not to one pool, and stay registered after this test.
	// Static counters stay valid for such later calls, and lambdas without captures can reach
	// them.
	static int32 loadedCalls = 0;
	static int32 savedCalls = 0;
	FGlobalDefaultPool::addLoadCallback([] { loadedCalls++; });
	FGlobalDefaultPool::addSaveCallback([] { savedCalls++; });
	// Declared outside the scope, so that it outlives the pool that is given its address.
	LevelSaver first;
	first.level = 3;
	{
		FGlobalDefaultPool pool;
		pool.addAutoSaver(&first);
		start(pool, true);
		EXPECT_EQ(loadedCalls, 1);
		ASSERT_TRUE(pool.save(true));
		EXPECT_EQ(savedCalls, 1);
		EXPECT_TRUE(fs::exists(settings / "Defaults" / "AutoSaver.xml"));
	}
	LevelSaver second;
	{
		FGlobalDefaultPool pool;
		// The saver is added before the pool loads, so that loading can hand it the stored level.
		pool.addAutoSaver(&second);
		start(pool, true);
		EXPECT_EQ(second.level, 3);
	}
	// A vetoed load reads nothing and stops lazy loading; a vetoed save writes nothing.
	FGlobalDefaultPool::setLoadHook([](FGlobalDefaultPool*) { return false; });
	FGlobalDefaultPool::setSaveHook([] { return false; });
	FGlobalDefaultPool vetoed;
	vetoed.setPerGroupFiles(1);
	EXPECT_FALSE(vetoed.load());
	EXPECT_TRUE(vetoed.isLoadingVetoed());
	vetoed.finishLoading();
	// The first pool left this folder behind. It has to go, or the check after the vetoed save
	// would find the old one.
	fs::remove_all(settings / "Defaults");
	vetoed.setInt("Application", "Width", 5);
	// A vetoed save returns true, unlike a vetoed load, which returns false. That nothing was
	// written shows only in the missing folder.
	EXPECT_TRUE(vetoed.save(false));
	EXPECT_FALSE(fs::exists(settings / "Defaults"));
	// Hooks are shared by the whole class, so left in place they would veto the pools of later
	// tests too.
	FGlobalDefaultPool::setLoadHook(nullptr);
	FGlobalDefaultPool::setSaveHook(nullptr);

	// The pool interfaces made by class id are the global pool.
	EXPECT_EQ(static_cast<FGlobalDefaultPool&>(FGlobalDefaultPool::instance()).addRef(), 1u);
}

// Paths are entries of the group "Default Paths" in the global pool, under the name given. The
// test uses no fixture and calls neither load nor save, so it checks the values held in memory.
TEST(FNPathDefaults, StoredInTheApplicationSettings)
{
	FNPath stored(std::string("/Volumes/Sounds/Library File.txt"));
	stored.storeDefaultPath("Last Export");
	stored.storeDefaultPath("");
	FNPath loaded;
	ASSERT_TRUE(loaded.loadDefaultPath("Last Export"));
	EXPECT_EQ(loaded.getPosixText(), "/Volumes/Sounds/Library File.txt");
	EXPECT_FALSE(loaded.loadDefaultPath("Never Stored"));
	EXPECT_FALSE(loaded.loadDefaultPath(nullptr));
	ASSERT_NE(FGlobalDefaultPool::instance().findDefaults("Default Paths"), nullptr);
	EXPECT_NE(FGlobalDefaultPool::instance().findDefaults("Default Paths")->getText("Last Export"), nullptr);
}

TEST_F(GlobalDefaultPoolTest, PlugDefaultsKeepAFileOfTheirOwn)
{
	ClassFactory* factory = ClassFactory::instance();
	ASSERT_NE(factory, nullptr);
	FUnknown* made = factory->createByCID(IPlugDefaults::iid);
	ASSERT_NE(made, nullptr);
	IPlugDefaults* plug = static_cast<IPlugDefaults*>(made);
	// The query hands out a reference of its own, released as soon as the text is set; the one
	// from creation is kept until the save is done.
	void* pool = nullptr;
	ASSERT_EQ(plug->queryInterface(IDefaultPool3::iid, &pool), ResultOk);
	static_cast<IDefaultPool3*>(pool)->setText("Cache", "Entry", u"Value");
	static_cast<IDefaultPool3*>(pool)->release();
	EXPECT_TRUE(plug->save(u"Plug Cache", "PlugCache"));
	EXPECT_TRUE(fs::exists(settings / "Plug Cache.xml"));
	plug->release();

	FPlugDefaults again;
	// Load is given the same two names as the save. With "Missing" there is no such file, and load
	// returns false.
	ASSERT_TRUE(again.load(u"Plug Cache", "PlugCache"));
	ASSERT_NE(again.getText("Cache", "Entry"), nullptr);
	EXPECT_EQ(std::u16string(again.getText("Cache", "Entry")), u"Value");
	EXPECT_FALSE(again.load(u"Missing", "PlugCache"));

	// Every pool interface made by class id is the global pool.
	FUnknown* global = factory->createByCID(IDefaultPool::iid);
	// An object with several interfaces can have several FUnknown addresses, so both sides are
	// compared by the one reached through IDefaultPool3.
	EXPECT_EQ(global, static_cast<FUnknown*>(static_cast<IDefaultPool3*>(&FGlobalDefaultPool::instance())));
}

#include <sys/wait.h>
#include <unistd.h>

TEST_F(GlobalDefaultPoolTest, ASaveTheReaderCouldNotTakeBackKeepsTheStoredSettings)
{
	// An entry name longer than the XML reader takes back would make every group unreadable.
	const std::string longName(2048, 'n');
	for(bool perGroup : {false, true})
	{
		SCOPED_TRACE(perGroup ? "per group" : "single file");
		// Without this the per-group run would start from the single file that the first run left.
		fs::remove_all(settings);
		fs::create_directories(settings);
		{
			FGlobalDefaultPool pool;
			start(pool, perGroup);
			pool.setInt("Application", "Width", 800);
			pool.setInt("Window", "Height", 600);
			ASSERT_TRUE(pool.save(false));
		}
		{
			FGlobalDefaultPool pool;
			start(pool, perGroup);
			pool.setInt("Application", "Width", 900);
			pool.setInt("Application", longName.c_str(), 1);
			pool.setInt("Window", "Height", 700);
			// The single file holds both groups, so the long name holds back the whole save: 900
			// and 700 are lost, 800 and 600 stay. With group files it holds back Application
			// alone, and Window goes on to 700.
			pool.save(false);
		}
		FGlobalDefaultPool again;
		start(again, perGroup);
		EXPECT_EQ(again.getDefaults("Application")->getIntValue("Width"), 800);
		// A group file of its own is written as usual; the single file keeps every earlier value.
		EXPECT_EQ(again.getDefaults("Window")->getIntValue("Height"), perGroup ? 700 : 600);
	}
}

TEST_F(GlobalDefaultPoolTest, CutFilesLeftoversAndTheTrash)
{
	// Gives a process id that surely belonged to a process and no longer does. The waitpid
	// matters: until it is collected, an ended child still counts as existing.
	pid_t ended = fork();
	if(ended == 0)
		_exit(0);
	ASSERT_GT(ended, 0);
	waitpid(ended, nullptr, 0);
	{
		FGlobalDefaultPool pool;
		start(pool, true);
		pool.setInt("Application", "Width", 800);
		ASSERT_TRUE(pool.save(false));
	}
	// Temporaries of writes that were killed go with the next write of their file; those of a
	// running process stay.
	fs::path application = settings / "Defaults" / "E498749F3C42246D50B15C81C101D988.xml";
	fs::path stale = application.string() + ".tmp" + std::to_string(ended);
	// The parent process is still running, and its id differs from this one's, whose temporary
	// name the save uses itself.
	fs::path running = application.string() + ".tmp" + std::to_string(::getppid());
	std::ofstream(stale) << "<?xml";
	std::ofstream(running) << "<?xml";
	{
		FGlobalDefaultPool pool;
		start(pool, true);
		EXPECT_EQ(pool.getDefaults("Application")->getIntValue("Width"), 800);
		EXPECT_FALSE(fs::exists(stale));
		// Loading has already removed the stale file, so it is made again to see that a save
		// clears it too.
		std::ofstream(stale) << "<?xml";
		pool.setInt("Application", "Width", 900);
		ASSERT_TRUE(pool.save(false));
	}
	EXPECT_FALSE(fs::exists(stale));
	EXPECT_TRUE(fs::exists(running));

	// A group file cut inside its root element reads as no group at all.
	std::ifstream in(application, std::ios::binary);
	std::string whole((std::istreambuf_iterator<char>(in)), {});
	in.close();
	// The cut relies on the root element being called Defaults: if the closing tag were not found,
	// find would give npos and the file would be written back whole.
	std::ofstream(application, std::ios::binary) << whole.substr(0, whole.find("</Defaults>"));
	{
		FGlobalDefaultPool pool;
		start(pool, true);
		EXPECT_FALSE(pool.getDefaults("Application")->contains("Width"));
	}

	// In single-file mode the trashed file keeps its type.
	FGlobalDefaultPool single;
	start(single, false);
	single.setInt("Application", "Width", 1);
	ASSERT_TRUE(single.save(false));
	ASSERT_TRUE(single.moveToTrash());
	EXPECT_TRUE(fs::exists(settings / "Defaults (Trashed).xml"));
	EXPECT_FALSE(fs::exists(settings / "Defaults.xml"));
}

TEST_F(GlobalDefaultPoolTest, ADefaultsFileThatIsNoFileOrCannotBeReadIsKeptAsideWithAMessage)
{
	struct Case
	{
		const char* what;
		bool pipe;
		const char* text;
	} cases[] = {{"a pipe", true, nullptr}, {"a damaged file", false, "<Defaults><Group"}};
	for(const Case& c : cases)
	{
		const fs::path file = settings / "Defaults.xml", aside = settings / "Defaults_unreadable.xml";
		// The first case leaves its pipe under this name; the second has to put its own file
		// there.
		fs::remove(aside);
		// Opening a pipe for reading waits until a writer comes, so a load that simply opened it
		// would hang. The damaged file tests the other way to fail, text that breaks off inside a
		// tag.
		if(c.pipe)
			ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
		else
			std::ofstream(file) << c.text;
		::testing::internal::CaptureStderr();
		// A reader that waits on the pipe is let go by a writer that comes and goes, so that
		// the test ends either way.
		auto loading = std::async(std::launch::async, [] {
			FGlobalDefaultPool pool;
			pool.setPerGroupFiles(false);
			return pool.load();
		});
		const bool ended = loading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
		// O_NONBLOCK keeps this open from waiting in its turn. Without the short visit of a
		// writer, the get below would block for as long as the load does.
		if(!ended)
			::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
		EXPECT_FALSE(loading.get()) << c.what;
		// Fetched after get, when the load is over, so the message is complete.
		const std::string message = ::testing::internal::GetCapturedStderr();
		EXPECT_TRUE(ended) << c.what << ": the load waited on the file";
		EXPECT_NE(message.find("The defaults could not be read; the file is kept as \"Defaults_unreadable.xml\"."),
		          std::string::npos)
		    << c.what << ": " << message;
		// Asks about the entry itself without following links, so even a link to nowhere would
		// count as still there.
		EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << c.what;
		// The file is moved, not copied: what lies aside is still a pipe in the first case and
		// none in the second.
		EXPECT_EQ(fs::is_fifo(aside), c.pipe) << c.what;
	}
}
