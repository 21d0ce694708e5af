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

// One system scheme for the process: the scheme registry keeps what registers with it.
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
	// The scheme took itself off the platform scheme.
	EXPECT_EQ(factory->platformScheme.listener, nullptr);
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

} // namespace Quillmark
