/*
 * Reads and writes a small XML file of named text values, which are held in memory between load
 * and save. load checks the file's type and size and hands its bytes to parse, where the GLib
 * markup callbacks fill one ParseState; format turns the map back into a document, and save writes
 * that. setString and remove change just the map, so a change reaches the disk when save is next
 * called, and load throws away changes that were not saved. Limits are checked on both ways in,
 * from the file and through setString.
 */
#include "platform/gtk3/Gtk3UserDefaults.h"

#include "platform/host/HostInfo.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cstring>
#include <set>
#include <sys/stat.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3UserDefaultsDetail {

constexpr const char* kRootElement = "UserDefaults";
constexpr const char* kEntryElement = "entry";

using Entries = std::map<std::string, std::string, std::less<>>;

// What the markup parser collects: an entry is taken only when it closes whole.
struct ParseState
{
	Entries entries;
	std::set<std::string, std::less<>> named; // every key seen, good or not
	// Keys that closed a second time. parse removes them at the end, because erasing one at once
	// would let a third entry of that name be taken.
	std::set<std::string, std::less<>> twice;
	// Open elements around the current position: 1 is the root, 2 an entry of it, and anything
	// deeper is foreign to the format.
	int depth = 0;
	bool inRoot = false;
	bool inEntry = false;
	bool entryBad = false;
	std::string key;
	std::string value;
};

void startElement(GMarkupParseContext*, const gchar* name, const gchar** attributeNames, const gchar** attributeValues,
                  gpointer data, GError**)
{
	auto& state = *static_cast<ParseState*>(data);
	state.depth++;
	if(state.depth == 1)
	{
		state.inRoot = std::strcmp(name, kRootElement) == 0;
		return;
	}
	if(state.inEntry)
	{
		// Markup inside a value: the entry is not what anybody wrote by this format.
		state.entryBad = true;
		return;
	}
	if(state.depth != 2 || !state.inRoot || std::strcmp(name, kEntryElement) != 0)
		return;
	state.inEntry = true;
	// Bad until the attributes prove it good: exactly one key, not empty and within the limit. The
	// entry still runs to its end tag, so that an overlong key, too, is noted as named.
	state.entryBad = true;
	state.key.clear();
	state.value.clear();
	int keys = 0;
	for(int index = 0; attributeNames && attributeNames[index]; index++)
	{
		if(std::strcmp(attributeNames[index], "key") != 0)
			continue;
		keys++;
		state.key = attributeValues[index] ? attributeValues[index] : "";
	}
	if(keys == 1 && !state.key.empty() && state.key.size() <= Gtk3UserDefaults::kMaxKeyBytes)
		state.entryBad = false;
}

void endElement(GMarkupParseContext*, const gchar*, gpointer data, GError**)
{
	auto& state = *static_cast<ParseState*>(data);
	if(state.inEntry && state.depth == 2)
	{
		state.inEntry = false;
		// Judged before entryBad is looked at: if x closes first as a good entry and then again
		// with markup inside, x lands in twice and parse drops the good one as well.
		if(!state.key.empty() && state.named.count(state.key))
			state.twice.insert(state.key);
		if(!state.key.empty())
			state.named.insert(state.key);
		if(!state.entryBad && state.value.size() <= Gtk3UserDefaults::kMaxValueBytes &&
		   state.entries.size() < Gtk3UserDefaults::kMaxEntries)
			state.entries.emplace(state.key, state.value);
	}
	state.depth--;
}

void text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**)
{
	auto& state = *static_cast<ParseState*>(data);
	if(!state.inEntry || state.depth != 2 || state.entryBad)
		return;
	// GLib may deliver one value in several pieces, so the sum is checked: 4,000 bytes held and
	// 200 arriving make 4,200, over 4,096, and the whole entry is dropped, not cut short.
	if(state.value.size() + length > Gtk3UserDefaults::kMaxValueBytes)
	{
		state.entryBad = true;
		return;
	}
	state.value.append(text, length);
}

// Markup escapes, with every line break and tab as a character reference, so that a value
// reads back exactly as it was.
void appendEscaped(std::string& out, const std::string& text)
{
	for(char c : text)
	{
		switch(c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		case '\'': out += "&apos;"; break;
		case '\t': out += "&#9;"; break;
		case '\n': out += "&#10;"; break;
		case '\r': out += "&#13;"; break;
		default: out += c; break;
		}
	}
}

