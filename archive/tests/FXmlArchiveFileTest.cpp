/*
 * Saves, loads, renames, backs up and restores XML documents in a real folder, then checks the
 * listing and the raw bytes of what is there. The fixture moves HOME to a new temporary folder
 * before the application folders are worked out, so each test begins without documents and the
 * user's own settings stay out of it. Failures are provoked for real: an object that refuses to
 * give its state, a limit on file size, a dialog that answers "Cancel", temporary files named
 * after an ended process. After each the previous document is expected to be whole or the
 * leftovers gone.
 */
#include "archive/FXmlArchive.h"

#include "archive/FAttributes.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "core/System.h"
#include "core/tests/TemporaryBundle.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

class XmlFileTestItem : public CmObject
{
public:
	SW_OBJECT_CLASS(XmlFileTestItem, CmObject)
	SW_CLASS_RECORD

	bool writeAttributes(FAttributes& attributes) override
	{
		// Fails before any attribute is set, as an object that cannot give its state.
		if(failWrite)
			return false;
		// An empty payload leaves no element, so the document then holds the value alone.
		if(!payload.empty())
			attributes.setString8("payload", payload.c_str());
		// Stored through the 64-bit setter and read through the 32-bit getter; both use the same
		// int element.
		return attributes.setInt64("value", value);
	}
	bool readAttributes(FAttributes& attributes) override { return attributes.getInt32("value", value); }

	int32 value = 0;
	bool failWrite = false;
	std::string payload;
};

SW_DEFINE_CLASS(XmlFileTestItem, CmObject)

// Answers every alert with one button, counted from 1 as the alert service counts them.
struct XmlFileAnsweringDialog : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		// One entry for each question, so the length of the list tells how often the user was
		// asked.
		buttons.push_back(configuration.firstButton);
		Alert::Result result;
		result.answer = answer;
		return result;
	}
	int32 answer = 1;
	std::vector<std::u16string> buttons;
};

// Each test in a temporary HOME, whose preferences folder takes the documents.
class XmlArchiveFiles : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X's, so this has to be a writable array and not a
		// pointer to a literal.
		char pattern[] = "/tmp/sw-xmlarchive-XXXXXX";
		root = mkdtemp(pattern);
		const char* home = std::getenv("HOME");
		// An empty optional records that HOME was not set at all, so TearDown can unset it again
		// instead of leaving it empty.
		savedHome = home ? std::optional<std::string>(home) : std::nullopt;
		setenv("HOME", root.c_str(), 1);
		// Must come after setenv, since the folders are derived from HOME at this call.
		System::initAppFolders("XmlArchiveTest");
		folder = System::getAppName().preferencesFolder;
	}
	void TearDown() override
	{
		if(savedHome)
			setenv("HOME", savedHome->c_str(), 1);
		else
			unsetenv("HOME");
		// Derives the folders again under the restored HOME, so later code in this process does
		// not keep paths into the folder removed next.
		System::initAppFolders("XmlArchiveTest");
		std::system(("rm -rf '" + root + "'").c_str());
	}

	// A file that cannot be opened gives an empty string, the same as an empty file; names() tells
	// the two apart.
	static std::string contents(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	static void put(const std::string& path, const std::string& text)
	{
		std::ofstream out(path, std::ios::binary);
		out << text;
	}
	std::vector<std::string> names() const
	{
		std::vector<std::string> found;
		if(DIR* dir = opendir(folder.c_str()))
		{
			// Leaves out "." and "..", along with other names that begin with two dots, but keeps
			// hidden files such as ".Layouts.xml.12.tmp", so a temporary file left by a save shows
			// up in the list.
			while(dirent* entry = readdir(dir))
				if(entry->d_name[0] != '.' || (entry->d_name[1] != 0 && entry->d_name[1] != '.'))
					found.push_back(entry->d_name);
			closedir(dir);
		}
		// readdir promises no order. Sorted by bytes, names with a leading dot come before those
		// with a letter, which the expected lists rely on.
		std::sort(found.begin(), found.end());
		return found;
	}
	std::string file(const char* name) const { return folder + "/" + name; }

	std::string root;
	std::string folder;
	std::optional<std::string> savedHome;
};

} // namespace

