#include "files/FFileSystem.h"

#include "base/values/ValueTexts.h"
#include "components/TranslatedString.h"
#include "core/ProgressHook.h"
#include "files/FFileStream.h"
#include "files/FPath.h"
#include "files/FStream.h"

#include <cstdio>
#include <vector>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FFileIterator, CmObject)
SW_DEFINE_ABSTRACT_CLASS(FFileSystem, CmObject)

namespace {

const TranslatedString copyingFileText(u"Copying File: ", "FFileSystem");

} // namespace

FFileIterator::FFileIterator(FPath* folder) : folder(folder)
{
	if(folder)
		folder->addRef();
}

FFileIterator::~FFileIterator()
{
	if(folder)
		folder->release();
}

FPath* FFileSystem::copy(FPath* source, FPath* target, ProgressHook* hook, int32* error)
{
	return copyFile(this, source, this, target, hook, false, error);
}

FPath* FFileSystem::copyFile(FFileSystem* sourceSystem, FPath* source, FFileSystem* targetSystem,
                             FPath* target, ProgressHook* hook, bool overwrite, int32* error)
{
	if(!sourceSystem || !targetSystem || !source || !target)
		return nullptr;
	if(!sourceSystem->fileExists(source))
		return nullptr;
	if(!overwrite && targetSystem->fileExists(target))
		return nullptr;

	int64 size = 0;
	if(hook)
	{
		size = sourceSystem->getFileSize(source);
		if(size <= 0)
			hook = nullptr;
	}

	FStream* input = sourceSystem->openFile(source, 5, error);
	if(!input)
		return nullptr;
	FStream* output = targetSystem->createFile(target, 2, error);
	if(!output)
	{
		sourceSystem->closeFile(input);
		return nullptr;
	}

	char8 localCancel = 0;
	int32 divisor = 1;
	if(hook)
	{
		divisor = hook->getDivisor();
		if(divisor <= 0)
			divisor = 1;
		if(!hook->getAbortFlag())
			hook->setAbortFlag(&localCancel);
		hook->begin();
		hook->setMinimum(0);
		hook->setMaximum(int32(size / divisor));
		hook->setProgress(0);
		String info(copyingFileText.text());
		info.append(source->getName().text16());
		hook->setInfoText(info.text16());
	}

	// A failed read is a failure of the copy, not an end of file: treating it as the end would
	// leave a silently truncated target (and a move would then delete its source).
	bool failed = false;
	bool cancelled = false;
	std::vector<uint8> buffer(kCopyBlockSize);
	int64 total = 0;
	for(;;)
	{
		int64 numRead = input->readRaw(buffer.data(), kCopyBlockSize);
		if(numRead < 0)
		{
			failed = true;
			break;
		}
		if(numRead == 0)
		{
			// A file stream reports a failed read as a short count and records the error.
			auto* file = dynamic_cast<FFileStream*>(input);
			failed = file && file->hasError();
			break;
		}
		int64 numWritten = output->writeRaw(buffer.data(), numRead);
		if(numWritten != numRead)
		{
			failed = true;
			break;
		}
		if(hook)
		{
			total += numWritten;
			hook->setProgress(int32(total / divisor));
			if(hook->isAborted())
			{
				cancelled = true;
				break;
			}
		}
	}

	// The last block may still sit in the target's stdio buffer; a write error there shows only
	// when it is flushed, and closeFile cannot report it.
	if(!failed && !cancelled)
		if(auto* file = dynamic_cast<FFileStream*>(output))
			if(FILE* buffered = file->getFile())
				failed = std::fflush(buffered) != 0;

	if(hook)
	{
		if(hook->getAbortFlag() == &localCancel)
			hook->setAbortFlag(nullptr);
		hook->end();
	}

	sourceSystem->closeFile(input);
	targetSystem->closeFile(output);

	if(failed || cancelled)
	{
		targetSystem->deleteFile(target);
		return nullptr;
	}
	return target;
}

int32 FFileSystem::countEntries(FPath* folder, bool countFolders, bool recursive, int64* totalSize)
{
	FFileIterator* iterator = createIterator(folder, true, true);
	if(!iterator)
		return 0;
	int32 count = 0;
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		if(entry->isFolder())
		{
			if(recursive)
			{
				// The entry is overwritten by the iterator's next call; count on a copy.
				FPath* sub = static_cast<FPath*>(entry->clone());
				count += (countFolders ? 1 : 0) + countEntries(sub, countFolders, recursive, totalSize);
				sub->release();
			}
			else
				count += countFolders ? 1 : 0;
		}
		else
		{
			count++;
			if(totalSize)
				*totalSize += getFileSize(entry);
		}
	}
	iterator->release();
	return count;
}

String FFileSystem::getSizeText(double size)
{
	String result;
	formatSizeText(result, size);
	return result;
}

} // namespace Quillmark
