// The products of the newer controls, through a small control that forwards its view's events
// to its product as the unified control does: building, dirty bits and their one invalidation,
// the update pass in its order, state with forced and cleared bits, colours and the scene's
// changes, auto-size, auto posture and the legacy posture of old skins' rows.

#include "ControlWindowTestSupport.h"

#include "base/values/Value.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/core/BuilderBase.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/LegacyPosture.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "gui/views/UViewDrawable.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark::AppUI {
namespace ProductTesting {

using Log = std::vector<std::string>;

// Writes its calls into a log shared with the renderers, so a test can check the order in which
// the product ran them. The mask given at construction is what the product compares with its dirty
// bits. Without a log the object is just a silent layout.
class RecordingLayout : public Core::ReferenceImpl<Layouts::ILayout, std::atomic<int>>
{
public:
	RecordingLayout(uint16 mask, Log* log = nullptr) : mask(mask), log(log) {}
	void layout() override { note("layout"); }
	uint8 getPrimaryPart() override { return Renderers::kGadgetPart; }
	uint16 getDirtyMask() override { return mask; }
	bool getWishSize(Point& size) override
	{
		// With no wish set, the caller's size stays as it was and the false result says so. The
		// auto-size tests set a wish to play a layout with a natural size.
		if(wish)
			size = *wish;
		return wish.has_value();
	}
	// Keeps a plain pointer and takes no reference: the product holds the layout, and a reference
	// back would keep both alive for good. The counter shows how often a product attached the
	// layout, which the reference count alone cannot tell.
	void attach(IProduct* given) override
	{
		product = given;
		++attachCount;
	}
	void setup(const CreatorParams&) override { note("layout setup"); }

	uint16 mask;
	std::optional<Point> wish;
	IProduct* product = nullptr;
	int32 attachCount = 0;

private:
	void note(const char* what)
	{
		if(log)
			log->push_back(what);
	}
	Log* log;
};

// Logs each step under a short word of its own, so "colors", "geometry" and "state" in an expected
// log stand for updateColors, updateLayout and updateState.
class RecordingRenderer : public Renderers::RendererBase
{
public:
	RecordingRenderer(uint8 part, uint16 mask, Log* log = nullptr) : part(part), mask(mask), log(log) {}
	uint16 getUpdateMask() const override { return mask; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override
	{
		note("draw");
		// Lets a test ask for a colour in the middle of a frame, which marks the product dirty
		// after its update pass has run. Zero switches this off, and a renderer that has met no
		// product skips it.
		if(colorWhileDrawing && product)
			static_cast<ProductImpl*>(product)->getColor(colorWhileDrawing);
	}
	// The product can reach a renderer through this call or through setup, so both remember it.
	void attached(IProduct* given) override
	{
		product = given;
		note("attached");
	}
	void removed(IProduct*) override { note("removed"); }
	void setup(IProduct* given, const CreatorParams&) override
	{
		product = given;
		note("setup");
	}
	void updateLayout(IProduct*) override { note("geometry"); }
	void updateColors(IProduct*, Colors::IAlgorithm* algorithm) override
	{
		// Kept so that a test can tell which of the scene's two algorithms the pass handed over.
		colorsWith = algorithm;
		note("colors");
	}
	void updateState(IProduct*, Colors::IAlgorithm*) override { note("state"); }

	uint16 colorWhileDrawing = 0;
	Colors::IAlgorithm* colorsWith = nullptr;
	IProduct* product = nullptr;

private:
	void note(const char* what)
	{
		if(log)
			log->push_back(what);
	}
	uint8 part;
	uint16 mask;
	Log* log;
};

// Stands in for a control's behaviour and keeps what it is given. A product connecting twice
// appears twice in the list, while its reference count shows whether it was also held twice.
class RecordingBehavior : public Controls::Behaviors::BehaviorCommon
{
public:
	void connect(IProduct* product) override { connected.push_back(product); }
	bool isInteractive() override { return true; }
	void initState() override {}
	void resetState() override {}
	// A value unlike the 0 a product reports without a behaviour; the test expects it back from
	// getBehaviorState.
	uint8 getHoverPart() override { return 7; }
	void setCommand(const char8* text) override { command = text; }
	void setAuxCommand(const char8* text) override { auxCommand = text; }
	void setCustomParams(Controls::IParams* params) override { customParams = params; }
	Controls::IParams* getCustomParams() override { return customParams; }

