#include "library/QZBArchive.h"

#include "base/OneTimeProcedure.h"
#include "files/FFileType.h"
#include "files/FPath.h"
#include "files/FVfsHandler.h"
#include "library/ArchiveInfoParser.h"
#include "library/RelativeName.h"

#include <mutex>

namespace Quillmark {

SW_DEFINE_CLASS(QZBArchive, QuMedia::RodaridPack)

namespace {

bool registerQZBTypeAtStart()
{
	QZBArchive::registerQZBType();
	return true;
}

OneTimeProcedure qzbArchiveProcedure(registerQZBTypeAtStart, "QZBArchive", 1);

} // namespace

CmObject* QZBArchive::clone() const
{
	if(!archivePath)
		return nullptr;
	auto* copy = new QZBArchive(archivePath);
	if(cloneInto(copy))
		return copy;
	copy->release();
	return nullptr;
}

bool QZBArchive::readArchiveInfo()
{
	FResourceEntry* entry = findNode(kDescriptionEntry);
	// The description is read whole: a larger one counts as missing.
	if(!entry || entry->isFolder() || entry->isDeleted() || entry->getDataSize() > kMaxInfoEntrySize)
		return false;
	FStream* stream = openRead(entry);
	if(!stream)
		return false;
	bool parsed;
	{
		ArchiveInfoParser parser(stream, &editInfo());
		parsed = parser.parse(nullptr);
	}
	stream->release();
	return parsed && getInfo().isValid();
}

FFileType& QZBArchive::getFileType()
{
	static FFileType type(u"Carvel 3 Rodarid File", 0, u"QZB", u"qzb");
	return type;
}

FFileSystem* QZBArchive::openBankFile(FPath* path)
{
	if(!path)
		return nullptr;
	auto* bank = new QZBArchive(path);
	if(!bank->open())
	{
		bank->release();
		return nullptr;
	}
	auto* info = new QuMedia::ArchiveInfo;
	if(bank->getArchiveInfo(info) && !info->get(QuMedia::ArchiveInfo::kLongName).isEmpty())
	{
		String name(info->get(QuMedia::ArchiveInfo::kLongName));
		name.toWideString();
		name.append(u".fxb");
		// The bank's name becomes an entry name: only one that stays a single name is taken. In
		// the paths of a container's entries a backslash separates, as on the system the
		// containers come from.
		if(RelativeName::isSafeComponent(name) && name.findNext(0, char16(u'\\')) < 0)
		{
			FPath bankProgram(u"/all.fxb", FPath::kFile);
			bank->rename(&bankProgram, name.text16());
		}
	}
	info->release();
	if(FResourceEntry* root = bank->getRoot())
		if(FResourceEntry* categories = root->findChild(String(u"patchcategories.bin")))
			root->removeChild(categories);
	return bank;
}

void QZBArchive::registerQZBType()
{
	static std::once_flag registered;
	std::call_once(registered, [] {
		FFileType::registerType(&getFileType());
		FVfsHandler::registerHandler(&getFileType(), openBankFile);
	});
}

} // namespace Quillmark
