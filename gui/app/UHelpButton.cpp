/*
 * A press arrives in update as a change of the button's value; update picks the topic, asks
 * UOnlineHelp for it and puts the value back to its minimum. attached and setHelpTopic also write
 * the topic to the window's help identifier.
 */
#include "gui/app/UHelpButton.h"

#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UHelpButton, UPlatformTextButton)

const char16* UHelpButton::defaultTitle()
{
	static const FString context = makeTranslationContext(__FILE__);
	static const TranslatedString text(u"Help", context.text8());
	return text.text();
}

UHelpButton::UHelpButton(const Rect& rect, const char16* title, const char8* topic)
: UPlatformTextButton(rect, nullptr, title ? title : defaultTitle()), topic(topic ? topic : "")
{
}

void UHelpButton::setHelpTopic(const char8* text)
{
	// A null text clears the window's identifier too, whereas attached leaves it alone when the
	// topic is empty.
	topic = text ? text : "";
	if(UWindow* window = getWindow())
		window->setHelpIdentifier(topic.c_str());
}

bool UHelpButton::attached(UView* parentView)
{
	bool result = UPlatformTextButton::attached(parentView);
	if(!topic.empty())
		if(UWindow* window = getWindow())
			window->setHelpIdentifier(topic.c_str());
	return result;
}

void UHelpButton::update(CmObject* changed, int32 message)
{
	Binding::Value* value = getValue();
	// A value at its minimum counts as not pressed, so the reset below does not ask for help a
	// second time.
	if(value && changed == static_cast<CmObject*>(value) && message == 1 && gOnlineHelp && value->getValue() != value->getMin())
	{
		// Showing help may lead to the button's release, and the value is still reset afterwards.
		IPtr<UHelpButton> keep(this);
		std::string id = topic;
		if(id.empty())
			if(UWindow* window = getWindow())
				id = window->getHelpIdentifier();
		if(!id.empty())
			UOnlineHelp::showHelp(id.c_str());
		value->setValue(value->getMin());
	}
	UPlatformTextButton::update(changed, message);
}

} // namespace Quillmark
