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

#include <memory>

namespace Quillmark {

using namespace MenuTrees;
using namespace MenuTreeTesting;

class MenuTreePopupTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	void TearDown() override
	{
		if(popup && popup->isWindowLive())
			popup->closeAndRelease();
		popup = nullptr;
		UIWizard::deleteInstance();
		TreeViewerBaseTest::TearDown();
	}
	UPopupWindow* open(UMenu* menu, ISelectCallback* callback, const char8* templateName = nullptr)
	{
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
	void setFilter(const char16* text)
	{
		castTo<Binding::StringValue>(treeController()->findValue(UMenuTreeController::kFilter))->setStringAndCommit(text);
	}
	// A program skin with both templates, each a tree without search field.
	static void useProgramSkin()
	{
		ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
		    "<skin><templates>"
		    "<template name='MenuTreeSelector' size='0,0,180,200'><view name='tree' size='0,0,180,200' attach='all'/></template>"
		    "<template name='MenuTreeSelectorDropDown' size='0,0,200,200'><view name='tree' size='0,0,200,200' attach='all'/></template>"
		    "</templates></skin>"));
	}
	UPopupWindow* popup = nullptr;
};

TEST_F(MenuTreePopupTest, TheBuiltInPopupFiltersAndChoosesOnReturnAndEnter)
{
	SoundMenu menu;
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

		castTo<Binding::StringValue>(tree->findValue(UMenuTreeController::kFilter))->setStringAndCommit(u"Wobble");
		EXPECT_EQ(shown(*tree->getMenuInformer()), "Bass, Synth, Wobble");
		field->UView::onKeyDown(UKeyCode(0, key, 0));
		EXPECT_EQ(callback->heard, std::vector<std::string>{"Wobble 4"});
		EXPECT_TRUE(closing()) << "a choice closes the popup";
		popup->closeAndRelease();
		popup = nullptr;
	}
}

TEST_F(MenuTreePopupTest, APopupLosingActivationCloses)
{
	SoundMenu menu;
	auto callback = Core::ReferencePtr<RecordingCallback>::adopt(new RecordingCallback);
	ASSERT_TRUE(open(menu.root, callback));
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
	EXPECT_EQ(UPopupMenuTreeController::getWizard(), UIWizard::getInstance());
	SoundMenu menu;
	EXPECT_FALSE(open(menu.root, nullptr)) << "the program's skin has no \"MenuTreeSelector\"";
	ASSERT_TRUE(open(menu.root, nullptr, UPopupMenuTreeController::kDropDownTemplateName));
	EXPECT_EQ(treeController()->getFilterView(), nullptr);
}

// The modal form answers the choice once its window has closed, and null when it closed without one.
TEST_F(MenuTreePopupTest, AModalPopupAnswersTheChoiceOrNull)
{
	SoundMenu menu;
	for(bool choose : {true, false})
	{
		SCOPED_TRACE(choose);
		controller->postJob([&] {
			ASSERT_TRUE(popup && treeController());
			if(!choose)
			{
				popup->onActivate(false);
				return;
			}
			setFilter(u"Wobble");
			treeController()->getMenuInformer()->chooseSelected();
		});
		UMenuItem* chosen = UPopupMenuTreeController::popupMenuTree({100, 100}, menu.root, nullptr, nullptr, true,
		                                                            true, popup, 0, false, nullptr);
		EXPECT_EQ(chosen, choose ? menu.find(u"Wobble") : nullptr);
		EXPECT_EQ(popup, nullptr) << "the closed window goes with the call";
	}
}

// The list form writes the index of the menu shown last before a modal call returns, not when its
// controller goes; a non-modal call writes nothing, even when its popup closes long after.
TEST_F(MenuTreePopupTest, OnlyTheModalListFormWritesTheShownMenu)
{
	useProgramSkin();
	SoundMenu first;
	SoundMenu second;
	const std::vector<UMenu*> menus{first.root, second.root};
	auto showSecondAndClose = [this] {
		treeController()->findValue(UMenuTreeController::kDropDown)->performEdit(1);
		popup->onActivate(false);
		controller->processAll();
	};

	int32 result = -1;
	IPtr<UPopupMenuTreeController> kept;
	controller->postJob([&] {
		ASSERT_TRUE(popup && treeController());
		kept = treeController();
		showSecondAndClose();
	});
	EXPECT_EQ(UPopupMenuTreeController::popupMenuListTree({100, 100}, menus, 0, &result, nullptr, nullptr, true,
	                                                      true, popup, 0, false, nullptr),
	          nullptr);
	EXPECT_EQ(result, 1) << "written while the controller still lives";
	kept = nullptr;

	// The caller's result is gone before its popup closes.
	auto late = std::make_unique<int32>(-1);
	UPopupMenuTreeController::popupMenuListTree({100, 100}, menus, 0, late.get(), nullptr, nullptr, true, false,
	                                            popup, 0, false, nullptr);
	late.reset();
	ASSERT_TRUE(popup && treeController());
	showSecondAndClose();
	EXPECT_TRUE(closing());
}

TEST_F(MenuTreePopupTest, AProgramSkinWithTheTreeTemplateIsUsedInsteadOfTheBuiltInOne)
{
	useProgramSkin();
	EXPECT_EQ(UPopupMenuTreeController::getWizard(), UIWizard::getInstance());
	SoundMenu menu;
	ASSERT_TRUE(open(menu.root, nullptr));
	EXPECT_TRUE(dynamic_cast<GTreeView*>(treeController()->getTreeView()));
	EXPECT_EQ(treeController()->getFilterView(), nullptr) << "the program's template has no search field";
}

} // namespace Quillmark
