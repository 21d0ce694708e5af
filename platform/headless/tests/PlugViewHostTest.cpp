#include "HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "components/FComponentDescription.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/skin/IController.h"
#include "platform/headless/HeadlessPlugViewWrapper.h"
#include "ui/platform/IControlFactory.h"
#include "gui/plugview/UPlugView.h"
#include "gui/plugview/UPlugViewObsolete.h"
#include "gui/plugview/UHostPlugViewObsolete.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UChildWindow.h"

#include <functional>
#include <stdexcept>

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// A plug view from outside code whose answers the test chooses.
class ScriptedPlugView
: public CountedPlatformObject<IPlugView, IPlugViewRenderScaleSupport, IPlugViewPreferences, IFocusSupport>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IPlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IPlugView*>(this), object);
		if(iid == IPlugViewRenderScaleSupport::iid && renderScaleSupport)
			return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
		if(iid == IPlugViewPreferences::iid)
			return answer(static_cast<IPlugViewPreferences*>(this), object);
		if(iid == IFocusSupport::iid && !focusActions.empty())
			return answer(static_cast<IFocusSupport*>(this), object);
		return refuse(object);
	}
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8*) override
	{
		attachedTo = parent;
		if(duringAttach)
			duringAttach(*this);
		return ResultOk;
	}
	tresult detachFromParent() override
	{
		attachedTo = nullptr;
		return ResultOk;
	}
	tresult handleWheel(float distance) override
	{
		wheels.push_back(distance);
		return ResultOk;
	}
	tresult handleKeyDown(char16, int16, int16) override { return ResultOk; }
	tresult handleKeyUp(char16, int16, int16) override { return ResultFalse; }
	tresult querySize(PlugViewRect* rect) override
	{
		*rect = size;
		return ResultOk;
	}
	tresult applySize(PlugViewRect*) override { return ResultOk; }
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame* newFrame) override
	{
		frame = newFrame;
		return ResultOk;
	}
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }
	tresult applyRenderScale(double factor) override
	{
		renderScales.push_back(factor);
		return ResultOk;
	}
	tresult setPreference(const char8* name, const char8* value) override
	{
		preferences.push_back(std::string(name) + "=" + value);
		return ResultOk;
	}
	// Outside code may claim any count: `claimedCount` when asked, `claimedWritten` after
	// writing at most the capacity of the actions it has.
	tresult getFocusActions(uint32* actions, uint32& count) override
	{
		if(!actions)
		{
			count = claimedCount;
			return ResultOk;
		}
		const uint32 written = std::min<uint32>(count, uint32(focusActions.size()));
		std::copy_n(focusActions.begin(), written, actions);
		count = claimedWritten ? claimedWritten : written;
		return ResultOk;
	}
	tresult performFocusAction(uint32 action) override
	{
		performed.push_back(action);
		return ResultOk;
	}

	// Asks the embedding side for a new size, as a plug view does.
	tresult requestSize(int32 width, int32 height)
	{
		PlugViewRect wanted{0, 0, width, height};
		return frame ? frame->requestViewResize(this, &wanted) : ResultFalse;
	}

	PlugViewRect size{0, 0, 200, 100};
	bool renderScaleSupport = true;
	std::vector<uint32> focusActions;
	uint32 claimedCount = 0;
	uint32 claimedWritten = 0;
	std::function<void(ScriptedPlugView&)> duringAttach;
	void* attachedTo = nullptr;
	IPlugFrame* frame = nullptr;
	std::vector<float> wheels;
	std::vector<double> renderScales;
	std::vector<std::string> preferences;
	std::vector<uint32> performed;
};

