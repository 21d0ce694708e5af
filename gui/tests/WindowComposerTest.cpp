// The window composer: its description in the skin, the show and title values its controller
// makes, the exclusive groups and conditions, the composition of the parts around the centre,
// the stored show states and sizes, and the corruption mark that drops a window type's defaults.
#include "WindowTestSupport.h"

#include "archive/FAttributes.h"
#include "gui/app/UBaseView.h"
#include "components/FDefaultPool.h"
#include "core/NoEventQueue.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/controls/USeparatorView.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/zones/UWindowComposer.h"
#include "gui/tests/ValueTestSupport.h"
#include "gui/zones/UWindowComposerView.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

namespace Quillmark::WindowTesting {
namespace {

// Gives the view's name as UTF-8. A name that is still wide after the conversion, or has no 8-bit
// text, gives an empty string, because constructing std::string from a null pointer is undefined.
std::string composerTitle(UView* view)
{
	String text(view->getName());
	text.toMultiByte(kCP_UTF8);
	return text.isWideString() || !text.text8() ? std::string() : std::string(text.text8());
}

// A check box bound by its (substituted) name to the controller's value.
UView* makeComposerCheckBox(FViewNode* node, IController* controller)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	// The name in a template may hold variables, which the wizard installed by AlternateWizard
	// replaces. Without a current wizard the raw node name is looked up instead, and without a
	// controller the box gets a null value.
	const char8* name = wizard ? wizard->substituteVariables(node->getName(), false) : node->getName();
	Binding::Value* value = controller ? controller->getValue(name) : nullptr;
	return new UPlatformCheckBox(node->getRect(), value, u"");
}

// A view filled with the colour its "data" names (hexadecimal ARGB).
UView* makeComposerFill(FViewNode* node, IController*)
{
	// The "data" attribute has to start with hexadecimal digits, since stoul throws when it can
	// convert nothing. "FF00FF00" becomes 0xFF00FF00, the same number the tests compare with
	// fillOf and pixelAt.
	uint32 fill = uint32(std::stoul(node->getAttributeText("data"), nullptr, 16));
	return new ViewTesting::PaintView(node->getRect(), node->getName(), fill);
}

// A filled part that is never smaller than its minimums; "data" holds the colour and the
// minimum width and height ("FFFF0000 150 80").
class LimitedFill : public ViewTesting::PaintView
{
public:
	LimitedFill(const Rect& rect, uint32 fill, int32 minWidth, int32 minHeight)
	: PaintView(rect, "limited", fill), minWidth(minWidth), minHeight(minHeight)
	{
	}
	// Grows the rectangle to the minimums with its left and top edges fixed, and tells whether the
	// size was acceptable as it came. With minimums of 150 × 80, a 120 × 120 rectangle at 0,0
	// becomes 150 × 120 and the result is false.
	bool constrainRect(Rect& rect) override
	{
		// Has to be worked out before the edges move, as afterwards the rectangle meets the
		// minimums in any case.
		const bool fits = rect.getWidth() >= minWidth && rect.getHeight() >= minHeight;
		rect.right = rect.left + std::max(rect.getWidth(), minWidth);
		rect.bottom = rect.top + std::max(rect.getHeight(), minHeight);
		return fits;
	}
	// A minimum of 0 leaves that direction free: the side part of the "limits" skin limits its
	// width alone, the foot its height alone.
	int32 minWidth, minHeight;
};

// Numbers absent from "data" keep their starting value of 0. The fill is a plain unsigned because
// that is the type %x writes to.
UView* makeComposerLimited(FViewNode* node, IController*)
{
	unsigned fill = 0;
	int minWidth = 0, minHeight = 0;
	std::sscanf(node->getAttributeText("data"), "%x %d %d", &fill, &minWidth, &minHeight);
	return new LimitedFill(node->getRect(), fill, minWidth, minHeight);
}

// The template's controller: values by name, conditions as told, the messages it hears.
class OuterController : public RecordingController
{
public:
	// The pointer is borrowed from the map, which keeps the reference. An unknown name gives null,
	// and a null name is looked up as an empty one.
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	bool getFlag(const char8* name) override { return flags.count(name ? name : "") != 0; }
	std::map<std::string, IPtr<Binding::Value>> values;
	// A condition holds when its name is in this set. The set starts empty, so the 'hasBottom'
	// condition of the "named" composer is false unless a test adds it.
	std::set<std::string> flags;
};

// Each windowcomposer serves one group of tests, and its items find their contents in the
// templates of the same name. The order of the items matters: it sets the numbers in the show
// names and the nesting of the parts. Template sizes matter too, since the pixel and layout checks
// build on them: a centre of 200 beside a side part of 60 fills a width of 260.
constexpr const char* kComposerSkin =
    "<skin><resources>"
    "<windowcomposer name='ordered'>"
    "<item name='Center' location='center' style='optional'/>"
    "<item name='LeftA' location='left' style='optional default-show' title='Left A'/>"
    "<item name='TopT' location='top inner' style='optional default-show' title='Top T'/>"
    "<item name='LeftB' location='left' style='optional default-show' title='Left B'/>"
    "</windowcomposer>"
    "<windowcomposer name='named'>"
    "<item name='Top1' location='top' style='optional' title='One'/>"
    "<item name='Left1' location='left' style='optional no-checkbox'/>"
    "<item name='Top2' location='top' value='outerShow' title='Two'/>"
    "<item name='Bottom1' location='bottom' style='optional' condition='hasBottom' title='Bottom'/>"
    "<item name='Plain' location='right'/>"
    "<item name='Nowhere' style='optional'/>"
    "</windowcomposer>"
    "<windowcomposer name='exclusive'>"
    "<item name='Center' location='center'/>"
    "<item name='G1' location='bottom' style='optional default-show' exclusive='g' title='G1'/>"
    "<item name='G2' location='bottom' style='optional default-show' exclusive='g' title='G2'/>"
    "<item name='G3' location='bottom' style='optional' exclusive='g' title='G3'/>"
    "</windowcomposer>"
    "<windowcomposer name='nocenter'>"
    "<item name='TopT' location='top' style='optional default-show' title='Top T'/>"
    "<item name='Side' location='right' style='optional default-show' title='Side'/>"
    "</windowcomposer>"
    "<windowcomposer name='side'>"
    "<item name='Center' location='center'/>"
    "<item name='Side' location='right' style='optional default-show' title='Side'/>"
    "</windowcomposer>"
    "<windowcomposer name='limits'>"
    "<item name='LCenter' location='center'/>"
    "<item name='LFoot' location='bottom' style='optional default-show' title='Foot'/>"
    "<item name='LSide' location='right' style='optional default-show sizable' title='Side'/>"
    "</windowcomposer>"
    "</resources><templates>"
    "<template name='LCenter' size='0,0,200,120'>"
    "<view name='composer-limited' data='FFFF0000 150 80' size='0,0,200,120' attach='all'/></template>"
    "<template name='LSide' size='0,0,60,120'>"
    "<view name='composer-limited' data='FF00FFFF 40 0' size='0,0,60,120' attach='all'/></template>"
    "<template name='LFoot' size='0,0,260,30'>"
    "<view name='composer-limited' data='FF0000FF 0 20' size='0,0,260,30' attach='all'/></template>"
    "<template name='Center' size='0,0,200,120'><view name='composer-fill' data='FFFF0000' size='0,0,200,120' attach='all'/></template>"
    "<template name='LeftA' size='0,0,40,120'><view name='composer-fill' data='FF00FF00' size='0,0,40,120'/></template>"
    "<template name='LeftB' size='0,0,40,120'><view name='composer-fill' data='FF0000FF' size='0,0,40,120'/></template>"
    "<template name='TopT' size='0,0,200,30'><view name='composer-fill' data='FFFFFF00' size='0,0,200,30'/></template>"
    "<template name='G1' size='0,0,200,30'/><template name='G2' size='0,0,200,30'/><template name='G3' size='0,0,200,30'/>"
    "<template name='Side' size='0,0,60,120'><view name='composer-fill' data='FF00FFFF' size='0,0,60,120'/></template>"
    "</templates></skin>";

// Parses the skin into a wizard of its own for each test, makes that wizard the current one and
// supplies the surrounding controller. Tests then call make() with the name of a composer in the
// skin.
class WindowComposerTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		// SetUp runs for each test, but the static initialiser registers the view creators once
		// per process. They must be known before a test creates views from the templates.
		static const bool registered = UIWizard::registerControlCreator("surface::checkbox", makeComposerCheckBox) &&
		                               UIWizard::registerViewCreator("composer-fill", makeComposerFill) &&
		                               UIWizard::registerViewCreator("composer-limited", makeComposerLimited);
		(void)registered;
		// A failed assertion leaves SetUp at once, so the current wizard and the outer controller
		// would still be null.
		ASSERT_TRUE(wizard.parseDescription(kComposerSkin));
		current = std::make_unique<UIWizard::AlternateWizard>(&wizard);
		outer = owned(new OuterController);
	}
	void TearDown() override
	{
		// Ends the wizard's time as the current one while the wizard member still exists.
		current.reset();
		outer.reset();
		WindowCoreTest::TearDown();
	}
	// Reads the description from the skin and builds a controller on it that refers to the
	// fixture's outer controller. The resource must be a composer name from kComposerSkin, as the
	// node found is dereferenced.
	IPtr<UWindowComposerController> make(const char8* resource)
	{
		FTagNode* node = wizard.getDescription()->findWindowComposer(resource);
		EXPECT_NE(node, nullptr) << resource;
		IPtr<UWindowComposerDescription> description = owned(UWindowComposerDescription::fromNode(*node));
		return owned(new UWindowComposerController(description, outer));
	}
	// Lists the names in the order of the description. An item that takes no part keeps its place
	// with an empty name, so positions match getItem.
	static std::vector<std::string> showNames(UWindowComposerController& controller)
	{
		std::vector<std::string> names;
		UWindowComposerDescription* description = controller.getDescription();
		for(int32 i = 0; i < description->countItems(); i++)
			names.push_back(description->getItem(i)->showName);
		return names;
	}

	// Declared before the alternate that points to it. Members are destroyed in reverse order, so
	// the wizard outlives the alternate even when TearDown did not reset it.
	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> current;
	IPtr<OuterController> outer;
};

