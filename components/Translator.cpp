/*
 * Keeps the translations loaded for one chosen language and answers lookups from them.
 * loadLanguage picks the language, sends translation.xml through the current text reader, which
 * calls back into addLanguage and addTranslation, and then applies the result. The language code
 * has to be set before reading, because addTranslation sorts each entry by it as it arrives.
 * Lookups try the table of the given context first and contextFreeTable second. The table values
 * are pointers into pool, so a returned translation stays valid when the context tables are
 * cleared.
 */
#include "components/Translator.h"

#include "base/ClassFactory.h"
#include "base/ConstString.h"
#include "base/IBStream.h"
#include "core/IResourceManager.h"
#include "core/System.h"
#include "files/FMemoryStream.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace Quillmark {

std::atomic<Translator*> Translator::gInstance{nullptr};

namespace {

std::atomic<TranslationTextReader> gTextReader{&readTranslationText};

// -1 not asked yet, else 0 or 1.
std::atomic<int32> gPseudoMarker{-1};

std::u16string toU16(const char16* text)
{
	// Null becomes an empty string, which makes a null context and u"" share one table.
	return text ? std::u16string(text) : std::u16string();
}

bool equals16(const char16* a, const char16* b)
{
	if(!a || !b)
		return a == b;
	while(*a && *a == *b)
	{
		a++;
		b++;
	}
	return *a == *b;
}

std::string joinPath(const std::string& folder, const char8* name)
{
	// An empty folder gives an empty path, which callers treat as "no file". Without this test
	// back() would be called on an empty string.
	if(folder.empty())
		return std::string();
	std::string path = folder;
	if(path.back() != '/')
		path += '/';
	return path + name;
}

bool readWholeFile(const std::string& path, std::string& data)
{
	if(path.empty())
		return false;
	struct stat info;
	if(::stat(path.c_str(), &info) != 0 || info.st_size <= 0)
		return false;
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if(!file)
		return false;
	data.resize(static_cast<size_t>(info.st_size));
	size_t got = std::fread(data.data(), 1, data.size(), file);
	std::fclose(file);
	// The file can shrink between stat and fread, so only the bytes really read are kept.
	data.resize(got);
	return got > 0;
}

FUnknown* createTranslatorInterface()
{
	Translator* translator = Translator::instance();
	return translator ? static_cast<ITranslator2*>(translator) : nullptr;
}

MetaClass translatorClass(nullptr, createTranslatorInterface, &ITranslator::iid);
MetaClass translator2Class(nullptr, createTranslatorInterface, &ITranslator2::iid);

} // namespace

Translator::Translator()
{
	const char8* code = System::getLanguageCode(System::getLanguage());
	languageCode = code ? code : "us";
	contextTables.reserve(2048);
	contextFreeTable.max_load_factor(1.0f);
}

Translator::~Translator()
{
	// Clears the global pointer only if it still names this object; destroying any other
	// Translator leaves the registered one in place.
	Translator* self = this;
	gInstance.compare_exchange_strong(self, nullptr);
}

Translator* Translator::createInstance()
{
	static std::mutex creation;
	std::lock_guard<std::mutex> guard(creation);
	// Looked up under the lock, so two threads calling at once get the same object. The release
	// store comes after the constructor has finished, so the pointer is not published early.
	Translator* current = instance();
	if(!current)
	{
		current = new Translator;
		gInstance.store(current, std::memory_order_release);
	}
	return current;
}

void Translator::setTextReader(TranslationTextReader reader)
{
	// Null puts the built-in reader back, so there is always a reader to call.
	gTextReader.store(reader ? reader : &readTranslationText);
}

TranslationTextReader Translator::getTextReader()
{
	return gTextReader.load();
}

const char16* Translator::keep(const char16* text)
{
	// The tables store the returned pointer, not a copy. Elements of pool must therefore neither
	// move nor be removed while a table or a caller may still use them.
	pool.emplace_back(toU16(text));
	return pool.back().c_str();
}

const char16* Translator::keep(const std::u16string& text)
{
	pool.emplace_back(text);
	return pool.back().c_str();
}

Translator::Table& Translator::contextTable(const char16* context)
{
	// Creates the table on a miss. Plain lookups search contextTables themselves instead, since an
	// empty table made here would change the contextTables.empty() test in translateInContext.
	auto found = contextTables.find(toU16(context));
	if(found != contextTables.end())
		return found->second;
	Table& table = contextTables[toU16(context)];
	table.max_load_factor(1.0f);
	return table;
}

