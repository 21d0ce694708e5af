// The preset hook handler with preset list values and views in an open window: hooks and
// entries counted through each way an entry ends (the view removed, destroyed without a
// removal, the value destroyed first), two entries on one view or one value, values that are no
// preset list, notices that end nothing, and the handler's own end with entries left.

#include "ControlWindowTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/PresetHookHandler.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quillmark::AppUI {
namespace {

class PresetHookHandlerTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		box = openInWindow(new UView(Rect(0, 0, 200, 100), nullptr), 200, 100);
	}
	// A child of the open window's view; the box holds it.
	UView* addView()
	{
		auto* view = new UView(Rect(0, 0, 20, 20), nullptr);
		box->addView(view);
		return view;
	}
	// Removed from the box, with the reference the box held.
	IPtr<UView> removeView(UView* view)
	{
		box->removeView(view);
		return owned(view);
	}

	UView* box = nullptr;
	std::unique_ptr<PresetHookHandler> handler = std::make_unique<PresetHookHandler>();
};

TEST_F(PresetHookHandlerTest, RemovingTheViewTakesItsHookOffTheValue)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	UView* first = addView();
	UView* second = addView();
	handler->hook(first, list);
	handler->hook(second, list);
	ASSERT_EQ(handler->getEntries().size(), 2u);
	EXPECT_EQ(list->countHooks(), 2);
	EXPECT_EQ(handler->getEntries()[0].viewKey, first->getCore()->id);

	IPtr<UView> gone = removeView(first);
	EXPECT_EQ(list->countHooks(), 1) << "the other control keeps its hook";
	ASSERT_EQ(handler->getEntries().size(), 1u);
	EXPECT_EQ(handler->getEntries()[0].view, second);
	box->addView(gone.get());
	gone->addRef();
	removeView(gone.get());
	EXPECT_EQ(handler->getEntries().size(), 1u) << "a second removal finds nothing";

	removeView(second);
	EXPECT_EQ(list->countHooks(), 0);
	EXPECT_TRUE(handler->getEntries().empty());
}

TEST_F(PresetHookHandlerTest, AViewHookedTwiceEndsOnEachRemovalAndAllAtItsDestruction)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	UView* view = addView();
	handler->hook(view, list);
	handler->hook(view, list);
	EXPECT_EQ(list->countHooks(), 2);
	IPtr<UView> held = removeView(view);
	EXPECT_EQ(list->countHooks(), 1) << "the first entry only";
	EXPECT_EQ(handler->getEntries().size(), 1u);
	held.reset();
	EXPECT_EQ(list->countHooks(), 0) << "destroyed without a further removal";
	EXPECT_TRUE(handler->getEntries().empty());
}

TEST_F(PresetHookHandlerTest, AViewDestroyedWithoutARemovalEndsItsEntry)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	auto* loose = new UView(Rect(0, 0, 10, 10), nullptr);
	handler->hook(loose, list);
	EXPECT_EQ(list->countHooks(), 1);
	loose->release();
	EXPECT_EQ(list->countHooks(), 0);
	EXPECT_TRUE(handler->getEntries().empty());
}

TEST_F(PresetHookHandlerTest, AValueDestroyedFirstEndsEveryEntryOfItAndKeepsItsHooks)
{
	auto* list = new UPresetListValue;
	UView* first = addView();
	UView* second = addView();
	handler->hook(first, list);
	handler->hook(second, list);
	list->release();
	EXPECT_TRUE(handler->getEntries().empty()) << "neither entry keeps the dead value";
	// The views' later removal reaches no entry (ASan would see the freed value).
	removeView(first);
	removeView(second);
}

// An interface that is no framework object.
class PlainUnknown : public FUnknown
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
};

TEST_F(PresetHookHandlerTest, OnlyTheDestructionOfAHookedValueEndsAnEntry)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	IPtr<UPresetListValue> unhooked = owned(new UPresetListValue);
	PlainUnknown plain;
	UView* view = addView();
	handler->hook(view, list);
	struct Notice
	{
		const char* what;
		FUnknown* sender;
		int32 message;
	} notices[] = {{"no sender", nullptr, FObject::kDestroyed},
	               {"no framework object", &plain, FObject::kDestroyed},
	               {"a value without an entry", unhooked->asUnknown(), FObject::kDestroyed},
	               {"a change of the hooked value", list->asUnknown(), FObject::kChanged}};
	for(const Notice& notice : notices)
	{
		handler->update(notice.sender, notice.message);
		EXPECT_EQ(handler->getEntries().size(), 1u) << notice.what;
		EXPECT_EQ(list->countHooks(), 1) << notice.what;
	}
	removeView(view);
	EXPECT_EQ(list->countHooks(), 0);
}

TEST_F(PresetHookHandlerTest, NoHookWithoutAViewOrAPresetList)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	IPtr<Binding::Value> number = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 3)));
	UView* view = addView();
	handler->hook(nullptr, list);
	handler->hook(view, nullptr);
	handler->hook(view, number);
	EXPECT_TRUE(handler->getEntries().empty());
	EXPECT_EQ(list->countHooks(), 0);
	removeView(view);
}

TEST_F(PresetHookHandlerTest, TheHandlersEndLeavesTheHooksAndStopsWatching)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	UView* view = addView();
	handler->hook(view, list);
	handler.reset();
	EXPECT_EQ(list->countHooks(), 1) << "the hook stays with the value, which releases it";
	removeView(view);
	list.reset();
}

TEST_F(PresetHookHandlerTest, TheProcessHandlerHooksAControlsValue)
{
	IPtr<UPresetListValue> list = owned(new UPresetListValue);
	auto* control = new UControl(Rect(0, 0, 20, 20), nullptr, list, 0);
	box->addView(control);
	hookPresetController(control);
	EXPECT_EQ(list->countHooks(), 1);
	removeView(control);
	EXPECT_EQ(list->countHooks(), 0);
}

} // namespace
} // namespace Quillmark::AppUI
