/*
 * Follows a component from its provider into a window and back, checking what kind of view it gets
 * and when its references are returned. The test provider makes a component that answers a chosen
 * set of interfaces, and the creator under test either returns the component itself as a view or
 * wraps it in an adapter. When that view ends, or its registration is removed, the provider must
 * be told once, with the same path, context and object. The provider's log, the count of ended
 * components and the creator's observer count show whether this happened and in what order.
 */
#include "../../platform/headless/tests/HeadlessTestSupport.h"

#include "base/ClassFactory.h"
#include "gui/plugview/UPlugView.h"
#include "gui/window/UWindow.h"
#include "ui/context/View.h"
#include "gui/zones/PlugZoneComponentCreator.h"
#include "gui/zones/ProviderRegistry.h"
#include "ui/platform/IPlugView.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/plugin/IHostView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::ZoneComponents {
namespace {

using UI::Platform::CountedPlatformObject;

// The plug-in layer's host view is not linked here: a stand-in takes its class id.
class StandInHostView : public UView, public IHostView
{
public:
	SW_OBJECT_CLASS(StandInHostView, UView)
	StandInHostView() : UView(Rect(), nullptr) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IHostView)
		return UView::queryInterface(iid, obj);
	}
	// Both bases declare the reference counting methods. Sending them to UView gives the object
	// one count, whichever interface it is held through.
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	void setClient(IHostViewClient* newClient) override { client = newClient; }
	void invalidateRect(const Rect*) override {}
	void redrawRect(const Rect*) override {}
	void getMouseButtons(int32*) override {}
	void getMouseLocation(int32*, int32*) override {}
	void getScheme(IScheme** scheme) override { *scheme = nullptr; }

	// Counted, so the client lives at least as long as this view holds it. The attach test reads
	// it to see that the adapter connected its component.
	IPtr<IHostViewClient> client;
};

FUnknown* makeStandInHostView()
{
	// Both bases lead to FUnknown, so the cast names the path. It has to be IHostView, the
	// interface whose id the class is created by.
	return static_cast<IHostView*>(new StandInHostView);
}

// Constructed during static initialisation, so the class id is taken before any test attaches an
// adapter.
const MetaClass standInHostViewRecord(nullptr, &makeStandInHostView, &IHostView::iid);

// Answers the faces it is told to; counts its own end.
class Component : public CountedPlatformObject<IHostViewClient, IPlugView>
{
public:
	// The counter is held by reference and written at destruction, so it must outlive the
	// component.
	Component(bool hostClient, bool plugView, int32& ended) : hostClient(hostClient), plugView(plugView), ended(ended) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IHostViewClient::iid && hostClient)
			return answer(static_cast<IHostViewClient*>(this), obj);
		if(iid == IPlugView::iid && plugView)
			return answer(static_cast<IPlugView*>(this), obj);
		// Every other id is refused, so with both flags false the component offers no usable
		// interface at all.
		return refuse(obj);
	}
	tresult draw(IDrawContext*, const Rect*) override { return ResultOk; }
	tresult onMouseDown(int32, int32, int32) override { return ResultOk; }
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void*, const char8*) override { return ResultOk; }
	tresult detachFromParent() override { return ResultOk; }
	tresult handleWheel(float) override { return ResultFalse; }
	tresult handleKeyDown(char16, int16, int16) override { return ResultFalse; }
	tresult handleKeyUp(char16, int16, int16) override { return ResultFalse; }
	tresult querySize(PlugViewRect* size) override
	{
		*size = {0, 0, 120, 40};
		return ResultOk;
	}
	tresult applySize(PlugViewRect*) override { return ResultOk; }
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame*) override { return ResultOk; }
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }

protected:
	// Counts the object's end rather than single release calls, so a leaked reference shows as a
	// count that stays at 0.
	void beforeDestruction() override { ended++; }

private:
	bool hostClient;
	bool plugView;
	int32& ended;
};