TEST_F(XmlArchiveFiles, SaveAndLoad)
{
	XmlFileTestItem item;
	item.value = 42;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	EXPECT_EQ(names(), std::vector<std::string>{"Defaults.xml"});
	// Compared byte for byte: lines end in a carriage return alone and children are indented by
	// three spaces.
	EXPECT_EQ(contents(file("Defaults.xml")), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<Settings>\r"
	                                          "   <int name=\"value\" value=\"42\"/>\r</Settings>\r");
	EXPECT_TRUE(FXmlArchive::fileExists(u"Defaults"));
	XmlFileTestItem back;
	ASSERT_TRUE(FXmlArchive::loadFromFile(u"Defaults", "Settings", &back));
	EXPECT_EQ(back.value, 42);
	// A root element of another name, a missing document and a null target each make the load
	// return false.
	EXPECT_FALSE(FXmlArchive::loadFromFile(u"Defaults", "Other", &back));
	EXPECT_FALSE(FXmlArchive::loadFromFile(u"Missing", "Settings", &back));
	EXPECT_FALSE(FXmlArchive::loadFromFile(u"Defaults", "Settings", nullptr));

	// A leftover "_old" file goes; after the write only the new document remains.
	put(file("Defaults_old.xml"), "leftover");
	item.value = 43;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	EXPECT_EQ(names(), std::vector<std::string>{"Defaults.xml"});
	FAttributes* tree = new FAttributes;
	// Works on the attribute tree directly, with no object between, so an attribute that
	// XmlFileTestItem does not know can be added and saved.
	ASSERT_TRUE(FXmlArchive::readAttributesFromFile(u"Defaults", "Settings", *tree));
	EXPECT_EQ(tree->getInt64Value("value"), 43);
	tree->setInt64("more", 1);
	EXPECT_TRUE(FXmlArchive::saveAttributesToFile(u"Defaults", "Settings", *tree));
	tree->release();
	EXPECT_NE(contents(file("Defaults.xml")).find("<int name=\"more\" value=\"1\"/>"), std::string::npos);

	// The old name comes without its extension and the new one with it; the result is
	// "Renamed.xml", with no second ".xml" added.
	EXPECT_TRUE(FXmlArchive::renameFile(u"Defaults", u"Renamed.xml"));
	EXPECT_EQ(names(), std::vector<std::string>{"Renamed.xml"});
	EXPECT_FALSE(FXmlArchive::deleteFile(u"Defaults"));
	EXPECT_TRUE(FXmlArchive::deleteFile(u"Renamed"));
	EXPECT_TRUE(names().empty());
}