	std::vector<IProduct*> connected;
	std::string command;
	std::string auxCommand;
	Controls::IParams* customParams = nullptr;
};

// A control with a product, forwarding draw, attach, removal, visibility, move and size.
class TestControl : public UViewDrawable<UControl>, public Controls::ControlProduct
{
public:
	explicit TestControl(const Rect& rect, Binding::Value* value = nullptr)
	: UViewDrawable<UControl>(rect, u"test", value, 0)
	{
	}

	// Both interfaces are answered with the product side of the object, and the reference added
	// here belongs to the caller. Other ids go to the view's own lookup.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IProduct::iid || iid == IConnect::iid)
		{
			addRef();
			*obj = static_cast<IProduct*>(this);
			return ResultOk;
		}
		return UViewDrawable<UControl>::queryInterface(iid, obj);
	}
	// The view and the product side both declare reference counting. Sending both to the view's
	// count gives the object a single lifetime, whichever interface a reference was taken through.
	uint32 addRef() override { return UViewDrawable<UControl>::addRef(); }
	uint32 release() override { return UViewDrawable<UControl>::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }

	using UViewDrawable<UControl>::draw;
	void draw(const UI::ViewDrawData& data) override
	{
		// Counted before the device check, so a draw call that has nothing to paint on still shows
		// up as a frame.
		++frames;
		if(!data.portFactory || !data.portFactory->getDevice())
			return;
		GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
		ProductImpl::draw(port);
	}
	bool attached(UView* parent) override
	{
		// The view goes first, so the product is told once the base class has done its attaching.
		// Removal runs the other way round: the product hears of it before the base class takes
		// the view out.
		const bool done = UViewDrawable<UControl>::attached(parent);
		onAttached();
		return done;
	}
	bool removed(UView* parent) override
	{
		onRemoved();
		return UViewDrawable<UControl>::removed(parent);
	}
	void setVisible(bool visible) override
	{
		UViewDrawable<UControl>::setVisible(visible);
		visible ? onVisibilityChanged() : onHidden();
	}
	void onMoved() override
	{
		// The bit is set before the product's own handler runs, so that handler already sees the
		// move as pending.
		addDirtyFlags(kDirtyMoved);
		ProductImpl::onMoved();
		UViewDrawable<UControl>::onMoved();
	}
	bool onSized(const Rect& oldClient) override
	{
		addDirtyFlags(kDirtySize);
		return UViewDrawable<UControl>::onSized(oldClient);
	}
	bool invalidFrame() override
	{
		// Each request is counted before it is passed on, which makes this the measure of how
		// often a product asks for a redraw. The hook runs in between, so a test can act in the
		// middle of a notification, for example by destroying another control.
		++invalidations;
		if(onInvalidFrame)
			onInvalidFrame();
		return UViewDrawable<UControl>::invalidFrame();
	}

	// Defaults made and the building phase over, as a builder leaves it.
	void build()
	{
		// The defaults are made while the building bit is still set, so nothing they mark can
		// start an update. Clearing the bit afterwards lets bringUpToDate do its work.
		createDefaults();
		setStateDirect(kStateBuilding, false);
	}

	int32 frames = 0;
	int32 invalidations = 0;
	std::function<void()> onInvalidFrame;
};

// The smallest usable builder. Its destructor calls finish itself because, once it has ended, a
// virtual call from the base destructor can no longer reach this class.
class TestBuilder : public BuilderBase
{
public:
	using BuilderBase::BuilderBase;
	~TestBuilder() override { finish(); }
	void finish() override {}
};

// Takes over the reference a new object starts with instead of adding one. The count is therefore
// 1 while just the test holds the object and 2 once a control holds it too, which the reference
// count checks rely on.
template <class T>
Core::ReferencePtr<T> adopt(T* object)
{
	return Core::ReferencePtr<T>::adopt(object);
}

// A view with a colour scene of its own whose two algorithms the test chooses.
class TestScene : public Colors::Scene
{
public:
	// The scene is a plain member of the view below, so counting must not control its lifetime:
	// both counters return a constant and nothing is ever deleted through them.
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	Colors::IAlgorithm* getAlgorithm() override { return normal; }
	Colors::IAlgorithm* getAppAlgorithm() override { return alternative; }