const char16* Translator::lookup(const Table& table, const char16* key)
{
	auto found = table.find(toU16(key));
	return found == table.end() ? nullptr : found->second;
}

bool Translator::isLanguageAllowed(const char8* code) const
{
	if(!code)
		return false;
	for(const std::string& excluded : excludedLanguages)
		if(excluded == code)
			return false;
	return true;
}

int32 Translator::addLanguage(const char8* code, const char16* name)
{
	if(!code || !isLanguageAllowed(code))
		return kTranslationNotStored;
	// Only the first two characters count, so "de-AT" after "de" adds no second entry. The call
	// still reports success, and the first name stays.
	for(const auto& language : languages)
		if(std::strncmp(language.first.c_str(), code, 2) == 0)
			return kTranslationStored;
	languages.emplace_back(code, toU16(name));
	return kTranslationStored;
}

int32 Translator::addTranslation(const char16* key, const char8* language, const char16* text)
{
	return addTranslation(key, u"", language, text);
}

int32 Translator::addTranslation(const char16* key, const char16* context, const char8* language,
                                 const char16* text)
{
	if(!key || !language)
		return kTranslationNotStored;
	if(!context)
		context = u"";
	// Pseudolocalization takes entries of every language: a "us" text is used as the source if
	// there is one, otherwise the key. Later entries for the same key and context replace earlier
	// ones.
	if(languageCode == "xx")
	{
		const char16* source = std::strcmp(language, "us") == 0 && text ? text : key;
		contextTable(context)[toU16(key)] = keep(pseudoLocalize(source, u"[", u"]"));
		return kTranslationStored;
	}
	if(languageCode == language)
	{
		if(!text)
			return kTranslationNotStored;
		// A text of "=" means that the translation equals the key, so the key itself is stored.
		const char16* value = equals16(text, u"=") ? key : text;
		Table& table = contextTable(context);
		// Within one context the first entry wins. The test comes before keep so that a duplicate
		// adds nothing to pool.
		if(table.count(toU16(key)))
			return kTranslationNotStored;
		const char16* kept = keep(value);
		table[toU16(key)] = kept;
		// Across contexts the last entry wins here: "Open" stored under A and then under B leaves
		// B's text as the context-free answer.
		contextFreeTable[toU16(key)] = kept;
		return kTranslationStored;
	}
	if(std::strcmp(language, "us") != 0 || !text || equals16(text, key))
		return kTranslationNotStored;
	// Reached when "us" is not the chosen language. The text goes only into contextFreeTable, so
	// an entry in the asked context still comes first.
	contextFreeTable[toU16(key)] = keep(text);
	return kTranslationStored;
}

const char16* Translator::translateInContext(const char16* context, const char16* text)
{
	if(!text)
		return nullptr;
	if(!instance() || !active)
		return text;
	// With no context table at all the search is skipped, even if contextFreeTable has entries.
	if(!disabled && !contextTables.empty())
	{
		const char16* value = nullptr;
		auto table = contextTables.find(toU16(context));
		if(table != contextTables.end())
			value = lookup(table->second, text);
		if(!value)
			value = lookup(contextFreeTable, text);
		// An empty translation counts as missing and falls through to the cases below.
		if(value && *value)
			return value;
		if(isPseudoLocalizationActive())
			return pseudoLocalizeMissing(text);
	}
	// By default a missing translation returns the caller's own pointer; nullForMissing lets
	// callers tell a miss from a hit.
	return nullForMissing ? nullptr : text;
}

const char16* Translator::findOriginalText(const char16* text) const
{
	if(!text || disabled)
		return nullptr;
	// Searches backwards by comparing every stored text, so the cost grows with the table size. If
	// several keys share one translation, whichever is met first is returned. The result points at
	// a key inside a table and becomes invalid when that table is cleared.
	std::u16string wanted(text);
	auto table = contextTables.find(std::u16string());
	if(table != contextTables.end())
		for(const auto& entry : table->second)
			if(wanted == entry.second)
				return entry.first.c_str();
	for(const auto& entry : contextFreeTable)
		if(wanted == entry.second)
			return entry.first.c_str();
	return nullptr;
}

const char16* Translator::getLanguageName(int32 index) const
{
	if(index < 0 || index >= getLanguageCount())
		return nullptr;
	return languages[size_t(index)].second.c_str();
}

const char8* Translator::getLanguageCodeAt(int32 index) const
{
	if(index < 0 || index >= getLanguageCount())
		return nullptr;
	return languages[size_t(index)].first.c_str();
}