// The number in a show name counts within its side: "Top2" is the third item but the second on
// top, hence show-top1.
TEST_F(WindowComposerTest, ItemsTakingPartGetShowAndTitleValuesBySide)
{
	outer->values["outerShow"] = owned(new Binding::IntValue);
	IPtr<UWindowComposerController> controller = make("named");
	// "Nowhere" has no location and is no item; "Plain" takes no part.
	EXPECT_EQ(showNames(*controller),
	          (std::vector<std::string>{"show-top0", "show-left0", "show-top1", "show-bottom0", ""}));
	// This container holds the composer's own values, whereas getValue of the controller also
	// reaches the outer one. That is why show-top1 is null here and still found through the
	// controller below.
	UValueContainer& values = controller->getValues();
	EXPECT_NE(values.getValue("show-top0"), nullptr);
	EXPECT_NE(values.getValue("title-top0"), nullptr);
	EXPECT_NE(values.getValue("show-left0"), nullptr);
	EXPECT_EQ(values.getValue("title-left0"), nullptr) << "no check box";
	EXPECT_EQ(values.getValue("show-top1"), nullptr) << "the outer controller's value shows it";
	EXPECT_EQ(controller->getValue("show-top1"), outer->values["outerShow"].get());
	EXPECT_EQ(controller->getValue("outerShow"), outer->values["outerShow"].get());
	EXPECT_NE(values.getValue("show-bottom0"), nullptr);
	EXPECT_EQ(values.getValue("title-bottom0"), nullptr) << "its condition does not hold";
	String title;
	values.getValue("title-top0")->toString(title);
	EXPECT_EQ(title.compare(ConstString("One")), 0);
	// The flag agrees with the presence of a title value: set for "Top1", clear for "Left1", whose
	// no-checkbox style leaves it without one.
	EXPECT_TRUE(controller->getFlag("title-top0"));
	EXPECT_FALSE(controller->getFlag("title-left0"));
	// The surrounding controller finds the composer under its name.
	EXPECT_NE(outer->getObject("window-composer"), nullptr);
	// The outer controller must not be left with a pointer to a composer that is gone.
	controller.reset();
	EXPECT_EQ(outer->getObject("window-composer"), nullptr);
}

