// The value types take their unit words from translated texts: as in the program, the
// translator exists and has loaded (switched off) before any test resolves a text.
#include "components/Translator.h"

#include <gtest/gtest.h>

namespace {

class TranslatorEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { Quillmark::Translator::createInstance()->loadLanguage(true); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TranslatorEnvironment);

} // namespace