class RecordingAlerts : public Quillmark::Alert::IDialog
{
public:
	Quillmark::Alert::Result run(const Quillmark::Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

class PlugViewHostTest : public HeadlessTest
{
protected:
	void TearDown() override
	{
		if(toolkitWindow)
			toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
		UController::instance().setUserInterfaceScale(1.0);
		HeadlessTest::TearDown();
	}

	// An open window of 400 x 300 at (50, 60) holding the view at (10, 20).
	HeadlessWindow* openWith(UView* view)
	{
		toolkitWindow = owned(new UWindow(Rect(50, 60, 450, 360), 0, u"plug"));
		const Rect frame = view->getFrameRect();
		view->setRect(Rect(10, 20, 10 + frame.getWidth(), 20 + frame.getHeight()), false);
		toolkitWindow->addView(view);
		toolkitWindow->open();
		controller->flush();
		return platformOf(*toolkitWindow);
	}

	static const StandInContainer* containerOf(UPlugView& host)
	{
		auto* wrapper = static_cast<HeadlessPlugViewWrapper*>(host.getWrapper());
		return wrapper ? &wrapper->getContainer() : nullptr;
	}

	IPtr<ScriptedPlugView> plug = owned(new ScriptedPlugView);
	IPtr<UWindow> toolkitWindow;
};

UPlugView* hostOf(UView* view)
{
	return castTo<UPlugView>(view);
}

TEST_F(PlugViewHostTest, SizesFollowTheContentScaleAndTheInterfaceScale)
{
	struct Case
	{
		double contentScale;
		double interfaceScale;
		int32 width;
		int32 height;
	};
	const Case cases[] = {
	    {2.0, 1.0, 400, 200},
	    {2.0, 2.0, 200, 100},
	    {1.0, 1.0, 200, 100},
	    // A content scale of 0 or not finite is 1.
	    {0.0, 1.0, 200, 100},
	    {std::nan(""), 1.0, 200, 100},
	    {INFINITY, 1.0, 200, 100},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.contentScale);
		UController::instance().setUserInterfaceScale(c.interfaceScale);
		IPtr<UView> view = owned(UPlugView::createForPlatformView(plug, c.contentScale));
		ASSERT_NE(hostOf(view), nullptr);
		EXPECT_EQ(view->getWidth(), c.width);
		EXPECT_EQ(view->getHeight(), c.height);
		FStringIDAttribute* canResize = view->find("CanResize");
		ASSERT_NE(canResize, nullptr);
		EXPECT_EQ(canResize->getInt(), 1);
		EXPECT_EQ(hostOf(view)->getWindowStyle(), 5u);
	}
}

TEST_F(PlugViewHostTest, HostileSizesGiveZeroOrAreRefused)
{
	struct Case
	{
		PlugViewRect size;
		double contentScale;
		bool made;
		int32 width;
		int32 height;
	};
	const Case cases[] = {
	    // Negative extents are 0.
	    {{300, 200, 100, 50}, 1.0, true, 0, 0},
	    // Extents that only 64 bits hold, or that the scale carries beyond int32, are refused.
	    {{INT32_MIN, 0, INT32_MAX, 10}, 1.0, false, 0, 0},
	    {{0, INT32_MIN, 10, INT32_MAX}, 1.0, false, 0, 0},
	    {{0, 0, 2000000000, 10}, 2.0, false, 0, 0},
	    {{-5, -5, INT32_MAX - 5, 5}, 1.0, true, INT32_MAX, 10},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.size.right);
		plug->size = c.size;
		IPtr<UView> view = owned(UPlugView::createForPlatformView(plug, c.contentScale));
		ASSERT_EQ(view != nullptr, c.made);
		if(view)
		{
			EXPECT_EQ(view->getWidth(), c.width);
			EXPECT_EQ(view->getHeight(), c.height);
		}
	}

	plug->size = {0, 0, 200, 100};
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	ASSERT_NE(openWith(host), nullptr);
	PlugViewRect beyond{INT32_MIN, 0, INT32_MAX, 10};
	PlugViewRect inverted{100, 100, 0, 0};
	EXPECT_EQ(host->resizeView(plug, &beyond), ResultFalse);
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 210, 120));
	EXPECT_EQ(host->resizeView(plug, nullptr), ResultInvalidArgument);
	EXPECT_EQ(host->resizeView(nullptr, &inverted), ResultInvalidArgument);
	// An inverted request is an empty size.
	EXPECT_EQ(host->resizeView(plug, &inverted), ResultOk);
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 10, 20));
}

