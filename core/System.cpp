/*
 * Finds the main bundle from the path of the module that holds this code and builds the
 * application's folder texts and the language choice on it. Languages travel as indices into one
 * fixed table, and index 0 is both English and the answer of a lookup that finds nothing. The
 * override, the bundle and the folder texts are state shared by the whole process. The desktop
 * actions resolve a program, path or URL first, then pass it to the Host functions and turn the
 * outcome into a WorkspaceResult.
 */
#include "core/System.h"

#include "core/ApplicationIdentity.h"
#include "platform/host/HostInfo.h"
#include "platform/host/HostLibrary.h"
#include "platform/host/HostLocale.h"
#include "platform/host/HostText.h"
#include "platform/host/HostWorkspace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::System {

namespace {

struct Language
{
	const char16* name;
	// The two short forms can differ, as jp and ja do for Japanese: findLanguage searches the
	// code, while localizations and the user's language list are compared with the identifier.
	const char8* code;
	const char8* identifier;
};

// The position is the language index used everywhere, and isAsianLanguage and isLeadByte have 3, 9
// and 17 (Japanese, Chinese, Korean) written in. Moving a row changes the meaning of those
// numbers; a new row goes at the end, together with a larger kLanguageCount.
const Language kLanguages[kLanguageCount] = {
    {u"English", "us", "en"},
    {u"German", "de", "de"},
    {u"French", "fr", "fr"},
    {u"Japanese", "jp", "ja"},
    {u"Spanish", "es", "es"},
    {u"Italian", "it", "it"},
    {u"Arabic", "ar", "ar"},
    {u"Bulgarian", "bg", "bg"},
    {u"Catalan", "ca", "ca"},
    {u"Chinese", "zh", "zh_CN"},
    {u"Czech", "cs", "cs"},
    {u"Danish", "da", "da"},
    {u"Greek", "el", "el"},
    {u"Finnish", "fi", "fi"},
    {u"Hebrew", "he", "he"},
    {u"Hungarian", "hu", "hu"},
    {u"Icelandic", "is", "is"},
    {u"Korean", "ko", "ko"},
    {u"Dutch", "nl", "nl"},
    {u"Norwegian", "no", "no"},
    {u"Polish", "pl", "pl"},
    {u"Portuguese", "pt", "pt"},
    {u"Romanian", "ro", "ro"},
    {u"Russian", "ru", "ru"},
    {u"Croatian", "hr", "hr"},
    {u"Serbian", "sr", "sr"},
    {u"Slovak", "sk", "sk"},
    {u"Albanian", "sq", "sq"},
    {u"Swedish", "sv", "sv"},
    {u"Thai", "th", "th"},
    {u"Turkish", "tr", "tr"},
    {u"Urdu", "ur", "ur"},
    {u"Indonesian", "id", "id"},
    {u"Ukrainian", "uk", "uk"},
    {u"Belarusian", "be", "be"},
    {u"Slovenian", "sl", "sl"},
    {u"Estonian", "et", "et"},
    {u"Latvian", "lv", "lv"},
    {u"Lithuanian", "lt", "lt"},
    {u"Farsi", "fa", "fa"},
    {u"Vietnamese", "vi", "vi"},
    {u"Armenian", "hy", "hy"},
    {u"Azeri", "az", "az"},
    {u"Basque", "eu", "eu"},
    {u"Macedonian", "mk", "mk"},
    {u"Afrikaans", "af", "af"},
    {u"Faeroese", "fo", "fo"},
    {u"Hindi", "hi", "hi"},
    {u"Malay", "ms", "ms"},
    {u"Brazilian Portuguese", "bp", "bp"},
};

bool validIndex(int32 index)
{
	return index >= 0 && index < kLanguageCount;
}

AppTexts& appTexts()
{
	static AppTexts texts;
	return texts;
}

// A language chosen for this process alone; once set, getLanguage answers it without asking for
// the user's preferences.
struct LanguageOverride
{
	bool set = false;
	int32 index = 0;
};

LanguageOverride languageOverride;

struct MainBundleCache
{
	// Kept apart from the pointer so that a failed search, which leaves the bundle null, is
	// remembered too and not repeated on every call.
	bool computed = false;
	Host::Bundle* bundle = nullptr;
};

MainBundleCache mainBundleCache;

// The bundle's root folder for a program file: the file, then the two folders above it.
std::string bundleFolderOf(std::string programPath)
{
	std::replace(programPath.begin(), programPath.end(), '\\', '/');
	std::string folder = programPath;
	// Three steps up: /a/Foo.app/Rodarids/MacOS/Foo gives /a/Foo.app.
	for(int i = 0; i < 3; i++)
		folder = Host::folderOf(folder);
	return folder;
}

std::string lastPathComponent(std::string path)
{
	// Trailing slashes go first, so /a/Foo.app/ gives Foo.app and not an empty name. A path of
	// slashes alone still ends as empty text.
	while(path.size() > 1 && path.back() == '/')
		path.pop_back();
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name)
{
	if(folder.empty())
		return name;
	if(folder.back() == '/')
		return folder + name;
	return folder + "/" + name;
}

// Creates each level in turn: /a/b/c makes /a, then /a/b, then /a/b/c. The result of mkdir is not
// looked at, because a level that already exists fails as well; the check at the end decides.
bool makeFolders(const std::string& folder)
{
	// Starting at 1 skips the leading slash, which would give an empty first part.
	for(size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1))
	{
		std::string part = folder.substr(0, slash);
		mkdir(part.c_str(), 0755);
		if(slash == std::string::npos)
			break;
	}
	return Host::isFolder(folder);
}

