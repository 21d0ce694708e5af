// The menu tree popup: its built-in skin or the program's, the search field choosing on Return
// and Enter, closing when it loses activation, and the list form's result.

#include "MenuTreeTestSupport.h"

#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeView.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark {

using namespace MenuTrees;
using namespace MenuTreeTesting;

class MenuTreePopupTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	void TearDown() override
	{
		// The popup is a plain pointer, so a test that closes it must also set it to null, or this
		// would touch a closed window. The wizard is shared by the whole program and one test
		// loads a skin into it; deleting it lets the next test start with the built-in one.
		if(popup && popup->isWindowLive())
			popup->closeAndRelease();
		popup = nullptr;
		UIWizard::deleteInstance();
		TreeViewerBaseTest::TearDown();
	}
	UPopupWindow* open(UMenu* menu, ISelectCallback* callback, const char8* templateName = nullptr)
	{
		// popupMenuTree fills the popup member through its reference parameter. It stays null when
		// nothing opens, which is what the tests of refused popups check.
		UPopupMenuTreeController::popupMenuTree({100, 100}, menu, nullptr, callback, true, false, popup, 0, false,
		                                        templateName);
		controller->processAll();
		return popup;
	}
	UPopupMenuTreeController* treeController() const
	{
		return popup ? dynamic_cast<UPopupMenuTreeController*>(popup->getController()) : nullptr;
	}
	// Closed, or its deferred close is posted.
	bool closing() const
	{
		return !popup->isWindowLive() || FMessenger::instance()->hasMessages(popup->asUnknown(), "closeWindow");
	}
	UPopupWindow* popup = nullptr;
};

TEST_F(MenuTreePopupTest, TheBuiltInPopupFiltersAndChoosesOnReturnAndEnter)
{
	SoundMenu menu;
	// Each key gets a popup and a callback of its own, so the heard list holds the choice of that
	// pass alone.
	for(uint8 key : {UKeyCode::kReturn, UKeyCode::kEnter})
	{
		SCOPED_TRACE(int(key));
		auto callback = Core::ReferencePtr<RecordingCallback>::adopt(new RecordingCallback);
		ASSERT_TRUE(open(menu.root, callback));
		UPopupMenuTreeController* tree = treeController();
		ASSERT_TRUE(tree);
		EXPECT_TRUE(popup->hasWindowFlag(0x128000 | 0x400000));
		EXPECT_TRUE(dynamic_cast<GTreeView*>(tree->getTreeView()));
		UView* field = tree->getFilterView();
		ASSERT_TRUE(dynamic_cast<UTextEdit*>(field)) << "the skin's \"filter\" field is the search field";
		EXPECT_EQ(popup->getFocusView(), field);
		EXPECT_GE(popup->getFrameRect().top, 100);

		// Commits the text through the controller's filter value rather than by typing into the
		// field. Of the three entries left, Bass and Synth are branches, so Wobble is the one leaf
		// that can be chosen.
		castTo<Binding::StringValue>(tree->findValue(UMenuTreeController::kFilter))->setStringAndCommit(u"Wobble");
		EXPECT_EQ(shown(*tree->getMenuInformer()), "Bass, Synth, Wobble");
		// The qualified call runs UView's own handler and passes over any override in the text
		// edit.
		field->UView::onKeyDown(UKeyCode(0, key, 0));
		EXPECT_EQ(callback->heard, std::vector<std::string>{"Wobble 4"});
		EXPECT_TRUE(closing()) << "a choice closes the popup";
		// Closed and cleared here so that the next pass opens afresh and TearDown finds nothing to
		// close.
		popup->closeAndRelease();
		popup = nullptr;
	}
}

TEST_F(MenuTreePopupTest, APopupLosingActivationCloses)
{
	SoundMenu menu;
	auto callback = Core::ReferencePtr<RecordingCallback>::adopt(new RecordingCallback);
	ASSERT_TRUE(open(menu.root, callback));
	// Losing activation closes without a choice, so the callback must stay silent.
	popup->onActivate(false);
	controller->processAll();
	EXPECT_TRUE(closing());
	EXPECT_TRUE(callback->heard.empty());
}

TEST_F(MenuTreePopupTest, NothingOpensWithoutAMenuOrATemplate)
{
	auto empty = owned(new UMenu);
	EXPECT_FALSE(open(nullptr, nullptr));
	EXPECT_FALSE(open(empty, nullptr)) << "an empty menu without callback or template";

	// A program skin with only the drop-down template is used for both names.
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
	    "<skin><templates><template name='MenuTreeSelectorDropDown' size='0,0,200,200'>"
	    "<view name='tree' size='0,0,200,200' attach='all'/></template></templates></skin>"));
	// Once the program has loaded a skin, the controller uses that wizard in place of its own.
	EXPECT_EQ(UPopupMenuTreeController::getWizard(), UIWizard::getInstance());
	SoundMenu menu;
	EXPECT_FALSE(open(menu.root, nullptr)) << "the program's skin has no \"MenuTreeSelector\"";
	ASSERT_TRUE(open(menu.root, nullptr, UPopupMenuTreeController::kDropDownTemplateName));
	// The template holds only a view named "tree", so the popup works without a search field.
	EXPECT_EQ(treeController()->getFilterView(), nullptr);
}

} // namespace Quillmark