TEST_F(PlugViewHostTest, AResizeRequestedDuringAttachmentIsAppliedWhenAttachmentEnds)
{
	std::vector<Rect> seenWhileAttaching;
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	plug->duringAttach = [&](ScriptedPlugView& view) {
		EXPECT_EQ(view.requestSize(300, 150), ResultOk);
		seenWhileAttaching.push_back(host->getFrameRect());
	};
	ASSERT_NE(openWith(host), nullptr);
	ASSERT_EQ(seenWhileAttaching.size(), 1u);
	EXPECT_EQ(seenWhileAttaching[0], Rect(10, 20, 210, 120));
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 310, 170));
	// The window grows by the same amount.
	EXPECT_EQ(toolkitWindow->getFrameRect().getWidth(), 500);
	EXPECT_EQ(toolkitWindow->getFrameRect().getHeight(), 350);
	const StandInContainer* container = containerOf(*host);
	ASSERT_NE(container, nullptr);
	EXPECT_EQ(container->getFrame(), (Geometry::Rect{{10, 20}, {300, 150}}));

	// A request that changes nothing answers 0 and only puts the frame in step again.
	EXPECT_EQ(plug->requestSize(300, 150), ResultOk);
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 310, 170));
	EXPECT_EQ(toolkitWindow->getFrameRect().getWidth(), 500);
}

TEST_F(PlugViewHostTest, WithSizingOffRequestsAreRefusedAndTheFrameStays)
{
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	host->setPlugHandlesRedraw(false);
	ASSERT_NE(openWith(host), nullptr);
	EXPECT_EQ(plug->requestSize(320, 40), ResultFalse);
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 210, 120));
	EXPECT_EQ(toolkitWindow->getFrameRect().getWidth(), 400);
	const StandInContainer* container = containerOf(*host);
	ASSERT_NE(container, nullptr);
	EXPECT_EQ(container->getFrame(), (Geometry::Rect{{10, 20}, {200, 100}}));

	// A resize handler decides instead: its refusal is passed back, its consent keeps the frame.
	struct Handler : IPlugViewResizeHandler
	{
		tresult resizePlugView(UPlugView*, int64 width, int64 height, const Rect&) override
		{
			asked.push_back({width, height});
			return width > 250 ? ResultFalse : ResultOk;
		}
		std::vector<std::pair<int64, int64>> asked;
	} handler;
	host->setResizeHandler(&handler);
	EXPECT_EQ(plug->requestSize(320, 40), ResultFalse);
	EXPECT_EQ(plug->requestSize(220, 40), ResultOk);
	EXPECT_EQ((handler.asked), (std::vector<std::pair<int64, int64>>{{320, 40}, {220, 40}}));
	EXPECT_EQ(host->getFrameRect(), Rect(10, 20, 210, 120));
	host->setResizeHandler(nullptr);
}

TEST_F(PlugViewHostTest, RenderScaleChangesReachThePlugViewUnlessTheContentScaleIsKept)
{
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	host->setPlugHandlesRedraw(false);
	ASSERT_NE(openWith(host), nullptr);
	plug->renderScales.clear();

	toolkitWindow->setRenderScaleFactor(2.0);
	EXPECT_EQ(host->getRenderScale(), 2.0);
	EXPECT_EQ(host->getContentScale(), 2.0);
	EXPECT_EQ(plug->renderScales, std::vector<double>{2.0});
	EXPECT_EQ(static_cast<HeadlessPlugViewWrapper*>(host->getWrapper())->getScale(), 2.0);
	EXPECT_EQ(host->convertWrapperSize(400, 200).width, 200);

	host->setKeepRodaridScale(true);
	toolkitWindow->setRenderScaleFactor(1.5);
	EXPECT_EQ(host->getRenderScale(), 1.5);
	EXPECT_EQ(host->getContentScale(), 2.0);
	EXPECT_EQ(plug->renderScales, std::vector<double>{2.0});
	// Content scale 2 over render scale 1.5: the wrapper's answer grows by 4/3.
	EXPECT_DOUBLE_EQ(host->convertWrapperSize(300, 150).width, 200.0);

	EXPECT_EQ(host->setRodaridScale(std::nan("")), ResultInvalidArgument);
	EXPECT_EQ(host->setRodaridScale(3.0), ResultOk);
	EXPECT_EQ(host->getContentScale(), 3.0);
	toolkitWindow->removeView(host);
	EXPECT_EQ(host->setRodaridScale(3.0), ResultNotInitialized);
	host->release();
}

