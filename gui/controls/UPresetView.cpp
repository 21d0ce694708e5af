/*
 * Builds a framed panel with a preset menu and two buttons, Store and Remove, and carries out what
 * the buttons ask for. The preset state lives in the menu's UPresetListValue, which the view looks
 * up through the menu when it needs it. Each button drives a small value of its own, with a tag
 * for the command and the view as listener. A press therefore arrives in update, which calls
 * storePreset or removeCurrentPreset on the menu's value.
 */
#include "gui/controls/UPresetView.h"

#include "components/FPresetPool.h"
#include "components/TranslatedString.h"
#include "gui/controls/UPresetController.h"
#include "gui/view/UScheme.h"
#include "gui/views/UFrame.h"

namespace Quillmark {

namespace UPresetViewDetail {

constexpr const char8* kContext = "UPresetView";
constexpr int32 kFrameKind = 3;
constexpr uint32 kClearColor = 0x00000001;
constexpr uint32 kMenuStyle = 0x20;
constexpr int32 kTextButton = 0;
constexpr int32 kMetricMargin = 0;
constexpr int32 kMetricButtonHeight = 1;
constexpr int32 kMetricDataFieldHeight = 3;

const TranslatedString& presetsTitle()
{
	static const TranslatedString text(u"Presets", kContext);
	return text;
}
const TranslatedString& storeTitle()
{
	static const TranslatedString text(u"Store", kContext);
	return text;
}
const TranslatedString& removeTitle()
{
	static const TranslatedString text(u"Remove", kContext);
	return text;
}

const UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getDefault();
}

} // namespace UPresetViewDetail

UPresetView::UPresetView() = default;

// The rectangle starts empty at the origin, and build gives it its size. Flags of 0 select object
// mode, so choosing a preset replaces the target with a copy.
UPresetView::UPresetView(const Point& origin, CmObject* target, const char16* listName, bool wide)
: UView(Rect(origin.x, origin.y, origin.x, origin.y), nullptr)
{
	// The pool owns its plain lists (borrowed here); the view's reference on the new value
	// goes to the option menu in build.
	FPresetList* list = FPresetPool::instance().getPresetList(listName, FPresetList::kPlain);
	build(new UPresetListValue(target, list, 0), wide);
}

UPresetView::UPresetView(const Point& origin, UPresetListValue* value, bool wide)
: UView(Rect(origin.x, origin.y, origin.x, origin.y), nullptr)
{
	// build gives up one reference, so one is added here and the caller keeps its own. With a null
	// value the buttons store and remove nothing.
	if(value)
		value->addRef();
	build(value, wide);
}

UPresetView::UPresetView(const UPresetView& other) : UView(other)
{
}

Point UPresetView::sizeFor(bool wide, const UScheme& scheme)
{
	using namespace UPresetViewDetail;
	const int32 m = scheme.getMetric(kMetricMargin);
	const int32 bh = scheme.getMetric(kMetricButtonHeight);
	// With a margin of 8 the wide panel is 4 * 8 + 248 = 280 across, and the last button placed by
	// build ends at 3 * 8 + 244 = 268. Change these constants and the offsets there together.
	if(wide)
		return Point(4 * m + 248, bh + m + 20);
	return Point(100, scheme.getMetric(kMetricDataFieldHeight) + 2 * bh + m + 34);
}

void UPresetView::build(UPresetListValue* value, bool wide)
{
	using namespace UPresetViewDetail;
	const UScheme& scheme = schemeOf(*this);
	const Point size = sizeFor(wide, scheme);
	const Rect& frame = getFrameRect();
	setRect(Rect(frame.left, frame.top, frame.left + size.x, frame.top + size.y), false);

	auto* box = new UFrame(Rect(0, 0, size.x, size.y), kFrameKind, kClearColor, presetsTitle());
	addView(box);
	const int32 m = scheme.getMetric(kMetricMargin);
	const int32 bh = scheme.getMetric(kMetricButtonHeight);
	const int32 dh = scheme.getMetric(kMetricDataFieldHeight);
	Rect menuRect, storeRect, removeRect;
	if(wide)
	{
		menuRect = Rect(m, 0, m + 88, bh);
		storeRect = Rect(2 * m + 88, 0, 2 * m + 166, bh);
		removeRect = Rect(3 * m + 166, 0, 3 * m + 244, bh);
	}
	else
	{
		// Stacked upwards from the bottom edge. In a box 100 high with margin 8, button height 20
		// and field height 18, Remove spans 72 to 92, Store 44 to 64 and the menu 18 to 36.
		const Rect inner(m, m, box->getWidth() - m, box->getHeight() - m);
		removeRect = Rect(inner.left, inner.bottom - bh, inner.right, inner.bottom);
		storeRect = Rect(inner.left, inner.bottom - 2 * bh - m, inner.right, inner.bottom - bh - m);
		menuRect = Rect(inner.left, inner.bottom - 2 * bh - 2 * m - dh, inner.right, inner.bottom - 2 * bh - 2 * m);
	}
	presetMenu = new UPresetOptionMenu(menuRect, kMenuStyle, value);
	box->addView(presetMenu);
	// The menu holds the value now.
	if(value)
		value->release();
	UScheme* current = getScheme() ? getScheme() : UScheme::getDefault();
	const struct
	{
		Rect rect;
		const char16* title;
		int32 tag;
	} buttons[] = {{storeRect, storeTitle(), kStoreTag}, {removeRect, removeTitle(), kRemoveTag}};
	for(const auto& button : buttons)
	{
		// This reference ends with each pass of the loop, so the command lives on only through the
		// control made for it.
		IPtr<Binding::Value> command = owned(new Binding::Value);
		command->setListener(static_cast<CmObject*>(this), button.tag, false);
		if(UView* made = current->createControl(kTextButton, button.rect, 0, command, button.title))
			box->addView(made);
	}
}

UPresetListValue* UPresetView::menuValue() const
{
	return presetMenu ? castTo<UPresetListValue>(presetMenu->getValue()) : nullptr;
}

void UPresetView::update(CmObject* changed, int32 message)
{
	auto* command = castTo<Binding::Value>(changed);
	UPresetListValue* value = menuValue();
	// A button's value going back to 0 is no press, so only a nonzero value runs a command.
	if(!command || !value || command->getValue() == 0)
	{
		UView::update(changed, message);
		return;
	}
	if(command->getTag() == kRemoveTag)
		value->removeCurrentPreset();
	else if(command->getTag() == kStoreTag)
		value->storePreset(nullptr);
}

} // namespace Quillmark
