/*
 * Drives the path selector view and the path controllers with a headless chooser that gives
 * scripted answers. The fixture makes a temporary folder holding one real file, so that existing
 * and missing paths can both be tried. A test queues an answer, triggers the browse value and then
 * compares the shown text, the resulting path and the record of the chooser. Text put into a
 * view's value takes effect through deferred messages, which the test has to deliver before it
 * looks; the controllers react at once.
 */
#include "gui/tests/WindowTestSupport.h"

#include "base/CmArray.h"
#include "base/values/StringValue.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UPathSelectorView.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/tests/ValueTestSupport.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"
#include "gui/views/ULabel.h"
#include "platform/headless/HeadlessDialogs.h"
#include "ui/platform/IFactory.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace Quillmark::WindowTesting {

namespace PathSelectorTesting {

using UI::Platform::Headless::HeadlessDialogs;
using UI::Platform::Headless::PathBrowserAnswer;
using UI::Platform::Headless::PathBrowserRecord;

// Widens byte by byte, which is right for ASCII alone. That is enough for the temporary paths used
// here.
std::u16string text16(const std::string& text)
{
	return std::u16string(text.begin(), text.end());
}

std::string text8(Binding::Value& value)
{
	String text;
	value.toString(text);
	return text.text8();
}

// The answer's ok flag keeps its default, which accepts; a test that cancels has to clear it
// itself.
PathBrowserAnswer chosen(const std::string& path)
{
	PathBrowserAnswer answer;
	answer.paths.push_back(text16(path));
	return answer;
}

// Returns the first direct child of the wanted type, or null. Children of children are not
// searched.
template <class T>
T* childOf(UView& parent)
{
	for(int32 index = 0; index < parent.getChildCount(); index++)
		if(auto* found = castTo<T>(parent.getChild(index)))
			return found;
	return nullptr;
}

// Owns the temporary folder and the window that the selectors of a test share. The window is
// opened on demand, so tests that only use controllers or loose views never have one.
class PathSelectorTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		PathBrowser::registerDialog(*application);
		// mkdtemp writes the final name over the X characters, so this has to be a writable array
		// and not a pointer to a literal. On failure it returns null, the folder stays empty and
		// the assertion below stops the test.
		char pattern[] = "/tmp/sw-pathselector-XXXXXX";
		folder = mkdtemp(pattern) ? pattern : "";
		ASSERT_FALSE(folder.empty());
		// The temporary stream is closed at the end of this statement, so the file exists before
		// the test body starts. No test creates missing.txt.
		std::ofstream(folder + "/present.txt") << "x";
	}
	void TearDown() override
	{
		// There may be no window: some tests never open one, and one closes it from inside the
		// chooser. The window has to go before the base fixture is torn down.
		if(host)
			host->closeAndRelease();
		host.reset();
		std::string command = "rm -rf '" + folder + "'";
		EXPECT_EQ(std::system(command.c_str()), 0);
		WindowCoreTest::TearDown();
	}
	static HeadlessDialogs& dialogs()
	{
		auto* service = UI::Platform::getFactory()->getPlatformService(UI::Platform::Alert::IDialog::iid);
		return *static_cast<HeadlessDialogs*>(static_cast<UI::Platform::Alert::IDialog*>(service));
	}
	// A selector in an open headless window; the window holds the only reference.
	UPathSelectorView* addSelector(int32 style, Binding::StringValue* value = nullptr, const char16* label = nullptr)
	{
		// Later calls within a test add to the same window, so earlier selectors stay alive beside
		// the new one.
		if(!host)
		{
			host = makeWindow(Rect(100, 100, 500, 300));
			host->open();
		}
		auto* selector = new UPathSelectorView(Rect(0, 0, 300, 40), style, nullptr, label,
		                                       UPathSelectorView::getBrowseText(), value);
		// The reference from new passes to the window. The returned pointer is good until the
		// window closes, and callers must not release it.
		host->addView(selector);
		return selector;
	}
	static void press(UPathSelectorView& selector)
	{
		UControl* button = selector.getBrowseButton();
		// A fatal assertion leaves this helper but not the test that called it, so callers check
		// the effect of the press themselves.
		ASSERT_NE(button, nullptr);
		IPtr<Binding::Value> value(button->getValue());
		// The chooser runs inside this call, so the answer has been applied when it returns.
		// Setting the value back to 0 afterwards readies the button for another press.
		value->performEdit(1);
		value->setValue(0);
	}
	std::string path(const char* name) const { return folder + "/" + name; }

	std::string folder;
	IPtr<CountedWindow> host;
};

} // namespace PathSelectorTesting