TEST_F(PlugViewHostTest, FocusActionCountsFromThePlugViewAreBounded)
{
	struct Case
	{
		std::vector<uint32> actions;
		uint32 claimedCount;
		uint32 claimedWritten;
		std::vector<uint32> expected;
	};
	const Case cases[] = {
	    {{1, 2, 3, 9}, 4, 0, {3, 5, 6}},
	    // A count beyond the cap reads the first 64 entries only.
	    {std::vector<uint32>(100, 1), 1000000, 0, std::vector<uint32>(64, 3)},
	    // Entries claimed but never written are not read.
	    {{2}, 5, 5000, {5}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.claimedCount);
		IPtr<ScriptedPlugView> view = owned(new ScriptedPlugView);
		view->focusActions = c.actions;
		view->claimedCount = c.claimedCount;
		view->claimedWritten = c.claimedWritten;
		IPtr<UView> host = owned(UPlugView::createForPlatformView(view, 1.0));
		const Structures::UInt32List actions = hostOf(host)->getFocusActions();
		EXPECT_EQ(std::vector<uint32>(actions.begin(), actions.end()), c.expected);
		EXPECT_EQ(hostOf(host)->handleFocusAction(5), ResultOk);
		EXPECT_EQ(hostOf(host)->handleFocusAction(4), ResultFalse);
		EXPECT_EQ(view->performed, std::vector<uint32>{2});
	}
	IPtr<UView> without = owned(UPlugView::createForPlatformView(plug, 1.0));
	EXPECT_TRUE(hostOf(without)->getFocusActions().empty());
	EXPECT_EQ(hostOf(without)->handleFocusAction(3), ResultNotImplemented);
}

TEST_F(PlugViewHostTest, ExceptionTextsAreBoundedAndInvalidUtf8IsReplaced)
{
	RecordingAlerts alerts;
	application->registry().set(Core::makeBorrowedRecord<Quillmark::Alert::IDialog>(&alerts));
	Quillmark::Alert::getDialog(true);

	IPtr<UView> view = owned(UPlugView::createForPlatformView(plug, 1.0));
	UPlugView* host = hostOf(view);
	// Without the plug-in's description nothing is shown.
	EXPECT_EQ(host->reportException("lost", 4), ResultOk);
	EXPECT_TRUE(alerts.messages.empty());

	FComponentDescription info("Plugin", u"Tape Echo", nullptr, 1, nullptr);
	host->setPluginInfo(&info);
	const std::u16string head = toStdU16String(UPlugView::getExceptionMessage()) + u"Tape Echo";

	std::string longDetail = "\xFF" + std::string(9000, 'a');
	const char8 mixed[] = "ok \xC3\xA9 \xE0\x80\x80 \xED\xA0\x80 \xF0\x9F\x8E\xB8 \xC3";
	host->reportException(nullptr, 10);
	host->reportException(longDetail.data(), int32(longDetail.size()));
	host->reportException(mixed, int32(sizeof(mixed) - 1));
	// A negative length stands for a terminated text.
	host->reportException("end", -1);
	host->setPluginInfo(nullptr);

	ASSERT_EQ(alerts.messages.size(), 4u);
	EXPECT_EQ(alerts.messages[0], head);
	EXPECT_EQ(alerts.messages[1], head + u"\n\uFFFD" + std::u16string(4095, u'a'));
	EXPECT_EQ(alerts.messages[2], head + u"\nok \u00E9 \uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \U0001F3B8 \uFFFD");
	EXPECT_EQ(alerts.messages[3], head + u"\nend");

	application->registry().remove("Alert::IDialog");
	Quillmark::Alert::getDialog(true);
}

