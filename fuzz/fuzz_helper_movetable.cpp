// The reader of the helper's move table on arbitrary file text: it reads up to where its whole
// lines end, what it reads of the text up to there is all it reads of the whole text, what the
// writer writes of the moves read (their places too) reads back the same, and so it does after the
// whole lines of the text (where a writer appends once a tail cut short is taken away).
#include "helper/HelperMoveTable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

using Moves = HelperMoveTable::Moves;

bool same(const Moves& a, const Moves& b)
{
	if(a.size() != b.size())
		return false;
	for(auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
		if(x->first != y->first || x->second.state != y->second.state || x->second.caller != y->second.caller ||
		   x->second.folder != y->second.folder || x->second.sourceFolder != y->second.sourceFolder ||
		   x->second.sourceName != y->second.sourceName || x->second.destinationName != y->second.destinationName ||
		   x->second.linkFolder != y->second.linkFolder || x->second.linkName != y->second.linkName ||
		   x->second.linkText != y->second.linkText)
			return false;
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	Moves moves;
	const size_t whole = HelperMoveTable::readLines(text, 0, moves);
	if(whole > text.size() || (whole > 0 && text[whole - 1] != '\n'))
		std::abort();

	const std::string lines = text.substr(0, whole);
	Moves ofLines;
	if(HelperMoveTable::readLines(lines, 0, ofLines) != whole || !same(ofLines, moves))
		std::abort();

	std::string written;
	for(const auto& [id, move] : moves)
	{
		const HelperMoveTable::MovePlaces places{move.sourceFolder, move.sourceName, move.destinationName,
		                                         move.linkFolder,   move.linkName,   move.linkText};
		const bool placed = !(places.sourceFolder + places.sourceName + places.destinationName + places.linkFolder + places.linkName +
		                      places.linkText)
		                         .empty();
		written += HelperMoveTable::queuedLine(id, move.caller, move.folder) +
		           (placed ? HelperMoveTable::fromLine(id, places) : std::string()) + HelperMoveTable::stateLine(id, move.state);
	}
	Moves again;
	if(HelperMoveTable::readLines(written, 0, again) != written.size() || !same(again, moves))
		std::abort();

	const std::string appended = lines + written;
	Moves after;
	if(HelperMoveTable::readLines(appended, 0, after) != appended.size() || !same(after, moves))
		std::abort();
	return 0;
}