using namespace PathSelectorTesting;

TEST_F(PathSelectorTest, LaysOutLabelFieldAndButton)
{
	UScheme* scheme = UScheme::getDefault();
	// The expected positions are computed from the scheme's own metrics, so the test holds for
	// other measures too, as long as two buttons are wider than the narrow case's 50.
	const int32 margin = scheme->getMetric(0), buttonHeight = scheme->getMetric(1),
	            buttonWidth = scheme->getMetric(2), fieldHeight = scheme->getMetric(3);
	struct Case
	{
		const char* name;
		int32 width;
		int32 style;
		const char16* label;
	};
	const Case cases[] = {
	    {"no label", 300, 0, nullptr},
	    {"label beside", 300, 0, u"Folder"},
	    {"label above", 300, UPathSelectorView::kLabelTop, u"Folder"},
	    {"narrower than two buttons", 50, 0, nullptr},
	};
	for(const Case& c : cases)
	{
		IPtr<UPathSelectorView> selector =
		    owned(new UPathSelectorView(Rect(0, 0, c.width, 40), c.style, nullptr, c.label, u"Browse...", nullptr));
		auto* field = childOf<UTextEdit>(*selector);
		UControl* button = selector->getBrowseButton();
		auto* label = childOf<ULabel>(*selector);
		ASSERT_TRUE(field && button) << c.name;
		// Field and selector share one value object, so text typed into the field needs no copying
		// to reach the selector.
		EXPECT_EQ(field->getValue(), selector->getValue()) << c.name;
		// The label is the first child if there is one, which moves the field from index 0 to 1.
		EXPECT_EQ(selector->getChildIndex(field), c.label ? 1 : 0) << c.name;
		const Rect& f = field->getFrameRect();
		const Rect& b = button->getFrameRect();
		// The row is never laid out narrower than two buttons. With a button width of 80, say, the
		// 50 wide selector ends at 160 and leaves the field 80 less the margin.
		EXPECT_EQ(b.right, std::max(c.width, 2 * buttonWidth)) << c.name;
		EXPECT_EQ(f.right, b.left - margin) << c.name;
		EXPECT_EQ(f.getHeight(), fieldHeight) << c.name;
		// The field is centred on the button's height: heights of 24 and 20 would put it 2 below
		// the button's top.
		EXPECT_EQ(f.top, b.top + (buttonHeight - fieldHeight) / 2) << c.name;
		// When the selector is resized, the button moves with the right edge at a fixed width and
		// the field, held at both sides, takes up the difference.
		EXPECT_EQ(button->getAttachFlags(), uint32(UView::kAttachRight)) << c.name;
		EXPECT_EQ(field->getAttachFlags(), uint32(UView::kAttachLeft | UView::kAttachRight)) << c.name;
		if(!c.label)
		{
			EXPECT_EQ(label, nullptr) << c.name;
			EXPECT_EQ(f.left, 0) << c.name;
			EXPECT_EQ(b.top, 0) << c.name;
			continue;
		}
		ASSERT_NE(label, nullptr) << c.name;
		const Rect& l = label->getFrameRect();
		EXPECT_EQ(l.left, 0) << c.name;
		if(c.style & UPathSelectorView::kLabelTop)
		{
			EXPECT_EQ(f.left, 0) << c.name;
			// A label above keeps half a margin to the row below it, while a label beside keeps a
			// whole one to the field.
			EXPECT_EQ(b.top, l.bottom + margin / 2) << c.name;
		}
		else
		{
			EXPECT_EQ(f.left, l.right + margin) << c.name;
			EXPECT_EQ(b.top, 0) << c.name;
		}
	}
}

