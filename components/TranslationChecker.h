#pragma once
// A receiver that stores nothing: it checks that every translation keeps the printf
// placeholders of its key.

#include "base/String.h"
#include "components/ITranslator.h"

namespace Quillmark {

class TranslationChecker : public ITranslationReceiver
{
public:
	TranslationChecker() = default;
	virtual ~TranslationChecker() = default;

	// Reads the text with a fresh checker (languages accepted, nothing shown). On failure the
	// error text is "printf mismatch at line N" when a placeholder did not match, else the
	// reader's error; the error line is given in both cases.
	static bool checkTranslationText(const void* data, int32 size, String& errorText, int32& errorLine);
	// The process-wide checker, with its mismatch flag cleared.
	static TranslationChecker& getShared();

	int32 addLanguage(const char8*, const char16*) override { return kTranslationStored; }
	int32 addTranslation(const char16* key, const char8* language, const char16* text) override;
	int32 addTranslation(const char16* key, const char16* context, const char8* language,
	                     const char16* text) override;

	bool hasMismatch() const { return mismatch; }
	void clearMismatch() { mismatch = false; }

private:
	bool mismatch = false;
};

} // namespace Quillmark