// The fixture owns the context as a member, so the counts are fixed numbers and release never
// deletes it.
class TestContext : public IZoneComponentContext
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
};

enum Kind
{
	kView,
	kHostClient,
	kPlugView,
	kBoth,
	kNone
};

class TestProvider : public IZoneComponentProvider
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	// The new object's one reference goes to the caller. The casts pick one path to FUnknown, and
	// that exact pointer is remembered for the comparison on release.
	tresult createComponent(const char8* pathText, IZoneComponentContext* context, FUnknown** component) override
	{
		log.push_back(std::string("create ") + pathText);
		lastContext = context;
		switch(kind)
		{
		case kView: *component = static_cast<IDependent*>(new UView(Rect(0, 0, 50, 20), nullptr)); break;
		case kHostClient: *component = static_cast<IHostViewClient*>(new Component(true, false, ended)); break;
		case kPlugView: *component = static_cast<IPlugView*>(new Component(false, true, ended)); break;
		// Handed out through its IPlugView face, so the creator has to query to find that it is a
		// host client too.
		case kBoth: *component = static_cast<IPlugView*>(new Component(true, true, ended)); break;
		case kNone: *component = static_cast<IPlugView*>(new Component(false, false, ended)); break;
		}
		// Kept without a reference, for comparing identity only; holding one would keep the
		// component alive and spoil the count of ended ones.
		made = *component;
		return ResultOk;
	}
	// Drops no reference itself. A component that has ended by then or soon after therefore proves
	// that the creator's side gave its own reference back.
	void releaseComponent(const char8* pathText, IZoneComponentContext* context, FUnknown* component) override
	{
		log.push_back(std::string("release ") + pathText);
		EXPECT_EQ(context, lastContext);
		EXPECT_EQ(component, made);
	}

	Kind kind = kView;
	std::vector<std::string> log;
	IZoneComponentContext* lastContext = nullptr;
	FUnknown* made = nullptr;
	int32 ended = 0;
};

class PlugZoneComponentTest : public HeadlessTesting::HeadlessTest
{
protected:
	// Made by the creator, shown in the window and then removed from it.
	void showAndRemove(UView* view)
	{
		window->addView(IPtr<UView>(view));
		ASSERT_TRUE(view->isAttached());
		ASSERT_TRUE(window->removeView(view));
		view->release(); // the window's reference
	}

	IdPath path{"project", "lowerzone", "plug"};
	TestProvider provider;
	TestContext context;
};

TEST_F(PlugZoneComponentTest, EachFormOfComponentGetsItsView)
{
	struct Case
	{
		Kind kind;
		const char* className; // null: no view
	};
	for(const Case& c : {Case{kView, "UView"}, Case{kHostClient, "PlugZoneComponentIHostView"},
	                     Case{kPlugView, "PlugZoneComponentIPlugView"}, Case{kBoth, "PlugZoneComponentIHostView"},
	                     Case{kNone, nullptr}})
	{
		// Assigning resets the log and the counter in place, so the counter's address stays the
		// same from case to case.
		provider = TestProvider();
		provider.kind = c.kind;
		// adopt takes over the reference that new returns and adds none.
		auto creator = Core::ReferencePtr<PlugZoneComponentCreator>::adopt(new PlugZoneComponentCreator(&provider));
		UView* view = creator->createView(path, &context);
		EXPECT_EQ(provider.log, std::vector<std::string>{"create project:lowerzone:plug"}) << c.kind;
		// A component with neither interface is let go at once. The log still holds just the
		// create entry, so the provider gets no release call for it.
		if(!c.className)
		{
			EXPECT_EQ(view, nullptr);
			EXPECT_EQ(provider.ended, 1) << "the component's reference went back";
			EXPECT_EQ(creator->countObservers(), 0);
			continue;
		}
		ASSERT_NE(view, nullptr) << c.kind;
		EXPECT_STREQ(view->isA(), c.className);
		// A component that is a view is passed through unwrapped, so the pointers must match. Both
		// sides reach FUnknown through IDependent to make the comparison valid.
		if(c.kind == kView)
			EXPECT_EQ(static_cast<FUnknown*>(static_cast<IDependent*>(view)), provider.made);
		else
			EXPECT_EQ(view->getAttachFlags(), uint32(UView::kAttachMask));
		EXPECT_EQ(creator->countObservers(), 1);
		// This is the view's last reference. The provider's release entry is expected right after
		// it, with no messages delivered in between.
		view->release();
		EXPECT_EQ(provider.log, (std::vector<std::string>{"create project:lowerzone:plug", "release project:lowerzone:plug"}));
		EXPECT_EQ(creator->countObservers(), 0);
		// The plain view is no Component and so never touches the counter.
		EXPECT_EQ(provider.ended, c.kind == kView ? 0 : 1) << c.kind;
	}
}

