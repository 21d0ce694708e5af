#pragma once
// A static user-visible text: its American English default, the context of the source file that
// owns it, and its translation, looked up once on first use.

#include "base/String.h"

#include <atomic>

namespace Quillmark {

class TranslatedString
{
public:
	// Keeps the default text's pointer; the text must live as long as the record.
	TranslatedString(const char16* defaultText, const char8* context);
	TranslatedString(const TranslatedString&) = delete;
	TranslatedString& operator=(const TranslatedString&) = delete;

	// The translation in the current language, else the default text. Resolved once: a text
	// resolved before the translator has loaded its language keeps its default for good.
	const char16* text() const;
	operator const char16*() const { return text(); }

	const char16* getDefaultText() const { return defaultText; }
	const String& getContext() const { return context; }

private:
	const char16* defaultText;
	mutable std::atomic<const char16*> cached{nullptr};
	String context;
};

// The framework's standard button texts.
enum class StandardText : int32
{
	yes,
	no,
	cancel,
	ok,
	continueText,
	save,
	dontSave,
	apply,
	reset,
	replace,
	deleteText,
	remove,
	selectAll,
	selectNone,
	count
};

// Made on first use, so that no static initialiser depends on the order of another.
const TranslatedString& standardText(StandardText which);

} // namespace Quillmark