int32 Translator::getCurrentLanguageIndex() const
{
	for(size_t i = 0; i < languages.size(); i++)
		if(languages[i].first == languageCode)
			return static_cast<int32>(i);
	return 0;
}

void Translator::selectLanguage(int32 index)
{
	if(disabled || languages.empty() || index < 0 || index >= getLanguageCount())
		return;
	const std::string& code = languages[size_t(index)].first;
	if(code == languageCode)
		return;
	// Just the two-character code is saved, the form loadLanguage reads back. languageCode and the
	// loaded tables stay as they are, so the stored translations do not change until a later load.
	std::string path = joinPath(System::getAppName().preferencesFolder, "lang.cfg");
	if(!path.empty())
		if(std::FILE* file = std::fopen(path.c_str(), "wb"))
		{
			std::fwrite(code.c_str(), 1, code.size() < 2 ? code.size() : 2, file);
			std::fclose(file);
		}
	System::setLanguage(System::findLanguage(code));
}

bool Translator::readText(const void* data, int32 size, bool acceptLanguages, bool reportErrors)
{
	TranslationTextReader reader = getTextReader();
	if(!reader || !data || size <= 0)
		return false;
	TranslationReadRequest request;
	// The translator is its own receiver: the reader calls addLanguage and addTranslation on this
	// object while it parses.
	request.receiver = this;
	request.data = static_cast<const char8*>(data);
	request.size = size;
	request.acceptLanguages = acceptLanguages ? 1 : 0;
	return reader(request, reportErrors);
}

bool Translator::parseTranslationText(const void* data, int32 size, bool acceptLanguages)
{
	if(disabled)
		return false;
	return readText(data, size, acceptLanguages, true);
}

namespace {

// Reads an opened resource: a memory stream in place, any other stream to its end.
bool readResource(FUnknown* object, std::string& data, const uint8*& bytes, int64& size)
{
	bytes = nullptr;
	size = 0;
	if(!object)
		return false;
	void* face = nullptr;
	if(object->queryInterface(FObject::getFUnknownID(), &face) == ResultOk && face)
	{
		// For a memory stream, bytes points into the stream's own buffer. The release below gives
		// back only the reference from queryInterface, so the caller must hold its own reference
		// until the bytes have been parsed.
		FObject* asObject = static_cast<FObject*>(static_cast<IDependent*>(face));
		if(asObject->isTypeOf("FMemoryStream", true))
		{
			FMemoryStream* memory = static_cast<FMemoryStream*>(asObject);
			bytes = memory->getData();
			size = memory->getSize();
		}
		asObject->release();
		if(bytes)
			return size > 0;
	}
	face = nullptr;
	if(object->queryInterface(IBStream::iid, &face) != ResultOk || !face)
		return false;
	IBStream* stream = static_cast<IBStream*>(face);
	char8 chunk[4096];
	bool ok = true;
	for(;;)
	{
		int32 got = 0;
		if(stream->read(chunk, sizeof(chunk), &got) != ResultOk)
		{
			ok = false;
			break;
		}
		if(got <= 0)
			break;
		data.append(chunk, size_t(got));
	}
	stream->release();
	// Set after the loop because data may move its buffer while it grows. These bytes belong to
	// the caller's string.
	bytes = reinterpret_cast<const uint8*>(data.data());
	size = static_cast<int64>(data.size());
	return ok && size > 0;
}

} // namespace

bool Translator::readBundleTranslation(bool acceptLanguages)
{
	std::string data;
	// The size limit keeps the cast to int32 from overflowing. If the file is missing or fails to
	// parse, the resource of the same name is tried; entries stored by the failed attempt remain.
	if(readWholeFile(joinPath(System::getAppName().contentsFolder, "translation.xml"), data) &&
	   data.size() < 0x7FFFFFFF && readText(data.data(), static_cast<int32>(data.size()), acceptLanguages, true))
		return true;
	Resource::IManager* manager = Resource::getManager();
	if(!manager)
		return false;
	Resource::OpenResult opened = manager->open(u"translation.xml", 0);
	std::string resource;
	const uint8* bytes = nullptr;
	int64 size = 0;
	bool read = readResource(opened.object, resource, bytes, size) && size < 0x7FFFFFFF &&
	            readText(bytes, static_cast<int32>(size), acceptLanguages, true);
	// Released only after readText, since the bytes may lie inside this object.
	if(opened.object)
		opened.object->release();
	return read;
}

