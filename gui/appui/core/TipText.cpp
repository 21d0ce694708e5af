#include "gui/appui/core/TipText.h"

#include "base/String.h"
#include "base/values/Value.h"
#include "components/Translator.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/ITipTextProvider.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/values/ValueText.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"

#include <string>

namespace Quillmark::AppUI {

namespace TipTextDetail {

constexpr const char8* kTipSelector = "tip-selector";

template <class Face>
IPtr<Face> query(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Face::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<Face*>(face));
}

String attributeText(const UView& view, const char8* key)
{
	String text;
	if(FStringIDAttribute* attribute = view.find(key))
	{
		if(const char16* wide = attribute->getString16())
			text = wide;
		else if(const char8* narrow = attribute->getString8())
			text = narrow;
	}
	return text;
}

bool wantsTooltip(ITextAccessor* accessor)
{
	return accessor && accessor->isTruncated();
}

Binding::Value* controlValue(UView* view)
{
	UControl* control = castTo<UControl>(view);
	return control ? control->getValue() : nullptr;
}

// The value whose state picks the tip: the one the listener publishes under the selector's
// name, else the control's own.
IPtr<Binding::Value> tipSource(Binding::Value* value, IProperties& properties)
{
	IPtr<Binding::Value> source(value);
	FUnknown* listener = value ? value->getListener() : nullptr;
	if(!listener)
		return source;
	const std::string selector(properties.findExtendedValue(kTipSelector));
	if(IPtr<IController> controller = query<IController>(listener))
	{
		if(Binding::Value* published = controller->getValue(selector.c_str()))
			source = published;
	}
	else if(IPtr<IHostController> host = query<IHostController>(listener))
	{
		// The host hands its object with a reference, which the tip gives back after use.
		if(IPtr<IValue2> published = owned(host->getValueInterface(selector.c_str())))
			if(auto* found = castTo<Binding::Value>(CmObject::fromUnknown(published.get())))
				source = found;
	}
	return source;
}

uint32 tipIndex(uint32 tipCount, const Values::ValueText& state)
{
	if(state.count > 0 && tipCount == uint32(state.count))
		return uint32(state.index);
	if(tipCount < 2)
		return 0;
	return state.index == 0 ? 0 : tipCount - 1;
}

// True when the text held an escape; the translator then sees the result.
bool expandEscapes(String& tip)
{
	const int32 lines = tip.replace(u"\\n", u"\n", true);
	const int32 tabs = tip.replace(u"\\t", u"\t", true);
	return lines + tabs > 0;
}

void translate(String& tip)
{
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(tip.text16()))
			tip = result;
}

void appendCommandKey(UView& view, String& text)
{
	const std::string category = attributeText(view, "commandCategory").text8();
	const std::string name = attributeText(view, "commandName").text8();
	if(category.empty() || name.empty())
		return;
	String key;
	GCommandManager& manager = GCommandManager::instance();
	if(manager.findCommand(category.c_str(), name.c_str()))
	{
		String keys;
		key.assign(u" ");
		key.append(manager.getKeyText(category.c_str(), name.c_str(), keys) ? keys.text16() : u"<!>");
	}
	const int32 lineFeed = text.findFirst(ConstString(u"\n"));
	if(lineFeed >= 0)
		text.insertAt(uint32(lineFeed), key);
	else
		text.append(key);
	if(text.compare(view.getName()) == 0)
		text.assign(u"");
}

} // namespace TipTextDetail

bool hasTipText(UView* view)
{
	using namespace TipTextDetail;
	if(!view)
		return false;
	if(view->UView::hasTooltip())
		return true;
	IPtr<IProduct> product = query<IProduct>(view);
	if(!product)
		return false;
	IProperties* properties = product->getProperties();
	if(properties && properties->hasTips())
		return true;
	if(wantsTooltip(product->getTitleAccessor()) || wantsTooltip(product->getValueAccessor()))
		return true;
	return findTipTextProvider(view) != nullptr;
}

IPtr<ITipTextProvider> findTipTextProvider(UView* view)
{
	using namespace TipTextDetail;
	Binding::Value* value = controlValue(view);
	if(!value)
		return {};
	if(IPtr<ITipTextProvider> provider = query<ITipTextProvider>(value->asValue2()))
		return provider;
	return query<ITipTextProvider>(value->getListener());
}

void buildTipText(UView* view, String& text)
{
	using namespace TipTextDetail;
	IPtr<IProduct> product = query<IProduct>(view);
	if(!product)
		return;
	Binding::Value* value = controlValue(view);

	String tip(view->getTooltipText());
	IProperties* properties = product->getProperties();
	if(properties && properties->hasTips())
	{
		IPtr<Binding::Value> source = tipSource(value, *properties);
		const Values::ValueText state(source.get());
		const std::u16string_view chosen = properties->getTip(tipIndex(properties->countTips(), state));
		if(!chosen.empty())
			tip.assign(chosen.data(), int32(chosen.size()), false);
	}
	if(expandEscapes(tip))
		translate(tip);

	String title;
	String valuePart;
	bool titleRefused = true;
	bool valueRefused = true;
	if(IPtr<ITipTextProvider> provider = findTipTextProvider(view))
	{
		title = tip.isEmpty() ? view->getName() : tip;
		if(value)
			value->toString(valuePart);
		titleRefused = !provider->getTitleTip(value, title);
		valueRefused = !provider->getValueTip(value, valuePart);
		if(titleRefused)
			title.assign(u"");
		if(valueRefused)
			valuePart.assign(u"");
	}
	if(titleRefused)
	{
		if(!tip.isEmpty())
			title = tip;
		else if(wantsTooltip(product->getTitleAccessor()))
			title = view->getName();
	}
	if(valueRefused && value && wantsTooltip(product->getValueAccessor()))
		value->toString(valuePart);

	text.append(title);
	if(!title.isEmpty() && !valuePart.isEmpty())
		text.append(u": ");
	text.append(valuePart);
	appendCommandKey(*view, text);
}

} // namespace Quillmark::AppUI
