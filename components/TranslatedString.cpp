#include "components/TranslatedString.h"

#include "components/Translator.h"

namespace Quillmark {

namespace {

const char16 kEmptyText[1] = {0};

} // namespace

TranslatedString::TranslatedString(const char16* defaultText, const char8* context)
: defaultText(defaultText), context(context ? context : "")
{
}

const char16* TranslatedString::text() const
{
	if(const char16* known = cached.load(std::memory_order_acquire))
		return known;
	const char16* result = nullptr;
	if(Translator* translator = Translator::instance())
		result = translator->translateInContext(u"", defaultText);
	if(!result || !*result)
		result = kEmptyText;
	if(result != defaultText)
	{
		cached.store(result, std::memory_order_release);
		return result;
	}
	if(Translator::isPseudoLocalizationActive())
		result = Translator::pseudoLocalizeMissing(defaultText);
	cached.store(result, std::memory_order_release);
	return result;
}

const TranslatedString& standardText(StandardText which)
{
	static const FString context = makeTranslationContext(__FILE__);
	static const TranslatedString texts[] = {
	    {u"Yes", context.text8()},        {u"No", context.text8()},         {u"Cancel", context.text8()},
	    {u"OK", context.text8()},         {u"Continue", context.text8()},   {u"Save", context.text8()},
	    {u"Don't Save", context.text8()}, {u"Apply", context.text8()},      {u"Reset", context.text8()},
	    {u"Replace", context.text8()},    {u"Delete", context.text8()},     {u"Remove", context.text8()},
	    {u"Select All", context.text8()}, {u"Select None", context.text8()}};
	static_assert(sizeof(texts) / sizeof(texts[0]) == static_cast<size_t>(StandardText::count));
	int32 index = static_cast<int32>(which);
	if(index < 0 || index >= static_cast<int32>(StandardText::count))
		index = 0;
	return texts[index];
}

} // namespace Quillmark
