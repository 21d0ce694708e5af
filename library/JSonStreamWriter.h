#pragma once
// Writes the application's list text as its values come, with no value tree: the same bytes
// that JSonWriter gives for the tree of the same values (one value per line, tab-indented,
// every scalar with its name, texts cut at their first zero byte and escaped as JSON string
// bodies in UTF-8). A comma or line end after a value waits until the next value or the
// closing bracket shows which it is. A part whose entries turn out empty can be taken back
// whole, so that a report can leave out what holds nothing without looking ahead; a report
// that writes nothing for an empty root (as the tree writer does) takes its whole document back.

#include "base/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FStream;

class JSonStreamWriter
{
public:
	// Pending bytes reach the stream once they pass this size, and at the end; the bytes are the
	// same as with one write.
	static constexpr size_t kFlushSize = 64 * 1024;

	// The stream is not owned and may be null (then nothing is written).
	explicit JSonStreamWriter(FStream* stream);
	// A writer of entries only, for an array that a document's writer holds open `depth` levels
	// deep (its root object counted): it keeps its whole text, takeEntries(), which that writer takes
	// with addEntries in the bytes its own calls would have written. The entries of one document's
	// arrays can so be written apart, on other threads.
	struct EntriesAt
	{
		size_t depth;
	};
	explicit JSonStreamWriter(EntriesAt at);
	// Writes what is still held.
	~JSonStreamWriter();
	JSonStreamWriter(const JSonStreamWriter&) = delete;
	JSonStreamWriter& operator=(const JSonStreamWriter&) = delete;

	// An unnamed object: the first one is the document's root, whose closing brace ends the text
	// without a line end; every later value is an entry of the innermost open object or array.
	void beginObject();
	void endObject();
	void beginArray(std::string_view name);
	void endArray();
	void addString(std::string_view name, std::string_view text);
	// isFloat: written with "%f"; otherwise as JSonWriter::integerPart of the value.
	void addNumber(std::string_view name, bool isFloat, float value);
	void addBool(std::string_view name, bool value);

	// Where the text stands before a part that may be taken back. Marks nest: the latest one
	// is kept or taken back first. Bytes after the oldest open mark stay in memory until then.
	struct Mark
	{
		uint64 at = 0;
		size_t depth = 0;
		bool hadEntry = false;
	};
	Mark mark();
	// The part since the mark stays.
	void keep(const Mark& mark);
	// Everything written since the mark goes, as if it had never been begun.
	void takeBack(const Mark& mark);
	// Every open mark stays: once a part is certain, so is everything around it. Keeping one of
	// them later changes nothing.
	void keepAll();

	// Writes what no open mark holds back.
	void flush();

	// An entries writer's text, taken whole: the writer holds none after.
	std::string takeEntries() { return std::move(pending); }
	// Entries an entries writer wrote for the array open here, after those written before.
	void addEntries(std::string_view entries);

	// The text rules both writers share: a JSON string body of the text up to its first zero
	// byte (quotes, backslashes and control characters escaped, valid UTF-8 as it is, and each
	// byte that begins no valid UTF-8 sequence as the escape "\udcXX" of its value, 80 to ff, the
	// lone surrogate that readers of file names as escaped text give back as that byte), and a
	// number's text.
	static void appendText(std::string& out, std::string_view text);
	static void appendNumber(std::string& out, bool isFloat, float value);

private:
	// The separator after the previous entry of the open container, then the indentation.
	void beginEntry();
	void appendName(std::string_view name);
	void endContainer(char bracket);
	void flushIfLarge();

	FStream* stream;
	std::string pending;
	// Bytes handed to the stream so far; marks count from the document's start.
	uint64 flushed = 0;
	// An entries writer's text stays whole until it is taken.
	bool keepsText = false;
	// One entry per open object or array: whether it has an entry yet.
	std::vector<uint8> levels;
	// The positions of the open marks, oldest first.
	std::vector<uint64> held;
};

} // namespace Quillmark