std::string processBundleFolder()
{
	char buffer[4096];
	// readlink writes no terminating zero, so the text is built from the returned length.
	ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if(length <= 0)
		return std::string();
	return bundleFolderOf(std::string(buffer, static_cast<size_t>(length)));
}

std::string utf8Of(const std::u16string& text)
{
	std::string out;
	// A text that cannot be encoded becomes empty, so launchApplication still passes an argument
	// in its place.
	if(!Host::encodeText(Host::kTextEncodingUTF8, text.data(), text.size(), out, true))
		return std::string();
	return out;
}

bool equalsAscii(const char16* wide, const std::string& narrow)
{
	size_t i = 0;
	for(; wide[i] && i < narrow.size(); i++)
		if(wide[i] != static_cast<char16>(static_cast<uint8>(narrow[i])))
			return false;
	// Both texts must end together: "Ger" does not match "German".
	return !wide[i] && i == narrow.size();
}

// A URL text as the platform's URL parser accepts it: not empty, and only characters that may
// stand in a URL.
bool isValidUrlText(const std::string& text)
{
	if(text.empty() || text.front() == '-')
		return false;
	static const char* const allowed = "-._~:/?#[]@!$&'()*+,;=%";
	// Taken as unsigned char because isalnum is undefined for negative values other than EOF.
	for(unsigned char c : text)
		if(!std::isalnum(c) && !std::strchr(allowed, c))
			return false;
	return true;
}

// The program of an application: an executable file, or the program inside an
// "<Name>.app" folder.
std::string applicationProgram(const std::string& application)
{
	if(Host::isExecutableFile(application))
		return application;
	if(Host::isFolder(application))
	{
		std::string name = lastPathComponent(application);
		size_t dot = name.rfind('.');
		// A dot in first place is part of the name and not the start of an extension, so ".tools"
		// stays whole.
		if(dot != std::string::npos && dot > 0)
			name.erase(dot);
		std::string inside = joinPath(application, "Rodarids/MacOS/" + name);
		if(Host::isExecutableFile(inside))
			return inside;
	}
	return std::string();
}

} // namespace

// Application texts -----------------------------------------------------------------------

void initAppFolders(Core::StringView applicationName)
{
	// Collected in a local and assigned at the end, so a repeated call keeps nothing from the one
	// before, and a folder that could not be had is left empty.
	AppTexts texts;
	texts.name = applicationName.toString();
	if(Host::Bundle* bundle = getMainBundle())
	{
		texts.bundleFileName = lastPathComponent(bundle->path());
		texts.contentsFolder = joinPath(bundle->path(), "Rodarids");
	}
	std::string library = joinPath(Host::homeFolder(), "Library");
	// Only the Library folder is created here; the rest of the path is composed but not made.
	if(makeFolders(library))
		texts.preferencesFolder = joinPath(joinPath(library, "Preferences"), texts.name);
	const Core::String& product = getApplicationIdentity().productName;
	if(!product.empty())
	{
		std::string support = Host::systemPath("/Library/Application Support");
		if(makeFolders(support))
			texts.applicationSupportFolder = joinPath(support, product);
	}
	appTexts() = texts;
}

