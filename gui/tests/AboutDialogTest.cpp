/*
 * Checks the about box in its splash and modal forms: layout, status text, picture replacement,
 * centring and lifetime. The layout tests hold their boxes in owning pointers and read the
 * geometry directly. The lifetime test uses a subclass that counts living instances, and drives
 * the modal loop with jobs posted before show is called. The fixture resets that count before each
 * test and expects it to be zero afterwards.
 */
#include "gui/tests/WindowTestSupport.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UAboutDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"

#include <limits>

namespace Quillmark::WindowTesting {

namespace AboutDialogTesting {

// An about box that counts how many of its kind are alive.
class CountedAbout : public UAboutDialog
{
public:
	CountedAbout(int32 mode, UBitmap* bitmap) : UAboutDialog(mode, u"About", false, bitmap) { alive()++; }
	~CountedAbout() override { alive()--; }
	static int32& alive()
	{
		// One counter shared by all instances; the fixture sets it back to 0, so a failed test
		// does not spoil the next.
		static int32 count = 0;
		return count;
	}
};

IPtr<UBitmap> plainBitmap(int32 width, int32 height)
{
	return owned(new UBitmap(Point(width, height), UBitmap::kDefaultFormat, 1.0));
}

ULabel* labelAt(UView& parent, int32 index)
{
	return castTo<ULabel>(parent.getChild(index));
}

class AboutDialogTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		CountedAbout::alive() = 0;
	}
	void TearDown() override
	{
		// Checked before the base class tears the window system down, so a box still alive is
		// reported here.
		EXPECT_EQ(CountedAbout::alive(), 0);
		WindowCoreTest::TearDown();
	}
};

} // namespace AboutDialogTesting

using namespace AboutDialogTesting;

TEST_F(AboutDialogTest, WithoutPictureTheNameIsCentredAboveAStatusLine)
{
	// The typed null selects the constructor that takes a view and not the one that takes a
	// bitmap.
	IPtr<UAboutDialog> box = owned(new UAboutDialog(UAboutDialog::kSplash, u"About", false, static_cast<UView*>(nullptr)));
	EXPECT_EQ(box->getSize(), Point(400, 200));
	// Clearing 0x280 from 0x408200 leaves 0x408000; only the 0x200 bit was set.
	EXPECT_EQ(box->getStyle(), 0x408200u & ~0x280u);
	EXPECT_EQ(box->getBackgroundColor().toARGB(), 0x00FFFFFFu);
	// Centred on the main monitor, 1920 x 1080.
	EXPECT_EQ(box->getPosition(), Point(760, 440));

	ASSERT_EQ(box->getChildCount(), 2);
	ULabel* name = labelAt(*box, 0);
	ULabel* status = labelAt(*box, 1);
	ASSERT_TRUE(name && status);
	EXPECT_EQ(std::string(name->getName().text8()), std::string(UController::getApplicationName().text8()));
	const Rect& nameFrame = name->getFrameRect();
	// The box is 400 wide, so the middle is 200; the tolerance of 1 allows for integer halving.
	EXPECT_NEAR((nameFrame.left + nameFrame.right) / 2, 200, 1);
	EXPECT_EQ(name->getAlignment(), 0);
	EXPECT_EQ(box->getStatusLabel(), status);
	EXPECT_EQ(status->getFrameRect().left, 10);
	EXPECT_EQ(status->getAlignment(), ULabel::kAlignLeft | ULabel::kAlignBottom);
	EXPECT_TRUE(status->getName().isEmpty());

	box->setStatusText(u"Loading skin");
	EXPECT_EQ(std::string(status->getName().text8()), "Loading skin");
	EXPECT_EQ(std::string(name->getName().text8()), std::string(UController::getApplicationName().text8()));

	// A copy has no status label of the original's; a label that left the box is forgotten.
	IPtr<UAboutDialog> copy = owned(static_cast<UAboutDialog*>(box->clone()));
	EXPECT_EQ(copy->getStatusLabel(), nullptr);
	copy->setStatusText(u"nowhere");
	// The test releases the label itself once it is out of the box, and the box must then no
	// longer point to it.
	box->removeView(status);
	status->release();
	EXPECT_EQ(box->getStatusLabel(), nullptr);
	box->setStatusText(u"gone");
}

