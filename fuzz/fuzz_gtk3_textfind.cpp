// Reads outside bytes as a search in a text control's buffer: the first byte holds the options
// (match case, whole word, backwards), the next four the start position, then UTF-16 units: the
// pattern's length, the pattern and the text. Positions convert between units and characters
// without losing their order, texts come back with as many units as they had, and a search
// answers a range inside the text, or nothing, without crashing or hanging.
#include "platform/gtk3/Gtk3TextEditor.h"
#include "platform/gtk3/Gtk3TextUnits.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 7)
		return 0;
	const uint32 options = data[0] & 3;
	const bool backwards = (data[0] & 4) != 0;
	uint32 start = 0;
	std::memcpy(&start, data + 1, 4);
	std::u16string units((size - 5) / 2, u'\0');
	std::memcpy(units.data(), data + 5, units.size() * 2);
	if(units.empty() || units.size() > 4096)
		return 0;
	const size_t patternLength = std::min<size_t>(units[0] % 64, units.size() - 1);
	const std::u16string pattern = units.substr(1, patternLength);
	const std::u16string text = units.substr(1 + patternLength);

	// What GTK keeps of the text has as many units, the valid ones unchanged.
	const std::string utf8 = utf8FromUnits(text.data(), text.size());
	const std::u16string back = unitsFromUtf8(utf8.data(), utf8.size());
	if(back.size() != text.size())
		__builtin_trap();
	for(uint64 unit = 0; unit <= back.size() + 1; unit++)
	{
		const int64 down = characterOfUnit(back, unit, false);
		const int64 up = characterOfUnit(back, unit, true);
		if(up < down || up > down + 1 || unitOfCharacter(back, down) > int64(unit) ||
		   (unit <= back.size() && unitOfCharacter(back, up) < int64(unit)))
			__builtin_trap();
	}

	GtkTextBuffer* buffer = gtk_text_buffer_new(nullptr);
	gtk_text_buffer_set_text(buffer, utf8.c_str(), gint(utf8.size()));
	TextRange found{0, 0};
	const tresult result =
	    findInTextBuffer(buffer, pattern.empty() ? nullptr : pattern.data(), uint32(pattern.size()), start, found, backwards, options);
	if(pattern.empty() ? result != ResultInvalidArgument : (result != ResultOk && result != ResultFalse))
		__builtin_trap();
	if(result == ResultOk && uint64(found.start) + found.length > back.size())
		__builtin_trap();
	g_object_unref(buffer);
	return 0;
}