void Translator::applyLanguage()
{
	bool registered = false;
	for(const auto& language : languages)
		if(language.first == languageCode)
			registered = true;
	// A language that the read texts did not register is given up. With "fr" saved but only "de"
	// listed, the context tables are dropped and the code becomes "us". Clearing them also
	// invalidates keys returned by findOriginalText.
	if(!registered)
	{
		contextTables.clear();
		languageCode = "us";
	}
	System::setLanguage(System::findLanguage(languageCode));
	// Has to follow setLanguage, because the encoding is chosen from the language just set.
	systemTextEncoding.store(System::getLanguage() == 3 ? Host::kTextEncodingShiftJISX0213 : Host::kTextEncodingMacRoman);
}

void Translator::loadLanguage(bool disabledFlag)
{
	active = true;
	disabled = disabledFlag;
	if(disabled)
		return;
	std::string path = joinPath(System::getAppName().preferencesFolder, "lang.cfg");
	if(!path.empty())
		if(std::FILE* file = std::fopen(path.c_str(), "rb"))
		{
			char8 code[2];
			// A file shorter than two bytes is ignored, which keeps the language set by the
			// constructor.
			if(std::fread(code, 1, 2, file) == 2)
				languageCode.assign(code, 2);
			std::fclose(file);
		}
	readBundleTranslation(true);
	// The first call also fills gPseudoMarker, so the second test sees a known value. "xx" is thus
	// offered whenever the marker file exists, even while another language is active. It must be
	// added before applyLanguage, which would otherwise reject it as unregistered.
	if(isPseudoLocalizationActive() || gPseudoMarker.load() == 1)
		addLanguage("xx", u"Pseudolocalization");
	applyLanguage();
}

void Translator::setLanguageAndLoad(const char8* code)
{
	active = true;
	// Unlike loadLanguage, this ignores lang.cfg and does not call applyLanguage, so the code
	// stays even if the text does not list it.
	languageCode = code ? code : "";
	readBundleTranslation(true);
}

void Translator::setLanguageAndLoadFile(const char8* code, const char8* path)
{
	active = true;
	languageCode = code ? code : "";
	std::string data;
	if(path && readWholeFile(path, data) && data.size() < 0x7FFFFFFF)
		readText(data.data(), static_cast<int32>(data.size()), true, true);
}