TEST_F(WindowComposerTest, OneOfAnExclusiveGroupIsShown)
{
	IPtr<UWindowComposerController> controller = make("exclusive");
	UValueContainer& values = controller->getValues();
	// Both parts marked default-show start at 1 although they share a group. Exclusion takes
	// effect with an edit, not when the values are made.
	EXPECT_EQ(values.getValue("show-bottom0")->getValue(), 1);
	EXPECT_EQ(values.getValue("show-bottom1")->getValue(), 1);
	// Messages sent while the controller was set up must not enter the count below.
	outer->log.clear();
	values.getValue("show-bottom2")->performEdit(1);
	EXPECT_EQ(values.getValue("show-bottom0")->getValue(), 0);
	EXPECT_EQ(values.getValue("show-bottom1")->getValue(), 0);
	// One message for the part switched on and one for each of the two switched off.
	EXPECT_EQ(outer->count("ComposerLayoutChanged"), 3);
}

TEST_F(WindowComposerTest, ACopyHasValuesOfItsOwn)
{
	IPtr<UWindowComposerController> controller = make("exclusive");
	// The clone comes back as a new reference under a base type, so it is cast and then owned
	// here.
	IPtr<UWindowComposerController> copy = owned(static_cast<UWindowComposerController*>(controller->clone()));
	ASSERT_NE(copy->getValue("show-bottom0"), controller->getValue("show-bottom0"));
	EXPECT_EQ(copy->getValue("show-bottom0")->getValue(), 1);
	// The group has to act on the copy's own values. If the copy still listened to the original's,
	// the wrong set would be switched off.
	copy->getValue("show-bottom2")->performEdit(1);
	EXPECT_EQ(copy->getValue("show-bottom0")->getValue(), 0);
	EXPECT_EQ(controller->getValue("show-bottom0")->getValue(), 1);
}