// A controller that finds a value at every point, or fails as outside code may.
class FindingController : public FController, public IPlugViewValueFinder
{
public:
	explicit FindingController(bool failing) : failing(failing) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IPlugViewValueFinder::iid)
		{
			addRef();
			*object = static_cast<IPlugViewValueFinder*>(this);
			return ResultOk;
		}
		return FController::queryInterface(iid, object);
	}
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	bool findValueAt(IPlugViewWrapperView*, int32 x, int32 y, uint8 flag, Binding::Value**, String* name) override
	{
		asked.push_back({x, y, flag});
		if(failing)
			throw std::runtime_error("controller failed");
		*name = String(u"Gain");
		return true;
	}
	bool failing;
	std::vector<std::tuple<int32, int32, uint8>> asked;
};

TEST_F(PlugViewHostTest, TheValueLookupAsksTheAncestorsControllersAndSurvivesAFailingOne)
{
	RecordingAlerts alerts;
	application->registry().set(Core::makeBorrowedRecord<Quillmark::Alert::IDialog>(&alerts));
	Quillmark::Alert::getDialog(true);
	IPtr<FindingController> outerController = owned(new FindingController(false));
	IPtr<FindingController> innerController = owned(new FindingController(true));
	auto* outer = new UBaseView(Rect(0, 0, 300, 200));
	outer->setController(outerController);
	auto* inner = new UBaseView(Rect(0, 0, 300, 200));
	inner->setController(innerController);
	outer->addView(inner);
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	inner->addView(host);
	FComponentDescription info("Plugin", u"Tape Echo", nullptr, 1, nullptr);
	host->setPluginInfo(&info);
	ASSERT_NE(openWith(outer), nullptr);
	toolkitWindow->setRenderScaleFactor(1.5);

	String name;
	EXPECT_TRUE(host->getPlugValue(Point(3, 5), true, nullptr, name));
	EXPECT_EQ(toStdU16String(name), u"Gain");
	// Window pixels, rounded half away from zero.
	const std::vector<std::tuple<int32, int32, uint8>> expected{{5, 8, 1}};
	EXPECT_EQ(innerController->asked, expected);
	EXPECT_EQ(outerController->asked, expected);
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], toStdU16String(UPlugView::getExceptionMessage()) + u"Tape Echo");
	host->setPluginInfo(nullptr);
	application->registry().remove("Alert::IDialog");
	Quillmark::Alert::getDialog(true);
}

TEST_F(PlugViewHostTest, KnobAndSliderPreferencesReachThePlugViewAsTexts)
{
	using Preferences::Definition;
	using Preferences::Value;
	auto* manager = new Preferences::Manager;
	Preferences::setManager(manager);
	// Wider ranges than the real registrations, so that values without a text reach the view.
	Definition dial(Value(int32(1)));
	dial.setRange(Value(int32(-1)), Value(int32(5)));
	Definition slider(Value(int32(2)));
	slider.setRange(Value(int32(-1)), Value(int32(5)));
	ASSERT_TRUE(manager->addPreference(dial, Preferences::dialModePath()));
	ASSERT_TRUE(manager->addPreference(slider, Preferences::sliderModePath()));
	{
		IPtr<UView> view = owned(UPlugView::createForPlatformView(plug, 1.0));
		// A new listener hears the current values first.
		EXPECT_EQ(plug->preferences, (std::vector<std::string>{"KnobMode=Relative Circular", "SliderMode=Ramp"}));
		plug->preferences.clear();
		for(int32 value : {0, 1, 2, 3, -1})
			manager->setValue(Preferences::dialModePath(), Value(value));
		for(int32 value : {0, 3, 4})
			manager->setValue(Preferences::sliderModePath(), Value(value));
	}
	// Gone views hear nothing more.
	manager->setValue(Preferences::dialModePath(), Value(int32(2)));
	manager->release();
	Preferences::setManager(nullptr);
	EXPECT_EQ(plug->preferences, (std::vector<std::string>{"KnobMode=Circular", "KnobMode=Relative Circular",
	                                                       "KnobMode=Linear", "SliderMode=Jump", "SliderMode=Relative"}));
}

