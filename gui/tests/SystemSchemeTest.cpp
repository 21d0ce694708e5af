// The platform scheme: defaults on the null platform, colours, metrics and appearance from an
// installed platform scheme, and the notices that reload it.

#include "ViewTestSupport.h"

#include "gui/skin/UIWizard.h"
#include "gui/view/USystemScheme.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"
#include "platform/host/HostAppearance.h"

namespace Quillmark {

namespace {

// One system scheme for the process, the one the scheme registry finds under "system".
USystemScheme& systemScheme()
{
	static USystemScheme* scheme = [] {
		auto* made = new USystemScheme;
		made->resetToDefaults();
		return made;
	}();
	return *scheme;
}

class TestPlatformScheme : public UI::Platform::NoScheme
{
public:
	tresult setListener(UI::Platform::ISchemeListener* newListener) override
	{
		listener = newListener;
		return ResultOk;
	}
	tresult getNamedColor(const char8* name, uint32& argb) override
	{
		if(std::strcmp(name, "controlColor") != 0)
			return 2;
		argb = 0xFF102030u;
		return ResultOk;
	}
	tresult getAppearance(int32& value) override
	{
		value = appearance;
		return ResultOk;
	}
	tresult getSystemColor(int32 index, uint32& argb) override
	{
		if(index != UScheme::kWindowBack && index != UScheme::kLabelColor)
			return 1;
		argb = index == UScheme::kLabelColor ? 0xFF0000FFu : 0xFF222222u;
		return ResultOk;
	}
	tresult getMetric(int32 metric, double& value) override
	{
		value = metric == 0 ? 12.5 : 24.4;
		return ResultOk;
	}
	int32 appearance = 1;
	UI::Platform::ISchemeListener* listener = nullptr;
};

class SchemeFactory final : public UI::Platform::NoFactory
{
public:
	UI::Platform::IScheme* getScheme() override { return &platformScheme; }
	TestPlatformScheme platformScheme;
};

// The platform scheme answering from the host's appearance.
class HostPlatformScheme : public UI::Platform::NoScheme
{
public:
	tresult setListener(UI::Platform::ISchemeListener*) override { return ResultOk; }
	tresult getNamedColor(const char8* name, uint32& argb) override
	{
		return Host::appearanceNamedColor(name, argb) ? ResultOk : 2;
	}
	tresult getAppearance(int32& value) override
	{
		value = Host::appearance();
		return ResultOk;
	}
	tresult getSystemColor(int32 index, uint32& argb) override
	{
		return Host::appearanceColor(index, argb) ? ResultOk : 1;
	}
	tresult getMetric(int32 metric, double& value) override
	{
		return Host::appearanceMetric(metric, value) ? ResultOk : 1;
	}
};

class HostSchemeFactory final : public UI::Platform::NoFactory
{
public:
	UI::Platform::IScheme* getScheme() override { return &platformScheme; }
	HostPlatformScheme platformScheme;
};

struct CountingListener : ISystemSchemeChangeListener
{
	void onSystemSchemeChanged() override { ++count; }
	int32 count = 0;
};

} // namespace

TEST(SystemSchemeTest, NullPlatformGivesTheDefaults)
{
	USystemScheme& scheme = systemScheme();
	IPtr<UScheme> plain = owned(new UScheme);
	plain->resetToDefaults();
	for(int32 index = 0; index < UScheme::kColorCount; ++index)
		EXPECT_EQ(scheme.getColor(index).getColor().toARGB(), plain->getColor(index).getColor().toARGB()) << index;
	EXPECT_EQ(&scheme.getFont(5), &scheme.getFont(0));
	EXPECT_EQ(&scheme.getFont(6), &scheme.getFont(0));
	EXPECT_NE(&scheme.getFont(1), &scheme.getFont(0));
	EXPECT_FALSE(scheme.acceptsSkinScheme());
	EXPECT_EQ(scheme.clone(), nullptr);
	EXPECT_EQ(scheme.getAppearance(), 0);
	EXPECT_EQ(USchemeClass::findRegisteredScheme("system"), &scheme);
	EXPECT_EQ(USystemScheme::getPlatformColor("controlColor").toARGB(), GTK::Color(GTK::kRedColor).toARGB());
	EXPECT_TRUE(scheme.isTypeOf("UScheme"));
}

TEST(SystemSchemeTest, ASkinChoosingTheSystemSchemeFindsTheLiveOne)
{
	// Run alone the process has no system scheme yet; after the tests above the process's own
	// one lives and keeps the name.
	UScheme* living = USchemeClass::findRegisteredScheme("system");
	{
		IPtr<USystemScheme> released = owned(new USystemScheme);
	}
	IPtr<USystemScheme> made = owned(new USystemScheme);
	made->resetToDefaults();
	UScheme* found = UIWizard::findScheme("system");
	ASSERT_EQ(found, living ? living : made.get());
	EXPECT_EQ(found->getColor(UScheme::kWindowBack).getColor().toARGB(),
	          made->getColor(UScheme::kWindowBack).getColor().toARGB());
	made = nullptr;
	EXPECT_EQ(UIWizard::findScheme("system"), living);
}

TEST(SystemSchemeTest, PlatformColoursMetricsAndNotices)
{
	// The process's system scheme registers first, so that the one made here is never found.
	systemScheme();
	auto* factory = new SchemeFactory;
	ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
		delete static_cast<SchemeFactory*>(made);
	}));
	{
		IPtr<USystemScheme> made = owned(new USystemScheme);
		USystemScheme& scheme = *made;
		EXPECT_EQ(scheme.getAppearance(), 1);
		ASSERT_NE(factory->platformScheme.listener, nullptr);
		scheme.resetToDefaults();
		EXPECT_EQ(scheme.getColor(UScheme::kWindowBack).getColor().toARGB(), 0xFF222222u);
		// Every font takes the label colour.
		EXPECT_EQ(scheme.getFont(3).getColor().toARGB(), 0xFF0000FFu);
		EXPECT_EQ(scheme.getMetric(6), 13);
		EXPECT_EQ(scheme.getMetric(12), 24);
		EXPECT_EQ(USystemScheme::getPlatformColor("controlColor").toARGB(), 0xFF102030u);
		EXPECT_EQ(USystemScheme::getPlatformColor("unknownColor").toARGB(), GTK::Color(GTK::kRedColor).toARGB());

		CountingListener listener;
		EXPECT_TRUE(scheme.addSystemSchemeListener(&listener));
		EXPECT_FALSE(scheme.addSystemSchemeListener(&listener));
		// The same appearance reloads nothing and tells nobody.
		factory->platformScheme.listener->appearanceChanged();
		EXPECT_EQ(listener.count, 0);
		factory->platformScheme.appearance = 2;
		factory->platformScheme.listener->appearanceChanged();
		EXPECT_EQ(listener.count, 1);
		EXPECT_EQ(scheme.getAppearance(), 2);
		EXPECT_TRUE(scheme.removeSystemSchemeListener(&listener));
	}
	// The scheme left the platform scheme's listeners: a notice reaches only the schemes that
	// live (the sanitizer watches), and the process's own one, hearing the appearance it has,
	// keeps its colours.
	factory->platformScheme.appearance = systemScheme().getAppearance();
	ASSERT_NE(factory->platformScheme.listener, nullptr);
	factory->platformScheme.listener->appearanceChanged();
	UI::Platform::destroyMacFactory();
}