TEST_F(WindowComposerTest, AGoneOuterControllerIsNoLongerAsked)
{
	IPtr<UWindowComposerController> controller = make("exclusive");
	// The fixture holds the last reference, so this destroys the outer controller: the composer
	// refers to it without keeping it alive.
	outer.reset();
	EXPECT_EQ(controller->getOuter(), nullptr);
	// The exclusive group still works, as it depends on the composer's own values and not on the
	// outer controller.
	controller->getValue("show-bottom2")->performEdit(1);
	EXPECT_EQ(controller->getValue("show-bottom0")->getValue(), 0);
}

TEST_F(WindowComposerTest, TheBuiltInSetupTemplateComesOnlyWhenTheSkinLacksOne)
{
	// Checked before make(), because creating a composer controller is what adds the built-in
	// template to the skin's description.
	EXPECT_EQ(wizard.getDescription()->getTemplate("WindowComposer"), nullptr);
	IPtr<UWindowComposerController> controller = make("named");
	ASSERT_NE(wizard.getDescription()->getTemplate("WindowComposer"), nullptr);
	// The popup is built for the surrounding controller, which names the composer.
	UView* popup = wizard.createView("WindowComposer", outer, nullptr);
	ASSERT_NE(popup, nullptr);
	std::vector<std::string> titles;
	// Held in a std::function so that the lambda can call itself by reference. It visits a view
	// before its children, which fixes the order of the collected titles.
	std::function<void(UView*)> collect = [&](UView* view) {
		if(castTo<UPlatformCheckBox>(view))
			titles.push_back(composerTitle(view));
		for(int32 i = 0; i < view->getChildCount(); i++)
			collect(view->getChild(i));
	};
	collect(popup);
	// "Left1" declines a check box, the condition of "Bottom1" does not hold and "Plain" takes no
	// part. "Two" is listed even though the outer controller has no outerShow value in this test.
	EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two"}));
	// The popup was never given to a parent, so the test releases it.
	popup->release();

	UIWizard other;
	ASSERT_TRUE(other.parseDescription("<skin><templates><template name='WindowComposer' size='0,0,10,10'/></templates>"
	                                   "<resources><windowcomposer><item name='X' location='top' style='optional'/>"
	                                   "</windowcomposer></resources></skin>"));
	UIWizard::AlternateWizard otherCurrent(&other);
	FTagNode* node = other.getDescription()->findWindowComposer("");
	if(node)
	{
		IPtr<UWindowComposerDescription> description = owned(UWindowComposerDescription::fromNode(*node));
		// Creating the controller is the step that could add the built-in template; the object
		// itself is not needed further.
		IPtr<UWindowComposerController> kept = owned(new UWindowComposerController(description, outer));
	}
	// The skin's own template is empty. Children here would mean the built-in one had taken its
	// place.
	EXPECT_EQ(other.getDescription()->getTemplate("WindowComposer")->getChildren().size(), 0u);
}


