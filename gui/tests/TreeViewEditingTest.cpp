#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/lists/tree/CellView.h"
#include "gui/lists/tree/TextEditSession.h"
#include "gui/lists/tree/TreeViewTextEditSession.h"
#include "gui/lists/tree/View.h"
#include "gui/tests/TreeViewTestSupport.h"
#include "gui/view/UScrollView.h"

namespace Quillmark::HeadlessTesting::TreeViewEditingTesting {

using namespace TreeView;
using namespace TreeViewTesting;

constexpr uint8 kReturnKey = 4;
constexpr uint8 kEscapeKey = 6;

class EditListener : public TextEditSessionListenerAdapter
{
public:
	void onTextChanged(ITextEditAccessor*, const std::u16string& text) override { texts.push_back(text); }
	bool onKey(ITextEditAccessor* session, const UKeyCode& key) override
	{
		keys.push_back(key.virtualKey);
		if(onKeyDo)
			onKeyDo(session, key);
		return key.virtualKey == kReturnKey || key.virtualKey == kEscapeKey;
	}
	std::vector<std::u16string> texts;
	std::vector<uint8> keys;
	std::function<void(ITextEditAccessor*, const UKeyCode&)> onKeyDo;
};


// A window of 300 × 200 with the tree view in a scroll view; the tree takes the focus.
class TreeViewEditingTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		context = Core::ReferencePtr<ColumnTreeContext>::adopt(new ColumnTreeContext);
		ASSERT_TRUE(context->setCells(makeRows({{0, u"First"}, {0, u"Second"}, {0, u"Third"}})));
		focusHandler = Core::ReferencePtr<FocusHandlerAdapter>::adopt(new FocusHandlerAdapter);
		context->setFocusHandler(focusHandler.get());
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
		tree = View::create(Rect(0, 0, 280, 0), context.get());
		host->addView(new UScrollView(Rect(0, 0, 300, 200), tree, UScrollView::kVScroll, 0));
		host->open();
		platform = platformOf(*host);
		controller->flush();
	}
	void TearDown() override
	{
		tree = nullptr;
		if(host)
			host->closeAndRelease();
		host.reset();
		context.reset();
		focusHandler.reset();
		HeadlessTest::TearDown();
	}

	// A request over the text column of the row that records what it commits.
	TextEditSession request(uint32 row, const std::u16string& text, Rect rect = Rect(20, 0, 200, 20))
	{
		initial = text;
		TextEditSession edit;
		edit.row = row;
		edit.rect = rect;
		edit.text = initial.c_str();
		edit.textLength = int64(initial.size());
		edit.commit = [this](const std::u16string& committed) { commits.push_back(committed); };
		return edit;
	}
	UI::Platform::ITextEditField* field() const { return tree->getSession() ? tree->getSession()->getField() : nullptr; }
	std::u16string fieldText() const
	{
		uint32 length = 0;
		if(!field() || field()->getText(nullptr, &length) != ResultOk)
			return u"<none>";
		std::u16string text(length, u'\0');
		field()->getText(text.data(), &length);
		return text;
	}
	void type(const std::u16string& text)
	{
		for(char16 unit : text)
			controller->postKeyStroke(UKeyCode(unit, 0, 0).getRaw());
		controller->processAll();
	}
	void press(uint8 virtualKey)
	{
		controller->postKeyStroke(UKeyCode(0, virtualKey, 0).getRaw());
		controller->processAll();
	}
	void click(double x, double y)
	{
		controller->postClick(platform, x, y);
		controller->processAll();
	}
	UView* focusView() const { return UDesktop::getInstance() ? UDesktop::getInstance()->getDesktopFocusView() : nullptr; }
	// After an end: no session, no field over the row, the focus back on the tree.
	void expectEnded(uint32 row, const char* how)
	{
		EXPECT_EQ(tree->getSession(), nullptr) << how;
		EXPECT_EQ(tree->getRowView(row)->getChildCount(), 0) << how << ": the field is gone";
		EXPECT_EQ(focusView(), tree) << how << ": the focus is back on the tree";
	}

	Core::ReferencePtr<ColumnTreeContext> context;
	Core::ReferencePtr<FocusHandlerAdapter> focusHandler;
	IPtr<UWindow> host;
	View* tree = nullptr;
	HeadlessWindow* platform = nullptr;
	std::u16string initial;
	std::vector<std::u16string> commits;
};