	// Both start as null, which gives the tests a scene without an algorithm until they set one.
	// The pointers are borrowed, so the algorithms have to outlive their use by the scene.
	Colors::IAlgorithm* normal = nullptr;
	Colors::IAlgorithm* alternative = nullptr;
};

class SceneView : public UView
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Offers the member scene to whoever asks this view for one. No reference is added, as the
		// scene's count is a constant anyway.
		if(iid == Colors::IScene::iid)
		{
			*obj = static_cast<Colors::IScene*>(&scene);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	TestScene scene;
};

class PostureRowLegacy : public UView
{
public:
	SW_OBJECT_CLASS(PostureRowLegacy, UView)
	using UView::UView;
};

// Behaves just like TestControl and differs in its class alone, which is what the test of unlike
// neighbours needs.
class OtherControl : public TestControl
{
public:
	SW_OBJECT_CLASS(OtherControl, TestControl)
	using TestControl::TestControl;
};

} // namespace ProductTesting

using namespace ProductTesting;

class AppUIProductTest : public HeadlessTesting::ControlWindowTest
{
};

TEST_F(AppUIProductTest, AProductBeingBuiltNeverUpdatesAndTheFirstChangeAfterADrawInvalidatesOnce)
{
	Log log;
	FViewNode node;
	const CreatorParams params(&node, nullptr);
	auto control = owned(new TestControl(Rect(0, 0, 100, 25)));
	{
		// The inner scope matters: the building phase ends when the builder is destroyed, and the
		// checks after the brace depend on that.
		TestBuilder builder(params);
		builder.attach(control.get());
		ASSERT_EQ(builder.getProduct(), static_cast<IProduct*>(control.get()));
		EXPECT_EQ(control->getDirty(), kDirtySetup);
		EXPECT_EQ(control->getLayout()->getDirtyMask(), 0x200);
		builder.setLayout(adopt(new RecordingLayout(0x240, &log)).get());
		builder.addRenderer(adopt(new RecordingRenderer(Renderers::kTitlePart, 0x40, &log)).get());
		builder.setState(kStateForced1, true);
		// Walks through all sixteen bits. Shifting 0x8000 once more leaves 0 in a uint16, which
		// ends the loop.
		for(uint16 bit = 1; bit; bit <<= 1)
			control->addDirtyFlags(bit);
		control->bringUpToDate();
		EXPECT_TRUE(log.empty());
		EXPECT_TRUE(control->hasState(kStateBuilding)) << "a forced bit must not end the building phase";
	}
	EXPECT_FALSE(control->hasState(kStateBuilding));
	control->bringUpToDate();
	// The order is the point here: colours come first, then the layout places the parts, then the
	// renderers take up the new geometry, and state comes last.
	EXPECT_EQ(log, (Log{"colors", "layout", "geometry", "state"}));
	EXPECT_EQ(control->getDirty(), 0);

	const int32 before = control->invalidations;
	// The first bit on an up-to-date product asks for a redraw. The second joins it without asking
	// again, so the flags read 0x40 | 0x200 = 0x240 after a single invalidation.
	control->addDirtyFlags(0x40);
	control->addDirtyFlags(0x200);
	EXPECT_EQ(control->invalidations, before + 1);
	EXPECT_EQ(control->getDirty(), 0x240);
}

TEST_F(AppUIProductTest, ThePassRunsOnlyWhatTheDirtyBitsMeet)
{
	struct Case
	{
		uint16 dirty;
		Log expected;
	};
	const Case cases[] = {
	    {0x40, {"colors", "geometry", "state"}}, // the renderers' bit alone
	    {0x200, {"layout"}},                     // the layout's bit alone
	    {0x20, {}},                              // neither
	    {0x240, {"colors", "layout", "geometry", "state"}},
	};
	for(const Case& c : cases)
	{
		Log log;
		auto control = owned(new TestControl(Rect(0, 0, 100, 25)));
		control->build();
		control->setLayout(adopt(new RecordingLayout(0x200, &log)).get());
		// The renderer sits inside a group here, so the case with 0x40 also shows that a child's
		// mask counts through its group.
		auto group = adopt(new Renderers::RendererRoot);
		group->addRenderer(Renderers::RendererPtr::adopt(new RecordingRenderer(Renderers::kTitlePart, 0x40, &log)));
		control->addRenderer(group.get());
		// A first pass uses up the bits left from setting up, and the log is then emptied. What
		// follows comes from the case's own bits.
		control->bringUpToDate();
		log.clear();
		control->addDirtyFlags(c.dirty);
		control->bringUpToDate();
		EXPECT_EQ(log, c.expected) << "dirty " << c.dirty;
		// The bits are cleared even when they met nobody's mask, as with 0x20; otherwise they
		// would remain pending.
		EXPECT_EQ(control->getDirty(), 0);
	}
}

