// As in the program: the translator exists and has loaded (switched off) before any test
// resolves a text, and the zlib engine and the container types are registered before any
// archive is read.
#include "components/Translator.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"

#include <gtest/gtest.h>

namespace {

class LibraryTestEnvironment : public ::testing::Environment
{
public:
	void SetUp() override
	{
		Quillmark::Translator::createInstance()->loadLanguage(true);
		Quillmark::ZLib::ZLibEngine::registerEngine();
		Quillmark::QuMedia::RodaridPack::registerTypes();
	}
};

const auto* const libraryEnvironment = ::testing::AddGlobalTestEnvironment(new LibraryTestEnvironment);

} // namespace