TEST_F(XmlArchiveFiles, AnUnchangedDocumentIsNotWrittenAgain)
{
	// The inode shows whether a file was replaced: a save that writes puts a new file in place of
	// the old one, a skipped save leaves the same inode. 0 means that stat failed.
	auto inodeOf = [](const std::string& path) {
		struct stat info{};
		return ::stat(path.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
	};
	XmlFileTestItem item;
	item.value = 7;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	const ino_t first = inodeOf(file("Defaults.xml"));
	// Rules out a failed stat, as two zeros would pass for an unchanged file below.
	ASSERT_NE(first, ino_t(0));
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	EXPECT_EQ(inodeOf(file("Defaults.xml")), first);

	// Same length, other bytes: "8" in place of "7" is written.
	item.value = 8;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	EXPECT_NE(inodeOf(file("Defaults.xml")), first);
	EXPECT_NE(contents(file("Defaults.xml")).find("value=\"8\""), std::string::npos);

	// A file edited by hand to other bytes is replaced, even when the document did not change.
	put(file("Defaults.xml"), "<?xml version=\"1.0\"?><Settings/>");
	// The item still holds 8, as at the last save, so the decision to skip has to rest on the
	// bytes on disk and not on what was saved before.
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Settings", &item));
	EXPECT_NE(contents(file("Defaults.xml")).find("value=\"8\""), std::string::npos);
	EXPECT_EQ(names(), std::vector<std::string>{"Defaults.xml"});
}

TEST_F(XmlArchiveFiles, FailedWritesKeepThePreviousFile)
{
	XmlFileTestItem item;
	item.value = 1;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item));
	std::string previous = contents(file("Layouts.xml"));

	// The object cannot give its state.
	item.failWrite = true;
	EXPECT_FALSE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item));
	EXPECT_EQ(contents(file("Layouts.xml")), previous);
	EXPECT_EQ(names(), std::vector<std::string>{"Layouts.xml"});

	// The disk refuses the bytes: files may not grow beyond 4 KiB.
	item.failWrite = false;
	// Makes the document far longer than the 4096 bytes allowed below, so the write breaks off
	// after it has begun.
	item.payload.assign(200000, 'p');
	rlimit saved{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
	// Growing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
	// the write fail with an error that the save can report.
	auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
	rlimit small = saved;
	// Lowers the soft limit only; a process may raise that again up to its hard limit, which the
	// restore below needs.
	small.rlim_cur = 4096;
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	// The result is kept and checked after the limit and the handler are back, so test output
	// going to a file does not fall under the limit.
	bool saved2 = FXmlArchive::saveToFile(u"Layouts", "Doc", &item);
	setrlimit(RLIMIT_FSIZE, &saved);
	std::signal(SIGXFSZ, previousHandler);
	EXPECT_FALSE(saved2);
	EXPECT_EQ(contents(file("Layouts.xml")), previous);
	EXPECT_EQ(names(), std::vector<std::string>{"Layouts.xml"});

	// Asked, without anyone choosing "Replace": nothing changes.
	item.payload.clear();
	item.value = 2;
	EXPECT_FALSE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item, true));
	EXPECT_EQ(contents(file("Layouts.xml")), previous);
	// Asked for a file that is not there yet: no question.
	EXPECT_TRUE(FXmlArchive::saveToFile(u"Fresh", "Doc", &item, true));

	// The second button ("Cancel") keeps the file; the first ("Replace") replaces it.
	Core::IAppContext* context = Core::createAppContext();
	XmlFileAnsweringDialog dialog;
	// The record only borrows dialog, a local of this test, so it has to leave the registry before
	// the test returns.
	context->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&dialog));
	Alert::getDialog(true);
	dialog.answer = 2;
	EXPECT_FALSE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item, true));
	EXPECT_EQ(contents(file("Layouts.xml")), previous);
	dialog.answer = 1;
	EXPECT_TRUE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item, true));
	EXPECT_NE(contents(file("Layouts.xml")), previous);
	// Two saves met an existing file with the dialog in place, and each asked once, whichever
	// button was the answer.
	EXPECT_EQ(dialog.buttons, (std::vector<std::u16string>{u"Replace", u"Replace"}));
	context->registry().remove(Alert::IDialog::interfaceName);
	Core::createAppContext();
	Alert::getDialog(true);
}

TEST_F(XmlArchiveFiles, BackupAndRestore)
{
	XmlFileTestItem item;
	item.value = 5;
	EXPECT_FALSE(FXmlArchive::backupFile(u"Keys"));
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Keys", "Doc", &item));
	ASSERT_TRUE(FXmlArchive::backupFile(u"Keys"));
	// The suffix goes behind the full file name, giving "Keys.xml.backup".
	EXPECT_EQ(contents(file("Keys.xml.backup")), contents(file("Keys.xml")));
	item.value = 6;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Keys", "Doc", &item));
	// Brings back the 5 saved before the 6 and uses up the backup, so only the document is left.
	ASSERT_TRUE(FXmlArchive::restoreBackup(u"Keys"));
	EXPECT_EQ(names(), std::vector<std::string>{"Keys.xml"});
	XmlFileTestItem back;
	ASSERT_TRUE(FXmlArchive::loadFromFile(u"Keys", "Doc", &back));
	EXPECT_EQ(back.value, 5);

	// Without the document the restore fails and the backup stays.
	ASSERT_TRUE(FXmlArchive::backupFile(u"Keys"));
	ASSERT_TRUE(FXmlArchive::deleteFile(u"Keys"));
	EXPECT_FALSE(FXmlArchive::restoreBackup(u"Keys"));
	EXPECT_EQ(names(), std::vector<std::string>{"Keys.xml.backup"});
	EXPECT_FALSE(FXmlArchive::restoreBackup(u"Nothing"));
}

