// The HTML overview of the key assignments: the document byte for byte, the cancelled save
// dialog, a failing write that keeps the file there was, and the written file handed on to be
// opened.

#include "CommandTestSupport.h"

#include "components/GHTMLBrowser.h"
#include "core/ComponentContext.h"
#include "core/System.h"
#include "files/FNPath.h"
#include "gui/preferences/PathBrowser.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace Quillmark {

using namespace CommandTesting;

namespace KeyCommandExportTesting {

// Answers every save dialog with its path, or cancels while that is empty.
struct ScriptedSave : PathBrowser::IDialog
{
	PathBrowser::PathSet run(const PathBrowser::Request& request) override
	{
		// The request is recorded before the path is looked at, so a cancelled dialog counts as
		// well. The cancel test needs this: it expects one request although nothing was chosen.
		requests.push_back(request);
		if(path.empty())
			return {};
		return {owned(new FNPath(path))};
	}
	std::string path;
	std::vector<PathBrowser::Request> requests;
};

// Stands in for whatever would open the URL: it keeps the text and reports the URL as handled, so
// a test can count what the export handed on.
struct OpenedFiles : IURLHandler
{
	bool handleURL(const char16* url) override
	{
		urls.push_back(String(url).text8());
		return true;
	}
	std::vector<std::string> urls;
};

class ExportFixture : public CommandFixture
{
protected:
	void SetUp() override
	{
		CommandFixture::SetUp();
		// mkdtemp replaces the X characters in place, so the pattern has to be a writable array
		// and not a pointer to a literal.
		char pattern[] = "/tmp/sw-keyexport-XXXXXX";
		folder = mkdtemp(pattern);
		Core::createAppContext();
		// The record only borrows the dialog, which is a member of the fixture. TearDown therefore
		// creates another context while that member still exists.
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&dialog));
		PathBrowser::getFactory(true);
		GHTMLBrowser::getShared(0)->setURLHandler(&opened);
		UKeyCode::initKeyNames();
		// The name has to be read before initAppFolders gets "Keys", because TearDown passes it
		// back to restore the application's own name.
		savedName = System::getAppName().name;
		System::initAppFolders("Keys");

		const UKeyCode one = ctrl(u'1');
		const UKeyCode f5(0, 21, 0);
		manager.addCommand("Track 10", "Alpha", u"Alpha", &one, nullptr);
		// A second key for Alpha makes it the command with the most keys, and that number decides
		// how many "Key Command" headings the table has: two.
		manager.assignKey("Track 10", "Alpha", ctrl(u'2'));
		manager.addCommand("Track 10", "Beta", u"Beta");
		// Name and title differ here, so the expected "Copy &amp; Paste" shows both that the title
		// is written and that it is escaped.
		manager.addCommand("Track 10", "Copy", u"Copy & Paste", &f5, nullptr);
		const UKeyCode zoom = ctrl(u'z');
		manager.addCommand("Track 9", "Zoom", u"Zoom <in>", &zoom, nullptr);
		const UKeyCode dump = ctrl(u'd');
		// Dump has a key, so its row can only be missing because of its category, unlike Beta,
		// which is missing for want of a key.
		manager.addCommand("Debug", "Dump", u"Dump", &dump, nullptr);
		const UKeyCode mark = ctrl(u'm');
		manager.addCommand("bars", "Mark", u"Mark", &mark, nullptr);
		const UKeyCode find = ctrl(u'f');
		manager.addCommand("Cue", "Find", u"Find", &find, nullptr);
	}
	void TearDown() override
	{
		// The shared browser outlives the test while the handler is a member of the fixture, so
		// the pointer is taken back first.
		GHTMLBrowser::getShared(0)->setURLHandler(nullptr);
		System::initAppFolders(savedName);
		Core::createAppContext();
		PathBrowser::getFactory(true);
		std::system(("rm -rf '" + folder + "'").c_str());
		CommandFixture::TearDown();
	}
	// Reads in binary mode so that the byte order mark and the \r\n line ends reach the comparison
	// unchanged. A file that cannot be opened gives an empty string.
	static std::string contents(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::stringstream out;
		out << in.rdbuf();
		return out.str();
	}
	static std::string display(const UKeyCode& key) { return String(key.makeDisplayString(true)).text8(); }

	std::string folder;
	std::string savedName;
	ScriptedSave dialog;
	OpenedFiles opened;
};

} // namespace KeyCommandExportTesting

using KeyCommandExportTesting::ExportFixture;

