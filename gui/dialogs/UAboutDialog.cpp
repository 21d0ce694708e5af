/*
 * Builds the about box around a view, a picture or the application's name, and runs it as a splash
 * or a modal window. The public constructors first call initialize(), which sets the mode and
 * clears the status label, and then placeContent(), which may set that label and takes the
 * window's size from the content. show() then chooses by mode between a plain open and the modal
 * loop. The status label is a bare pointer, so it is looked for in the view tree before it is
 * used.
 */
#include "gui/dialogs/UAboutDialog.h"

#include "graphics/UBitmap.h"
#include "graphics/UBitmapResource.h"
#include "graphics/UFont.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/UKeyCode.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"

namespace Quillmark {

namespace AboutDialogDetail {

constexpr uint32 kOwnLook = 0x400000;
constexpr uint32 kDefaultStyle = 0x408200;
constexpr uint32 kFramedStyle = 0x400280;
constexpr int32 kFallbackWidth = 400;
constexpr int32 kFallbackHeight = 200;

// A running application with a name comes first; a missing application or an empty name falls back
// to the controller's name.
String applicationName()
{
	if(UApplication* application = UApplication::getApplication())
		if(!application->getApplicationName().isEmpty())
			return application->getApplicationName();
	return UController::getApplicationName();
}

// Compares pointers only: the label may be gone, so it is never touched before it is found.
bool holdsDescendant(const UView* root, const UView* target)
{
	// Searches depth first. The root itself does not count as its own descendant.
	for(int32 index = 0; index < root->getChildCount(); index++)
	{
		const UView* child = root->getChild(index);
		if(child == target || (child && holdsDescendant(child, target)))
			return true;
	}
	return false;
}

} // namespace AboutDialogDetail

UAboutDialog::UAboutDialog(int32 newMode, const char16* title, bool frame, UView* content)
: UModalDialog(Rect(), 0, title)
{
	initialize(newMode, frame, GTK::Color(uint32(0x00FFFFFF)));
	placeContent(content);
}

UAboutDialog::UAboutDialog(int32 newMode, const char16* title, bool frame, const char8* bitmapName)
: UModalDialog(Rect(), 0, title)
{
	IPtr<UBitmapResource> loaded = owned(bitmapName ? new UBitmapResource(bitmapName) : nullptr);
	// A resource that did not load is treated like a missing name, so the box still opens with the
	// application's name.
	if(loaded && loaded->isLoaded())
	{
		// Passing the window's current colour back leaves the background unchanged for a picture.
		initialize(newMode, frame, getBackgroundColor());
		placePicture(loaded.get());
	}
	else
	{
		initialize(newMode, frame, GTK::Color(uint32(0x00FFFFFF)));
		placeContent(nullptr);
	}
}

UAboutDialog::UAboutDialog(int32 newMode, const char16* title, bool frame, UBitmap* bitmap)
: UModalDialog(Rect(), 0, title)
{
	if(bitmap)
	{
		initialize(newMode, frame, getBackgroundColor());
		placePicture(bitmap);
	}
	else
	{
		initialize(newMode, frame, GTK::Color(uint32(0x00FFFFFF)));
		placeContent(nullptr);
	}
}

UAboutDialog::UAboutDialog(const UAboutDialog& other, int32 copiedMode)
: UModalDialog(other.getFrameRect(), 0, other.getTitle().text16())
{
	mode = copiedMode;
	setInitialStyle(other.getStyle());
	setBackgroundColor(other.getBackgroundColor());
	setSize(other.getClientSize());
}

CmObject* UAboutDialog::clone() const
{
	return new UAboutDialog(*this, mode);
}

void UAboutDialog::initialize(int32 newMode, bool frame, const GTK::Color& background)
{
	using namespace AboutDialogDetail;
	mode = newMode;
	statusLabel = nullptr;
	// Only a framed box carries the mode in its style, as bit 6: mode 0 gives 0x400280 and mode 1
	// gives 0x4002C0. Without a frame the style is the same for both.
	setInitialStyle(frame ? (uint32(mode) << 6) | kFramedStyle : kDefaultStyle);
	setBackgroundColor(background);
}

void UAboutDialog::placeContent(UView* content)
{
	using namespace AboutDialogDetail;
	Rect rect(0, 0, kFallbackWidth, kFallbackHeight);
	if(content)
	{
		// The view's own bounds become the size of the window further down.
		rect = content->getClientBounds();
		addView(content);
	}
	else
	{
		setStyle(kStyleNoErase | kStyleFrame, false);
		const String name = applicationName();
		addView(new ULabel(rect, name.text16(), 0, ULabel::kFitWidth));
		// The status line is 40 high and ends 10 above the bottom. On the 400 x 200 box it spans
		// 10, 150 to 400, 190.
		auto* status = new ULabel(Rect(rect.left + 10, rect.bottom - 50, rect.right, rect.bottom - 10), u"",
		                          ULabel::kAlignLeft | ULabel::kAlignBottom, ULabel::kFitWidth);
		addView(status);
		statusLabel = status;
	}
	setSize(Point(rect.getWidth(), rect.getHeight()));
	// Without a usable monitor rectangle the window's own centring takes over.
	if(!centerOnMainMonitor(this, rect))
		center();
}

void UAboutDialog::placePicture(UBitmap* bitmap)
{
	auto* image = new UImage(Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()), bitmap);
	placeContent(image);
}