TEST_F(TreeViewEditingTest, TheRequestRectangleIsClippedToTheRow)
{
	// Wholly outside the row (and on a missing row) nothing starts.
	EXPECT_FALSE(context->beginTextEdit(request(1, u"x", Rect(0, 30, 100, 50))));
	EXPECT_FALSE(context->beginTextEdit(request(1, u"x", Rect(300, 0, 400, 20))));
	EXPECT_FALSE(context->beginTextEdit(request(7, u"x")));
	EXPECT_EQ(tree->getSession(), nullptr);
	EXPECT_EQ(tree->getRowView(1)->getChildCount(), 0);

	// A wider one is cut to the row's client rectangle.
	ASSERT_TRUE(context->beginTextEdit(request(1, u"Second", Rect(-10, -5, 900, 40))));
	ASSERT_NE(tree->getSession(), nullptr);
	EXPECT_EQ(tree->getSession()->getRect(), Rect(0, 0, 280, 20));
	UView* fieldView = tree->getSession()->getFieldView();
	ASSERT_NE(fieldView, nullptr);
	EXPECT_EQ(fieldView->getParent(), tree->getRowView(1));
	EXPECT_EQ(fieldView->getFrameRect(), Rect(0, 0, 280, 20));
	// The whole initial text is selected in the focused field.
	EXPECT_EQ(fieldText(), u"Second");
	int32 start = -1;
	int32 length = -1;
	ASSERT_EQ(field()->getSelection(&start, &length), ResultOk);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(length, 6);
	context->endTextEdit();
	EXPECT_EQ(commits, std::vector<std::u16string>{u"Second"});
	expectEnded(1, "endTextEdit");
	// Ending again does nothing.
	context->endTextEdit();
	EXPECT_EQ(commits.size(), 1u);

	// An empty text opens an empty field.
	ASSERT_TRUE(context->beginTextEdit(request(0, u"")));
	EXPECT_EQ(fieldText(), u"");
	context->endTextEdit();
	EXPECT_EQ(commits.back(), u"");
}

TEST_F(TreeViewEditingTest, WithoutAListenerReturnEscapeAndClicksCommit)
{
	struct Case
	{
		const char* name;
		int32 how; // 0 Return, 1 Escape, 2 a click on another row, 3 focus loss by activation
		std::u16string committed;
	};
	const std::vector<Case> cases{
	    {"Return commits the typed text", 0, u"Secondxy"},
	    {"Escape commits the initial text", 1, u"Second"},
	    {"a click on another row commits before the click", 2, u"Secondxy"},
	    {"the window losing the focus commits", 3, u"Secondxy"},
	};
	ClickLog clicks;
	context->addClickListener(&clicks);
	for(const Case& c : cases)
	{
		commits.clear();
		clicks.events.clear();
		ASSERT_TRUE(context->beginTextEdit(request(1, u"Second"))) << c.name;
		ASSERT_NE(field(), nullptr) << c.name;
		// The caret goes to the end first, so that the typing appends.
		tree->getSession()->setText(initial.c_str(), int64(initial.size()), false);
		type(u"xy");
		EXPECT_EQ(fieldText(), u"Secondxy") << c.name;
		EXPECT_TRUE(commits.empty()) << c.name;
		if(c.how == 0)
			press(kReturnKey);
		else if(c.how == 1)
			press(kEscapeKey);
		else if(c.how == 2)
		{
			// The commit comes first: when the click reaches the context the session is over.
			clicks.events.clear();
			click(100, 50);
			EXPECT_EQ(clicks.texts(), std::vector<std::string>{"102 2 0 5 1 off"}) << c.name;
		}
		else
		{
			controller->postActivation(platform, false);
			controller->processAll();
		}
		EXPECT_EQ(commits, std::vector<std::u16string>{c.committed}) << c.name;
		EXPECT_EQ(tree->getSession(), nullptr) << c.name;
		EXPECT_EQ(tree->getRowView(1)->getChildCount(), 0) << c.name;
		if(c.how != 3)
			EXPECT_EQ(focusView(), tree) << c.name;
		else
		{
			controller->postActivation(platform, true);
			controller->processAll();
		}
	}
}

