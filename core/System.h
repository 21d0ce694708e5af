#pragma once
// Process-level facts and actions: the application's name and folders, the bundle that holds
// the program, the user-interface language, the measurement system, the command line and a
// few desktop actions.

#include "base/Types.h"
#include "core/ICommandLine.h"
#include "core/String.h"
#include "core/StringView.h"
#include "core/URI.h"

#include <string>
#include <vector>

namespace Quillmark::Host {
class Bundle;
}

namespace Quillmark::System {

struct AppTexts
{
	Core::String name;
	// Last path component of the bundle ("Shelfwright.app").
	Core::String bundleFileName;
	// The bundle joined with "Rodarids".
	Core::String contentsFolder;
	// The user's Library folder joined with "Preferences" and the name.
	Core::String preferencesFolder;
	// The local Application Support folder joined with the product name; empty when the
	// product name is empty or the folder cannot be found.
	Core::String applicationSupportFolder;
};

void initAppFolders(Core::StringView applicationName);
const AppTexts& getAppName();

// The bundle that contains the running code (computed once); null when it cannot be made.
Host::Bundle* getMainBundle();
void releaseMainBundle();
// Tests only: from now on the main bundle is the folder given instead of the program's own, so
// that a test process writes its bundle's files where no other process looks; empty gives the
// program's own back. False when the folder is none. initAppFolders must run again for the
// application's folders to follow.
bool setMainBundleFolderForTesting(const std::string& folder);
// The file of the executable or library that contains this code.
bool getModulePath(Core::String& path);

constexpr int32 kLanguageCount = 50;

// Indices must be below kLanguageCount.
const char16* getLanguageName(int32 index);
const char8* getLanguageCode(int32 index);
// The index whose display name equals the text exactly, else 0.
int32 findLanguageByName(const char16* name);
// The index of a two-letter code, else 0.
int32 findLanguage(Core::StringView code);
bool isAsianLanguage(int32 index);
// True when the byte opens a two-byte character in the language's legacy encoding.
bool isLeadByte(int32 language, uint8 byte);
int32 getPreferredLanguage();
int32 getLanguage();
// True when the user's language list was changed (it applies at the next start).
bool setLanguage(int32 index);
// 0 "U.S.", 1 "Metric", -1 otherwise.
int32 getMeasurementSystem();

class CommandLineBase : public Model::ICommandLine
{
public:
	Position begin() const override { return arguments.data(); }
	Position end() const override { return arguments.data() + arguments.size(); }
	Position find(Core::StringView argument) const override;
	int32 count() const override { return static_cast<int32>(arguments.size()); }

protected:
	std::vector<Core::String> arguments;
};

// The process's arguments, the program path first.
class MacCommandLine final : public CommandLineBase
{
public:
	MacCommandLine();
};

// Makes the process's command line the answer of Model::getCommandLine (built on first use).
void installCommandLine();

enum WorkspaceResult : int32
{
	kWorkspaceDone = 0,
	kWorkspaceRefused = 1,
	kWorkspaceInvalidURL = 2,
	kWorkspaceNotAvailable = 3,
};

Core::URI fileURLForPath(Core::StringView path);
// Shows the folder that holds the file.
int32 revealInFinder(Core::StringView path);
// With an application: runs it with the file; without: the desktop's default application.
int32 openWithApplication(Core::StringView path, Core::StringView application);
int32 launchApplication(Core::StringView application, const std::vector<std::u16string>& arguments, bool hidden);
int32 openURL(const Core::URI& url);
int32 openAppearanceSettings(bool flag);

} // namespace Quillmark::System
