#pragma once
// The process's translation tables: every user-visible text is written in American English in
// the code and looked up here at run time.

#include "base/FString.h"
#include "components/ITranslator.h"
#include "components/TranslationReadRequest.h"

#include <atomic>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillmark {

class Translator : public ITranslationReceiver, public ITranslator2
{
public:
	Translator();
	virtual ~Translator();
	Translator(const Translator&) = delete;
	Translator& operator=(const Translator&) = delete;

	// The process-wide translator; null before it is made and after it has ended.
	static Translator* instance() { return gInstance.load(std::memory_order_acquire); }
	// Makes the process-wide translator when there is none yet. The program's start-up calls
	// it (and then loadLanguage) before anything resolves a text: a text resolved while there
	// is no translator stays empty for good. It is never destroyed, so that every text a
	// translated string points at stays valid until the process has ended.
	static Translator* createInstance();

	// The reader of translation texts; null restores the built-in one.
	static void setTextReader(TranslationTextReader reader);
	static TranslationTextReader getTextReader();

	// Start-up loading; with disabled set nothing is loaded and every text stays as it is.
	void loadLanguage(bool disabled);
	void setLanguageAndLoad(const char8* code);
	void setLanguageAndLoadFile(const char8* code, const char8* path);
	bool parseTranslationText(const void* data, int32 size, bool acceptLanguages);

	const char16* translate16(const char16* text) { return translateInContext(u"", text); }
	const char16* translateInContext(const char16* context, const char16* text);
	const char16* findOriginalText(const char16* text) const;

	const char8* getLanguageCode() const { return languageCode.c_str(); }
	int32 getLanguageCount() const { return static_cast<int32>(languages.size()); }
	const char16* getLanguageName(int32 index) const;
	const char8* getLanguageCodeAt(int32 index) const;
	int32 getCurrentLanguageIndex() const;
	void selectLanguage(int32 index);
	bool isTranslationLoaded() const { return !contextTables.empty(); }
	bool isDisabled() const { return disabled; }
	bool isActive() const { return active; }
	void setExcludedLanguages(const std::vector<std::string>& codes) { excludedLanguages = codes; }
	bool isLanguageAllowed(const char8* code) const;

	// ITranslationReceiver
	int32 addLanguage(const char8* code, const char16* name) override;
	int32 addTranslation(const char16* key, const char8* language, const char16* text) override;
	int32 addTranslation(const char16* key, const char16* context, const char8* language,
	                     const char16* text) override;

	// FUnknown: the translator lives as long as the process and counts nothing.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	// ITranslator, ITranslator2
	tresult readTranslation(const void* data, int32 size, int32* errorLine) override;
	int32 getTranslatorKind() override { return 3; }
	tresult getLanguage(char8* code) override;
	tresult translateInto(const char16* text, char16* out, int32 size) override;
	const char16* translate(const char16* text) override { return text ? translate16(text) : nullptr; }
	tresult loadTranslationResource(int32 flags, const char16* resourcePath, const char8* name) override;

	// Pseudo-localisation: the marker file exists and the current code is "xx".
	static bool isPseudoLocalizationActive();
	// Doubles some lower-case vowels, accents the vowels and brackets the text. The result
	// lies in a process-wide work string that the next call overwrites.
	static const char16* pseudoLocalize(const char16* text, const char16* open, const char16* close);
	// The pseudo form of a text, stable for the life of the process.
	static const char16* pseudoLocalizeMissing(const char16* text);

	// The marker is looked for once; tests may say what was found.
	static void setPseudoMarkerForTesting(bool exists);

private:
	using Table = std::unordered_map<std::u16string, const char16*>;

	// Stores a text for good: a translated string may keep pointing at it even after its
	// entry is replaced.
	const char16* keep(const char16* text);
	const char16* keep(const std::u16string& text);
	Table& contextTable(const char16* context);
	static const char16* lookup(const Table& table, const char16* key);
	bool readText(const void* data, int32 size, bool acceptLanguages, bool reportErrors);
	bool readBundleTranslation(bool acceptLanguages);
	void applyLanguage();

	Table contextFreeTable;
	std::unordered_map<std::u16string, Table> contextTables;
	std::vector<std::pair<std::string, std::u16string>> languages;
	std::string languageCode;
	std::deque<std::u16string> pool;
	bool active = false;
	bool disabled = false;
	bool nullForMissing = false;
	std::vector<std::string> excludedLanguages;
	std::vector<std::string> loadedResources;

	static std::atomic<Translator*> gInstance;
};

// The context of a source file: its path relative to the source root, with "\" as separator
// and without extension.
FString makeTranslationContext(const char8* sourcePath);

} // namespace Quillmark
