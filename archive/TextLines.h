#pragma once
// Reading up to a delimiter, line by line or whole, and writing texts and lines, on byte
// streams. The functions take any stream reference (pointer or shared pointer) whose stream
// offers get() (a byte, or -1 at the end), seek(offset, whence) -> bool, tell(), write(bytes,
// count) -> count and good(); FStreamInput and FStreamOutput offer that over the classic streams.
// Bytes pass through unchanged; a line ends at LF, and a CR before it is dropped on reading.

#include "base/Types.h"

#include <cstring>
#include <string>
#include <vector>

namespace Quillmark {

class FStream;

namespace FS {

enum SeekFrom : int32
{
	kFromStart = 0,
	kFromCurrent = 1,
	kFromEnd = 2
};

template <class In>
bool readUntil(In& in, std::string& out, char delimiter, size_t maxCount)
{
	out.clear();
	for(size_t count = 0; count < maxCount; count++)
	{
		int c = in->get();
		if(c < 0)
			return count > 0;
		if(static_cast<char>(c) == delimiter)
			return true;
		out += static_cast<char>(c);
	}
	return true;
}

template <class In>
std::string readUntil(In& in, char delimiter, size_t maxCount)
{
	std::string out;
	readUntil(in, out, delimiter, maxCount);
	return out;
}

template <class In>
bool readLine(In& in, std::string& out)
{
	out.clear();
	bool readAny = false;
	for(;;)
	{
		int c = in->get();
		if(c < 0)
			break;
		readAny = true;
		if(c == '\n')
			break;
		out += static_cast<char>(c);
	}
	if(!out.empty() && out.back() == '\r')
		out.pop_back();
	return readAny;
}

template <class In>
std::string readLine(In& in)
{
	std::string out;
	readLine(in, out);
	return out;
}

template <class In>
std::vector<std::string> readLines(In& in)
{
	std::vector<std::string> lines;
	std::string line;
	while(readLine(in, line))
		lines.push_back(line);
	return lines;
}

template <class In>
std::string readAll(In& in)
{
	int64 start = in->tell();
	if(!in->seek(0, kFromEnd))
		return std::string();
	int64 end = in->tell();
	if(!in->seek(start, kFromStart) || end < start)
		return std::string();
	std::string out;
	out.reserve(static_cast<size_t>(end - start));
	for(int64 i = start; i < end; i++)
	{
		int c = in->get();
		if(c < 0)
			break;
		out += static_cast<char>(c);
	}
	return out;
}

template <class In>
size_t skipUntil(In& in, size_t maxCount, char delimiter)
{
	size_t reads = 0;
	while(reads < maxCount)
	{
		int c = in->get();
		reads++;
		if(c < 0 || static_cast<char>(c) == delimiter)
			break;
	}
	return reads;
}

template <class Out>
void writeText(Out& out, const char* text)
{
	if(text)
		out->write(text, std::strlen(text));
}

template <class Out>
size_t writeLine(Out& out, const std::string& line)
{
	size_t written = out->write(line.data(), line.size());
	if(out->write("\n", 1) == 1)
		written++;
	return written;
}

template <class Out>
size_t writeLines(Out& out, const std::vector<std::string>& lines)
{
	size_t total = 0;
	for(const std::string& line : lines)
	{
		if(!out->good())
			break;
		total += writeLine(out, line);
	}
	return total;
}

// The classic streams in the shape the functions above expect; each holds a reference.
class FStreamInput
{
public:
	explicit FStreamInput(FStream* stream);
	FStreamInput(const FStreamInput&) = delete;
	~FStreamInput();

	int get();
	bool seek(int64 offset, int32 from);
	int64 tell();
	FStreamInput* operator->() { return this; }

private:
	FStream* stream;
};

class FStreamOutput
{
public:
	explicit FStreamOutput(FStream* stream);
	FStreamOutput(const FStreamOutput&) = delete;
	~FStreamOutput();

	size_t write(const char* bytes, size_t count);
	// False once a write was short.
	bool good() const { return healthy; }
	FStreamOutput* operator->() { return this; }

private:
	FStream* stream;
	bool healthy = true;
};

} // namespace FS

} // namespace Quillmark
