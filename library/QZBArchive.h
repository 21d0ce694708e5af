#pragma once
// The older bank file ("qzb"): a resource archive that describes itself in a plain entry
// "archive.xml" and holds its program bank as "all.fxb". It opens as a sound container whose
// information is mapped from that description.

#include "library/RodaridPack.h"

namespace Quillmark {

class FFileType;

class QZBArchive : public QuMedia::RodaridPack
{
public:
	SW_OBJECT_CLASS_NAMED("QZBArchive", QuMedia::RodaridPack)
	SW_CLASS_RECORD

	static constexpr const char8* kDescriptionEntry = "archive.xml";

	QZBArchive() = default;
	explicit QZBArchive(FPath* path) : RodaridPack(path) {}
	explicit QZBArchive(const std::string& path) : RodaridPack(path) {}
	// Over a caller's stream, which the bank holds a reference to.
	explicit QZBArchive(FStream* stream) : RodaridPack(stream) {}

	CmObject* clone() const override;
	// From "archive.xml"; true when it reads and gives a valid record.
	bool readArchiveInfo() override;
	const char8* getArchiveTypeName() override { return "archive"; }

	// The bank file's type, "Carvel 3 Rodarid File".
	static FFileType& getFileType();
	// The type and its opener, once per process.
	static void registerQZBType();
	// Opens the bank file, names "all.fxb" after the bank and hides "patchcategories.bin" (in
	// memory only); null when it does not open.
	static FFileSystem* openBankFile(FPath* path);
};

} // namespace Quillmark