TEST_F(TreeViewEditingTest, AListenerHearsKeysAndTexts)
{
	auto listener = Core::ReferencePtr<EditListener>::adopt(new EditListener);
	TextEditSession edit = request(0, u"First");
	edit.listener = listener.get();
	ASSERT_TRUE(context->beginTextEdit(edit));
	tree->getSession()->setText(initial.c_str(), int64(initial.size()), false);
	type(u"!");
	EXPECT_EQ(listener->texts, std::vector<std::u16string>{u"First!"});
	// Return and Escape reach the listener only; the session goes on.
	press(kReturnKey);
	press(kEscapeKey);
	EXPECT_EQ(listener->keys, (std::vector<uint8>{0, kReturnKey, kEscapeKey}));
	EXPECT_NE(tree->getSession(), nullptr);
	EXPECT_TRUE(commits.empty());
	// The listener puts a text of its own and asks the view to end from inside its key call.
	listener->onKeyDo = [this](ITextEditAccessor* session, const UKeyCode& key) {
		if(key.virtualKey != kReturnKey)
			return;
		session->setText(u"Cmd+K", 5, true);
		context->endTextEdit();
		// The field is gone now: nothing happens.
		session->setText(u"late", 4, true);
	};
	press(kReturnKey);
	EXPECT_EQ(commits, std::vector<std::u16string>{u"Cmd+K"});
	expectEnded(0, "listener ended it");

	// With a listener the session also ends when the field loses the focus.
	TextEditSession second = request(2, u"Third");
	second.listener = listener.get();
	ASSERT_TRUE(context->beginTextEdit(second));
	UDesktop::getInstance()->chaseFocusFromView(tree);
	EXPECT_EQ(commits.back(), u"Third");
	expectEnded(2, "focus loss");
}

TEST_F(TreeViewEditingTest, ASecondSessionCommitsTheFirst)
{
	ASSERT_TRUE(context->beginTextEdit(request(0, u"First")));
	// Held, so that the second field cannot be given the first one's address.
	IPtr<UView> firstField(tree->getSession()->getFieldView());
	ASSERT_TRUE(context->beginTextEdit(request(2, u"Third")));
	EXPECT_EQ(commits, std::vector<std::u16string>{u"First"});
	EXPECT_EQ(tree->getRowView(0)->getChildCount(), 0);
	ASSERT_NE(tree->getSession(), nullptr);
	EXPECT_EQ(tree->getSession()->getRow(), 2u);
	EXPECT_NE(tree->getSession()->getFieldView(), firstField.get());
	// The first session's field may still call: it finds nothing.
	press(kReturnKey);
	EXPECT_EQ(commits, (std::vector<std::u16string>{u"First", u"Third"}));
	expectEnded(2, "Return in the second");

	// A commit that opens the next session keeps that one, and the focus with it.
	TextEditSession chained = request(0, u"First");
	chained.commit = [this](const std::u16string& text) {
		commits.push_back(text);
		ASSERT_TRUE(context->beginTextEdit(request(1, u"Second")));
	};
	ASSERT_TRUE(context->beginTextEdit(chained));
	context->endTextEdit();
	ASSERT_NE(tree->getSession(), nullptr);
	EXPECT_EQ(tree->getSession()->getRow(), 1u);
	EXPECT_NE(field(), nullptr);
	EXPECT_EQ(focusView(), tree->getSession()->getFieldView());
	press(kReturnKey);
	EXPECT_EQ(commits.back(), u"Second");
	expectEnded(1, "the chained session");
}

TEST_F(TreeViewEditingTest, EmptyCallablesAndAViewThatGoes)
{
	// No commit function: the session ends all the same.
	TextEditSession edit = request(0, u"First");
	edit.commit = nullptr;
	ASSERT_TRUE(context->beginTextEdit(edit));
	press(kReturnKey);
	expectEnded(0, "no commit");

	// The row view resized ends the session.
	ASSERT_TRUE(context->beginTextEdit(request(1, u"Second")));
	tree->getRowView(1)->setRect(Rect(0, 20, 200, 40), true);
	EXPECT_EQ(commits, std::vector<std::u16string>{u"Second"});
	EXPECT_EQ(tree->getSession(), nullptr);

	// The view leaving its parent ends a running session, and so does its destruction.
	commits.clear();
	ASSERT_TRUE(context->beginTextEdit(request(0, u"First")));
	UView* parent = tree->getParent();
	IPtr<View> keep(tree);
	ASSERT_TRUE(parent->removeView(tree));
	tree->release();
	EXPECT_EQ(commits, std::vector<std::u16string>{u"First"});
	EXPECT_EQ(tree->getSession(), nullptr);
	ASSERT_TRUE(context->beginTextEdit(request(2, u"Third")));
	tree = nullptr;
	keep.reset();
	EXPECT_EQ(commits, (std::vector<std::u16string>{u"First", u"Third"}));
	EXPECT_EQ(context->getTreeViewAccessor(), nullptr);
}

} // namespace Quillmark::HeadlessTesting::TreeViewEditingTesting
