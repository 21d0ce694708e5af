#pragma once
// Reading up to a delimiter, line by line or whole, and writing texts and lines, on byte
// streams. The functions take the shared stream references of the URI file layer
// (InputStreamRef, OutputStreamRef) or any other stream reference (pointer or shared pointer)
// whose stream offers get() (a byte, or -1 at the end), seek(offset, whence) -> bool, tell(),
// write(bytes, count) -> count and good(); FStreamInput and FStreamOutput offer that over the
// classic streams. Bytes pass through unchanged; a line ends at LF, and a CR before it is
// dropped on reading.

#include "base/Types.h"
#include "files/fs/IStream.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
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

// Shared references to streams of the URI file layer; copying one shares the stream.
using InputStreamRef = std::shared_ptr<IStream>;
using OutputStreamRef = std::shared_ptr<IStream>;

namespace TextLinesDetail {

template <class S>
constexpr bool isLayerStream = std::is_convertible_v<std::remove_cv_t<S>, std::shared_ptr<IStream>>;

template <class S>
bool seek(S& stream, int64 offset, int32 from)
{
	if constexpr(isLayerStream<S>)
		return stream && stream->seek(offset, static_cast<SeekOrigin>(from));
	else
		return stream->seek(offset, from);
}

template <class S>
bool good(S& stream)
{
	if constexpr(isLayerStream<S>)
		return stream && stream->isGood();
	else
		return stream->good();
}

// Appends up to `count` bytes: a block read where the stream offers one (the buffered handle's
// get answers -1 for the byte 0xFF as well), else byte by byte.
template <class S>
void append(S& stream, std::string& out, size_t count)
{
	if constexpr(isLayerStream<S>)
	{
		if(!stream)
			return;
		size_t at = out.size();
		out.resize(at + count);
		size_t got = stream->read(out.data() + at, count);
		out.resize(at + got);
	}
	else
	{
		for(size_t i = 0; i < count; i++)
		{
			int c = stream->get();
			if(c < 0)
				break;
			out += static_cast<char>(c);
		}
	}
}

} // namespace TextLinesDetail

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
	if(!TextLinesDetail::seek(in, 0, kFromEnd))
		return std::string();
	int64 end = in->tell();
	if(!TextLinesDetail::seek(in, start, kFromStart) || end < start)
		return std::string();
	std::string out;
	out.reserve(static_cast<size_t>(end - start));
	TextLinesDetail::append(in, out, static_cast<size_t>(end - start));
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
		if(!TextLinesDetail::good(out))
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
