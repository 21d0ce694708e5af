#pragma once
// A reader and a writer of resource-archive files written from the format, independent of the
// implementation, for tests and fixtures: they make the files the implementation's own writer
// cannot (older versions, damaged fields) and check the bytes it writes.

#include "base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::ResourceArchiveBytes {

using Bytes = std::vector<uint8>;
// The stored form of a compressed item's bytes.
using Packer = std::function<std::string(const std::string& plain)>;

inline int64 le(const Bytes& b, size_t at, int width)
{
	uint64 v = 0;
	for(int i = width - 1; i >= 0; i--)
		v = (v << 8) | b.at(at + i);
	if(width == 4)
		return static_cast<int32>(v);
	return static_cast<int64>(v);
}

inline void put(Bytes& b, int64 value, int width)
{
	for(int i = 0; i < width; i++)
		b.push_back(static_cast<uint8>(static_cast<uint64>(value) >> (8 * i)));
}

struct Record
{
	int32 flags;
	int64 offset, stored, uncompressed;
	std::string name;
};

struct Parsed
{
	std::string code, engine;
	int32 directorySize = 0, count = 0, trailerSize = 0;
	std::vector<Record> records;
};

inline Parsed parseArchive(const Bytes& file)
{
	Parsed parsed;
	size_t size = file.size();
	parsed.code.assign(file.end() - 4, file.end());
	int version = parsed.code == "VQAF" ? 1 : parsed.code == "VQA2" ? 2 : 3;
	if(version > 1)
		parsed.engine.assign(file.end() - 48, file.end() - 16);
	parsed.directorySize = static_cast<int32>(le(file, size - 16, 4));
	parsed.count = static_cast<int32>(le(file, size - 12, 4));
	parsed.trailerSize = static_cast<int32>(le(file, size - 8, 4));
	size_t at = size - parsed.trailerSize - parsed.directorySize;
	int width = version == 3 ? 8 : 4;
	for(int32 i = 0; i < parsed.count; i++)
	{
		Record r;
		r.flags = static_cast<int32>(le(file, at, 4));
		at += 4;
		r.offset = le(file, at, width);
		r.stored = le(file, at + width, width);
		at += 2 * width;
		r.uncompressed = r.stored;
		if(r.flags & 4)
		{
			r.uncompressed = le(file, at, width);
			at += width;
		}
		while(file.at(at))
			r.name += static_cast<char>(file[at++]);
		at++;
		parsed.records.push_back(r);
	}
	return parsed;
}

// Items in tree order; a folder item opens a folder, ".." closes it.
struct Item
{
	std::string name; // ".." closes the current folder; a trailing "/" makes a folder
	std::string data;
	bool compressed = false;
};

// Version 1 has no engine field; engineText, when given, is the 32 characters of the class id.
inline Bytes buildArchive(int version, const std::vector<Item>& items, const std::string& engineText,
                          const Packer& pack)
{
	Bytes file;
	const std::string header = "Quillmark Resource File\r\n";
	file.insert(file.end(), header.begin(), header.end());
	std::vector<int64> offsets;
	std::vector<std::string> stored;
	for(const Item& item : items)
	{
		offsets.push_back(static_cast<int64>(file.size()));
		std::string bytes = item.compressed ? pack(item.data) : item.data;
		stored.push_back(bytes);
		file.insert(file.end(), bytes.begin(), bytes.end());
	}
	Bytes directory;
	int width = version == 3 ? 8 : 4;
	for(size_t i = 0; i < items.size(); i++)
	{
		const Item& item = items[i];
		bool folder = item.name == ".." || item.name.back() == '/';
		std::string name = item.name.back() == '/' ? item.name.substr(0, item.name.size() - 1) : item.name;
		int32 flags = (folder ? 1 : 2) | 8 | (item.compressed ? 4 : 0);
		put(directory, flags, 4);
		put(directory, folder ? 0 : offsets[i], width);
		put(directory, folder ? 0 : static_cast<int64>(stored[i].size()), width);
		if(item.compressed)
			put(directory, static_cast<int64>(item.data.size()), width);
		directory.insert(directory.end(), name.begin(), name.end());
		directory.push_back(0);
	}
	file.insert(file.end(), directory.begin(), directory.end());
	if(version > 1)
	{
		std::string id = engineText.empty() ? std::string(32, '\0') : engineText;
		file.insert(file.end(), id.begin(), id.end());
	}
	put(file, static_cast<int64>(directory.size()), 4);
	put(file, static_cast<int64>(items.size()), 4);
	put(file, version == 1 ? 16 : 48, 4);
	const char* code = version == 1 ? "VQAF" : version == 2 ? "VQA2" : "VQA3";
	file.insert(file.end(), code, code + 4);
	return file;
}

} // namespace Quillmark::ResourceArchiveBytes