// Searches depth first and returns the colour of the first painted view, LimitedFill included. 0
// stands for a null view or nothing found, so test colours must not be 0.
uint32 fillOf(UView* view)
{
	if(!view)
		return 0;
	if(auto* paint = dynamic_cast<ViewTesting::PaintView*>(view))
		return paint->fill;
	for(int32 i = 0; i < view->getChildCount(); i++)
		if(uint32 found = fillOf(view->getChild(i)))
			return found;
	return 0;
}

// The item views are nested like shells: each holds one side part as its extension and everything
// further in as its base view. The checks walk from the outermost shell to the centre.
TEST_F(WindowComposerTest, PartsWrapTheCentreInnerSidesFirst)
{
	IPtr<UWindowComposerController> controller = make("ordered");
	IPtr<UView> composed = owned(UWindowComposerView::composeView(controller, Rect(0, 0, 400, 300)));
	// Centre, then the inner top part T around it, then B, then A outermost.
	auto* a = castTo<UWindowComposerItemView>(composed.get());
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(fillOf(a->findExtension()), 0xFF00FF00u);
	EXPECT_TRUE(a->getStyle() & UExtensibleView::kLeft);
	auto* b = castTo<UWindowComposerItemView>(a->getBaseView());
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(fillOf(b->findExtension()), 0xFF0000FFu);
	auto* t = castTo<UWindowComposerItemView>(b->getBaseView());
	ASSERT_NE(t, nullptr);
	EXPECT_TRUE(t->getStyle() & UExtensibleView::kTop);
	EXPECT_EQ(fillOf(t->getBaseView()), 0xFFFF0000u);
	// The base is no further item view, so the chain ends at the centre.
	EXPECT_EQ(castTo<UWindowComposerItemView>(t->getBaseView()), nullptr);

	// Without a centre the first side part in composition order is the innermost view.
	IPtr<UWindowComposerController> sides = make("nocenter");
	IPtr<UView> noCenter = owned(UWindowComposerView::composeView(sides, Rect(0, 0, 400, 300)));
	auto* top = castTo<UWindowComposerItemView>(noCenter.get());
	ASSERT_NE(top, nullptr);
	EXPECT_TRUE(top->getStyle() & UExtensibleView::kTop);
	// "Side" is listed after "TopT" and still lies inside it, just as "LeftB" lies inside "LeftA":
	// among parts of equal rank the later item is composed first.
	EXPECT_EQ(fillOf(top->getBaseView()), 0xFF00FFFFu);
}

// The composed parts of the "limits" description: the centre and the right part inside the
// bottom part's item view, which is the composer view's content.
struct LimitsParts
{
	UWindowComposerItemView* outer = nullptr; // the bottom part around the rest
	UWindowComposerItemView* inner = nullptr; // the right part around the centre
	UView* centre = nullptr;
	UView* side = nullptr;
	UView* foot = nullptr;
};

// Walks from the outside in and leaves a part null when it or the shell around it is absent. The
// pointers are borrowed and describe one moment; call it again after a part was hidden and shown.
LimitsParts limitsPartsOf(UWindowComposerView* view)
{
	LimitsParts parts;
	parts.outer = view->getChildCount() ? castTo<UWindowComposerItemView>(view->getChild(0)) : nullptr;
	parts.inner = parts.outer ? castTo<UWindowComposerItemView>(parts.outer->getBaseView()) : nullptr;
	if(parts.outer)
		parts.foot = parts.outer->findExtension();
	if(parts.inner)
	{
		parts.centre = parts.inner->getBaseView();
		parts.side = parts.inner->findExtension();
	}
	return parts;
}

