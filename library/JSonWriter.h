#pragma once
// Writes a JSON value tree as the application's list text: one value per line, tab-indented,
// every scalar with its name (also inside arrays), texts cut at their first zero byte and written
// as JSON string bodies in UTF-8 (quotes, backslashes and control characters escaped, a byte of
// no valid UTF-8 sequence as the escape "\udcXX" of its value); the root's closing brace ends
// the text without a line end.

#include "library/JSonType.h"

#include <string>

namespace Quillmark {

class FStream;

class JSonWriter
{
public:
	// The stream is not owned and may be null.
	explicit JSonWriter(FStream* stream);
	~JSonWriter();
	JSonWriter(const JSonWriter&) = delete;
	JSonWriter& operator=(const JSonWriter&) = delete;

	// The reports build their tree by appending to the root's members.
	JSonObject& getRoot() { return root; }

	// Writes the root when there is a stream and the root has a member; false otherwise (and
	// nothing is written). Failed stream writes are not noticed.
	bool write();

	// False only for a null object or array.
	bool writeObject(JSonObject* object, int32 indent, bool isLast);
	bool writeArray(JSonArray* array, int32 indent, bool isLast);
	void writeValue(JSonType* value, int32 indent, bool isLast);
	void writeIndent(int32 indent);

	// The integer a number written as one shows: its value truncated toward zero, held to the
	// 32-bit range, 0 for NaN.
	static int32 integerPart(float value);

private:
	void put(const char* text);
	void putText(const std::string& text);
	void putName(const std::string& name);
	bool emitObject(JSonObject* object, int32 indent, bool isLast);
	bool emitArray(JSonArray* array, int32 indent, bool isLast);
	void emitValue(JSonType* value, int32 indent, bool isLast);
	void emitIndent(int32 indent);
	void writeEntries(const JSonEntries& entries, int32 indent);
	void flush();

	FStream* stream;
	JSonObject root;
	// Pieces wait here and reach the stream in large writes; the bytes are the same.
	std::string pending;
};

} // namespace Quillmark