TEST(SystemSchemeTest, TheHostAppearance)
{
	systemScheme();
	ASSERT_TRUE(UI::Platform::MacFactory::publish(new HostSchemeFactory, [](UI::Platform::IFactory* made) {
		delete static_cast<HostSchemeFactory*>(made);
	}));
	{
		IPtr<USystemScheme> scheme = owned(new USystemScheme);
		scheme->resetToDefaults();
		EXPECT_EQ(scheme->getAppearance(), 1);
		EXPECT_EQ(scheme->getColor(UScheme::kWindowBack).getColor().toARGB(), 0xFFECECECu);
		EXPECT_EQ(scheme->getColor(UScheme::kLabelColor).getColor().toARGB(), 0xFF1E1E1Eu);
		EXPECT_EQ(scheme->getMetric(6), 15);
		EXPECT_EQ(scheme->getMetric(12), 22);
		EXPECT_EQ(USystemScheme::getPlatformColor("controlAccentColor").toARGB(), 0xFF3D84F7u);
		EXPECT_EQ(USystemScheme::getPlatformColor("noSuchColor").toARGB(), GTK::Color(GTK::kRedColor).toARGB());
	}
	UI::Platform::destroyMacFactory();
	uint32 argb = 0;
	double value = 0;
	EXPECT_FALSE(Host::appearanceColor(40, argb));
	EXPECT_FALSE(Host::appearanceColor(-1, argb));
	EXPECT_FALSE(Host::appearanceMetric(2, value));
	EXPECT_FALSE(Host::appearanceNamedColor(nullptr, argb));
}