TEST_F(PathSelectorTest, TheKindBitsChooseTheChooser)
{
	struct Case
	{
		const char* name;
		int32 style;
		int32 kind;
		bool folderMode;
	};
	// A file chooser needs kFilesOnly without kDirsOnly; kPathMustExist then picks kind 0 over the
	// saving kind 2. Every other mix here, including no bits and both bits, ends in folder mode
	// with kind 3.
	const Case cases[] = {
	    {"an existing file", UPathSelectorView::kFilesOnly | UPathSelectorView::kPathMustExist, 0, false},
	    {"a file to save", UPathSelectorView::kFilesOnly, 2, false},
	    {"folders only", UPathSelectorView::kDirsOnly, 3, true},
	    {"no kind", 0, 3, true},
	    {"files and folders", UPathSelectorView::kFilesOnly | UPathSelectorView::kDirsOnly, 3, true},
	    {"packages may open", UPathSelectorView::kAllowOpenPackages, 3, true},
	};
	for(const Case& c : cases)
	{
		UPathSelectorView* selector = addSelector(c.style);
		EXPECT_EQ(selector->isFolderMode(), c.folderMode) << c.name;
		selector->addFileType(FFileType(u"Text", 0, u"txt"));
		const std::string target = c.folderMode ? folder : path("present.txt");
		dialogs().answerPathBrowser(chosen(target));
		// The records pile up over the cases, so the check is for one more than before, not for a
		// fixed number.
		const size_t before = dialogs().getPathBrowsers().size();
		press(*selector);
		ASSERT_EQ(dialogs().getPathBrowsers().size(), before + 1) << c.name;
		const PathBrowserRecord& record = dialogs().getPathBrowsers().back();
		EXPECT_EQ(record.kind, c.kind) << c.name;
		// The file type is handed to the chooser in folder mode as well.
		EXPECT_EQ(record.fileTypeCount, 1) << c.name;
		EXPECT_EQ(record.options[0], (c.style & UPathSelectorView::kAllowOpenPackages) ? 1 : 0) << c.name;
		EXPECT_EQ(record.options[1], 1) << c.name;
		EXPECT_EQ(text8(*selector->getValue()), target) << c.name;
		EXPECT_EQ(selector->getPath()->getText8(), target) << c.name;
		EXPECT_TRUE(selector->hasPath()) << c.name;
	}
}

TEST_F(PathSelectorTest, TypedPathsAndCancelledChoosers)
{
	UPathSelectorView* strict = addSelector(UPathSelectorView::kFilesOnly | UPathSelectorView::kPathMustExist);
	Testing::RecordingDependent heard;
	strict->addDependent(&heard);
	// This changes the value alone; the selector takes over the path when the deferred message is
	// delivered.
	strict->getValue()->fromString(text16(path("present.txt")).c_str());
	Testing::deliverDeferred();
	EXPECT_EQ(strict->getPath()->getText8(), path("present.txt"));
	EXPECT_GE(heard.count(1), 1);

	// A missing file is refused without a word: the field shows the previous path again.
	strict->getValue()->fromString(text16(path("missing.txt")).c_str());
	// Putting the old text back is itself a change and may queue another message, so a second
	// round is delivered before the result is read.
	Testing::deliverDeferred();
	Testing::deliverDeferred();
	EXPECT_EQ(text8(*strict->getValue()), path("present.txt"));
	EXPECT_EQ(strict->getPath()->getText8(), path("present.txt"));

	// Without the flag any text becomes the path; the chooser starts there.
	UPathSelectorView* free = addSelector(UPathSelectorView::kDirsOnly);
	free->getValue()->fromString(text16(path("new")).c_str());
	Testing::deliverDeferred();
	EXPECT_EQ(free->getPath()->getText8(), path("new"));

	PathBrowserAnswer cancel;
	cancel.ok = false;
	dialogs().answerPathBrowser(cancel);
	press(*free);
	ASSERT_FALSE(dialogs().getPathBrowsers().empty());
	// Searching backwards from position 0 tests for a prefix, so the start path may have something
	// after the typed folder.
	EXPECT_EQ(dialogs().getPathBrowsers().back().startPath.rfind(path("new"), 0), 0u);
	EXPECT_EQ(text8(*free->getValue()), path("new"));
	EXPECT_EQ(free->getPath()->getText8(), path("new"));
	// The selector lives in the window until TearDown, longer than this local object, so it must
	// be taken off the list first.
	strict->removeDependent(&heard);
}

TEST_F(PathSelectorTest, EnablingReachesFieldAndButton)
{
	IPtr<Binding::StringValue> bound = owned(new Binding::StringValue(text16(folder).c_str()));
	UPathSelectorView* selector = addSelector(0, bound.get());
	EXPECT_EQ(selector->getValue(), bound.get());
	// The path is read from the given value during construction, with no message delivered in
	// between.
	EXPECT_EQ(selector->getPath()->getText8(), folder);
	EXPECT_TRUE(selector->getPath()->isFolder());
	selector->setEnabled(false);
	EXPECT_FALSE(selector->isEnabled());
	// Disabling the selector reaches the button's value at once, without a deferred delivery.
	EXPECT_FALSE(selector->getBrowseButton()->getValue()->isEnabled());
	// The value's own state reaches the button with its next change.
	bound->setEnabled(true);
	// The text is the one the value already holds; the call is here for the change that carries
	// the enabled state over to the button.
	bound->fromString(text16(folder).c_str());
	Testing::deliverDeferred();
	EXPECT_TRUE(selector->getBrowseButton()->getValue()->isEnabled());

	// A copy shares path and value but not the original's button.
	IPtr<UPathSelectorView> copy = owned(static_cast<UPathSelectorView*>(selector->clone()));
	EXPECT_EQ(copy->getValue(), bound.get());
	EXPECT_EQ(copy->getBrowseButton(), nullptr);
	EXPECT_EQ(copy->getChildCount(), 0);
}

