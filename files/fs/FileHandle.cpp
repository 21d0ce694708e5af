/*
 * Maps IStream calls onto a C stdio file that is opened in the constructor and owned until close.
 * The open mode is turned into stdio text through a fixed table, and a mode missing there leaves
 * file null, which the other methods test before they touch stdio.
 */
#include "files/fs/FileHandle.h"

#include <map>

namespace Quillmark::FS {

namespace {

// The lookup is by exact combination: read with append but without write (8 + 1 = 9) has no entry
// and gives null. Being a local static, the table also exists for callers that run during static
// initialisation.
const std::map<OpenMode, const char8*>& modeTable()
{
	static const std::map<OpenMode, const char8*> table = {
	    {OpenMode::read, "rb"},
	    {OpenMode::read | OpenMode::write, "r+b"},
	    {OpenMode::read | OpenMode::write | OpenMode::truncate, "w+b"},
	    {OpenMode::read | OpenMode::write | OpenMode::append, "a+b"},
	    {OpenMode::write, "wb"},
	    {OpenMode::write | OpenMode::truncate, "wb"},
	    {OpenMode::write | OpenMode::append, "ab"},
	};
	return table;
}

// Filled before main runs, so that lookups from any thread only read it.
const bool tableReady = (modeTable(), true);

constexpr size_t stdioBufferSize = 16384;

} // namespace

const char8* stdioModeText(OpenMode mode)
{
	(void)tableReady;
	auto found = modeTable().find(mode);
	return found == modeTable().end() ? nullptr : found->second;
}

FileHandle::FileHandle(const Core::String& path, OpenMode mode) : mode(mode)
{
	const char8* text = stdioModeText(mode);
	if(!text)
		return;
	file = std::fopen(path.c_str(), text);
	// stdio accepts a new buffer only before the first transfer, so the size is set straight after
	// opening.
	if(file && !std::ferror(file))
		setBufferSize(stdioBufferSize);
}

FileHandle::~FileHandle()
{
	close();
}

// Without an open file every operation reports failure instead of touching a null stream.

int32 FileHandle::get()
{
	return file ? std::fgetc(file) : -1;
}

bool FileHandle::unget(int32 byte)
{
	if(!file || byte == EOF)
		return false;
	// ungetc returns the byte as 0 to 255, so pass a value in that range, as get delivers it.
	return std::ungetc(byte, file) == byte;
}

size_t FileHandle::read(void* buffer, size_t size)
{
	if(!file || !buffer)
		return 0;
	return std::fread(buffer, 1, size, file);
}

bool FileHandle::put(int32 byte)
{
	return file && std::fputc(byte, file) != EOF;
}

size_t FileHandle::write(const void* data, size_t size)
{
	if(!file || !data)
		return 0;
	return std::fwrite(data, 1, size, file);
}

bool FileHandle::seek(int64 offset, SeekOrigin origin)
{
	if(!file)
		return false;
	// The origin goes to stdio as given; stdio knows no other origin than these three.
	int whence = 0;
	switch(origin)
	{
	case SeekOrigin::begin: whence = SEEK_SET; break;
	case SeekOrigin::current: whence = SEEK_CUR; break;
	case SeekOrigin::end: whence = SEEK_END; break;
	default: return false;
	}
	return fseeko(file, static_cast<off_t>(offset), whence) == 0;
}

bool FileHandle::seekTo(int64 position)
{
	return seek(position, SeekOrigin::begin);
}

int64 FileHandle::tell()
{
	return file ? static_cast<int64>(ftello(file)) : -1;
}

// stdio raises this flag when a read runs into the end; standing exactly at the end of the file
// without having tried to read more still gives false.
bool FileHandle::isEof()
{
	return file && std::feof(file) != 0;
}

bool FileHandle::isGood() const
{
	return file && std::ferror(file) == 0;
}

int32 FileHandle::flush()
{
	return file ? std::fflush(file) : EOF;
}

void FileHandle::close()
{
	if(file)
	{
		// fclose also frees the FILE, so the pointer is cleared at once and the destructor's call
		// does nothing.
		std::fclose(file);
		file = nullptr;
	}
}

// Call it before any read or write on the file; the null buffer lets stdio allocate its own.
void FileHandle::setBufferSize(size_t size)
{
	if(file)
		std::setvbuf(file, nullptr, _IOFBF, size);
}

} // namespace Quillmark::FS
