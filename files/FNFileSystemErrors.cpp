// The native file system's error codes and texts, drive-kind names and size texts.

#include "files/FNFileSystem.h"

#include "base/values/ValueTexts.h"
#include "components/TranslatedString.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Quillmark {

namespace {

// Passed with each translated text in this file, so the error texts and the drive names share one
// translation context.
const char8* const kContext = "FNFileSystem";

// The order matters: errorText uses the value as an index into its table, so an enumerator and its
// text must be added or moved together. For example, diskFull is 4 and picks the fifth text.
enum class ErrorText
{
	none,
	readWrite,
	notFound,
	nameTooLong,
	diskFull,
	readOnly,
	notAllowed,
	unexpected
};

const char16* errorText(ErrorText which)
{
	// Built once, at the first call, so no translated text is constructed during static
	// initialization.
	static const TranslatedString texts[] = {
	    {u"No error occurred.", kContext},
	    {u"A reading/writing error occurred. This disk is not working normaly.", kContext},
	    {u"The file/folder could not be found at this location.", kContext},
	    {u"This name is too long.", kContext},
	    {u"This disk is full.", kContext},
	    {u"This disk is read only.", kContext},
	    {u"This operation is not allowed.", kContext},
	    {u"An unexpected error occurred. The system's description is: ", kContext},
	};
	return texts[int(which)].text();
}

// Errors are told apart by their symbols: the numbers differ between systems.
ErrorText classify(int32 systemError)
{
	switch(systemError)
	{
		case 0:
			return ErrorText::none;
		case EPERM:
		case EACCES:
			return ErrorText::notAllowed;
		case ENOENT:
			return ErrorText::notFound;
		case EIO:
			return ErrorText::readWrite;
		case ENOSPC:
			return ErrorText::diskFull;
		case EROFS:
			return ErrorText::readOnly;
		case ENAMETOOLONG:
			return ErrorText::nameTooLong;
		// Any number without a case, EEXIST for one, ends here; getErrorCode then answers -2000
		// and getErrorText adds the system's own words.
		default:
			return ErrorText::unexpected;
	}
}

} // namespace

int32 FNFileSystem::getErrorCode(int32 systemError)
{
	switch(classify(systemError))
	{
		case ErrorText::none:
			return kNoError;
		case ErrorText::notAllowed:
			return kErrorNotAllowed;
		case ErrorText::notFound:
			return kErrorNotFound;
		case ErrorText::readWrite:
			return kErrorReadWrite;
		case ErrorText::diskFull:
			return kErrorDiskFull;
		case ErrorText::readOnly:
			return kErrorReadOnly;
		case ErrorText::nameTooLong:
			return kErrorNameTooLong;
		case ErrorText::unexpected:
			break;
	}
	return kErrorUnexpected;
}

void FNFileSystem::getErrorText(int32 systemError, String& text)
{
	ErrorText which = classify(systemError);
	text = String(errorText(which));
	// The text for this case ends in an open colon, which the system's description completes.
	if(which == ErrorText::unexpected)
	{
		char buffer[256];
		// This form of strerror_r returns the text, which may lie outside buffer, so the returned
		// pointer is the one to read.
		const char* description = ::strerror_r(systemError, buffer, sizeof buffer);
		String system(description ? description : "");
		system.toWideString();
		text.toWideString();
		text.append(system);
	}
}

// Takes a single kind, not a mask: 6, hard disk and removable together, matches no case and gives
// null, as does kDriveArchive.
const char16* FNFileSystem::getDriveKindName(int32 kind)
{
	static const TranslatedString hardDisk(u"Harddisk", kContext);
	static const TranslatedString removable(u"Removable Drive", kContext);
	static const TranslatedString compactDisc(u"Compact Disc", kContext);
	static const TranslatedString network(u"Network Drive", kContext);
	switch(kind)
	{
		case kDriveHardDisk:
			return hardDisk.text();
		case kDriveRemovable:
			return removable.text();
		case kDriveCompactDisc:
			return compactDisc.text();
		case kDriveNetwork:
			return network.text();
		default:
			return nullptr;
	}
}

bool FNFileSystem::getSizeText(FPath* path, String& text, int32 largestUnit)
{
	int64 size = getFileSize(path);
	// Empty items get no text either, and the caller's string stays as it was.
	if(size <= 0)
		return false;
	// The unit words are those of the shared size texts: 0 Bytes, 1 KB, 2 MB, 3 GB.
	int32 unit = 0;
	double x = 0;
	if(largestUnit == 1 || size <= 1024)
		x = double(size) / 1000.0;
	else
	{
		x = double(size) / 1024.0;
		unit = 1;
		// The step up needs more than 1024, so 1048576 bytes stay "1024.000" in KB while 3145728
		// bytes become "3.000" in MB. A largestUnit of 2 stops at KB, 3 at MB.
		if(x > 1024.0 && largestUnit != 2)
		{
			x /= 1024.0;
			unit = 2;
			if(x > 1024.0 && largestUnit != 3)
			{
				x /= 1024.0;
				unit = 3;
			}
		}
	}
	text.printf(u"%.3f %s", x, sizeUnitWord(unit));
	return true;
}

} // namespace Quillmark