TEST_F(AboutDialogTest, PicturesSetTheSizeAndANewSizeCentresAgain)
{
	IPtr<UBitmap> picture = plainBitmap(300, 100);
	IPtr<UAboutDialog> box = owned(new UAboutDialog(UAboutDialog::kModal, u"About", true, picture.get()));
	EXPECT_EQ(box->getSize(), Point(300, 100));
	EXPECT_EQ(box->getStyle(), 0x400280u);
	EXPECT_EQ(box->getStatusLabel(), nullptr);
	// There is no status label here, so the call must do nothing, in particular add no child.
	box->setStatusText(u"ignored");
	ASSERT_EQ(box->getChildCount(), 1);
	EXPECT_NE(castTo<UImage>(box->getChild(0)), nullptr);

	// Moved off centre on purpose: a picture of the same size must leave the box where it is, and
	// only a change of size may centre it again.
	box->setPosition(Point(20, 30));
	IPtr<UBitmap> same = plainBitmap(300, 100);
	EXPECT_TRUE(box->setImage(same.get()));
	EXPECT_EQ(castTo<UImage>(box->getChild(0))->getBitmap(), same.get());
	EXPECT_EQ(box->getSize(), Point(300, 100));
	EXPECT_EQ(box->getPosition(), Point(20, 30));

	IPtr<UBitmap> larger = plainBitmap(500, 300);
	EXPECT_TRUE(box->setImage(larger.get()));
	EXPECT_EQ(box->getSize(), Point(500, 300));
	// Centred on 1920 x 1080: (1920 - 500) / 2 is 710 and (1080 - 300) / 2 is 390.
	EXPECT_EQ(box->getPosition(), Point(710, 390));

	// A box without picture has nothing to replace.
	IPtr<UAboutDialog> plain = owned(new UAboutDialog(UAboutDialog::kModal, u"About", false, static_cast<UView*>(nullptr)));
	EXPECT_FALSE(plain->setImage(larger.get()));
}

TEST_F(AboutDialogTest, WithoutMonitorInformationThePlatformCentres)
{
	UI::Platform::Headless::Monitor broken;
	// A frame with a NaN coordinate stands for a monitor whose position cannot be used.
	broken.frame = {{std::numeric_limits<double>::quiet_NaN(), 0}, {10, 10}};
	broken.workArea = broken.frame;
	controller->setMonitors({broken});
	IPtr<UAboutDialog> box = owned(new UAboutDialog(UAboutDialog::kSplash, u"About", false, static_cast<UView*>(nullptr)));
	// With no usable monitor the box carries this attribute, set to 1, in place of a computed
	// position.
	const FStringIDAttribute* mark = box->FStrIDAttributeList::find("centerOnCreate");
	ASSERT_NE(mark, nullptr);
	EXPECT_EQ(const_cast<FStringIDAttribute*>(mark)->getInt(), 1);
	EXPECT_FALSE(UAboutDialog::centerOnMainMonitor(box.get(), Rect(0, 0, 10, 10)));
}

TEST_F(AboutDialogTest, TheSplashShowsAtOnceAndAClickClosesTheModalBox)
{
	auto* splash = new CountedAbout(UAboutDialog::kSplash, nullptr);
	splash->show();
	EXPECT_TRUE(splash->isOpen());
	EXPECT_TRUE(splash->hasBeenDrawn());
	EXPECT_TRUE(splash->hasStyle(0x400000));
	splash->setStatusText(u"Loading skin");
	controller->flush();
	savePicture(platformOf(*splash), "about-splash.png");
	// A splash runs no modal loop, so show returns with the box still open.
	EXPECT_TRUE(desktop->getModalStack().empty());
	splash->closeAndRelease();
	// The test still holds the reference from new and gives it up after closing; the modal boxes
	// below are already gone when show returns.
	splash->release();
	EXPECT_EQ(CountedAbout::alive(), 0);

	// The modal box owns itself while it is shown: a click ends it and it goes.
	IPtr<UBitmap> picture = plainBitmap(120, 80);
	auto* box = new CountedAbout(UAboutDialog::kModal, picture.get());
	bool sawLoop = false;
	// Posted before show, because show does not return until the modal loop has ended.
	controller->postJob([&] {
		sawLoop = !desktop->getModalStack().empty();
		controller->postClick(platformOf(*box), 40, 40);
	});
	box->show();
	EXPECT_TRUE(sawLoop);
	// The pointer must not be used from here on; only the counter can tell that the box was
	// destroyed.
	EXPECT_EQ(CountedAbout::alive(), 0);
	EXPECT_TRUE(desktop->getModalStack().empty());

	// The box has no button: Return and Enter close it as Escape does.
	for(const UKeyCode key : {UKeyCode(0, UKeyCode::kReturn, 0), UKeyCode(0, UKeyCode::kEnter, 0),
	                          UKeyCode(0, UKeyCode::kEscape, 0)})
	{
		auto* keyed = new CountedAbout(UAboutDialog::kModal, picture.get());
		controller->postJob([&] { UController::instance().keyDown(key); });
		keyed->show();
		EXPECT_EQ(CountedAbout::alive(), 0) << int(key.virtualKey);
		EXPECT_TRUE(desktop->getModalStack().empty()) << int(key.virtualKey);
	}

	// A box whose loop cannot run is released all the same, exactly once.
	UController::instance().setIdleSuspended(true);
	auto* blocked = new CountedAbout(UAboutDialog::kModal, picture.get());
	blocked->show();
	// Switched back before the check, so that the suspension does not reach into later tests.
	UController::instance().setIdleSuspended(false);
	EXPECT_EQ(CountedAbout::alive(), 0);
}

} // namespace Quillmark::WindowTesting
