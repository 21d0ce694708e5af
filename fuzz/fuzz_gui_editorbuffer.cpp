// Feeds outside bytes to the multi-line editor's buffer: the first byte picks the legacy
// record, the attribute-tree record or a bare attribute tree; whatever was read is then
// written back as text in both widths and stored again.
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTextEditorBuffer.h"

#include <cstdint>

using namespace Quillmark;

namespace {

class FuzzEditorArchive : public FNewArchive
{
public:
	FuzzEditorArchive(FStream* stream, int32 classVersion) : FNewArchive(stream, false), classVersion(classVersion) {}
	int32 getClassVersion(const char8* className) override { return classVersion; }

private:
	int32 classVersion;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1 || size > (1 << 20))
		return 0;
	FMemoryStream input(const_cast<uint8_t*>(data + 1), int64(size - 1));
	IPtr<UTextEditorBuffer> buffer = owned(new UTextEditorBuffer(true));
	const int mode = data[0] % 3;
	if(mode == 2)
	{
		FNewArchive archive(&input, false);
		IPtr<FAttributes> tree = owned(new FAttributes);
		if(tree->read(archive))
			buffer->restoreAttributes(*tree);
	}
	else
	{
		FuzzEditorArchive archive(&input, mode);
		buffer->read(archive);
	}
	buffer->detectEncoding();
	for(bool wide : {true, false})
	{
		FMemoryStream output;
		buffer->writeText(&output, wide);
	}
	String preview;
	buffer->getPreview(preview, 40);
	buffer->hasVisibleText();
	FMemoryStream stored;
	{
		FNewArchive archive(&stored, true);
		buffer->write(archive);
	}
	return 0;
}
