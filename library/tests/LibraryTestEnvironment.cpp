// As in the program: the translator exists and has loaded (switched off) before any test
// resolves a text, and the zlib engine and the container types are registered before any
// archive is read; the library operations' reports show in the program's view-built alert.
//
// Installing the helper makes this very program set-group-id (the tests that do so put it back
// when they end). ctest runs the tests in parallel processes, so one started meanwhile has that
// group as its effective one, and the files and folders it makes would carry it: it takes its
// real group back first.
#include "app/ReportAlert.h"
#include "components/Translator.h"
#include "library/ReportAlertHandler.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class LibraryTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		const gid_t group = ::getgid();
		if(::getegid() != group)
			EXPECT_EQ(::setresgid(group, group, group), 0);
		Quillmark::Translator::createInstance()->loadLanguage(true);
		Quillmark::ZLib::ZLibEngine::registerEngine();
		Quillmark::QuMedia::RodaridPack::registerTypes();
		Quillmark::WQD::setReportAlertHandler(&Quillmark::WQD::showReportAlert);
	}
};

const auto* const libraryEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryTestEnvironment);

} // namespace