TEST_F(PlugViewHostTest, WheelKeysAndListenersGoThroughTheWrapper)
{
	struct Listener : IPlugViewAttachedRemovedListener
	{
		void attached(UPlugView* view) override { events.push_back({true, view}); }
		void removed(UPlugView* view) override { events.push_back({false, view}); }
		std::vector<std::pair<bool, UPlugView*>> events;
	} listener;
	UPlugView::addAttachedRemovedListener(&listener);
	UPlugView::addAttachedRemovedListener(&listener);
	UPlugView* host = hostOf(UPlugView::createForPlatformView(plug, 1.0));
	IPtr<UPlugView> keep(host);
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1e300);
	EXPECT_EQ(host->notify(wheel), 0);
	EXPECT_FALSE(host->onKeyDown(UKeyCode(u'a', 0, 0)));

	ASSERT_NE(openWith(host), nullptr);
	EXPECT_EQ(plug->attachedTo, containerOf(*host));
	EXPECT_EQ(host->notify(wheel), 1);
	wheel->setFloat("Distance", -2.5);
	host->notify(wheel);
	EXPECT_EQ(plug->wheels, (std::vector<float>{FLT_MAX, -2.5f}));
	EXPECT_TRUE(host->onKeyDown(UKeyCode(u'a', 0, 0)));
	EXPECT_FALSE(host->onKeyUp(UKeyCode(u'a', 0, 0)));

	toolkitWindow->removeView(host);
	EXPECT_EQ(plug->attachedTo, nullptr);
	EXPECT_EQ(host->getWrapper(), nullptr);
	UPlugView::removeAttachedRemovedListener(&listener);
	EXPECT_EQ(listener.events, (std::vector<std::pair<bool, UPlugView*>>{{true, host}, {false, host}}));
	host->release();
}

// ---- the older interface ----

class ObsoletePlugView : public CountedPlatformObject<IPlugView2Obsolete>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid || iid == IPlugViewObsolete::iid || iid == IPlugView2Obsolete::iid)
			return answer(static_cast<IPlugView2Obsolete*>(this), object);
		return refuse(object);
	}
	tresult attached(void*) override { return ResultOk; }
	tresult removed() override
	{
		calls.push_back("removed");
		return ResultOk;
	}
	tresult idle() override
	{
		calls.push_back("idle");
		return ResultOk;
	}
	tresult onWheel(float) override { return ResultFalse; }
	tresult onKeyDown(int32 character, int32 virtualKey, int32) override
	{
		keys.push_back({character, virtualKey});
		return ResultOk;
	}
	tresult setRect(PlugViewRect* rect) override
	{
		rects.push_back(*rect);
		return ResultOk;
	}
	tresult onFocus(int32 gained) override
	{
		calls.push_back(gained ? "focus" : "unfocus");
		return ResultOk;
	}
	tresult getRect(PlugViewRect* rect) override
	{
		*rect = size;
		return ResultOk;
	}
	tresult setFrame(IPlugFrameObsolete* newFrame) override
	{
		frame = newFrame;
		return ResultOk;
	}
	tresult onKeyUp(int32, int32, int32) override { return ResultFalse; }

	PlugViewRect size{0, 0, 120, 40};
	IPlugFrameObsolete* frame = nullptr;
	std::vector<std::string> calls;
	std::vector<std::pair<int32, int32>> keys;
	std::vector<PlugViewRect> rects;
};

