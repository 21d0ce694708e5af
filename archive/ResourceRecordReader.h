#pragma once
// The records of a resource archive's directory as they are stored: the fixed fields of one
// record, its name's bytes, and the name as the archive reads it. Shared by the archive's own
// directory and by readers that look at the records without building entries.

#include "archive/FResourceEntry.h"
#include "base/StringConvert.h"

#include <cstring>
#include <string>

namespace Quillmark {

// Little-endian reading from the directory bytes; every read checks what is left.
class ResourceRecordReader
{
public:
	// The fixed fields of a record and its name's bytes (up to the zero byte behind them).
	struct Fields
	{
		int32 flags = 0;
		int64 offset = 0;
		int64 stored = 0;
		int64 uncompressed = 0;
		const uint8* name = nullptr;
		int64 nameLength = 0;
	};

	ResourceRecordReader(const uint8* data, int64 size) : data(data), size(size) {}

	bool atEnd() const { return position >= size; }

	// One record of a directory of the version; false when the bytes end inside it.
	bool next(Fields& record, int32 version)
	{
		if(!int32At(record.flags))
			return false;
		if(version >= 3)
		{
			if(!int64At(record.offset) || !int64At(record.stored))
				return false;
			record.uncompressed = record.stored;
			if((record.flags & FResourceEntry::kCompressed) && !int64At(record.uncompressed))
				return false;
		}
		else
		{
			int32 o, s, u;
			if(!int32At(o) || !int32At(s))
				return false;
			record.offset = o;
			record.stored = s;
			record.uncompressed = s;
			if(record.flags & FResourceEntry::kCompressed)
			{
				if(!int32At(u))
					return false;
				record.uncompressed = u;
			}
		}
		return name(record.name, record.nameLength);
	}

	// The name as the archive holds it: UTF-8 after a byte order mark, else in the system's code
	// page; empty when it cannot be decoded; cut at the longest name an entry takes.
	static void decodeName(const uint8* bytes, int64 length, std::u16string& units)
	{
		bool decoded;
		if(length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
			decoded = StringConvert::toUtf16(reinterpret_cast<const char8*>(bytes + 3), length - 3, kCP_UTF8, units);
		else
			decoded = StringConvert::toUtf16(reinterpret_cast<const char8*>(bytes), length, kCP_System, units);
		if(!decoded)
			units.clear();
		if(units.size() > FResourceEntry::kMaxNameLength)
			units.resize(FResourceEntry::kMaxNameLength);
	}

private:
	bool int32At(int32& value)
	{
		if(size - position < 4)
			return false;
		uint32 v = 0;
		for(int i = 3; i >= 0; i--)
			v = (v << 8) | data[position + i];
		value = static_cast<int32>(v);
		position += 4;
		return true;
	}
	bool int64At(int64& value)
	{
		if(size - position < 8)
			return false;
		uint64 v = 0;
		for(int i = 7; i >= 0; i--)
			v = (v << 8) | data[position + i];
		value = static_cast<int64>(v);
		position += 8;
		return true;
	}
	// The bytes up to the next zero byte, which is stepped over.
	bool name(const uint8*& bytes, int64& length)
	{
		const void* zero = std::memchr(data + position, 0, static_cast<size_t>(size - position));
		if(!zero)
			return false;
		bytes = data + position;
		length = static_cast<const uint8*>(zero) - bytes;
		position += length + 1;
		return true;
	}

	const uint8* data;
	int64 size;
	int64 position = 0;
};

} // namespace Quillmark