tresult Translator::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == ITranslator::iid || iid == ITranslator2::iid)
	{
		*obj = static_cast<ITranslator2*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

tresult Translator::readTranslation(const void* data, int32 size, int32* errorLine)
{
	if(errorLine)
		*errorLine = 0;
	if(disabled)
		return ResultFalse;
	return readText(data, size, false, true) ? ResultOk : ResultFalse;
}

tresult Translator::getLanguage(char8* code)
{
	if(code)
		std::memcpy(code, languageCode.c_str(), languageCode.size() + 1);
	return ResultOk;
}

tresult Translator::translateInto(const char16* text, char16* out, int32 size)
{
	if(!text || !out || size <= 0)
		return ResultInvalidArgument;
	const char16* result = translate16(text);
	int32 n = 0;
	if(result)
		while(n < size && result[n])
		{
			out[n] = result[n];
			n++;
		}
	if(n < size)
		out[n] = 0;
	// Cuts a text that is too long: "Cancel" with size 4 first copies "Canc", then the last place
	// is overwritten, leaving "Can". A null result gives an empty string.
	out[size - 1] = 0;
	return ResultOk;
}

tresult Translator::loadTranslationResource(int32 flags, const char16* resourcePath, const char8* name)
{
	// The name serves as a load-once key: a repeated name succeeds without reading again. A null
	// name is read on every call.
	if(name)
		for(const std::string& loaded : loadedResources)
			if(loaded == name)
				return ResultOk;
	Resource::IManager* manager = Resource::getManager();
	if(!manager || !resourcePath)
		return ResultFalse;
	Resource::OpenResult opened = manager->open(resourcePath, flags);
	std::string resource;
	const uint8* bytes = nullptr;
	int64 size = 0;
	bool read = readResource(opened.object, resource, bytes, size) && size < 0x7FFFFFFF &&
	            readText(bytes, static_cast<int32>(size), false, true);
	if(opened.object)
		opened.object->release();
	if(!read)
		return ResultFalse;
	// Recorded only after a successful read, so a failed resource can be tried again under the
	// same name.
	if(name)
		loadedResources.emplace_back(name);
	return ResultOk;
}

bool Translator::isPseudoLocalizationActive()
{
	int32 marker = gPseudoMarker.load();
	// The disk is asked once per process; a marker file created or removed later goes unnoticed.
	if(marker < 0)
	{
		struct stat info;
		std::string path = joinPath(System::getAppName().contentsFolder, "PSEUDO_LOCALIZATION");
		marker = !path.empty() && ::stat(path.c_str(), &info) == 0 ? 1 : 0;
		gPseudoMarker.store(marker);
	}
	Translator* translator = instance();
	return marker == 1 && translator && translator->languageCode == "xx";
}

void Translator::setPseudoMarkerForTesting(bool exists)
{
	gPseudoMarker.store(exists ? 1 : 0);
}

const char16* Translator::pseudoLocalize(const char16* text, const char16* open, const char16* close)
{
	// The result lives in this shared buffer and is overwritten by the next call, so callers pass
	// it to keep at once.
	static std::u16string work;
	work = toU16(text);
	size_t wanted = static_cast<size_t>(work.size() * 0.5);
	size_t doubled = 0;
	size_t p = 0;
	// Lengthens the text by at most half, doubling lowercase vowels only. For "Cancel" up to 3 may
	// be added: "a" and "e" are doubled to "Caanceel", then the text ends. With the accents and
	// brackets from below the result is "[Cààncèèl]".
	while(doubled < wanted && p < work.size())
	{
		char16 c = work[p];
		if(c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u')
		{
			work.insert(p, 1, c);
			doubled++;
			// Steps over both copies of the vowel and the character after them, so a vowel
			// directly behind a doubled one is not doubled.
			p += 3;
		}
		else
			p++;
	}
	static const char16 plain[] = u"AaEeIiOoUu";
	static const char16 accented[] = {0x00C0, 0x00E0, 0x00C8, 0x00E8, 0x00CC, 0x00EC, 0x00D2, 0x00F2, 0x00D9, 0x00F9};
	for(char16& c : work)
		for(int i = 0; i < 10; i++)
			if(c == plain[i])
			{
				c = accented[i];
				break;
			}
	work.insert(0, toU16(open));
	work.append(toU16(close));
	return work.c_str();
}

const char16* Translator::pseudoLocalizeMissing(const char16* text)
{
	if(!text)
		return nullptr;
	// A separate, unregistered Translator caches these texts, so they do not mix with the loaded
	// tables. Each missing text is converted once, and later calls return the same pointer.
	static Translator* pseudo = [] {
		Translator* made = new Translator;
		made->languageCode = "xx";
		made->active = true;
		return made;
	}();
	Table& table = pseudo->contextTable(u"");
	if(const char16* known = lookup(table, text))
		return known;
	const char16* made = pseudo->keep(pseudoLocalize(text, u"[", u"]"));
	table[toU16(text)] = made;
	return made;
}

FString makeTranslationContext(const char8* sourcePath)
{
	// Both sides of each comparison go through this, so the kind of slash the compiler recorded
	// makes no difference.
	auto backslashed = [](std::string path) {
		for(char& c : path)
			if(c == '/')
				c = '\\';
		return path;
	};
	// The build-root prefixes: what remains of this file's recorded path without its path
	// below the source root, and the source root itself.
	static const std::vector<std::string> prefixes = [&] {
		std::vector<std::string> found;
		std::string own = backslashed(__FILE__);
		const std::string relative = "components\\Translator.cpp";
		if(own.size() >= relative.size() && own.compare(own.size() - relative.size(), relative.size(), relative) == 0)
			own.erase(own.size() - relative.size());
		if(!own.empty())
			found.push_back(own);
#ifdef SW_SOURCE_ROOT
		std::string root = backslashed(SW_SOURCE_ROOT);
		// Added only if it differs from the prefix found above, to avoid testing the same one
		// twice.
		if(root != own)
			found.push_back(root);
#endif
		return found;
	}();
	std::string path = backslashed(sourcePath ? sourcePath : "");
	bool stripped = false;
	for(const std::string& prefix : prefixes)
		if(path.compare(0, prefix.size(), prefix) == 0)
		{
			path.erase(0, prefix.size());
			stripped = true;
			break;
		}
	// A path recorded relative to a build folder inside the source tree leads up to the root.
	if(!stripped)
		while(path.compare(0, 3, "..\\") == 0)
			path.erase(0, 3);
	// Cuts from the last dot, so Main.cpp and Main.h in one folder share a context.
	if(size_t dot = path.rfind('.'); dot != std::string::npos)
		path.erase(dot);
	return FString(path.c_str());
}

} // namespace Quillmark