TEST_F(PlugViewHostTest, AnObsoletePlugViewIsSizedIdledAndResizesItsWindow)
{
	IPtr<ObsoletePlugView> old = owned(new ObsoletePlugView);
	UView* view = UPlugViewObsolete::create(old);
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->getWidth(), 120);
	EXPECT_EQ(view->getHeight(), 40);
	ASSERT_NE(openWith(view), nullptr);
	ASSERT_NE(old->frame, nullptr);
	EXPECT_EQ(toolkitWindow->getFocusView(), view);

	IPtr<FMessage> idle = owned(new FMessage("Idle"));
	EXPECT_EQ(view->notify(idle), 1);
	EXPECT_GE(std::count(old->calls.begin(), old->calls.end(), "idle"), 1);
	// The character's low byte goes sign-extended.
	EXPECT_TRUE(view->onKeyDown(UKeyCode(u'\u00E9', 7, 0)));
	EXPECT_FALSE(view->onKeyUp(UKeyCode(u'a', 7, 0)));
	EXPECT_EQ(old->keys, (std::vector<std::pair<int32, int32>>{{-23, 7}}));

	IPtr<ObsoletePlugView> stranger = owned(new ObsoletePlugView);
	PlugViewRect wanted{0, 0, 160, 60};
	PlugViewRect same{5, 5, 125, 45};
	EXPECT_EQ(old->frame->resizeView(stranger, &wanted), ResultFalse);
	EXPECT_EQ(old->frame->resizeView(old, nullptr), ResultFalse);
	EXPECT_EQ(old->frame->resizeView(old, &same), ResultOk);
	EXPECT_EQ(view->getFrameRect(), Rect(10, 20, 130, 60));
	EXPECT_EQ(toolkitWindow->getFrameRect().getWidth(), 400);
	const size_t told = old->rects.size();
	EXPECT_EQ(old->frame->resizeView(old, &wanted), ResultOk);
	EXPECT_EQ(view->getFrameRect(), Rect(10, 20, 170, 80));
	EXPECT_EQ(toolkitWindow->getFrameRect().getWidth(), 440);
	EXPECT_EQ(toolkitWindow->getFrameRect().getHeight(), 320);
	ASSERT_GT(old->rects.size(), told);
	EXPECT_EQ(old->rects.back().right, 160);
	EXPECT_EQ(old->rects.back().bottom, 60);
	PlugViewRect beyond{INT32_MIN, 0, INT32_MAX, 1};
	EXPECT_EQ(old->frame->resizeView(old, &beyond), ResultFalse);

	IPtr<UView> keep(view);
	toolkitWindow->removeView(view);
	EXPECT_EQ(old->frame, nullptr);
	EXPECT_EQ(std::count(old->calls.begin(), old->calls.end(), "removed"), 1);
	view->release();
}

// ---- our own view offered through the older interface ----

// Content that takes key downs with the character 'k'.
class ObsoleteHostedContent : public UBaseView
{
public:
	explicit ObsoleteHostedContent(const Rect& rect) : UBaseView(rect) {}
	bool onKeyDown(const UKeyCode& key) override
	{
		keys.push_back(key.character);
		return key.character == u'k';
	}
	std::vector<char16> keys;
};

class RecordingObsoleteFrame : public CountedPlatformObject<IPlugFrameObsolete>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid || iid == IPlugFrameObsolete::iid)
			return answer(static_cast<IPlugFrameObsolete*>(this), object);
		return refuse(object);
	}
	tresult resizeView(IPlugViewObsolete*, PlugViewRect*) override { return ResultOk; }
};

TEST_F(PlugViewHostTest, AHostedViewAnswersNothingButItsSizeBeforeItIsAttached)
{
	IPtr<ObsoleteHostedContent> content = owned(new ObsoleteHostedContent(Rect(5, 5, 85, 45)));
	IPtr<UHostPlugViewObsolete> host = owned(new UHostPlugViewObsolete(content));
	EXPECT_TRUE(host->isTypeOf("UHostPlugViewObsolete", false));
	PlugViewRect rect{};
	EXPECT_EQ(host->getRect(&rect), ResultOk);
	EXPECT_EQ(rect.right, 80);
	EXPECT_EQ(rect.bottom, 40);
	EXPECT_EQ(host->getRect(nullptr), ResultInvalidArgument);
	EXPECT_EQ(host->removed(), ResultInternalError);
	EXPECT_EQ(host->setRect(&rect), ResultInternalError);
	EXPECT_EQ(host->onFocus(1), ResultInternalError);
	EXPECT_EQ(host->onKeyDown('k', 0, 0), ResultFalse);
	EXPECT_EQ(host->onKeyUp('k', 0, 0), ResultFalse);
	EXPECT_EQ(host->idle(), ResultOk);
	EXPECT_EQ(host->onWheel(1.0f), ResultOk);

	// The frame is held until another replaces it.
	IPtr<RecordingObsoleteFrame> frame = owned(new RecordingObsoleteFrame);
	const auto references = [&frame] {
		frame->addRef();
		return frame->release();
	};
	EXPECT_EQ(host->setFrame(frame), ResultOk);
	EXPECT_EQ(references(), 2u);
	EXPECT_EQ(host->setFrame(nullptr), ResultOk);
	EXPECT_EQ(references(), 1u);

	// An embedder of the older interface gets our view back unwrapped, once.
	IPtr<UView> unwrapped = owned(UPlugViewObsolete::create(host));
	EXPECT_EQ(unwrapped.get(), content.get());
	EXPECT_EQ(host->getView(), nullptr);
	EXPECT_EQ(UPlugViewObsolete::create(host), nullptr);
	EXPECT_EQ(host->getRect(&rect), ResultInternalError);
	EXPECT_EQ(host->attached(nullptr), ResultInternalError);
}

