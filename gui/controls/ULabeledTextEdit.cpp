#include "gui/controls/ULabeledTextEdit.h"

#include "base/OneTimeProcedure.h"
#include "base/values/StringValue.h"
#include "graphics/UCachedBitmap.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace ULabeledTextEditDetail {

constexpr int32 kFontData = 5;

const GTK::Font& hintFont(UScheme& scheme)
{
	static GTK::Font font;
	font = scheme.getFont(kFontData);
	font.setColor(GTK::Color(GTK::kGray60Color));
	return font;
}

UScheme& currentScheme()
{
	return *UScheme::getCurrent(UScheme::getDefault());
}

UView* createLabeledTextEdit(FViewNode* node, IController* controller)
{
	static const SkinKeyword styleTable[] = {{"hover", ULabeledTextEdit::kHover}, {nullptr, 0}};
	UIWizard* wizard = UIWizard::getActiveWizard();
	if(!node || !wizard)
		return nullptr;
	UIDescription* description = node->getDescription();
	if(!description)
		description = wizard->getDescription();
	const char8* bitmapName = node->findAttribute("labelBitmap");
	UBitmap* bitmap = bitmapName && *bitmapName ? description->getBitmap(bitmapName) : nullptr;
	if(!bitmap)
		return nullptr;
	int32 style = 0;
	parseKeywordFlags(node->findAttribute("style"), styleTable, style);
	const char8* labelString = node->findAttribute("labelString");
	const String label(labelString ? labelString : "", kCP_UTF8, -1, true);
	Binding::Value* value = *node->getName() ? wizard->resolveValue(controller, node->getName()) : nullptr;
	auto* edit = new ULabeledTextEdit(node->getRect(), style, value, nullptr, 0, bitmap, label.text16());
	if(value)
		value->release();
	edit->setAlignment(parseJustification(node->findAttribute("just"), 0));
	return edit;
}

bool registerTextControls()
{
	return ULabeledTextEdit::registerSkinCreator();
}

const OneTimeProcedure gTextControlsProcedure(&registerTextControls, "TextControls", 50);

} // namespace ULabeledTextEditDetail

ULabeledTextEdit::ULabeledTextEdit(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth,
                                   UBitmap* bitmap, const char16* text)
: UTextEdit(rect, style, value, name, textWidth)
{
	setLabelBitmap(bitmap);
	setLabelText(text);
}

ULabeledTextEdit::ULabeledTextEdit(const Rect& rect, int32 style, const char16* initialText, const char16* name,
                                   int32 textWidth, UBitmap* bitmap, const char16* text)
: UTextEdit(rect, style, initialText, name, textWidth)
{
	setLabelBitmap(bitmap);
	setLabelText(text);
}

bool ULabeledTextEdit::registerSkinCreator()
{
	if(UIWizard::findControlCreator("ULabeledTextEdit"))
		return true;
	return UIWizard::registerControlCreator("ULabeledTextEdit", &ULabeledTextEditDetail::createLabeledTextEdit);
}

void ULabeledTextEdit::setLabelBitmap(UBitmap* bitmap)
{
	labelBitmap = bitmap;
	bitmapWidth = bitmap ? bitmap->getWidth() : 0;
}

void ULabeledTextEdit::setLabelText(const char16* text)
{
	labelText.assign(text ? text : u"");
	labelTextWidth = ULabeledTextEditDetail::hintFont(ULabeledTextEditDetail::currentScheme()).getStringWidth(labelText.text16());
}

bool ULabeledTextEdit::showsHint()
{
	Binding::Value* value = getValue();
	bool empty = value->getValue() == 0;
	if(value->isTypeOf("Binding::StringValue", true))
	{
		String text;
		value->toString(text);
		empty = text.isEmpty();
	}
	if(!empty || !hasFlag(kMouseInside))
		return false;
	UDesktop* desktop = UDesktop::getInstance();
	return !(desktop && desktop->getDesktopFocusView() == this);
}

int32 ULabeledTextEdit::draw(const Rect& updateRect)
{
	UTextDisplay::draw(updateRect);
	if(!showsHint())
		return 1;
	GTK::PortDevice port(this);
	const GTK::Font& font = ULabeledTextEditDetail::hintFont(ULabeledTextEditDetail::currentScheme());
	const Rect client = getClientBounds();
	if(int64(client.getWidth()) >= int64(bitmapWidth) + labelTextWidth)
	{
		port.setFont(font);
		port.drawStringInRect(labelText.text16(), client, GTK::IDevice::kCenterV, 0);
	}
	if(labelBitmap)
		if(IPtr<UBitmap> tinted = owned(UCachedBitmap::getColored(labelBitmap, font.getColor(), 0)))
			port.drawBitmapAt(tinted, Point(client.right - bitmapWidth, client.top), 0);
	return 1;
}

bool ULabeledTextEdit::onMouseEnter(const Point& where)
{
	if(getStyle() != kHover)
		return UTextEdit::onMouseEnter(where);
	setMouseInside(true);
	invalid();
	return true;
}

bool ULabeledTextEdit::onMouseExit(const Point& where)
{
	if(getStyle() != kHover)
		return UTextEdit::onMouseExit(where);
	setMouseInside(false);
	invalid();
	return true;
}

} // namespace Quillmark
