/*
 * Finds a free name by asking a client about numbered candidates. Both algorithms check a
 * candidate's length before its existence, and the first one that is too long ends the search with
 * "?". The helper answers for a native path by putting each candidate into a copy of it and
 * testing the disk. Nothing is reserved, so an answer holds only for the moment of asking.
 */
#include "files/UniqueFilename.h"

#include "files/FNPath.h"
#include "platform/host/HostFiles.h"

#include <climits>

namespace Quillmark {

namespace UniqueFilename {

String candidate(const String& base, uint32 number)
{
	String text(base);
	text.toWideString();
	String suffix;
	// Pads to at least two digits: 7 gives "-07" and 100 gives "-100".
	suffix.printf("-%02u", number);
	text.append(suffix);
	return text;
}

// "Take-07" becomes "Take" and answers 7. "Take7" and "07" lack the dash before the digits, so
// they stay unchanged and answer -1.
int32 stripSuffix(String& base)
{
	int32 length = base.length();
	if(length == 0 || !base.isDigitAt(uint32(length - 1)))
		return -1;
	int32 start = length - 1;
	while(start > 0 && base.isDigitAt(uint32(start - 1)))
		start--;
	if(start == 0 || base.getChar16(uint32(start - 1)) != u'-')
		return -1;
	int64 number = 0;
	for(int32 i = start; i < length; i++)
	{
		number = number * 10 + (base.getChar16(uint32(i)) - u'0');
		// Clamping at each digit keeps the next multiplication within 64 bits, however long the
		// digit run is.
		if(number > INT32_MAX)
			number = INT32_MAX;
	}
	base.remove(uint32(start - 1));
	return int32(number);
}

} // namespace UniqueFilename

namespace {

bool fail(String& result)
{
	result.assign(u"?");
	return false;
}

} // namespace

bool UniqueFilenameAlgorithm::makeUnique(IUniqueFilenameClient& client, const String& base,
                                         const String& extension, String& result)
{
	if(!client.isLengthValid(base, extension))
		return fail(result);
	if(!client.exists(base, extension))
	{
		result = base;
		return true;
	}
	String stem(base);
	if(mode == 1)
		UniqueFilename::stripSuffix(stem);

	String first = UniqueFilename::candidate(stem, 1);
	if(!client.isLengthValid(first, extension))
		return fail(result);
	if(!client.exists(first, extension))
	{
		result = first;
		return true;
	}

	// From here lo is always a taken number. With 1 to 5 taken, 2 and 4 are found taken and 8
	// free; the halving then tries 6 (free) and 5 (taken) and settles on 6.
	uint32 lo = 1;
	uint32 hi = 2;
	for(;;)
	{
		String probe = UniqueFilename::candidate(stem, hi);
		if(!client.isLengthValid(probe, extension))
			return fail(result);
		if(!client.exists(probe, extension))
			break;
		lo = hi;
		hi *= 2;
		// Doubling 2^31 wraps to 0 in 32 bits, which ends the search.
		if(hi == 0)
			return fail(result);
	}
	while(hi != lo + 1)
	{
		uint32 mid = lo + (hi - lo) / 2;
		String probe = UniqueFilename::candidate(stem, mid);
		if(!client.isLengthValid(probe, extension))
			return fail(result);
		if(client.exists(probe, extension))
			lo = mid;
		else
			hi = mid;
	}
	result = UniqueFilename::candidate(stem, hi);
	return true;
}

bool IncrementFilenameAlgorithm::makeUnique(IUniqueFilenameClient& client, const String& base,
                                            const String& extension, String& result)
{
	String stem(base);
	int32 number = UniqueFilename::stripSuffix(stem);
	// "Take" starts at 1 and "Take-07" at 8. The 64-bit counter lets a suffix of INT32_MAX step
	// past the limit, so the loop is skipped and the call fails without overflow.
	int64 n = int64(number < 0 ? 0 : number) + 1;
	for(; n <= INT32_MAX; n++)
	{
		String probe = UniqueFilename::candidate(stem, uint32(n));
		if(!client.isLengthValid(probe, extension))
			break;
		if(!client.exists(probe, extension))
		{
			result = probe;
			return true;
		}
	}
	return fail(result);
}

// The helper ------------------------------------------------------------------------------------

namespace {

String joinedName(const String& candidate, const String& extension)
{
	String text(candidate);
	text.toWideString();
	if(!extension.isEmpty())
	{
		text.append(u'.');
		text.append(extension);
	}
	return text;
}

} // namespace

bool UniqueFilenameHelper::exists(const String& candidate, const String& extension)
{
	// Works on a copy, so the caller's path keeps its own name while candidates are tried.
	FNPath probe(path);
	String name = joinedName(candidate, extension);
	probe.setName(name.text16());
	char8 posix[FNPath::kPosixBufferSize];
	probe.getPosixPath(posix);
	if(!posix[0])
		return false;
	if(probe.isFolder())
		return Host::isDirectory(posix);
	// The classic file test: anything that opens for reading, readable folders included.
	return Host::canOpenForReading(posix);
}

bool UniqueFilenameHelper::isLengthValid(const String& candidate, const String& extension)
{
	// As long as the system takes a path: the candidate's path has its POSIX form.
	FNPath probe(path);
	probe.setName(joinedName(candidate, extension).text16());
	return !probe.getPosixText().empty();
}

} // namespace Quillmark