TEST_F(XmlArchiveFiles, BundleCopyIsTheFallBack)
{
	const Testing::TemporaryBundle bundle;
	std::string name = "XmlFallBack";
	std::string bundled = bundle.contentsFolder() + "/" + name + ".xml";
	// So far only the bundle holds this document, so a value of 7 can come from nowhere else.
	put(bundled, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<Doc>\r   <int name=\"value\" value=\"7\"/>\r</Doc>\r");
	String wide(name.c_str());
	wide.toWideString();
	XmlFileTestItem back;
	bool fromBundle = FXmlArchive::loadFromFile(wide.text16(), "Doc", &back);
	// Put aside because the second load writes into the same object.
	int32 bundledValue = back.value;
	// Now both places hold the name, and the preferences copy with 8 has to win over the bundle's
	// 7.
	put(file((name + ".xml").c_str()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<Doc>\r   <int name=\"value\" "
	                                    "value=\"8\"/>\r</Doc>\r");
	bool fromPreferences = FXmlArchive::loadFromFile(wide.text16(), "Doc", &back);
	EXPECT_TRUE(fromBundle);
	EXPECT_EQ(bundledValue, 7);
	EXPECT_TRUE(fromPreferences);
	EXPECT_EQ(back.value, 8);
}

TEST_F(XmlArchiveFiles, LeftoversOfKilledSavesGo)
{
	// A process that has ended, and one that still runs.
	pid_t ended = fork();
	// _exit ends the child at once, without running the exit handlers or flushing the buffers it
	// inherited from the test program.
	if(ended == 0)
		_exit(0);
	ASSERT_GT(ended, 0);
	// Until it is waited for, an ended child remains as a zombie and its number still looks like a
	// live process.
	waitpid(ended, nullptr, 0);
	std::string stale = ".Layouts.xml." + std::to_string(ended) + ".tmp";
	// The parent of the test program is still running, so its file must be kept. The "-2" behind
	// the number must not hide which process it belongs to.
	std::string running = ".Layouts.xml." + std::to_string(getppid()) + "-2.tmp";
	// The process has ended, but the file belongs to another document, so work on "Layouts" leaves
	// it alone.
	std::string other = ".Other.xml." + std::to_string(ended) + ".tmp";
	XmlFileTestItem item;
	item.value = 5;
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item));
	for(const std::string& name : {stale, running, other})
		put(file(name.c_str()), "half a document");
	ASSERT_EQ(names().size(), 4u);
	// The item has not changed, so the document itself is not written again; the stale file has to
	// go all the same.
	ASSERT_TRUE(FXmlArchive::saveToFile(u"Layouts", "Doc", &item));
	EXPECT_EQ(names(), (std::vector<std::string>{running, other, "Layouts.xml"}));
	put(file(stale.c_str()), "half a document");
	XmlFileTestItem back;
	// Loading clears away the stale file as well, not just saving.
	ASSERT_TRUE(FXmlArchive::loadFromFile(u"Layouts", "Doc", &back));
	EXPECT_EQ(back.value, 5);
	EXPECT_EQ(names(), (std::vector<std::string>{running, other, "Layouts.xml"}));

	// A document cut inside its root element is not read as a shorter one.
	std::string whole = contents(file("Layouts.xml"));
	// Cuts just before the closing tag, so the value element is still complete. The load must fail
	// even though all the attributes could be read.
	put(file("Layouts.xml"), whole.substr(0, whole.find("</Doc>")));
	EXPECT_FALSE(FXmlArchive::loadFromFile(u"Layouts", "Doc", &back));
}