TEST_F(AppUIProductTest, StateFollowsViewAndValueWithTheForcedOnMaskAppliedLast)
{
	auto value = owned(new Binding::Value); // 0..1, enabled
	auto control = owned(new TestControl(Rect(0, 0, 100, 25), value.get()));
	control->build();
	control->updateState();
	// The mask 0xE08 has four bits and hides the rest of the state. With a range of 0 to 1, the
	// value 0 gives "enabled" and "at minimum", and the value 1 below gives "enabled", "on" and
	// "at maximum".
	EXPECT_EQ(control->getState() & 0xE08, kStateEnabled | kStateAtMinimum);
	value->setValue(1);
	control->updateState();
	EXPECT_EQ(control->getState() & 0xE08, kStateEnabled | kStateValueOn | kStateAtMaximum);

	// The same bit is now forced on and forced off. Both requests are remembered, and forced on
	// wins.
	control->setState(0x100, true);
	control->setClearedState(0x100, true);
	EXPECT_TRUE(control->hasState(0x100));
	EXPECT_TRUE(control->hasForcedOn(0x100));
	EXPECT_TRUE(control->hasForcedOff(0x100));

	// A forced-off bit hides what the value says. Once that is lifted, "on" returns below although
	// the value was not touched in between, so forcing does not lose the underlying state.
	control->setClearedState(kStateValueOn, true);
	EXPECT_FALSE(control->hasState(kStateValueOn));
	control->setClearedState(kStateValueOn, false);
	control->setState(0x100, false);
	EXPECT_TRUE(control->hasState(kStateValueOn));
	EXPECT_FALSE(control->hasState(0x100));
}

TEST_F(AppUIProductTest, PartRectanglesComeFromTheRenderersWithPartTwoAsTheLayoutsPrimary)
{
	auto control = owned(new TestControl(Rect(0, 0, 100, 25)));
	control->build();
	control->setLayout(adopt(new RecordingLayout(0x200)).get());
	control->addRenderer(adopt(new RecordingRenderer(Renderers::kGadgetPart, 0)).get());
	control->setPartRect(Renderers::kGadgetPart, Rect(1, 2, 30, 20));
	// Filled with nines so that an untouched rectangle would show. The layout-chosen part resolves
	// through getPrimaryPart to the gadget part; a part with no renderer gives an empty rectangle
	// instead of leaving the nines.
	Rect rect(9, 9, 9, 9);
	control->getPartRect(Renderers::kLayoutChosenPart, rect);
	EXPECT_EQ(rect, Rect(1, 2, 30, 20));
	control->getPartRect(Renderers::kWidgetPart, rect);
	EXPECT_EQ(rect, Rect());
}

TEST_F(AppUIProductTest, ALayoutBehaviourOrPropertyBagGivenTwiceIsHeldOnce)
{
	auto control = owned(new TestControl(Rect(0, 0, 100, 25)));
	control->build();
	auto layout = adopt(new RecordingLayout(0x200));
	control->setLayout(layout.get());
	control->setLayout(layout.get());
	// Null is ignored and the current layout stays. Giving the same layout again attaches it
	// again, hence two attachments, but adds no second reference: the count of 2 is the test's own
	// plus the control's.
	control->setLayout(nullptr);
	EXPECT_EQ(control->getLayout(), layout.get());
	EXPECT_EQ(layout->referenceCount(), 2);
	EXPECT_EQ(layout->attachCount, 2);

	// Without a behaviour the queries answer 0 and a command has nowhere to go, so these calls
	// must cope with there being none.
	EXPECT_EQ(control->getBehaviorState(), 0);
	EXPECT_EQ(control->getToastPosition(), 0);
	control->setCommand("ignored");
	auto behavior = adopt(new RecordingBehavior);
	control->setBehavior(behavior.get());
	control->setBehavior(behavior.get());
	EXPECT_EQ(behavior->referenceCount(), 2);
	EXPECT_EQ(behavior->connected, (std::vector<IProduct*>{control.get(), control.get()}));
	EXPECT_EQ(control->getBehaviorState(), 7);
	EXPECT_EQ(control->getToastPosition(), 1) << "the behaviour's default";
	// A position set on the product takes precedence over the behaviour's 1.
	control->setToastPosition(5);
	EXPECT_EQ(control->getToastPosition(), 5);
	control->setCommand("Edit|Copy");
	control->setAuxCommand("Edit|Paste");
	EXPECT_EQ(behavior->command, "Edit|Copy");
	EXPECT_EQ(behavior->auxCommand, "Edit|Paste");

	FViewNode node;
	auto bag = adopt(Properties::create(node));
	control->setProperties(bag.get());
	control->setProperties(bag.get());
	EXPECT_EQ(control->getProperties(), bag.get());
	EXPECT_EQ(bag->referenceCount(), 2);

	// Destroying the control gives back each reference it held, leaving the test's own one on all
	// three objects.
	control.reset();
	EXPECT_EQ(behavior->referenceCount(), 1);
	EXPECT_EQ(layout->referenceCount(), 1);
	EXPECT_EQ(bag->referenceCount(), 1);
}

