// The bitmap-font text display: the title after the value's text, left out while disabled
// when asked, sizing to the text, and texts too short to shorten.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/views/UBitmapTextDisplay.h"

namespace Quillmark::HeadlessTesting {

class BitmapTextDisplayTest : public ControlWindowTest
{
};

TEST_F(BitmapTextDisplayTest, TheTitleFollowsTheValuesText)
{
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(0xFF20A040u);
	ASSERT_NE(font, nullptr);
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"20"));
	auto* display = openInWindow(new UBitmapTextDisplay(Rect(0, 0, 100, 12), 0x8, value, font, u"ms"), 100, 12);
	String text;
	display->getDisplayText(text);
	EXPECT_EQ(std::string(text.text8()), "20 ms");
	value->setEnabled(false);
	display->getDisplayText(text);
	EXPECT_EQ(std::string(text.text8()), "20");

	// Five characters of 6 pixels, left aligned after the margin of 4.
	value->setEnabled(true);
	display->setAlignment(UBitmapFont::kLeft);
	display->invalid();
	controller->flush();
	savePicture(platform, "bitmap-text-display.png");
	EXPECT_EQ(platform->pixelAt(5, 5), 0xFF20A040u);
	EXPECT_NE(platform->pixelAt(4 + 5 * 6 + 2, 5), 0xFF20A040u);

	// The same font again is no change; another one is.
	IPtr<Testing::RecordingDependent> heard = owned(new Testing::RecordingDependent);
	display->addDependent(heard.get());
	display->setBitmapFont(font);
	EXPECT_TRUE(heard->messages.empty());
	IPtr<UBitmapFont> other = BitmapViewTesting::glyphFont(0xFF0000FFu);
	display->setBitmapFont(other);
	EXPECT_EQ(heard->count(1), 1);
	display->removeDependent(heard.get());
}

TEST_F(BitmapTextDisplayTest, SizesToItsTextAndNeverShortensShortTexts)
{
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(0xFF20A040u);
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"abc"));
	IPtr<UBitmapTextDisplay> display =
	    owned(new UBitmapTextDisplay(Rect(0, 0, 100, 30), UBitmapTextDisplay::kSizeToText, value, font, nullptr));
	display->setAlignment(UBitmapFont::kLeft | UBitmapFont::kTop);
	display->setTextFromString(u"abcdef");
	EXPECT_EQ(display->getFrameRect().getWidth(), 6 * 6 + 4);
	display->setTextFromString(u"ab");
	EXPECT_EQ(display->getFrameRect().getWidth(), 2 * 6 + 4);
	EXPECT_EQ(display->getFrameRect().getHeight(), 10);

	// Several lines wrapped to a width of 0 or less measure one line.
	IPtr<UBitmapTextDisplay> narrow = owned(new UBitmapTextDisplay(Rect(0, 0, 6, 30), 0, value, font, nullptr));
	narrow->setAlignment(UBitmapFont::kMultiLine);
	narrow->sizeToFit(0, 0);
	EXPECT_EQ(narrow->getFrameRect().getHeight(), 10);

	for(const char16* text : {u"1234567", u"12345678901234"})
	{
		String shown(text);
		display->shortenText(shown, Rect(0, 0, 10, 10));
		const bool shortened = std::u16string(shown.text16()) != text;
		EXPECT_EQ(shortened, std::u16string(text).size() >= 8) << String(text).text8();
	}
	// Without a font nothing is drawn, shortened or measured.
	IPtr<UBitmapTextDisplay> bare = owned(new UBitmapTextDisplay(Rect(0, 0, 50, 20), UBitmapTextDisplay::kSizeToText, nullptr, nullptr, u"x"));
	bare->setTextFromString(u"longer text");
	EXPECT_EQ(bare->getFrameRect(), Rect(0, 0, 50, 20));
}

} // namespace Quillmark::HeadlessTesting
