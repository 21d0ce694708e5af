/*
 * Finds the user's folders by asking the host or reading user-dirs.dirs, then turns the text into
 * a folder path. The XDG getters chain xdgUserFolder, which only works out a text, with
 * folderPath, which checks it on disk. Each looked-up result sits in a function-local static,
 * whose first initialisation is thread-safe, and callers get a copy.
 */
#include "files/fs/NativeUserFolders.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostInfo.h"
#include "platform/host/HostTrash.h"

#include <cstdlib>
#include <fstream>

namespace Quillmark::SystemFolders {

namespace {

// Drops trailing slashes but keeps a lone "/": "/home/user//" becomes "/home/user".
std::string trimmedHome()
{
	std::string home = Host::homeFolder();
	while(home.size() > 1 && home.back() == '/')
		home.pop_back();
	return home;
}

// A folder path of the text, created first when asked; an empty folder path when that fails.
FNPath folderPath(const std::string& text, bool create)
{
	if(text.empty() || text[0] != '/')
		return FNPath(FPath::kFolder);
	// With create the folders are made; without it the path is only tested, so a lookup leaves the
	// disk unchanged.
	if(create ? !Host::makeFolders(text, 0755) : !Host::isDirectory(text.c_str()))
		return FNPath(FPath::kFolder);
	return FNPath(text, FPath::kFolder);
}

// One line of user-dirs.dirs: KEY="$HOME/Folder" or KEY="/absolute/folder".
bool readXdgValue(const std::string& line, const char* key, const std::string& home, std::string& value)
{
	// The "=" belongs to the prefix, so a longer key that begins with this one does not match. On
	// every false return the value is left untouched.
	std::string prefix = std::string(key) + "=";
	size_t start = line.find_first_not_of(" \t");
	if(start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0)
		return false;
	std::string text = line.substr(start + prefix.size());
	while(!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
		text.pop_back();
	if(text.size() < 2 || text.front() != '"' || text.back() != '"')
		return false;
	text = text.substr(1, text.size() - 2);
	// "$HOME" must end there or be followed by "/". With home "/home/user", "$HOME/Music" gives
	// "/home/user/Music"; "$HOMEX/Music" falls through and is rejected as not absolute.
	if(text.compare(0, 5, "$HOME") == 0 && (text.size() == 5 || text[5] == '/'))
	{
		if(home.empty())
			return false;
		text = home + text.substr(5);
	}
	else if(text.empty() || text[0] != '/')
		return false;
	while(text.size() > 1 && text.back() == '/')
		text.pop_back();
	value = text;
	return true;
}

} // namespace

std::string xdgUserFolder(const char* key, const char* fallback)
{
	const std::string home = trimmedHome();
	const char* config = std::getenv("XDG_CONFIG_HOME");
	// A relative XDG_CONFIG_HOME is ignored in favour of the home folder's .config.
	std::string file = config && config[0] == '/' ? std::string(config) : home.empty() ? std::string() : home + "/.config";
	if(!file.empty())
	{
		std::ifstream dirs(file + "/user-dirs.dirs");
		std::string line, value;
		// Reading goes on after a match, so the last valid line for the key wins. A missing file
		// simply yields no lines.
		while(std::getline(dirs, line))
			if(line.empty() || line[0] != '#')
				readXdgValue(line, key, home, value);
		if(!value.empty())
			return value;
	}
	if(home.empty())
		return std::string();
	// A home of "/" is left out, giving "/Music" and not "//Music".
	return (home == "/" ? "" : home) + "/" + fallback;
}

FNPath getEmptyFolder()
{
	return FNPath(FPath::kFolder);
}

FNPath getTemporaryFolder()
{
	static const FNPath folder = folderPath(Host::temporaryFolder(), false);
	return folder;
}

FNPath getHomeFolder()
{
	static const FNPath folder = folderPath(trimmedHome(), true);
	return folder;
}

FNPath getPicturesFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_PICTURES_DIR", "Pictures"), false);
	return folder;
}

FNPath getUserMusicFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_MUSIC_DIR", "Music"), false);
	return folder;
}

FNPath getDocumentsFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_DOCUMENTS_DIR", "Documents"), false);
	return folder;
}

FNPath getMoviesFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_VIDEOS_DIR", "Videos"), false);
	return folder;
}

FNPath getDownloadsFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_DOWNLOAD_DIR", "Downloads"), false);
	return folder;
}

FNPath getDesktopFolder()
{
	static const FNPath folder = folderPath(xdgUserFolder("XDG_DESKTOP_DIR", "Desktop"), false);
	return folder;
}

FNPath getTrashFolder()
{
	static const FNPath folder = []
	{
		std::string trash = Host::homeTrashFolder();
		// Mode 0700 keeps the trash accessible to its owner only.
		if(trash.empty() || !Host::makeFolders(trash, 0700))
			return FNPath(FPath::kFolder);
		Host::makeFolders(trash + "/files", 0700);
		Host::makeFolders(trash + "/info", 0700);
		return FNPath(trash, FPath::kFolder);
	}();
	return folder;
}

} // namespace Quillmark::SystemFolders