TEST_F(AppUIProductTest, ColoursComeFromTheViewsSceneAndMarkTheProductWithoutInvalidating)
{
	// Declared before the scene view, so they are destroyed after it; the scene keeps plain
	// pointers to them.
	Colors::Algorithm normal, alternative;
	normal.setSceneColor(0xFF336699);
	alternative.setSceneColor(0xFFCC9933);
	auto scene = owned(new SceneView);
	auto* control = new TestControl(Rect(0, 0, 100, 25));
	scene->addView(control);
	control->build();
	control->bringUpToDate();

	// Asking for a colour sets the colour bit but requests no redraw. The product therefore cannot
	// take "some bit is already set" to mean "a redraw is already requested", or the 0x40 added
	// next would never reach the screen.
	const int32 before = control->invalidations;
	EXPECT_EQ(control->getColor(3), 0u) << "no algorithm: the empty colour";
	EXPECT_EQ(control->getDirty(), kDirtyColors);
	EXPECT_EQ(control->invalidations, before);
	control->addDirtyFlags(0x40);
	EXPECT_EQ(control->invalidations, before + 1) << "a colour asked quietly must not swallow the next redraw";

	scene->scene.normal = &normal;
	scene->scene.alternative = &alternative;
	EXPECT_EQ(control->getColorAlgorithm(), &normal);
	EXPECT_EQ(control->getColor(20), normal.getColor(20));
	// This state bit makes the product use the scene's getAppAlgorithm instead of getAlgorithm,
	// and the update pass below has to hand that same one to the renderers.
	control->setState(kStateAlternativeColors, true);
	EXPECT_EQ(control->getColorAlgorithm(), &alternative);

	Log log;
	auto renderer = adopt(new RecordingRenderer(Renderers::kTitlePart, 0x800, &log));
	control->addRenderer(renderer.get());
	control->addDirtyFlags(kDirtyColors);
	control->bringUpToDate();
	EXPECT_EQ(renderer->colorsWith, &alternative);
}

TEST_F(AppUIProductTest, ASceneChangeMarksEveryLiveProductAndInvalidatesEach)
{
	auto first = owned(new TestControl(Rect(0, 0, 100, 25)));
	auto second = owned(new TestControl(Rect(0, 0, 100, 25)));
	for(TestControl* control : {first.get(), second.get()})
	{
		control->build();
		// Starts both products with no dirty bits, so the 0x801 found later comes from the scene
		// change alone. Neither control has a parent or a window; they are reached simply by being
		// alive.
		control->bringUpToDate();
	}
	const int32 firstBefore = first->invalidations, secondBefore = second->invalidations;
	Colors::SceneUpdates::requestUpdate();
	Colors::SceneUpdates::runPendingUpdates();
	EXPECT_EQ(first->getDirty(), 0x801);
	EXPECT_EQ(second->getDirty(), 0x801);
	EXPECT_EQ(first->invalidations, firstBefore + 1);
	EXPECT_EQ(second->invalidations, secondBefore + 1);
}

TEST_F(AppUIProductTest, AProductDestroyedWhileTheSceneChangeIsToldIsSkipped)
{
	auto first = owned(new TestControl(Rect(0, 0, 100, 25)));
	auto second = owned(new TestControl(Rect(0, 0, 100, 25)));
	// Whichever is told first destroys the other.
	first->onInvalidFrame = [&second] { second.reset(); };
	// The hooks capture the owning pointers by reference, so a reset inside a hook is visible to
	// the test. The collection must not go on to a product that vanished while it was telling
	// another.
	second->onInvalidFrame = [&first] { first.reset(); };
	ProductCollection::instance()->colorsChanged();
	// True when exactly one of the two pointers is empty. The order of telling is left open, so
	// the test accepts either survivor.
	EXPECT_TRUE(!first != !second);
	TestControl* left = first ? first.get() : second.get();
	EXPECT_EQ(left->getDirty(), 0x801);
	// The hook refers to the other local pointer, so it is removed before the locals are torn
	// down.
	left->onInvalidFrame = nullptr;
}