// Adds a host window with a client size of 260 × 120 in which composer views can be attached. Its
// type name is the key under which the default pool keeps the window's settings.
class WindowComposerViewTest : public WindowComposerTest
{
protected:
	void SetUp() override
	{
		WindowComposerTest::SetUp();
		host = makeWindow(Rect(100, 100, 360, 220));
		host->setWindowTypeName("ComposerHost");
	}
	void TearDown() override
	{
		// The host and the views in it go first, while the wizard and the outer controller of the
		// base fixture still exist.
		host->closeAndRelease();
		host.reset();
		WindowComposerTest::TearDown();
	}
	// The host takes over the new view, and the view keeps the composer controller, whose local
	// reference ends here. Tests reach it again through getComposerController.
	UWindowComposerView* place(const char8* resource, const Rect& rect = Rect(0, 0, 260, 120))
	{
		IPtr<UWindowComposerController> controller = make(resource);
		auto* view = new UWindowComposerView(rect, controller);
		host->addView(view);
		return view;
	}
	// The "limits" description composed in a 260 × 150 view of the opened host window; true
	// when every part is there.
	bool composeLimits(UWindowComposerView*& view, LimitsParts& parts)
	{
		// The size equals the sum of the template sizes, 200 + 60 wide and 120 + 30 high, so the
		// parts start out unstretched.
		view = place("limits", Rect(0, 0, 260, 150));
		if(!host->open())
			return false;
		// Collected after opening, since the content is composed once the view is attached to an
		// open window.
		parts = limitsPartsOf(view);
		return parts.inner && parts.centre && parts.side && parts.foot;
	}
	IPtr<CountedWindow> host;
};

TEST_F(WindowComposerViewTest, ASidePartShowsAndHidesInThePixels)
{
	UWindowComposerView* view = place("side");
	ASSERT_TRUE(host->open());
	EXPECT_TRUE(view->isComposed());
	controller->flush();
	HeadlessTesting::HeadlessWindow* platform = platformOf(*host);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "composer-side-shown.png");
	// With the centre on 0 to 200 and the side part on 200 to 260, x = 20 samples the one and x =
	// 250 the other.
	EXPECT_EQ(platform->pixelAt(20, 60), 0xFFFF0000u);
	EXPECT_EQ(platform->pixelAt(250, 60), 0xFF00FFFFu);
	view->getComposerController()->getValue("show-right0")->performEdit(0);
	// The edit does not rebuild the parts at once. The deferred message has to arrive before the
	// repaint, or the picture would still show the old layout.
	Testing::deliverDeferred();
	host->invalid();
	controller->flush();
	savePicture(platform, "composer-side-hidden.png");
	EXPECT_NE(platform->pixelAt(250, 60), 0xFF00FFFFu);
	// The centre takes the hidden part's room; its fill follows as the template attaches it.
	EXPECT_EQ(platform->pixelAt(250, 60), 0xFFFF0000u);
}

TEST_F(WindowComposerViewTest, ShowStatesAndSizesGoWithTheViewAttributes)
{
	UWindowComposerView* view = place("exclusive");
	ASSERT_TRUE(host->open());
	IPtr<FAttributes> written = owned(new FAttributes);
	EXPECT_TRUE(view->writeAttributes(*written));
	// A show state is stored under the item's title, which equals its name in this skin.
	EXPECT_EQ(written->getInt64Value("G1"), 1);
	EXPECT_EQ(written->getInt64Value("G3"), 0);
	ASSERT_NE(written->getAttributes("ViewAttr"), nullptr);

	// Read after attaching: a stored exclusive part switches the others off at once.
	IPtr<FAttributes> stored = owned(static_cast<FAttributes*>(written->clone()));
	// All three parts are now stored as shown, which their exclusive group does not allow; reading
	// has to leave "G3" alone switched on.
	stored->setInt64("G3", 1);
	EXPECT_TRUE(view->readAttributes(*stored));
	// Hides the fixture's member of the same name, which other tests use to flush the window.
	UWindowComposerController* controller = view->getComposerController();
	EXPECT_EQ(controller->getValue("show-bottom2")->getValue(), 1);
	EXPECT_EQ(controller->getValue("show-bottom0")->getValue(), 0);
	EXPECT_EQ(controller->getValue("show-bottom1")->getValue(), 0);

	// Read before attaching: kept until the content is composed.
	IPtr<UWindowComposerController> later = make("exclusive");
	auto* detached = new UWindowComposerView(Rect(0, 0, 260, 120), later);
	EXPECT_TRUE(detached->readAttributes(*stored));
	EXPECT_FALSE(detached->isComposed());
	// The show state takes effect at once, even though there are no parts yet to lay out.
	EXPECT_EQ(later->getValue("show-bottom0")->getValue(), 0);
	// The host is already open, so adding the view attaches it and composes its content straight
	// away.
	host->addView(detached);
	EXPECT_TRUE(detached->isComposed());
	EXPECT_EQ(detached->getFrameRect(), Rect(0, 0, 260, 120));

	// Without "ViewAttr" the stored show states are not read either.
	IPtr<FAttributes> bare = owned(new FAttributes);
	bare->setInt64("G1", 1);
	EXPECT_TRUE(view->readAttributes(*bare));
	EXPECT_EQ(controller->getValue("show-bottom0")->getValue(), 0);
}

