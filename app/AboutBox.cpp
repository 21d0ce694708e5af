/*
 * Builds the modal about box and the version text shown in it. The compiler's date and time macros
 * become strings, are joined with the product name, version and build into one line, and that line
 * is placed as a label above the notice. Both macros expand in this source file, so the stamp
 * tells when it was last compiled, not when the program was linked.
 */
#include "app/AboutBox.h"

#include "base/String.h"
#include "gui/dialogs/UAboutDialog.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/views/ULabel.h"

#include <cstring>

namespace Quillmark::WQD {

namespace AboutBoxDetail {

// Keep equal to kProductName16: this one feeds the version line, the other the dialog.
constexpr const char* kProductName = "Shelfwright";
constexpr const char16* kProductName16 = u"Shelfwright";
// The box has no frame and no button: the notice says how it goes away.
constexpr const char* kNotice = "\xC2\xA9 the Shelfwright authors. Click or press Esc to close. ";

String utf16(const std::string& text)
{
	return String(text.c_str(), uint32(kCP_UTF8), -1, true);
}

ULabel* addLabel(UAboutDialog& box, const Rect& rect, const std::string& text, const GTK::Font& font)
{
	auto* label = new ULabel(rect, utf16(text).text16(), 0, 0);
	label->setFont(font);
	box.addView(label);
	return label;
}

} // namespace AboutBoxDetail

std::string buildDate()
{
	// __DATE__ is "Mmm dd yyyy", the day blank-padded.
	static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	const char* date = __DATE__;
	int month = 0;
	for(int index = 0; index < 12; index++)
		if(std::strncmp(date, months[index], 3) == 0)
			month = index + 1;
	// For "Mar  7 2031" the month is 3 and the day " 7" becomes "07", giving "2031-03-07".
	std::string day(date + 4, 2);
	if(day[0] == ' ')
		day[0] = '0';
	char text[16];
	std::snprintf(text, sizeof(text), "%.4s-%02d-%s", date + 7, month, day.c_str());
	return text;
}

std::string buildTime()
{
	return __TIME__;
}

std::string aboutVersionLine()
{
	return std::string(AboutBoxDetail::kProductName) + " - Version " + SHELFWRIGHT_VERSION + " Build " + SHELFWRIGHT_BUILD +
	       " (" + buildDate() + " " + buildTime() + ")";
}

void showAboutBox()
{
	using namespace AboutBoxDetail;
	// Without an active wizard the picture stays null and the box is still made.
	UIDescription* skin = UIWizard::getActiveWizard() ? UIWizard::getActiveWizard()->peekDescription() : nullptr;
	UBitmap* picture = skin ? skin->getBitmap("bmAbout") : nullptr;
	// The box owns itself while it is shown; show() gives this reference up.
	auto* box = new UAboutDialog(UAboutDialog::kModal, kProductName16, false, picture);
	box->setString8("CoreAnimationClass", "DissolveViewAnimation");

	const Rect client = box->getClientRect();
	const int32 width = client.getWidth();
	const int32 height = client.getHeight();
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	const int32 margin = scheme->getMetric(0);
	GTK::Font font = scheme->getFont(1);
	GTK::Color color;
	if(scheme->findNamedColor("aboutBoxTextColor", color))
		font.setColor(color);

	// The rows stack up from the bottom edge, each 20 high and overlapping the next by 2: version
	// line, notice, then this label, which starts empty.
	ULabel* name = addLabel(*box, Rect(margin, height - 20, width, height), std::string(), font);
	name->setName(kProductName16);
	box->setStatusLabel(name);
	addLabel(*box, Rect(margin, height - 56, width, height - 36), aboutVersionLine(), font);
	addLabel(*box, Rect(margin, height - 38, width, height - 18), kNotice, font);
	box->show();
}

} // namespace Quillmark::WQD