TEST_F(PlugViewHostTest, AttachedToANativeParentTheViewLivesInAChildWindowThere)
{
	HeadlessWindow* parentPlatform = openWith(new UView(Rect(0, 0, 10, 10), nullptr));
	ASSERT_NE(parentPlatform, nullptr);
	void* nativeParent = toolkitWindow->getNativeWindow();
	IPtr<ObsoleteHostedContent> content = owned(new ObsoleteHostedContent(Rect(5, 5, 85, 45)));
	IPtr<UHostPlugViewObsolete> host = owned(new UHostPlugViewObsolete(content));

	ASSERT_EQ(host->attached(nativeParent), ResultOk);
	IPtr<UChildWindow> child(host->getChildWindow());
	ASSERT_TRUE(child);
	EXPECT_EQ(child->getParentHandle(), nativeParent);
	EXPECT_EQ(child->getFrameRect(), Rect(5, 5, 85, 45));
	EXPECT_EQ(content->getParent(), child.get());
	EXPECT_EQ(content->getFlags() & UView::kAttachMask, uint32(UView::kAttachMask));
	EXPECT_TRUE(child->isOpen());
	EXPECT_TRUE(desktop->containsWindow(child));
	EXPECT_EQ(UPlugViewObsolete::create(host), nullptr) << "the view stays while it is embedded";

	// Attached twice: refused, the first window stays.
	EXPECT_EQ(host->attached(nativeParent), ResultInternalError);
	EXPECT_EQ(host->getChildWindow(), child.get());

	PlugViewRect rect{};
	ASSERT_EQ(host->getRect(&rect), ResultOk);
	EXPECT_EQ(rect.right, 80);
	EXPECT_EQ(rect.bottom, 40);
	EXPECT_EQ(host->setRect(nullptr), ResultInvalidArgument);
	PlugViewRect wanted{0, 0, 120, 90};
	EXPECT_EQ(host->setRect(&wanted), ResultOk);
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 120, 90));
	EXPECT_EQ(content->getFrameRect().getWidth(), 120) << "the view follows on all four sides";
	ASSERT_EQ(host->getRect(&rect), ResultOk);
	EXPECT_EQ(rect.right, 120);

	// Keys reach the window's content; the character's sign-extended byte is the character.
	EXPECT_EQ(host->onKeyDown('k', 0, 0), ResultOk);
	EXPECT_EQ(host->onKeyDown('x', 0, 0), ResultFalse);
	EXPECT_EQ(host->onKeyDown(-23, 0, 0), ResultFalse);
	EXPECT_EQ(content->keys, (std::vector<char16>{u'k', u'x', u'\u00E9'}));
	EXPECT_EQ(host->onFocus(1), ResultOk);
	EXPECT_EQ(host->onFocus(0), ResultOk);

	EXPECT_EQ(host->removed(), ResultOk);
	EXPECT_EQ(host->getChildWindow(), nullptr);
	EXPECT_EQ(content->getParent(), nullptr);
	EXPECT_FALSE(desktop->containsWindow(child));
	EXPECT_EQ(child->getPlatformWindow(), nullptr);
	EXPECT_EQ(host->removed(), ResultInternalError);
	// Free again, it may be attached anew.
	ASSERT_EQ(host->attached(nativeParent), ResultOk);
	EXPECT_NE(host->getChildWindow(), child.get());
	EXPECT_EQ(host->removed(), ResultOk);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