TEST_F(WindowComposerViewTest, APartWithoutTitleStoresUnderTheEmptyName)
{
	UWindowComposerView* view = place("named");
	ASSERT_TRUE(host->open());
	IPtr<FAttributes> written = owned(new FAttributes);
	EXPECT_TRUE(view->writeAttributes(*written));
	EXPECT_TRUE(written->contains("")) << "Left1 has no title";
	// The key is the title "One", not the item's name "Top1".
	EXPECT_TRUE(written->contains("One"));
}

TEST_F(WindowComposerViewTest, ACorruptedPartDropsTheWindowTypesDefaults)
{
	UWindowComposerView* view = place("side");
	ASSERT_TRUE(host->open());
	FDefaultPool* pool = UWindow::getDefaultPool();
	ASSERT_NE(pool, nullptr);
	// Gives the window type an entry, so that its absence at the end proves something.
	pool->getDefaults("ComposerHost")->setInt("Kept", 1);
	auto* item = castTo<UWindowComposerItemView>(view->getChild(0));
	ASSERT_NE(item, nullptr);
	EXPECT_FALSE(view->checkSubViewSizeCorruption());
	// Sets the mark by hand instead of forcing a bad layout. The qualified call picks the setInt
	// of the attribute list base.
	item->FStrIDAttributeList::setInt(UWindowComposerItemView::kCorruptedKey, 1);
	IPtr<FAttributes> written = owned(new FAttributes);
	EXPECT_TRUE(view->writeAttributes(*written));
	// Writing succeeds, but the sizes of a corrupted layout are left out so that they are not
	// restored later.
	EXPECT_EQ(written->countListItems("ViewAttr"), 0);
	EXPECT_FALSE(written->contains("ViewAttr"));
	// The defaults are looked up after both calls, because writeAttributes does not drop them on
	// the spot.
	controller->processAll();
	Testing::deliverDeferred();
	EXPECT_EQ(pool->findDefaults("ComposerHost"), nullptr);
}

// Views inside the composer were made for the surrounding controller and find it through
// their parents, not the composer's own.
TEST_F(WindowComposerViewTest, PartsFindTheSurroundingController)
{
	IPtr<UBaseView> root = owned(new UBaseView(Rect(0, 0, 260, 120)));
	root->setController(outer);
	host->addView(root);
	IPtr<UWindowComposerController> composer = make("side");
	auto* view = new UWindowComposerView(Rect(0, 0, 260, 120), composer);
	root->addView(view);
	ASSERT_TRUE(host->open());
	auto* item = castTo<UWindowComposerItemView>(view->getChild(0));
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(view->getController(), static_cast<IController*>(outer.get()));
	EXPECT_EQ(item->getBaseView()->getController(), static_cast<IController*>(outer.get()));
	EXPECT_EQ(view->getComposerController(), composer.get());
	// Takes the outer controller off the view tree before the teardown drops it.
	root->setController(nullptr);
}