bool UAboutDialog::centerOnMainMonitor(UWindow* window, const Rect& rect)
{
	UI::IMonitors* monitors = UMonitors::instance();
	if(!window || !monitors)
		return false;
	Rect screen;
	// Zero is success here. On failure the window has not been moved yet, so the caller can still
	// place it another way.
	if(monitors->getMonitorRect(monitors->getMainMonitor(), false, screen) != 0)
		return false;
	Rect placed = rect;
	placed.centerInside(screen);
	window->setPosition(Point(placed.left, placed.top));
	return true;
}

void UAboutDialog::show()
{
	// No loop runs for the splash, so it is drawn at once instead of waiting for a paint event. No
	// reference is given up on this path: the creator keeps its own.
	if(mode == kSplash)
	{
		setStyle(AboutDialogDetail::kOwnLook, true);
		if(open())
			updateWindow();
		return;
	}
	// The creator's reference is the box's own while it is shown; it goes exactly once here,
	// whether or not the loop could open the box.
	IPtr<UAboutDialog> keep(this);
	beginModal();
	if(!isOpening())
		closeAndRelease();
	// This gives up the creator's reference. The one in `keep` lets the method finish before the
	// box can be destroyed.
	release();
}

UView* UAboutDialog::getStatusLabel() const
{
	// This method is const and only hides a label that left the box; setStatusText() also forgets
	// it.
	return statusLabel && AboutDialogDetail::holdsDescendant(this, statusLabel) ? statusLabel : nullptr;
}

void UAboutDialog::setStatusText(const char16* text)
{
	// A label that left the box (and may be gone) is forgotten before it is used.
	if(statusLabel && !AboutDialogDetail::holdsDescendant(this, statusLabel))
		statusLabel = nullptr;
	if(statusLabel)
		statusLabel->setName(text ? text : u"");
}

ULabel* UAboutDialog::makeLabel(const Rect& rect, const char16* text, const UFont* font, int32 alignment)
{
	auto* label = new ULabel(rect, text, alignment, ULabel::kFitWidth);
	if(font)
		label->setFont(font->getFont());
	// The label shrinks or grows to its text after the font is set, because the font decides the
	// size. Without a font the label keeps its own.
	label->sizeToFit(0, 0);
	return label;
}

ULabel* UAboutDialog::makeInsetLabel(UView* view, const char16* text, const UFont* font, int32 alignment,
                                     int32 horizontalInset, int32 verticalInset)
{
	// Only the edges named by the alignment move. Bounds of 0, 0, 400, 200 with left and bottom
	// alignment and insets 10 and 20 give 10, 0, 400, 180.
	Rect rect = view ? view->getClientBounds() : Rect();
	if(alignment & ULabel::kAlignLeft)
		rect.left += horizontalInset;
	if(alignment & ULabel::kAlignRight)
		rect.right -= horizontalInset;
	if(alignment & ULabel::kAlignTop)
		rect.top += verticalInset;
	if(alignment & ULabel::kAlignBottom)
		rect.bottom -= verticalInset;
	return makeLabel(rect, text, font, alignment);
}

bool UAboutDialog::setImage(UBitmap* bitmap)
{
	UView* found = nullptr;
	findChildViewOfClass(this, ViewClassFilter{UImage::kClassName}, found);
	auto* image = castTo<UImage>(found);
	if(!image)
		return false;
	UBitmap* old = image->getBitmap();
	// The sizes are compared before clearBitmaps(), since the old bitmap is a bare pointer that
	// may not survive that call.
	const bool sameSize = old && bitmap && old->getWidth() == bitmap->getWidth() && old->getHeight() == bitmap->getHeight();
	image->clearBitmaps();
	image->addBitmap(bitmap);
	// An equal size needs only a redraw. A null picture empties the view, and the box keeps its
	// size and place.
	if(sameSize || !bitmap)
	{
		image->invalid();
		return true;
	}
	const Rect rect(0, 0, bitmap->getWidth(), bitmap->getHeight());
	// With a new size the view and the window both take the picture's size, and the box is centred
	// again for it.
	image->setRect(rect, true);
	setSize(Point(rect.getWidth(), rect.getHeight()));
	centerOnMainMonitor(this, rect);
	return true;
}

bool UAboutDialog::onKeyDown(const UKeyCode& key)
{
	const bool returnKey = key.virtualKey == UKeyCode::kReturn || key.virtualKey == UKeyCode::kEnter;
	// Only the plain keys count: with a modifier, or on the splash, the key goes to the base
	// class.
	if(mode == kModal && returnKey && key.modifiers == 0)
	{
		// Closing may drop the last other reference to the box, so it is held until this method
		// returns.
		IPtr<UAboutDialog> keep(this);
		requestClose();
		return true;
	}
	return UModalDialog::onKeyDown(key);
}

int32 UAboutDialog::mouseDown(UI::MouseEvent& event)
{
	// A view inside may close the box while it handles the press; the members used below need the
	// box alive.
	IPtr<UAboutDialog> keep(this);
	UModalDialog::mouseDown(event);
	if(mode == kModal)
		requestClose();
	// The press counts as handled in both modes, whatever the base class answered.
	event.consumed = 1;
	return kHandled;
}

} // namespace Quillmark