class SystemSchemeDrawingTest : public ViewTesting::ViewTest
{
protected:
	std::vector<uint32> drawArrow(UScheme& scheme, int32 height)
	{
		GTK::Bitmap target(30, 30, 0, 1.0);
		{
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
			device->setPen(GTK::Pen(GTK::Color(0xFF000000u), 1, false));
			scheme.drawArrow(*device, Rect(0, 0, 20, height), 3);
		}
		std::vector<uint32> pixels;
		for(int32 y = 0; y < 30; ++y)
			for(int32 x = 0; x < 30; ++x)
				pixels.push_back(ViewTesting::pixelOf(target, x, y));
		return pixels;
	}
};

TEST_F(SystemSchemeDrawingTest, DoubleChevronFromFifteenPixelsUp)
{
	USystemScheme& system = systemScheme();
	IPtr<UScheme> plain = owned(new UScheme);
	plain->resetToDefaults();
	EXPECT_EQ(drawArrow(system, 14), drawArrow(*plain, 14));
	EXPECT_NE(drawArrow(system, 15), drawArrow(*plain, 15));
}

namespace FlatLookTesting {

// Distinct opaque colours for the platform colour names of the flat look, and a window
// background the tests change.
constexpr uint32 kControlBackground = 0xFF2040A0u, kSeparator = 0xFFE0C010u, kControl = 0xFF30A050u,
                 kAccent = 0xFFA03060u, kControlHighlight = 0xFF6070F0u, kHighlight = 0xFFFFFFFFu,
                 kControlShadow = 0xFF8C8C8Cu, kBlack = 0xFF000000u;

class NamedColourScheme : public UI::Platform::NoScheme
{
public:
	tresult setListener(UI::Platform::ISchemeListener*) override { return ResultOk; }
	tresult getNamedColor(const char8* name, uint32& argb) override
	{
		const std::pair<const char8*, uint32> table[] = {
		    {"controlBackgroundColor", kControlBackground}, {"separatorColor", kSeparator},
		    {"controlColor", kControl},                     {"controlAccentColor", kAccent},
		    {"controlHighlightColor", kControlHighlight},   {"highlightColor", kHighlight},
		    {"controlShadowColor", kControlShadow},         {"windowBackgroundColor", windowBackground},
		};
		for(const auto& [known, colour] : table)
			if(std::strcmp(known, name) == 0)
			{
				argb = colour;
				return ResultOk;
			}
		return 2;
	}
	uint32 windowBackground = 0xFFECECECu;
};

class NamedColourFactory final : public UI::Platform::NoFactory
{
public:
	UI::Platform::IScheme* getScheme() override { return &platformScheme; }
	NamedColourScheme platformScheme;
};

// An offscreen that offers no draw device of its own, as devices do that draw through none.
class DeviceWithoutDrawDevice : public GTK::Offscreen
{
public:
	using Offscreen::Offscreen;
	Graphics::IDrawDevice* DEPRECATED_toDrawDevice(PrepareMode) override { return nullptr; }
};

// Records the flat parts the operations ask for.
class KindRecorder : public USystemScheme
{
public:
	bool drawSystemPart(GTK::IDevice& device, const Rect& rect, int32 kind) override
	{
		parts.emplace_back(kind, rect);
		return USystemScheme::drawSystemPart(device, rect, kind);
	}
	std::vector<std::pair<int32, Rect>> parts;
};

int32 channel(uint32 argb, int32 shift)
{
	return int32((argb >> shift) & 0xFF);
}

// A system scheme on the platform above, drawing into a 100 × 40 offscreen cleared to black.
class FlatLookTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		systemScheme();
		factory = new NamedColourFactory;
		ASSERT_TRUE(UI::Platform::MacFactory::publish(factory, [](UI::Platform::IFactory* made) {
			delete static_cast<NamedColourFactory*>(made);
		}));
		scheme = owned(new USystemScheme);
		scheme->resetToDefaults();
		clear(kBlack);
	}
	void TearDown() override
	{
		scheme.reset();
		UI::Platform::destroyMacFactory();
	}
	void clear(uint32 argb)
	{
		device->setBrush(GTK::Brush(GTK::Color(argb)));
		device->fillRect(Rect(0, 0, 100, 40));
	}
	uint32 at(int32 x, int32 y) { return ViewTesting::pixelOf(bitmap, x, y); }

	NamedColourFactory* factory = nullptr;
	IPtr<USystemScheme> scheme;
	GTK::Bitmap bitmap{100, 40, 0, 1.0};
	Core::ReferencePtr<GTK::Offscreen> device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap));
};