// The item view's size check asks the parts: the centre gives way first, the side part the
// rest along its axis, and across it both parts take the whole change.
TEST_F(WindowComposerViewTest, TheSizeCheckAsksEveryPart)
{
	UWindowComposerView* view = nullptr;
	LimitsParts parts;
	ASSERT_TRUE(composeLimits(view, parts));
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 200, 120));
	EXPECT_EQ(parts.side->getFrameRect(), Rect(200, 0, 260, 120));
	EXPECT_EQ(parts.foot->getFrameRect(), Rect(0, 120, 260, 150));
	// Centre at least 150 × 80, side at least 40 wide, foot at least 20 high.
	const struct
	{
		Point wanted;
		Point accepted;
	} cases[] = {
	    {{260, 150}, {260, 150}}, {{230, 150}, {230, 150}}, {{200, 150}, {200, 150}}, {{180, 150}, {190, 150}},
	    {{260, 110}, {260, 110}}, {{260, 90}, {260, 100}},  {{400, 300}, {400, 300}}, {{100, 50}, {190, 100}},
	};
	// For a width of 180 the view must lose 80: the centre gives 50 down to 150, the side part 20
	// down to 40, and 190 is the least possible. For a height of 90 the centre row gives 40 down
	// to 80 and the foot 10 down to 20, which makes 100.
	for(const auto& c : cases)
	{
		// The origin is away from 0,0 to show that the check moves the right and bottom edges and
		// keeps the position.
		Rect rect(10, 20, 10 + c.wanted.x, 20 + c.wanted.y);
		EXPECT_EQ(parts.outer->constrainRect(rect), c.wanted == c.accepted) << c.wanted.x << "x" << c.wanted.y;
		EXPECT_EQ(rect, Rect(10, 20, 10 + c.accepted.x, 20 + c.accepted.y)) << c.wanted.x << "x" << c.wanted.y;
	}
	// Asking changes nothing.
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 200, 120));
	// A refused size marks nothing while it is merely asked about; the mark comes with a real
	// layout.
	EXPECT_FALSE(parts.outer->isMarkedCorrupted());
}

// After a size change the parts are laid out again by the same rule: every part spans the
// view across its axis, a hidden side part gives the centre all of its room, and a size the
// parts cannot take marks the item view.
TEST_F(WindowComposerViewTest, APartLayoutFollowsTheSize)
{
	UWindowComposerView* view = nullptr;
	LimitsParts parts;
	ASSERT_TRUE(composeLimits(view, parts));
	view->setRect(Rect(0, 0, 400, 250), true);
	// The side part keeps its width of 60 and the foot its height of 30, so the centre takes all
	// the growth: 400 - 60 = 340 and 250 - 30 = 220.
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 340, 220));
	EXPECT_EQ(parts.side->getFrameRect(), Rect(340, 0, 400, 220));
	EXPECT_EQ(parts.foot->getFrameRect(), Rect(0, 220, 400, 250));
	// The side part's separator lies beneath it, over the centre's edge.
	USeparatorView* separator = parts.inner->findSeparator();
	ASSERT_NE(separator, nullptr);
	EXPECT_EQ(separator->getFrameRect(), Rect(335, 0, 340, 220));

	// Named differently from the fixture's controller, which is still needed for processAll at the
	// end.
	UWindowComposerController* composer = view->getComposerController();
	composer->getValue("show-right0")->performEdit(0);
	Testing::deliverDeferred();
	EXPECT_EQ(parts.inner->findExtension(), nullptr);
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 400, 220));
	composer->getValue("show-right0")->performEdit(1);
	Testing::deliverDeferred();
	// Hiding removed the side part's view, so the old pointer in parts must not be used; the one
	// in use now is found afresh.
	parts = limitsPartsOf(view);
	ASSERT_NE(parts.side, nullptr);
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 340, 220));
	EXPECT_EQ(parts.side->getFrameRect(), Rect(340, 0, 400, 220));
	EXPECT_FALSE(view->checkSubViewSizeCorruption());

	// Too small: the parts keep their minimums and the outer item view marks itself.
	view->setRect(Rect(0, 0, 180, 90), true);
	// The minimums add up to 190 × 100, more than the 180 × 90 of the view, so the parts reach
	// past its right and bottom edges.
	EXPECT_EQ(parts.centre->getFrameRect(), Rect(0, 0, 150, 80));
	EXPECT_EQ(parts.side->getFrameRect(), Rect(150, 0, 190, 80));
	EXPECT_EQ(parts.foot->getFrameRect(), Rect(0, 80, 190, 100));
	ASSERT_NE(parts.inner->findSeparator(), nullptr);
	EXPECT_EQ(parts.inner->findSeparator()->getFrameRect(), Rect(145, 0, 150, 80));
	EXPECT_TRUE(parts.outer->isMarkedCorrupted());
	// The outer item view hands the inner one 190 × 80, which its parts can just take, so the
	// inner one has no reason to mark itself.
	EXPECT_FALSE(parts.inner->isMarkedCorrupted());
	EXPECT_TRUE(view->checkSubViewSizeCorruption());
	// Lets the work that the corruption mark set off finish while the host and its views still
	// exist.
	controller->processAll();
	Testing::deliverDeferred();
}

} // namespace
} // namespace Quillmark::WindowTesting
