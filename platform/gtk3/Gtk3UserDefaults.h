#pragma once
// The user's defaults of the platform layer: a small settings file of named text values,
// "$HOME/Library/Preferences/Shelfwright/UserDefaults.xml". Users edit it by hand, so it is read
// as outside data: a file beyond 1 MiB is not read at all, keys beyond 256 bytes and values
// beyond 4 KiB, entries without a key, with markup inside or named twice count as absent, and a
// document that breaks off keeps the whole entries before the break. Saving writes a file
// beside the old one and renames it over, so a crash leaves one of the two complete.

#include "base/Types.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3UserDefaults
{
public:
	static constexpr size_t kMaxFileBytes = 1 << 20;
	static constexpr size_t kMaxKeyBytes = 256;
	static constexpr size_t kMaxValueBytes = 4096;
	static constexpr size_t kMaxEntries = 1024;

	// The file under the user's home folder.
	static std::string defaultPath();

	explicit Gtk3UserDefaults(std::string path = defaultPath());

	// Reads the file again; false when it is missing, too large or unreadable (no entries then).
	bool load();
	// Writes the entries (creating the folders); false when it could not.
	bool save() const;

	std::optional<std::string> getString(std::string_view key) const;
	// "YES", "true" and "1" are on, "NO", "false" and "0" off; anything else is absent.
	std::optional<bool> getBool(std::string_view key) const;
	// Keys and values beyond the limits are not stored (false).
	bool setString(std::string_view key, std::string_view value);
	void remove(std::string_view key);
	const std::map<std::string, std::string, std::less<>>& getEntries() const { return entries; }
	const std::string& getPath() const { return path; }

	// The entries of a document as load reads them.
	static std::map<std::string, std::string, std::less<>> parse(const char* data, size_t length);
	// The document save writes.
	static std::string format(const std::map<std::string, std::string, std::less<>>& entries);

private:
	std::string path;
	std::map<std::string, std::string, std::less<>> entries;
};

} // namespace Quillmark::UI::Platform::Gtk3