// What markup can carry: valid UTF-8 without control characters other than tab and line breaks.
bool isStorable(std::string_view text)
{
	if(!g_utf8_validate(text.data(), gssize(text.size()), nullptr))
		return false;
	for(char c : text)
		if(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
			return false;
	return true;
}

} // namespace Gtk3UserDefaultsDetail

using namespace Gtk3UserDefaultsDetail;

std::string Gtk3UserDefaults::defaultPath()
{
	return Host::homeFolder() + "/Library/Preferences/Shelfwright/UserDefaults.xml";
}

Gtk3UserDefaults::Gtk3UserDefaults(std::string filePath) : path(std::move(filePath)) {}

Entries Gtk3UserDefaults::parse(const char* data, size_t length)
{
	if(!data || length == 0 || length > kMaxFileBytes)
		return {};
	GMarkupParser parser{};
	parser.start_element = startElement;
	parser.end_element = endElement;
	parser.text = text;
	ParseState state;
	GMarkupParseContext* context =
	    g_markup_parse_context_new(&parser, GMarkupParseFlags(G_MARKUP_PREFIX_ERROR_POSITION), &state, nullptr);
	GError* error = nullptr;
	// end_parse is what reports a document that stops while elements are open. The error is freed
	// and not passed on, as the entries closed before it are kept.
	if(g_markup_parse_context_parse(context, data, gssize(length), &error))
		g_markup_parse_context_end_parse(context, &error);
	if(error)
		g_error_free(error);
	g_markup_parse_context_free(context);
	// A key written twice has no one meaning.
	for(const std::string& key : state.twice)
		state.entries.erase(key);
	return std::move(state.entries);
}

std::string Gtk3UserDefaults::format(const Entries& entries)
{
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserDefaults>\n";
	for(const auto& [key, value] : entries)
	{
		out += "\t<entry key=\"";
		appendEscaped(out, key);
		out += "\">";
		appendEscaped(out, value);
		out += "</entry>\n";
	}
	out += "</UserDefaults>\n";
	return out;
}

bool Gtk3UserDefaults::load()
{
	entries.clear();
	GStatBuf info;
	if(g_stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > kMaxFileBytes)
		return false;
	gchar* contents = nullptr;
	gsize length = 0;
	if(!g_file_get_contents(path.c_str(), &contents, &length, nullptr))
		return false;
	// parse checks the length once more, since the file can have grown after its size was taken.
	entries = parse(contents, length);
	g_free(contents);
	return true;
}

bool Gtk3UserDefaults::save() const
{
	// A folder that exists already counts as success; those made here are open to the user alone.
	gchar* folder = g_path_get_dirname(path.c_str());
	const bool made = g_mkdir_with_parents(folder, 0700) == 0;
	g_free(folder);
	if(!made)
		return false;
	const std::string document = format(entries);
	// GLib writes a temporary file in the same folder and renames it over the old one.
	return g_file_set_contents(path.c_str(), document.data(), gssize(document.size()), nullptr);
}

std::optional<std::string> Gtk3UserDefaults::getString(std::string_view key) const
{
	auto found = entries.find(key);
	if(found == entries.end())
		return std::nullopt;
	return found->second;
}

std::optional<bool> Gtk3UserDefaults::getBool(std::string_view key) const
{
	// Compares exactly: "yes" or "On" gives nullopt, the same as a missing key, so a caller cannot
	// tell the two apart here.
	std::optional<std::string> value = getString(key);
	if(!value)
		return std::nullopt;
	if(*value == "YES" || *value == "true" || *value == "1")
		return true;
	if(*value == "NO" || *value == "false" || *value == "0")
		return false;
	return std::nullopt;
}

bool Gtk3UserDefaults::setString(std::string_view key, std::string_view value)
{
	if(key.empty() || key.size() > kMaxKeyBytes || value.size() > kMaxValueBytes)
		return false;
	if(!isStorable(key) || !isStorable(value))
		return false;
	// A full map still takes a new value for a key it holds; a 1,025th key is refused.
	auto found = entries.find(key);
	if(found != entries.end())
		found->second = std::string(value);
	else if(entries.size() < kMaxEntries)
		entries.emplace(std::string(key), std::string(value));
	else
		return false;
	return true;
}

void Gtk3UserDefaults::remove(std::string_view key)
{
	auto found = entries.find(key);
	if(found != entries.end())
		entries.erase(found);
}

} // namespace Quillmark::UI::Platform::Gtk3
