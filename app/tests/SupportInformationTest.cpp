// The support information on the headless platform: the three sections of the text, and the
// dialog whose Cancel button is "Copy" (every end but OK copies exactly the text that was built)
// while OK leaves the clipboard alone.
#include "app/SupportInformation.h"

#include "base/IString.h"
#include "base/ToUtf8String.h"
#include "files/SystemFolders.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/menus/UKeyCode.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/WQDState.h"
#include "library/tests/support/ContainerFixtures.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <filesystem>

namespace Quillmark::WQD::supportinformation_test {

constexpr UKeyCode kReturn(0, 4, 0);
constexpr UKeyCode kEscape(0, 6, 0);

std::string clipboardText()
{
	IDataSource* source = Clipboard::getDataSource();
	IString* text = source ? source->getString() : nullptr;
	return text && text->getText16() ? toUtf8String(String(text->getText16())) : std::string("(none)");
}

void putOnClipboard(const char16* text)
{
	IDataPackage* package = Clipboard::newDataPackage();
	package->setString(String(text));
	Clipboard::putDataPackage(package);
}

class SupportInformationTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		char pattern[] = "/tmp/sw-support-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		root = pattern;
		::setenv("SHELFWRIGHT_ROOT", root.c_str(), 1);
		SystemFolders::resetCaches();
	}
	void TearDown() override
	{
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		::unsetenv("SHELFWRIGHT_ROOT");
		SystemFolders::resetCaches();
		std::filesystem::remove_all(root);
		HeadlessTest::TearDown();
	}

	// Shows the dialog; the step runs inside it with the dialog.
	void show(std::function<void(UTextEditorDialog&)> step)
	{
		controller->postJob([this, step] {
			auto* dialog = castTo<UTextEditorDialog>(desktop->getModalStack().empty() ? nullptr : desktop->getModalStack().back());
			ASSERT_NE(dialog, nullptr);
			step(*dialog);
		});
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->requestClose();
		});
		showSupportInformation(model);
		controller->processAll();
	}

	WQDState model;
	std::string root;
};

TEST_F(SupportInformationTest, TheTextHoldsTheThreeSectionsInOrder)
{
	const std::string text = buildSupportText(model);
	const std::vector<std::string> headers = {"\n===== Installed Rodarid =====\n", "\n===== Missing Rodarid =====\n",
	                                          "\n===== Log Files =====\n"};
	// An empty model still gives all three, in order; the first opens the text.
	size_t at = 0;
	for(const std::string& header : headers)
	{
		size_t found = text.find(header, at);
		ASSERT_NE(found, std::string::npos) << header << text;
		if(&header == &headers.front())
			EXPECT_EQ(found, 0u);
		at = found + header.size();
	}
	// The missing content is the JSON report.
	EXPECT_NE(text.find("\"missing kpxsounds\""), std::string::npos) << text;
}

TEST_F(SupportInformationTest, CopyPutsExactlyTheBuiltTextOnTheClipboardAndOkLeavesIt)
{
	const std::string built = buildSupportText(model);
	struct Case
	{
		const char* name;
		std::function<void(UTextEditorDialog&)> end;
		bool copies;
	};
	const std::vector<Case> cases = {
	    {"Copy (the Cancel button)",
	     [](UTextEditorDialog& dialog) {
		     UControl* copy = nullptr;
		     std::function<void(UView*)> find = [&](UView* view) {
			     for(int32 index = 0; index < view->getChildCount() && !copy; index++)
			     {
				     UView* child = view->getChild(index);
				     if(toUtf8String(child->getName()) == "Copy")
					     copy = castTo<UControl>(child);
				     find(child);
			     }
		     };
		     find(&dialog);
		     ASSERT_NE(copy, nullptr);
		     // Edits made in the dialog are not what is copied.
		     dialog.setText(u"edited");
		     copy->getValue()->performEdit(copy->getValue()->getMax());
	     },
	     true},
	    {"Escape", [](UTextEditorDialog& dialog) { dialog.onKeyDown(kEscape); }, true},
	    {"OK", [](UTextEditorDialog& dialog) { dialog.onKeyDown(kReturn); }, false},
	};
	for(const Case& c : cases)
	{
		putOnClipboard(u"before");
		std::string title;
		show([&](UTextEditorDialog& dialog) {
			title = toUtf8String(dialog.getTitle());
			c.end(dialog);
		});
		EXPECT_EQ(title, "System Information") << c.name;
		EXPECT_EQ(clipboardText(), c.copies ? built : std::string("before")) << c.name;
		EXPECT_TRUE(desktop->getModalStack().empty()) << c.name;
	}
}

// A log names files by their bytes: one whose name is no UTF-8 shows in the dialog and is copied
// with U+FFFD for its odd bytes, and the rest of the text with it.
TEST_F(SupportInformationTest, ALogNamingAFileInNoEncodingShowsAndCopiesTheWholeText)
{
	const std::string log = root + "/var/log/" + HelperProtocol::kLabel + ".log";
	std::filesystem::create_directories(root + "/var/log");
	ASSERT_TRUE(LibraryFixtures::writeBytes(log, "moved '/content/Caf\xe9 part 0.kpxsound'\n"));
	std::string shown;
	show([&](UTextEditorDialog& dialog) {
		shown = toUtf8String(String(dialog.getText()));
		dialog.onKeyDown(kEscape);
	});
	EXPECT_NE(shown.find("\n===== Installed Rodarid =====\n"), std::string::npos) << shown;
	EXPECT_NE(shown.find("moved '/content/Caf\xEF\xBF\xBD part 0.kpxsound'"), std::string::npos) << shown;
	EXPECT_EQ(clipboardText(), shown);
}

} // namespace Quillmark::WQD::supportinformation_test
