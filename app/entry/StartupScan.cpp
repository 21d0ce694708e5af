#include "app/entry/StartupScan.h"

#include "app/entry/CommandLineOptions.h"
#include "archive/FResourceArchive.h"
#include "files/FCompressionStream.h"
#include "files/fs/Resolver.h"
#include "library/RodaridPack.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/ZLibEngine.h"

namespace Quillmark::WQD {

StartupScan::StartupScan() = default;
StartupScan::~StartupScan() = default;
StartupScan::StartupScan(StartupScan&&) noexcept = default;
StartupScan& StartupScan::operator=(StartupScan&&) noexcept = default;

void StartupScan::prepare()
{
	FCompressionStream::setCompressionAlerts(false);
	ZLib::ZLibEngine::registerEngine();
	FResourceArchive::registerType();
	QuMedia::RodaridPack::registerTypes();
	FS::getLocalFilesystem();
	FS::getFilesystem();
}

StartupScan StartupScan::begin()
{
	readScanSwitches();
	prepare();
	StartupScan scan;
	scan.model = std::make_unique<WQDState>();
	scan.scanner = std::make_unique<WQDStateScanner>(scan.model.get());
	scan.scanner->start();
	return scan;
}

} // namespace Quillmark::WQD