TEST_F(FlatLookTest, PartsFillTheirRectAndOutlineIt)
{
	const Rect rect(10, 5, 50, 35);
	struct Case
	{
		int32 kind;
		Rect drawn;
		uint32 fill;
		bool rounded;
	};
	const Case cases[] = {
	    {1, Rect(11, 6, 49, 34), kControlBackground, true},
	    {4, rect, kControl, false},
	    {5, rect, kAccent, false},
	    {6, Rect(11, 6, 49, 34), kControl, false},
	    {7, Rect(11, 6, 49, 34), kControl, false},
	    {12, Rect(10, 5, 50, 33), kAccent, false},
	    {13, Rect(10, 5, 50, 33), kControlBackground, false},
	    {14, Rect(10, 7, 50, 35), kAccent, false},
	    {15, Rect(10, 7, 50, 35), kControlBackground, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.kind);
		clear(kBlack);
		ASSERT_TRUE(scheme->drawSystemPart(*device, rect, c.kind));
		const Rect& d = c.drawn;
		const int32 cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
		EXPECT_EQ(at(cx, cy), c.fill);
		for(Point edge : {Point(d.left, cy), Point(d.right - 1, cy), Point(cx, d.top), Point(cx, d.bottom - 1)})
			EXPECT_EQ(at(edge.x, edge.y), kSeparator) << edge.x << "," << edge.y;
		// What the adjustment leaves out stays untouched.
		for(Point outside : {Point(rect.left, cy), Point(cx, rect.top), Point(cx, rect.bottom - 1)})
			if(!d.pointInside(outside))
				EXPECT_EQ(at(outside.x, outside.y), kBlack) << outside.x << "," << outside.y;
		if(c.rounded)
			EXPECT_NE(at(d.left, d.top), kSeparator);
		else
			EXPECT_EQ(at(d.left, d.top), kSeparator);
	}

	clear(kBlack);
	for(int32 kind : {-1, 0, 8, 9, 16, 17})
		EXPECT_FALSE(scheme->drawSystemPart(*device, rect, kind)) << kind;
	EXPECT_EQ(at(30, 20), kBlack);
}

TEST_F(FlatLookTest, FramesAndBoxesTintByTheWindowsBrightness)
{
	// Brightness counts the 16-bit channels: 0x74 (0x7400) is above 0.45, 0x73 (0x7300) is not.
	struct Case
	{
		uint32 window;
		uint32 below;
		int32 inside;
		int32 edge;
	};
	const Case cases[] = {
	    {0xFF747474u, 0xFFFFFFFFu, 0xF3, 0xDB}, // black at alpha 0x0C, then 0x19, over white
	    {0xFF737373u, kBlack, 0x0C, 0x24},       // white over black
	};
	for(const Case& c : cases)
		for(int32 kind : {2, 3, 10, 11})
		{
			SCOPED_TRACE(testing::Message() << std::hex << c.window << " kind " << std::dec << kind);
			factory->platformScheme.windowBackground = c.window;
			clear(c.below);
			ASSERT_TRUE(scheme->drawSystemPart(*device, Rect(10, 5, 50, 35), kind));
			EXPECT_NEAR(channel(at(30, 20), 16), c.inside, 1);
			EXPECT_NEAR(channel(at(30, 5), 0), c.edge, 1);
			EXPECT_NEAR(channel(at(10, 20), 8), c.edge, 1);
		}
}

