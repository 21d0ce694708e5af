/*
 * Keeps one process-wide array of four texts, hands it out read-only, and lets it be filled once
 * before passing the texts on as UTF-8.
 */
#include "components/ApplicationVersionStrings.h"

#include "base/ToUtf8String.h"
#include "core/ApplicationIdentity.h"

#include <string>

namespace Quillmark {

namespace {

String* versionStrings()
{
	// Built on the first call, so code that runs during static initialisation can already ask for
	// the texts.
	static String strings[kApplicationVersionStringCount] = {String("Uninitialized"), String("Uninitialized"),
	                                                         String(""), String("Quillmark")};
	return strings;
}

} // namespace

const String* getApplicationVersionStrings()
{
	return versionStrings();
}

void setApplicationVersionStrings(const String& name, const String& version, const String& build,
                                  const String& company)
{
	String* strings = versionStrings();
	// The name doubles as the mark that the texts were set: once it differs from "Uninitialized",
	// a later call returns here and changes nothing.
	if(strings[kApplicationName].compare(ConstString("Uninitialized"), 0) != 0)
		return;
	strings[kApplicationName] = name;
	strings[kApplicationVersion] = version;
	strings[kApplicationBuild] = build;
	strings[kApplicationCompany] = company;
	strings[kApplicationName].toWideString();
	std::string utf8[kApplicationVersionStringCount];
	for(int32 i = 0; i < kApplicationVersionStringCount; i++)
	{
		// The conversion works on a copy, because text16 is read from a wide text.
		String wide(strings[i]);
		wide.toWideString();
		utf8[i] = utf16ToUtf8(wide.text16(), size_t(wide.length()));
	}
	setApplicationIdentityOnce(utf8[0].c_str(), utf8[1].c_str(), utf8[2].c_str(), utf8[3].c_str());
}

} // namespace Quillmark
