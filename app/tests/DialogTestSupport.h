#pragma once
// What the tests of the program's dialogs share: a scratch root for the path roots and $HOME,
// the program's dialog templates loaded into a wizard of the test, and the texts of a dialog's
// list views. Whatever dialog a test leaves open is closed before the roots go back.

#include "base/ToUtf8String.h"
#include "base/UpdateHandler.h"
#include "files/SystemFolders.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollView.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Quillmark::DialogTesting {

inline std::string utf8(const String& text)
{
	return toUtf8String(text);
}

// The texts of the text lines in a list view (a scroll view around a column).
inline std::vector<std::string> listLines(UView* list)
{
	std::vector<std::string> lines;
	auto* scroll = castTo<UScrollView>(list);
	UView* column = scroll ? scroll->getClientView() : nullptr;
	for(int32 index = 0; column && index < column->getChildCount(); index++)
		if(auto* line = castTo<UTextDisplay>(column->getChild(index)))
		{
			String text;
			line->getText(text);
			lines.push_back(utf8(text));
		}
	return lines;
}

class DialogTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UpdateHandler::instance(true);
		char pattern[] = "/tmp/sw-dialog-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		root = pattern;
		const char* home = std::getenv("HOME");
		savedHome = home ? home : "";
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		::setenv("HOME", (root + "/home").c_str(), 1);
		SystemFolders::resetCaches();
		std::filesystem::create_directories(root + "/home");
		ASSERT_TRUE(wizard.loadSkin(SHELFWRIGHT_SKIN_DIR "/Dialogs.xml"));
	}
	void TearDown() override
	{
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		::setenv("HOME", savedHome.c_str(), 1);
		::unsetenv("SHELFWRIGHT_ROOT");
		SystemFolders::resetCaches();
		if(!root.empty())
			std::filesystem::remove_all(root);
		HeadlessTest::TearDown();
	}

	UIWizard wizard;
	std::string root;
	std::string savedHome;
};

} // namespace Quillmark::DialogTesting