TEST(FlatLookKinds, EveryOperationDrawsItsKind)
{
	systemScheme();
	GTK::Bitmap bitmap(60, 40, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&bitmap));
	IPtr<KindRecorder> recorder = owned(new KindRecorder);
	const Rect rect(10, 5, 50, 35);
	// Part codes of frames: the second value is the kind drawn, -1 for none.
	const std::pair<int32, int32> codes[] = {{0, 1},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 5},
	                                         {7, 6},   {8, 7},   {9, 4},   {10, 5},  {11, 10}, {12, 11}, {13, 12},
	                                         {14, 13}, {15, 14}, {16, 15}, {17, -1}, {18, -1}};
	for(const auto& [code, kind] : codes)
	{
		recorder->parts.clear();
		recorder->drawPart(*device, rect, code, nullptr);
		if(kind < 0)
		{
			EXPECT_TRUE(recorder->parts.empty()) << code;
			continue;
		}
		ASSERT_EQ(recorder->parts.size(), 1u) << code;
		EXPECT_EQ(recorder->parts[0].first, kind) << code;
		// A group frame's flat part lies inside its lighter edge.
		EXPECT_EQ(recorder->parts[0].second, code == 3 ? Rect(11, 6, 50, 35) : rect) << code;
	}
}

TEST_F(FlatLookTest, WithoutADrawDeviceThePartsAreBevelled)
{
	using Draw = std::function<void(UScheme&, GTK::IDevice&)>;
	const Rect r(10, 5, 50, 35);
	const GTK::Color red(0xFFFF0000u), green(0xFF00FF00u), blue(0xFF0000FFu);
	const Draw parts[] = {
	    [&](UScheme& s, GTK::IDevice& d) { s.drawWorkAreaFrame(d, r, true); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawDialogFrame(d, r, nullptr); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawGroupFrame(d, r, nullptr); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawButton(d, r, nullptr); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawPushedButton(d, r, nullptr, 1); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawDataFieldFrame(d, r); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawRaisedPanel(d, r); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawBox(d, r, true); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawTopTab(d, r, false); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawBottomTab(d, r, true); },
	    [&](UScheme& s, GTK::IDevice& d) { s.drawExpandBox(d, r, 1, red, green, blue); },
	};
	// The platform gives no table colours, so the system scheme's are the defaults.
	IPtr<UScheme> plain = owned(new UScheme);
	plain->resetToDefaults();
	auto render = [](UScheme& s, const Draw& draw) {
		GTK::Bitmap target(60, 40, 0, 1.0);
		{
			auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new DeviceWithoutDrawDevice(&target));
			draw(s, *offscreen);
		}
		std::vector<uint32> pixels;
		for(int32 y = 0; y < 40; ++y)
			for(int32 x = 0; x < 60; ++x)
				pixels.push_back(ViewTesting::pixelOf(target, x, y));
		return pixels;
	};
	for(size_t index = 0; index < std::size(parts); ++index)
	{
		std::vector<uint32> bevelled = render(*plain, parts[index]);
		EXPECT_NE(std::count(bevelled.begin(), bevelled.end(), 0u), std::ptrdiff_t(bevelled.size())) << index;
		EXPECT_EQ(render(*scheme, parts[index]), bevelled) << index;
	}
}

TEST_F(FlatLookTest, TitlesOfFramesOnTheDialogBackgroundTakeTheControlColour)
{
	// The offscreen draws for no view: the background is the scheme's window back.
	const GTK::Color window = scheme->getColor(UScheme::kWindowBack).getColor();
	GTK::Color brightened = window;
	brightened.scaleLightness(1.5f);
	const int32 margin = scheme->getMetric(0);
	// A dark window, so that the frames' tint shows on the black.
	factory->platformScheme.windowBackground = 0xFF202020u;
	for(bool group : {false, true})
	{
		SCOPED_TRACE(group ? "group" : "dialog");
		scheme->setColor(18, window);
		clear(kBlack);
		group ? scheme->drawGroupFrame(*device, Rect(0, 0, 80, 40), u"  ")
		      : scheme->drawDialogFrame(*device, Rect(0, 0, 80, 40), u"  ");
		EXPECT_EQ(at(margin + 1, 1), kControl);

		scheme->setColor(18, GTK::Color(0xFF405060u));
		clear(kBlack);
		group ? scheme->drawGroupFrame(*device, Rect(0, 0, 80, 40), u"  ")
		      : scheme->drawDialogFrame(*device, Rect(0, 0, 80, 40), u"  ");
		// The brightened background at alpha 0xE6 over black.
		const uint32 title = at(margin + 1, 1);
		EXPECT_NEAR(channel(title, 16), (brightened.red >> 8) * 0xE6 / 0xFF, 1);
		EXPECT_NEAR(channel(title, 0), (brightened.blue >> 8) * 0xE6 / 0xFF, 1);
		// Below the title the flat frame's left edge.
		EXPECT_NE(at(group ? 1 : 0, 30), kBlack);
	}
}