TEST_F(AppUIProductTest, AColourAskedWhileDrawingCausesNoFurtherFrame)
{
	// Not released here, since the window takes the control over.
	auto* control = new TestControl(Rect(0, 0, 100, 25));
	control->build();
	auto renderer = adopt(new RecordingRenderer(Renderers::kGadgetPart, 0x800));
	renderer->colorWhileDrawing = 12;
	control->addRenderer(renderer.get());
	openInWindow(control, 100, 25);
	ASSERT_GT(control->frames, 0);
	// The colour asked for in the draw leaves its bit set after the frame. If that bit requested a
	// redraw, each frame would cause the next one without end.
	EXPECT_TRUE(control->isDirty(kDirtyColors));

	const int32 frames = control->frames;
	for(int turn = 0; turn < 10; ++turn)
	{
		UController::instance().sendIdle();
		controller->flush();
	}
	// Ten rounds of idle and flush bring no new frame. The 0x40 added afterwards brings exactly
	// one, so real changes still get through.
	EXPECT_EQ(control->frames, frames);

	control->addDirtyFlags(0x40);
	controller->flush();
	EXPECT_EQ(control->frames, frames + 1);
}

TEST_F(AppUIProductTest, SetupTakesTheTypeNameAndAutoSizeStaysWithinTheNodesLimits)
{
	struct Case
	{
		Point natural;
		Rect expected;
	};
	// The control starts 50 wide and 25 high. A natural size outside the limits is refused for
	// that axis, not clamped: a width of 20 is below 30, so 50 stays, while the height of 30 is
	// accepted and moves the bottom to 10 + 30 = 40.
	const Case cases[] = {
	    {{120, 30}, Rect(10, 10, 130, 40)}, // within the limits: both follow
	    {{20, 30}, Rect(10, 10, 60, 40)},   // narrower than the minimum width
	    {{300, 120}, Rect(10, 10, 60, 35)}, // beyond both maxima
	};
	for(const Case& c : cases)
	{
		FViewNode node;
		node.setData("test-type");
		const int32 minimum[2] = {30, 20}, maximum[2] = {200, 100};
		node.setMinSize(minimum);
		node.setMaxSize(maximum);
		Log log;
		auto control = owned(new TestControl(Rect(10, 10, 60, 35)));
		// The building bit stays set, as build() is not used: setup has to apply the natural size
		// during the building phase.
		control->createDefaults();
		auto layout = adopt(new RecordingLayout(0x200, &log));
		layout->wish = c.natural;
		control->setLayout(layout.get());
		control->addRenderer(adopt(new RecordingRenderer(Renderers::kTitlePart, 0, &log)).get());
		control->setState(kStateAutoHeight, true);
		control->setup(CreatorParams(&node, nullptr));
		EXPECT_STREQ(control->getTypeName(), "test-type");
		EXPECT_EQ(log, (Log{"layout setup", "setup"}));
		EXPECT_EQ(control->getFrameRect(), c.expected);
		// The new rectangle is also written back to the node, so the node and the view agree on
		// the size.
		EXPECT_EQ(node.getRect(), c.expected);
	}
}

TEST_F(AppUIProductTest, FitToLayoutTakesANaturalSizeWithinTheLayoutSpecification)
{
	struct Case
	{
		uint32 autoBits;
		Point natural;
		double width, height;
	};
	// Each axis follows only if its bit is set and the wish lies within the limits. A width of 500
	// exceeds 200 and is dropped, leaving 100 and not the maximum; in the first case the wished
	// height of 30 is ignored because its bit is missing.
	const Case cases[] = {
	    {kStateAutoWidth, {80, 30}, 80, 25},                    // only the width follows
	    {kStateAutoWidth | kStateAutoHeight, {80, 30}, 80, 30}, // both
	    {kStateAutoWidth, {500, 30}, 100, 25},                  // beyond the maximum width
	    {0, {80, 30}, 100, 25},                                 // no auto-size
	};
	for(const Case& c : cases)
	{
		auto control = owned(new TestControl(Rect(0, 0, 100, 25)));
		control->build();
		UI::SizeLimits spec;
		spec.size = {100, 25};
		spec.minSize = {50, 20};
		spec.maxSize = {200, 40};
		control->setLayoutSpec(spec);
		auto layout = adopt(new RecordingLayout(0x200));
		layout->wish = c.natural;
		control->setLayout(layout.get());
		control->setState(c.autoBits, true);
		control->fitToLayout();
		EXPECT_EQ(control->getLayoutSpec().size.width, c.width);
		EXPECT_EQ(control->getLayoutSpec().size.height, c.height);
	}
}