// Refers to the one shared object: its texts are empty until initAppFolders has run and change
// when it runs again.
const AppTexts& getAppName()
{
	return appTexts();
}

// Bundle and module -----------------------------------------------------------------------

bool getModulePath(Core::String& path)
{
	// The address of this function tells which module to look for. The caller's path is written
	// only on success.
	std::string found;
	if(!Host::imagePathOf(reinterpret_cast<const void*>(&getModulePath), found) || found.empty())
		return false;
	// Only a name the program was started by can be relative (no /proc): the bundle must not
	// move with the working folder.
	if(found.front() != '/')
		if(char* absolute = realpath(found.c_str(), nullptr))
		{
			found = absolute;
			std::free(absolute);
		}
	path = found;
	return true;
}

// The cache holds the bundle, so callers do not release it and must not use the pointer after
// releaseMainBundle.
Host::Bundle* getMainBundle()
{
	if(!mainBundleCache.computed)
	{
		mainBundleCache.computed = true;
		Core::String module;
		if(getModulePath(module))
			mainBundleCache.bundle = Host::Bundle::open(bundleFolderOf(module));
	}
	return mainBundleCache.bundle;
}

void releaseMainBundle()
{
	if(mainBundleCache.bundle)
		mainBundleCache.bundle->release();
	mainBundleCache.bundle = nullptr;
	// Lets the next getMainBundle search again instead of answering null.
	mainBundleCache.computed = false;
}

// Languages -------------------------------------------------------------------------------

const char16* getLanguageName(int32 index)
{
	// An index out of range gives empty text, not null.
	return validIndex(index) ? kLanguages[index].name : u"";
}

const char8* getLanguageCode(int32 index)
{
	return validIndex(index) ? kLanguages[index].code : "";
}

int32 findLanguageByName(const char16* name)
{
	if(!name || !*name)
		return 0;
	std::u16string wanted(name);
	for(int32 i = 0; i < kLanguageCount; i++)
		if(wanted == kLanguages[i].name)
			return i;
	return 0;
}

int32 findLanguage(Core::StringView code)
{
	if(code.size() != 2)
		return 0;
	// Only the table's own codes count: "jp" gives 3, while "ja" matches no row and gives 0.
	for(int32 i = 0; i < kLanguageCount; i++)
		if(code.view() == kLanguages[i].code)
			return i;
	return 0;
}

bool isAsianLanguage(int32 index)
{
	return index == 3 || index == 9 || index == 17;
}

bool isLeadByte(int32 language, uint8 byte)
{
	// The ranges differ by language: 0xB1 is a lead byte for 9 and 17 but falls in the gap from
	// 0xA0 to 0xDF for 3.
	switch(language)
	{
	case 3:
		return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
	case 9:
		return byte >= 0x81 && byte <= 0xFC;
	case 17:
		return byte >= 0x81 && byte <= 0xBF;
	default:
		return false;
	}
}

int32 getPreferredLanguage()
{
	Host::Bundle* bundle = getMainBundle();
	if(!bundle)
		return 0;
	std::vector<std::string> available = Host::bundleLocalizations(bundle->path());
	// A bundle without localization folders serves every language of the table.
	if(available.empty())
		for(const Language& language : kLanguages)
			available.push_back(language.identifier);
	std::vector<std::string> preferred = Host::preferredLocalizations(available, Host::preferredLanguages());
	int32 result = 0;
	// A localization may carry the display name or the identifier, so "German" and "de" both give
	// 1. One that matches no row leaves the result as it was.
	for(const std::string& localization : preferred)
		for(int32 i = 0; i < kLanguageCount; i++)
			if(equalsAscii(kLanguages[i].name, localization) || localization == kLanguages[i].identifier)
			{
				result = i; // the last matching localization wins
				break;
			}
	return result;
}

int32 getLanguage()
{
	if(languageOverride.set)
		return languageOverride.index;
	return getPreferredLanguage();
}

bool setLanguage(int32 index)
{
	Host::Bundle* bundle = getMainBundle();
	std::string cached = bundle ? bundle->path() : std::string();
	// The two folders agree when this code belongs to the running program itself; in a library
	// loaded by another program the module's path leads elsewhere.
	if(cached != processBundleFolder())
	{
		// Inside a plug-in the user's list is not ours to change.
		languageOverride = {true, index};
		return false;
	}
	const char8* identifier = validIndex(index) ? kLanguages[index].identifier : "en";
	std::vector<std::string> languages = Host::preferredLanguages();
	for(size_t i = 0; i < languages.size(); i++)
		if(Host::languageCodeOf(languages[i]) == identifier)
		{
			// Already first in the user's list: there is nothing to write, and the override alone
			// makes getLanguage answer it.
			if(i == 0)
			{
				languageOverride = {true, index};
				return false;
			}
			break;
		}
	// Reached when the language stands further down the list or is absent. The override is left as
	// it is.
	return Host::setLanguageSetting({identifier});
}