TEST_F(FlatLookTest, ExpandBoxesAreDisclosureTriangles)
{
	const GTK::Color red(0xFFFF0000u), green(0xFF00FF00u), blue(0xFF0000FFu);
	// A dotted pen on the device must not reach the triangle's outline.
	GTK::Pen dotted(GTK::Color(0xFFFFFFFFu), 1, false);
	dotted.setLineStyle(GTK::LineStyle(GTK::LineStyle::kDotted));
	device->setPen(dotted);
	scheme->drawExpandBox(*device, Rect(0, 0, 20, 20), 1, red, green, blue);
	scheme->drawExpandBox(*device, Rect(40, 0, 60, 20), 0, red, green, blue);
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	const Probe probes[] = {
	    // Expanded, pointing down.
	    {10, 5, 0xFF00FF00u},
	    {10, 15, 0xFF00FF00u},
	    {3, 15, kBlack},
	    {17, 15, kBlack},
	    // Collapsed, pointing right.
	    {45, 9, 0xFF00FF00u},
	    {55, 9, 0xFF00FF00u},
	    {55, 3, kBlack},
	    {55, 16, kBlack},
	};
	for(const Probe& p : probes)
		EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
	// The collapsed triangle's left side lies on x = 42: half of column 41 is outline, in every row.
	for(int32 y = 3; y < 16; ++y)
	{
		EXPECT_EQ(at(41, y), at(41, 3)) << y;
		EXPECT_GT(channel(at(41, y), 16), 0x40) << y;
		EXPECT_EQ(channel(at(41, y), 0), 0) << "the mark colour is not used";
	}
}

TEST_F(FlatLookTest, ColumnHeadersAndEdges)
{
	scheme->drawColumnHeader(*device, Rect(10, 5, 40, 25), false, true);
	EXPECT_EQ(at(20, 15), kControlHighlight);
	EXPECT_EQ(at(39, 15), kSeparator);
	EXPECT_EQ(at(39, 5), kControlHighlight) << "the separator starts one below the top";
	scheme->drawColumnHeader(*device, Rect(50, 5, 80, 25), true, false);
	EXPECT_EQ(at(60, 15), kBlack);
	EXPECT_EQ(at(79, 15), kSeparator);

	// Edges only tint, at alpha 0x54.
	clear(kBlack);
	scheme->drawEdge(*device, Rect(10, 5, 40, 25), true);
	scheme->drawEdge(*device, Rect(50, 5, 80, 25), false);
	EXPECT_NEAR(channel(at(10, 5), 8), 0xFF * 0x54 / 0xFF, 1);
	EXPECT_NEAR(channel(at(39, 24), 8), 0xFF * 0x54 / 0xFF, 1);
	EXPECT_NEAR(channel(at(50, 5), 8), 0x8C * 0x54 / 0xFF, 1);
	EXPECT_EQ(at(45, 15), kBlack);
}

TEST(SystemSchemeControls, TheNativeControlKindsAndNothingElse)
{
	// Text and help buttons, check boxes, radio buttons, scroll bars, progress bars and list
	// boxes are the platform's own controls; the slider is drawn by the scheme; knobs and
	// switches are not made yet.
	USystemScheme& scheme = systemScheme();
	for(int32 type = -1; type <= 10; ++type)
	{
		IPtr<UView> control = owned(scheme.createControl(type, Rect(0, 0, 20, 20), 0, nullptr, u"x"));
		const bool native = type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 8 || type == 9;
		EXPECT_EQ(bool(control), native || type == 5) << type;
		if(control)
			EXPECT_TRUE(control->isTypeOf(native ? "UPlatformControl" : "USlider", true)) << type;
	}
}

} // namespace FlatLookTesting

} // namespace Quillmark