TEST_F(AppUIProductTest, AutoPostureTakesItsEndsFromTheSiblings)
{
	struct Case
	{
		uint16 posture;
		int32 children;
		int32 index;
		uint16 expected;
	};
	// The values are sums of bits: 0x200 is "auto", 0x001 row, 0x002 column. Resolving an end
	// drops "auto" and adds the end's bit, so the first in a row goes from 0x201 to 0x001 | 0x008
	// = 0x009, and the last in a column from 0x202 to 0x002 | 0x040 = 0x042.
	const Case cases[] = {
	    {0x201, 3, 0, 0x009}, // row: first gets left
	    {0x201, 3, 1, 0x201}, // the middle keeps "auto"
	    {0x201, 3, 2, 0x011}, // last gets right
	    {0x201, 1, 0, 0x000}, // an only child loses "row"
	    {0x202, 3, 0, 0x022}, // column: top
	    {0x202, 3, 2, 0x042}, // column: bottom
	    {0x202, 1, 0, 0x000},
	    {0x200, 3, 0, 0x200}, // neither row nor column
	    {0x001, 3, 0, 0x001}, // no "auto"
	};
	for(const Case& c : cases)
	{
		auto parent = owned(new UView(Rect(0, 0, 300, 25), u"parent"));
		std::vector<TestControl*> children;
		for(int32 i = 0; i < c.children; ++i)
		{
			auto* child = new TestControl(Rect(i * 100, 0, i * 100 + 100, 25));
			child->build();
			children.push_back(child);
			parent->addView(child);
		}
		TestControl* control = children[c.index];
		// Clears the old bits before the posture is given. As the unchanged cases expect no
		// posture bit, setPosture itself must not set it; it comes from applyAutoPosture and only
		// on a real change.
		control->bringUpToDate();
		control->setPosture(c.posture);
		control->applyAutoPosture();
		EXPECT_EQ(control->getPosture(), c.expected) << c.posture << " " << c.index << "/" << c.children;
		EXPECT_EQ(control->isDirty(kDirtyPosture), c.expected != c.posture);
	}
}

class AppUILegacyPostureTest : public HeadlessTesting::ControlWindowTest
{
protected:
	// A row of touching controls, 20 high, of the given widths.
	std::vector<TestControl*> makeRow(const std::vector<int32>& widths)
	{
		row = new PostureRowLegacy(Rect(0, 0, 600, 20), u"row");
		int32 x = 0;
		std::vector<TestControl*> made;
		for(int32 width : widths)
		{
			auto* control = new TestControl(Rect(x, 0, x + width, 20));
			control->build();
			made.push_back(control);
			row->addView(control);
			// The next control starts exactly where this one ends. Touching edges are what makes
			// two controls neighbours.
			x += width;
		}
		// The window takes over the row and its children, so the returned pointers and the row
		// member are good until closeWindow.
		openInWindow(row, 600, 20);
		return made;
	}
	std::vector<uint16> postures(const std::vector<TestControl*>& controls)
	{
		std::vector<uint16> result;
		for(TestControl* control : controls)
			result.push_back(Postures::Legacy::computePosture(control));
		return result;
	}

	PostureRowLegacy* row = nullptr;
};