TEST_F(PathSelectorTest, TheWindowMayCloseWhileTheChooserRuns)
{
	UPathSelectorView* selector = addSelector(UPathSelectorView::kDirsOnly);
	// The selector is destroyed together with its window during the press, so both values are held
	// here and the selector pointer is not used after it.
	IPtr<Binding::Value> buttonValue(selector->getBrowseButton()->getValue());
	IPtr<Binding::StringValue> value(selector->getValue());
	// Runs in the middle of the press, at the moment the chooser would be on screen. Resetting the
	// host also tells TearDown that there is nothing left to close.
	dialogs().answerPathBrowser([this](const PathBrowserRecord&) {
		host->closeAndRelease();
		host.reset();
		return chosen(folder);
	});
	buttonValue->performEdit(1);
	EXPECT_EQ(host, nullptr);
	// The view lived through the chooser, took the answer and then went with its window.
	EXPECT_EQ(text8(*value), folder);
	// The view has withdrawn as listener, so the change on the next line reaches no destroyed
	// object.
	EXPECT_EQ(buttonValue->getListener(), nullptr);
	buttonValue->setValue(0);
}

TEST_F(PathSelectorTest, PathControllerAndPathList)
{
	IPtr<UPathController> single = owned(new UPathController(false));
	single->setMustExist(true);
	Binding::Value* pathString = single->getValue("pathString");
	ASSERT_NE(pathString, nullptr);
	// The controller takes or refuses the text within this call. The missing file below is already
	// replaced by the previous path when fromString returns.
	pathString->fromString(text16(path("present.txt")).c_str());
	EXPECT_EQ(single->getPath()->getText8(), path("present.txt"));
	pathString->fromString(text16(path("missing.txt")).c_str());
	EXPECT_EQ(text8(*pathString), path("present.txt"));
	dialogs().answerPathBrowser(chosen(path("present.txt")));
	single->getValue("browse")->performEdit(1);
	ASSERT_FALSE(dialogs().getPathBrowsers().empty());
	EXPECT_EQ(dialogs().getPathBrowsers().back().kind, 0);

	IPtr<UPathListController> folders = owned(new UPathListController);
	// Without a list there is nothing to add to, so the call reports false.
	EXPECT_FALSE(folders->addPath());
	IPtr<CmArray> list = owned(new CmArray);
	// The list owns its entries and frees them, which is why the path can be added straight from
	// new.
	list->setOwnership(CmContainer::kOwned);
	list->add(new FPath(text16(folder).c_str(), FPath::kFolder));
	folders->setList(list.get());
	auto* shown = castTo<Binding::StringListValue>(folders->getValue("pathList"));
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->getCount(), 1);

	// A folder already listed is refused; a new one is added and shown.
	dialogs().answerPathBrowser(chosen(folder));
	EXPECT_FALSE(folders->addPath());
	EXPECT_EQ(dialogs().getPathBrowsers().back().kind, 3);
	EXPECT_EQ(list->count(), 1);
	dialogs().answerPathBrowser(chosen(path("other")));
	// The folder "other" does not exist on disk and is accepted all the same; what counts here is
	// that it is not listed yet.
	folders->getValue("addPath")->performEdit(1);
	EXPECT_EQ(list->count(), 2);
	ASSERT_EQ(shown->getCount(), 2);
	EXPECT_EQ(String(shown->getStringAt(1)).text8(), path("other"));

	// The value of the shown list is the selected row, and removing acts on that row. Taking out
	// row 0 leaves "other" as the single entry, in the caller's own list as well as in the shown
	// one.
	shown->setValue(0);
	folders->getValue("removePath")->performEdit(1);
	EXPECT_EQ(list->count(), 1);
	ASSERT_EQ(shown->getCount(), 1);
	EXPECT_EQ(String(shown->getStringAt(0)).text8(), path("other"));
}

} // namespace Quillmark::WindowTesting
