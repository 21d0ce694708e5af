/*
 * Checks the platform layer with no application behind it, then through a start and a stop. The
 * first test builds a context by itself and expects neutral answers and untouched output values.
 * The second works on state shared by the whole process, namely the registered maker, the running
 * platform and the bitmap drawing factory, so its steps depend on their order.
 */
#include "HeadlessTestSupport.h"

#include "gui/app/Context.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"

namespace Quillmark::HeadlessTesting {
namespace {

// A string result that lives on a test's stack: the counts are constants and release deletes
// nothing, so it has to outlive the call that fills it.
class StartupStringResult : public UI::Platform::IStringResult
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult setText(const char16* value, uint32 length) override
	{
		// Copies exactly length units, so the value needs no terminator and the text outlasts the
		// caller's buffer.
		text.assign(value, length);
		return ResultOk;
	}
	std::u16string text;
};

TEST(PlatformContextTest, WithoutApplicationTheContextAnswersNeutrally)
{
	IPtr<UI::Platform::Context> context = owned(new UI::Platform::Context);
	EXPECT_EQ(context->canExecuteCommand("File", "Open"), ResultFalse);
	EXPECT_EQ(context->executeCommand("File", "Open"), ResultFalse);
	EXPECT_EQ(context->openDocument(u"/x", 2), ResultFalse);
	EXPECT_EQ(context->showAboutBox(), ResultFalse);
	EXPECT_EQ(context->performStartupActions(), ResultOk);
	// Filled beforehand so that a failed load can be seen to leave it alone.
	Geometry::Point place{1, 2};
	EXPECT_EQ(context->loadWindowLocation("Main", place), ResultFalse);
	EXPECT_EQ(place, (Geometry::Point{1, 2}));
	EXPECT_EQ(std::u16string(context->translate(u"Cancel")), u"Cancel");

	UI::Platform::ICommandLine* line = context->getCommandLine();
	const char8* text = "kept";
	int32 length = 4;
	// The index equal to the count is the first one past the end.
	EXPECT_EQ(line->getArgument(line->getCount(), text, length), ResultInvalidArgument);
	EXPECT_STREQ(text, "kept");
	EXPECT_EQ(context->createDesktopDragPeer(nullptr), ResultInvalidArgument);
	UI::Platform::IDragPeer* first = nullptr;
	UI::Platform::IDragPeer* second = nullptr;
	ASSERT_EQ(context->createDesktopDragPeer(&first), ResultOk);
	ASSERT_EQ(context->createDesktopDragPeer(&second), ResultOk);
	EXPECT_EQ(first, second);
	int32 result = 0;
	// No desktop exists outside the view fixture.
	EXPECT_EQ(first->onDragEvent({}, result), ResultNotInitialized);

	StartupStringResult display;
	EXPECT_EQ(context->getKeyDisplayString(UKeyCode(u'A', 145, UKeyCode::kCommand).getRaw(), &display), ResultOk);
	EXPECT_FALSE(display.text.empty());
	// No application's controller exists here: the controller rows touch nothing.
	const uint8 flagBefore = UController::instance().getControllerFlag();
	// Adding 3 gives a different flag even where uint8 wraps, as from 254 to 1, so an accepted
	// write would show in the next check.
	context->setControllerFlag(uint8(flagBefore + 3));
	EXPECT_EQ(UController::instance().getControllerFlag(), flagBefore);
	EXPECT_EQ(context->quit(0), ResultOk);
	EXPECT_FALSE(UController::instance().isQuitting());
}

TEST(PlatformStartupTest, StartingBuildsTheRegisteredPlatformOnceAndStoppingRemovesIt)
{
	// Kept here and put back in the last line, because later tests in the same process use the
	// same factory.
	IPtr<Graphics::IFactory> saved = GTK::getHiDPIBitmapDrawing();
	GTK::setHiDPIBitmapDrawing(nullptr);
	UI::Platform::stopPlatform(); // nothing started: nothing happens
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	UI::Platform::startPlatform(1, 0);
	// Without a maker the null platform stays.
	EXPECT_EQ(UI::Platform::MacFactory::get(), nullptr);
	UI::Platform::stopPlatform();

	UI::Platform::Headless::registerMaker(testOptions());
	UI::Platform::startPlatform(1, 0);
	ASSERT_TRUE(UI::Platform::isPlatformStarted());
	Controller* first = UI::Platform::Headless::getController();
	ASSERT_NE(first, nullptr);
	EXPECT_NE(UI::Platform::MacFactory::getContext(), nullptr);
	EXPECT_EQ(GTK::getHiDPIBitmapDrawing().get(), GTK::Testing::loadedFactory());
	// A second start leaves the running platform alone.
	UI::Platform::startPlatform(1, 0);
	EXPECT_EQ(UI::Platform::Headless::getController(), first);

	UI::Platform::stopPlatform();
	EXPECT_FALSE(UI::Platform::isPlatformStarted());
	EXPECT_EQ(UI::Platform::MacFactory::get(), nullptr);
	EXPECT_EQ(UI::Platform::MacFactory::getContext(), nullptr);
	EXPECT_EQ(GTK::getHiDPIBitmapDrawing().get(), nullptr);
	// Takes the maker out again, so a later start does not build a headless platform from these
	// options.
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	GTK::setHiDPIBitmapDrawing(saved);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