TEST_F(AppUILegacyPostureTest, TouchingNeighboursGiveTheEndsAndSpacersAndWideControlsTheFences)
{
	auto three = makeRow({30, 30, 30});
	EXPECT_EQ(postures(three), (std::vector<uint16>{0x009, 0x001, 0x011}));

	// The earlier computation has already filled the neighbour cache, so it is cleared before
	// asking again with the new spacer bit. Each outer control is then alone on its side and gets
	// 0x001 | 0x080 = 0x081 in place of an end bit.
	three[1]->setState(kStateLegacySpacer, true);
	Postures::Legacy::PosturePrevNextCache::instance()->clear();
	EXPECT_EQ(postures(three), (std::vector<uint16>{0x081, 0x001, 0x081})) << "a spacer neighbour ends and fences each side";
	closeWindow();

	auto five = makeRow({30, 30, 30, 30, 30});
	// The spacer splits the row into two pairs. Each pair has ends of its own: the second control
	// closes the left pair with 0x011, and the fourth opens the right pair with 0x009.
	five[2]->setState(kStateLegacySpacer, true);
	const std::vector<uint16> got = postures(five);
	EXPECT_EQ(got[1], 0x011);
	EXPECT_EQ(got[3], 0x009);
	EXPECT_EQ(got[4], 0x011);
	closeWindow();

	// A middle control 30 wide gets a plain 0x001 above; at 100 by 20 it gets the fence bit 0x080
	// as well.
	auto wide = makeRow({30, 100, 30});
	EXPECT_EQ(Postures::Legacy::computePosture(wide[1]), 0x081) << "100 by 20 in the middle";
	closeWindow();

	auto lone = makeRow({30});
	EXPECT_EQ(Postures::Legacy::computePosture(lone[0]), 0);
	// Has no parent at all, so there is no row to take a posture from.
	auto outside = owned(new TestControl(Rect(0, 0, 30, 20)));
	EXPECT_EQ(Postures::Legacy::computePosture(outside.get()), 0);
}

TEST_F(AppUILegacyPostureTest, ANeighbourOfADifferentClassFencesTheControl)
{
	row = new PostureRowLegacy(Rect(0, 0, 600, 20), u"row");
	auto* first = new TestControl(Rect(0, 0, 30, 20));
	row->addView(first);
	row->addView(new OtherControl(Rect(30, 0, 60, 20)));
	openInWindow(row, 600, 20);
	// The usual 0x009 of a first control plus the fence bit 0x080. The neighbour touches it, so
	// the difference in class is the cause.
	EXPECT_EQ(Postures::Legacy::computePosture(first), 0x089);
}

TEST_F(AppUILegacyPostureTest, ARowChildDestroyedBetweenTwoComputationsIsForgotten)
{
	auto controls = makeRow({30, 30, 30});
	EXPECT_EQ(Postures::Legacy::computePosture(controls[0]), 0x009);
	// Computing one control's posture caches the whole row, one entry for each of the three
	// children.
	ASSERT_EQ(Postures::Legacy::PosturePrevNextCache::instance()->getEntries().size(), 3u);
	TestControl* middle = controls[1];
	row->removeView(middle);
	// After removeView a reference remains for the test to release, and this destroys the control.
	// The whole cache is emptied, not just its entry, because the entries of the others describe a
	// row that is gone.
	middle->release();
	EXPECT_TRUE(Postures::Legacy::PosturePrevNextCache::instance()->getEntries().empty());
	// The remaining controls span 0 to 30 and 60 to 90. The gap of 30 means they do not touch, so
	// neither is the other's neighbour.
	EXPECT_EQ(Postures::Legacy::computePosture(controls[2]), 0) << "no touching neighbour is left";
	EXPECT_EQ(Postures::Legacy::PosturePrevNextCache::instance()->getEntries().size(), 2u);
}

TEST_F(AppUILegacyPostureTest, AProductAsksForItsLegacyPostureOnlyWhenItsLayoutFollowsPostures)
{
	struct Case
	{
		uint16 layoutMask;
		bool skinPosture;
		uint16 expected;
	};
	// The masks 0x301 and 0x201 differ in the bit 0x100 alone, and that decides whether the layout
	// follows postures. The row has two controls, so the first would be its left end, 0x009.
	const Case cases[] = {
	    {0x301, false, 0x009},
	    {0x201, false, 0x000}, // the layout ignores postures
	    {0x301, true, 0x000},  // the skin gave one
	};
	for(const Case& c : cases)
	{
		auto controls = makeRow({30, 30});
		TestControl* control = controls[0];
		control->setLayout(adopt(new RecordingLayout(c.layoutMask)).get());
		control->setState(kStateSkinPosture, c.skinPosture);
		// Uses up the pending bits first, so a posture bit seen below was set by updatePosture. It
		// is expected only where the posture really changed from 0.
		control->bringUpToDate();
		control->updatePosture();
		EXPECT_EQ(control->getPosture(), c.expected) << c.layoutMask;
		EXPECT_EQ(control->isDirty(kDirtyPosture), c.expected != 0);
		closeWindow();
	}
}

} // namespace Quillmark::AppUI