int32 getMeasurementSystem()
{
	switch(Host::measurementSystem())
	{
	case Host::MeasurementSystem::us:
		return 0;
	case Host::MeasurementSystem::metric:
		return 1;
	default:
		return -1;
	}
}

// Command line ----------------------------------------------------------------------------

CommandLineBase::Position CommandLineBase::find(Core::StringView argument) const
{
	// Arguments are compared whole, so "-x" does not find "-x=1". The answer points into the list
	// and is valid only while this object lives.
	for(const Core::String& candidate : arguments)
		if(candidate == argument.view())
			return &candidate;
	return end();
}

MacCommandLine::MacCommandLine()
{
	// Read with the system's calls: a stream would set up the C++ locales, which nothing else of
	// a run that only writes its lists needs.
	std::string all;
	if(const int file = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC); file >= 0)
	{
		char buffer[4096];
		// A read interrupted by a signal is tried again; the end of the file or another error
		// stops the loop and keeps what was read so far.
		for(ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);)
			if(got > 0)
				all.append(buffer, size_t(got));
		::close(file);
	}
	size_t start = 0;
	while(start < all.size())
	{
		// Each argument ends with a zero byte. Two zeros in a row give an empty argument, which
		// keeps its place, and the last zero adds none.
		size_t end = all.find('\0', start);
		if(end == std::string::npos)
			end = all.size();
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
}

void installCommandLine()
{
	Core::installDefaultProvider<Model::ICommandLine, MacCommandLine>();
}

// Workspace actions -----------------------------------------------------------------------

Core::URI fileURLForPath(Core::StringView path)
{
	Core::URI url;
	url.setScheme("file");
	std::string text = path.toString();
	// A folder's URL ends in a slash: /tmp/a becomes /tmp/a/ if it is a folder on disk at this
	// moment.
	if(Host::isFolder(text) && (text.empty() || text.back() != '/'))
		text += '/';
	url.setPath(text);
	return url;
}

int32 revealInFinder(Core::StringView path)
{
	std::string folder = Host::folderOf(path.toString());
	// A bare file name has no folder part and stands for the working folder. The opener's answer
	// does not affect the result.
	Host::openWithDesktop(Host::safePathArgument(folder.empty() ? std::string(".") : folder));
	return kWorkspaceDone;
}

int32 openWithApplication(Core::StringView path, Core::StringView application)
{
	std::string file = Host::safePathArgument(path.toString());
	if(!application.empty())
	{
		std::string program = applicationProgram(application.toString());
		if(program.empty())
			return kWorkspaceNotAvailable;
		return Host::runProgram(program, {file}, false) == 0 ? kWorkspaceDone : kWorkspaceRefused;
	}
	return Host::openWithDesktop(file) ? kWorkspaceDone : kWorkspaceRefused;
}

int32 launchApplication(Core::StringView application, const std::vector<std::u16string>& arguments, bool hidden)
{
	std::string program = applicationProgram(application.toString());
	// An application without a program answers kWorkspaceRefused here but kWorkspaceNotAvailable
	// in openWithApplication.
	if(program.empty())
		return kWorkspaceRefused;
	std::vector<std::string> argv;
	for(const std::u16string& argument : arguments)
		argv.push_back(utf8Of(argument));
	return Host::runProgram(program, argv, false) == 0 ? kWorkspaceDone : kWorkspaceRefused;
}

int32 openURL(const Core::URI& url)
{
	std::string text = url.toString();
	// Checked on the finished text, before the desktop sees it, so an invalid URL has a code apart
	// from a refusal to open.
	if(!isValidUrlText(text))
		return kWorkspaceInvalidURL;
	return Host::openWithDesktop(text) ? kWorkspaceDone : kWorkspaceRefused;
}

int32 openAppearanceSettings(bool flag)
{
	// This system has no appearance pane to open.
	return kWorkspaceNotAvailable;
}

} // namespace Quillmark::System
