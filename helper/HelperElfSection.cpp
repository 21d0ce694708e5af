/*
 * Finds a section of an ELF file by name and hands back its raw bytes. The file header leads to
 * the section table, the table to the section that holds the names, and a match there to the
 * wanted contents. Offsets and sizes taken from the file are checked against its length before
 * they are used to allocate or read.
 */
#include "helper/HelperElfSection.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::HelperElfSection {

namespace {

// Reads exactly size bytes or fails; pread leaves the descriptor's position alone, so calls may
// come in any order.
bool readAt(int fd, uint64_t offset, void* data, size_t size)
{
	size_t done = 0;
	while(done < size)
	{
		ssize_t n = ::pread(fd, static_cast<char*>(data) + done, size - done, static_cast<off_t>(offset + done));
		if(n < 0 && errno == EINTR)
			continue;
		// Zero means the file ended before size bytes came, which counts as failure too.
		if(n <= 0)
			return false;
		done += static_cast<size_t>(n);
	}
	return true;
}

// Subtracting avoids a sum that could wrap: with offset 90, size 20 and fileSize 100, 20 exceeds
// the 10 bytes left, so it is refused.
bool fits(uint64_t offset, uint64_t size, uint64_t fileSize)
{
	return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

bool read(const std::string& programPath, const std::string& sectionName, std::string& contents, std::string& error)
{
	contents.clear();
	int fd = ::open(programPath.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
	{
		error = programPath + ": " + std::strerror(errno);
		return false;
	}
	struct Closer
	{
		int fd;
		~Closer() { ::close(fd); }
	} closer{fd};

	struct stat info;
	if(::fstat(fd, &info) < 0 || !S_ISREG(info.st_mode))
	{
		error = programPath + ": not a regular file";
		return false;
	}
	uint64_t fileSize = static_cast<uint64_t>(info.st_size);
	Elf64_Ehdr header;
	if(!readAt(fd, 0, &header, sizeof(header)) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
	   header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
	{
		error = programPath + ": not a 64-bit little-endian ELF file";
		return false;
	}
	if(header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum ||
	   !fits(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), fileSize))
	{
		error = programPath + ": no usable section table";
		return false;
	}
	// The count is a 16-bit field, so the table stays below 4 MiB (65535 entries of 64 bytes).
	std::vector<Elf64_Shdr> sections(header.e_shnum);
	if(!readAt(fd, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr)))
	{
		error = programPath + ": cannot read the section table";
		return false;
	}
	const Elf64_Shdr& names = sections[header.e_shstrndx];
	if(!fits(names.sh_offset, names.sh_size, fileSize) || names.sh_size > (16u << 20))
	{
		error = programPath + ": no usable section names";
		return false;
	}
	std::string nameTable(names.sh_size, '\0');
	if(!readAt(fd, names.sh_offset, nameTable.data(), nameTable.size()))
	{
		error = programPath + ": cannot read the section names";
		return false;
	}
	for(const Elf64_Shdr& section : sections)
	{
		if(section.sh_name >= nameTable.size())
			continue;
		// The comparison covers the whole name up to its terminator, so a mere prefix does not
		// match.
		size_t end = nameTable.find('\0', section.sh_name);
		if(end == std::string::npos || nameTable.compare(section.sh_name, end - section.sh_name, sectionName) != 0)
			continue;
		// A SHT_NOBITS section has a size but no bytes in the file. The first section of that name
		// decides; no later one is tried.
		if(section.sh_type == SHT_NOBITS || !fits(section.sh_offset, section.sh_size, fileSize) || section.sh_size > (16u << 20))
		{
			error = programPath + ": section " + sectionName + " holds no readable bytes";
			return false;
		}
		contents.resize(section.sh_size);
		if(!readAt(fd, section.sh_offset, contents.data(), contents.size()))
		{
			error = programPath + ": cannot read section " + sectionName;
			return false;
		}
		return true;
	}
	error = programPath + ": no section " + sectionName;
	return false;
}

} // namespace Quillmark::HelperElfSection