TEST_F(PlugZoneComponentTest, AdaptersMakeANewChildOnEveryAttach)
{
	for(Kind kind : {kHostClient, kPlugView})
	{
		provider.kind = kind;
		auto creator = Core::ReferencePtr<PlugZoneComponentCreator>::adopt(new PlugZoneComponentCreator(&provider));
		UView* view = creator->createView(path, &context);
		ASSERT_NE(view, nullptr);
		// The size is set before attaching because the child is made on attach and takes it over:
		// 80 × 30, not the 120 × 40 that the component's querySize reports.
		view->setFrameRect(Rect(0, 0, 80, 30));
		std::vector<uint64> children; // view ids, never reused
		for(int32 round = 0; round < 2; round++)
		{
			window->addView(IPtr<UView>(view));
			ASSERT_EQ(view->getChildCount(), 1) << kind;
			// Ids are compared because a second child could be allocated at the address of the
			// freed first one.
			children.push_back(view->getChild(0)->getUIView()->id);
			EXPECT_EQ(view->getChild(0)->getFrameRect(), Rect(0, 0, 80, 30));
			if(kind == kHostClient)
				EXPECT_NE(static_cast<StandInHostView*>(view->getChild(0))->client.get(), nullptr);
			else
				EXPECT_TRUE(view->getChild(0)->isTypeOf("UPlugView"));
			ASSERT_TRUE(window->removeView(view));
			// removeView leaves the window's reference to the caller. Giving it back here keeps
			// the one from createView, so the same adapter can be attached again in the second
			// round.
			view->release();
			EXPECT_EQ(view->getChildCount(), 0);
		}
		EXPECT_NE(children[0], children[1]);
		view->release();
	}
}

TEST_F(PlugZoneComponentTest, UnregisteringWhileAZoneShowsTheViewReleasesTheComponentOnce)
{
	auto registry = owned(new ProviderRegistry);
	// The registered text is the path's three elements joined by colons, which is how createView
	// finds this provider.
	ASSERT_EQ(registry->registerComponent("project:lowerzone:plug", nullptr, &provider), ResultOk);
	UView* view = registry->createView(path, &context);
	ASSERT_NE(view, nullptr);
	window->addView(IPtr<UView>(view));
	view->release(); // the window holds it now

	// The view is still attached and alive at this point, yet the provider must already have its
	// release call when unregistering returns.
	ASSERT_EQ(registry->unregisterComponent("project:lowerzone:plug"), ResultOk);
	EXPECT_EQ(provider.log, (std::vector<std::string>{"create project:lowerzone:plug", "release project:lowerzone:plug"}));

	// The freed creator no longer listens: the view's end reaches nobody.
	ASSERT_TRUE(window->removeView(view));
	view->release();
	// A third entry would mean that the component was released twice, once by unregistering and
	// again by the view's end.
	EXPECT_EQ(provider.log.size(), 2u);
}

} // namespace
} // namespace Quillmark::ZoneComponents