TEST_F(ExportFixture, WritesTheTableAndOpensTheFile)
{
	dialog.path = folder + "/keys.html";
	manager.exportHtml();

	const std::string title = System::getAppName().name + " Key Command Assignments";
	ASSERT_EQ(dialog.requests.size(), 1u);
	EXPECT_EQ(dialog.requests[0].kind, PathBrowser::Request::kSaveFile);
	EXPECT_EQ(dialog.requests[0].title, "Choose Location");
	ASSERT_EQ(dialog.requests[0].fileTypes.size(), 1u);
	EXPECT_EQ(String(dialog.requests[0].fileName.c_str()).text8(), title);

	// The closing tag follows the text on the same line: cell("td", "Cue") gives
	// "\t\t\t<td>\r\nCue\t\t\t</td>\r\n".
	auto cell = [](const char* tag, const std::string& text) {
		return std::string("\t\t\t<") + tag + ">\r\n" + text + "\t\t\t</" + tag + ">\r\n";
	};
	// Writes one cell for each key and no filler: Alpha gets four cells, Find only three under the
	// same four headings.
	auto row = [&cell](const std::string& category, const std::string& command, const std::vector<std::string>& keys) {
		std::string out = "\t\t<tr>\r\n" + cell("td", category) + cell("td", command);
		for(const std::string& key : keys)
			out += cell("td", key);
		return out + "\t\t</tr>\r\n";
	};
	// Cue, Track 9 before Track 10 (numbers by value), bars after them (capitals first), Debug
	// left out; Beta has no key and no row; two key columns, rows not padded.
	const std::string expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
	                             "<title>\r\n" +
	                             title +
	                             "</title>\r\n"
	                             "<table>\r\n"
	                             "\t<thead>\r\n"
	                             "\t\t<tr>\r\n" +
	                             std::string("\t\t\t<th>\r\nCategory\t\t\t</th>\r\n") +
	                             "\t\t\t<th>\r\nCommand\t\t\t</th>\r\n"
	                             "\t\t\t<th>\r\nKey Command\t\t\t</th>\r\n"
	                             "\t\t\t<th>\r\nKey Command\t\t\t</th>\r\n"
	                             "\t\t</tr>\r\n"
	                             "\t</thead>\r\n"
	                             "\t<tbody>\r\n" +
	                             row("Cue", "Find", {display(ctrl(u'f'))}) +
	                             row("Track 9", "Zoom &lt;in&gt;", {display(ctrl(u'z'))}) +
	                             row("Track 10", "Alpha", {display(ctrl(u'1')), display(ctrl(u'2'))}) +
	                             row("Track 10", "Copy &amp; Paste", {display(UKeyCode(0, 21, 0))}) +
	                             row("bars", "Mark", {display(ctrl(u'm'))}) +
	                             "\t</tbody>\r\n"
	                             "</table>\r\n";
	EXPECT_EQ(contents(dialog.path), expected);
	ASSERT_EQ(opened.urls.size(), 1u);
	EXPECT_NE(opened.urls[0].find("keys.html"), std::string::npos);
}

TEST_F(ExportFixture, CancelWritesNothingAndAFailingWriteKeepsTheFile)
{
	// The path is still empty at this point, so ScriptedSave answers as a cancelled dialog.
	manager.exportHtml();
	EXPECT_EQ(dialog.requests.size(), 1u);
	EXPECT_TRUE(opened.urls.empty());

	dialog.path = folder + "/keys.html";
	{
		// The unnamed stream is closed at the end of the statement, so the seven bytes are on disk
		// before the size limit is lowered.
		std::ofstream(dialog.path, std::ios::binary) << "earlier";
	}
	rlimit saved{};
	getrlimit(RLIMIT_FSIZE, &saved);
	// Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
	// it lets the write fail with an error instead, so this must come before the limit is set.
	auto previousHandler = signal(SIGXFSZ, SIG_IGN);
	rlimit tiny = saved;
	// Sixteen bytes do not even hold the byte order mark and the XML declaration, so the export
	// cannot complete. Only the soft limit changes, which is why it can be raised again
	// afterwards.
	tiny.rlim_cur = 16;
	setrlimit(RLIMIT_FSIZE, &tiny);
	manager.exportHtml();
	// The limit holds for the whole process, so it is lifted before the checks, whose own output
	// might go to a file.
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, previousHandler);
	EXPECT_EQ(contents(dialog.path), "earlier");
	EXPECT_TRUE(opened.urls.empty());
	// Only the file itself: no temporary copy is left behind.
	std::vector<std::string> names;
	if(DIR* listing = opendir(folder.c_str()))
	{
		while(dirent* entry = readdir(listing))
			if(entry->d_name[0] != '.')
				names.push_back(entry->d_name);
		closedir(listing);
	}
	EXPECT_EQ(names, std::vector<std::string>{"keys.html"});
}

} // namespace Quillmark
